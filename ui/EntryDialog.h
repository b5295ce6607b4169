#pragma once
// The entry dialog of a list window: modal, a new one for each use, opened to
// add, to edit or only to view a row. A dialog declares its fields once, each
// with its label, and names its store; the block builds the form from the
// fields (label, widget, key filter, unit), loads the row, checks the fields in
// order (the first that fails gets its message and the focus), calls the
// store, and shows a refusal at the field it names:
//
//   class TFadd_visit : public TEntryDialog {
//       TFadd_visit(QWidget *parent) : TEntryDialog(parent) {
//           fields().setTable("rec_visit");
//           fields().add({.widget = e_name = new QLineEdit(this), .column = "name", .kind = FieldKind::Text,
//                         .label = "姓名", .required = "请输入姓名"})
//                   .add({.widget = dt_day = new TOptionalDateEdit(this), .column = "visit_date",
//                         .kind = FieldKind::OptionalDate, .label = "来访日期"});
//           layOut(new QPushButton("确定", this), new QPushButton("取消", this), "确定修改");
//       }
//       bool checks(ColumnValues &v) override { ... the window's own rules ... }
//       StoreResult persist(const ColumnValues &v) override { return VisitStore::save(recordId(), v); }
//   };
//
// A list window opens it through setEntryDialog<TFadd_visit>(); by hand:
//   TFadd_visit dlg(this); if (dlg.openRecord(EntryMode::Edit, id)) dlg.exec();
#include "FieldList.h"
#include "core/StoreResult.h"
#include <QDialog>
#include <QFlags>
#include <QPointer>
#include <QSize>

class QAbstractButton;
class QLayout;
class QLineEdit;
class QPushButton;

enum class EntryMode { Add = 1, Edit = 2, View = 3 };

// The form of an entry dialog without a store of its own: its fields, its
// mode, its confirm button and its layout. A dialog whose values go elsewhere
// (a relative kept by the record window until the resident is saved, a bank
// movement whose save shows the new balance) is one of these; every dialog
// that saves a row is a TEntryDialog.
class TEntryForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEntryForm(QWidget *parent = nullptr);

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

    // --- the record ---
    FieldList &fields() { return m_fields; }
    // The row edited or viewed; 0 while adding.
    qint64 recordId() const { return m_recordId; }
    void setRecordId(qint64 id) { m_recordId = id; }
    // Edit and View: fills the fields from the row (false when it is gone);
    // Add: empties them.
    bool loadRecord();
    // Sets the mode and the row (ignored for Add) and loads it; false when the
    // row is gone. A dialog that prepares more for a mode overrides it.
    virtual bool openRecord(EntryMode mode, qint64 id);

protected:
    virtual void modeChanged() {}
    // Lays the dialog out as its field list's form (one row per field: its
    // label, its widget, a unit or a widget beside it) above a right-aligned
    // row of the confirm and cancel buttons; cancel closes without saving. The
    // confirm button becomes the one setConfirmButton names.
    void layOut(QPushButton *confirm, QPushButton *cancel, const QString &editCaption = QString());
    // The same with a body of the dialog's own (tab pages, say) in place of the form.
    void layOut(QLayout *body, QPushButton *confirm, QPushButton *cancel, const QString &editCaption = QString());

private:
    EntryMode m_mode = EntryMode::Add;
    FieldList m_fields;
    qint64 m_recordId = 0;
    QPointer<QAbstractButton> m_confirm;
    QString m_confirmCaption;
    QString m_editCaption;
};

class TEntryDialog : public TEntryForm
{
    Q_OBJECT
public:
    using TEntryForm::TEntryForm;

    // Adding stays open after each saved row, the fields emptied for the next
    // one (the first field takes the focus); editing closes as usual.
    void setStaysOpenWhenAdding(bool on) { m_staysOpen = on; }

public slots:
    // The confirm button: the field list's checks, checks(), persist(), then
    // saved(id) and the dialog closes (or, adding with setStaysOpenWhenAdding,
    // empties its fields). False when a check failed or the store refused or
    // found the row gone (the dialog stays open with what was typed, the
    // message shown, the focus on the field a refusal names).
    bool saveRecord();

signals:
    void saved(qint64 id);

protected:
    // The window's own checks after the field list's, in their order; they may
    // add columns that no field shows (an operator id, a key).
    virtual bool checks(ColumnValues &values)
    {
        Q_UNUSED(values)
        return true;
    }
    // The dialog's store call: writes the checked values (an insert while
    // adding, an update of recordId() while editing) and answers done (with the
    // row's id), gone or refused. Every dialog names its store here.
    virtual StoreResult persist(const ColumnValues &values) = 0;
    using TEntryForm::layOut;
    // The form's layout of the field list, with the confirm button saving (saveRecord()).
    void layOut(QPushButton *confirm, QPushButton *cancel, const QString &editCaption = QString());

private:
    bool m_staysOpen = false;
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

// A dialog with the system menu and minimise buttons only, opening over the
// window it was opened from (unless its own code places it elsewhere). It
// takes its layout's natural size unless given one (a grid has no natural size).
void setDialogFrame(QDialog *dialog, const QSize &size = QSize());

// Lays a dialog out as its body above a right-aligned row of the confirm and
// cancel buttons (the one layout of every dialog with a form: entry dialogs
// and pickers). Neither button is pressed by Enter in a field (the checks
// decide), and cancel closes the dialog without saving.
void layOutWithButtons(QDialog *dialog, QLayout *fields, QPushButton *confirm, QPushButton *cancel);
