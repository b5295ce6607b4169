/*
 * Books movements on a resident's deposit account. book() reads the balance inside a transaction,
 * works out the next one by the kind of movement, and inserts a row that carries it, so the
 * following booking starts from that row. depositOrWithdraw() wraps book() and an operator-log
 * entry in an outer transaction. Amounts are checked before the arithmetic and the resulting
 * balance before the insert, so a refused booking writes no movement.
 */
#include "ElderBankStore.h"
#include "codes/AccountTypes.h"
#include "codes/ReadRules.h"
#include "core/DataBus.h"
#include "core/Session.h"
#include <QSqlRecord>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

QVariant textOrNull(const QString &s)
{
    // Only a null string becomes NULL; an empty but non-null one is stored as ''.
    return s.isNull() ? QVariant() : QVariant(s);
}
}

const QStringList &BankMoveKinds::texts()
{
    // The position is the stored "hand_flag", so the order must follow BankMoveKind: 3 gives
    // "退住结算".
    static const QStringList t{QStringLiteral("消费"), QStringLiteral("取款"), QStringLiteral("存款"),
                               QStringLiteral("退住结算"), QStringLiteral("退伙食费")};
    return t;
}

QString BankMoveKinds::text(int kind)
{
    return kind >= 0 && kind < texts().size() ? texts().at(kind) : QString();
}

Money ElderBankStore::balance(qint64 elderId)
{
    return BankReads::balance(elderId);
}

Money ElderBankStore::book(qint64 elderId, BankMoveKind kind, Money amount, const BankMoveDetails &d)
{
    if ((kind == BankMoveKind::Deposit || kind == BankMoveKind::Withdrawal) && amount <= Money())
        throw BankRefused(QStringLiteral("存取款金额必须大于0"));

    // Limits the size in either direction before it is added or subtracted. Zero and negative
    // amounts pass here for the kinds the check above leaves alone.
    if (amount.isNegative() ? -amount.fen() > Money::MaxFen : amount.fen() > Money::MaxFen)
        throw SaveRefused(QStringLiteral("“存取款金额”超出范围，没有保存"), QStringLiteral("存取款金额"));
    Transaction t(QStringLiteral("老人银行"));
    // The balance on disk now, under the write lock: a movement another
    // program saved since the window showed its balance is counted.
    const Money before = balance(elderId);
    // Stays empty for a settlement, which stores NULL as the balance and makes the function return
    // 0.
    std::optional<Money> after;
    QVariant cashType = d.cashType >= 0 ? QVariant(d.cashType) : QVariant();
    switch (kind) {
    case BankMoveKind::Deposit: after = before + amount; break;
    case BankMoveKind::Withdrawal: after = before - amount; break;
    // A fee payment comes out of the account by definition, so the means is set here whatever the
    // caller passed.
    case BankMoveKind::FeePaid:
        after = before - amount;
        cashType = int(PayMeans::ElderBank);
        break;
    // A refund paid another way still gets a row. It repeats the old balance, because the newest
    // row is the one the balance is read from.
    case BankMoveKind::FoodRefund: after = d.cashType == PayMeans::ElderBank ? before + amount : before; break;
    case BankMoveKind::Settlement: cashType = QVariant(); break;
    }
    // Only the size is limited: withdrawing 300 from 100 gives -200 and is accepted.
    if (after && (after->fen() > Money::MaxFen || after->fen() < -Money::MaxFen))
        throw SaveRefused(QStringLiteral("余款将超出金额范围，没有保存"), QStringLiteral("余        款"));

    QString name = d.elderName, contract = d.conCode;
    // The resident is looked up only when a detail is missing, and a value the caller gave is
    // kept.
    if (name.isEmpty() || contract.isEmpty()) {
        const auto rows = DM.rows(QStringLiteral("select oldername,contract from elder_base_info where id=:e"),
                                  {{":e", elderId}});
        if (!rows.isEmpty()) {
            if (name.isEmpty())
                name = rows.first().value(0).toString();
            if (contract.isEmpty())
                contract = rows.first().value(1).toString();
        }
    }

    // The stamp orders the movements (the balance rule takes the newest), so
    // it is never earlier than the resident's newest one: a clock set back,
    // or another workstation's fast clock, cannot put this movement behind a
    // row whose balance it follows.
    DM.insert(QStringLiteral("insert into elder_bank(elder_id,elder_name,con_code,fee_sum,real_fee,hand_flag,else_fee,"
                             "cash_type,act_man,act_date,relation,remark,input_id,input_date) "
                             "values(:e,:n,:c,:fs,:rf,:k,:ef,:ct,:am,:ad,:rel,:rm,:op,"
                             "max(strftime('%Y-%m-%d %H:%M:%f','now','localtime'),ifnull((select strftime('%Y-%m-%d %H:%M:%f',"
                             "max(input_date),'+0.001 seconds') from elder_bank where elder_id=:e),'')))"),
              {{":e", elderId},
               {":n", textOrNull(name)},
               {":c", textOrNull(contract)},
               {":fs", d.feeSum.value_or(amount).toSql()},
               {":rf", amount.toSql()},
               {":k", int(kind)},
               {":ef", after ? after->toSql() : QVariant()},
               {":ct", cashType},
               {":am", textOrNull(d.actMan)},
               {":ad", d.actDate.isValid() ? QVariant(d.actDate.toString(kDate)) : QVariant()},
               {":rel", textOrNull(d.relation)},
               {":rm", textOrNull(d.remark)},
               {":op", Session::opId()}});
    DataBus::notifyChanged(QStringLiteral("elder_bank"));
    t.commit();
    return after.value_or(Money());
}

Money ElderBankStore::depositOrWithdraw(qint64 elderId, BankMoveKind kind, Money amount, const BankMoveDetails &d)
{
    // The other kinds have their own balance rules and are not booked through this entry.
    if (kind != BankMoveKind::Deposit && kind != BankMoveKind::Withdrawal)
        throw BankRefused(QStringLiteral("请选择存取款"));
    // Opened before book() so that the movement and its log row are committed together or not at
    // all.
    Transaction t(kind == BankMoveKind::Deposit ? QStringLiteral("存款") : QStringLiteral("取款"));
    const Money after = book(elderId, kind, amount, d);
    Session::log(QStringLiteral("老人银行"), QStringLiteral("给老人") + d.elderName +
                                                (kind == BankMoveKind::Deposit ? QStringLiteral("存款成功")
                                                                               : QStringLiteral("取款成功")));
    t.commit();
    return after;
}
