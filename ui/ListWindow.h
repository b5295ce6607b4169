#pragma once
// The list window: one table or query that the operator searches, adds to,
// changes, deletes from, prints, previews and exports, living on a tab page of
// the main window. A window of this kind derives from TListWindow and, in its
// constructor, lays out its tools, its search panel and its grid's columns:
//
//   class TFvisit : public TListWindow {
//   public:
//       TFvisit() {
//           setWindowTitle("来访登记");
//           addStandardTools();                    // 增加 修改 删除 刷新 | 打印 预览 导出 | 关闭
//           auto *s = searchLayout();              // the search panel, on first use
//           s->addWidget(range = new DateRangeBox(DateRangeBox::Unlimited, "不限"));
//           grid()->setColumns({...});
//           setExportName("来访登记");               // "导出" proposes 来访登记.xlsx
//           setDeleteStatement("delete from rec_reg where id=:id");
//           watchTable("rec_reg");                 // reload when any window changes it
//           grid()->setStatement("select * from rec_reg");
//       }
//       void addRecord() override { ... open the entry dialog in EntryMode::Add ... }
//       void modifyRecord() override { ... }
//   };
//
// The buttons, the popup menu on the grid and tests all reach the same
// handlers (addRecord(), modifyRecord(), deleteRecord(), refresh(), printGrid(),
// previewGrid(), exportGrid(), closePage()). Errors thrown from them are shown
// by the application in one place; the window keeps its rows.
#include "ListGrid.h"
#include "SearchPanel.h"
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class ResultBar;
class QGroupBox;
class QVBoxLayout;
class QToolBar;
class QToolButton;

enum class ListTool { Add, Modify, Delete, Refresh, Print, Preview, Export, Close };

class TListWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TListWindow(QWidget *parent = nullptr);

    // --- building (constructor of the derived window) ---
    // A standard tool; the caption defaults to 增加, 修改, 删除, 刷新, 打印, 预览, 导出, 关闭.
    QAction *addTool(ListTool tool, const QString &caption = QString());
    // A window's own button between the others.
    QAction *addTool(const QString &caption, const std::function<void()> &handler);
    void addToolDivider();
    // 增加 修改 删除 刷新 | 打印 预览 导出 | 关闭
    void addStandardTools();
    // The search panel above the grid, created on first use.
    QHBoxLayout *searchLayout();
    ListGrid *grid() const { return m_grid; }
    // A panel left of the search panel and the grid (a tree that narrows the list, for instance).
    void setSidePanel(QWidget *panel);
    // One more status-bar panel after the result, with a fixed text.
    QLabel *addStatusPanel(const QString &text);
    // Puts the grid in a frame with this caption (for windows whose grid is titled).
    void setGridCaption(const QString &caption);
    // The status bar's first panel ("操作结果：" unless the window says "操作内容：").
    void setStatusCaption(const QString &caption);
    void setStatusBarVisible(bool on);
    // "导出" proposes this stem with ".xlsx".
    void setExportName(const QString &stem) { m_exportName = stem; }
    // "删除" asks this question and runs the statement with the current row's id as ":id".
    void setDeleteStatement(const QString &sql, const QString &question = QStringLiteral("确定要删除此记录么?"),
                            const QString &idField = QStringLiteral("id"));
    // Reload whenever any window reports a change of this table (DataBus).
    void watchTable(const QString &table);
    // Reload each time the window is shown again.
    void setReloadOnShow(bool on) { m_reloadOnShow = on; }

    // --- using ---
    void setResult(const QString &text);
    QString result() const;
    QString statusCaption() const;
    QAction *toolAction(ListTool tool) const { return m_tools.value(int(tool)); }
    QToolButton *toolButton(const QString &caption) const;
    QStringList toolCaptions() const; // left to right, "|" for a divider
    QMenu *gridMenu() const { return m_menu; }
    // The grid's popup menu on or off (read-only openings have none).
    void setGridMenuEnabled(bool on);

public slots:
    virtual void addRecord() {}
    virtual void modifyRecord() {}
    virtual void viewRecord(int row) { Q_UNUSED(row) }
    // Asks, deletes the current row by its id, reports "删除成功" and reloads.
    virtual void deleteRecord();
    virtual void refresh();
    void printGrid();
    void previewGrid();
    void exportGrid();
    // Hides this window's tab and shows the home page; the window stays alive.
    void closePage();

public:
    // How "关闭" hides a window's tab page: the main window sets it, so this
    // block never knows the main window.
    static void setPageCloser(std::function<void(QWidget *)> closer);

protected:
    void showEvent(QShowEvent *e) override;
    // Called by deleteRecord() after the row is gone, before the reload.
    virtual void afterDelete(const QVariant &id) { Q_UNUSED(id) }

private:
    void runTool(ListTool tool);
    QToolBar *m_toolBar = nullptr;
    QWidget *m_searchPanel = nullptr;
    QWidget *m_body = nullptr; // the search panel and the grid, with a side panel when there is one
    ListGrid *m_grid = nullptr;
    ResultBar *m_status = nullptr;
    QVBoxLayout *m_main = nullptr; // the search panel above the grid
    QGroupBox *m_gridGroup = nullptr;
    QMenu *m_menu = nullptr;
    QHash<int, QAction *> m_tools;
    QHash<QString, QToolButton *> m_buttons;
    QStringList m_toolOrder;
    QStringList m_watched;
    QString m_exportName;
    QString m_deleteSql;
    QString m_deleteQuestion;
    QString m_deleteIdField;
    bool m_reloadOnShow = false;
    bool m_menuEnabled = true;
};
