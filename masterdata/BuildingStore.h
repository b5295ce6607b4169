#pragma once
// The writes of buildings ("dict_zone"), rooms ("dict_room") and beds
// ("dict_bed") and the rules that hold them together: no two buildings take
// the same name, a building with rooms and a room with beds stay, and a bed a
// current resident holds stays. Each write runs in one transaction and tells
// every list through the data bus once it is committed; it answers done (with
// the row's id), gone, or refused with the rule's message.
#include "core/RecordStore.h"
#include "core/StoreResult.h"

namespace BuildingStore {

// Floors a building may have. Lists built from a stored floor count never go
// past it, whatever an older row holds.
constexpr int MaxFloors = 200;
// The floors to offer for a stored count: 0 for none or a nonsense value, at most MaxFloors.
int boundedFloors(const QVariant &stored);
// The stored floor count of a building, bounded as above.
int floorsOf(qint64 zoneId);

// --- buildings: columns name, desc, floor_cnt, room_cnt ---
// How many buildings bear the name (Latin letters in any case), leaving out one id.
int buildingsNamed(const QString &name, qint64 exceptId = 0);
// Refused ("名称重复请检查", field "name") when any building bears the name.
StoreResult addBuilding(const ColumnValues &values);
// Refused when another building bears the new name (keeping its own name is
// always allowed); gone when the building is not there.
StoreResult updateBuilding(qint64 id, const ColumnValues &values);
// Refused while a room points to it.
StoreResult removeBuilding(qint64 id);

// --- rooms: code, zone_id, room_type, floor_cnt, bed_cnt, fdirection, state, remark ---
StoreResult addRoom(const ColumnValues &values);
StoreResult updateRoom(qint64 id, const ColumnValues &values);
// Refused while a bed points to it.
StoreResult removeRoom(qint64 id);

// --- beds: name, bed_type, price, room_id, state, remark ---
StoreResult addBed(const ColumnValues &values);
StoreResult updateBed(qint64 id, const ColumnValues &values);
// Refused while a resident on trial or admitted (instate 0 or 1) holds it.
StoreResult removeBed(qint64 id);
// The name of the current resident holding the bed; empty for none.
QString occupantOf(qint64 bedId);
}
