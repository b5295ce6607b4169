#pragma once
#include <QDialog>
#include <QPointer>

class DateRangeBox;
class ListGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "系统日志": the operator log "sys_op_log" for a period and, optionally, one operator.
// A kept dialog: later openings show what the last search left.
class TFlog : public QDialog
{
    Q_OBJECT
public:
    explicit TFlog(QWidget *parent = nullptr);

    DateRangeBox *range = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *bt_query = nullptr;
    ListGrid *DBGridEh1 = nullptr;

public slots:
    // "查询"
    void query();

private:
    void fillAccounts();
};

