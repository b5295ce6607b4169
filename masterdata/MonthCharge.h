#pragma once
#include "ui/EntryDialog.h"
#include "ui/ListWindow.h"
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The monthly fee standards "fix_charge": what a month costs for a care level
// and a room type, split into bed, food, care and management fees.
class TFmonth_charge : public TListWindow
{
    Q_OBJECT
public:
    explicit TFmonth_charge(QWidget *parent = nullptr);
    ~TFmonth_charge() override;

    // The dialog mode (0 none, 1 add, 2 edit) and the id of the row the grid shows as current (0 none).
    int edit_mode = 0;
    qint64 cur_id = 0;

    // Opens the table again ("刷新", and after a save).
    void reopen();

public slots:
    void addRecord() override;
    void modifyRecord() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void openDialog(int mode); // the dialog in mode 1 (add) or 2 (edit the current id)
};


// "月费用编辑": one monthly fee standard.
class TFadd_monthcharge : public TEntryDialog
{
    Q_OBJECT
public:
    // mode 1 adds a row; mode 2 changes the row with this id.
    TFadd_monthcharge(int mode, qint64 id, QWidget *parent = nullptr);

    QComboBox *edit1 = nullptr;     // 护理级别
    QComboBox *ComboBox1 = nullptr; // 房间类型, each entry carrying its dictionary id
    QLineEdit *Edit2 = nullptr;     // 床位费
    QLineEdit *Edit3 = nullptr;     // 伙食费
    QLineEdit *Edit4 = nullptr;     // 护理费
    QLineEdit *Edit5 = nullptr;     // 管理费
    QPlainTextEdit *Memo1 = nullptr; // 说明
    QPushButton *bt_save = nullptr;
    QPushButton *bt_return = nullptr;

protected:
    // After the field list's checks: empty fees become 0, the total of whole numbers.
    bool checks(ColumnValues &values) override;
    StoreResult persist(const ColumnValues &values) override;
};
