#pragma once
// The writes of the fee standards: monthly ("fix_charge"), initial
// ("tini_fee_set"), phase ("tphase_fee_set") and special-care prices
// ("tspecific_fee_set"). Each write runs in one transaction and tells every
// list through the data bus once it is committed.
#include "core/RecordStore.h"

namespace FeeStandardStore {
enum class Kind { Monthly, Initial, Phase, Special };
QString table(Kind kind);

// Inserts (id 0) or updates the row; returns its id, or 0 when an updated row
// is gone. A new special-care price carries the logged-in operator as input_id.
qint64 save(Kind kind, qint64 id, const ColumnValues &values);
// Deletes the row; false when it was already gone.
bool remove(Kind kind, qint64 id);
// Phase fees stored without a start or an end date: no reader can place them
// in time, so they go. Returns how many went.
int removeUndatedPhases();
}
