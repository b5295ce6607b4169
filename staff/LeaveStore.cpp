#include "LeaveStore.h"
#include "core/DataBus.h"
#include "core/Database.h"

namespace {
QString moment(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

SqlParams params(const LeaveStore::Entry &e)
{
    return {{QStringLiteral(":c"), e.cause},
            {QStringLiteral(":r"), e.remark},
            {QStringLiteral(":s"), e.kind},
            {QStringLiteral(":b"), moment(e.start)},
            {QStringLiteral(":e"), moment(e.end)}};
}
}

namespace LeaveStore {
QString refusal(const Entry &e)
{
    if (e.end < e.start)
        return QStringLiteral("结束时间不能早于开始时间");
    return {};
}

qint64 add(const Entry &e)
{
    if (!refusal(e).isEmpty())
        return 0;
    Transaction t;
    // The employee is read inside the save: one deleted meanwhile gets no entry.
    if (DM.scalar(QStringLiteral("select count(*) from emp_base_info where id=:id"), {{QStringLiteral(":id"), e.empId}})
            .toInt()
        == 0)
        return 0;
    SqlParams p = params(e);
    p.append({QStringLiteral(":emp"), e.empId});
    const qint64 id = DM.insert(QStringLiteral("insert into emp_leave(emp_id,cause,remark,state,leave_date,resum_date) "
                                               "values(:emp,:c,:r,:s,:b,:e)"),
                                p);
    DataBus::notifyChanged(Table);
    t.commit();
    return id;
}

bool change(qint64 id, const Entry &e)
{
    if (!refusal(e).isEmpty())
        return false;
    Transaction t;
    SqlParams p = params(e);
    p.append({QStringLiteral(":id"), id});
    if (DM.execute(QStringLiteral("update emp_leave set cause=:c,remark=:r,state=:s,leave_date=:b,resum_date=:e "
                                  "where id=:id"),
                   p)
        == 0)
        return false;
    DataBus::notifyChanged(Table);
    t.commit();
    return true;
}
}
