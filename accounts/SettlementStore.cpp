/*
 * Settles a moved-out resident by copying fee items into draft rows of elder_handin_back, pricing
 * what is refunded or deducted, and saving the result at once. draw() starts the cycle and returns
 * a SettlementDraft; appendMonth() can add a draft, outcome() and due() only calculate, and save()
 * turns drafts into settled rows and books the bank movement. delete_flag carries the state: 0 is
 * a draft, which draw() and discard() may delete, and 1 is settled, which they leave alone. The
 * balance, monthFirst and sourceMark from draw() must reach save() unaltered, because save() reads
 * the same things again and refuses on a difference.
 */
#include "SettlementStore.h"
#include "ElderBankStore.h"
#include "codes/AccountTypes.h"
#include "core/Database.h"
#include "core/Clock.h"
#include "core/Session.h"
#include <QSqlRecord>
#include <QStringList>

namespace {
// Text in this form sorts in calendar order, which the end_date comparisons in sourceMark() and
// draw() rely on.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// A stored day or moment: "yyyy-MM-dd", with " HH:mm:ss" and milliseconds or not.
QDateTime moment(const QString &stored)
{
    // Text that cannot be read as a day or time ends as an invalid QDateTime, which outcome()
    // tests before it splits an item.
    const QString s = stored.trimmed();
    const QDate day = QDate::fromString(s.left(10), kDate);
    if (!day.isValid())
        return {};
    // A day stored without a time stands for its midnight: an end of "2024-03-31" is already past
    // at noon that day, "2024-03-31 23:59:59.999" is not.
    QTime time(0, 0);
    if (s.size() > 10) {
        const QString rest = s.mid(11);
        // The longest form is tried first: "08:30:00" fails here and passes the second pattern,
        // "08:30" passes the third.
        time = QTime::fromString(rest.left(12), QStringLiteral("HH:mm:ss.zzz"));
        if (!time.isValid())
            time = QTime::fromString(rest.left(8), QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(rest.left(5), QStringLiteral("HH:mm"));
        if (!time.isValid())
            return {};
    }
    return QDateTime(day, time);
}

// Whole days between two moments, the fraction dropped.
qint64 wholeDays(const QDateTime &a, const QDateTime &b)
{
    // The distance is absolute, so swapped moments give the same count. outcome() therefore has to
    // rule out a past end or a future start before it counts the part.
    return qAbs(a.msecsTo(b)) / (24LL * 3600 * 1000);
}

// The amount in whole yuan, halves to the even neighbour.
qint64 wholeYuanHalfEven(Money m)
{
    // Works on the magnitude and puts the sign back last, so both signs round alike: 2.50 gives 2,
    // 3.50 gives 4, -3.50 gives -4 and 2.51 gives 3.
    const qint64 fen = m.fen();
    const qint64 sign = fen < 0 ? -1 : 1;
    const qint64 a = fen < 0 ? -fen : fen;
    qint64 q = a / 100;
    const qint64 r = a % 100;
    if (r > 50 || (r == 50 && (q % 2) == 1))
        ++q;
    return sign * q;
}

// Every item the settlement draws from, with what could change it: an item
// paid, waived, re-priced, added or removed by another window since the
// drafts were drawn gives another mark.
QString sourceMark(qint64 elderId, const QDate &monthFirst)
{
    // The two selections must stay the same as those of the two inserts in draw(); otherwise the
    // mark would miss a drawn item or react to one that was not drawn. The fixed order makes equal
    // data give equal text.
    QStringList parts;
    QSqlQuery q = DM.exec(QStringLiteral("select 'f',id,ifnull(hand_flag,-1),fee_sum from elder_handin_fee where elder_id=:e "
                                         "and fee_type<>5 union all select 'a',id,0,fee_sum from elder_handin_all where "
                                         "elder_id=:e and (fee_type between 1 and 3 or (fee_type=0 and "
                                         "substr(end_date,1,10)>=:m)) order by 1,2"),
                          {{":e", elderId}, {":m", monthFirst.toString(kDate)}});
    // One entry reads like "f12:-1:5000": table letter, id, hand_flag, amount in fen. The letter
    // keeps equal ids of the two tables apart, and -1 keeps an undecided item distinct from flag
    // 0.
    while (q.next())
        parts << QStringLiteral("%1%2:%3:%4")
                     .arg(q.value(0).toString())
                     .arg(q.value(1).toLongLong())
                     .arg(q.value(2).toLongLong())
                     .arg(Money::fromSql(q.value(3)).fen());
    return parts.join(QLatin1Char(','));
}

QList<SettlementItem> drafts(qint64 elderId)
{
    QList<SettlementItem> out;
    // Only rows still in draft are read, so settled rows of the same resident do not come back
    // into a new window.
    QSqlQuery q = DM.exec(QStringLiteral("select id,fee_type,fee_item,fee_sum,hand_flag,start_date,end_date,cycle_fee,remark,"
                                         "back_flag,back_fee from elder_handin_back where elder_id=:e and delete_flag=0 "
                                         "order by id"),
                          {{":e", elderId}});
    while (q.next()) {
        SettlementItem it;
        it.id = q.value(0).toLongLong();
        it.feeType = q.value(1).toInt();
        it.feeItem = q.value(2).toString();
        it.sum = Money::fromSql(q.value(3));
        // A null flag leaves status empty instead of 0, which would make an undecided item look
        // paid to outcome().
        if (!q.value(4).isNull())
            it.status = q.value(4).toInt();
        it.startDate = q.value(5).toString();
        it.endDate = q.value(6).toString();
        it.cycleFee = Money::fromSql(q.value(7));
        it.remark = q.value(8).toString();
        it.action = q.value(9).isNull() ? int(SettleAction::NotChosen) : q.value(9).toInt();
        it.backFee = Money::fromSql(q.value(10));
        out << it;
    }
    return out;
}

QString idList(const QList<qint64> &ids)
{
    // The ids are integers, so they can be joined straight into an "in (...)" list without
    // quoting.
    QStringList s;
    for (qint64 id : ids)
        s << QString::number(id);
    return s.join(QLatin1Char(','));
}
} // namespace

QString SettleAction::text(int action)
{
    // NotChosen and unknown values give an empty text, so a row without a decision shows no
    // choice.
    switch (action) {
    case Keep: return QStringLiteral("不退");
    case RefundAll: return QStringLiteral("全部退");
    case RefundPart: return QStringLiteral("部分退");
    case DeductAll: return QStringLiteral("全部扣");
    case DeductPart: return QStringLiteral("部分扣");
    default: return {};
    }
}

QString SettlementStore::openRefusal(qint64 elderId)
{
    // A missing resident and a null instate are refused just like a state of 1 or less.
    const QVariant state =
        DM.scalar(QStringLiteral("select instate from elder_base_info where id=:e"), {{":e", elderId}});
    if (!state.isValid() || state.isNull() || state.toInt() <= 1)
        return QStringLiteral("没办理退住手续，不能结算");
    // One elder_bank row with hand_flag 3 is enough to count the resident as settled.
    if (DM.scalar(QStringLiteral("select count(*) from elder_bank where elder_id=:e and hand_flag=3"), {{":e", elderId}})
            .toInt() > 0)
        return QStringLiteral("已经结算过了，不能重复结算");
    return {};
}

SettlementDraft SettlementStore::draw(qint64 elderId)
{
    SettlementDraft d;
    // Clearing, copying, marking and reading back share one transaction, so the mark and the
    // balance describe the same data as the drafts.
    Transaction t(QStringLiteral("退住结算"));
    if (auto r = FeeStore::resident(elderId))
        d.resident = *r;
    const QDate today = Clock::today();
    // Kept in the draft because save() must select with the same month: a window left open past
    // midnight on the last day of a month would otherwise compare two different selections.
    d.monthFirst = QDate(today.year(), today.month(), 1);
    d.balance = ElderBankStore::balance(elderId);
    d.nextMonth = FeeStore::nextMonth(elderId);

    // Drafts of a settlement that ended without closing its window would show
    // every item twice.
    DM.execute(QStringLiteral("delete from elder_handin_back where elder_id=:e and delete_flag=0"), {{":e", elderId}});
    const SqlParams p{{":e", elderId}, {":op", Session::opId()}, {":m", d.monthFirst.toString(kDate)}};
    DM.execute(QStringLiteral("insert into elder_handin_back(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,hand_flag,"
                              "start_date,end_date,cycle_fee,remark,input_id) select elder_id,elder_name,con_code,fee_type,"
                              "fee_item,fee_sum,hand_flag,start_date,end_date,cycle_fee,remark,:op from elder_handin_fee "
                              "where elder_id=:e and fee_type<>5 order by id"),
               {{":e", elderId}, {":op", Session::opId()}});
    // These rows get a literal 0 as hand_flag, which lets outcome() offer a refund on them.
    // Monthly items are limited by the day part of end_date, so with a first day of 2024-03-01 an
    // item ending 2024-02-29 stays out and one ending 2024-03-31 comes in.
    DM.execute(QStringLiteral("insert into elder_handin_back(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,hand_flag,"
                              "start_date,end_date,cycle_fee,remark,input_id) select elder_id,elder_name,con_code,fee_type,"
                              "fee_item,fee_sum,0,start_date,end_date,cycle_fee,remark,:op from elder_handin_all "
                              "where elder_id=:e and (fee_type between 1 and 3 or (fee_type=0 and "
                              "substr(end_date,1,10)>=:m)) order by id"),
               p);
    // Taken from the source tables, not from the drafts, so a month appended later does not count
    // as a change.
    d.sourceMark = sourceMark(elderId, d.monthFirst);
    d.items = drafts(elderId);
    t.commit();
    return d;
}

SettlementItem SettlementStore::appendMonth(SettlementDraft &d)
{
    // The new row is returned but not added to d.items; the caller has to keep it and include it
    // in the decisions.
    const FeeResident &r = d.resident;
    if (r.monthFeeOutOfRange)
        throw SaveRefused(QStringLiteral("老人的“月费用”超出金额范围，不能追加月费用，请先在老人信息中改正"),
                          QStringLiteral("月费用"));
    // Any day in nextMonth works, since the range is rebuilt from its month: February 2024 gives
    // 2024-02-01 to 2024-02-29 23:59:59.999. The late end time keeps the last day inside the item
    // when outcome() compares moments.
    const QDate first(d.nextMonth.year(), d.nextMonth.month(), 1);
    const QDate last(first.year(), first.month(), first.daysInMonth());
    SettlementItem it;
    it.feeType = FeeKind::Month;
    it.feeItem = QStringLiteral("入住月费用");
    it.sum = r.monthFee;
    it.status = FeeItemFlag::AppendedMonth;
    it.startDate = first.toString(kDate);
    it.endDate = last.toString(kDate) + QStringLiteral(" 23:59:59.999");
    it.cycleFee = r.monthFee;
    it.remark = first.toString(kDate).left(7) + QStringLiteral("月份入住费");
    Transaction t(QStringLiteral("追加月费用"));
    // The literals 0 and 3 repeat the feeType and status set above and must change with them, or
    // the returned item would differ from its stored row.
    it.id = DM.insert(QStringLiteral("insert into elder_handin_back(elder_id,fee_type,fee_item,fee_sum,hand_flag,start_date,"
                                     "end_date,remark,elder_name,con_code,cycle_fee,input_id) values(:e,0,:i,:s,3,:sd,:ed,"
                                     ":rm,:n,:c,:s,:op)"),
                      {{":e", r.id},
                       {":i", it.feeItem},
                       {":s", r.monthFee.toSql()},
                       {":sd", it.startDate},
                       {":ed", it.endDate},
                       {":rm", it.remark},
                       {":n", r.name},
                       {":c", r.contract},
                       {":op", Session::opId()}});
    t.commit();
    // Moved on only after the commit, so an exception before it leaves the same month to be
    // appended again.
    d.nextMonth = first.addMonths(1);
    return it;
}

SettleOutcome SettlementStore::outcome(const SettlementItem &item, int action, const QDateTime &now)
{
    // Starts as "does not apply" with a zero amount; the cases below only change what differs.
    SettleOutcome o;
    // An item without a status is neither paid nor unpaid, so just Keep and NotChosen apply to it.
    const bool paid = item.status && *item.status == FeeItemFlag::Paid;
    const bool unpaid = item.status && *item.status >= FeeItemFlag::Waived;
    switch (action) {
    case SettleAction::Keep:
    case SettleAction::NotChosen:
        o.applies = true;
        return o;
    // backFee is filled even when the action does not fit, so callers must look at applies first.
    case SettleAction::RefundAll:
        o.applies = paid;
        o.backFee = item.sum;
        return o;
    case SettleAction::DeductAll:
        o.applies = unpaid;
        o.backFee = -item.sum;
        return o;
    case SettleAction::RefundPart:
    case SettleAction::DeductPart: {
        const bool refund = action == SettleAction::RefundPart;
        if (!(refund ? paid : unpaid))
            return o;
        // Both dates are needed for the ratio. If either is unreadable the row gets a refusal text
        // and applies stays false.
        const QDateTime start = moment(item.startDate), end = moment(item.endDate);
        if (!start.isValid() || !end.isValid()) {
            o.refusal = refund ? QStringLiteral("不能部分退") : QStringLiteral("不能部分扣");
            return o;
        }
        o.applies = true;
        // Nothing of the item falls after a past end, or up to a start still to come.
        if ((refund && now > end) || (!refund && now < start))
            return o;
        const qint64 part = refund ? wholeDays(now, end) : wholeDays(start, now);
        // For 3000 yuan over a 31-day month ending 23:59:59.999, the whole span counts 30 days. A
        // refund at 10:00 on the 21st has 10 whole days left: 3000 × 12 / 32 = 1125. A deduction
        // at that moment has 20 days behind it: 3000 × 22 / 32 = 2062, the half yuan cut off.
        // Multiplying first matters, since 12 / 32 alone is 0 in integers, and the added 2 keeps
        // the divisor above zero.
        const qint64 yuan = wholeYuanHalfEven(item.sum) * (part + 2) / (wholeDays(start, end) + 2);
        o.backFee = refund ? Money::fromYuan(yuan) : -Money::fromYuan(yuan);
        return o;
    }
    default:
        return o;
    }
}

Money SettlementStore::due(Money balance, const QList<Money> &backFees)
{
    // Deductions are negative, so a plain sum does: balance 100.00, refund 1125.00 and deduction
    // 500.00 give 725.00. The result is negative when deductions exceed the rest.
    Money sum = balance;
    for (const Money &m : backFees)
        sum += m;
    return sum;
}

StoreResult SettlementStore::save(const SettlementDraft &d, const QList<SettlementDecision> &decisions, Money due, Money paid)
{
    // Checked before the transaction opens because it needs no data. An amount of exactly MaxFen
    // passes, and the first one beyond it is named in the result.
    for (const auto &[amount, field] : {std::pair{due, QStringLiteral("应退金额")}, std::pair{paid, QStringLiteral("实退")}})
        if ((amount.isNegative() ? -amount.fen() : amount.fen()) > Money::MaxFen)
            return StoreResult::refused(QStringLiteral("“%1”超出范围，结算没有保存").arg(field), field);
    const qint64 e = d.resident.id;
    Transaction t(QStringLiteral("退住结算"));
    // Decided on what is on disk now, under the write lock: another program
    // may have settled this resident, paid or changed an item, or moved money
    // in the account since this window drew its drafts.
    if (const QString why = openRefusal(e); !why.isEmpty())
        return StoreResult::refused(why);
    // due was worked out from d.balance, so a moved balance would make the booked amount wrong.
    if (const Money now = ElderBankStore::balance(e); now != d.balance)
        return StoreResult::refused(QStringLiteral("老人银行余额已由%1变为%2，本次结算没有保存。\n请关闭结算窗口后重新打开，"
                                                   "按最新的余额结算。")
                                        .arg(d.balance.toShortString(), now.toShortString()));
    if (sourceMark(e, d.monthFirst) != d.sourceMark)
        return StoreResult::refused(QStringLiteral("老人的费用项目已被其他程序改变，本次结算没有保存。\n请关闭结算窗口后重新打开，"
                                                   "按最新的项目结算。"));
    int gone = 0;
    for (const SettlementDecision &s : decisions) {
        // The delete_flag=0 condition makes this a claim on the draft: a row that another window's
        // draw() removed, or that is already settled, matches nothing and is counted as gone.
        const int matched = DM.execute(QStringLiteral("update elder_handin_back set remark=:r,back_flag=:f,back_fee=:b,"
                                                      "delete_flag=1 where id=:id and elder_id=:e and delete_flag=0"),
                                       {{":r", s.remark},
                                        {":f", s.action},
                                        {":b", s.backFee.toSql()},
                                        {":id", s.id},
                                        {":e", e}});
        if (matched != 1)
            ++gone;
    }
    if (gone > 0)
        return StoreResult::refused(QStringLiteral("结算项目已被另一个结算窗口清除，本次结算没有保存。\n请关闭结算窗口后重新打开。"));

    // due is taken as given and not recomputed from the decisions, so the caller must pass the
    // figure that belongs to them.
    BankMoveDetails b;
    b.elderName = d.resident.name;
    b.conCode = d.resident.contract;
    b.feeSum = due;
    ElderBankStore::book(e, BankMoveKind::Settlement, paid, b);
    Session::log(QStringLiteral("退住结算"), QStringLiteral("退住老人") + d.resident.name);
    // Every refusal above returns before this point, which leaves the updated drafts as they were.
    t.commit();
    return StoreResult::done();
}

void SettlementStore::discard(qint64 elderId, const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    // Rows that save() has settled carry delete_flag 1 and survive, so the window can pass all its
    // ids on closing, saved or not.
    DM.execute(QStringLiteral("delete from elder_handin_back where elder_id=:e and delete_flag=0 and id in (%1)")
                   .arg(idList(ids)),
               {{":e", elderId}});
}
