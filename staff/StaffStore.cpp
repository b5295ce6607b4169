#include "StaffStore.h"
#include "StaffCodes.h"
#include "core/Database.h"

namespace StaffCodes {
const QStringList &stateTexts()
{
    static const QStringList t{QStringLiteral("正式"), QStringLiteral("试用"), QStringLiteral("离职")};
    return t;
}
const QStringList &categoryTexts()
{
    static const QStringList t{QStringLiteral("行政人员"), QStringLiteral("医护人员"), QStringLiteral("护理人员"),
                               QStringLiteral("其他")};
    return t;
}
const QStringList &genderTexts()
{
    static const QStringList t{QStringLiteral("男"), QStringLiteral("女")};
    return t;
}
const QStringList &marriageTexts()
{
    static const QStringList t{QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离异"),
                               QStringLiteral("丧偶")};
    return t;
}
}

namespace {
// A state is one of the three codes; anything else would drop the employee
// from every list of active or departed staff, so it never reaches the table.
// Empty when the values pass, else the refusal's message.
QString stateRefusal(const ColumnValues &values)
{
    for (const auto &v : values)
        if (v.first == QLatin1String("state")) {
            bool ok = false;
            const int s = v.second.toInt(&ok);
            if (!ok || s < int(StaffState::Regular) || s > int(StaffState::Left))
                return QStringLiteral("入职状态无效：%1").arg(v.second.toString());
        }
    return {};
}
}

namespace StaffStore {
StoreResult add(const ColumnValues &values)
{
    if (const QString refusal = stateRefusal(values); !refusal.isEmpty())
        return StoreResult::refused(refusal, QStringLiteral("state"));
    Transaction t;
    const qint64 id = RecordStore::insert(Table, values);
    t.commit();
    return StoreResult::done(id);
}

StoreResult change(qint64 id, const ColumnValues &values)
{
    if (const QString refusal = stateRefusal(values); !refusal.isEmpty())
        return StoreResult::refused(refusal, QStringLiteral("state"));
    Transaction t;
    const int n = RecordStore::update(Table, id, values);
    t.commit();
    return StoreResult::changed(n, id);
}

StoreResult remove(qint64 id)
{
    Transaction t;
    const int n = RecordStore::remove(Table, id);
    t.commit();
    return StoreResult::changed(n, id);
}

QSqlRecord load(qint64 id, const QStringList &columns) { return RecordStore::load(Table, columns, id); }

QString activeStaffStatement()
{
    return QStringLiteral("select id,file_no,name,gender,id_no,dept,pos,entry_date,state from emp_base_info where state<>2");
}

QString dictionaryStatement()
{
    return QStringLiteral("select id,name from dict_comm where cat_code=:cat order by ordernum,id");
}
}
