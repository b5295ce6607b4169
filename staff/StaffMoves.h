#pragma once
// The personnel menu's records of what happens to an employee after entry:
//   "员工调动"  TFpeople_remove (list)  TFpeople_add  (dialog)
//   "员工离职"  TFpeople_leave  (list)  TFp_leaveadd (dialog)
// Both write into the staff file (StaffMoveStore); deleting a row of either
// list deletes the employee's whole record, as its question says.
#include "ui/ListWindow.h"
#include <QDialog>

class DateRangeBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the two lists share: the employees of one kind of move, searched by
// the day of the move; deleting a row deletes the employee's whole record.
class TStaffMoveList : public TListWindow
{
    Q_OBJECT
public:
    DateRangeBox *range = nullptr; // the day of the move
    QPushButton *sb_find = nullptr;

public slots:
    void find();

protected:
    struct Shape
    {
        QString title;      // "员工调动"
        QString addCaption; // "调动"
        QString dateLabel;  // "调动日期"
        QString statement;  // the employees of this kind of move
        QString dateColumn; // the searched day: "update_date"
        QString exportName;
        QList<ListColumn> columns; // after the hidden id
        QString posField;   // the columns whose dictionary ids show as names
        QString deptField;
        QList<QPair<QString, PickList>> morePickLists; // a column's codes and their texts
    };
    TStaffMoveList(const Shape &shape, QWidget *parent);

private:
    QString m_statement;
    QString m_dateColumn;
};

class TFpeople_remove : public TStaffMoveList
{
    Q_OBJECT
public:
    explicit TFpeople_remove(QWidget *parent = nullptr);

public slots:
    void addRecord() override;
    void modifyRecord() override;
};

class TFpeople_add : public QDialog
{
    Q_OBJECT
public:
    explicit TFpeople_add(QWidget *parent = nullptr);
    // Fills the dialog from the employee of a recorded transfer (edit_flag 1).
    void loadTransfer(qint64 empId);

    int edit_flag = 0;
    qint64 row_id = 0;     // the employee of the transfer being changed
    qint64 chosen_id = 0;  // the employee of a new transfer

    QLineEdit *e_name = nullptr;
    QPushButton *sb_pick = nullptr;
    QLineEdit *e_fileno = nullptr;
    QLineEdit *e_olddept = nullptr;
    QLineEdit *e_oldpos = nullptr;
    QComboBox *cb_dept = nullptr; // 调往部门
    QComboBox *cb_pos = nullptr;  // 现任职务
    QDateEdit *dt_move = nullptr;
    QLineEdit *e_reason = nullptr;
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_back = nullptr;

public slots:
    void pickStaff();
    // "确定": false when a check failed or nothing was written.
    bool save();
};

class TFpeople_leave : public TStaffMoveList
{
    Q_OBJECT
public:
    explicit TFpeople_leave(QWidget *parent = nullptr);

public slots:
    void addRecord() override;
    void modifyRecord() override;
};

class TFp_leaveadd : public QDialog
{
    Q_OBJECT
public:
    explicit TFp_leaveadd(QWidget *parent = nullptr);
    void loadDeparture(qint64 empId);

    int edit_flag = 0;
    qint64 row_id = 0;
    qint64 chosen_id = 0;

    QLineEdit *e_name = nullptr;
    QPushButton *sb_pick = nullptr; // "...."
    QLineEdit *e_fileno = nullptr;
    QLineEdit *e_dept = nullptr;
    QLineEdit *e_pos = nullptr;
    QDateEdit *dt_leave = nullptr;
    QLineEdit *e_cause = nullptr;
    QRadioButton *rb_regular = nullptr;   // 正式
    QRadioButton *rb_probation = nullptr; // 试用
    QRadioButton *rb_left = nullptr;      // 离职
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_back = nullptr;

public slots:
    void pickStaff();
    bool save();
};
