#pragma once
// The one way to fill a combo box with choices that carry ids, and to read
// the chosen id back:
//
//   Combos::fillFromQuery(cb_room, "select id, code from dict_room order by code");
//   Combos::fillFromDictionary(cb_dept, "dept");        // dict_comm items, by ordernum
//   Combos::selectId(cb_dept, storedId);
//   qint64 id = Combos::chosenId(cb_dept);              // 0 when nothing is chosen
#include "core/Database.h"
#include <QString>

class QComboBox;

namespace Combos {
// Items from the first two columns of a select: the id as item data, the text shown.
void fillFromQuery(QComboBox *box, const QString &sql, const SqlParams &params = {});
// The data dictionary's items of one category ("dict_comm", in their order).
// With ids, each item carries its dict_comm id; without, only its name.
void fillFromDictionary(QComboBox *box, const QString &category, bool withIds = true);
// Fixed texts whose ids are their positions (0, 1, 2 ...), as stored codes are.
void fillCodes(QComboBox *box, const QStringList &texts);
// Selects the item carrying the id; none (index -1) when no item does.
void selectId(QComboBox *box, const QVariant &id);
// The id carried by the chosen item; 0 when none is chosen.
qint64 chosenId(const QComboBox *box);
// A combo that takes only a choice from its list: typed characters neither
// enter text nor pick an entry by its first letters. With backspaceClears,
// Backspace (or Delete) takes the choice back, leaving none chosen.
void choiceOnly(QComboBox *box, bool backspaceClears = false);
}
