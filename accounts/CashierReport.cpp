/*
 * Builds the cashier report page and fills it for a chosen period. The constructor lays out a
 * query panel with the buttons, a heading with the facts, and the grid's columns; the figures come
 * in through count(), which reads the period, the balances and the entries in one go. The first
 * showing runs count() for the month, later runs come from the 统计 button. Preview, print and
 * export work on what the grid holds, so they follow the last count and not a period picked since.
 */
#include "CashierReport.h"
#include "CashierStore.h"
#include "codes/AccountTypes.h"
#include "ui/GridExport.h"
#include "ui/GridPrinter.h"
#include "ui/PeriodChooser.h"
#include "ui/SearchPanel.h"
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");
const QString kTitle = QStringLiteral("财物出纳统计");

// A NULL amount gives an empty cell instead of a figure, so it can be told from a stored 0.
ListColumn moneyColumn(const char *field, const char16_t *title)
{
    ListColumn c = listColumn(field, title, 80, false);
    c.align = Qt::AlignRight | Qt::AlignVCenter;
    c.format = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromSql(v).toString(); };
    return c;
}

QPushButton *button(const QString &caption, QWidget *owner)
{
    auto *b = new QPushButton(caption, owner);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TFreport_cashier::TFreport_cashier(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("财物出纳报表"));
    // The report's buttons sit in its panel: no toolbar, no status bar.
    if (auto *bar = findChild<QToolBar *>())
        bar->hide();
    setStatusBarVisible(false);
    setGridMenuEnabled(false);

    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto *query = new QGroupBox(QStringLiteral("查询条件"), panel);
    auto *q = new QHBoxLayout(query);
    q->addWidget(period = new PeriodChooser(query), 1);
    q->addWidget(sb_count = button(QStringLiteral("统计"), query));
    q->addWidget(sb_preview = button(QStringLiteral("预览"), query));
    q->addWidget(sb_exit = button(QStringLiteral("退出"), query));
    q->addWidget(sb_export = button(QStringLiteral("导出"), query));
    q->addWidget(sb_print = button(QStringLiteral("打印"), query));
    column->addWidget(query);

    auto *report = new QWidget(panel);
    auto *r = new QVBoxLayout(report);
    l_title = new QLabel(kTitle, report);
    QFont big = l_title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    l_title->setFont(big);
    l_title->setAlignment(Qt::AlignCenter);
    l_subtitle = new QLabel(report);
    l_subtitle->setAlignment(Qt::AlignCenter);
    r->addWidget(l_title);
    r->addWidget(l_subtitle);
    auto *facts = new QHBoxLayout;
    // The lambda takes the address of a label member and stores the new label in it, so count()
    // can later write the figure there; caption and unit stay fixed.
    auto add = [&](const QString &caption, QLabel **value, const QString &unit) {
        facts->addWidget(new QLabel(caption, report));
        facts->addWidget(*value = new QLabel(report));
        if (!unit.isEmpty())
            facts->addWidget(new QLabel(unit, report));
        facts->addSpacing(16);
    };
    facts->addWidget(new QLabel(QStringLiteral("时间:"), report));
    facts->addWidget(l_from = new QLabel(report));
    facts->addWidget(new QLabel(QStringLiteral("到"), report));
    facts->addWidget(l_to = new QLabel(report));
    facts->addSpacing(16);
    add(QStringLiteral("记帐次数:"), &l_entries, QStringLiteral("次"));
    add(QStringLiteral("现金余额:"), &l_cash, QStringLiteral("元"));
    add(QStringLiteral("银行余额:"), &l_bank, QStringLiteral("元"));
    facts->addStretch();
    r->addLayout(facts);
    column->addWidget(report);
    searchLayout()->addWidget(panel);

    QList<ListColumn> c;
    // The id is loaded but hidden. c.last() means the id column at this point, so the line hiding
    // it must come before the others are appended.
    c << listColumn("id", u"id", 40, false);
    c.last().visible = false;
    c << listColumn("in_date", u"操作时间", 80, false) << listColumn("input_id", u"操作人", 70, false)
      << listColumn("project", u"项目", 140, false) << listColumn("payway", u"付款方式", 70, false)
      << moneyColumn("c_debit", u"现金(元)|借方") << moneyColumn("c_credit", u"现金(元)|贷方")
      << moneyColumn("b_debit", u"银行(元)|借方") << moneyColumn("b_credit", u"银行(元)|贷方")
      << listColumn("remark", u"备注", 160, false);
    grid()->setColumns(c);
    // The payway codes are fixed in the program, so their texts are set once here; the operators'
    // names come from the database and are read again by each count().
    PickList ways;
    for (int code : CashierPayway::all())
        ways.append({code, CashierPayway::text(code, CashierPayway::Wording::Entry)});
    grid()->setPickList(QStringLiteral("payway"), ways);
    setExportName(QStringLiteral("出纳统计"));
    watchTable(CashierStore::Table);

    connect(sb_count, &QPushButton::clicked, this, [this] { count(); });
    connect(sb_preview, &QPushButton::clicked, this, [this] { GridPrinter::preview(*grid(), kTitle, this); });
    connect(sb_print, &QPushButton::clicked, this, [this] { GridPrinter::print(*grid(), kTitle, this); });
    connect(sb_export, &QPushButton::clicked, this, [this] { exportReport(); });
    connect(sb_exit, &QPushButton::clicked, this, [this] { closePage(); });
}

void TFreport_cashier::showEvent(QShowEvent *e)
{
    TListWindow::showEvent(e);
    // The first showing opens on this month and counts it; later showings
    // keep the period the operator chose.
    if (m_prepared || e->spontaneous())
        return;
    // Set before counting, so a showing that happens while count() runs can't start it a second
    // time.
    m_prepared = true;
    period->chooseKind(PeriodChooser::Kind::Month);
    count();
}

void TFreport_cashier::count()
{
    // The subtitle names the period counted, so it never disagrees with the entries below it.
    l_subtitle->setText(period->title());
    // The balances are the current ones whatever the period: counting March in May shows March's
    // entries beside May's cash and bank.
    const CashierBalance b = CashierStore::balance();
    l_cash->setText(b.cash.toShortString());
    l_bank->setText(b.bank.toShortString());
    l_from->setText(period->from().toString(kDate));
    l_to->setText(period->to().toString(kDate));
    // The balance row sits in the same table as the entries, so it is left out by its id, 21.
    // BaseWithWhere tells the filter that the statement already has a condition, which the date
    // range then has to extend.
    SqlFilter f(QStringLiteral("select id,in_date,input_id,project,payway,c_debit,c_credit,b_debit,b_credit,remark "
                               "from z_recivepay where id<>%1")
                    .arg(CashierStore::BalanceRowId),
                SqlFilter::BaseWithWhere);
    f.addDateRange(QStringLiteral("in_date"), period->from(), period->to());
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(QStringLiteral("select id,name from dict_op")));
    grid()->setStatement(f.sql(), f.params());
    // Counted from the grid, so it must follow setStatement(); earlier it would give the number of
    // the previous period.
    l_entries->setText(QString::number(grid()->rowCount()));
}

void TFreport_cashier::exportReport()
{
    if (grid()->isOpen())
        GridExport::exportGrid(*grid(), QStringLiteral("出纳统计"), this);
}
