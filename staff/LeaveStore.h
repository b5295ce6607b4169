#pragma once
// Staff leave and overtime entries ("emp_leave"). Each write is one
// transaction that announces the table when it commits.
#include "core/StoreResult.h"
#include <QDateTime>
#include <QString>

namespace LeaveStore {
inline const QString Table = QStringLiteral("emp_leave");

struct Entry
{
    qint64 empId = 0;
    int kind = 0; // LeaveKind
    QDateTime start;
    QDateTime end;
    QString cause;
    QString remark;
};

// An end before its start is refused ("结束时间不能早于开始时间", naming
// "resum_date") before anything is written.
//
// A new entry: done with its id; refused ("该员工资料已不存在", naming
// "emp_id") when the employee was deleted meanwhile.
StoreResult add(const Entry &e);
// Changes kind, moments, cause and remark of an entry (its employee stays);
// gone when the entry was deleted meanwhile.
StoreResult change(qint64 id, const Entry &e);
// Deletes a leave or overtime entry; gone when it was not there.
StoreResult remove(qint64 id);
}
