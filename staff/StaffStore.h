#pragma once
// The writes and rules of the staff file ("emp_base_info"). Each operation is
// one transaction and announces the table when it commits. The staff file
// keeps no operator-log rows of its own.
#include "core/RecordStore.h"
#include "core/StoreResult.h"

namespace StaffStore {
inline const QString Table = QStringLiteral("emp_base_info");

// A new employee: done with the id. A state off the list is refused
// ("入职状态无效：…", field "state") and never reaches the table.
StoreResult add(const ColumnValues &values);
// Writes the columns of an employee; gone when the row is not there.
StoreResult change(qint64 id, const ColumnValues &values);
// Deletes an employee row; gone when it was gone already. Entries of other
// tables that name the employee are left as they are.
StoreResult remove(qint64 id);
// The columns of one employee; an empty record when there is none.
QSqlRecord load(qint64 id, const QStringList &columns);
}
