#pragma once
// What happens to an employee after entry, written into the staff file
// ("emp_base_info"): a transfer to another department and position, and a
// departure. Neither keeps a table of its own; each write is one transaction
// that re-reads the employee inside it and announces the table when it commits.
// An employee deleted meanwhile (by another window or program) answers gone.
#include "core/StoreResult.h"
#include <QDate>
#include <QString>

namespace StaffMoveStore {
// A new transfer: the employee takes the department and position (dictionary
// ids); the names of those they held until now, read inside the transaction,
// become the old ones. A second transfer replaces the first.
StoreResult transfer(qint64 empId, qint64 deptId, qint64 posId, const QString &reason, const QDate &date);
// A recorded transfer changed: department, position, reason and date; the old
// names recorded by the transfer stay.
StoreResult changeTransfer(qint64 empId, qint64 deptId, qint64 posId, const QString &reason, const QDate &date);
// A departure (new or changed): the employee's state becomes 离职 with the date
// and cause.
StoreResult depart(qint64 empId, const QDate &date, const QString &cause);
}
