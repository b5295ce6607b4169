#pragma once
// The fields of an entry dialog, named once: the widget, the column it is
// stored in, what kind of value it holds, its label, and the message when it
// is required and empty. The list builds the dialog's form from them (the
// label, the widget with the key filter of its kind, a unit or a widget
// beside it), loads a row into its widgets, reads the widgets back as checked
// column values (in field order: the first field that fails gets its message
// and the focus), and makes every field read-only for a view.
//
//   fields().add({e_code, "name", FieldKind::Text, u"床位编号", u"床位编号不能为空"})
//           .add({.widget = e_price, .column = "price", .kind = FieldKind::Money, .label = u"购置价", .unit = u"元"})
//           .add({cb_room, "room_id", FieldKind::ComboId, u"房间编号", u"房间编号不能为空"})
//           .add({e_floors, "floor_cnt", FieldKind::Int, u"楼层数", {}, 1, 200})
//           .add({.widget = dt_end, .column = "end_date", .kind = FieldKind::OptionalDate, .label = u"截止日期"});
#include "core/RecordStore.h"
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;

enum class FieldKind {
    Text,      // a line edit, multi-line edit or editable combo: the text trimmed to U+0020
    Int,       // a whole number within [min, max]; empty: NULL
    Real,      // a decimal number within [min, max]; empty: NULL
    Money,     // a money text (Money::parse) within [min, max] yuan; empty: NULL; stored as REAL
    Date,      // a date edit (TChnCalendar or QDateEdit): "yyyy-MM-dd"; no date: NULL
    DateTime,  // a date edit: "yyyy-MM-dd HH:mm:ss"; no date: NULL
    OptionalDate, // a TOptionalDateEdit: "yyyy-MM-dd", or NULL while blank; blank when
                  // the row holds none and when the fields are emptied
    ComboId,   // a combo whose items carry ids: the chosen item's id; none: NULL
    ComboText, // a combo of fixed texts: the chosen item's text (a typed text never counts)
    ComboIndex,// a combo of fixed texts stored as their position (0, 1, ...); none: NULL
    Check,     // a check box: 1 or 0
};

struct EntryField
{
    QWidget *widget = nullptr;
    QString column;   // empty: a row of the form only (a text shown), never loaded, checked or saved
    FieldKind kind = FieldKind::Text;
    QString label;    // the field's name in messages ("购置价")
    QString required; // the message when the field is empty; empty: the field may be empty
    double min = 0;   // Int, Real, Money: the accepted range; min == max == 0: any
    double max = 0;   //   non-negative value a column of the kind holds
    bool saved = true; // false: shown when loading, never written (a code kept by the window)
    QString caption;   // the form's label when it is written otherwise than `label` ("备       注")
    QString unit;      // a text after the field in the form ("元")
    QWidget *beside = nullptr; // a widget after the field in the form (a picker button)
    bool wide = false; // in a form of several columns: a row of its own, the field across them all (a remark)
};

// What a field shows, as the change logs record it: its text trimmed, or its
// date as "yyyy-MM-dd" (empty while a date field shows no date).
QString fieldText(const QWidget *field);

// Brings a field into view: every tab page (or stacked page) that holds it
// comes to the front, so the focus a failed check gives it can be seen.
void revealField(QWidget *field);

class FieldList
{
public:
    FieldList() = default;
    explicit FieldList(const QString &table, const QString &idColumn = QStringLiteral("id"))
        : m_table(table), m_idColumn(idColumn) {}

    void setTable(const QString &table, const QString &idColumn = QStringLiteral("id"))
    {
        m_table = table;
        m_idColumn = idColumn;
    }
    QString table() const { return m_table; }
    QString idColumn() const { return m_idColumn; }

    FieldList &add(const EntryField &field);
    // The form of the fields, in their order: the label (caption or label), the
    // widget, and the unit or widget beside it. Number fields get the key filter
    // of their kind (digits; the point for money and decimals; the minus sign
    // where the range goes below 0). A field without a label spans the row; the
    // label of a text box of several lines stands at its top.
    //
    // With `columns` above 1, that many fields stand side by side on each row,
    // left to right: each a label and a cell with the widget and its unit (or
    // the widget beside it), the cells sharing the width evenly. A wide field
    // (and one without a label) takes a row of its own across all of them.
    // `shown` lays out those fields only, in that order: a tab page's fields,
    // or a form whose order on screen is not the order of its checks. Empty:
    // every field.
    QGridLayout *form(QWidget *owner, int columns = 1, const QList<QWidget *> &shown = {}) const;
    const QList<EntryField> &fields() const { return m_fields; }
    const EntryField *field(const QString &column) const;

    // Fills every widget from the row with this id; false when there is none.
    bool load(qint64 id);
    // Fills the widgets from a record that holds the columns.
    void show(const QSqlRecord &record);
    // Empties every widget.
    void clear();
    // Reads and checks every field in order. On the first failure shows the
    // message ("提示"), puts the focus on the field and returns false.
    bool read(ColumnValues *out) const;
    // One field's value as it would be saved (unchecked; NULL when it does not convert).
    QVariant value(const QString &column) const;
    // Every field read-only (view), or editable again.
    void setReadOnly(bool on);

    // The range message of a number field ("楼层数须为1到200之间的整数").
    static QString rangeMessage(const EntryField &f);

private:
    // A failure message for the field, or empty with the value in *out.
    QString convert(const EntryField &f, QVariant *out) const;
    QString m_table;
    QString m_idColumn = QStringLiteral("id");
    QList<EntryField> m_fields;
    // A stored combo id that the list no longer offers (a dictionary item removed
    // since): kept and written back while the operator chooses nothing else.
    mutable QHash<QString, QVariant> m_keptIds;
};
