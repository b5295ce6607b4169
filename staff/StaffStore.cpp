#include "StaffStore.h"
#include "codes/StaffCodes.h"
#include "core/Database.h"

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
}
