/*
 * Applies bed changes, move-outs and leaves of absence to the resident, bed and leave tables. The
 * two bed operations share one pattern: read the resident, compare state and bed with what the
 * caller passed, then write, with freeBed deciding whether the old bed may be released. Refusals
 * return before the commit, and the log row is written ahead of it. The leave functions work on
 * elder_leave, and only addLeave looks at the resident's state first.
 */
#include "ResidentLifeStore.h"
#include "ResidentStore.h"
#include "codes/ReadRules.h"
#include "codes/ResidentTypes.h"
#include "core/Database.h"
#include "core/Session.h"
#include <QSqlRecord>

namespace {

// Dates are bound as text in this form, zero-padded. An invalid QDate would give an empty string,
// so returnLeave binds null in that case.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Other current residents on a bed: while there is one the bed stays as it is.
bool othersOnBed(qint64 bed, qint64 elderId)
{
    // Former residents keep their bed_id after moving out, so the condition for current residents
    // is what stops them from holding the bed. The resident being handled is left out by id, which
    // lets callers ask before or after updating that resident's row.
    const QString sql = QStringLiteral("select count(*) from elder_base_info where bed_id=:b and %1 and id<>:e")
                            .arg(ResidentReads::currentCondition());
    return DM.scalar(sql, {{":b", bed}, {":e", elderId}}).toInt() > 0;
}

void freeBed(qint64 bed, qint64 elderId)
{
    // A resident without a bed reads as bed 0, and then there is nothing to free.
    if (bed > 0 && !othersOnBed(bed, elderId))
        DM.execute(QStringLiteral("update dict_bed set state=:s where id=:b"), {{":s", BedState::free()}, {":b", bed}});
}

// The texts of a bed as the bed list shows them; a missing floor reads "0".
struct BedTexts
{
    QString zone, floor = QStringLiteral("0"), room, code;
};

// Reads the view first and falls back to the bed's own row. In the fallback zone and room stay
// empty and the floor stays "0".
BedTexts bedTexts(qint64 bed)
{
    BedTexts t;
    const auto rows = DM.rows(QStringLiteral("select zone_name,floor_cnt,room_code,bed_code from v_bed where bed_id=:b"),
                              {{":b", bed}});
    if (rows.isEmpty()) {
        // A bed whose room or building is gone still has its own code.
        t.code = DM.scalar(QStringLiteral("select name from dict_bed where id=:b"), {{":b", bed}}).toString();
        return t;
    }
    const QSqlRecord &r = rows.first();
    t.zone = r.value(0).toString();
    const QString floor = r.value(1).toString();
    if (!floor.isEmpty())
        t.floor = floor;
    t.room = r.value(2).toString();
    t.code = r.value(3).toString();
    return t;
}

QString bedMovedText() { return QStringLiteral("老人的床位已经变更，请重新打开后再操作"); }

} // namespace

// The checks run from the cheapest to the most specific, so each refusal names the first thing
// that stands in the way. Equal beds are answered before the transaction opens; past that point
// the old and the new bed are known to differ, and freeing one can't undo taking the other.
StoreResult ResidentLifeStore::changeBed(qint64 elderId, qint64 oldBedId, qint64 newBedId)
{
    if (newBedId <= 0)
        return StoreResult::refused(QStringLiteral("请选择新床位"), QStringLiteral("bed_id"));
    if (newBedId == oldBedId)
        return StoreResult::done(elderId);

    Transaction t(QStringLiteral("床位变更"));
    const auto res = DM.rows(QStringLiteral("select instate,bed_id,oldername,contract from elder_base_info where id=:e"),
                             {{":e", elderId}});
    if (res.isEmpty())
        return StoreResult::gone();
    const QSqlRecord &r = res.first();
    if (!ResidentState::isCurrent(r.value(0).toInt()))
        return StoreResult::refused(QStringLiteral("老人的状态不是入住或试住"));
    if (r.value(1).toLongLong() != oldBedId)
        return StoreResult::refused(bedMovedText(), QStringLiteral("bed_id"));
    if (!DM.scalar(QStringLiteral("select id from dict_bed where id=:b"), {{":b", newBedId}}).isValid())
        return StoreResult::refused(QStringLiteral("所选床位已不存在"), QStringLiteral("bed_id"));
    // Tested after the bed's existence, so a deleted bed gets its own message rather than this
    // one.
    if (ResidentStore::bedTaken(newBedId, elderId))
        return StoreResult::refused(QStringLiteral("已经有人使用"), QStringLiteral("bed_id"));

    const QString name = r.value(2).toString();
    const QString contract = r.value(3).toString();
    const BedTexts from = bedTexts(oldBedId);
    const BedTexts to = bedTexts(newBedId);

    // The resident still points at the old bed here; othersOnBed leaves this resident out, so the
    // bed can be freed before the move is written.
    freeBed(oldBedId, elderId);
    DM.execute(QStringLiteral("update dict_bed set state=:s where id=:b"), {{":s", BedState::used()}, {":b", newBedId}});
    DM.execute(QStringLiteral("update elder_base_info set bed_id=:n where id=:e and bed_id=:o"),
               {{":n", newBedId}, {":e", elderId}, {":o", oldBedId}});
    // The texts are stored beside the ids, so the history still reads as it did on the day when a
    // room or bed is renamed later.
    DM.insert(QStringLiteral("insert into chg_bed(oldbedid,newbedid,oldroom,newroom,oldfloor,newfloor,oldzone,newzone,"
                             "oldbedcode,newbedcode,input_id,elder_id,elder_name,elder_code) "
                             "values(:ob,:nb,:or,:nr,:of,:nf,:oz,:nz,:oc,:nc,:op,:e,:n,:c)"),
              {{":ob", oldBedId}, {":nb", newBedId}, {":or", from.room}, {":nr", to.room}, {":of", from.floor},
               {":nf", to.floor}, {":oz", from.zone}, {":nz", to.zone}, {":oc", from.code}, {":nc", to.code},
               {":op", Session::opId()}, {":e", elderId}, {":n", name}, {":c", contract}});
    Session::log(QStringLiteral("床位变更"), QStringLiteral("老人") + name + QStringLiteral("的床位"));
    t.commit();
    return StoreResult::done(elderId);
}

StoreResult ResidentLifeStore::moveOut(const MoveOut &m)
{
    // A range test: it needs the three move-out states to be numbered in a row from MovedOut to
    // Deceased.
    if (m.state < ResidentState::MovedOut || m.state > ResidentState::Deceased)
        return StoreResult::refused(QStringLiteral("请选择退住类型"), QStringLiteral("instate"));

    Transaction t(QStringLiteral("老人退住"));
    const auto res = DM.rows(QStringLiteral("select instate,bed_id from elder_base_info where id=:e"), {{":e", m.elderId}});
    if (res.isEmpty())
        return StoreResult::gone();
    if (!ResidentState::isCurrent(res.first().value(0).toInt()))
        return StoreResult::refused(QStringLiteral("不能重复申请退住"));
    // A null bed_id reads as 0, so a window that showed no bed must pass 0 to get through the
    // comparison.
    const qint64 bed = res.first().value(1).toLongLong();
    if (bed != m.bedId)
        return StoreResult::refused(bedMovedText());

    // The state condition is repeated in the update itself, so a resident who is no longer current
    // isn't overwritten. bed_id isn't touched; releasing the bed is left to freeBed.
    DM.execute(QStringLiteral("update elder_base_info set instate=:s,update_date=:d,quit_cause=:c,quit_memo=:m "
                              "where id=:e and instate<=1"),
               {{":s", m.state}, {":d", m.date.toString(kDate)}, {":c", m.cause}, {":m", m.memo}, {":e", m.elderId}});
    freeBed(bed, m.elderId);
    Session::log(QStringLiteral("老人退住"), QStringLiteral("登记老人") + m.residentText + QStringLiteral("的退住记录"));
    t.commit();
    return StoreResult::done(m.elderId);
}

StoreResult ResidentLifeStore::addLeave(const LeaveSave &s)
{
    Transaction t(QStringLiteral("老人请假"));
    const QVariant state = DM.scalar(QStringLiteral("select instate from elder_base_info where id=:e"), {{":e", s.elderId}});
    if (!state.isValid() || !ResidentState::isCurrent(state.toInt()))
        return StoreResult::refused(QStringLiteral("请选择老人"), QStringLiteral("elder_id"));
    // The result carries the id of the new leave, whereas changeBed and moveOut hand back the
    // resident's id.
    const qint64 id = DM.insert(
        QStringLiteral("insert into elder_leave(elder_id,cause,leave_date,remark,leave_num,leave_flag,input_id) "
                       "values(:e,:c,:d,:r,:n,0,:op)"),
        {{":e", s.elderId}, {":c", s.cause}, {":d", s.leaveDate.toString(kDate)}, {":r", s.remark}, {":n", s.days},
         {":op", Session::opId()}});
    Session::log(QStringLiteral("老人请假管理"), QStringLiteral("增加老人") + s.elderName + QStringLiteral("的记录"));
    t.commit();
    return StoreResult::done(id);
}

StoreResult ResidentLifeStore::editLeave(qint64 leaveId, const LeaveSave &s)
{
    Transaction t(QStringLiteral("老人请假"));
    // The update is also the test for existence: with no row affected the function leaves before
    // logging. input_id is replaced, so it names the operator who edited last.
    const int n = DM.execute(QStringLiteral("update elder_leave set elder_id=:e,cause=:c,leave_date=:d,remark=:r,leave_num=:n,"
                                            "input_id=:op,leave_flag=0 where id=:id"),
                             {{":e", s.elderId}, {":c", s.cause}, {":d", s.leaveDate.toString(kDate)}, {":r", s.remark},
                              {":n", s.days}, {":op", Session::opId()}, {":id", leaveId}});
    if (n == 0)
        return StoreResult::gone();
    Session::log(QStringLiteral("老人请假管理"), QStringLiteral("修改老人") + s.elderName + QStringLiteral("的记录"));
    t.commit();
    return StoreResult::done(leaveId);
}

StoreResult ResidentLifeStore::returnLeave(qint64 leaveId, const QDate &returnDate, const QString &remark, int days)
{
    // One statement needs no transaction of its own, and StoreResult::changed turns its row count
    // into the answer. The remark and the days replace those entered with the leave.
    const int n = DM.execute(QStringLiteral("update elder_leave set resum_date=:d,remark=:r,leave_num=:n,leave_flag=1 where id=:id"),
                             {{":d", returnDate.isValid() ? QVariant(returnDate.toString(kDate)) : QVariant()},
                              {":r", remark}, {":n", days}, {":id", leaveId}});
    return StoreResult::changed(n, leaveId);
}

StoreResult ResidentLifeStore::removeLeave(qint64 leaveId)
{
    Transaction t(QStringLiteral("删除请假"));
    // The name has to be read before the delete, because the log text uses it and the join starts
    // from the leave's row.
    const QVariant name = DM.scalar(QStringLiteral("select b.oldername from elder_leave a left join elder_base_info b "
                                                   "on a.elder_id=b.id where a.id=:id"),
                                    {{":id", leaveId}});
    if (!name.isValid())
        return StoreResult::gone();
    Session::log(QStringLiteral("老人请假外出"), QStringLiteral("删除老人") + name.toString() + QStringLiteral("的记录"));
    DM.execute(QStringLiteral("delete from elder_leave where id=:id"), {{":id", leaveId}});
    t.commit();
    return StoreResult::done(leaveId);
}
