/*
 * Counts the events of a chosen period and lays them out in a grid of seven rows with merged
 * cells. The constructor and the count button take the same path: labels are set from the chooser,
 * the counts are read, the grid is emptied and then filled cell by cell. Paper and export do not
 * count again but read the texts back from the grid and the labels. The list of merged cells must
 * match the view's own spans, since the drawing relies on it.
 */
#include "PeriodStatistics.h"
#include "codes/ResidentTypes.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/GridPrinter.h"
#include "ui/LineGrid.h"
#include "ui/PageClose.h"
#include "ui/PeriodChooser.h"
#include "ui/ReportExport.h"
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kLongDay = QStringLiteral("yyyy年MM月dd日");
// The headings of row 5 take 4 + 4 + 4 + 3 = 15 columns, so the grid is not made narrower than
// that.
constexpr int kBaseColumns = 15;
constexpr int kCareFrom = 5;  // the first care-level column
constexpr int kCareWidth = 10; // the columns the care levels share while they are 10 or fewer
const QString kTitle = QStringLiteral("老人数综合统计");
} // namespace

TFnum_stat::TFnum_stat(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(kTitle);
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *line = new QHBoxLayout(box);
    period = new PeriodChooser(box);
    line->addWidget(period);
    bt_count = new QPushButton(QStringLiteral("统计"), box);
    bt_preview = new QPushButton(QStringLiteral("预览"), box);
    bt_export = new QPushButton(QStringLiteral("导出"), box);
    bt_print = new QPushButton(QStringLiteral("打印"), box);
    bt_exit = new QPushButton(QStringLiteral("退出"), box);
    for (QPushButton *b : {bt_count, bt_preview, bt_export, bt_print, bt_exit}) {
        b->setAutoDefault(false);
        line->addWidget(b);
    }
    line->addStretch(1);
    lay->addWidget(box);

    l_title = new QLabel(kTitle, this);
    QFont big = l_title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    l_title->setFont(big);
    l_title->setAlignment(Qt::AlignCenter);
    l_subtitle = new QLabel(this);
    l_subtitle->setAlignment(Qt::AlignCenter);
    lay->addWidget(l_title);
    lay->addWidget(l_subtitle);
    auto *info = new QHBoxLayout;
    l_operator = new QLabel(QStringLiteral("操作员:") + Session::opName(), this);
    l_today = new QLabel(QStringLiteral("操作日期:") + Clock::today().toString(kLongDay), this);
    l_range = new QLabel(this);
    info->addWidget(l_operator);
    info->addWidget(l_today);
    info->addStretch(1);
    info->addWidget(l_range);
    lay->addLayout(info);

    StringGrid1 = new LineGrid(this);
    StringGrid1->view()->horizontalHeader()->hide();
    StringGrid1->view()->verticalHeader()->hide();
    StringGrid1->view()->setWordWrap(true);
    lay->addWidget(StringGrid1, 1);

    connect(bt_count, &QPushButton::clicked, this, &TFnum_stat::count);
    connect(bt_preview, &QPushButton::clicked, this, &TFnum_stat::preview);
    connect(bt_export, &QPushButton::clicked, this, &TFnum_stat::exportReport);
    connect(bt_print, &QPushButton::clicked, this, &TFnum_stat::print);
    connect(bt_exit, &QPushButton::clicked, this, [this] { closeTabPage(this); });

    l_subtitle->setText(period->title());
    showRange();
    compute();
}

void TFnum_stat::showRange()
{
    l_range->setText(QStringLiteral("报表日期:%1--------%2")
                         .arg(period->from().toString(kLongDay), period->to().toString(kLongDay)));
}

int TFnum_stat::columnCount() const { return StringGrid1->columns().size(); }

QString TFnum_stat::cell(int column, int row) const
{
    if (row < 0 || row >= StringGrid1->rowCount() || column < 0 || column >= columnCount())
        return {};
    return StringGrid1->text(row, column);
}

QSize TFnum_stat::span(int column, int row) const
{
    // Only a merge's top-left cell reports its size; a cell covered by one gives 1 × 1, like a
    // single cell.
    for (const QRect &r : m_spans)
        if (r.topLeft() == QPoint(column, row))
            return r.size();
    return QSize(1, 1);
}

// Takes column before row, while the grid and its view take row first. A merge is recorded twice,
// in the view for the screen and in m_spans for the drawing; a single cell needs neither.
void TFnum_stat::setCell(int column, int row, const QString &text, int columns, int rows)
{
    StringGrid1->setValue(row, column, text);
    if (columns > 1 || rows > 1) {
        StringGrid1->view()->setSpan(row, column, rows, columns);
        m_spans << QRect(column, row, columns, rows);
    }
}

// Rebuilds the grid blank. Merges of the previous report have to go from both the view and
// m_spans, because the care-level cells change with the number of levels.
void TFnum_stat::resetGrid(int columns)
{
    QList<LineColumn> cols;
    for (int c = 0; c < columns; ++c) {
        LineColumn col;
        col.field = QStringLiteral("c%1").arg(c);
        col.editable = true;
        // Each row has its fixed place in the report, so sorting would tear headings from their
        // values.
        col.sortable = false;
        col.width = c == 4 ? 90 : 64;
        cols << col;
    }
    StringGrid1->view()->clearSpans();
    m_spans.clear();
    StringGrid1->setColumns(cols);
    QList<QVariantList> rows;
    for (int r = 0; r < Rows; ++r)
        rows << QVariantList(columns, QString());
    StringGrid1->setRows(std::move(rows));
    StringGrid1->view()->setRowHeight(0, 28);
    StringGrid1->view()->setRowHeight(1, 28);
}

// Renews labels and numbers together, so the title that is printed or exported belongs to the
// numbers shown, even if another period has been chosen since.
void TFnum_stat::count()
{
    l_subtitle->setText(period->title());
    showRange();
    compute();
}

void TFnum_stat::compute()
{
    const PeriodStatReads::Counts c = PeriodStatReads::counts(period->from(), period->to());
    const int n = int(c.careLevels.size());
    // More than 10 levels widen the grid: 12 levels need 12 + 5 = 17 columns. Up to 10 levels keep
    // the 15.
    resetGrid(n > kCareWidth ? n + kCareFrom : kBaseColumns);

    // The header of the new residents: two rows, the care levels beside the self-care levels.
    setCell(0, 0, QStringLiteral("名称"), 1, 2);
    setCell(1, 0, QStringLiteral("新入住数"), 1, 2);
    setCell(2, 0, QStringLiteral("自理情况"), 3);
    setCell(kCareFrom, 0, QStringLiteral("护理级别"), n > kCareWidth ? n : kCareWidth);
    const QStringList selfCare = SelfCareLevel::texts();
    for (int i = 0; i < 3; ++i)
        setCell(2 + i, 1, selfCare.value(i));

    setCell(0, 2, QStringLiteral("数量"));
    // Each level gets the same whole number of columns. With 3 levels w is 10 / 3 = 3, so they
    // start at columns 5, 8 and 11 and column 14 stays blank; with 12 levels w is 1. No levels
    // give 0, which avoids dividing by zero.
    const int w = n == 0 ? 0 : n > kCareWidth ? 1 : kCareWidth / n;
    for (int k = 0; k < n; ++k) {
        setCell(kCareFrom + k * w, 1, c.careLevels.at(k).level, w);
        setCell(kCareFrom + k * w, 2, QString::number(c.careLevels.at(k).residents), w);
    }
    setCell(1, 2, QString::number(c.newResidents));
    // A count without a value leaves its cell blank, to be told apart from a counted 0.
    for (int i = 0; i < 3; ++i)
        setCell(2 + i, 2, c.selfCare[i] ? QString::number(*c.selfCare[i]) : QString());

    setCell(0, 3, QStringLiteral("疾病类型"));
    setCell(0, 4, QStringLiteral("新入住数"));
    const QStringList ills = Illness::names();
    for (int i = 0; i < Illness::Count; ++i) {
        setCell(1 + i, 3, ills.value(i));
        setCell(1 + i, 4, QString::number(c.illnesses[i]));
    }

    setCell(0, 5, QStringLiteral("退住老人数"), 4);
    setCell(4, 5, QStringLiteral("老人请假外出次数"), 4);
    setCell(8, 5, QStringLiteral("咨询人次"), 4);
    setCell(12, 5, QStringLiteral("来访人次"), 3);
    setCell(0, 6, QString::number(c.moveOuts), 4);
    setCell(4, 6, QString::number(c.leaves), 4);
    setCell(8, 6, QString::number(c.consultations), 4);
    setCell(12, 6, QString::number(c.visits), 3);
}

GridSheet TFnum_stat::sheet() const
{
    GridSheet s;
    s.titleRow = QStringLiteral("%1 %2 %3").arg(kTitle, l_subtitle->text(), l_range->text());
    s.sheetName = kTitle;
    // The grid's first row becomes the sheet's titles, so the data starts one row down: sheet row
    // 0 is grid row 1, and 6 of the 7 rows remain.
    for (int c = 0; c < columnCount(); ++c)
        s.titles << cell(c, 0);
    s.rowCount = Rows - 1;
    // The function holds this window and reads the grid when called, so the sheet must not outlive
    // the window.
    s.cell = [this](int row, int column) -> QVariant {
        // At most 15 digits are converted, which fit a qint64 without overflow; longer runs of
        // digits stay text.
        const QString t = cell(column, row + 1);
        // Counts go out as numbers, names as texts.
        if (!t.isEmpty() && Text::isAllDigits(t) && t.size() < 16)
            return t.toLongLong();
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    return s;
}

void TFnum_stat::exportReport() { ReportExport::exportSheet(sheet(), kTitle, this); }

void TFnum_stat::drawReport(QPainter &p, const QRect &page) const
{
    const QTableView *v = StringGrid1->view();
    int gridWidth = 0;
    for (int c = 0; c < columnCount(); ++c)
        gridWidth += v->columnWidth(c);
    // The drawing has its own units: 110 for the title block and 7 rows of 30, so 320 in height.
    const int rowHeight = 30;
    const int blockHeight = 110;
    // The report as the window lays it out, scaled to the page's width.
    const double scale = std::min(double(page.width()) / std::max(gridWidth, 1),
                                  double(page.height()) / double(blockHeight + rowHeight * Rows));
    p.save();
    p.translate(page.topLeft());
    // The smaller ratio applies to both directions, so the report fits the page undistorted. A
    // grid 986 wide on a page of 1972 × 2000 gets min(2, 6.25) = 2.
    p.scale(scale, scale);
    QFont f = l_subtitle->font();
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, gridWidth, 36), Qt::AlignCenter, kTitle);
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 40, gridWidth, 22), Qt::AlignCenter, l_subtitle->text());
    p.drawText(QRect(0, 70, gridWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
               l_operator->text() + QStringLiteral("    ") + l_today->text());
    p.drawText(QRect(0, 70, gridWidth, 22), Qt::AlignRight | Qt::AlignVCenter, l_range->text());
    // Holds each column's left edge and, last, the right edge of the grid. Widths of 64, 64, 64,
    // 64 and 90 give 0, 64, 128, 192, 256, 346, so the merge over columns 2 to 4 is 346 - 128 =
    // 218 wide.
    QList<int> left{0};
    for (int c = 0; c < columnCount(); ++c)
        left << left.last() + v->columnWidth(c);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            // A cell inside another's merge is drawn by that cell.
            bool covered = false;
            for (const QRect &m : m_spans)
                covered = covered || (m.contains(c, r) && m.topLeft() != QPoint(c, r));
            if (covered)
                continue;
            const QSize sp = span(c, r);
            const QRect box(left[c], blockHeight + r * rowHeight, left[std::min(c + sp.width(), columnCount())] - left[c],
                            rowHeight * sp.height());
            p.drawRect(box);
            p.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, cell(c, r));
        }
    }
    p.restore();
}

void TFnum_stat::preview()
{
    GridPrinter::previewDrawn(
        [this](QPrinter &printer) {
            QPainter p(&printer);
            // The painter's origin is already the corner of the printable area, so the rectangle
            // is moved to 0,0; otherwise the margins would count twice.
            drawReport(p, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                              -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
        },
        QStringLiteral("预览"), this);
}

void TFnum_stat::print()
{
    GridPrinter::printDrawn(
        [this](QPrinter &printer) {
            QPainter p(&printer);
            drawReport(p, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                              -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
        },
        kTitle, this);
}
