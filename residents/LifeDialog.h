#pragma once
// The parts the dialogs of a resident's stay share (the bed change, the
// move-out, the leave): the fields that show what the dialog was opened on,
// the button that picks a field's value, the "确定" and "取消" row under the
// form, and the opening of a modeless dialog on one resident.
#include <QList>
#include <QString>

class QDialog;
class QLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace LifeDialog {

// A field that shows, and is not typed: read-only, and passed by when the
// focus moves through the fields, so the focus starts on the first field
// the operator types or chooses.
QLineEdit *shownField(QWidget *parent);

// A "..." button that opens a picker, with its hint.
QToolButton *pickerButton(const QString &hint, QWidget *parent);

struct Buttons
{
    QPushButton *ok = nullptr;     // "确定"
    QPushButton *cancel = nullptr; // "取消"
};
// Lays the form above "确定" and "取消" (at the right), frames the dialog
// (centred, no maximize button) and hands back the two buttons to connect.
Buttons finish(QDialog *dialog, QLayout *form);

// A typed text of a dialog with its label and its field.
struct TypedText
{
    QString label;
    QString text;
    QWidget *field = nullptr;
};
// True when every typed text can be stored; otherwise the first that cannot
// is said in a box over the dialog and its field gets the focus.
bool typedTextsFit(QWidget *dialog, const QList<TypedText> &texts);

// Builds a modeless dialog for a resident over its caller, presets it from
// the resident's row and shows it; nullptr when there is no such resident.
template <class Dialog>
Dialog *openOn(qint64 elderId, QWidget *parent)
{
    auto *w = new Dialog(parent);
    if (!w->preset(elderId)) {
        delete w;
        return nullptr;
    }
    w->show();
    return w;
}

} // namespace LifeDialog
