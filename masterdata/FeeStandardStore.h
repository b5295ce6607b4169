#pragma once
// The writes of the fee standards: monthly ("fix_charge"), initial
// ("tini_fee_set"), phase ("tphase_fee_set") and special-care prices
// ("tspecific_fee_set"). Each write runs in one transaction and tells every
// list through the data bus once it is committed.
#include "core/RecordStore.h"
#include "core/StoreResult.h"

namespace FeeStandardStore {
enum class Kind { Monthly, Initial, Phase, Special };
QString table(Kind kind);

// Inserts (id 0) or updates the row: done with its id, or gone when an updated
// row is not there. A new special-care price carries the logged-in operator as input_id.
StoreResult save(Kind kind, qint64 id, const ColumnValues &values);
// Deletes the row; gone when it was already gone.
StoreResult remove(Kind kind, qint64 id);
// Phase fees stored without a start or an end date: no reader can place them
// in time, so they go.
StoreResult removeUndatedPhases();
}
