#pragma once
// The nurses' records of one resident each: care records and accident
// records, with their lists, and the accident report.
//   "护理记录" (tab 护理记录)   TFtend_record (list)      TFtend_recordadd ("护理记录管理")
//   "事故记录" (tab 事故记录)   TFaccident_record (list)  TFaccident_recordadd ("事故记录管理")
//   "事故统计" (tab 事故统计)   TFaccident (the report "事故报表", AccidentReport.cpp)
#include "ui/EntryDialog.h"
#include "ui/ListWindow.h"

class DateRangeBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
struct ResidentChoice;

// An entry dialog about one resident chosen through the resident picker: the
// resident's field with its picker button, the chosen resident, and the
// resident checked first when adding ("请选择老人"). Editing keeps the
// resident the record was written for unless another one is chosen.
class TResidentNoteEntry : public TEntryDialog
{
    Q_OBJECT
public:
    explicit TResidentNoteEntry(const QString &table, QWidget *parent = nullptr);
    bool openRecord(EntryMode mode, qint64 id) override;

    qint64 cur_elder_id = 0;
    QString cur_elder_name;
    QString cur_contract;
    QLineEdit *e_elder = nullptr; // 老人: contract number, a blank and the name
    QToolButton *sb_pick = nullptr;
    QPushButton *sb_ok = nullptr;     // 保存返回
    QPushButton *sb_cancel = nullptr; // 放弃返回

public slots:
    void pickResident();
    bool confirm();

protected:
    // Lays out the fields under the resident's row with 保存返回 and 放弃返回.
    void layOutNote();
    virtual void residentChosen(const ResidentChoice &c) { Q_UNUSED(c) }
    bool checks(ColumnValues &values) override;
};

class TFtend_recordadd : public TResidentNoteEntry
{
    Q_OBJECT
public:
    explicit TFtend_recordadd(QWidget *parent = nullptr);
    QDateEdit *dt_tend = nullptr;         // 护理日期
    QPlainTextEdit *m_health = nullptr;   // 健康情况
    QPlainTextEdit *m_tend = nullptr;     // 护理及用药情况

protected:
    StoreResult persist(const ColumnValues &values) override;
};

class TFaccident_recordadd : public TResidentNoteEntry
{
    Q_OBJECT
public:
    explicit TFaccident_recordadd(QWidget *parent = nullptr);
    QLineEdit *e_duty = nullptr;          // 责任人
    QComboBox *cb_type = nullptr;         // 事故类型
    QDateTimeEdit *dt_time = nullptr;     // 时间
    QPlainTextEdit *m_cause = nullptr;    // 事故原因

protected:
    void residentChosen(const ResidentChoice &c) override;
    bool checks(ColumnValues &values) override;
    StoreResult persist(const ColumnValues &values) override;
};

class TFtend_record : public TListWindow
{
    Q_OBJECT
public:
    explicit TFtend_record(QWidget *parent = nullptr);
    DateRangeBox *range = nullptr;
    QLineEdit *e_name = nullptr;     // 老人姓名
    QLineEdit *e_contract = nullptr; // 合同号
    QComboBox *cb_op = nullptr;      // 操作员, a choice only
    QPushButton *sb_find = nullptr;  // the search glyph

public slots:
    void find();
};

class TFaccident_record : public TListWindow
{
    Q_OBJECT
public:
    explicit TFaccident_record(QWidget *parent = nullptr);
    DateRangeBox *range = nullptr;
    QLineEdit *e_name = nullptr;     // 老人姓名
    QLineEdit *e_contract = nullptr; // 合同号
    QComboBox *cb_type = nullptr;    // 事故类型, a choice only
    QPushButton *sb_find = nullptr;  // 查询

public slots:
    void find();
    // Drops the search and lists every accident again.
    void refresh() override;
    // Exports the list and, once the file is written, logs the export.
    void exportGrid() override;
};
