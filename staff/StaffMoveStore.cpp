/*
 * Writes transfers and departures into the employee's own row of emp_base_info. The new department
 * and position are stored as dictionary ids but the old ones as names, so an old name stays as it
 * was recorded even if its dictionary entry is renamed later. A write is committed before its
 * StoreResult is built.
 */
#include "StaffMoveStore.h"
#include "StaffStore.h"
#include "codes/StaffCodes.h"
#include "core/Database.h"

namespace {
// Zero-padded, so 5 March 2024 becomes "2024-03-05" and the texts sort in date order; an invalid
// date gives an empty text.
QString isoDay(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
}

namespace StaffMoveStore {
StoreResult transfer(qint64 empId, qint64 deptId, qint64 posId, const QString &reason, const QDate &date)
{
    Transaction t;
    // The names the employee holds now, as the table says at the moment of the save.
    const QList<QSqlRecord> now = DM.rows(
        QStringLiteral("select (select name from dict_comm where id=e.dept) as dname,"
                       "(select name from dict_comm where id=e.pos) as pname from emp_base_info e where e.id=:id"),
        {{QStringLiteral(":id"), empId}});
    if (now.isEmpty())
        return StoreResult::gone();
    // The names must be read before this update overwrites dept and pos. A move from department 3
    // to 5 puts the name of 3 into olddept and 5 into dept; an id without a dictionary entry
    // leaves the old name empty.
    DM.execute(QStringLiteral("update emp_base_info set dept=:d,pos=:p,olddept=:od,oldpos=:op,movereason=:r,"
                              "update_date=:dt,movestate=1 where id=:id"),
               {{QStringLiteral(":d"), deptId},
                {QStringLiteral(":p"), posId},
                {QStringLiteral(":od"), now.first().value(0).toString()},
                {QStringLiteral(":op"), now.first().value(1).toString()},
                {QStringLiteral(":r"), reason},
                {QStringLiteral(":dt"), isoDay(date)},
                {QStringLiteral(":id"), empId}});
    t.commit();
    return StoreResult::done(empId);
}

StoreResult changeTransfer(qint64 empId, qint64 deptId, qint64 posId, const QString &reason, const QDate &date)
{
    Transaction t;
    const int n = DM.execute(QStringLiteral("update emp_base_info set dept=:d,pos=:p,movereason=:r,update_date=:dt,"
                                            "movestate=1 where id=:id"),
                             {{QStringLiteral(":d"), deptId},
                              {QStringLiteral(":p"), posId},
                              {QStringLiteral(":r"), reason},
                              {QStringLiteral(":dt"), isoDay(date)},
                              {QStringLiteral(":id"), empId}});
    t.commit();
    // n is 0 when no row has this id, which is how a deleted employee is noticed here without a
    // read beforehand.
    return StoreResult::changed(n, empId);
}

StoreResult depart(qint64 empId, const QDate &date, const QString &cause)
{
    Transaction t;
    // dept and pos are left alone, so the departures list can still show where the employee
    // worked.
    const int n = DM.execute(
        QStringLiteral("update emp_base_info set dimission_date=:dt,dimission_cause=:c,state=:s where id=:id"),
        {{QStringLiteral(":dt"), isoDay(date)},
         {QStringLiteral(":c"), cause},
         {QStringLiteral(":s"), int(StaffState::Left)},
         {QStringLiteral(":id"), empId}});
    t.commit();
    return StoreResult::changed(n, empId);
}
}
