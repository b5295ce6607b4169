#include "BuildingStore.h"
#include "codes/ReadRules.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Text.h"

namespace BuildingStore {
namespace {
const QString kZone = QStringLiteral("dict_zone");
const QString kRoom = QStringLiteral("dict_room");
const QString kBed = QStringLiteral("dict_bed");

QString nameIn(const ColumnValues &values)
{
    for (const auto &[column, value] : values)
        if (column == QLatin1String("name"))
            return Text::trim(value.toString());
    return {};
}

}

int boundedFloors(const QVariant &stored)
{
    bool ok = false;
    const qint64 n = stored.toLongLong(&ok);
    if (!ok || n <= 0)
        return 0;
    return int(qMin<qint64>(n, MaxFloors));
}

int floorsOf(qint64 zoneId)
{
    if (zoneId <= 0)
        return 0;
    return boundedFloors(DM.scalar(QStringLiteral("select floor_cnt from dict_zone where id=:id"), {{":id", zoneId}}));
}

int buildingsNamed(const QString &name, qint64 exceptId)
{
    // Latin letters in a name match whatever their case, as names were always compared.
    return DM.scalar(QStringLiteral("select count(*) from dict_zone where [name]=:name collate nocase and id<>:id"),
                     {{":name", Text::trim(name)}, {":id", exceptId}})
        .toInt();
}

Outcome addBuilding(const ColumnValues &values, qint64 *id)
{
    Transaction t;
    if (buildingsNamed(nameIn(values)) > 0)
        return Outcome::DuplicateName;
    const qint64 newId = RecordStore::insert(kZone, values);
    DataBus::notifyChanged(kZone);
    t.commit();
    if (id)
        *id = newId;
    return Outcome::Done;
}

Outcome updateBuilding(qint64 id, const ColumnValues &values)
{
    Transaction t;
    const QVariant stored = DM.scalar(QStringLiteral("select [name] from dict_zone where id=:id"), {{":id", id}});
    if (!stored.isValid())
        return Outcome::Gone;
    // Keeping its own name is fine even where older data gave another building
    // the same name: changing the floors must not force a rename.
    const QString name = nameIn(values);
    if (name != stored.toString() && buildingsNamed(name, id) > 0)
        return Outcome::DuplicateName;
    RecordStore::update(kZone, id, values);
    DataBus::notifyChanged(kZone);
    t.commit();
    return Outcome::Done;
}

Outcome removeBuilding(qint64 id)
{
    Transaction t;
    if (DM.scalar(QStringLiteral("select id from dict_room where zone_id=:id limit 1"), {{":id", id}}).isValid())
        return Outcome::HasRooms;
    if (RecordStore::remove(kZone, id) == 0)
        return Outcome::Gone;
    DataBus::notifyChanged(kZone);
    t.commit();
    return Outcome::Done;
}

qint64 addRoom(const ColumnValues &values)
{
    Transaction t;
    const qint64 id = RecordStore::insert(kRoom, values);
    DataBus::notifyChanged(kRoom);
    t.commit();
    return id;
}

Outcome updateRoom(qint64 id, const ColumnValues &values)
{
    Transaction t;
    if (RecordStore::update(kRoom, id, values) == 0)
        return Outcome::Gone;
    DataBus::notifyChanged(kRoom);
    t.commit();
    return Outcome::Done;
}

Outcome removeRoom(qint64 id)
{
    Transaction t;
    if (DM.scalar(QStringLiteral("select id from dict_bed where room_id=:id limit 1"), {{":id", id}}).isValid())
        return Outcome::HasBeds;
    if (RecordStore::remove(kRoom, id) == 0)
        return Outcome::Gone;
    DataBus::notifyChanged(kRoom);
    t.commit();
    return Outcome::Done;
}

qint64 addBed(const ColumnValues &values)
{
    Transaction t;
    const qint64 id = RecordStore::insert(kBed, values);
    DataBus::notifyChanged(kBed);
    t.commit();
    return id;
}

Outcome updateBed(qint64 id, const ColumnValues &values)
{
    Transaction t;
    if (RecordStore::update(kBed, id, values) == 0)
        return Outcome::Gone;
    DataBus::notifyChanged(kBed);
    t.commit();
    return Outcome::Done;
}

QString occupantOf(qint64 bedId)
{
    const QVariant v = DM.scalar(
        QStringLiteral("select oldername from elder_base_info where bed_id=:bedid and %1 order by id limit 1").arg(ResidentReads::currentCondition()),
        {{":bedid", bedId}});
    return v.isValid() ? (v.toString().isEmpty() ? QStringLiteral("?") : v.toString()) : QString();
}

Outcome removeBed(qint64 id)
{
    Transaction t;
    // A bed a current resident holds stays: the resident would be left without a room.
    if (!occupantOf(id).isEmpty())
        return Outcome::Occupied;
    if (RecordStore::remove(kBed, id) == 0)
        return Outcome::Gone;
    DataBus::notifyChanged(kBed);
    t.commit();
    return Outcome::Done;
}
}
