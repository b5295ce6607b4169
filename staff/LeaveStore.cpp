/*
 * Adds, changes and deletes rows of emp_leave and reports each outcome as a StoreResult. The two
 * writes that carry times test their order first, before a Transaction is opened, and then build
 * on one shared parameter list. A path that returns before commit() leaves its transaction
 * uncommitted.
 */
#include "LeaveStore.h"
#include "core/Database.h"

namespace {
// Times are written to the second. An end of 09:00:00.700 is stored as 09:00:00, while
// endsBeforeStart compares the values with their milliseconds.
QString moment(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Holds the placeholders that insert and update have in common. Each caller appends its own key,
// :emp or :id, so a name changed here must change in both statements.
SqlParams params(const LeaveStore::Entry &e)
{
    return {{QStringLiteral(":c"), e.cause},
            {QStringLiteral(":r"), e.remark},
            {QStringLiteral(":s"), e.kind},
            {QStringLiteral(":b"), moment(e.start)},
            {QStringLiteral(":e"), moment(e.end)}};
}

// An entry may be of no length, never of a negative one.
bool endsBeforeStart(const LeaveStore::Entry &e) { return e.end < e.start; }
StoreResult endRefused()
{
    return StoreResult::refused(QStringLiteral("结束时间不能早于开始时间"), QStringLiteral("resum_date"));
}
}

namespace LeaveStore {
StoreResult add(const Entry &e)
{
    if (endsBeforeStart(e))
        return endRefused();
    Transaction t;
    // The employee is read inside the save: one deleted meanwhile gets no entry.
    if (DM.scalar(QStringLiteral("select count(*) from emp_base_info where id=:id"), {{QStringLiteral(":id"), e.empId}})
            .toInt()
        == 0)
        return StoreResult::refused(QStringLiteral("该员工资料已不存在"), QStringLiteral("emp_id"));
    SqlParams p = params(e);
    p.append({QStringLiteral(":emp"), e.empId});
    const qint64 id = DM.insert(QStringLiteral("insert into emp_leave(emp_id,cause,remark,state,leave_date,resum_date) "
                                               "values(:emp,:c,:r,:s,:b,:e)"),
                                p);
    t.commit();
    return StoreResult::done(id);
}

StoreResult change(qint64 id, const Entry &e)
{
    if (endsBeforeStart(e))
        return endRefused();
    Transaction t;
    SqlParams p = params(e);
    p.append({QStringLiteral(":id"), id});
    // emp_id is not in the set list, so e.empId is ignored here. The row count n decides the
    // result.
    const int n = DM.execute(QStringLiteral("update emp_leave set cause=:c,remark=:r,state=:s,leave_date=:b,resum_date=:e "
                                            "where id=:id"),
                             p);
    t.commit();
    return StoreResult::changed(n, id);
}

StoreResult remove(qint64 id)
{
    Transaction t;
    const int n = DM.execute(QStringLiteral("delete from emp_leave where id=:id"), {{QStringLiteral(":id"), id}});
    t.commit();
    return StoreResult::changed(n, id);
}
}
