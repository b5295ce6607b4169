#pragma once
// "老人请假管理": records a leave of absence, edits it, shows it, or records
// the return ("销假"). Opened modal by the leave list, one new dialog each time.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class TOptionalDateEdit;

class TFelderleave_add : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Add = 1, Edit = 2, Return = 3 };
    explicit TFelderleave_add(QWidget *parent = nullptr);

    // The openings of the leave list. Each sets the mode and fills the
    // fields; the ones on a leave answer false when the leave is gone.
    void openAdd();
    bool openEdit(qint64 leaveId, bool viewOnly = false);
    bool openReturn(qint64 leaveId);
    bool isViewOnly() const { return m_viewOnly; }

    int edit_mode = 0;
    qint64 cur_elder_id = 0;
    qint64 cur_leave_id = 0;

    QLineEdit *Edit1 = nullptr;              // "老人": the name
    QToolButton *btnElder = nullptr;         // opens the resident picker
    QComboBox *ComboBox1 = nullptr;          // "状态": 请假, 销假
    QLineEdit *Edit2 = nullptr;              // "合同号"
    QLineEdit *Edit3 = nullptr;              // "房间号"
    QDateEdit *DateTimePicker1 = nullptr;    // "请假日期"
    QLineEdit *Edit4 = nullptr;              // "请假天数"
    QLineEdit *Edit5 = nullptr;              // "备注"
    TOptionalDateEdit *dteh = nullptr;       // "销假日期"
    QLineEdit *Edit6 = nullptr;              // "原因"
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void chooseResident(); // the button beside "老人"
    bool confirm();        // "确定": true when the leave was saved

private:
    bool load(qint64 leaveId);
    bool m_viewOnly = false;
};
