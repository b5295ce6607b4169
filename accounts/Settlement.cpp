/*
 * Settles the account of a resident moving out, and lists the settled items afterwards. The
 * settlement window draws a draft into m_draft and shows its items in a grid. Each action chosen
 * there is put to SettlementStore, which accepts it with an amount or refuses it, and the due
 * amount is worked out again. Saving hands over the draft together with the rows as they stand in
 * the grid, and closing discards by the rows' ids. The second window only reads.
 */
#include "Settlement.h"
#include "codes/AccountTypes.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include "ui/LineGrid.h"
#include "ui/ListGrid.h"
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// "2024-03-01 00:00:00" shows as "2024-03-01", a moment with its time.
QString dateCell(const QString &stored)
{
    // A moment is cut after its seconds: "2024-03-01 14:05:09.123" shows as "2024-03-01 14:05:09".
    // A text of ten characters or fewer passes unchanged.
    if (stored.size() > 10 && stored.mid(11, 8) == QStringLiteral("00:00:00"))
        return stored.left(10);
    return stored.left(19);
}

const FlagList &statusFlags()
{
    // Both windows name hand_flag from this one list, so an item's status reads the same before
    // and after the settlement.
    static const FlagList f{{0, QStringLiteral("交付")}, {1, QStringLiteral("免除")}, {2, QStringLiteral("挂账")}};
    return f;
}
} // namespace

void TFback_fee::open(qint64 elderId, QWidget *parent)
{
    if (elderId <= 0)
        return;
    // The refusal is asked before the window is made, because the constructor already draws the
    // draft.
    if (const QString why = SettlementStore::openRefusal(elderId); !why.isEmpty()) {
        Msg::info(why, parent);
        return;
    }
    TFback_fee w(elderId, parent);
    w.exec();
}

TFback_fee::TFback_fee(qint64 elderId, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("退住结算"));
    auto lineEdit = [this](bool readOnlyField, const QString &text = {}) {
        auto *e = new QLineEdit(text, this);
        e->setReadOnly(readOnlyField);
        return e;
    };
    Econtract = lineEdit(true);
    Ename = lineEdit(true);
    // The due amount is calculated but can be typed over. The next change of an action or a refund
    // amount calculates it again and replaces what was typed.
    Edue = lineEdit(false, QStringLiteral("0"));
    Epaid = lineEdit(false, QStringLiteral("0"));
    Ebalance = lineEdit(true);
    // The resident and the balance are shown, not typed: the focus starts on
    // the amount to refund.
    for (QLineEdit *shown : {Econtract, Ename, Ebalance})
        shown->setFocusPolicy(Qt::ClickFocus);
    // The minus key is let through, so both amounts can be entered as negative.
    NumberKeys::install(Edue, NumberKeys::Point | NumberKeys::Minus);
    NumberKeys::install(Epaid, NumberKeys::Point | NumberKeys::Minus);

    // The window reads its amounts itself (as they are typed): the field list lays them out.
    FieldList headerFields;
    headerFields.add({.widget = Econtract, .label = "合同号"})
        .add({.widget = Ename, .label = "老人"})
        .add({.widget = Edue, .label = "应退金额"})
        .add({.widget = Epaid, .label = "实退"});
    QGridLayout *header = headerFields.form(this, 4);

    grid = new LineGrid(this);
    const QFontMetrics fm = grid->fontMetrics();
    // Nineteen characters is the longest text dateCell gives.
    const int dateWidth = fm.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16;
    const int em = fm.horizontalAdvance(QStringLiteral("金"));
    FlagList actions;
    // NotChosen is not on offer; actionEdited uses it for a cell without a value.
    for (int a : {SettleAction::Keep, SettleAction::RefundAll, SettleAction::RefundPart, SettleAction::DeductAll,
                  SettleAction::DeductPart})
        actions << qMakePair(a, SettleAction::text(a));
    // The list gets its full size first, so each column can be set by its index. gridRow must give
    // its values in this same order.
    QList<LineColumn> columns(ColCount);
    columns[ColId] = {.field = "id", .title = "id", .visible = false};
    columns[ColType] = {.field = "fee_type", .title = "类型", .kind = LineKind::Flag, .width = 5 * em + 16,
                        .flags = {{0, QStringLiteral("入住费用")}, {1, QStringLiteral("初始费用")},
                                  {2, QStringLiteral("特殊费用")}, {3, QStringLiteral("阶段性费用")}},
                        .footer = {FooterKind::Text, QStringLiteral("合计金额")}};
    columns[ColItem] = {.field = "fee_item", .title = "项目", .width = 8 * em + 16};
    columns[ColSum] = {.field = "fee_sum", .title = "金额", .kind = LineKind::Money, .width = 6 * em + 16,
                       .footer = {FooterKind::Sum}};
    columns[ColStatus] = {.field = "hand_flag", .title = "状态", .kind = LineKind::Flag, .width = 3 * em + 16,
                          .flags = statusFlags()};
    columns[ColStart] = {.field = "start_date", .title = "开始日期", .width = dateWidth};
    columns[ColEnd] = {.field = "end_date", .title = "截止日期", .width = dateWidth};
    columns[ColCycle] = {.field = "cycle_fee", .title = "周期费用", .kind = LineKind::Money, .width = 6 * em + 16,
                         .blankZero = true};
    columns[ColRemark] = {.field = "remark", .title = "备注", .width = 10 * em, .editable = true, .stretch = true};
    columns[ColAction] = {.field = "back_flag", .title = "退款操作", .kind = LineKind::Flag, .width = 5 * em + 24,
                          .editable = true, .flags = actions};
    columns[ColBackFee] = {.field = "back_fee", .title = "退还金额", .kind = LineKind::Money, .width = 6 * em + 16,
                           .editable = true};
    // Holds the action last accepted for the row. The visible action cell changes as soon as the
    // user picks, so a refused choice needs this value to go back to.
    columns[ColStanding] = {.field = "standing", .title = "standing", .visible = false};
    grid->setColumns(columns);
    // An edited remark needs no reaction: it does not enter the due amount and is read when
    // saving.
    connect(grid, &LineGrid::valueEdited, this, [this](int row, int column) {
        if (column == ColAction)
            actionEdited(row);
        else if (column == ColBackFee)
            showDue();
    });

    btnSave = new QPushButton(QStringLiteral("结算保存"), this);
    btnAppend = new QPushButton(QStringLiteral("追加月费用"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    // In a dialog an auto-default button is pressed by Enter; without this, Enter in an amount
    // field could start the save.
    for (QPushButton *b : {btnSave, btnAppend, btnCancel})
        b->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, &TFback_fee::save);
    connect(btnAppend, &QPushButton::clicked, this, &TFback_fee::appendMonth);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnSave);
    bottom->addWidget(btnAppend);
    bottom->addWidget(btnCancel);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("老人银行余额"), this));
    bottom->addWidget(Ebalance);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    resize(1180, 520);

    // Without a resident the window stays empty and no draft is drawn; appendMonth, save and done
    // test the draft's resident id before they do anything.
    if (elderId <= 0)
        return;
    m_draft = SettlementStore::draw(elderId);
    Econtract->setText(m_draft.resident.contract);
    Ename->setText(m_draft.resident.name);
    Ebalance->setText(m_draft.balance.toShortString());
    QList<QVariantList> rows;
    for (const SettlementItem &it : std::as_const(m_draft.items))
        rows << gridRow(it);
    grid->setRows(std::move(rows));
    // Must follow setRows, since the amounts are added up from the grid.
    showDue();
}

QVariantList TFback_fee::gridRow(const SettlementItem &it) const
{
    // The values follow the column indexes. The action appears twice, as the visible choice and as
    // the standing one, so a new row starts with both equal.
    return {it.id,
            it.feeType,
            it.feeItem,
            QVariant::fromValue(it.sum),
            it.status ? QVariant(*it.status) : QVariant(),
            dateCell(it.startDate),
            dateCell(it.endDate),
            QVariant::fromValue(it.cycleFee),
            it.remark,
            it.action,
            QVariant::fromValue(it.backFee),
            it.action};
}

// Gives -1 when no row has the id.
int TFback_fee::rowOf(qint64 id) const
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, ColId).toLongLong() == id)
            return r;
    return -1;
}

// Finds the item by the row's hidden id, not by its position. What comes back is the item as
// drafted, without the edits made in the grid; an unknown id gives an empty item.
SettlementItem TFback_fee::itemAt(int row) const
{
    const qint64 id = grid->value(row, ColId).toLongLong();
    for (const SettlementItem &it : m_draft.items)
        if (it.id == id)
            return it;
    return {};
}

void TFback_fee::chooseAction(int row, int action)
{
    // A row outside the grid is ignored.
    if (row < 0 || row >= grid->rowCount())
        return;
    grid->setValue(row, ColAction, action);
    // The choice made by code takes the same path as one made in the grid, including a refusal.
    actionEdited(row);
}

void TFback_fee::actionEdited(int row)
{
    const int standing = grid->value(row, ColStanding).toInt();
    const std::optional<int> chosen = grid->flag(row, QStringLiteral("back_flag"));
    const int action = chosen.value_or(SettleAction::NotChosen);
    // The store judges the drafted item, so an amount typed in the row has no influence on the
    // result. The present moment goes in as well.
    const SettleOutcome o = SettlementStore::outcome(itemAt(row), action, Clock::now());
    if (!o.applies) {
        // The row keeps the action whose amount stands, so what it shows is
        // what the due amount counts.
        grid->setValue(row, ColAction, standing);
        // A refusal may come without a message; a beep then tells the user that the choice was not
        // taken.
        if (!o.refusal.isEmpty())
            Msg::info(o.refusal, this);
        else
            QApplication::beep();
        return;
    }
    // Only an accepted action becomes the standing one. Its amount replaces whatever the refund
    // cell held; if RefundPart is refused on a row standing at RefundAll, the old action and
    // amount both remain.
    grid->setValue(row, ColStanding, action);
    grid->setValue(row, ColBackFee, QVariant::fromValue(o.backFee));
    showDue();
}

void TFback_fee::showDue()
{
    QList<Money> fees;
    // Every row's refund amount is passed on, whatever its action, so an amount typed by hand
    // counts too.
    for (int r = 0; r < grid->rowCount(); ++r)
        fees << grid->money(r, QStringLiteral("back_fee"));
    Edue->setText(SettlementStore::due(m_draft.balance, fees).toShortString());
}

void TFback_fee::appendMonth()
{
    if (m_draft.resident.id <= 0)
        return;
    const SettlementItem it = SettlementStore::appendMonth(m_draft);
    // The item must go into the draft as well as the grid: itemAt searches the draft, and an
    // action chosen on the new row would otherwise be judged on an empty item.
    m_draft.items << it;
    // The rows keep the actions chosen on them: the new month is added below.
    grid->appendRow(gridRow(it));
}

void TFback_fee::save()
{
    if (m_draft.resident.id <= 0)
        return;
    // The texts are read as they stand, so a due amount typed over the calculated one is what gets
    // saved.
    const QString dueText = Text::trim(Edue->text());
    const QString paidText = Text::trim(Epaid->text());
    const auto due = Money::parse(dueText);
    // Both amounts are checked before the question, and the focus goes to the one that can't be
    // read.
    if (!due) {
        Msg::info(QStringLiteral("“%1”不是有效的金额").arg(dueText), this);
        Edue->setFocus();
        return;
    }
    const auto paid = Money::parse(paidText);
    if (!paid) {
        Msg::info(QStringLiteral("“%1”不是有效的金额").arg(paidText), this);
        Epaid->setFocus();
        return;
    }
    if (!Msg::ask(QStringLiteral("确定要结算保存吗?"), this))
        return;
    QList<SettlementDecision> decisions;
    for (int r = 0; r < grid->rowCount(); ++r) {
        SettlementDecision d;
        d.id = grid->value(r, ColId).toLongLong();
        d.remark = grid->value(r, ColRemark).toString();
        // The standing action is saved, not the visible cell, so the action handed over is one the
        // store has accepted or the drafted one.
        d.action = grid->value(r, ColStanding).toInt();
        // This is the amount in the grid, which the user may have changed after the action set it.
        d.backFee = grid->money(r, QStringLiteral("back_fee"));
        decisions << d;
    }
    StoreResult result = StoreResult::done();
    // On a refusal or a database error the window stays open with its rows and its save button, so
    // the user can correct and save again.
    try {
        result = SettlementStore::save(m_draft, decisions, *due, *paid);
    } catch (const SaveRefused &e) {
        Msg::warn(e.text(), this);
        return;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("结算保存失败，没有写入任何数据，可以再次保存。\n%1").arg(e.text()), this);
        return;
    }
    if (!result) {
        Msg::warn(result.message(), this);
        return;
    }
    // A settlement that went through can't be saved a second time from this window. The zero
    // balance is only written to the field, not read again.
    btnSave->setEnabled(false);
    Ebalance->setText(QStringLiteral("0"));
    Msg::info(QStringLiteral("结算成功"), this);
}

// Accepting, cancelling, Escape and the close button all lead through done(), so the drafts are
// discarded on each of these ways out, and also after a successful save. The ids come from the
// grid and so include appended months.
void TFback_fee::done(int r)
{
    if (m_draft.resident.id > 0) {
        QList<qint64> ids;
        for (int row = 0; row < grid->rowCount(); ++row)
            ids << grid->value(row, ColId).toLongLong();
        // An error here is shown but does not keep the window open: QDialog::done still runs after
        // it.
        try {
            SettlementStore::discard(m_draft.resident.id, ids);
        } catch (const DbError &e) {
            Msg::error(e.text(), this);
        }
    }
    QDialog::done(r);
}

void TFelder_balance::open(qint64 elderId, QWidget *parent)
{
    if (elderId <= 0)
        return;
    TFelder_balance w(elderId, parent);
    w.exec();
}

// Fills a read-only list from the stored rows; the fields above it come from the resident's own
// record.
TFelder_balance::TFelder_balance(qint64 elderId, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("退住老人结算清单"));
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    // Shown, not typed: the focus passes them by, onto the list.
    for (QLineEdit *e : {Edit1, Edit2, Edit3}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("合同号"), this));
    header->addWidget(Edit1);
    header->addWidget(new QLabel(QStringLiteral("老人姓名"), this));
    header->addWidget(Edit2);
    header->addWidget(new QLabel(QStringLiteral("退住日期"), this));
    header->addWidget(Edit3);

    grid = new ListGrid(this);
    const int em = grid->fontMetrics().horizontalAdvance(QStringLiteral("金"));
    // The settlement date is stored to the millisecond.
    const int moment = grid->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00.000")) + 16;
    auto column = [](const char *field, const char16_t *title, int width) { return listColumn(field, title, width); };
    auto money = [&](const char *field, const char16_t *title) {
        ListColumn c = listColumn(field, title, 6 * em + 16);
        c.align = Qt::AlignRight | Qt::AlignVCenter;
        // An item without a refund amount shows blank, not zero.
        c.format = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromSql(v).toShortString(); };
        return c;
    };
    grid->setColumns({column("fee_type", u"项目类型", 6 * em + 16), column("fee_item", u"项目名称", 8 * em + 16),
                      money("fee_sum", u"项目金额"), column("hand_flag", u"交费状态", 5 * em + 16),
                      column("remark", u"备注", 10 * em), column("back_flag", u"结算状态", 5 * em + 16),
                      column("input_date", u"结算日期", moment), column("input_id", u"结算人", 6 * em + 16),
                      money("back_fee", u"所退金额")});
    grid->setPickList(QStringLiteral("fee_type"), {{0, QStringLiteral("入住费")}, {1, QStringLiteral("初始费用")},
                                                   {2, QStringLiteral("特殊费用")}, {3, QStringLiteral("阶段性费用")}});
    PickList status;
    // The pick list wants its codes as QVariant, so the shared flags are converted one by one.
    for (const auto &[code, text] : statusFlags())
        status << qMakePair(QVariant(code), text);
    grid->setPickList(QStringLiteral("hand_flag"), status);
    grid->setPickList(QStringLiteral("back_flag"), {{0, QStringLiteral("不退")}, {1, QStringLiteral("全部退还")},
                                                    {2, QStringLiteral("部分退还")}, {3, QStringLiteral("全部扣")},
                                                    {4, QStringLiteral("部分扣")}});
    // The settling operator is stored as an id and shown by name.
    grid->setPickList(QStringLiteral("input_id"), pickListFromQuery(QStringLiteral("select id,name from dict_op")));
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOk);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    resize(1040, 420);

    if (elderId <= 0)
        return;
    // The values are read by position below, so the order must stay contract, name, date. The
    // field 退住日期 shows update_date.
    const auto rows = DM.rows(QStringLiteral("select contract,oldername,update_date from elder_base_info where id=:e"),
                              {{":e", elderId}});
    // If the resident's record is missing, the three fields stay empty and the list is still
    // loaded.
    if (!rows.isEmpty()) {
        Edit1->setText(rows.first().value(0).toString());
        Edit2->setText(rows.first().value(1).toString());
        Edit3->setText(rows.first().value(2).toString());
    }
    // The settled rows only: drafts of a settlement window open elsewhere are no settlement.
    grid->setStatement(QStringLiteral("select id,fee_type,fee_item,fee_sum,hand_flag,remark,back_flag,input_date,input_id,"
                                      "back_fee from elder_handin_back where elder_id=:e and delete_flag=1 order by id"),
                       {{":e", elderId}});
}
