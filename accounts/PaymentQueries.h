#pragma once
// 交费明细查询 (TFhandin_detail): the paid items found by date of payment,
// resident, fee type and means; 老人交费统计 (TFelder_report_hand): one
// resident's data, relatives and this year's payments as a printable report.
#include "pickers/ResidentPicker.h"
#include "ui/GridExport.h"
#include "ui/ListWindow.h"
#include "ui/printjob/RunPrintJob.h"
#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

class LineGrid;
class QAbstractItemDelegate;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace PaymentReads {
// Every paid item, in table order: id, elder_id, elder_name, con_code,
// fee_type, fee_item, fee_sum, cash_type, remark, input_id, input_date.
QString detailStatement();

// The conditions of a search, as typed.
struct DetailSearch
{
    QDate from, to;
    QString name;     // part of the name; empty: any
    QString feeType;  // a fee-type text; empty: any; a text of none: no rows
    QString means;    // a means text, in the same way
};
// The search's statement and parameters.
QPair<QString, SqlParams> detailSearch(const DetailSearch &s);

// The fee-type and means texts of the search's drop-downs.
const QStringList &feeTypeTexts(); // "入住费" "初始费用" "特殊费用" "阶段性费用"
const QStringList &meansTexts();   // "现金" "刷卡" "老人银行" "转账"

// One cell run of the report: a row's text cells, and the cells that merge
// (the first column and how many columns it spans).
struct ReportRow
{
    QStringList cells; // 8 texts
    QList<QPair<int, int>> spans;
    bool band = false; // a section title across the report ("亲属情况", "交费情况")
};
// The report of a resident for a year: the resident's two rows, "亲属情况"
// with the relatives, "交费情况" with the year's payments and their total.
QList<ReportRow> report(const ResidentChoice &r, int year);
}

class TFhandin_detail : public TListWindow
{
    Q_OBJECT
public:
    explicit TFhandin_detail(QWidget *parent = nullptr);

    QDateEdit *dt_from = nullptr;
    QDateEdit *dt_to = nullptr;
    QLineEdit *e_name = nullptr;
    QComboBox *cb_type = nullptr;
    QComboBox *cb_means = nullptr;
    QPushButton *sb_search = nullptr;

public slots:
    void search(); // "查询"
};

class TFelder_report_hand : public QWidget
{
    Q_OBJECT
public:
    explicit TFelder_report_hand(QWidget *parent = nullptr);

    // What the resident picker hands over (it then clicks "统计").
    void setResident(const ResidentChoice &c);
    qint64 cur_elder_id = 0;

    QLineEdit *e_elder = nullptr;
    QPushButton *sb_pick = nullptr;
    QPushButton *sb_count = nullptr;
    QPushButton *sb_preview = nullptr;
    QPushButton *sb_exit = nullptr;
    QPushButton *sb_export = nullptr;
    QPushButton *sb_print = nullptr;
    QLabel *l_operator = nullptr;
    QLabel *l_date = nullptr;
    LineGrid *grid = nullptr;

    // The report as the print job takes it: its rows under the field names
    // 第1列 to 第8列 (the rows carry their own titles), and "报表信息" with the
    // operator, the day, the resident's name and contract.
    ardvale::PrintTable printTable() const;
    QList<ardvale::PrintTable> printTables() const;
    // The report as "导出" writes it.
    GridSheet sheet() const;

public slots:
    void pickResident(); // the button of "老    人"
    void count();        // "统计"
    void exportReport(); // "导出"
    void printJob(ardvale::PrintJobMode mode);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void showRows(const QList<PaymentReads::ReportRow> &rows);
    ResidentChoice m_resident;
    QList<PaymentReads::ReportRow> m_rows;
    QAbstractItemDelegate *m_band = nullptr;
};
