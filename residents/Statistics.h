#pragma once
// "老人信息统计": the residents counted four ways, one tab each. "打印",
// "预览" and "导出" work on the tab last clicked on the tab strip.
#include <QList>
#include <QWidget>

class ListGrid;
class QAction;
class QTabWidget;
class QToolBar;

class TFelder_stat : public QWidget
{
    Q_OBJECT
public:
    explicit TFelder_stat(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    // The grids of the four tabs, in tab order.
    QList<ListGrid *> grids;
    QAction *action(const QString &caption) const;
    // The tab "打印", "预览" and "导出" work on.
    int rememberedTab() const { return m_remembered; }

public slots:
    void refresh();     // "刷新": the counts read again, the first tab in front
    void printTab();    // "打印"
    void previewTab();  // "预览"
    void exportTab();   // "导出"
    void closePage();   // "关闭"
    // A left click on the tab strip at a tab (-1: outside every tab).
    void tabClicked(int index);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void load();
    QToolBar *m_toolBar = nullptr;
    int m_remembered = 0;
};
