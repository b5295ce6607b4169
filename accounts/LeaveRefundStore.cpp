/*
 * Refunds the meal money of a resident's long leave and reads a leave for display. A payment reads
 * the leave, tests it, claims it with a conditional update, then books the bank movement and the
 * log row, and commits last. Each refusal returns before the commit, so the order of these steps
 * must stay.
 */
#include "LeaveRefundStore.h"
#include "ElderBankStore.h"
#include "codes/AccountTypes.h"
#include "codes/LeaveRules.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Session.h"
#include <QSqlRecord>

StoreResult LeaveRefundStore::pay(const Refund &r)
{
    Transaction t(QStringLiteral("退伙食费"));
    const auto rows = DM.rows(QStringLiteral("select elder_id,leave_flag,back_flag,leave_num from elder_leave where id=:id"),
                              {{":id", r.leaveId}});
    if (rows.isEmpty())
        return StoreResult::gone();
    const QSqlRecord &l = rows.first();
    const QString no = LeaveRules::refusal(l.value("leave_flag").toInt(), l.value("back_flag").toInt(),
                                           l.value("leave_num").toInt());
    if (!no.isEmpty())
        return StoreResult::refused(no);
    // Zero passes: a refund of 0 still marks the leave and books a movement.
    if (r.actual.isNegative() || r.needed.isNegative())
        return StoreResult::refused(QStringLiteral("金额不对!"));
    const qint64 elderId = l.value("elder_id").toLongLong();
    const QString now = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The condition back_flag=0 decides who pays: when another window marks the leave after the
    // read above, no row matches, n is 0 and nothing is booked.
    const int n = DM.execute(QStringLiteral("update elder_leave set back_flag=1,back_sum=:s,back_id=:op,back_time=:t "
                                            "where id=:id and back_flag=0"),
                             {{":s", r.actual.toSql()}, {":op", Session::opId()}, {":t", now}, {":id", r.leaveId}});
    if (n == 0)
        return StoreResult::refused(QStringLiteral("已经退过款了!"));
    BankMoveDetails d;
    d.elderName = r.elderName;
    d.conCode = r.contract;
    d.cashType = r.means;
    d.actDate = Clock::today();
    // The needed amount travels beside the actual one: 300 needed and 280 paid hands over both.
    d.feeSum = r.needed;
    ElderBankStore::book(elderId, BankMoveKind::FoodRefund, r.actual, d);
    Session::log(QStringLiteral("长假退伙食费"),
                 QStringLiteral("给老人") + r.elderName + QStringLiteral("退伙食费") + r.actual.toString() + QStringLiteral("元"));
    t.commit();
    return StoreResult::done(r.leaveId);
}

std::optional<LeaveRefundStore::Leave> LeaveRefundStore::leave(qint64 leaveId)
{
    // The left join keeps a leave whose resident row is missing; name and contract are then empty.
    const auto rows = DM.rows(QStringLiteral("select a.elder_id,a.leave_num,a.leave_date,b.oldername,b.contract "
                                             "from elder_leave a left join elder_base_info b on a.elder_id=b.id where a.id=:id"),
                              {{":id", leaveId}});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    Leave l;
    l.elderId = r.value("elder_id").toLongLong();
    l.days = r.value("leave_num").toInt();
    // The first ten characters are the day, so a stored time is cut off; other text gives an
    // invalid date.
    l.start = QDate::fromString(r.value("leave_date").toString().left(10), QStringLiteral("yyyy-MM-dd"));
    l.name = r.value("oldername").toString();
    l.contract = r.value("contract").toString();
    return l;
}
