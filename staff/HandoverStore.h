#pragma once
// The shift handovers ("day_switch", "night_switch"): one row per resident per
// handover. Both shifts keep the same kind of row and obey the same rules; they
// differ in their table, their care items and whether a save is logged. Every
// write is one transaction with its operator-log row inside it.
#include "core/RecordStore.h"
#include "core/StoreResult.h"
#include <QString>

enum class Shift { Day, Night };

namespace HandoverStore {
QString table(Shift shift);
// The menu text of the log rows a delete writes ("白班交班记录" / "夜班交班记录").
QString deleteMenu(Shift shift);

// How a resident is named in the handover lists, whatever his or her state
// (moved-out residents keep their handovers): contract number and name run together.
QString residentTextSql(const QString &alias);
QString residentText(qint64 elderId);

// Writes a handover: an insert when id is 0, else an update of that row; the
// values carry "elder_id", "off_man" and "on_man" with the care items. The
// resident is read again inside the transaction: refused when he or she is no
// longer on file. A day handover's save is logged ("交班记录"); a night one's is not.
StoreResult save(Shift shift, qint64 id, const ColumnValues &values);
// Deletes a handover with its log row "删除老人<resident>交班人<off_man>的记录",
// both read from the stored row inside the transaction.
StoreResult remove(Shift shift, qint64 id);
}
