#pragma once
#include "ResidentStore.h"
#include "ui/EntryDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "亲属编辑": one relative of the record window. The dialog never writes the
// database: the record keeps its relatives until the resident is saved.
// Adding (mode 1), "确定" hands the row over and empties the dialog for the
// next relative; changing (mode 2) it hands the row over and closes. "取消"
// closes, keeping what was typed as the row (an empty row is dropped).
class TFrelation_add : public TEntryForm
{
    Q_OBJECT
public:
    explicit TFrelation_add(int mode, QWidget *parent = nullptr);

    int edit_mode = 1;
    QLineEdit *DBEdit1 = nullptr;     // 姓名
    QComboBox *DBComboBox1 = nullptr; // 性别
    QComboBox *DBComboBox2 = nullptr; // 关系
    QLineEdit *DBEdit2 = nullptr;     // 身份证号
    QLineEdit *DBEdit3 = nullptr;     // 联系电话
    QLineEdit *DBEdit4 = nullptr;     // 工作单位
    QLineEdit *DBEdit5 = nullptr;     // 住址
    QLineEdit *DBEdit6 = nullptr;     // 备注
    QPushButton *sb_save = nullptr;
    QPushButton *sb_abort = nullptr;

    void setRow(const RelativeRow &row);
    RelativeRow row();

signals:
    void rowConfirmed(const RelativeRow &row);

public slots:
    void confirm(); // "确定"
    void abort();   // "取消"
    void identLeft(); // leaving "身份证号"

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    qint64 m_rowId = 0;
    bool m_handedOver = false;
};
