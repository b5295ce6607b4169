/*
 * Shows the goods already issued from stock and takes new issues through two modal windows. The
 * list opens an issue window, and that window opens a stock picker which adds lines straight into
 * its grid. That grid is the one place the pending lines are held: the totals, the save and the
 * picker's remaining stock are all worked out from it afresh. Picking writes nothing to the store;
 * the lines go there together when the save calls StoreStore::issue. A finished save emits the
 * voucher number, and the list then shows the lines of that voucher.
 */
#include "GoodsIssues.h"
#include "StoreParts.h"
#include "codes/ReadRules.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "ui/GridExport.h"
#include "ui/LineGrid.h"
#include "ui/SearchPanel.h"
#include "ui/WindowPlace.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// ------------------------------------------------------------------ the list

QString TFoutware::baseStatement()
{
    // The grid columns, the detail entries, the date column and the voucher column below all name
    // fields of this select, so a field renamed or dropped here has to follow in each of them.
    return QStringLiteral("select id,receiptor,dept,mat_name,size,unit,cnt,supplier,whse_id,out_date,out_no,cat_id "
                          "from bom_out_d");
}

TFoutware::TFoutware(QWidget *parent)
    : TVoucherList({.caption = QStringLiteral("出库管理"),
                    .action = QStringLiteral("出库"),
                    .dateLabel = QStringLiteral("出库日期"),
                    .statement = baseStatement(),
                    .dateColumn = QStringLiteral("out_date"),
                    .voucherColumn = QStringLiteral("out_no"),
                    .record = QStringLiteral("出库记录"),
                    .detail = {{"领物人:", "receiptor", {}},
                               {"物资名称:", "mat_name", {}},
                               {"物资分类:", "cat_id", {}},
                               {"规格:", "size", {}},
                               {"单位:", "unit", {}},
                               {"数量:", "cnt", {}},
                               {"部门:", "dept", {}},
                               {"所在仓库:", "whse_id", {}},
                               {"供应商:", "supplier", {}},
                               {"出库时间:", "out_date", {}}}},
                   parent)
{
    // The hidden columns are still needed in the row: the detail entry for 物资分类 names cat_id, and
    // out_no is the voucher column given to the base above.
    grid()->setColumns({
        {.field = "id", .title = "id", .visible = false},
        {.field = "receiptor", .title = "领物人", .width = 80, .footer = {FooterKind::Text, "合计"}},
        {.field = "dept", .title = "部门", .width = 90, .footer = {FooterKind::Count}},
        {.field = "mat_name", .title = "物资名称", .width = 120},
        {.field = "size", .title = "规格", .width = 80},
        {.field = "unit", .title = "单位", .width = 50},
        {.field = "cnt", .title = "数量", .width = 70, .align = Qt::AlignRight | Qt::AlignVCenter,
         .format = [](const QVariant &v) { return StoreText::number(v); }},
        {.field = "supplier", .title = "供应商", .width = 110},
        {.field = "whse_id", .title = "仓库名", .width = 90},
        {.field = "out_date", .title = "出库时间", .width = 90},
        {.field = "out_no", .title = "out_no", .visible = false},
        {.field = "cat_id", .title = "cat_id", .visible = false},
    });
    open(QStringLiteral("bom_out_d"));
}

// The signal is connected before exec because exec returns only when the window closes, and a save
// made while it is open would otherwise go unheard. The window lives on the stack, so it and its
// connection end with this call.
void TFoutware::issue()
{
    TFn_outware w(this);
    connect(&w, &TFn_outware::issued, this, &TFoutware::showVoucherLines);
    w.exec();
}

// ---------------------------------------------------------- the issue window

TFn_outware::TFn_outware(QWidget *parent) : TVoucherWindow(StoreVoucher::IssuePrefix, parent)
{
    setWindowTitle(QStringLiteral("物品出库"));
    auto *main = new QVBoxLayout(this);

    auto *who = new QGroupBox(QStringLiteral("领物人"), this);
    auto *wl = new QHBoxLayout(who);
    wl->addWidget(new QLabel(QStringLiteral("部门"), who));
    wl->addWidget(cb_dept = new QComboBox(who));
    Combos::fillFromDictionary(cb_dept, QStringLiteral("dept"));
    // No department stands chosen at the start, so the operator has to pick one; the save names
    // cb_dept among its required fields.
    cb_dept->setCurrentIndex(-1);
    Combos::choiceOnly(cb_dept);
    cb_dept->setMinimumWidth(110);
    wl->addWidget(new QLabel(QStringLiteral("姓名"), who));
    wl->addWidget(cb_name = new QComboBox(who));
    Combos::choiceOnly(cb_name);
    cb_name->setMinimumWidth(100);
    wl->addWidget(new QLabel(QStringLiteral("主管"), who));
    wl->addWidget(e_superior = new QLineEdit(who));
    wl->addWidget(new QLabel(QStringLiteral("出库时间"), who));
    wl->addWidget(dayEdit(who));
    main->addWidget(who);

    main->addWidget(linesBox(QStringLiteral("出库物品列表")), 1);
    // addLine fills these columns by position, so their order and number must stay in step with
    // the value list there. Reading back goes by field name instead.
    grid->setColumns({
        {.field = "id", .title = "ID", .visible = false, .sortable = false},
        {.field = "mat_name", .title = "物资名称", .width = 120, .sortable = false, .footer = {FooterKind::Text, ""}},
        {.field = "cat_id", .title = "物资分类", .width = 90, .sortable = false, .footer = {FooterKind::Text, ""}},
        {.field = "size", .title = "规格", .width = 90, .sortable = false, .footer = {FooterKind::Text, ""}},
        {.field = "unit", .title = "单位", .width = 90, .sortable = false, .footer = {FooterKind::Text, ""}},
        {.field = "price", .title = "入库单价", .kind = LineKind::Money, .width = 80, .sortable = false},
        {.field = "cnt", .title = "数量", .width = 60, .align = Qt::AlignRight | Qt::AlignVCenter, .sortable = false},
        {.field = "whse_id", .title = "仓库名称", .width = 90, .sortable = false},
        {.field = "supplier", .title = "供应商", .width = 110, .sortable = false, .stretch = true},
    });

    auto *audit = new QGroupBox(QStringLiteral("审核信息"), this);
    auto *al = new QHBoxLayout(audit);
    al->addWidget(new QLabel(QStringLiteral("审核人员"), audit));
    al->addWidget(e_audit = new QLineEdit(audit));
    al->addWidget(new QLabel(QStringLiteral("出库员"), audit));
    al->addWidget(e_keeper = new QLineEdit(audit));
    al->addStretch();
    al->addWidget(sb_save = new QPushButton(QStringLiteral("确定"), audit));
    al->addWidget(sb_exit = new QPushButton(QStringLiteral("退出"), audit));
    main->addWidget(audit);

    // Connected only after the department list was filled and cleared, so neither step runs
    // deptChosen. The name list therefore stays empty until the operator picks a department.
    connect(cb_dept, &QComboBox::currentIndexChanged, this, &TFn_outware::deptChosen);
    connect(sb_add, &QPushButton::clicked, this, &TFn_outware::openPicker);
    finish(parent);
}

// Refills the receivers with the staff of the chosen department. With no department chosen it
// returns early and leaves the name list as it was.
void TFn_outware::deptChosen()
{
    if (cb_dept->currentIndex() < 0)
        return;
    Combos::fillFromQuery(cb_name, StaffReads::namesOfDeptStatement(), {{":dept", Combos::chosenId(cb_dept)}});
    // A change of department drops the receiver as well, so a name from the former department
    // cannot be saved with the new one and no name is taken without being picked.
    cb_name->setCurrentIndex(-1);
}

// Called by the picker once a quantity has been accepted. Lines are not merged: picking the same
// stock row twice gives two lines, which takenPerStockRow adds up again.
void TFn_outware::addLine(const StockRow &s, qint64 cnt)
{
    // The totals shown were worked out for the lines before this one, so they are cleared rather
    // than left standing beside a longer list.
    clearSummary();
    // The price goes in as a Money value, which summarize reads back through grid->money, while
    // the count goes in as text and is parsed again by each reader.
    grid->appendRow({s.id, s.name, s.category, s.size, s.unit, QVariant::fromValue(s.price), QString::number(cnt),
                     s.warehouse, s.supplier});
}

// Rebuilds the lines from the grid at each call, so a row changed or removed there counts at once.
// Text in the count column that is not a whole number would read as 0.
QList<IssueLine> TFn_outware::lines() const
{
    QList<IssueLine> out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        IssueLine l;
        l.stockId = grid->value(r, QStringLiteral("id")).toLongLong();
        l.name = grid->text(r, QStringLiteral("mat_name"));
        l.unit = grid->text(r, QStringLiteral("unit"));
        l.cnt = grid->text(r, QStringLiteral("cnt")).toLongLong();
        out << l;
    }
    return out;
}

QHash<qint64, qint64> TFn_outware::takenPerStockRow() const
{
    // A stock id not met before starts at 0 in the hash. Lines of 3 and 2 from stock row 7 give
    // one entry, 7 with 5; an empty grid gives an empty hash.
    QHash<qint64, qint64> taken;
    for (const IssueLine &l : lines())
        taken[l.stockId] += l.cnt;
    return taken;
}

void TFn_outware::openPicker()
{
    // The window is passed both as the target of the lines and as the parent. Lines arrive while
    // exec runs, so its result is not needed and leaving the picker with 退出 keeps what was picked.
    TFdelmat d(this, this);
    d.exec();
}

// Adds the counts and the price times count of each line. With 3 at 2.50 and 2 at 10.00 it shows a
// count of 5 and a value of 27.50. Counts of different units go into the same sum.
void TFn_outware::summarize()
{
    qint64 count = 0;
    Money value;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const qint64 n = grid->text(r, QStringLiteral("cnt")).toLongLong();
        count += n;
        value += grid->money(r, QStringLiteral("price")) * n;
    }
    showSummary(QString::number(count), QStringLiteral("价值:"), value);
}

bool TFn_outware::save()
{
    // Declared outside the lambdas because both use it: write fills it and hands it to the store,
    // and the last callback reads the voucher number from it afterwards.
    GoodsIssue is;
    // The fields are read when this runs, not when the save is set up. The lines are assigned, not
    // appended, so running it again after a refused save does not double them.
    const auto write = [&] {
        is.voucher = m_voucher;
        is.dept = Text::trim(cb_dept->currentText());
        is.receiver = Text::trim(cb_name->currentText());
        is.superior = Text::trim(e_superior->text());
        is.auditor = Text::trim(e_audit->text());
        is.keeper = Text::trim(e_keeper->text());
        is.date = de_date->date();
        is.lines = lines();
        return StoreStore::issue(is);
    };
    // Short stock found at the save is told plainly: nothing was taken; the lines stay to be changed.
    return saveVoucher({.noLines = QStringLiteral("当前没有出库的物资!"),
                        .question = QStringLiteral("确定要出库吗(看不到结果请刷新)?"),
                        .failure = QStringLiteral("出库保存失败")},
                       {{cb_dept, QStringLiteral("请选择部门!")},
                        {cb_name, QStringLiteral("请选择领物人!")},
                        {e_audit, QStringLiteral("请输入审核人员!")},
                        {e_keeper, QStringLiteral("请选择出库员!")}},
                       write, Msg::info, [&] {
                           // The number is taken back from the issue before the signal goes out,
                           // so the window and the list both use the one that stands in it after
                           // the store call.
                           m_voucher = is.voucher;
                           emit issued(m_voucher);
                       });
}

// ----------------------------------------------------------- the stock picker

TFdelmat::TFdelmat(TFn_outware *issue, QWidget *parent) : QDialog(parent), m_issue(issue)
{
    setWindowTitle(QStringLiteral("选择出库物品"));
    auto *main = new QVBoxLayout(this);
    auto *find = new QGroupBox(QStringLiteral("搜索库存"), this);
    auto *fl = new QGridLayout(find);
    fl->addWidget(new QLabel(QStringLiteral("物资分类"), find), 0, 0);
    fl->addWidget(cb_cat = new QComboBox(find), 0, 1);
    StoreText::fillNames(cb_cat, QStringLiteral("matcat"));
    fl->addWidget(new QLabel(QStringLiteral("物资名称"), find), 0, 2);
    fl->addWidget(e_name = new QLineEdit(find), 0, 3);
    fl->addWidget(new QLabel(QStringLiteral("供应商"), find), 0, 4);
    fl->addWidget(cb_supplier = new QComboBox(find), 0, 5);
    StoreText::fillNames(cb_supplier, QStringLiteral("supplier"));
    fl->addWidget(new QLabel(QStringLiteral("仓库"), find), 1, 0);
    fl->addWidget(cb_whse = new QComboBox(find), 1, 1);
    StoreText::fillNames(cb_whse, QStringLiteral("warename"));
    fl->addWidget(new QLabel(QStringLiteral("入库时间："), find), 1, 2);
    fl->addWidget(range = new DateRangeBox(DateRangeBox::Period, QStringLiteral("本日"), false, find), 1, 3, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sb_search = new QPushButton(QStringLiteral("搜索"), find));
    buttons->addWidget(sb_all = new QPushButton(QStringLiteral("全部显示"), find));
    buttons->addStretch();
    buttons->addWidget(sb_ok = new QPushButton(QStringLiteral("确定"), find));
    buttons->addWidget(sb_exit = new QPushButton(QStringLiteral("退出"), find));
    fl->addLayout(buttons, 2, 0, 1, 6);
    main->addWidget(find);

    main->addWidget(grid = new ListGrid(this), 1);
    const auto number = [](const QVariant &v) { return StoreText::number(v); };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    grid->setColumns({
        {.field = "id", .title = "ID", .visible = false},
        {.field = "mat_name", .title = "物资名称", .width = 110},
        {.field = "cat_id", .title = "物资分类", .width = 80},
        {.field = "size", .title = "规格", .width = 70},
        {.field = "unit", .title = "单位", .width = 50},
        {.field = "price", .title = "入库单价", .width = 70, .align = right, .format = number},
        {.field = "cnt", .title = "数量", .width = 60, .align = right, .format = number},
        {.field = "sum", .title = "金额", .width = 80, .align = right, .format = number},
        {.field = "whse_id", .title = "仓库名称", .width = 90},
        {.field = "supplier", .title = "供应商", .width = 100},
        {.field = "in_date", .title = "入库时间", .width = 90},
    });
    connect(sb_search, &QPushButton::clicked, this, &TFdelmat::search);
    connect(sb_all, &QPushButton::clicked, this, &TFdelmat::showAll);
    connect(sb_ok, &QPushButton::clicked, this, &TFdelmat::chooseRow);
    connect(grid, &ListGrid::rowDoubleClicked, this, [this] { chooseRow(); });
    connect(sb_exit, &QPushButton::clicked, this, &QDialog::reject);
    // It opens on every stock row, and its range says so: "时间段" from the
    // first receipt still in stock to today (or the last, if later).
    const QDate today = Clock::today();
    // With today 10 June and stock received from 3 March to 8 June, the range becomes 3 March to
    // 10 June; a last receipt on 12 June would stretch it to 12 June. With no stock days at all,
    // both ends are today.
    const auto days = StoreStore::stockDays();
    range->choose(QStringLiteral("时间段"));
    range->setRange(days ? std::min(days->first, today) : today, days ? std::max(days->second, today) : today);
    load(false);
    setDialogFrame(this, QSize(900, 480));
    placeOver(this, parent);
}

// Builds the stock statement with the window's pending lines subtracted, and adds the search
// fields only when filtered.
void TFdelmat::load(bool filtered)
{
    // Kept so that chooseRow can reload the same kind of view after a pick. The search fields
    // themselves are not kept: a filtered reload reads them again as they stand then.
    m_filtered = filtered;
    // The lines already in the issue window are taken off the stock shown,
    // so no row can be picked past what it holds.
    // (The ids and counts are the window's own whole numbers, written into the statement as numbers.)
    QStringList taken;
    if (m_issue) {
        const QHash<qint64, qint64> perRow = m_issue->takenPerStockRow();
        // Lines taking 5 from row 7 and 2 from row 9 become two selects joined by union all. Each
        // id must occur once here, since a second entry would make the join show that stock row
        // twice; the per-row sums ensure it.
        for (auto i = perRow.cbegin(); i != perRow.cend(); ++i)
            taken << QStringLiteral("select %1 as id,%2 as taken").arg(i.key()).arg(i.value());
    }
    // With no pending lines the subquery would be empty parentheses, which is not valid SQL. This
    // select has the same two columns and yields no row.
    if (taken.isEmpty())
        taken << QStringLiteral("select 0 as id,0 as taken where 0");
    // The left join keeps stock rows that no line touches, and ifnull counts those as 0 taken. A
    // row holding 10 with 5 taken shows 5; one taken completely stays listed with 0.
    SqlFilter f(QStringLiteral("select s.id,mat_name,cat_id,size,unit,price,cnt-ifnull(t.taken,0) as cnt,sum,whse_id,"
                               "supplier,in_date from stock_d s left join (%1) t on t.id=s.id ")
                    .arg(taken.join(QStringLiteral(" union all "))));
    if (filtered) {
        // The date range applies to each search, even when the other fields are left empty; only
        // showAll goes round it.
        f.addDateRange(QStringLiteral("in_date"), *range);
        const QString name = Text::trim(e_name->text());
        if (!name.isEmpty())
            f.addContains(QStringLiteral("mat_name"), name, QStringLiteral("物资名称"));
        // A box with nothing chosen adds no condition. The comparison uses the text shown, not a
        // dictionary id, because the stock columns hold the names themselves, cat_id and whse_id
        // included.
        if (cb_supplier->currentIndex() >= 0)
            f.addEquals(QStringLiteral("supplier"), cb_supplier->currentText());
        if (cb_cat->currentIndex() >= 0)
            f.addEquals(QStringLiteral("cat_id"), cb_cat->currentText());
        if (cb_whse->currentIndex() >= 0)
            f.addEquals(QStringLiteral("whse_id"), cb_whse->currentText());
    }
    grid->setStatement(f.sql(), f.params());
}

void TFdelmat::search() { load(true); }

void TFdelmat::showAll() { load(false); }

// Asks for a quantity of the current row, checks it, adds the line to the issue window and
// reloads, so the next pick starts from the reduced count.
void TFdelmat::chooseRow()
{
    const int row = grid->currentRow();
    if (row < 0 || !m_issue)
        return;
    const qint64 id = grid->value(row, QStringLiteral("id")).toLongLong();
    // This is the count as listed, already less the pending lines. With 10 in stock and 5 picked
    // before, typing 6 is refused.
    const StoreQuantity left = StoreQuantity::fromSql(grid->value(row, QStringLiteral("cnt")));
    const QString name = grid->value(row, QStringLiteral("mat_name")).toString();
    const QString unit = grid->value(row, QStringLiteral("unit")).toString();
    bool ok = false;
    const QString answer = QInputDialog::getText(this, QStringLiteral("请选择出库数量"),
                                                 QStringLiteral("您当前选中的是") + name + QStringLiteral("共有库存")
                                                     + left.toString() + unit,
                                                 QLineEdit::Normal, QStringLiteral("0"), &ok);
    if (!ok)
        return;
    const QString typed = Text::trim(answer);
    // The box opens with 0, so confirming it untouched counts as no pick and ends without a
    // message. Typing 00 gets past this test but is refused below as less than 1.
    if (typed == QLatin1String("0"))
        return;
    // Nine digits allow at most 999999999, which the conversion always holds. A longer entry is
    // refused before it is converted.
    bool whole = Text::isAllDigits(typed) && !typed.isEmpty() && typed.size() <= 9;
    const qint64 cnt = whole ? typed.toLongLong() : 0;
    if (!whole || cnt < 1) {
        Msg::info(QStringLiteral("出库数量必须是大于0的整数!"), this);
        return;
    }
    if (left < StoreQuantity::fromWhole(cnt)) {
        Msg::info(QStringLiteral("库存不足无法出库!"), this);
        return;
    }
    // The line is built from the row as stored now, not from the grid's copy. If the row has gone
    // meanwhile, nothing is added and the reload brings the list up to date.
    const auto stock = StoreStore::stockRow(id);
    if (!stock) {
        Msg::info(StoreResult::goneText(), this);
        load(m_filtered);
        return;
    }
    m_issue->addLine(*stock, cnt);
    // The reload replaces the rows, so the picked one is looked up again by its id, not its
    // position. If the search no longer matches it, the loop finds nothing to select.
    load(m_filtered);
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, QStringLiteral("id")).toLongLong() == id)
            grid->setCurrentRow(r);
}
