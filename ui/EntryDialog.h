#pragma once
// The entry dialog of a list window: modal, a new one for each use, opened to
// add, to edit or only to view a row. A dialog names its fields once; the
// block loads the row, checks the fields in order (the first that fails gets
// its message and the focus), writes the row in one transaction and tells
// every list through the data bus after the commit:
//
//   class TFadd_visit : public TEntryDialog {
//       TFadd_visit() {
//           ... build the widgets ...
//           fields().setTable("rec_reg");
//           fields().add({Edit1, "name", FieldKind::Text, u"姓名", u"请输入姓名"})
//                   .add({ComboBox1, "dept_id", FieldKind::ComboId, u"科室", u"请选择科室"});
//           connect(sb_save, &QPushButton::clicked, this, &TEntryDialog::saveRecord);
//       }
//       bool checks(ColumnValues &v) override { ... the window's own rules ... }
//   };
//   TFadd_visit dlg; dlg.setConfirmButton(sb_save, "确定修改");
//   dlg.setMode(EntryMode::Edit); dlg.setRecordId(id); dlg.loadRecord(); dlg.exec();
//
//   NumberKeys::install(Edit2, NumberKeys::Point);   // digits, backspace and "."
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

    // --- the record ---
    FieldList &fields() { return m_fields; }
    // The row edited or viewed; 0 while adding.
    qint64 recordId() const { return m_recordId; }
    void setRecordId(qint64 id) { m_recordId = id; }
    // Edit and View: fills the fields from the row (false when it is gone);
    // Add: empties them.
    bool loadRecord();

public slots:
    // The confirm button: the field list's checks, checks(), persist(), then
    // saved(id) and the dialog closes. False when a check or the write failed
    // (the dialog stays open with what was typed).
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
    // Writes the row: an insert (Add) or an update of recordId() (Edit) in one
    // transaction with afterWrite() inside it; returns the row's id, or 0 when
    // an edited row is gone. A dialog whose table has rules of its own calls
    // its subsystem's store here instead.
    virtual StoreResult persist(const ColumnValues &values);
    // Inside the save's transaction, after the row is written: an operator-log row, say.
    virtual void afterWrite(qint64 id, const ColumnValues &values)
    {
        Q_UNUSED(id)
        Q_UNUSED(values)
    }
    virtual void modeChanged() {}
    // Lays the dialog out as its fields above a right-aligned row of the
    // confirm and cancel buttons; cancel closes without saving. The confirm
    // button becomes the one setConfirmButton names.
    void layOut(QLayout *fields, QPushButton *confirm, QPushButton *cancel, const QString &editCaption = QString());

private:
    EntryMode m_mode = EntryMode::Add;
    FieldList m_fields;
    qint64 m_recordId = 0;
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

class QGridLayout;

// An entry dialog's fields one under another: the label, the field and,
// beside it, an optional third widget (a picker button, a unit).
class FormRows
{
public:
    explicit FormRows(QWidget *owner);
    QGridLayout *layout() const { return m_grid; }
    // The next row; returns its number.
    int add(const QString &label, QWidget *field, QWidget *extra = nullptr);
    // The next row with a unit text after the field ("元", "天").
    int add(const QString &label, QWidget *field, const QString &unit);
    // A widget across the whole width (a group of choices), or at one side of it.
    int addWide(QWidget *w, Qt::Alignment align = {});

private:
    QWidget *m_owner;
    QGridLayout *m_grid;
    int m_row = 0;
};

// Lays a dialog out as its fields above a right-aligned row of the confirm and
// cancel buttons. Neither button is pressed by Enter in a field (the checks
// decide), and cancel closes the dialog without saving.
void layOutWithButtons(QDialog *dialog, QLayout *fields, QPushButton *confirm, QPushButton *cancel);
