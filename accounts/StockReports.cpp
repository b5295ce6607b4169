/*
 * Shows the stock on hand as a searchable list and builds three reports, on goods received, goods
 * issued and current stock. TStoreReport lays out the common page and owns the buttons, the figure
 * labels and the grid; each subclass sets the columns and supplies compute(), which fills the
 * figures and gives the grid its statement. compute() runs at the first showing and again on "统计".
 * The figures are found by their caption text, so the captions given to the constructor and those
 * used in compute() must match exactly. Preview, print and export work on what the grid holds.
 */
#include "StockReports.h"
#include "StoreParts.h"
#include "codes/StoreCodes.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/GridExport.h"
#include "ui/GridPrinter.h"
#include "ui/ListGrid.h"
#include "ui/PageClose.h"
#include "ui/PeriodChooser.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
// Serves the labels and the bound parameters alike; as text, days in this form compare in calendar
// order, which the range conditions need.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Gives the columns a plain function to use as their format.
QString number(const QVariant &v) { return StoreText::number(v); }

// A sum of quantities kept in hundredths by the statement, shown shortest.
QString quantityFigure(const QVariant &hundredths)
{
    // For example, a sum of 1250 stands for a quantity of 12.5.
    return StoreQuantity::fromHundredths(hundredths.toLongLong()).toString();
}

// Where a report reads the lines of a period from: through the date index
// while the period holds at most half of the table's lines, else straight
// through the table, since looking the lines up one by one through the index
// costs more than reading every line in order once most of them are wanted.
// The statements order the lines by day and then as entered, which is the
// index's own order, so either way the report shows the same rows alike.
QString linesSource(const QString &table, const QString &dateColumn, const SqlParams &range)
{
    // range must bind :f and :t, the first day and the day after the last one, just as in the
    // statements that use the result.
    const qint64 within =
        DM.scalar(QStringLiteral("select count(*) from %1 where %2>=:f and %2<:t").arg(table, dateColumn), range)
            .toLongLong();
    // With 1000 lines in the table, 500 in the period keep the plain name and 501 add "not
    // indexed", the SQLite clause that forbids an index. An empty table keeps the plain name. The
    // result goes directly after "from", so table has to be a bare name without an alias.
    const qint64 all = DM.scalar(QStringLiteral("select count(*) from %1").arg(table)).toLongLong();
    return within * 2 > all ? table + QStringLiteral(" not indexed") : table;
}
} // namespace

// ------------------------------------------------------------ the stock list

QString TFstock::baseStatement()
{
    // Used both for the list's configuration and for the grid's first statement, so the two cannot
    // drift apart. Every field named in the detail and in the columns has to be selected here.
    return QStringLiteral("select id,mat_name,cat_id,size,unit,price,cnt,whse_id,supplier,in_date from stock_d");
}

TFstock::TFstock(QWidget *parent)
    // The stock on hand is of every receipt date: the list opens on "全部" and shows it all.
    : TStoreList({.caption = QStringLiteral("库存"),
                  .dateLabel = QStringLiteral("入库日期"),
                  .statement = baseStatement(),
                  .dateColumn = QStringLiteral("in_date"),
                  .record = QStringLiteral("库存记录"),
                  .listName = QStringLiteral("库存清单"),
                  .everyDay = true,
                  .detail = {{"物资名称:", "mat_name", {}},
                             {"物资分类:", "cat_id", {}},
                             {"规格:", "size", {}},
                             {"单位:", "unit", {}},
                             {"数量:", "cnt", {}},
                             {"单价:", "price", "元"},
                             {"所在仓库:", "whse_id", {}},
                             {"供应商:", "supplier", {}},
                             {"入库时间:", "in_date", {}}}},
                 {}, parent)
{
    // The figures are set to the right so that prices and quantities line up; the other columns
    // keep the default.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    grid()->setColumns({
        {.field = "id", .title = "id", .visible = false},
        {.field = "mat_name", .title = "物资名称", .width = 120, .footer = {FooterKind::Text, "合计"}},
        {.field = "cat_id", .title = "物资分类", .width = 90, .footer = {FooterKind::Count}},
        {.field = "size", .title = "规格", .width = 80},
        {.field = "unit", .title = "单位", .width = 50},
        {.field = "price", .title = "单价", .width = 70, .align = right, .format = number},
        {.field = "cnt", .title = "数量", .width = 70, .align = right, .format = number},
        {.field = "whse_id", .title = "仓库名", .width = 90},
        {.field = "supplier", .title = "供应商", .width = 110},
        {.field = "in_date", .title = "入库时间", .width = 90},
    });
    setExportName(QStringLiteral("库存记录"));
    watchTable(QStringLiteral("stock_d"));
    // Given after the columns are defined, so the fields of the result have columns to go to.
    grid()->setStatement(baseStatement());
}

// ------------------------------------------------------------- the reports

TStoreReport::TStoreReport(const QString &caption, const QString &title, const QStringList &figureCaptions,
                           QWidget *parent)
    : QWidget(parent), m_title(title)
{
    // Builds everything the reports share but counts nothing yet: the subclass has not set its
    // columns at this point, and a call to compute() from here could not reach the subclass.
    setWindowTitle(caption);
    auto *main = new QVBoxLayout(this);
    auto *query = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *ql = new QHBoxLayout(query);
    ql->addWidget(period = new PeriodChooser(query));
    // Walks over the addresses of the button members, so each is created, stored and placed in one
    // step. The first pair spells out the type for the braced ones after it.
    for (auto [button, text] : {std::pair{&sb_count, "统计"}, {&sb_preview, "预览"}, {&sb_print, "打印"},
                                {&sb_export, "导出"}, {&sb_exit, "退出"}}) {
        *button = new QPushButton(QString::fromUtf8(text), query);
        ql->addWidget(*button);
    }
    ql->addStretch();
    main->addWidget(query);

    // The report area is painted white like a sheet of paper. A child widget fills its own
    // background only with autoFillBackground on, so the palette colour alone would not show.
    auto *panel = new QFrame(this);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto *pl = new QVBoxLayout(panel);
    pl->addWidget(l_title = new QLabel(title, panel), 0, Qt::AlignHCenter);
    // The size is raised from the label's own font, so the title follows the application's font
    // setting.
    QFont big = l_title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    l_title->setFont(big);
    pl->addWidget(l_subtitle = new QLabel(panel), 0, Qt::AlignHCenter);
    auto *range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("时间:"), panel));
    range->addWidget(l_from = new QLabel(panel));
    range->addWidget(new QLabel(QStringLiteral("到"), panel));
    range->addWidget(l_to = new QLabel(panel));
    range->addSpacing(24);
    // Each caption serves as visible label and as key of its value label, colon included. The
    // value stays empty until compute() sets it.
    for (const QString &c : figureCaptions) {
        range->addWidget(new QLabel(c, panel));
        auto *value = new QLabel(panel);
        m_figures.append({c, value});
        range->addWidget(value);
        range->addSpacing(16);
    }
    range->addStretch();
    pl->addLayout(range);
    // The stretch of 1 gives the grid the height left over by the title, the period and the
    // figures.
    pl->addWidget(grid = new ListGrid(panel), 1);
    // Two text lines to a row.
    grid->view()->verticalHeader()->setDefaultSectionSize(2 * grid->view()->fontMetrics().height() + 6);
    main->addWidget(panel, 1);

    // The subtitle names the period counted, so it never disagrees with the figures below it.
    connect(sb_count, &QPushButton::clicked, this, [this] {
        l_subtitle->setText(period->title());
        compute();
    });
    connect(sb_preview, &QPushButton::clicked, this, &TStoreReport::preview);
    connect(sb_print, &QPushButton::clicked, this, &TStoreReport::print);
    // Preview, print and export do not recount: after a new period is chosen they still give the
    // rows of the last count until "统计" is pressed.
    connect(sb_export, &QPushButton::clicked, this, &TStoreReport::exportGrid);
    connect(sb_exit, &QPushButton::clicked, this, [this] { closeTabPage(this); });
}

// Counting waits for the first showing because by then the subclass is fully built. Later
// showings, such as a return to the tab, keep the figures and rows already there.
void TStoreReport::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_shown)
        return;
    // The first showing: this month, its title as the subtitle, the figures counted.
    m_shown = true;
    l_subtitle->setText(period->title());
    compute();
}

// An unknown caption gives an empty text, the same as a figure that has not been set.
QString TStoreReport::figure(const QString &caption) const
{
    for (const auto &f : m_figures)
        if (f.first == caption)
            return f.second->text();
    return {};
}

// A caption that matches nothing is passed over silently, so a misspelt one shows up only as a
// figure that stays blank.
void TStoreReport::setFigure(const QString &caption, const QString &text)
{
    for (const auto &f : m_figures)
        if (f.first == caption)
            f.second->setText(text);
}

// This and the next two hand over the grid and the report title only; the period and the figures
// above the grid are not passed along.
void TStoreReport::preview() { GridPrinter::preview(*grid, m_title, this); }

void TStoreReport::print() { GridPrinter::print(*grid, m_title, this); }

void TStoreReport::exportGrid() { GridExport::exportGrid(*grid, m_title, this); }

TFreport_inware::TFreport_inware(QWidget *parent)
    : TStoreReport(QStringLiteral("入库报表"), QStringLiteral("入库统计"),
                   {QStringLiteral("入库次数:"), QStringLiteral("物品类型总数:"), QStringLiteral("物品总数:"),
                    QStringLiteral("入库物品价值:")},
                   parent)
{
    // The fields must be among those selected for the grid at the end of compute().
    grid->setColumns({
        {.field = "inware_date", .title = "入库日期", .width = 90},
        {.field = "mat_name", .title = "物品名称", .width = 120},
        {.field = "cat_id", .title = "所属类别", .width = 90},
        {.field = "cnt", .title = "入库数量", .width = 70, .format = number},
        {.field = "unit", .title = "入库单位", .width = 60},
        {.field = "size", .title = "物品规格", .width = 90},
        {.field = "price", .title = "入库单价", .width = 70, .format = number},
        {.field = "supplier", .title = "供应商", .width = 120},
    });
}

// Reads the period once, then uses the same range and the same line source for the figures and for
// the grid, so both describe the same lines.
void TFreport_inware::compute()
{
    const QDate from = period->from(), to = period->to();
    l_from->setText(from.toString(kDate));
    l_to->setText(to.toString(kDate));
    // The upper bound is the day after the last one and is excluded, so a line stored as
    // "2024-03-31 18:20" still belongs to a period ending on 2024-03-31.
    const SqlParams range{{":f", from.toString(kDate)}, {":t", SqlFilter::dayAfter(to)}};
    const QString lines = linesSource(QStringLiteral("bom_in_d"), QStringLiteral("inware_date"), range);
    // Quantities in hundredths and values in hundredths of a fen, summed as integers, so they add up exactly.
    const auto r = DM.rows(QStringLiteral("select count(distinct in_no),count(*),"
                                          "ifnull(sum(cast(round(cnt*100) as integer)),0),"
                                          "ifnull(sum(cast(round(price*100) as integer)*cast(round(cnt*100) as integer)),0) "
                                          "from %1 where inware_date>=:f and inware_date<:t")
                               .arg(lines),
                           range)
                       .first();
    // Price and quantity each carry a factor of 100, so the product is in hundredths of a fen:
    // 2.35 × 1.5 becomes 235 × 150 = 35250.
    const qint64 value = r.value(3).toLongLong();
    setFigure(QStringLiteral("入库次数:"), r.value(0).toString() + QStringLiteral("次"));
    setFigure(QStringLiteral("物品类型总数:"), r.value(1).toString() + QStringLiteral("种"));
    setFigure(QStringLiteral("物品总数:"), quantityFigure(r.value(2)) + QStringLiteral("件"));
    // Half a fen is added away from zero before the division, which would otherwise just cut off:
    // 35250 becomes 353 fen, shown as 3.53, and -35250 becomes -353.
    setFigure(QStringLiteral("入库物品价值:"),
              StoreText::money(Money::fromFen((value + (value < 0 ? -50 : 50)) / 100)) + QStringLiteral("元"));
    // The id settles the order within a day, so lines of the same date appear as they were
    // entered.
    grid->setStatement(QStringLiteral("select inware_date,mat_name,cat_id,cnt,unit,size,price,supplier from %1 "
                                      "where inware_date>=:f and inware_date<:t order by inware_date,id")
                           .arg(lines),
                       range);
}

// Has three figures and no value: the issued lines are listed without a price.
TFreport_outware::TFreport_outware(QWidget *parent)
    : TStoreReport(QStringLiteral("出库报表"), QStringLiteral("出库统计"),
                   {QStringLiteral("出库次数:"), QStringLiteral("物品类型总数:"), QStringLiteral("物品总数:")}, parent)
{
    // receiptor, the person who took the goods, takes the place that the price has in the receipt
    // report.
    grid->setColumns({
        {.field = "out_date", .title = "出库时间", .width = 90},
        {.field = "mat_name", .title = "物品名称", .width = 120},
        {.field = "cat_id", .title = "所属类别", .width = 90},
        {.field = "cnt", .title = "出库数量", .width = 70},
        {.field = "unit", .title = "出库单位", .width = 60},
        {.field = "size", .title = "物品规格", .width = 90},
        {.field = "supplier", .title = "供应商", .width = 120},
        {.field = "receiptor", .title = "领物人", .width = 80},
    });
}

// Follows the same path as the receipt report, with bom_out_d and out_date: labels, range, line
// source, figures, then the grid.
void TFreport_outware::compute()
{
    const QDate from = period->from(), to = period->to();
    l_from->setText(from.toString(kDate));
    l_to->setText(to.toString(kDate));
    const SqlParams range{{":f", from.toString(kDate)}, {":t", SqlFilter::dayAfter(to)}};
    const QString lines = linesSource(QStringLiteral("bom_out_d"), QStringLiteral("out_date"), range);
    // An aggregate without "group by" returns one row even when the period has no lines, so
    // first() has a row to take; ifnull turns the empty sum into 0.
    const auto r = DM.rows(QStringLiteral("select count(distinct out_no),count(*),ifnull(sum(cnt),0) from %1 "
                                          "where out_date>=:f and out_date<:t")
                               .arg(lines),
                           range)
                       .first();
    setFigure(QStringLiteral("出库次数:"), r.value(0).toString() + QStringLiteral("次"));
    setFigure(QStringLiteral("物品类型总数:"), r.value(1).toString() + QStringLiteral("种"));
    setFigure(QStringLiteral("物品总数:"), r.value(2).toString() + QStringLiteral("件"));
    // Takes the same lines and range as the figures above; a condition added to one has to be
    // added to the other.
    grid->setStatement(QStringLiteral("select out_date,mat_name,cat_id,cnt,unit,size,supplier,receiptor from %1 "
                                      "where out_date>=:f and out_date<:t order by out_date,id")
                           .arg(lines),
                       range);
}

// Switches off the period and "统计", which leaves the first showing to start the count. The cast
// gives the two different widget types one common type to loop over.
TFreport_stock::TFreport_stock(QWidget *parent)
    : TStoreReport(QStringLiteral("库存报表"), QStringLiteral("库存统计"),
                   {QStringLiteral("仓库个数:"), QStringLiteral("物资类型:"), QStringLiteral("物品总数:")}, parent)
{
    // The whole stock as it is now: no period to choose.
    for (QWidget *w : {static_cast<QWidget *>(period), static_cast<QWidget *>(sb_count)})
        w->setEnabled(false);
    grid->setColumns({
        {.field = "whse_id", .title = "仓库名称", .width = 100},
        {.field = "mat_name", .title = "物品名称", .width = 120},
        {.field = "cat_id", .title = "所属类别", .width = 90},
        {.field = "cnt", .title = "现存数量", .width = 70, .format = number},
        {.field = "unit", .title = "物品单位", .width = 60},
        {.field = "size", .title = "物品规格", .width = 90},
        {.field = "supplier", .title = "供应商", .width = 120},
    });
}

void TFreport_stock::compute()
{
    // The labels show what the disabled chooser holds; none of the queries below is limited by it.
    l_from->setText(period->from().toString(kDate));
    l_to->setText(period->to().toString(kDate));
    // Counts the warehouse entries of the code table, so a warehouse with nothing in stock is
    // included.
    setFigure(QStringLiteral("仓库个数:"),
              DM.scalar(QStringLiteral("select count(*) from dict_comm where cat_code='warename'")).toString()
                  + QStringLiteral("个"));
    // Adds the quantities as whole hundredths, so fractions such as 0.1 sum exactly; with an empty
    // table both values are 0.
    const auto r = DM.rows(QStringLiteral("select count(*),ifnull(sum(cast(round(cnt*100) as integer)),0) from stock_d"))
                       .first();
    setFigure(QStringLiteral("物资类型:"), r.value(0).toString() + QStringLiteral("种"));
    setFigure(QStringLiteral("物品总数:"), quantityFigure(r.value(1)) + QStringLiteral("件"));
    // The statement has no placeholders, so no range is passed, and it covers the same whole table
    // as the figures.
    grid->setStatement(QStringLiteral("select whse_id,mat_name,cat_id,cnt,unit,size,supplier from stock_d"));
}
