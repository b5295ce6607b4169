#pragma once
// Popup menus and tool actions whose work runs the way an event handler runs:
// a failed statement (DbError) or any other error is shown in the program's
// error box at the action, and the window stays as it was. An exception must
// not unwind through Qt's own frames (QAction::activate, the menu's event
// handling), which are not made for it.
#include <QString>
#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;

// Runs `work` guarded each time the action is triggered.
QAction *guardAction(QAction *action, const std::function<void()> &work);
// Adds an item to a popup menu that runs `work` guarded.
QAction *addGuardedAction(QMenu *menu, const QString &caption, const std::function<void()> &work);
// A right click on the view (or its menu key) pops the menu up where it was asked for.
void popUpOnRightClick(QAbstractItemView *view, QMenu *menu);
