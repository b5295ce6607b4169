/*
 * Writes a booked care service and its outstanding fee item as a pair, each change running inside
 * one named transaction. add() inserts the service first and ties the fee item to it by the new
 * id; modify() and remove() look at the paid flag before touching anything, because a paid service
 * keeps its terms. A write that succeeds announces both tables and then commits, while a refusal
 * or a missing service leaves before either step. The cycle helpers supply the codes, factors and
 * end dates that the entry dialog works with.
 */
#include "CareServiceStore.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Session.h"
#include <QSqlRecord>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Names both tables because a service and its fee item change together. The writers call it just
// before the commit, so paths that return early announce nothing.
void announce()
{
    DataBus::notifyChanged(QStringLiteral("elder_spec_service"));
    DataBus::notifyChanged(QStringLiteral("elder_handin_fee"));
}
}

// The position in this list is the stored service_flag, so the order has to follow
// ServiceState::Value: "结束" stands at index 1, which is Ended.
const QStringList &ServiceState::texts()
{
    static const QStringList t{QStringLiteral("增加"), QStringLiteral("结束"), QStringLiteral("中止")};
    return t;
}

const QStringList &ServiceCycle::texts()
{
    static const QStringList t{QStringLiteral("天"), QStringLiteral("周"), QStringLiteral("月"), QStringLiteral("年")};
    return t;
}

// The match is exact, so "月" gives 2 while "月" with a trailing blank gives -1.
int ServiceCycle::fromText(const QString &text) { return int(texts().indexOf(text)); }

// Scales a one-day price to the cycle: 20 a day becomes 140 for a week, 600 for a month and 7300
// for a year. A month counts 30 days here whatever its real length, whereas endDate() moves by the
// calendar.
int ServiceCycle::multiplier(int cycle)
{
    switch (cycle) {
    case Day: return 1;
    case Week: return 7;
    case Month: return 30;
    case Year: return 365;
    default: return 0;
    }
}

// addMonths() falls back to the last day of a shorter month, so one month from 2024-01-31 is
// 2024-02-29. Day and any code outside the list return the start itself, so a one-day service
// begins and ends on the same date.
QDate ServiceCycle::endDate(int cycle, const QDate &start)
{
    switch (cycle) {
    case Week: return start.addDays(7);
    case Month: return start.addMonths(1);
    case Year: return start.addMonths(12);
    default: return start;
    }
}

qint64 CareServiceStore::add(const CareService &s)
{
    Transaction t(QStringLiteral("特殊服务"));
    // Both flags are written as 0 here, whatever state the caller put in s. The returned id is
    // needed below as the fee item's spec_id.
    const qint64 id = DM.insert(
        QStringLiteral("insert into elder_spec_service(elder_id,service_item,price,remark,service_date,end_date,"
                       "service_flag,valid_flag,input_id,cycle) values(:e,:i,:p,:r,:s,:d,0,0,:op,:c)"),
        {{":e", s.elderId}, {":i", s.item}, {":p", s.price.toSql()}, {":r", s.remark}, {":s", s.start.toString(kDate)},
         {":d", s.end.toString(kDate)}, {":op", Session::opId()}, {":c", s.cycle}});
    // The price goes in twice, as fee_sum and as cycle_fee.
    DM.insert(QStringLiteral("insert into elder_handin_fee(spec_id,elder_id,fee_type,fee_item,fee_sum,input_id,"
                             "elder_name,con_code,start_date,end_date,cycle_fee) "
                             "values(:id,:e,2,:i,:p,:op,:n,:c,:s,:d,:p)"),
              {{":id", id}, {":e", s.elderId}, {":i", s.item}, {":p", s.price.toSql()}, {":op", Session::opId()},
               {":n", s.elderName}, {":c", s.contract}, {":s", s.start.toString(kDate)}, {":d", s.end.toString(kDate)}});
    announce();
    t.commit();
    return id;
}

bool CareServiceStore::modify(const CareService &s)
{
    Transaction t(QStringLiteral("特殊服务"));
    // A paid service keeps what was paid for: only its state and remark change.
    if (isPaid(s.id)) {
        // Paid meanwhile (another program took the payment after this dialog
        // read the service): what was paid for is not changed behind it.
        const auto rows = DM.rows(QStringLiteral("select elder_id,service_item,price,service_date,end_date,cycle "
                                                 "from elder_spec_service where id=:id"),
                                  {{":id", s.id}});
        if (rows.isEmpty())
            return false;
        const QSqlRecord &r = rows.first();
        // When the dialog already showed the service as paid, its terms were locked and the
        // comparison is skipped. Otherwise one differing term is enough to refuse: a price of 300
        // changed to 350 while the payment came in throws here, before anything is written.
        if (!s.shownPaid && (r.value("elder_id").toLongLong() != s.elderId || r.value("service_item").toString() != s.item
            || Money::fromSql(r.value("price")) != s.price || r.value("service_date").toString() != s.start.toString(kDate)
            || r.value("end_date").toString() != s.end.toString(kDate) || r.value("cycle").toInt() != s.cycle))
            throw SaveRefused(QStringLiteral("该服务已经交费，只能修改状态和备注；本次修改没有保存"), QStringLiteral("金        额"));
        if (DM.execute(QStringLiteral("update elder_spec_service set remark=:r,service_flag=:f where id=:id"),
                       {{":r", s.remark}, {":f", s.state}, {":id", s.id}}) != 1)
            return false;
        announce();
        t.commit();
        return true;
    }
    // No row updated means that the service is gone, so the method leaves before the fee item is
    // touched.
    if (DM.execute(QStringLiteral("update elder_spec_service set elder_id=:e,service_item=:i,price=:p,remark=:r,"
                                  "service_date=:s,end_date=:d,service_flag=:f,cycle=:c where id=:id"),
                   {{":e", s.elderId}, {":i", s.item}, {":p", s.price.toSql()}, {":r", s.remark},
                    {":s", s.start.toString(kDate)}, {":d", s.end.toString(kDate)}, {":f", s.state}, {":c", s.cycle},
                    {":id", s.id}}) == 0)
        return false;
    DM.execute(QStringLiteral("update elder_handin_fee set elder_id=:e,fee_item=:i,fee_sum=:p,elder_name=:n,con_code=:c,"
                              "start_date=:s,end_date=:d,cycle_fee=:p where spec_id=:id and fee_type=2"),
               {{":e", s.elderId}, {":i", s.item}, {":p", s.price.toSql()}, {":n", s.elderName}, {":c", s.contract},
                {":s", s.start.toString(kDate)}, {":d", s.end.toString(kDate)}, {":id", s.id}});
    announce();
    t.commit();
    return true;
}

// A null flag counts as unpaid. A missing service gives an invalid value, which toInt() turns into
// 0, so it is reported as unpaid too.
bool CareServiceStore::isPaid(qint64 id)
{
    return DM.scalar(QStringLiteral("select ifnull(valid_flag,0) from elder_spec_service where id=:id"), {{":id", id}})
               .toInt() == 1;
}

CareServiceStore::RemoveResult CareServiceStore::remove(qint64 id)
{
    Transaction t(QStringLiteral("特殊服务"));
    // Read directly rather than through isPaid(), which answers false both for an unpaid and for a
    // missing service; here the two need different results.
    const QVariant paid =
        DM.scalar(QStringLiteral("select ifnull(valid_flag,0) from elder_spec_service where id=:id"), {{":id", id}});
    if (!paid.isValid())
        return RemoveResult::Gone;
    if (paid.toInt() == 1)
        return RemoveResult::Paid;
    // The service's outstanding item goes with it: nobody can pay for a
    // service that no longer exists.
    DM.execute(QStringLiteral("delete from elder_handin_fee where spec_id=:id and fee_type=2"), {{":id", id}});
    if (DM.execute(QStringLiteral("delete from elder_spec_service where id=:id"), {{":id", id}}) != 1)
        return RemoveResult::Gone;
    announce();
    t.commit();
    return RemoveResult::Removed;
}
