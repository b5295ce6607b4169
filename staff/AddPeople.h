#pragma once
#include "ui/EntryDialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "添加员工": one employee's record on two pages, "基本资料" and "职位相关",
// to add, change or only view. Department and position change only through a
// transfer, so a change shows them without letting them be chosen again.
class TFaddpeople : public TEntryDialog
{
    Q_OBJECT
public:
    explicit TFaddpeople(QWidget *parent = nullptr);

    // Sets the mode and the employee, fills the inputs (Add: the defaults);
    // false when the employee is gone.
    bool openRecord(EntryMode mode, qint64 id) override;

    QLineEdit *e_fileno = nullptr;      // 档案编号
    QLineEdit *e_name = nullptr;        // 姓名
    QPushButton *sb_ok = nullptr;       // 确定添加 / 确定修改
    QPushButton *sb_cancel = nullptr;   // 取消退出
    QTabWidget *pages = nullptr;        // 基本资料, 职位相关
    // 基本资料
    QRadioButton *rb_male = nullptr;
    QRadioButton *rb_female = nullptr;
    QDateEdit *dt_birth = nullptr;
    QComboBox *cb_nation = nullptr;     // 民族 (names)
    QLineEdit *e_height = nullptr;
    QLineEdit *e_weight = nullptr;
    QComboBox *cb_health = nullptr;     // ids
    QComboBox *cb_marriage = nullptr;   // positions
    QComboBox *cb_political = nullptr;  // ids
    QLineEdit *e_idno = nullptr;
    QLineEdit *e_tel = nullptr;
    QComboBox *cb_edu = nullptr;        // names
    QLineEdit *e_specialty = nullptr;
    QComboBox *cb_native = nullptr;     // 籍贯 (names)
    QLineEdit *e_domicile = nullptr;
    QLineEdit *e_addr = nullptr;
    // 职位相关
    QComboBox *cb_category = nullptr;   // 人员类别 (positions)
    QComboBox *cb_dept = nullptr;       // ids
    QComboBox *cb_pos = nullptr;        // ids
    QComboBox *cb_certif = nullptr;     // 执业证书 (names)
    QComboBox *cb_state = nullptr;      // 入职状态 (positions, a choice of the list only)
    QDateEdit *dt_entry = nullptr;
    QLineEdit *e_computer = nullptr;
    QLineEdit *e_card = nullptr;
    QPlainTextEdit *m_remark = nullptr;

protected:
    bool checks(ColumnValues &values) override;
    StoreResult persist(const ColumnValues &values) override;
    void modeChanged() override;
};
