#pragma once
// The read rules more than one subsystem applies, each written here once:
// which residents are current, which rows count as active staff, how a dictionary category is listed, and
// what a resident's elder bank balance is. Reads only; the stores own writes.
#include "core/Money.h"
#include <QString>

namespace ResidentReads {
// The condition on "elder_base_info" that keeps current residents (on trial
// or admitted): "instate<=1", for a statement's where clause.
QString currentCondition();
}

namespace StaffReads {
// The active staff (state not Left), as the pickers list them, in table order:
// id, file_no, name, gender, id_no, dept, pos, entry_date, state.
QString activeStatement();
// The names of the staff of one department (a "dept" dictionary id, bound as
// ":dept"), of every state, in table order: id and name.
QString namesOfDeptStatement();
}

namespace DictionaryReads {
// The items of one dictionary category (bound as ":cat"), in their order: id and name.
QString statement();
}

namespace BankReads {
// The elder bank balance of a resident: that of the newest movement (by
// input_date, ties by id), 0 when there is none or when it is empty.
Money balance(qint64 elderId);
}
