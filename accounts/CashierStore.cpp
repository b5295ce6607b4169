/*
 * Keeps the cashier journal and its running balances in step while entries are booked, corrected
 * and deleted. Each write checks its input first, then opens a transaction, and every refusal
 * after that point returns before a row has been changed. add() and remove() work out the new
 * balances in Money from the stored balance row and hand them to writeBalance(); correct() touches
 * no amount and so leaves the balances alone. The log row is written before the commit, so it
 * stands or falls with the change.
 */
#include "CashierStore.h"
#include "codes/AccountTypes.h"
#include "core/Database.h"
#include "core/Session.h"
#include "core/Text.h"
#include <QSqlRecord>
#include <optional>

namespace {
const QString kMenu = QStringLiteral("出纳记账");
const QString kSaveName = QStringLiteral("出纳记账");

// An empty result means the balance row is missing, which differs from balances of 0: add() and
// remove() refuse then, while balance() gives zeros.
std::optional<CashierBalance> storedBalance()
{
    const QList<QSqlRecord> rows = DM.rows(QStringLiteral("select c_blance,b_blance from z_recivepay where id=:id"),
                                           {{QStringLiteral(":id"), CashierStore::BalanceRowId}});
    if (rows.isEmpty())
        return std::nullopt;
    return CashierBalance{Money::fromSql(rows.first().value(0)), Money::fromSql(rows.first().value(1))};
}

bool inRange(Money m) { return m.fen() <= Money::MaxFen && m.fen() >= -Money::MaxFen; }

StoreResult missingBalanceRow()
{
    return StoreResult::refused(QStringLiteral("找不到出纳余额记录，没有保存"));
}

void writeBalance(const CashierBalance &b)
{
    // The balance row is there: it was read in this transaction, under the write lock.
    DM.execute(QStringLiteral("update z_recivepay set c_blance=:c,b_blance=:b where id=:id"),
               {{QStringLiteral(":c"), b.cash.toSql()},
                {QStringLiteral(":b"), b.bank.toSql()},
                {QStringLiteral(":id"), CashierStore::BalanceRowId}});
}
} // namespace

namespace CashierStore {

CashierBalance balance() { return storedBalance().value_or(CashierBalance{}); }

int entryCount()
{
    return DM.scalar(QStringLiteral("select count(*) from z_recivepay where id<>:id"), {{QStringLiteral(":id"), BalanceRowId}})
        .toInt();
}

StoreResult add(const CashierEntry &e)
{
    const QString project = Text::trim(e.project);
    if (!CashierPayway::all().contains(e.payway))
        return StoreResult::refused(QStringLiteral("请选择付款方式!"), QStringLiteral("payway"));
    if (project.isEmpty())
        return StoreResult::refused(QStringLiteral("请输入项目名称!"), QStringLiteral("project"));
    // The column gives an amount its direction, so a minus sign would turn a debit into a credit.
    for (Money m : {e.cashDebit, e.cashCredit, e.bankDebit, e.bankCredit})
        if (m.isNegative() || m.fen() > Money::MaxFen)
            return StoreResult::refused(QStringLiteral("请输入有效数据!"));

    Transaction t(kSaveName);
    // The balances on disk now, under the write lock: an entry another
    // program booked since the dialog opened is counted.
    const auto before = storedBalance();
    if (!before)
        return missingBalanceRow();
    // A debit adds and a credit takes away. With 100.00 cash and 50.00 bank stored, a cash credit
    // of 30.00 leaves 70.00 and 50.00.
    const CashierBalance after{before->cash + e.cashDebit - e.cashCredit, before->bank + e.bankDebit - e.bankCredit};
    // Amounts within the range can still add up past it: a balance at the limit can't take a debit
    // of one fen.
    if (!inRange(after.cash) || !inRange(after.bank))
        return StoreResult::refused(QStringLiteral("余额将超出金额范围，没有保存"));

    // The balances continue in booking order, not by in_date: an entry dated last week but booked
    // now still carries the balance after everything booked so far. The operator comes from the
    // session, not from the caller.
    const qint64 id = DM.insert(
        QStringLiteral("insert into z_recivepay(in_date,project,remark,payway,c_debit,c_credit,c_blance,"
                       "b_debit,b_credit,b_blance,input_id) values(:d,:p,:r,:w,:cd,:cc,:cb,:bd,:bc,:bb,:op)"),
        {{QStringLiteral(":d"), e.day.toString(QStringLiteral("yyyy-MM-dd"))},
         {QStringLiteral(":p"), project},
         {QStringLiteral(":r"), Text::trim(e.remark)},
         {QStringLiteral(":w"), e.payway},
         {QStringLiteral(":cd"), e.cashDebit.toSql()},
         {QStringLiteral(":cc"), e.cashCredit.toSql()},
         {QStringLiteral(":cb"), after.cash.toSql()},
         {QStringLiteral(":bd"), e.bankDebit.toSql()},
         {QStringLiteral(":bc"), e.bankCredit.toSql()},
         {QStringLiteral(":bb"), after.bank.toSql()},
         {QStringLiteral(":op"), Session::opId()}});
    writeBalance(after);
    Session::log(kMenu, QStringLiteral("出纳记账成功"));
    t.commit();
    return StoreResult::done(id);
}

StoreResult correct(qint64 id, const QString &project, const QString &remark, int payway)
{
    const QString p = Text::trim(project);
    if (p.isEmpty())
        return StoreResult::refused(QStringLiteral("请输入项目名称!!"), QStringLiteral("project"));
    if (!CashierPayway::all().contains(payway))
        return StoreResult::refused(QStringLiteral("请选择付款方式!!"), QStringLiteral("payway"));
    if (id == BalanceRowId)
        return StoreResult::gone();
    Transaction t(QStringLiteral("出纳信息修改"));
    const int n = DM.execute(QStringLiteral("update z_recivepay set remark=:r,project=:p,payway=:w where id=:id"),
                             {{QStringLiteral(":r"), Text::trim(remark)},
                              {QStringLiteral(":p"), p},
                              {QStringLiteral(":w"), payway},
                              {QStringLiteral(":id"), id}});
    // No row had this id, for instance because another program deleted the entry; the return comes
    // before the log row.
    if (n == 0)
        return StoreResult::gone();
    Session::log(kMenu, QStringLiteral("修改出纳记录:%1成功").arg(id));
    t.commit();
    return StoreResult::done(id);
}

StoreResult remove(qint64 id)
{
    // Deleting the balance row would make every later add() and remove() refuse.
    if (id == BalanceRowId)
        return StoreResult::gone();
    Transaction t(QStringLiteral("删除出纳记录"));
    // The entry's amounts as stored, read under the write lock.
    const QList<QSqlRecord> rows =
        DM.rows(QStringLiteral("select c_debit,c_credit,b_debit,b_credit from z_recivepay where id=:id"),
                {{QStringLiteral(":id"), id}});
    if (rows.isEmpty())
        return StoreResult::gone();
    const QSqlRecord &r = rows.first();
    // The net movement, debit less credit. Taking it off undoes the entry: a cash credit of 30.00
    // gives -30.00, and 70.00 less -30.00 is 100.00 again.
    const Money cash = Money::fromSql(r.value(0)) - Money::fromSql(r.value(1));
    const Money bank = Money::fromSql(r.value(2)) - Money::fromSql(r.value(3));
    const auto before = storedBalance();
    if (!before)
        return missingBalanceRow();
    const CashierBalance after{before->cash - cash, before->bank - bank};
    if (!inRange(after.cash) || !inRange(after.bank))
        return StoreResult::refused(QStringLiteral("余额将超出金额范围，没有删除"));

    // Later means a larger id. If entry 30 took out 30.00 and left 70.00, and entry 31 added 5.00
    // and left 75.00, deleting 30 turns 31's balance into 105.00. Rounding to two places keeps the
    // results on whole fen should the database subtract in floating point. The balance row is
    // passed over here, as writeBalance() sets it.
    DM.execute(QStringLiteral("delete from z_recivepay where id=:id"), {{QStringLiteral(":id"), id}});
    // Every later entry's balances were reached through this one: they lose
    // its amount too, so each entry still shows the balances after it.
    if (!cash.isZero() || !bank.isZero())
        DM.execute(QStringLiteral("update z_recivepay set c_blance=round(c_blance-:c,2),b_blance=round(b_blance-:b,2) "
                                  "where id>:id and id<>:bal"),
                   {{QStringLiteral(":c"), cash.toSql()},
                    {QStringLiteral(":b"), bank.toSql()},
                    {QStringLiteral(":id"), id},
                    {QStringLiteral(":bal"), BalanceRowId}});
    writeBalance(after);
    Session::log(kMenu, QStringLiteral("删除出纳记录:%1成功").arg(id));
    t.commit();
    return StoreResult::done(id);
}

} // namespace CashierStore
