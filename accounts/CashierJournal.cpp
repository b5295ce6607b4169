/*
 * Shows the cashier journal with its search, print and export, and holds the dialogs that add an
 * entry, correct one or show the balances. Both entry dialogs share one form, which is told at
 * construction whether the date and amounts are saved. A new entry passes through checks(), which
 * demands exactly one amount, and persist() then hands it to CashierStore; a correction sends just
 * project, remark and payment method. The balances are kept in a special row of the journal's own
 * table, which the list leaves out.
 */
#include "CashierJournal.h"
#include "CashierStore.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/GridExport.h"
#include "ui/GridPrinter.h"
#include "ui/SearchPanel.h"
#include "ui/PopupMenu.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Builds a right-aligned money column in which a null amount stays blank instead of reading as
// zero.
ListColumn moneyColumn(const char *field, const char16_t *title)
{
    ListColumn c = listColumn(field, title, 80, false);
    c.align = Qt::AlignRight | Qt::AlignVCenter;
    c.format = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromSql(v).toString(); };
    return c;
}

// Pairs each payment code with its text. The wording varies between the windows while the stored
// code stays the same.
PickList paywayPicks(CashierPayway::Wording wording)
{
    PickList p;
    for (int code : CashierPayway::all())
        p.append({code, CashierPayway::text(code, wording)});
    return p;
}

// An amount field: digits, "." and backspace; any other key beeps.
bool filled(const QLineEdit *e) { return !Text::trim(e->text()).isEmpty(); }

// Gives a zero amount when the column is not among the values.
Money amount(const ColumnValues &values, const QString &column)
{
    for (const auto &v : values)
        if (v.first == column)
            return Money::fromSql(v.second);
    return Money();
}

// Returns the untouched value for texts and codes; a missing column gives an invalid QVariant,
// which converts to an empty string or 0.
QVariant value(const ColumnValues &values, const QString &column)
{
    for (const auto &v : values)
        if (v.first == column)
            return v.second;
    return {};
}
} // namespace

// ------------------------------------------------------------------ the list

QString TFrecivepay::baseStatement()
{
    // Leaves out the row that holds the balances, as it is no journal entry. The statement thereby
    // has a where clause of its own, and search() has to tell SqlFilter so.
    return QStringLiteral("select id,in_date,project,payway,c_debit,c_credit,c_blance,b_debit,b_credit,b_blance,remark "
                          "from z_recivepay where id<>%1")
        .arg(CashierStore::BalanceRowId);
}

TFrecivepay::TFrecivepay(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("出纳日记帐"));
    addTool(ListTool::Add);
    addTool(ListTool::Delete);
    addTool(ListTool::Modify);
    addTool(ListTool::Refresh);
    addOutputTools([this] { printList(); }, [this] { exportList(); });
    // The popup menu: 增加 修改 删除 查看统计.
    QMenu *menu = gridMenu();
    // Empties the menu first, so that it holds just the entries added below, in their order.
    menu->clear();
    menu->addAction(toolAction(ListTool::Add));
    menu->addAction(toolAction(ListTool::Modify));
    menu->addAction(toolAction(ListTool::Delete));
    addGuardedAction(menu, QStringLiteral("查看统计"), [this] { showCount(); });

    QHBoxLayout *s = searchLayout();
    s->addWidget(new QLabel(QStringLiteral("日期范围"), this));
    s->addWidget(range = new DateRangeBox(DateRangeBox::All, QStringLiteral("本日"), false, this));
    // Has to be set before the search at the end of the constructor, which reads this range.
    range->choose(QStringLiteral("本日"));
    s->addWidget(new QLabel(QStringLiteral("付款方式"), this));
    s->addWidget(cb_payway = new QComboBox(this));
    // Takes index 0 and carries no code; the payment methods after it keep their code as item
    // data.
    cb_payway->addItem(QStringLiteral("全部"));
    for (int code : CashierPayway::all())
        cb_payway->addItem(CashierPayway::text(code, CashierPayway::Wording::Search), code);
    s->addWidget(new QLabel(QStringLiteral("项目"), this));
    s->addWidget(e_project = new QLineEdit(this));
    s->addWidget(sb_search = new QPushButton(QStringLiteral("查询"), this));
    sb_search->setAutoDefault(false);
    s->addStretch();
    connect(sb_search, &QPushButton::clicked, this, [this] { search(); });

    QList<ListColumn> c;
    c << listColumn("id", u"id", 40, false);
    c.last().visible = false;
    c << listColumn("in_date", u"日期", 80, false) << listColumn("project", u"项目", 140, false)
      << listColumn("payway", u"付款方式", 70, false) << moneyColumn("c_debit", u"现金借方")
      << moneyColumn("c_credit", u"现金贷方") << moneyColumn("c_blance", u"现金余额")
      << moneyColumn("b_debit", u"银行借方") << moneyColumn("b_credit", u"银行贷方")
      << moneyColumn("b_blance", u"银行余额") << listColumn("remark", u"备注", 160, false);
    grid()->setColumns(c);
    grid()->setPickList(QStringLiteral("payway"), paywayPicks(CashierPayway::Wording::Journal));
    setExportName(QStringLiteral("出纳记录"));
    setEntryDialog<TFaddrecivepay>();
    // Editing gets a dialog of its own, because a booked entry allows fewer changes than a new
    // one.
    setEntryDialog<TFeditrecivepay>(EntryMode::Edit);
    // The question is the same for any row, so the row number is ignored.
    setDelete([](int) { return QStringLiteral("确定要删除吗?"); }, CashierStore::remove);
    watchTable(CashierStore::Table);
    // The journal opens on what its search panel says ("本日": today's
    // entries), as "查询" would show it; "全部" lists every entry.
    search();
}

// Rebuilds the statement from the base, adding a condition for each criterion in use. The
// constructor calls it too, so the first view follows the same rules as a later search.
void TFrecivepay::search()
{
    SqlFilter f(baseStatement(), SqlFilter::BaseWithWhere);
    // Index 0 is "全部" and adds no condition. The filter uses the code stored with the entry and
    // not its index, so the codes need not run from 0.
    if (cb_payway->currentIndex() > 0)
        f.addEquals(QStringLiteral("payway"), cb_payway->currentData());
    const QString project = Text::trim(e_project->text());
    if (!project.isEmpty())
        f.addContains(QStringLiteral("project"), project, QStringLiteral("项目"));
    f.addDateRange(QStringLiteral("in_date"), *range);
    grid()->setStatement(f.sql(), f.params());
}

void TFrecivepay::showCount()
{
    // A new dialog is built for each call, and its constructor reads the figures, so they are
    // current when it opens.
    TFcountrecivepay dlg(this);
    dlg.exec();
}

void TFrecivepay::printList()
{
    GridPrinter::print(*grid(), windowTitle(), this);
    Session::log(QStringLiteral("出纳记录"), QStringLiteral("打印出纳清单成功"));
}

void TFrecivepay::exportList()
{
    TDBGridEhToExcel x;
    x.DBGridEh = grid();
    x.TitleName = QStringLiteral("出纳记录");
    // The export is logged when ExportToExcel() reports success, and otherwise leaves no log
    // entry.
    if (x.ExportToExcel())
        Session::log(QStringLiteral("出纳记录"), QStringLiteral("导出出纳清单成功"));
}

// ------------------------------------------------------------- the dialogs

TCashierForm::TCashierForm(QWidget *parent, const QString &groupCaption, CashierPayway::Wording wording,
                           bool amountsSaved)
    : TEntryDialog(parent), m_amountsSaved(amountsSaved)
{
    dt_date = new QDateEdit(Clock::today(), this);
    dt_date->setDisplayFormat(kDate);
    dt_date->setCalendarPopup(true);
    cb_payway = new QComboBox(this);
    for (int code : CashierPayway::all())
        cb_payway->addItem(CashierPayway::text(code, wording), code);
    // Starts without a payment method, so that the checks of both dialogs can notice a missing
    // choice.
    cb_payway->setCurrentIndex(-1);
    e_project = new QLineEdit(this);
    e_remark = new QLineEdit(this);
    // Room for a project or a remark of a few words without scrolling them out of sight.
    for (QLineEdit *e : {e_project, e_remark})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    // The amounts are money fields: the form lets digits and the point in.
    e_cdebit = new QLineEdit(this);
    e_ccredit = new QLineEdit(this);
    e_bdebit = new QLineEdit(this);
    e_bcredit = new QLineEdit(this);

    fields().setTable(CashierStore::Table);
    // With amountsSaved false, the date and the four amounts are shown but marked as not saved.
    // Payment method, project and remark are saved in either case, and these are the three values
    // that a correction passes to the store.
    fields()
        .add({.widget = dt_date, .column = "in_date", .kind = FieldKind::Date, .label = "日期", .saved = amountsSaved,
              .caption = "日期:"})
        .add({.widget = cb_payway, .column = "payway", .kind = FieldKind::ComboId, .label = "付款方式", .caption = "付款方式:"})
        .add({.widget = e_project, .column = "project", .kind = FieldKind::Text, .label = "项目", .caption = "项目:"})
        .add({.widget = e_remark, .column = "remark", .kind = FieldKind::Text, .label = "备注", .caption = "备注:"})
        .add({.widget = e_cdebit, .column = "c_debit", .kind = FieldKind::Money, .label = "现金借方", .saved = amountsSaved,
              .caption = "借方:", .unit = "元"})
        .add({.widget = e_ccredit, .column = "c_credit", .kind = FieldKind::Money, .label = "现金贷方", .saved = amountsSaved,
              .caption = "贷方:", .unit = "元"})
        .add({.widget = e_bdebit, .column = "b_debit", .kind = FieldKind::Money, .label = "银行借方", .saved = amountsSaved,
              .caption = "借方:", .unit = "元"})
        .add({.widget = e_bcredit, .column = "b_credit", .kind = FieldKind::Money, .label = "银行贷方", .saved = amountsSaved,
              .caption = "贷方:", .unit = "元"});

    auto *info = new QGroupBox(groupCaption, this);
    info->setLayout(fields().form(info, 1, {dt_date, cb_payway, e_project, e_remark}));
    // Cash and bank get the same layout, a group with debit above credit. The group caption tells
    // the two apart, since the field captions are identical.
    auto amounts = [this](const QString &caption, QLineEdit *debit, QLineEdit *credit) {
        auto *g = new QGroupBox(caption, this);
        g->setLayout(fields().form(g, 1, {debit, credit}));
        return g;
    };
    auto *body = new QVBoxLayout;
    body->addWidget(info);
    body->addWidget(amounts(QStringLiteral("现金:"), e_cdebit, e_ccredit));
    body->addWidget(amounts(QStringLiteral("银行:"), e_bdebit, e_bcredit));
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_cancel = new QPushButton(QStringLiteral("退出"), this);
    TEntryForm::layOut(body, sb_ok, sb_cancel);
    connect(sb_ok, &QPushButton::clicked, this, &TEntryDialog::saveRecord);
    setDialogFrame(this);
}

// The shared form opens the record first, then locks the booked date and amounts if they are not
// to be saved. Read-only fields still let the text be selected and copied, unlike disabled ones.
// The result is passed on unchanged, so a record that could not be opened is still reported.
bool TCashierForm::openRecord(EntryMode mode, qint64 id)
{
    const bool ok = TEntryDialog::openRecord(mode, id);
    // Shown as they were booked, never saved here: they cannot be typed over.
    if (!m_amountsSaved) {
        dt_date->setReadOnly(true);
        for (QLineEdit *e : {e_cdebit, e_ccredit, e_bdebit, e_bcredit})
            e->setReadOnly(true);
    }
    return ok;
}

TFaddrecivepay::TFaddrecivepay(QWidget *parent)
    : TCashierForm(parent, QStringLiteral("出纳信息"), CashierPayway::Wording::Entry, true)
{
    setWindowTitle(QStringLiteral("出纳记帐"));
}

bool TFaddrecivepay::openRecord(EntryMode mode, qint64 id)
{
    const bool ok = TCashierForm::openRecord(mode, id);
    // Sets the date at each opening for a new entry, because the one from the constructor would be
    // out of date if the dialog were used again on a later day.
    if (mode == EntryMode::Add)
        dt_date->setDate(Clock::today());
    return ok;
}

// Accepts an entry with a payment method, a project and exactly one of the four amounts. A field
// counts as given when it holds any text, so a typed 0 counts as well.
bool TFaddrecivepay::checks(ColumnValues &values)
{
    Q_UNUSED(values)
    if (!require(cb_payway->currentIndex() >= 0, cb_payway, QStringLiteral("请选择付款方式!")))
        return false;
    if (!requireText(e_project, QStringLiteral("请输入项目名称!")))
        return false;
    // Debit and credit of the same account exclude each other. This is tested before the count
    // below, so that the user gets the message for this case and the focus lands in the pair
    // concerned.
    if (!require(!(filled(e_cdebit) && filled(e_ccredit)), e_cdebit, QStringLiteral("输入有误!")))
        return false;
    if (!require(!(filled(e_bdebit) && filled(e_bcredit)), e_bdebit, QStringLiteral("输入有误!")))
        return false;
    // Catches what the pair tests let through: a cash debit of 100 with a bank credit of 50 passes
    // both of them, but counts as 2 and is refused. No amount at all counts as 0 and is refused
    // too.
    int given = 0;
    for (const QLineEdit *e : {e_cdebit, e_ccredit, e_bdebit, e_bcredit})
        given += filled(e) ? 1 : 0;
    if (!require(given > 0, e_cdebit, QStringLiteral("请输入有效数据!")))
        return false;
    return require(given == 1, e_cdebit, QStringLiteral("请输入有效数据!"));
}

// Copies the collected values into one CashierEntry. All four amounts are passed on although
// checks() has let just one be filled, so the store can tell from the entry which side and which
// account is meant.
StoreResult TFaddrecivepay::persist(const ColumnValues &values)
{
    CashierEntry e;
    e.day = QDate::fromString(value(values, QStringLiteral("in_date")).toString(), kDate);
    e.project = value(values, QStringLiteral("project")).toString();
    e.remark = value(values, QStringLiteral("remark")).toString();
    e.payway = value(values, QStringLiteral("payway")).toInt();
    e.cashDebit = amount(values, QStringLiteral("c_debit"));
    e.cashCredit = amount(values, QStringLiteral("c_credit"));
    e.bankDebit = amount(values, QStringLiteral("b_debit"));
    e.bankCredit = amount(values, QStringLiteral("b_credit"));
    return CashierStore::add(e);
}

TFeditrecivepay::TFeditrecivepay(QWidget *parent)
    : TCashierForm(parent, QStringLiteral("出纳信息修改"), CashierPayway::Wording::Journal, false)
{
    setWindowTitle(QStringLiteral("出纳信息修改"));
}

bool TFeditrecivepay::checks(ColumnValues &values)
{
    Q_UNUSED(values)
    // Its messages come as the plain message dialog.
    auto plain = [this](QWidget *field, const QString &text) {
        Msg::show({QMessageBox::NoIcon, Msg::appTitle(), text, QMessageBox::Ok}, this);
        field->setFocus();
        return false;
    };
    if (fieldText(e_project).isEmpty())
        return plain(e_project, QStringLiteral("请输入项目名称!!"));
    if (cb_payway->currentIndex() < 0)
        return plain(cb_payway, QStringLiteral("请选择付款方式!!"));
    return true;
}

// Date and amounts are not passed at all, so a correction cannot move an entry to another day or
// change its sums.
StoreResult TFeditrecivepay::persist(const ColumnValues &values)
{
    return CashierStore::correct(recordId(), value(values, QStringLiteral("project")).toString(),
                                 value(values, QStringLiteral("remark")).toString(),
                                 value(values, QStringLiteral("payway")).toInt());
}

TFcountrecivepay::TFcountrecivepay(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("统计"));
    // Cash and bank come from one call, so both figures belong to the same reading of the balance.
    const CashierBalance b = CashierStore::balance();
    auto *group = new QGroupBox(QStringLiteral("统计信息"), this);
    // Used here for the layout alone: the rows hold labels without a column, so nothing is loaded
    // or saved through them.
    FieldList rows;
    rows.add({.widget = l_cash = new QLabel(b.cash.toShortString(), group), .label = "现金余额", .unit = "元"})
        .add({.widget = l_bank = new QLabel(b.bank.toShortString(), group), .label = "银行余额", .unit = "元"})
        .add({.widget = l_entries = new QLabel(QString::number(CashierStore::entryCount()), group), .label = "出纳记录",
              .unit = "条"});
    group->setLayout(rows.form(group));
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_ok->setAutoDefault(false);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sb_ok);
    lay->addLayout(buttons);
    connect(sb_ok, &QPushButton::clicked, this, &QDialog::accept);
    setDialogFrame(this);
}
