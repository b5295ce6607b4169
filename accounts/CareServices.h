#pragma once
// Special care services: the list "老人特殊服务" and its entry dialog
// "特殊服务管理". The dialog checks, the store writes the service with its
// outstanding fee item in one transaction.
#include "pickers/ResidentPicker.h"
#include "CareServiceStore.h"
#include "ui/EntryDialog.h"
#include "ui/ListWindow.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFspc_add : public TEntryDialog
{
    Q_OBJECT
public:
    explicit TFspc_add(QWidget *parent = nullptr);

    int edit_mode = 1;        // 1 add, 2 modify
    qint64 cur_elder_id = 0;  // the resident, from the picker or the list
    QString cur_contract;

    QLineEdit *Edit1 = nullptr;        // 老        人 (the picker's button beside it)
    QPushButton *sb_elder = nullptr;
    QComboBox *cb_state = nullptr;     // 状     态
    QComboBox *cb_item = nullptr;      // 服务项目: the special-care standards, each carrying its price
    QLineEdit *Edit2 = nullptr;        // 金        额 ... 元
    QComboBox *cb_cycle = nullptr;     // 周         期
    QDateEdit *dt_start = nullptr;     // 服务开始
    QLineEdit *Edit3 = nullptr;        // 服务结束 (yyyy-MM-dd text)
    QPlainTextEdit *Memo1 = nullptr;   // 备        注
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_cancel = nullptr;

    // Opens the dialog to add a service (the state stays "增加").
    void prepareAdd();
    // Opens the dialog on a service of the list; a paid one lets only the state and remark change.
    void prepareModify(qint64 serviceId);

public slots:
    void pickElder();
    void takeResident(const ResidentChoice &c);
    void itemChosen(int index);
    void cycleChosen(int index);

protected:
    bool checks(ColumnValues &values) override;
    qint64 persist(const ColumnValues &values) override;

private:
    void applyItemAndCycle();
    CareService m_service;
};

class TFspec_service : public TListWindow
{
    Q_OBJECT
public:
    explicit TFspec_service(QWidget *parent = nullptr);

    QLineEdit *e_name = nullptr;      // 老人姓名
    DateRangeBox *range = nullptr;    // 日期范围 ... 至
    QComboBox *cb_state = nullptr;    // 状态
    QPushButton *sb_search = nullptr; // 查询

    static QString baseStatement();

public slots:
    void search();
    void addRecord() override;
    void modifyRecord() override;
    void deleteRecord() override;
};
