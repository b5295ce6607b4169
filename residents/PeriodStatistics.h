#pragma once
// "老人数综合统计": what happened in one month or ISO week of the year, in one
// fixed report under a title block: new residents by self-care and care level,
// their illnesses, move-outs, leaves of absence, consultations and visits.
#include "StatisticsStore.h"
#include "ui/GridExport.h"
#include <QRect>
#include <QWidget>

class LineGrid;
class PeriodChooser;
class QLabel;
class QPainter;
class QPushButton;

class TFnum_stat : public QWidget
{
    Q_OBJECT
public:
    explicit TFnum_stat(QWidget *parent = nullptr);

    PeriodChooser *period = nullptr; // "年", "周期" and "日期范围"
    QPushButton *bt_count = nullptr;
    QPushButton *bt_preview = nullptr;
    QPushButton *bt_export = nullptr;
    QPushButton *bt_print = nullptr;
    QPushButton *bt_exit = nullptr;
    QLabel *l_title = nullptr;
    QLabel *l_subtitle = nullptr;
    QLabel *l_operator = nullptr;
    QLabel *l_today = nullptr;
    QLabel *l_range = nullptr;
    LineGrid *StringGrid1 = nullptr;

    // The report grid's cell text (column, row as the report counts them).
    QString cell(int column, int row) const;
    // The cells a merged cell covers (1 × 1 for a cell on its own).
    QSize span(int column, int row) const;
    int columnCount() const;
    static constexpr int Rows = 7;

    // The report as a sheet for the export: the title block, then the grid's rows.
    GridSheet sheet() const;
    // Draws the title block and the grid onto a page.
    void drawReport(QPainter &p, const QRect &page) const;

public slots:
    void count();       // "统计"
    void preview();     // "预览"
    void exportReport(); // "导出"
    void print();       // "打印"

private:
    void compute();
    void showRange();
    void setCell(int column, int row, const QString &text, int columns = 1, int rows = 1);
    void resetGrid(int columns);
    // The merged cells: column, row, columns and rows covered.
    QList<QRect> m_spans;
};
