/*
 * Helpers that give the administration dialogs the same grid menus and key handling. The menu
 * items click the window's own buttons, so an action is written once, in the button's handler. The
 * key rules are event filters placed in front of a widget; each filter is a child of the widget it
 * watches and goes away with it.
 */
#include "AdminShared.h"
#include "ui/ListGrid.h"
#include "ui/PopupMenu.h"
#include <QAbstractItemView>
#include <QPointer>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QMenu>
#include <QTableView>

namespace Admin {

QMenu *attachGridMenu(ListGrid *grid, const QList<QAbstractButton *> &buttons)
{
    QTableView *view = grid->view();
    auto *menu = new QMenu(grid);
    // The caption is read once, here, so a later change of the button's text does not reach the
    // menu. The guarded pointer turns the item into a no-op if the button is destroyed first.
    for (QAbstractButton *b : buttons)
        addGuardedAction(menu, b->text(), [b = QPointer<QAbstractButton>(b)] {
            if (b)
                b->click();
        });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, menu, [grid, view, menu](const QPoint &p) {
        // The keyboard's menu key opens it on the chosen row, which stays.
        const QModelIndex at = view->indexAt(p);
        // The point is in viewport coordinates. On a row it selects that row, on empty space
        // inside the viewport it passes -1, and outside the viewport it leaves the selection
        // alone.
        if (at.isValid() || view->viewport()->rect().contains(p))
            grid->setCurrentRow(at.isValid() ? at.row() : -1);
        menu->popup(view->viewport()->mapToGlobal(p));
    });
    return menu;
}

void noDefaultButtons(QWidget *dialog)
{
    // Finds only the buttons that exist now, so call it after the dialog is built. Push buttons in
    // a dialog are auto-default unless told otherwise.
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

namespace {
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_action();
                // Consuming the key keeps a multi-line edit from adding a line break and the
                // dialog from reacting to it.
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_action;
};
}

void onEnter(QWidget *widget, std::function<void()> action)
{
    widget->installEventFilter(new EnterFilter(widget, std::move(action)));
}

namespace {
class TypedKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            const QString t = k->text();
            // Keys that type nothing (arrows, Tab, Enter, Esc) and shortcuts pass.
            if (t.isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                return false;
            // Enter, Tab and Esc carry control characters as text (0x0D, 0x09, 0x1B) and pass
            // here; a space, 0x20, counts as typing and is dropped.
            if (t.size() == 1 && t.at(0).unicode() < 0x20)
                return false;
            return true;
        }
        // Text committed by an input method is typing too.
        return e->type() == QEvent::InputMethod;
    }
};
}

void choiceOnly(QComboBox *combo)
{
    combo->setEditable(false);
    combo->setAttribute(Qt::WA_InputMethodEnabled, false);
    combo->installEventFilter(new TypedKeyFilter(combo));
    // The open list searches by typed letters as well.
    combo->view()->installEventFilter(new TypedKeyFilter(combo->view()));
}

} // namespace Admin
