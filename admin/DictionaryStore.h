#pragma once
// The items of the data dictionary ("dict_comm"): every write of the
// dictionary window and its item dialog, each in one transaction, announced
// when it commits so every list and combo that offers the items reloads.
#include <QString>

namespace DictionaryStore {
// A new item of a category; its order number is the table's default.
qint64 addItem(int catId, const QString &catCode, const QString &name, const QString &memo);
// Returns the rows changed (0: the item is gone).
int updateItem(qint64 id, const QString &name, const QString &memo);
int removeItem(qint64 id);
// Moves an item by steps of its own order number (-1 up, +1 down).
int moveItem(qint64 id, int step);
}
