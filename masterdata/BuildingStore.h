#pragma once
// The writes of buildings ("dict_zone"), rooms ("dict_room") and beds
// ("dict_bed") and the rules that hold them together: no two buildings take
// the same name, a building with rooms and a room with beds stay, and a bed a
// current resident holds stays. Each write runs in one transaction and tells
// every list through the data bus once it is committed.
#include "core/RecordStore.h"

namespace BuildingStore {
// What a write came to; the window turns it into its message.
enum class Outcome {
    Done,
    DuplicateName, // another building bears the name
    HasRooms,      // the building still has rooms
    HasBeds,       // the room still has beds
    Occupied,      // a current resident holds the bed
    Gone,          // the row is no longer there
};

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
// DuplicateName when any building bears the name; else inserts (*id: the new id).
Outcome addBuilding(const ColumnValues &values, qint64 *id = nullptr);
// DuplicateName when another building bears the new name (keeping its own
// name is always allowed); Gone when the building is not there.
Outcome updateBuilding(qint64 id, const ColumnValues &values);
// HasRooms when a room points to it.
Outcome removeBuilding(qint64 id);

// --- rooms: code, zone_id, room_type, floor_cnt, bed_cnt, fdirection, state, remark ---
qint64 addRoom(const ColumnValues &values);
Outcome updateRoom(qint64 id, const ColumnValues &values);
// HasBeds when a bed points to it.
Outcome removeRoom(qint64 id);

// --- beds: name, bed_type, price, room_id, state, remark ---
qint64 addBed(const ColumnValues &values);
Outcome updateBed(qint64 id, const ColumnValues &values);
// Occupied when a resident on trial or admitted (instate 0 or 1) holds it.
Outcome removeBed(qint64 id);
// The name of the current resident holding the bed; empty for none.
QString occupantOf(qint64 bedId);
}
