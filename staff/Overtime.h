#pragma once
// "请假/加班管理": staff leave and overtime entries.
//   TFpeople_overtime (list, tab page "请假加班")  TFp_overtimeadd (dialog)
#include "ui/ListWindow.h"
#include <QDialog>

class DateRangeBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFpeople_overtime : public TListWindow
{
    Q_OBJECT
public:
    explicit TFpeople_overtime(QWidget *parent = nullptr);
    DateRangeBox *range = nullptr; // 查询日期
    QComboBox *cb_state = nullptr; // 状态: 请假 加班
    QPushButton *sb_find = nullptr;

public slots:
    void addRecord() override;
    void modifyRecord() override;
    void refresh() override;
    void find();
};

class TFp_overtimeadd : public QDialog
{
    Q_OBJECT
public:
    explicit TFp_overtimeadd(QWidget *parent = nullptr);
    // Fills the dialog from a recorded entry (edit_flag 1).
    void loadEntry(qint64 entryId);

    int edit_flag = 0;
    qint64 entry_id = 0;
    qint64 emp_id = 0;

    QLineEdit *e_name = nullptr;
    QPushButton *sb_pick = nullptr;
    QLineEdit *e_fileno = nullptr;
    QLineEdit *e_dept = nullptr;
    QLineEdit *e_pos = nullptr;
    QDateTimeEdit *dt_from = nullptr; // 时间从
    QDateTimeEdit *dt_to = nullptr;   // 到
    QLineEdit *e_cause = nullptr;
    QLineEdit *e_remark = nullptr;
    QRadioButton *rb_leave = nullptr;    // 请假
    QRadioButton *rb_overtime = nullptr; // 加班
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_back = nullptr;

public slots:
    void pickStaff();
    bool save();
};
