#pragma once
#include <QList>
#include <QStatusBar>

class QAbstractButton;
class QAbstractItemView;
class QLabel;
class QMenu;

// The status bar of a window that reports its last action: a caption
// ("操作结果：" unless told otherwise) and the result beside it.
class ResultBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit ResultBar(QWidget *parent, const QString &caption = QStringLiteral("操作结果："));
    void setResult(const QString &text);
    QString result() const;
    void setCaption(const QString &caption);
    QString caption() const;

private:
    QLabel *m_caption = nullptr;
    QLabel *m_result = nullptr;
};

// A popup menu on a grid whose items press the window's buttons, captioned
// like them, so the menu can never do anything the buttons would not.
QMenu *attachButtonMenu(QAbstractItemView *view, const QList<QAbstractButton *> &buttons);
