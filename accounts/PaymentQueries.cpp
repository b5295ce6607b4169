/*
 * Two windows over the payments in elder_handin_all, with the queries behind them. The list window
 * opens with every payment; a search gathers its fields into a DetailSearch, which becomes one
 * statement with parameters for the grid. The report window turns the chosen resident into a flat
 * list of eight-cell rows, and showRows both draws them and keeps them in m_rows, which printing
 * and export read. A resident must therefore be set and counted before either has a full report to
 * work on.
 */
#include "PaymentQueries.h"
#include "codes/AccountTypes.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/LineGrid.h"
#include "ui/PageClose.h"
#include "ui/ReportExport.h"
#include "ui/SearchPanel.h"
#include "ui/PopupMenu.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

// The codes are given, not taken from the position, so a list may have gaps, such as 5 right after
// 3.
PickList codes(const QList<QPair<int, QString>> &texts)
{
    PickList p;
    for (const auto &[code, text] : texts)
        p.append({code, text});
    return p;
}

// The fee types as both windows name them (the report says "初始费").
QString reportTypeText(int type)
{
    // A code without a name gives an empty text; the payment still gets its row and still counts
    // in the total.
    switch (type) {
    case 0: return QStringLiteral("入住费");
    case 1: return QStringLiteral("初始费");
    case 2: return QStringLiteral("特殊费用");
    case 3: return QStringLiteral("阶段性费用");
    case 5: return QStringLiteral("试住交费");
    default: return {};
    }
}

// A row of the report's lower part: five texts in the columns 0, 1, 2, 3-4
// and 5-7.
PaymentReads::ReportRow fiveCells(const QString &a, const QString &b, const QString &c, const QString &d, const QString &e)
{
    // The cells 4, 6 and 7 lie under the merged ones and stay empty, but they must be there: a row
    // has eight cells, and the spans {3,2} and {5,3} count columns on that basis.
    return {{a, b, c, d, QString(), e, QString(), QString()}, {{3, 2}, {5, 3}}, false};
}

// The section titles of the report lie on the button-face colour, centred.
class BandDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model and would overwrite the settings below if
        // it came after them.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
        option->backgroundBrush = option->palette.button();
        // Without the selected state a title keeps its button colour when its row is selected.
        option->state &= ~QStyle::State_Selected;
    }
};

PaymentReads::ReportRow band(const QString &text)
{
    // The one span covers all eight columns, and the final true is what makes showRows give the
    // row the title delegate.
    return {{text, QString(), QString(), QString(), QString(), QString(), QString(), QString()}, {{0, 8}}, true};
}
} // namespace

QString PaymentReads::detailStatement()
{
    // The opening list and the search both start from this text, so a search brings the same
    // columns the grid was set up for. It has no condition of its own; the search adds them.
    return QStringLiteral("select id,elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,cash_type,remark,input_id,"
                          "input_date from elder_handin_all");
}

const QStringList &PaymentReads::feeTypeTexts()
{
    // The position of a text is its stored code: detailSearch takes indexOf, so "特殊费用" searches
    // for fee_type 2. A text put in between would shift the codes behind it.
    static const QStringList t{QStringLiteral("入住费"), QStringLiteral("初始费用"), QStringLiteral("特殊费用"),
                               QStringLiteral("阶段性费用")};
    return t;
}

const QStringList &PaymentReads::meansTexts()
{
    return PayMeans::texts();
}

QPair<QString, SqlParams> PaymentReads::detailSearch(const DetailSearch &s)
{
    SqlFilter f(detailStatement());
    const QString name = Text::trim(s.name);
    // The name is trimmed first, so one of spaces only sets no condition.
    if (!name.isEmpty())
        f.addContains(QStringLiteral("elder_name"), name, QStringLiteral("老人姓名"));
    // A text typed by hand that is none of the items finds nothing.
    if (!s.feeType.isEmpty())
        f.addEquals(QStringLiteral("fee_type"), int(feeTypeTexts().indexOf(s.feeType)));
    if (!s.means.isEmpty())
        f.addEquals(QStringLiteral("cash_type"), int(meansTexts().indexOf(s.means)));
    // The date range is part of each search, even when all other fields are empty.
    f.addDateRange(QStringLiteral("input_date"), s.from, s.to);
    return {f.sql(), f.params()};
}

QList<PaymentReads::ReportRow> PaymentReads::report(const ResidentChoice &r, int year)
{
    QList<ReportRow> out;
    out << ReportRow{{QStringLiteral("合同号"), r.contract, QStringLiteral("姓名"), r.name, QStringLiteral("性别"),
                      r.genderText, QStringLiteral("身份证号"), r.ident},
                     {},
                     false};
    // Without a resident the fee cell stays blank instead of showing an amount of zero.
    out << ReportRow{{QStringLiteral("房间号"), r.roomCode, QStringLiteral("护理级别"), r.careLevel,
                      QStringLiteral("月费用"), r.id > 0 ? r.monthFee.toShortString() : QString(), QStringLiteral("入住日期"),
                      r.inDate},
                     {},
                     false};
    out << band(QStringLiteral("亲属情况"));
    const auto relatives = DM.rows(QStringLiteral("select name,relation,telephone,workunit,remark from elder_relation "
                                                  "where elder_id=:e order by id"),
                                   {{":e", r.id}});
    // The heading row comes only with at least one relative; otherwise the section title stands
    // alone.
    if (!relatives.isEmpty()) {
        out << fiveCells(QStringLiteral("姓名"), QStringLiteral("关系"), QStringLiteral("电话"), QStringLiteral("工作单位"),
                         QStringLiteral("备注"));
        for (const QSqlRecord &rel : relatives)
            out << fiveCells(rel.value(0).toString(), rel.value(1).toString(), rel.value(2).toString(),
                             rel.value(3).toString(), rel.value(4).toString());
    }
    out << band(QStringLiteral("交费情况"));
    // input_date is stored year first ("yyyy-MM-dd HH:mm:ss.zzz"): its first
    // four characters are the year, its first ten the day.
    QSqlQuery q = DM.exec(QStringLiteral("select substr(input_date,1,10),fee_type,fee_sum,fee_item,remark from "
                                         "elder_handin_all where elder_id=:e and substr(input_date,1,4)=:y order by id"),
                          {{":e", r.id}, {":y", QString::number(year)}});
    // The payments are gathered apart because their heading goes above them only if there are any.
    // Two payments of 1000 and 200 give the heading, two rows and a 合计 row of 1200.
    QList<ReportRow> payments;
    Money total;
    while (q.next()) {
        const Money sum = Money::fromSql(q.value(2));
        total += sum;
        payments << fiveCells(q.value(0).toString(), reportTypeText(q.value(1).toInt()), sum.toShortString(),
                              q.value(3).toString(), q.value(4).toString());
    }
    if (!payments.isEmpty()) {
        out << fiveCells(QStringLiteral("日期"), QStringLiteral("类型"), QStringLiteral("金额"), QStringLiteral("项目"),
                         QStringLiteral("备注"));
        out << payments;
        out << fiveCells(QStringLiteral("合计"), QString(), total.toShortString(), QString(), QString());
    }
    return out;
}

// ---------------------------------------------------------------- the query

TFhandin_detail::TFhandin_detail(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("交费明细查询"));
    addTool(ListTool::Refresh);
    addOutputTools();

    auto *s = searchLayout();
    auto dateEdit = [this] {
        // Both dates start at today, so the first search without changes finds today's payments
        // only, although the window opens with all of them.
        auto *d = new QDateEdit(Clock::today(), this);
        d->setDisplayFormat(kDate);
        d->setCalendarPopup(true);
        return d;
    };
    s->addWidget(new QLabel(QStringLiteral("登记日期  从"), this));
    s->addWidget(dt_from = dateEdit());
    s->addWidget(new QLabel(QStringLiteral("到"), this));
    s->addWidget(dt_to = dateEdit());
    s->addWidget(new QLabel(QStringLiteral("老人姓名"), this));
    s->addWidget(e_name = new QLineEdit(this));
    auto combo = [this](const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setEditable(true);
        c->addItems(items);
        // No item is chosen at first: the empty text means no condition, and because the box is
        // editable the user can clear it again.
        c->setCurrentIndex(-1);
        return c;
    };
    s->addWidget(new QLabel(QStringLiteral("费用类型"), this));
    s->addWidget(cb_type = combo(PaymentReads::feeTypeTexts()));
    s->addWidget(new QLabel(QStringLiteral("交费方式"), this));
    s->addWidget(cb_means = combo(PaymentReads::meansTexts()));
    s->addWidget(sb_search = new QPushButton(QStringLiteral("查询"), this));
    s->addStretch();
    connect(sb_search, &QPushButton::clicked, this, &TFhandin_detail::search);

    ListColumn money = listColumn("fee_sum", u"金额", 80);
    money.align = Qt::AlignRight | Qt::AlignVCenter;
    // A missing amount shows blank, so it can be told from a stored zero.
    money.format = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromSql(v).toShortString(); };
    QList<ListColumn> cols{listColumn("id", u"id", 40),           listColumn("elder_id", u"elder_id", 40),
                           listColumn("elder_name", u"老人姓名", 80), listColumn("con_code", u"合同号", 90),
                           listColumn("fee_type", u"费用类型", 80),   listColumn("fee_item", u"费用项目", 110),
                           money,                                  listColumn("cash_type", u"交费方式", 70),
                           listColumn("remark", u"备注", 140),        listColumn("input_id", u"操作员", 80),
                           listColumn("input_date", u"登记日期", 90)};
    // These numbers are positions in the list above: 0 and 1 are the two ids, 3 is the contract
    // and 4 the fee type. Moving a column means changing them too.
    cols[0].visible = false;
    cols[1].visible = false;
    cols[3].footer = {FooterKind::Text, QStringLiteral("合计：")};
    cols[4].footer = {FooterKind::Count, {}};
    // A moment is stored with its milliseconds: the column shows it whole.
    const QFontMetrics fm(grid()->view()->font());
    cols.last().width = fm.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00.000")) + 16;
    grid()->setColumns(cols);
    // Code 5 is named here although the search box does not offer it, so such a payment still
    // shows its type in the list.
    grid()->setPickList(QStringLiteral("fee_type"),
                        codes({{0, QStringLiteral("入住费")}, {1, QStringLiteral("初始费用")}, {2, QStringLiteral("特殊费用")},
                               {3, QStringLiteral("阶段性费用")}, {5, QStringLiteral("试住交费")}}));
    PickList means;
    // The position of a means text is its code here too, as detailSearch assumes for cash_type.
    for (int i = 0; i < PayMeans::texts().size(); ++i)
        means.append({i, PayMeans::texts().at(i)});
    grid()->setPickList(QStringLiteral("cash_type"), means);
    // The table holds the operator's id; the pick list turns it into the name.
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(QStringLiteral("select id,name from dict_op")));
    setExportName(QStringLiteral("老人交费明细表"));
    if (QMenu *menu = gridMenu())
        addGuardedAction(menu, QStringLiteral("查询"), [this] { search(); });
    watchTable(QStringLiteral("elder_handin_all"));
    // Opened, the window lists every paid item; "查询" narrows it.
    grid()->setStatement(PaymentReads::detailStatement());
}

void TFhandin_detail::search()
{
    PaymentReads::DetailSearch s;
    s.from = dt_from->date();
    s.to = dt_to->date();
    s.name = e_name->text();
    // The text is read, not the index, because a typed text need not be one of the items.
    s.feeType = cb_type->currentText();
    s.means = cb_means->currentText();
    const auto [sql, params] = PaymentReads::detailSearch(s);
    grid()->setStatement(sql, params);
}

// ---------------------------------------------------------------- the report

TFelder_report_hand::TFelder_report_hand(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("老人交费统计"));
    auto *conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    e_elder = new QLineEdit(conditions);
    // The name can't be typed, so it changes through setResident together with the id that count
    // uses.
    e_elder->setReadOnly(true);
    sb_pick = new QPushButton(QStringLiteral("..."), conditions);
    sb_pick->setFixedWidth(30);
    sb_count = new QPushButton(QStringLiteral("统计"), conditions);
    sb_preview = new QPushButton(QStringLiteral("预览"), conditions);
    sb_exit = new QPushButton(QStringLiteral("退出"), conditions);
    sb_export = new QPushButton(QStringLiteral("导出"), conditions);
    sb_print = new QPushButton(QStringLiteral("打印"), conditions);
    auto *top = new QHBoxLayout(conditions);
    top->addWidget(new QLabel(QStringLiteral("老    人"), conditions));
    top->addWidget(e_elder);
    top->addWidget(sb_pick);
    for (QPushButton *b : {sb_count, sb_preview, sb_exit, sb_export, sb_print})
        top->addWidget(b);
    top->addStretch();
    connect(sb_pick, &QPushButton::clicked, this, &TFelder_report_hand::pickResident);
    connect(sb_count, &QPushButton::clicked, this, &TFelder_report_hand::count);
    connect(sb_preview, &QPushButton::clicked, this, [this] { printJob(ardvale::PrintJobMode::Preview); });
    connect(sb_print, &QPushButton::clicked, this, [this] { printJob(ardvale::PrintJobMode::PrintWithDialog); });
    connect(sb_exit, &QPushButton::clicked, this, [this] { closeTabPage(this); });
    connect(sb_export, &QPushButton::clicked, this, &TFelder_report_hand::exportReport);

    auto *title = new QLabel(QStringLiteral("老人交费统计"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    l_operator = new QLabel(this);
    l_date = new QLabel(this);
    auto *stamp = new QHBoxLayout;
    stamp->addWidget(new QLabel(QStringLiteral("操作员:"), this));
    stamp->addWidget(l_operator);
    stamp->addStretch();
    stamp->addWidget(new QLabel(QStringLiteral("操作日期:"), this));
    stamp->addWidget(l_date);

    grid = new LineGrid(this);
    QList<LineColumn> columns;
    // The last column holds the eighteen characters of the ID number.
    const int idWidth = QFontMetrics(grid->view()->font()).horizontalAdvance(QStringLiteral("00000000000000000X")) + 16;
    // One column for each of the eight cells of a ReportRow. Sorting is off because titles,
    // headings and totals have meaning only in their order, and the spans are set by row number.
    for (int c = 0; c < 8; ++c)
        columns << LineColumn{.field = QStringLiteral("c%1").arg(c), .title = QString(),
                              .width = c == 7 ? qMax(110, idWidth) : 110, .sortable = false};
    grid->setColumns(columns);
    // The rows bring their own headings, which differ from section to section.
    grid->view()->horizontalHeader()->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(title);
    layout->addLayout(stamp);
    layout->addWidget(grid, 1);
    // An empty report is shown at the start: the first three rows are the two resident rows,
    // without values, and the title 亲属情况.
    showRows(PaymentReads::report(ResidentChoice(), Clock::today().year()).mid(0, 3));
}

void TFelder_report_hand::showEvent(QShowEvent *e)
{
    // Set at each showing, not once in the constructor, so a window kept open follows the day and
    // the operator. The print job reads these labels.
    l_operator->setText(Session::opName());
    l_date->setText(Clock::today().toString(kDate));
    QWidget::showEvent(e);
}

void TFelder_report_hand::setResident(const ResidentChoice &c)
{
    // The two copies belong together: count tests cur_elder_id, while the report is made from
    // m_resident.
    m_resident = c;
    cur_elder_id = c.id;
    e_elder->setText(c.name);
}

void TFelder_report_hand::pickResident()
{
    const auto chosen = TFelder_select::choose(ResidentNeed::MovedOutToo, this);
    // A cancelled choice keeps the former resident and the report on screen.
    if (!chosen)
        return;
    setResident(*chosen);
    count();
}

void TFelder_report_hand::count()
{
    if (cur_elder_id <= 0) {
        Msg::info(QStringLiteral("请选择要统计的老人"), this);
        return;
    }
    // The year is taken when counting, so the report covers the current calendar year only.
    showRows(PaymentReads::report(m_resident, Clock::today().year()));
}

void TFelder_report_hand::showRows(const QList<PaymentReads::ReportRow> &rows)
{
    // Printing and export read this copy, not the grid, so both give the rows last shown.
    m_rows = rows;
    QList<QVariantList> cells;
    for (const auto &r : rows) {
        QVariantList v;
        for (const QString &c : r.cells)
            v << c;
        cells << v;
    }
    QTableView *view = grid->view();
    // Spans and row delegates belong to row numbers, not to the data. Left in place, the title
    // style of an old report could lie on a payment of the new one.
    view->clearSpans();
    // The loop needs the old row count, so it must run before setRows replaces the rows.
    for (int r = 0; r < view->model()->rowCount(); ++r)
        view->setItemDelegateForRow(r, nullptr);
    grid->setRows(std::move(cells));
    // The view does not own a row delegate, so one is made on first use, with this window as its
    // parent, and shared by all title rows.
    if (!m_band)
        m_band = new BandDelegate(this);
    for (int r = 0; r < rows.size(); ++r) {
        // A span {5,3} merges the columns 5, 6 and 7 of this row; the new rows must be in the grid
        // by now.
        for (const auto &[column, width] : rows.at(r).spans)
            view->setSpan(r, column, 1, width);
        if (rows.at(r).band)
            view->setItemDelegateForRow(r, m_band);
    }
}

ardvale::PrintTable TFelder_report_hand::printTable() const
{
    // The print library takes a table's first row as its field names: the
    // report's own first row (the contract and the name) must not be spent
    // on them.
    QList<QStringList> rows;
    QStringList fields;
    for (int c = 1; c <= 8; ++c)
        fields << QStringLiteral("第%1列").arg(c);
    rows << fields;
    for (const auto &r : m_rows)
        rows << r.cells;
    return ardvale::PrintTable::fromRows(QStringLiteral("老人交费统计"), rows);
}

QList<ardvale::PrintTable> TFelder_report_hand::printTables() const
{
    // The first line is the field names and the second their values. Operator and day come from
    // the labels, so the print agrees with the screen.
    const QList<QStringList> info{
        {QStringLiteral("操作员"), QStringLiteral("操作日期"), QStringLiteral("老人姓名"), QStringLiteral("合同号")},
        {l_operator->text(), l_date->text(), m_resident.name, m_resident.contract}};
    return {printTable(), ardvale::PrintTable::fromRows(QStringLiteral("报表信息"), info)};
}

GridSheet TFelder_report_hand::sheet() const
{
    GridSheet s;
    s.titleRow = QStringLiteral("老人交费统计");
    s.sheetName = QStringLiteral("老人交费统计");
    // The titles are empty because the rows carry their own, but there is one for each of the
    // eight columns.
    for (int c = 0; c < 8; ++c)
        s.titles << QString();
    // The cell function captures this copy by value, so the sheet does not depend on the window or
    // on a later count.
    const QList<PaymentReads::ReportRow> rows = m_rows;
    s.rowCount = int(rows.size());
    // value() gives an empty text for a cell beyond the row's end, where at() would fail; the row
    // itself must be below rowCount.
    s.cell = [rows](int row, int column) { return QVariant(rows.at(row).cells.value(column)); };
    return s;
}

void TFelder_report_hand::exportReport()
{
    ReportExport::exportSheet(sheet(), QStringLiteral("老人交费统计"), this);
}

void TFelder_report_hand::printJob(ardvale::PrintJobMode mode)
{
    // Preview and print differ only in the mode: the tables are built anew at each call from the
    // rows and labels of that moment.
    ardvale::RunPrintJob(QStringLiteral("qvPrintcrt.dll"), qApp, nullptr, printTables(), windowTitle(), mode);
}
