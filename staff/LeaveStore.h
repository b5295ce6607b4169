#pragma once
// Staff leave and overtime entries ("emp_leave"). Each write is one
// transaction that announces the table when it commits.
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

// Why an entry cannot be written, or empty when it can: an end before its start.
QString refusal(const Entry &e);
// A new entry; 0 when refused (refusal() says why) or the employee is gone.
qint64 add(const Entry &e);
// Changes kind, moments, cause and remark of an entry (its employee stays);
// false when refused or the entry is gone.
bool change(qint64 id, const Entry &e);
}
