#pragma once
// The pieces the front desk and staff office windows share: the tool row
// with the window's own caption for the add button, the "按 … 值 … 查找"
// search line of the reception and visit lists, the date search of the
// transfer and departure lists, and the employee rows of the transfer,
// departure and leave/overtime dialogs that the staff picker fills.
#include "pickers/StaffPicker.h"
#include "ui/ListGrid.h"
#include "ui/ListWindow.h"
#include <QString>

class DateRangeBox;
class FieldList;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QDialog;
class QLineEdit;
class QPushButton;

namespace OfficeForms {

extern const QString kDay;    // "yyyy-MM-dd"
extern const QString kMoment; // "yyyy-MM-dd HH:mm:ss"

// The items of a dictionary category as a grid's pick list (id → name).
PickList dictionary(const QString &category);

QLineEdit *readOnlyText(QWidget *owner);
QDateEdit *dayEdit(QWidget *owner, const QDate &day);
QDateTimeEdit *momentEdit(QWidget *owner, const QDateTime &moment);

// Finishes a form dialog: the width is a floor, the height follows the
// fields, and the frame is centred on that final size; `first`, the field a
// person types into first, holds the focus when the dialog comes up.
void frame(QDialog *dialog, int minimumWidth, QWidget *first = nullptr);

// "按" a field of the list, "值" a value typed or chosen, "查找".
struct FieldSearch
{
    QComboBox *field = nullptr;
    QComboBox *value = nullptr;
    QPushButton *find = nullptr;
};
FieldSearch fieldSearch(TListWindow *w, const QStringList &fields);
// The value list offered for the chosen field; the typed value is emptied.
void offerValues(QComboBox *value, const PickList &items);
// The key of the value chosen from the list; a typed text that is no entry of
// the list is no choice (an invalid QVariant).
QVariant chosenKey(const QComboBox *value);

// The date search line of a list: a caption, the range (default "不限") and "查找".
DateRangeBox *dateSearch(TListWindow *w, const QString &caption, QPushButton **find);
// The list's statement limited to `column` between the two picked days,
// unless the range reads "不限".
void searchByDays(ListGrid *grid, const QString &statement, const QString &column, const DateRangeBox *range);

// The employee of a staff office entry: "员工姓名" with the picker button
// "....", and the file number, department and position the picker fills.
struct EmployeeRows
{
    QLineEdit *name = nullptr;
    QPushButton *pick = nullptr;
    QLineEdit *fileNo = nullptr;
    QLineEdit *dept = nullptr;
    QLineEdit *pos = nullptr;

    // The five widgets, new in `owner`, handed to the dialog's own members too.
    static EmployeeRows create(QWidget *owner, QLineEdit *&name, QPushButton *&pick, QLineEdit *&fileNo, QLineEdit *&dept,
                               QLineEdit *&pos);
    // The four rows, with the captions of the department and the position.
    void addTo(FieldList &rows, const QString &deptCaption, const QString &posCaption) const;
    // Opens the picker; the chosen employee's texts are shown.
    std::optional<StaffChoice> choose(StaffCallerKind kind, QWidget *parent) const;
    // A recorded entry keeps its employee: the name is shown, not chosen again.
    void keep(const QString &employeeName) const;
    // "请选择员工" with the focus on the name unless a name is shown and an employee is known.
    bool required(bool employeeKnown) const;
};

// Opens the dialog of a list's current row, filled by `load`; nothing on an
// empty list.
template <class Dialog, class Load> void openCurrent(TListWindow *w, const QString &idField, Load load)
{
    const int row = w->grid()->currentRow();
    const qint64 id = row < 0 ? 0 : w->grid()->value(row, idField).toLongLong();
    if (id <= 0)
        return;
    Dialog dlg(w);
    (dlg.*load)(id);
    dlg.exec();
}

} // namespace OfficeForms
