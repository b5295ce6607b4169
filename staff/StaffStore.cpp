#include "StaffStore.h"
#include "codes/StaffCodes.h"
#include "core/DataBus.h"
#include "core/Database.h"

namespace {
// A state is one of the three codes; anything else would drop the employee
// from every list of active or departed staff, so it never reaches the table.
void checkState(const ColumnValues &values)
{
    for (const auto &v : values)
        if (v.first == QLatin1String("state")) {
            bool ok = false;
            const int s = v.second.toInt(&ok);
            if (!ok || s < int(StaffState::Regular) || s > int(StaffState::Left))
                throw DbError(QStringLiteral("入职状态无效：%1").arg(v.second.toString()));
        }
}
}

namespace StaffStore {
qint64 add(const ColumnValues &values)
{
    checkState(values);
    Transaction t;
    const qint64 id = RecordStore::insert(Table, values);
    DataBus::notifyChanged(Table);
    t.commit();
    return id;
}

bool change(qint64 id, const ColumnValues &values)
{
    checkState(values);
    Transaction t;
    if (RecordStore::update(Table, id, values) == 0)
        return false;
    DataBus::notifyChanged(Table);
    t.commit();
    return true;
}

bool remove(qint64 id)
{
    Transaction t;
    const bool gone = RecordStore::remove(Table, id) > 0;
    DataBus::notifyChanged(Table);
    t.commit();
    return gone;
}

QSqlRecord load(qint64 id, const QStringList &columns) { return RecordStore::load(Table, columns, id); }
}
