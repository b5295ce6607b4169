/*
 * Shows a caption and a result text in a status bar, and builds a grid menu that mirrors a
 * window's buttons through the guarded actions of PopupMenu.
 */
#include "ResultBar.h"
#include "PopupMenu.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPointer>
#include <QLabel>
#include <QMenu>

ResultBar::ResultBar(QWidget *parent, const QString &caption) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    m_caption = new QLabel(caption, this);
    m_result = new QLabel(this);
    m_result->setMinimumWidth(200);
    addWidget(m_caption);
    addWidget(m_result, 1);
}

void ResultBar::setResult(const QString &text) { m_result->setText(text); }
QString ResultBar::result() const { return m_result->text(); }
void ResultBar::setCaption(const QString &caption) { m_caption->setText(caption); }
QString ResultBar::caption() const { return m_caption->text(); }

QMenu *attachButtonMenu(QAbstractItemView *view, const QList<QAbstractButton *> &buttons)
{
    auto *menu = new QMenu(view);
    // The caption is copied now, so a later change of the button's text does not reach the menu.
    // The QPointer turns null if the button is deleted, and click() does nothing on a disabled
    // one.
    for (QAbstractButton *b : buttons)
        addGuardedAction(menu, b->text(), [b = QPointer<QAbstractButton>(b)] {
            if (b)
                b->click();
        });
    popUpOnRightClick(view, menu);
    return menu;
}
