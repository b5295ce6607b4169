#pragma once
// "接待管理": reception consultations.
//   TFreceiver (list, tab page "接待管理")   TFrec_add (dialog "接待编辑")
// "咨询转入住" opens the resident record (residents/) through the window
// registry, on the consultation's data; the admission's save marks it.
#include "ui/EntryDialog.h"
#include "ui/ListWindow.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFreceiver : public TListWindow
{
    Q_OBJECT
public:
    explicit TFreceiver(QWidget *parent = nullptr);

    QComboBox *cb_field = nullptr;  // 按: 来访目的 操作员 接待员 老人姓名 是否转入住
    QComboBox *cb_value = nullptr;  // 值 (typed text allowed)
    QPushButton *sb_find = nullptr; // 查找
    QPushButton *sb_turn = nullptr; // 咨询转入住

    // Every consultation, as the list shows them.
    static QString baseStatement();

public slots:
    // "接待" and the popup's "增加"; the status text says "增加成功" after a save.
    void addRecord() override;
    // "修改" (and a double click); "修改成功" after a save. Nothing without a row.
    void modifyRecord() override;
    void viewRecord(int row) override;
    void fieldChosen(int index);
    void find();
    // "咨询转入住" on the current row.
    void turnIntoAdmission();
};

class TFrec_add : public TEntryDialog
{
    Q_OBJECT
public:
    explicit TFrec_add(QWidget *parent = nullptr);

    int edit_mode = 0;            // 1 add, 2 edit (set by openRecord)
    qint64 reg_id = 0;            // the consultation edited
    qint64 receptionist_id = 0;   // the receptionist chosen, or the one stored

    bool openRecord(EntryMode mode, qint64 id) override;

    QLineEdit *Edit1 = nullptr;       // 老人姓名
    QLineEdit *Edit2 = nullptr;       // 接待员工 (chosen in the staff picker)
    QToolButton *sb_pick = nullptr;
    QDateTimeEdit *dt_rec = nullptr;  // 接待时间
    QComboBox *cb_purpose = nullptr;  // 咨询意向
    QComboBox *edit3 = nullptr;       // 媒介渠道
    QLineEdit *e_count = nullptr;     // 接待人数
    QLineEdit *Edit4 = nullptr;       // 联系电话
    QLineEdit *Edit5 = nullptr;       // 联系地址
    QLineEdit *Edit6 = nullptr;       // 备注
    QLineEdit *Edit7 = nullptr;       // 咨询人姓名
    QComboBox *cb_relation = nullptr; // 与老人关系
    QPushButton *sb_ok = nullptr;     // 确定
    QPushButton *sb_back = nullptr;   // 返回

public slots:
    void pickReceptionist();

protected:
    bool checks(ColumnValues &values) override;
    StoreResult persist(const ColumnValues &values) override;
};
