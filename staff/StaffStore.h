#pragma once
// The writes and rules of the staff file ("emp_base_info"). Each operation is
// one transaction and announces the table when it commits. The staff file
// keeps no operator-log rows of its own.
#include "core/RecordStore.h"

namespace StaffStore {
inline const QString Table = QStringLiteral("emp_base_info");

// A new employee; returns the id. Throws DbError on failure.
qint64 add(const ColumnValues &values);
// Writes the columns of an employee; false when the row is gone.
bool change(qint64 id, const ColumnValues &values);
// Deletes an employee row; false when it was gone already. Entries of other
// tables that name the employee are left as they are.
bool remove(qint64 id);
// The columns of one employee; an empty record when there is none.
QSqlRecord load(qint64 id, const QStringList &columns);
}
