/*
 * Runs the window in which an operator decides a resident's fee items and pays them. load() fills
 * the grid from the store, and edits of the flag column move the due amount through decisionsSum()
 * and showDue(). save() checks the amounts, hands them to FeeStore::pay() with the decisions of
 * all rows, and keeps the returned receipt, which the print buttons then use. Closing the window
 * clears the resident's print marks.
 */
#include "FeePayment.h"
#include "codes/AccountTypes.h"
#include "ElderBankStore.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include "ui/LineGrid.h"
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// "2024-03-01 00:00:00" shows as "2024-03-01", a moment with its time.
QString dateCell(const QString &stored)
{
    // Position 11 is where the time starts, after the ten characters of the date and one
    // separator.
    if (stored.size() > 10 && stored.mid(11, 8) == QStringLiteral("00:00:00"))
        return stored.left(10);
    // Nineteen characters end at the seconds, so "2024-03-01 08:30:15.123" shows as "2024-03-01
    // 08:30:15". A bare date is shorter and comes back whole.
    return stored.left(19);
}
} // namespace

QString TFhandin_fee::caption(int payMode)
{
    return PayMode::caption(payMode);
}

void TFhandin_fee::open(int payMode, qint64 elderId, QWidget *parent)
{
    // Without a resident there is nothing to pay, so no window appears.
    if (elderId <= 0)
        return;
    TFhandin_fee w(payMode, elderId, parent);
    w.exec();
}

TFhandin_fee::TFhandin_fee(int payMode, qint64 elderId, QWidget *parent) : QDialog(parent), m_payMode(payMode)
{
    setWindowTitle(caption(payMode));
    // open() keeps the window on its stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto lineEdit = [this](bool readOnlyField, const QString &text = {}) {
        auto *e = new QLineEdit(text, this);
        e->setReadOnly(readOnlyField);
        return e;
    };
    Econtract = lineEdit(true);
    Ename = lineEdit(true);
    Eoperator = lineEdit(true, Session::opName());
    Edue = lineEdit(false, QStringLiteral("0"));
    Ereceived = lineEdit(false, QStringLiteral("0"));
    Etotal = lineEdit(true);
    Ebalance = lineEdit(true);
    NumberKeys::install(Edue, NumberKeys::Point);
    NumberKeys::install(Ereceived, NumberKeys::Point);
    // textEdited fires for typing only, not for setText(), so the amount showDue() writes is not
    // taken for the operator's own.
    connect(Edue, &QLineEdit::textEdited, this, [this] { dueEdited(); });

    // The window reads its amounts itself (as they are typed): the field list lays them out.
    FieldList headerFields;
    headerFields.add({.widget = Econtract, .label = "合同号"})
        .add({.widget = Ename, .label = "老人"})
        .add({.widget = Eoperator, .label = "操作员"})
        .add({.widget = Edue, .label = "应收金额"})
        .add({.widget = Ereceived, .label = "实收"})
        .add({.widget = Etotal, .label = "合计金额"});
    QGridLayout *header = headerFields.form(this, 3);

    auto *means = new QGroupBox(QStringLiteral("交费方式"), this);
    auto *meansRow = new QHBoxLayout(means);
    rbCash = new QRadioButton(QStringLiteral("现金"), means);
    rbCard = new QRadioButton(QStringLiteral("刷卡"), means);
    rbBank = new QRadioButton(QStringLiteral("老人银行"), means);
    rbTransfer = new QRadioButton(QStringLiteral("转账"), means);
    for (QRadioButton *b : {rbCash, rbCard, rbBank, rbTransfer})
        meansRow->addWidget(b);
    // One button is checked from the start, and means() falls back to cash in the same way.
    rbCash->setChecked(true);

    // Every column in view at once, the "打印" box included: a date with its
    // time stays on one line, and the remark takes the width left over. Rows
    // come in the order they were written; a click on a title sorts by that
    // column, ascending first and descending at the next click.
    grid = new LineGrid(this);
    const QFontMetrics fm = grid->fontMetrics();
    const int dateWidth = fm.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16;
    const int em = fm.horizontalAdvance(QStringLiteral("金"));
    const FlagList flags{{FeeItemFlag::Paid, FeeItemFlag::text(FeeItemFlag::Paid)},
                         {FeeItemFlag::Waived, FeeItemFlag::text(FeeItemFlag::Waived)},
                         {FeeItemFlag::OnAccount, FeeItemFlag::text(FeeItemFlag::OnAccount)}};
    // The columns are placed by their Col constants. load() builds its rows as plain lists in that
    // same order, so a column moved or added here has to be moved or added there too.
    QList<LineColumn> columns(ColCount);
    columns[ColId] = {.field = "id", .title = "id", .visible = false};
    columns[ColType] = {.field = "fee_type", .title = "类型", .width = 5 * em + 16,
                        .footer = {FooterKind::Text, QStringLiteral("合计金额")}};
    columns[ColItem] = {.field = "fee_item", .title = "项目", .width = 8 * em + 16};
    columns[ColSum] = {.field = "fee_sum", .title = "金额", .kind = LineKind::Money, .width = 6 * em + 16,
                       .footer = {FooterKind::Sum}};
    columns[ColFlag] = {.field = "hand_flag", .title = "状态", .kind = LineKind::Flag, .width = 4 * em + 24,
                        .editable = true, .flags = flags};
    columns[ColStart] = {.field = "start_date", .title = "开始日期", .width = dateWidth};
    columns[ColEnd] = {.field = "end_date", .title = "截止日期", .width = dateWidth};
    columns[ColCycle] = {.field = "cycle_fee", .title = "周期费用", .kind = LineKind::Money, .width = 6 * em + 16,
                         .blankZero = true};
    columns[ColRemark] = {.field = "remark", .title = "备注", .editable = true, .stretch = true};
    columns[ColPrint] = {.field = "print_flag", .title = "打印", .kind = LineKind::Check, .width = 3 * em + 16,
                         .editable = true};
    // Hidden copy of the flag as read from the store. decisionsSum() compares it with the editable
    // flag to see what the operator has changed.
    columns[ColStored] = {.field = "stored_flag", .title = "stored_flag", .kind = LineKind::Flag, .visible = false,
                          .flags = flags};
    grid->setColumns(columns);
    // Of the editable columns only the flag affects the amount due; remarks and print marks leave
    // it alone.
    connect(grid, &LineGrid::valueEdited, this, [this](int, int column) {
        if (column == ColFlag)
            showDue();
    });

    btnAppend = new QPushButton(QStringLiteral("追加月费用"), this);
    btnSave = new QPushButton(QStringLiteral("交费保存"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnDesign = new QPushButton(QStringLiteral("打印设计"), this);
    btnPreview = new QPushButton(QStringLiteral("预览"), this);
    btnPrint = new QPushButton(QStringLiteral("打印"), this);
    btnPrintNow = new QPushButton(QStringLiteral("直接打印"), this);
    // Otherwise Enter in an amount field could press one of these buttons, the save included.
    for (QPushButton *b : {btnAppend, btnSave, btnCancel, btnDesign, btnPreview, btnPrint, btnPrintNow})
        b->setAutoDefault(false);
    btnAppend->setVisible(PayMode::appendsMonths(payMode));
    // Printing works from the receipt, which exists only after a successful save().
    for (QPushButton *b : {btnDesign, btnPreview, btnPrint, btnPrintNow})
        b->setEnabled(false);
    connect(btnAppend, &QPushButton::clicked, this, &TFhandin_fee::appendMonth);
    connect(btnSave, &QPushButton::clicked, this, &TFhandin_fee::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    using ardvale::PrintJobMode;
    connect(btnDesign, &QPushButton::clicked, this, [this] { printJob(PrintJobMode::Design); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { printJob(PrintJobMode::Preview); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { printJob(PrintJobMode::PrintWithDialog); });
    connect(btnPrintNow, &QPushButton::clicked, this, [this] { printJob(PrintJobMode::PrintAtOnce); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnAppend);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnCancel);
    bottom->addWidget(new QLabel(QStringLiteral("老人银行余额"), this));
    bottom->addWidget(Ebalance);
    bottom->addStretch();
    for (QPushButton *b : {btnDesign, btnPreview, btnPrint, btnPrintNow})
        bottom->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(means);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    resize(1040, 520);

    // The constructor can also be called without open(); the window is then laid out but shows no
    // resident and no items.
    if (elderId <= 0)
        return;
    if (auto r = FeeStore::resident(elderId))
        m_resident = *r;
    Econtract->setText(m_resident.contract);
    Ename->setText(m_resident.name);
    // Months are appended at the resident's monthly fee (paying entries for
    // other kinds never append).
    if (!PayMode::appendsMonths(payMode))
        m_resident.monthFee = Money();
    Ebalance->setText(ElderBankStore::balance(m_resident.id).toShortString());
    load();
    // The operator starts on the first field that takes typing: the read-only
    // fields above it only show the resident.
    Edue->setFocus();
}

// Rebuilds all rows from the store. Entries in keep, found by item id, put back edits not yet
// saved; a row without an entry, such as a newly appended month, shows its stored values.
void TFhandin_fee::load(const QMap<qint64, FeeDecision> &keep)
{
    if (m_resident.id <= 0)
        return;
    const std::optional<int> kind = PayMode::feeKind(m_payMode);
    const QList<FeeItemRow> items = FeeStore::items(m_resident.id, kind);
    QList<QVariantList> rows;
    rows.reserve(items.size());
    Money total;
    for (const FeeItemRow &item : items) {
        // The total covers all listed items whatever their flag, unlike the due amount.
        total += item.sum;
        // An item with no decision yet carries a null value, which is distinct from flag 0.
        const QVariant stored = item.flag ? QVariant(*item.flag) : QVariant();
        QVariant flag = stored;
        QString remark = item.remark;
        bool print = item.print;
        // Only the visible flag, remark and print mark are replaced. The stored flag below still
        // comes from the store, so a kept decision goes on counting as a change.
        if (const auto d = keep.constFind(item.id); d != keep.constEnd()) {
            flag = d->flag ? QVariant(*d->flag) : QVariant();
            remark = d->remark;
            print = d->print;
        }
        rows << QVariantList{item.id,
                             FeeKind::label(item.feeType),
                             item.feeItem,
                             QVariant::fromValue(item.sum),
                             flag,
                             dateCell(item.startDate),
                             dateCell(item.endDate),
                             QVariant::fromValue(item.cycleFee),
                             remark,
                             print,
                             stored};
    }
    grid->setRows(std::move(rows));
    Etotal->setText(total.toShortString());
}

// Returns -1 when the item is not listed; setFlag() ignores such a row, so the result can be
// passed straight on.
int TFhandin_fee::rowOf(qint64 itemId) const
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->value(r, ColId).toLongLong() == itemId)
            return r;
    }
    return -1;
}

void TFhandin_fee::setFlag(int row, int flag)
{
    // The flags run from 0 to 2; anything else, or a row outside the grid, changes nothing.
    if (row < 0 || row >= grid->rowCount() || flag < 0 || flag > 2)
        return;
    grid->setValue(row, ColFlag, flag);
    showDue();
}

// Sums what the operator's decisions change, not everything marked paid. An item of 100 newly set
// to paid adds 100; one of 30 already stored as paid adds and subtracts 30, giving 0; taking that
// mark away gives -30.
Money TFhandin_fee::decisionsSum() const
{
    Money sum;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const Money amount = grid->money(r, QStringLiteral("fee_sum"));
        if (grid->flag(r, QStringLiteral("hand_flag")) == FeeItemFlag::Paid)
            sum += amount;
        if (grid->flag(r, QStringLiteral("stored_flag")) == FeeItemFlag::Paid)
            sum -= amount;
    }
    return sum;
}

// Rewrites the due field as the decided sum plus the operator's typed difference, which may be
// negative.
void TFhandin_fee::showDue()
{
    Edue->setText((decisionsSum() + m_typedDifference).toShortString());
}

// With 100 decided and 120 typed, the difference is 20; marking another item of 50 as paid then
// shows 170. Text that does not parse, as can happen halfway through typing, leaves the last
// difference in place.
void TFhandin_fee::dueEdited()
{
    // What the operator types on top of the decided items is kept as such, so
    // later decisions move the due amount from the typed value.
    if (const auto typed = Money::parse(Text::trim(Edue->text())))
        m_typedDifference = *typed - decisionsSum();
}

// Returns one entry per row, changed or not, in the grid's current order; the item id ties each to
// its fee item. Both save() and appendMonth() rely on it.
QList<FeeDecision> TFhandin_fee::decisions() const
{
    QList<FeeDecision> out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        FeeDecision d;
        d.id = grid->value(r, ColId).toLongLong();
        d.flag = grid->flag(r, QStringLiteral("hand_flag"));
        d.remark = grid->value(r, ColRemark).toString();
        d.print = grid->checked(r, QStringLiteral("print_flag"));
        out << d;
    }
    return out;
}

int TFhandin_fee::means() const
{
    if (rbCard->isChecked())
        return PayMeans::Card;
    if (rbBank->isChecked())
        return PayMeans::ElderBank;
    if (rbTransfer->isChecked())
        return PayMeans::Transfer;
    return PayMeans::Cash;
}

void TFhandin_fee::appendMonth()
{
    if (m_resident.id <= 0)
        return;
    // Taken before the reload, since load() replaces the rows and would drop decisions not yet
    // saved.
    QMap<qint64, FeeDecision> keep;
    for (const FeeDecision &d : decisions())
        keep.insert(d.id, d);
    FeeStore::appendMonth(m_resident, FeeStore::nextMonth(m_resident.id));
    // Reading the items again brings the new month into the grid with its own id and stored flag.
    load(keep);
    showDue();
}

// Checks the input, asks for confirmation, then pays. Each failed check returns with the window
// open and the entries untouched, so the operator can correct them and try again.
void TFhandin_fee::save()
{
    const QString dueText = Text::trim(Edue->text());
    const QString receivedText = Text::trim(Ereceived->text());
    const auto due = Money::parse(dueText);
    // Text that is present but unparseable passes this test and gets its own message below.
    if (dueText.isEmpty() || (due && due->fen() <= 0)) {
        Msg::info(QStringLiteral("应收金额为零，不需要交费"), this);
        Edue->setFocus();
        return;
    }
    if (!due) {
        Msg::info(QStringLiteral("“%1”不是有效的金额").arg(dueText), this);
        Edue->setFocus();
        return;
    }
    const auto received = Money::parse(receivedText);
    if (!receivedText.isEmpty() && !received) {
        Msg::info(QStringLiteral("“%1”不是有效的金额").arg(receivedText), this);
        Ereceived->setFocus();
        return;
    }
    // The received amount may be less than the due one, even 0, but not more: with 100 due, 80 is
    // accepted and 120 refused. The empty test must come first, because an empty field may have no
    // parsed value to dereference.
    if (receivedText.isEmpty() || *received > *due || received->isNegative()) {
        Msg::info(QStringLiteral("实收金额无效"), this);
        Ereceived->setFocus();
        return;
    }
    if (grid->rowCount() == 0) {
        Msg::info(QStringLiteral("无交费项目"), this);
        return;
    }
    if (!Msg::ask(QStringLiteral("确定要交费保存吗?"), this))
        return;

    FeePayment p;
    p.elderId = m_resident.id;
    p.elderName = Text::trim(Ename->text());
    p.contract = Text::trim(Econtract->text());
    p.payMode = m_payMode;
    p.due = *due;
    p.received = *received;
    // The texts go along as they stand in the fields, beside the parsed amounts.
    p.dueText = Edue->text();
    p.receivedText = Ereceived->text();
    p.means = means();
    // Decisions of all rows are passed, not only those set to paid, so changed remarks and print
    // marks reach the store as well.
    p.decisions = decisions();
    try {
        FeePaid paid = FeeStore::pay(p, Eoperator->text());
        // A refusal comes back as a result with a message, while a database failure is thrown.
        // Either way the receipt stays unset and the save button stays usable.
        if (!paid.result) {
            Msg::warn(paid.result.message(), this);
            return;
        }
        m_receipt = std::move(paid.receipt);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("交费保存失败，没有写入任何数据，可以再次保存。\n%1").arg(e.text()), this);
        return;
    }
    Ebalance->setText(m_receipt.balanceAfter.toShortString());
    // The same payment must not be booked a second time from this window.
    btnSave->setEnabled(false);
    for (QPushButton *b : {btnDesign, btnPreview, btnPrint, btnPrintNow})
        b->setEnabled(true);
    Msg::info(QStringLiteral("交费成功"), this);
}

// Built from the receipt of the saved payment, not from the grid, so later edits in the window do
// not change what is printed.
QList<ardvale::PrintTable> TFhandin_fee::printTables() const
{
    return {ardvale::PrintTable::fromRows(QStringLiteral("打印单"), m_receipt.items),
            ardvale::PrintTable::fromRows(QStringLiteral("基本信息"), m_receipt.info)};
}

void TFhandin_fee::printJob(ardvale::PrintJobMode mode)
{
    ardvale::RunPrintJob(QStringLiteral("qvPrintcrt.dll"), qApp, nullptr, printTables(), windowTitle(), mode);
}

// Cancel and the window's close button both arrive here through reject(), so the print marks are
// cleared however the window is left, paid or not.
void TFhandin_fee::done(int r)
{
    if (m_resident.id > 0) {
        try {
            FeeStore::clearPrintMarks(m_resident.id);
        } catch (const DbError &e) {
            // The failure is reported but not passed on, so the window still closes.
            Msg::error(e.text(), this);
        }
    }
    QDialog::done(r);
}
