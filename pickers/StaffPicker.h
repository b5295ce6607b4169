#pragma once
// "选择员工": the modal window in which an operator chooses one active
// employee for another window (a transfer, a departure, a leave or overtime
// entry, a reception). The picker writes nothing and touches no other window:
// it hands over one row, the id and every text of that same row, and the
// caller fills its own inputs from it:
//
//   TFpeople_select picker(this);
//   picker.caller_kind = int(StaffCallerKind::Departure);
//   connect(&picker, &TFpeople_select::staffChosen, this, [this](const StaffChoice &c) {
//       e_name->setText(c.name); e_fileno->setText(c.fileNo); ... chosenStaff = c.id;
//   });
//   picker.exec();
#include "pickers/StaffSearchLine.h"
#include "codes/StaffCodes.h"
#include <QDialog>
#include <optional>

class ListGrid;
class QComboBox;
class QPushButton;

// Who opened the picker; any other value hands nothing over.
enum class StaffCallerKind { None = 0, Transfer = 1, Departure = 2, LeaveOvertime = 3, Reception = 4 };

// One employee as the picker's grid shows it.
struct StaffChoice
{
    qint64 id = 0;
    QString fileNo;
    QString name;
    int gender = 0;
    QString idNo;
    qint64 deptId = 0;
    QString deptName; // the dictionary name, as the grid shows it
    qint64 posId = 0;
    QString posName;
    QString entryDate;
    int state = 0;    // StaffState
};

class TFpeople_select : public QDialog
{
    Q_OBJECT
public:
    explicit TFpeople_select(QWidget *parent = nullptr);

    // Set by the caller after creating the picker (StaffCallerKind); 0 on creation.
    int caller_kind = 0;
    // The employee of the row last chosen; 0 on creation, after each search and after each hand-over.
    qint64 chosen_staff_id = 0;

    // Opens a picker for the caller, modal; the chosen employee, or nothing when it was closed without one.
    static std::optional<StaffChoice> choose(StaffCallerKind kind, QWidget *parent = nullptr);

    QComboBox *cb_field = nullptr;  // 按: 姓名 档案编号 身份证号 部门 职务
    QComboBox *cb_value = nullptr;
    QPushButton *sb_search = nullptr;
    ListGrid *grid = nullptr;
    QPushButton *sb_ok = nullptr;   // 确定
    QPushButton *sb_back = nullptr; // 返回

signals:
    // The chosen employee, handed over once; the picker closes after it.
    void staffChosen(const StaffChoice &choice);

public slots:
    void fieldChosen(int index);
    void search();
    // "确定" and a double-click: hands over the current row for a known caller.
    void confirm();

private:
    StaffChoice rowChoice(int row) const;
    StaffSearchLine m_line;
};

// The staff picker as the menu's callers name it.
using TFp_selpeople = TFpeople_select;
