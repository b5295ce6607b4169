#pragma once
// The change logs of residents, read-only: the basic-data, health and
// management change memos a record's edit save writes, and the bed changes.
// One window serves the four; they differ in table, columns and search fields.
#include "StatisticsStore.h"
#include "ui/ListWindow.h"

class DateRangeBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TFelder_chg : public TListWindow
{
    Q_OBJECT
public:
    using Log = ChangeLogReads::Log;
    explicit TFelder_chg(Log log, QWidget *parent = nullptr);

    Log log() const { return m_log; }

    DateRangeBox *range = nullptr;   // "变更日期"
    QLineEdit *e_contract = nullptr; // "合同编号"
    QLineEdit *e_name = nullptr;     // "老人姓名"
    QComboBox *cb_op = nullptr;      // "操作员" (memo logs)
    QComboBox *cb_zone = nullptr;    // "楼宇" (bed log)
    QComboBox *cb_room = nullptr;    // "房间编号" (bed log)
    QComboBox *cb_bed = nullptr;     // "床位编号" (bed log)
    QPushButton *bt_find = nullptr;
    QPushButton *bt_clear = nullptr;
    QPushButton *bt_close = nullptr;

public slots:
    void search(); // "查找"
    void clear();  // "清空"

private:
    void buildSearchPanel();
    Log m_log;
};
