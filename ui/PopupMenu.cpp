/*
 * Runs the work of actions and menu items through ArdvaleApplication::guarded and opens a view's
 * menu where it was requested.
 */
#include "PopupMenu.h"
#include "core/ArdvaleApplication.h"
#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

QAction *guardAction(QAction *action, const std::function<void()> &work)
{
    QObject::connect(action, &QAction::triggered, action, [work] { ArdvaleApplication::guarded(work); });
    return action;
}

QAction *addGuardedAction(QMenu *menu, const QString &caption, const std::function<void()> &work)
{
    return guardAction(menu->addAction(caption), work);
}

void popUpOnRightClick(QAbstractItemView *view, QMenu *menu)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, hence the viewport's mapping. With menu as
    // context, the connection ends when either object is destroyed.
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint &p) { menu->popup(view->viewport()->mapToGlobal(p)); });
}
