#pragma once
// "长假退伙食费": pays back the food fee of a long leave after the return,
// in cash, by card, by transfer or into the resident's elder bank, and marks
// the leave refunded. Opened modal from the leave list on one leave.
#include "LeaveRefundStore.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFleave_refund : public QDialog
{
    Q_OBJECT
public:
    explicit TFleave_refund(QWidget *parent = nullptr);
    // Opens the dialog on a leave, modal; nothing when the leave is gone.
    static void open(qint64 leaveId, QWidget *parent);
    // Fills the dialog from the leave, its resident and the bank; false when the leave is gone.
    bool preset(qint64 leaveId);

    qint64 cur_leave_id = 0;
    qint64 cur_elder_id = 0;
    QString cur_contract;

    QLabel *Label1 = nullptr;        // the resident's name
    QLineEdit *Edit1 = nullptr;      // "离开时间": days
    QLineEdit *Edit2 = nullptr;      // "需要退款"
    QLineEdit *Edit3 = nullptr;      // "实际退款"
    QLineEdit *Edit4 = nullptr;      // "老人银行余额"
    QRadioButton *rbCash = nullptr;  // "现金"
    QRadioButton *rbCard = nullptr;  // "刷卡"
    QRadioButton *rbBank = nullptr;  // "老人银行"
    QRadioButton *rbTransfer = nullptr; // "转账"
    QPushButton *btnRefund = nullptr;   // "退款"
    QPushButton *btnCancel = nullptr;   // "取消"

public slots:
    bool pay(); // "退款": true when the refund was saved
};
