/*
 * Carries out the writes on buildings, rooms and beds, and answers each with a StoreResult. Every
 * write opens a Transaction, runs its checks inside it, changes the row through RecordStore and
 * commits last, so a refused or gone answer returns before anything is committed. Deleting is
 * checked one level down: a building for its rooms, a room for its beds, a bed for a current
 * resident. The floor helpers turn a stored count into one that lists can safely loop over.
 */
#include "BuildingStore.h"
#include "codes/ReadRules.h"
#include "core/Database.h"
#include "core/Text.h"

namespace BuildingStore {
namespace {
const QString kZone = QStringLiteral("dict_zone");
const QString kRoom = QStringLiteral("dict_room");
const QString kBed = QStringLiteral("dict_bed");

// Carries the column "name" along with the message, so the answer also tells which field was
// refused.
StoreResult duplicateName() { return StoreResult::refused(QStringLiteral("名称重复请检查"), QStringLiteral("name")); }

// The trimmed name among the values to be written; empty when they hold no "name" column.
QString nameIn(const ColumnValues &values)
{
    for (const auto &[column, value] : values)
        if (column == QLatin1String("name"))
            return Text::trim(value.toString());
    return {};
}

}

// Text that is no number, zero and negatives give 0, and larger counts are cut: "abc" gives 0, -3
// gives 0, 12 stays 12 and 250 becomes 200.
int boundedFloors(const QVariant &stored)
{
    bool ok = false;
    const qint64 n = stored.toLongLong(&ok);
    if (!ok || n <= 0)
        return 0;
    // The minimum is taken on 64 bits before narrowing, so a huge stored value cannot wrap around
    // in the int.
    return int(qMin<qint64>(n, MaxFloors));
}

int floorsOf(qint64 zoneId)
{
    if (zoneId <= 0)
        return 0;
    // An id without a row yields an invalid value, which boundedFloors turns into 0.
    return boundedFloors(DM.scalar(QStringLiteral("select floor_cnt from dict_zone where id=:id"), {{":id", zoneId}}));
}

int buildingsNamed(const QString &name, qint64 exceptId)
{
    // Latin letters in a name match whatever their case, as names were always compared.
    return DM.scalar(QStringLiteral("select count(*) from dict_zone where [name]=:name collate nocase and id<>:id"),
                     {{":name", Text::trim(name)}, {":id", exceptId}})
        .toInt();
}

StoreResult addBuilding(const ColumnValues &values)
{
    Transaction t;
    // Counted inside the transaction that inserts, whatever a caller has checked earlier.
    if (buildingsNamed(nameIn(values)) > 0)
        return duplicateName();
    const qint64 id = RecordStore::insert(kZone, values);
    t.commit();
    return StoreResult::done(id);
}

StoreResult updateBuilding(qint64 id, const ColumnValues &values)
{
    Transaction t;
    // Reads the stored name first: it shows whether the row exists and is what the new name is
    // compared with.
    const QVariant stored = DM.scalar(QStringLiteral("select [name] from dict_zone where id=:id"), {{":id", id}});
    if (!stored.isValid())
        return StoreResult::gone();
    // Keeping its own name is fine even where older data gave another building
    // the same name: changing the floors must not force a rename.
    const QString name = nameIn(values);
    // The comparison is exact, so changing "east" to "East" does reach the count, which leaves out
    // this building's own id and lets the change through.
    if (name != stored.toString() && buildingsNamed(name, id) > 0)
        return duplicateName();
    RecordStore::update(kZone, id, values);
    t.commit();
    return StoreResult::done(id);
}

StoreResult removeBuilding(qint64 id)
{
    Transaction t;
    // One room is enough to refuse, hence the limit of 1.
    if (DM.scalar(QStringLiteral("select id from dict_room where zone_id=:id limit 1"), {{":id", id}}).isValid())
        return StoreResult::refused(QStringLiteral("此楼宇有房间信息，请先删除房间资料?"));
    // Zero rows removed means the building had already been deleted.
    if (RecordStore::remove(kZone, id) == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}

StoreResult addRoom(const ColumnValues &values)
{
    Transaction t;
    const qint64 id = RecordStore::insert(kRoom, values);
    t.commit();
    return StoreResult::done(id);
}

StoreResult updateRoom(qint64 id, const ColumnValues &values)
{
    Transaction t;
    if (RecordStore::update(kRoom, id, values) == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}

StoreResult removeRoom(qint64 id)
{
    Transaction t;
    if (DM.scalar(QStringLiteral("select id from dict_bed where room_id=:id limit 1"), {{":id", id}}).isValid())
        return StoreResult::refused(QStringLiteral("此房间有床位信息，请先删除床位资料?"));
    if (RecordStore::remove(kRoom, id) == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}

StoreResult addBed(const ColumnValues &values)
{
    Transaction t;
    const qint64 id = RecordStore::insert(kBed, values);
    t.commit();
    return StoreResult::done(id);
}

StoreResult updateBed(qint64 id, const ColumnValues &values)
{
    Transaction t;
    if (RecordStore::update(kBed, id, values) == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}

QString occupantOf(qint64 bedId)
{
    const QVariant v = DM.scalar(
        QStringLiteral("select oldername from elder_base_info where bed_id=:bedid and %1 order by id limit 1").arg(ResidentReads::currentCondition()),
        {{":bedid", bedId}});
    // An occupant whose stored name is empty comes back as "?", because removeBed reads an empty
    // answer as a free bed and would delete one still in use.
    return v.isValid() ? (v.toString().isEmpty() ? QStringLiteral("?") : v.toString()) : QString();
}

StoreResult removeBed(qint64 id)
{
    Transaction t;
    // A bed a current resident holds stays: the resident would be left without a room.
    if (!occupantOf(id).isEmpty())
        return StoreResult::refused(QStringLiteral("此床位有老人入住，不能删除"));
    // Reached only when no current resident holds the bed.
    if (RecordStore::remove(kBed, id) == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}
}
