#pragma once
// The care records ("tend_record") and the accident records
// ("accident_record"): notes on one resident, with the name and contract
// number of the day they were written and the operator who last saved them.
// Every write is one transaction; the accident records log each write inside it.
#include "core/RecordStore.h"
#include "core/StoreResult.h"
#include <QDate>
#include <QList>
#include <QString>

namespace CareStore {
inline const QString Table = QStringLiteral("tend_record");
// Writes a care record (an insert when id is 0, else an update of that row):
// the values with "elder_id"; the name and contract number are read from the
// resident inside the transaction when adding, and "input_id" becomes the
// operator saving. Refused when the resident is no longer on file; no log row.
StoreResult save(qint64 id, const ColumnValues &values);
StoreResult remove(qint64 id);
}

namespace AccidentStore {
inline const QString Table = QStringLiteral("accident_record");
inline const QString Menu = QStringLiteral("事故记录");
// Writes an accident as CareStore::save writes a care record, with its log row
// "添加老人<name>责任人<duty_man>的事故" ("修改老人..." for a change).
StoreResult save(qint64 id, const ColumnValues &values);
// Deletes an accident with its log row "删除老人<name>责任人<duty_man>的事故".
StoreResult remove(qint64 id);
// The log row of a written export of the accident list.
void logExport();

// One accident as the report shows it.
struct ReportLine
{
    QString happened; // tend_date, as stored
    int type = -1;
    QString dutyMan;
    QString elderName;
    QString cause;
};
// The accidents registered (input_date, not the accident's time) from one
// day to another, both whole, in the order the table holds them.
QList<ReportLine> registeredBetween(const QDate &from, const QDate &to);
}
