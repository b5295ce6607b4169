#pragma once
// "出纳日记帐": the cashier journal.
//   TFrecivepay (list, tab page "财务出纳")   TFaddrecivepay (dialog "出纳记帐")
//   TFeditrecivepay (dialog "出纳信息修改")   TFcountrecivepay (dialog "统计")
// The entries and the balance row live in CashierStore.
#include "codes/AccountTypes.h"
#include "ui/EntryDialog.h"
#include "ui/ListWindow.h"

class DateRangeBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrecivepay : public TListWindow
{
    Q_OBJECT
public:
    explicit TFrecivepay(QWidget *parent = nullptr);

    DateRangeBox *range = nullptr;   // 日期范围
    QComboBox *cb_payway = nullptr;  // 付款方式: 全部 现金 刷卡 支票 银行转账
    QLineEdit *e_project = nullptr;  // 项目
    QPushButton *sb_search = nullptr; // 查询

    // The statement of the whole journal without the balance row.
    static QString baseStatement();

public slots:
    void search();
    void showCount();
    void printList();
    void exportList();
};

// The entry and the correction dialog share their form: the date, payway,
// project and remark, the cash and the bank amounts in their groups.
class TCashierForm : public TEntryDialog
{
    Q_OBJECT
public:
    QDateEdit *dt_date = nullptr;
    QComboBox *cb_payway = nullptr;
    QLineEdit *e_project = nullptr;
    QLineEdit *e_remark = nullptr;
    QLineEdit *e_cdebit = nullptr;  // 现金 借方
    QLineEdit *e_ccredit = nullptr; // 现金 贷方
    QLineEdit *e_bdebit = nullptr;  // 银行 借方
    QLineEdit *e_bcredit = nullptr; // 银行 贷方
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_cancel = nullptr;

    bool openRecord(EntryMode mode, qint64 id) override;

protected:
    // The correction dialog shows the day and the amounts without saving them.
    TCashierForm(QWidget *parent, const QString &groupCaption, CashierPayway::Wording wording, bool amountsSaved);

private:
    bool m_amountsSaved = true;
};

class TFaddrecivepay : public TCashierForm
{
    Q_OBJECT
public:
    explicit TFaddrecivepay(QWidget *parent = nullptr);
    bool openRecord(EntryMode mode, qint64 id) override;

protected:
    bool checks(ColumnValues &values) override;
    StoreResult persist(const ColumnValues &values) override;
};

class TFeditrecivepay : public TCashierForm
{
    Q_OBJECT
public:
    explicit TFeditrecivepay(QWidget *parent = nullptr);

protected:
    bool checks(ColumnValues &values) override;
    StoreResult persist(const ColumnValues &values) override;
};

class TFcountrecivepay : public QDialog
{
    Q_OBJECT
public:
    explicit TFcountrecivepay(QWidget *parent = nullptr);
    QLabel *l_cash = nullptr;    // 现金余额
    QLabel *l_bank = nullptr;    // 银行余额
    QLabel *l_entries = nullptr; // 出纳记录
    QPushButton *sb_ok = nullptr;
};
