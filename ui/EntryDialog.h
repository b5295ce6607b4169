#pragma once
// The entry dialog of a list window: modal, a new one for each use, opened to
// add, to edit or only to view a row. Fields are checked in order; the first
// missing one gets its message and the focus:
//
//   class TFadd_visit : public TEntryDialog {
//       void save() {
//           if (!requireText(Edit1, "请输入姓名")) return;
//           if (!requireText(ComboBox1, "请选择科室")) return;
//           ... write the row, DataBus::notifyChanged("rec_reg"), accept();
//       }
//   };
//   TFadd_visit dlg; dlg.setConfirmButton(sb_save, "确定修改");
//   dlg.setMode(EntryMode::Edit); dlg.exec();
//
//   NumberKeys::install(Edit2, NumberKeys::Point);   // digits, backspace and "."
#include <QDialog>
#include <QFlags>
#include <QPointer>
#include <QSize>

class QAbstractButton;
class QLayout;
class QLineEdit;
class QPushButton;

enum class EntryMode { Add = 1, Edit = 2, View = 3 };

class TEntryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TEntryDialog(QWidget *parent = nullptr);

    // The confirm button; in Edit mode it takes editCaption (when given), in View mode it is hidden.
    void setConfirmButton(QAbstractButton *button, const QString &editCaption = QString());
    void setMode(EntryMode mode);
    EntryMode mode() const { return m_mode; }

    // The trimmed text of a line edit, combo box or text box.
    static QString fieldText(const QWidget *field);
    // A check in the order of the fields: when the field's trimmed text is
    // empty, shows the message ("提示") and puts the focus on the field.
    static bool requireText(QWidget *field, const QString &message);
    static bool require(bool ok, QWidget *field, const QString &message);

protected:
    virtual void modeChanged() {}
    // Lays the dialog out as its fields above a right-aligned row of the
    // confirm and cancel buttons; cancel closes without saving. The confirm
    // button becomes the one setConfirmButton names.
    void layOut(QLayout *fields, QPushButton *confirm, QPushButton *cancel, const QString &editCaption = QString());

private:
    EntryMode m_mode = EntryMode::Add;
    QPointer<QAbstractButton> m_confirm;
    QString m_confirmCaption;
    QString m_editCaption;
};

// Number fields: ASCII digits and backspace (and, where stated, the decimal
// point or the minus sign); any other character is dropped with a beep.
// Keys that type nothing (arrows, Tab, Enter, shortcuts) work as usual.
namespace NumberKeys {
enum Extra { Digits = 0, Point = 1, Minus = 2 };
Q_DECLARE_FLAGS(Extras, Extra)
void install(QLineEdit *edit, Extras extras = Digits);
bool accepts(QChar c, Extras extras);
// How many keys were dropped with a beep since the program started.
int beeps();
}
Q_DECLARE_OPERATORS_FOR_FLAGS(NumberKeys::Extras)

// A dialog centred on the screen with the system menu and minimise buttons only.
// It takes its layout's natural size unless given one (a grid has no natural size).
void setDialogFrame(QDialog *dialog, const QSize &size = QSize());

// Lays a dialog out as its fields above a right-aligned row of the confirm and
// cancel buttons. Neither button is pressed by Enter in a field (the checks
// decide), and cancel closes the dialog without saving.
void layOutWithButtons(QDialog *dialog, QLayout *fields, QPushButton *confirm, QPushButton *cancel);
