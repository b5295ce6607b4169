#pragma once
// The items of the data dictionary ("dict_comm"): every write of the
// dictionary window and its item dialog, each in one transaction, announced
// when it commits so every list and combo that offers the items reloads.
// Each answers done (with the item's id) or gone (the item is no longer there).
#include "core/StoreResult.h"

namespace DictionaryStore {
// A new item of a category; its order number is the table's default.
StoreResult addItem(int catId, const QString &catCode, const QString &name, const QString &memo);
StoreResult updateItem(qint64 id, const QString &name, const QString &memo);
StoreResult removeItem(qint64 id);
// Moves an item by steps of its own order number (-1 up, +1 down).
StoreResult moveItem(qint64 id, int step);
}
