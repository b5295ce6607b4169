#pragma once
#include <QList>
#include <functional>

class ListGrid;
class QAbstractButton;
class QComboBox;
class QMenu;
class QWidget;

// What the administration dialogs share: the popup menu of their grids and
// the Enter key of their fields.
#include <QString>

namespace Admin {

// The refusal of a change that would leave nobody able to open the operator
// and role windows.
inline QString lastAdministratorMessage()
{
    return QStringLiteral("必须保留至少一个能使用“操作员管理”和“角色权限管理”的操作员");
}

// A popup menu on a grid whose items press the window's buttons, captioned
// like them. A right click first makes its row the chosen one, so the menu
// acts on the row it was opened on; a click below the last row chooses none.
QMenu *attachGridMenu(ListGrid *grid, const QList<QAbstractButton *> &buttons);

// Buttons that Enter must not press behind the fields' own Enter handling.
void noDefaultButtons(QWidget *dialog);
// Runs action when Enter or Return is pressed in widget (multi-line edits included).
void onEnter(QWidget *widget, std::function<void()> action);

// A combo box that takes only a choice from its list: typed characters are
// dropped, so they can neither enter text nor pick an entry by its first letters.
// Arrows, Tab, Enter and the mouse work as usual.
void choiceOnly(QComboBox *combo);

} // namespace Admin
