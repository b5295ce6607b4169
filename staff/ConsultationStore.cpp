/*
 * Checks a consultation typed at reception and writes it to rec_reg. add and change run check
 * first and open a transaction just for input that passes, then bind the shared list from params
 * plus the one value their own statement needs. A refusal goes back to the caller as a result with
 * its message and column. admittedFlag is a plain read for callers that need the flag as it is
 * stored now.
 */
#include "ConsultationStore.h"
#include "codes/StaffCodes.h"
#include "core/Database.h"
#include "core/Session.h"
#include "core/Text.h"

namespace {
constexpr int kMaxHeadCount = 999;

// Binds the values both statements share; :op and :id belong to one statement each, so the callers
// append them. The count is converted without a test, so check must have passed first: " 12 "
// becomes 12, but "abc" would become 0. An invalid date is bound as NULL.
SqlParams params(const ConsultationStore::Consultation &c)
{
    return {{QStringLiteral(":visitor"), Text::trim(c.visitor)},
            {QStringLiteral(":purpose"), c.purpose},
            {QStringLiteral(":introducer"), Text::trim(c.introducer)},
            {QStringLiteral(":cnt"), Text::trim(c.headCount).toInt()},
            {QStringLiteral(":tel"), Text::trim(c.telephone)},
            {QStringLiteral(":addr"), Text::trim(c.addr)},
            {QStringLiteral(":remark"), Text::trim(c.remark)},
            {QStringLiteral(":rec"), c.receptionist},
            {QStringLiteral(":date"), c.received.isValid() ? QVariant(c.received.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                                           : QVariant()},
            {QStringLiteral(":name"), Text::trim(c.name)},
            {QStringLiteral(":relation"), Text::trim(c.relation)}};
}
} // namespace

namespace ConsultationStore {

Refusal check(const Consultation &c)
{
    if (Text::trim(c.name).isEmpty())
        return {QStringLiteral("老人姓名不能为空"), QStringLiteral("name")};
    if (ConsultPurpose::text(c.purpose).isEmpty())
        return {QStringLiteral("咨询意向不能为空"), QStringLiteral("purpose")};
    if (Text::trim(c.telephone).isEmpty())
        return {QStringLiteral("联系电话不能为空"), QStringLiteral("telephone")};
    const QString n = Text::trim(c.headCount);
    if (n.isEmpty())
        return {QStringLiteral("接待人数不能为空"), QStringLiteral("head_count")};
    // The length is tested before toInt, so a long run of digits is refused without being
    // converted. "007" passes as 7, "0" fails the lower bound and "1000" fails on its length.
    if (!Text::isAllDigits(n) || n.size() > 3 || n.toInt() < 1 || n.toInt() > kMaxHeadCount)
        return {QStringLiteral("接待人数须为1到%1之间的整数").arg(kMaxHeadCount), QStringLiteral("head_count")};
    return {};
}

StoreResult add(const Consultation &c)
{
    if (const Refusal r = check(c); !r.message.isEmpty())
        return StoreResult::refused(r.message, r.field);
    Transaction t(QStringLiteral("接待编辑"));
    SqlParams p = params(c);
    p.append({QStringLiteral(":op"), Session::opId()});
    // sflag is not in the column list, so the table decides its starting value.
    const qint64 id = DM.insert(
        QStringLiteral("insert into rec_reg(visitor,purpose,introducer,head_count,telephone,addr,remark,receptionst,"
                       "rec_date,input_id,name,relation) values(:visitor,:purpose,:introducer,:cnt,:tel,:addr,:remark,"
                       ":rec,:date,:op,:name,:relation)"),
        p);
    t.commit();
    return StoreResult::done(id);
}

StoreResult change(qint64 id, const Consultation &c)
{
    if (const Refusal r = check(c); !r.message.isEmpty())
        return StoreResult::refused(r.message, r.field);
    Transaction t(QStringLiteral("接待编辑"));
    SqlParams p = params(c);
    p.append({QStringLiteral(":id"), id});
    const int n = DM.execute(QStringLiteral("update rec_reg set visitor=:visitor,purpose=:purpose,introducer=:introducer,"
                                            "head_count=:cnt,telephone=:tel,addr=:addr,remark=:remark,receptionst=:rec,"
                                            "rec_date=:date,name=:name,relation=:relation where id=:id"),
                             p);
    // No row has this id any more; the function leaves before the commit.
    if (n == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}

StoreResult remove(qint64 id)
{
    Transaction t(QStringLiteral("删除接待信息"));
    const int n = DM.execute(QStringLiteral("delete from rec_reg where id=:id"), {{QStringLiteral(":id"), id}});
    t.commit();
    return StoreResult::changed(n, id);
}

// A missing row and a NULL flag both end as nullopt. A caller that must tell them apart has to
// look for the row itself, as turnIntoAdmission does.
std::optional<int> admittedFlag(qint64 id)
{
    const QVariant v = DM.scalar(QStringLiteral("select sflag from rec_reg where id=:id"), {{QStringLiteral(":id"), id}});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toInt();
}

} // namespace ConsultationStore
