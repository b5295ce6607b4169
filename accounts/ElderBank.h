#pragma once
// The elder bank's windows: the deposit and withdrawal dialog "老人银行", the
// account detail "查看老人银行明细" and the movement list "老人银行清单".
//
// The dialog shows the balance read when a resident is chosen, but the save
// books the movement from the balance stored at that moment (ElderBankStore),
// and the dialog shows the new balance only once the save has committed.
#include "pickers/ResidentPicker.h"
#include "core/Money.h"
#include "ui/EntryDialog.h"
#include "ui/ListWindow.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The columns of every elder-bank grid (the list and the account detail).
void setBankColumns(ListGrid *grid);

class TFelder_bank : public TEntryDialog
{
    Q_OBJECT
public:
    explicit TFelder_bank(QWidget *parent = nullptr);

    qint64 cur_elder_id = 0; // the chosen resident; 0 when none
    Money cur_balance;       // the chosen resident's balance as last read or saved

    QComboBox *cb_elder = nullptr;      // 老人姓名: current residents, each item carrying its id
    QPushButton *sb_pick = nullptr;     // opens the resident picker
    QLineEdit *Edit1 = nullptr;         // 身份证号
    QLineEdit *Edit2 = nullptr;         // 合同号
    QLineEdit *Edit4 = nullptr;         // 余        款
    QComboBox *Edit3 = nullptr;         // 存取款人: the resident's relatives, typable
    QComboBox *cb_relation = nullptr;   // 与老人关系
    QDateEdit *dt_date = nullptr;       // 日     期
    QLineEdit *Edit5 = nullptr;         // 存取款金额
    QLineEdit *Edit6 = nullptr;         // 操作员
    QRadioButton *rb_deposit = nullptr; // 存款
    QRadioButton *rb_withdraw = nullptr;// 取款
    QRadioButton *rb_cash = nullptr;    // 现金
    QRadioButton *rb_card = nullptr;    // 刷卡
    QRadioButton *rb_transfer = nullptr;// 转账
    QPushButton *sb_ok = nullptr;       // 确定
    QPushButton *sb_cancel = nullptr;   // 取消
    QPushButton *sb_detail = nullptr;   // 查看明细

public slots:
    // Empties the dialog for the next resident (each showing starts here).
    void reset();
    // A resident chosen in the name list.
    void elderChosen(int index);
    // The picker's button: the picker hands its resident over.
    void pickElder();
    // Takes a resident handed over by the picker.
    void takeResident(const ResidentChoice &c);
    // "确定": asks, checks, books the movement and shows the new balance.
    void save();
    // "查看明细".
    void showDetail();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fillElders();
    void setResident(qint64 id, const QString &contract, const QString &ident, Money balance);
    QString m_chosenName; // the name the chosen resident was taken with
};

// The account detail of one resident: every movement, read-only.
class TFq_elder_bank : public QDialog
{
    Q_OBJECT
public:
    explicit TFq_elder_bank(qint64 elderId, QWidget *parent = nullptr);
    ListGrid *grid = nullptr;
};

// "老人银行清单": every movement of every resident, searched.
class TFelder_bank_menu : public TListWindow
{
    Q_OBJECT
public:
    explicit TFelder_bank_menu(QWidget *parent = nullptr);

    QLineEdit *e_name = nullptr;      // 老人姓名
    DateRangeBox *range = nullptr;    // 登记日期 ... 到
    QComboBox *cb_means = nullptr;    // 结算方式
    QComboBox *cb_kind = nullptr;     // 清单类型
    QPushButton *sb_search = nullptr; // 查询

    static QString baseStatement();

public slots:
    void search();
    // "导出": the grid as a workbook, and its operator-log row.
    void exportList();
};
