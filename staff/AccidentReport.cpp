/*
 * Reports the accidents registered in a chosen period as a table laid out like a form, two rows
 * per accident. compute() fetches the records and fills the grid; preview, print and export read
 * the grid back rather than the database, so cells corrected by hand come along. Screen and paper
 * share one layout through spansOf() and isLabelCell(). A new count, or showing the page again,
 * refills the grid and drops the corrections.
 */
#include "AccidentReport.h"
#include "NursingStore.h"
#include "codes/NursingCodes.h"
#include "core/Database.h"
#include "ui/GridExport.h"
#include "ui/GridPrinter.h"
#include "ui/LineGrid.h"
#include "ui/PageClose.h"
#include "ui/PeriodChooser.h"
#include "ui/ReportExport.h"
#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {
const QString kTitle = QStringLiteral("事故统计");

// The value cells of an accident's first row span two columns each, after its label.
constexpr int kLabelColumns[] = {0, 3, 6, 9, 12};

// How each report row's cells span: the first row of an accident, then the second.
QList<QPair<int, int>> spansOf(int row)
{
    // One label, then the cause across the other columns: 1 + 14 = 15.
    if (row % 2 == 1)
        return {{0, 1}, {1, 14}};
    // Five labels of one column and five values of two fill the same 15 columns: 0 and 1-2, 3 and
    // 4-5, up to 12 and 13-14.
    QList<QPair<int, int>> s;
    for (int label : kLabelColumns)
        s << qMakePair(label, 1) << qMakePair(label + 1, 2);
    return s;
}
}

TFaccident::TFaccident(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("事故报表"));
    l_title = new QLabel(kTitle, this);
    QFont big = l_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    l_title->setFont(big);
    l_title->setAlignment(Qt::AlignCenter);
    l_subtitle = new QLabel(this);
    l_subtitle->setAlignment(Qt::AlignCenter);
    period = new PeriodChooser(this);
    period->setYearEditable(true);
    sb_count = new QPushButton(QStringLiteral("统计"), this);
    sb_preview = new QPushButton(QStringLiteral("预览"), this);
    sb_print = new QPushButton(QStringLiteral("打印"), this);
    sb_export = new QPushButton(QStringLiteral("导出"), this);
    sb_close = new QPushButton(QStringLiteral("退出"), this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(period, 1);
    for (QPushButton *b : {sb_count, sb_preview, sb_print, sb_export, sb_close}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }

    grid = new LineGrid(this);
    QList<LineColumn> columns;
    // The columns divisible by three are those of kLabelColumns, so the two have to stay in step.
    // The titles are empty because the header is hidden.
    for (int c = 0; c < Columns; ++c)
        columns.append({.field = QStringLiteral("c%1").arg(c), .title = QString(), .width = c % 3 == 0 ? 70 : 90,
                        .editable = true, .sortable = false});
    grid->setColumns(columns);
    grid->view()->horizontalHeader()->hide();
    grid->view()->verticalHeader()->hide();
    grid->view()->setWordWrap(true);
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->view()->setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));
    grid->setCellColourRule([this](int row, int column) {
        return isLabelCell(row, column) ? palette().color(QPalette::Button) : QColor();
    });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(l_title);
    lay->addWidget(l_subtitle);
    lay->addWidget(grid, 1);

    connect(sb_count, &QPushButton::clicked, this, &TFaccident::compute);
    connect(sb_preview, &QPushButton::clicked, this, &TFaccident::preview);
    connect(sb_print, &QPushButton::clicked, this, &TFaccident::print);
    connect(sb_export, &QPushButton::clicked, this, [this] { exportReport(); });
    connect(sb_close, &QPushButton::clicked, this, [this] { closeTabPage(this); });
}

bool TFaccident::isLabelCell(int row, int column)
{
    if (row % 2 == 1)
        return column == 0;
    for (int label : kLabelColumns)
        if (column == label)
            return true;
    return false;
}

QString TFaccident::subtitle() const
{
    // A number above 0 means a numbered period that has its own title; otherwise the two days are
    // written out.
    return period->number() > 0 ? period->title()
                                : period->from().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ")
                                      + period->to().toString(QStringLiteral("yyyy-MM-dd"));
}

void TFaccident::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    l_subtitle->setText(subtitle());
    compute();
}

void TFaccident::compute()
{
    const QString company =
        DM.scalar(QStringLiteral("select value from dict_sysparam where name='company_name' order by id limit 1")).toString();
    const QList<AccidentStore::ReportLine> lines = AccidentStore::registeredBetween(period->from(), period->to());
    QList<QVariantList> rows;
    rows.reserve(lines.size() * 2);
    for (const AccidentStore::ReportLine &a : lines) {
        // Only the first column of each value is filled; columns 2, 5, 8, 11 and 14 stay empty
        // beneath its span.
        QVariantList first(Columns);
        first[0] = QStringLiteral("养老院");
        first[1] = company;
        first[3] = QStringLiteral("发生时间");
        first[4] = a.happened;
        first[6] = QStringLiteral("事故类型");
        first[7] = NursingCodes::accidentTypeReportText(a.type);
        first[9] = QStringLiteral("责任人");
        first[10] = a.dutyMan;
        first[12] = QStringLiteral("老人");
        first[13] = a.elderName;
        QVariantList second(Columns);
        second[0] = QStringLiteral("备注");
        second[1] = a.cause;
        rows << first << second;
    }
    // Spans belong to the view and not to the rows, so those of a longer earlier report would
    // otherwise stay behind.
    grid->view()->clearSpans();
    grid->setRows(std::move(rows));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (const auto &s : spansOf(r))
            if (s.second > 1)
                grid->view()->setSpan(r, s.first, 1, s.second);
    grid->view()->resizeRowsToContents();
    // The subtitle changes together with the rows. draw() and exportReport() take its text and not
    // the chooser's, so a period picked but not yet counted does not head the old rows.
    l_subtitle->setText(subtitle());
}

// The report as it stands on screen (with any correction typed into it): the
// title and the period, then each row's cells spanning as on screen, labels shaded.
void TFaccident::draw(QPrinter &printer) const
{
    // Fifteen columns read best across the page.
    printer.setPageOrientation(QPageLayout::Landscape);
    // The orientation is set before painting begins, because the page rectangle read below depends
    // on it.
    QPainter p;
    if (!p.begin(&printer))
        throw std::runtime_error("无法开始打印");
    // The painter's origin is the corner of the printable area, so only the size of this rectangle
    // is used.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    QFont body(QStringLiteral("宋体"));
    body.setPointSizeF(9);
    QFont big = body;
    big.setPointSizeF(14);
    big.setBold(true);
    p.setFont(body);
    const int line = p.fontMetrics().height();
    const int pad = p.fontMetrics().averageCharWidth() / 2 + 1;
    // A label ("发生时间") keeps its line whole: its column is as wide as the
    // longest label needs; the value columns share the rest as on screen.
    int label = 0;
    // Two rows are enough, as the labels repeat with each accident. An empty grid leaves label at
    // 0, and the page width alone then decides the scale.
    for (int r = 0; r < std::min(grid->rowCount(), 2); ++r)
        for (int c = 0; c < Columns; ++c)
            if (isLabelCell(r, c))
                label = std::max(label, p.fontMetrics().horizontalAdvance(grid->text(r, c)) + 2 * pad + 2);
    double labels = 0, values = 0;
    for (int c = 0; c < Columns; ++c)
        (isLabelCell(0, c) ? labels : values) += grid->view()->columnWidth(c);
    // Labels are scaled like the whole table, or more if the longest one needs it, and the values
    // share what is left. With label columns of 70 and value columns of 90 the sums are 350 and
    // 900. On an area 1000 wide the common scale is 0.8, which makes a label column 56. If the
    // longest label needs 70, labelScale becomes 1.0 and valueScale (1000 - 350) / 900, about
    // 0.72, so a value column gets about 65.
    const double labelScale = std::max(area.width() / (labels + values), double(label) / grid->view()->columnWidth(0));
    const double valueScale = (area.width() - labels * labelScale) / values;
    // Holds the left edge of each column and the right edge of the last, so a span's width is
    // x[first + count] - x[first]. Rounding down can leave the table a few pixels short of the
    // right margin.
    QList<int> x{area.left()};
    for (int c = 0; c < Columns; ++c)
        x << x.last() + int(grid->view()->columnWidth(c) * (isLabelCell(0, c) ? labelScale : valueScale));
    int y = area.top();
    auto heading = [&] {
        p.setFont(big);
        p.drawText(QRect(area.left(), y, area.width(), line * 2), Qt::AlignCenter, kTitle);
        y += line * 2;
        p.setFont(body);
        p.drawText(QRect(area.left(), y, area.width(), line * 2), Qt::AlignCenter, l_subtitle->text());
        y += line * 2;
    };
    heading();
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QList<QPair<int, int>> spans = spansOf(r);
        // A row is as high as its longest text needs.
        int height = line + 2 * pad;
        // Measured with the same width and padding as the drawing below, so the wrapped lines fit.
        // The 100000 only gives the text room to grow downwards.
        for (const auto &s : spans) {
            const int w = x[s.first + s.second] - x[s.first] - 2 * pad;
            const QRect need = p.fontMetrics().boundingRect(QRect(0, 0, std::max(1, w), 100000),
                                                            Qt::TextWordWrap, grid->text(r, s.first));
            height = std::max(height, need.height() + 2 * pad);
        }
        // The second condition keeps a row taller than a page from leaving an empty page before
        // it. The heading is not repeated on later pages, and the two rows of an accident may fall
        // on different pages.
        if (y + height > area.bottom() && y > area.top()) {
            printer.newPage();
            y = area.top();
        }
        for (const auto &s : spans) {
            const QRect cell(x[s.first], y, x[s.first + s.second] - x[s.first], height);
            if (isLabelCell(r, s.first))
                p.fillRect(cell, QColor(236, 233, 216));
            p.setPen(QColor(192, 192, 192));
            p.drawRect(cell);
            p.setPen(Qt::black);
            p.drawText(cell.adjusted(pad, pad, -pad, -pad), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap),
                       grid->text(r, s.first));
        }
        y += height;
    }
    p.end();
}

void TFaccident::preview()
{
    GridPrinter::previewDrawn([this](QPrinter &printer) { draw(printer); }, QStringLiteral("预览"), this);
}

void TFaccident::print()
{
    GridPrinter::printDrawn([this](QPrinter &printer) { draw(printer); }, kTitle, this);
}

bool TFaccident::exportReport()
{
    GridSheet sheet;
    sheet.titleRow = kTitle + QLatin1Char(' ') + l_subtitle->text();
    sheet.sheetName = kTitle;
    for (int c = 0; c < Columns; ++c)
        sheet.titles << QString();
    // Spans are not carried over: the sheet gets all 15 columns, with each value in the first
    // column of its span.
    sheet.rowCount = grid->rowCount();
    // What the grid shows, corrections included.
    sheet.cell = [this](int row, int column) -> QVariant { return grid->text(row, column); };
    return !ReportExport::exportSheet(sheet, kTitle, this).isEmpty();
}
