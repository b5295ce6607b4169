#pragma once
// The day and night shift handovers: one list window and one entry dialog,
// each shaped by the shift's handover shape (its table, care items by tab,
// grid columns and the small ways the two shifts differ).
//   "白班交班记录表" (tab 白班交班)   THandoverList on HandoverShape::day()
//   "夜班交班记录表" (tab 夜班交班)   THandoverList on HandoverShape::night()
#include "HandoverStore.h"
#include "ui/EntryDialog.h"
#include "ui/ListWindow.h"

class DateRangeBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// One care item of the entry dialog: its column, its label and what it holds.
struct HandoverItem
{
    enum Kind { Line, Memo, Count };
    QString column;
    QString label;
    Kind kind = Line;
};

struct HandoverTab
{
    QString caption;
    QList<HandoverItem> items;
};

struct HandoverShape
{
    Shift shift = Shift::Day;
    QString title;       // the list's and the dialog's caption
    QString exportName;  // the stem "导出" proposes
    QList<HandoverTab> tabs;
    QList<ListColumn> columns; // the grid after the hidden id
    // The nursing staff offered before a resident is chosen: card number and name, or the name alone.
    bool staffWithCardNo = true;
    // A double click views the row (the confirm button hidden) instead of changing it.
    bool doubleClickViews = false;

    static const HandoverShape &day();
    static const HandoverShape &night();
};

class THandoverEntry : public TEntryDialog
{
    Q_OBJECT
public:
    THandoverEntry(const HandoverShape &shape, QWidget *parent = nullptr);
    bool openRecord(EntryMode mode, qint64 id) override;

    const HandoverShape &shape;
    qint64 cur_elder_id = 0;

    QLineEdit *e_elder = nullptr;      // 老人姓名
    QToolButton *sb_pick = nullptr;
    QDateTimeEdit *dt_switch = nullptr; // 交班时间
    QComboBox *cb_off = nullptr;        // 交班人
    QComboBox *cb_on = nullptr;         // 接班人
    QTabWidget *tabs = nullptr;
    QPushButton *sb_ok = nullptr;       // 确定交班 / 确定修改
    QPushButton *sb_cancel = nullptr;   // 取消退出
    // The widget of a care item by its column.
    QWidget *item(const QString &column) const;

public slots:
    void pickResident();
    // 确定交班: the resident first, then the field list's checks, then the store.
    bool confirm();

protected:
    bool checks(ColumnValues &values) override;
    StoreResult persist(const ColumnValues &values) override;

private:
    QHash<QString, QWidget *> m_items;
};

class THandoverList : public TListWindow
{
    Q_OBJECT
public:
    explicit THandoverList(const HandoverShape &shape, QWidget *parent = nullptr);

    const HandoverShape &shape;
    DateRangeBox *range = nullptr;  // 日期范围
    QComboBox *cb_elder = nullptr;  // 老人姓名, a choice only
    QComboBox *cb_off = nullptr;    // 交班人
    QComboBox *cb_on = nullptr;     // 接班人
    QPushButton *sb_find = nullptr; // 查询

public slots:
    void viewRecord(int row) override;
    void find();
};
