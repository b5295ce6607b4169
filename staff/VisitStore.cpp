/*
 * Checks visits and writes them to the register, each write together with its operator-log row in
 * one transaction. Adding and changing share check() and params(), so they apply the same rules
 * and bind the same fields; each then appends the placeholders that only its own statement uses. A
 * return before commit() drops the transaction, and nothing of it is kept.
 */
#include "VisitStore.h"
#include "core/Database.h"
#include "core/OpLog.h"
#include "core/Session.h"
#include "core/Text.h"

namespace {
const QString kMenu = QStringLiteral("来访登记");
// An invalid time gives an empty string, so change() tests the departure itself and binds null
// instead.
QString moment(const QDateTime &t) { return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(); }

SqlParams params(const VisitStore::Visit &v)
{
    // The head count is bound as a number. check() has run first and limits it to six digits, so
    // 999999 is the largest value converted.
    return {{QStringLiteral(":elder"), v.elderId},
            {QStringLiteral(":ename"), v.elderName},
            {QStringLiteral(":zone"), v.zoneName},
            {QStringLiteral(":room"), v.room},
            {QStringLiteral(":visitor"), v.visitor},
            {QStringLiteral(":idc"), v.idCode},
            {QStringLiteral(":tel"), v.telephone},
            {QStringLiteral(":cnt"), v.headCount.toInt()},
            {QStringLiteral(":arr"), moment(v.arrival)},
            {QStringLiteral(":rem"), v.remark}};
}

void log(const QString &content)
{
    WriteOpLog(Session::opId(), Session::opName(), kMenu, content);
}

// The first rule a visit breaks; done when it breaks none.
StoreResult check(const VisitStore::Visit &v)
{
    // A name alone is not enough: one typed without picking a resident still has id 0 and is
    // refused.
    if (v.elderId <= 0 || v.elderName.isEmpty())
        return StoreResult::refused(QStringLiteral("请选择老人"), QStringLiteral("elder"));
    if (v.idCode.isEmpty())
        return StoreResult::refused(QStringLiteral("证件号不能为空"), QStringLiteral("id_code"));
    if (v.headCount.isEmpty())
        return StoreResult::refused(QStringLiteral("来访人数不能为空"), QStringLiteral("head_count"));
    // "12" passes; "1234567" is refused for its seven digits.
    if (!Text::isAllDigits(v.headCount) || v.headCount.size() > 6)
        return StoreResult::refused(QStringLiteral("来访人数须为整数"), QStringLiteral("head_count"));
    return StoreResult::done();
}
}

namespace VisitStore {
StoreResult add(const Visit &v)
{
    // Checked before the transaction opens, so a refusal touches no table.
    if (const StoreResult r = check(v); !r)
        return r;
    Transaction t;
    SqlParams p = params(v);
    // Only the insert binds the operator; change() leaves input_id alone, so the row keeps who
    // entered it.
    p.append({QStringLiteral(":op"), Session::opId()});
    const qint64 id = DM.insert(
        QStringLiteral("insert into rec_visit_reg(elder_id,visit_date,visitor,id_code,telephone,visit_room,zone_name,"
                       "remark,eldername,head_count,input_id) values(:elder,:arr,:visitor,:idc,:tel,:room,:zone,:rem,"
                       ":ename,:cnt,:op)"),
        p);
    log(QStringLiteral("拜访老人") + v.elderName);
    t.commit();
    return StoreResult::done(id);
}

StoreResult change(qint64 id, const Visit &v)
{
    if (const StoreResult r = check(v); !r)
        return r;
    Transaction t;
    SqlParams p = params(v);
    // Without a valid departure the column is set to null, not to an empty text.
    p.append({QStringLiteral(":leave"), v.departure.isValid() ? QVariant(moment(v.departure)) : QVariant()});
    p.append({QStringLiteral(":id"), id});
    // Zero rows means the visit no longer exists; returning here skips both the log row and the
    // commit.
    if (DM.execute(QStringLiteral("update rec_visit_reg set elder_id=:elder,visit_date=:arr,leave_time=:leave,"
                                  "visitor=:visitor,head_count=:cnt,id_code=:idc,telephone=:tel,visit_room=:room,"
                                  "zone_name=:zone,remark=:rem,eldername=:ename where id=:id"),
                   p)
        == 0)
        return StoreResult::gone();
    log(QStringLiteral("修改拜访老人") + v.elderName + QStringLiteral("的记录"));
    t.commit();
    return StoreResult::done(id);
}

StoreResult remove(qint64 id)
{
    // The name has to be read before the delete, because the row that holds it is gone afterwards.
    Transaction t;
    // The name logged is the one stored, read inside the transaction.
    const QString name =
        DM.scalar(QStringLiteral("select eldername from rec_visit_reg where id=:id"), {{QStringLiteral(":id"), id}})
            .toString();
    if (DM.execute(QStringLiteral("delete from rec_visit_reg where id=:id"), {{QStringLiteral(":id"), id}}) == 0)
        return StoreResult::gone();
    log(QStringLiteral("删除拜访老人") + name + QStringLiteral("的记录"));
    t.commit();
    return StoreResult::done(id);
}
}
