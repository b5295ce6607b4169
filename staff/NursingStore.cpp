/*
 * Saves, deletes and reads the nurses' care and accident records. Both save functions run one
 * shared writer inside a transaction they open themselves and commit only when it succeeds, so
 * every other way out leaves the transaction uncommitted. Accident writes add their log row before
 * the commit, which keeps record and log together. Care records go through the same writer without
 * a log row.
 */
#include "NursingStore.h"
#include "core/Database.h"
#include "core/OpLog.h"
#include "core/Session.h"

namespace {
// The first pair with the column wins. An absent column gives an invalid QVariant, which the
// callers read as resident 0 or as an empty text.
QVariant valueOf(const ColumnValues &values, const QString &column)
{
    for (const auto &v : values)
        if (v.first == column)
            return v.second;
    return {};
}

// Replaces an existing pair instead of appending a second one, so a column the dialog already
// supplied does not reach the insert or update twice.
void setValue(ColumnValues &values, const QString &column, const QVariant &value)
{
    for (auto &v : values)
        if (v.first == column) {
            v.second = value;
            return;
        }
    values.append({column, value});
}

// The plain part of both saves: the operator, the resident's name and
// contract number of today read inside the transaction when the record is new
// or changes resident (a record kept on the same resident keeps the name it
// was written with), then the insert or update. *elderName: the name the
// record carries.
StoreResult write(const QString &table, qint64 &id, ColumnValues values, QString *elderName)
{
    const QVariant elder = valueOf(values, QStringLiteral("elder_id"));
    setValue(values, QStringLiteral("input_id"), Session::opId());
    QVariant stored;
    if (id != 0) {
        // The values carry only the new resident, so the stored one has to be read before the
        // update overwrites it.
        const QList<QSqlRecord> row =
            DM.rows(QStringLiteral("select elder_id from %1 where id=:id").arg(table), {{QStringLiteral(":id"), id}});
        if (row.isEmpty())
            return StoreResult::gone();
        stored = row.first().value(0);
    }
    // Row 7 stored for resident 12 and saved with elder_id 12 skips the lookup; saved with 15 it
    // takes the name and contract number of 15.
    if (id == 0 || stored.toLongLong() != elder.toLongLong()) {
        const QList<QSqlRecord> e = DM.rows(QStringLiteral("select oldername,contract from elder_base_info where id=:id"),
                                            {{QStringLiteral(":id"), elder}});
        if (e.isEmpty())
            return StoreResult::refused(QStringLiteral("该老人资料已不存在，请重新选择老人"), QStringLiteral("elder_id"));
        setValue(values, QStringLiteral("elder_name"), e.first().value(0));
        setValue(values, QStringLiteral("con_code"), e.first().value(1));
    }
    // The insert puts the new key into id, which the select below and the returned result both
    // need.
    if (id == 0)
        id = RecordStore::insert(table, values);
    else if (RecordStore::update(table, id, values) == 0)
        return StoreResult::gone();
    *elderName = DM.scalar(QStringLiteral("select elder_name from %1 where id=:id").arg(table), {{QStringLiteral(":id"), id}})
                     .toString();
    return StoreResult::done(id);
}

void log(const QString &content) { WriteOpLog(Session::opId(), Session::opName(), AccidentStore::Menu, content); }
}

namespace CareStore {
StoreResult save(qint64 id, const ColumnValues &values)
{
    Transaction t(QStringLiteral("护理记录"));
    QString name;
    const StoreResult r = write(Table, id, values, &name);
    if (r)
        t.commit();
    return r;
}

StoreResult remove(qint64 id)
{
    Transaction t(QStringLiteral("删除"));
    const StoreResult r = StoreResult::changed(RecordStore::remove(Table, id), id);
    if (r)
        t.commit();
    return r;
}
}

namespace AccidentStore {
StoreResult save(qint64 id, const ColumnValues &values)
{
    // Taken before write(), which sets id to the new key; tested afterwards, an insert would be
    // logged as a change.
    const bool adding = id == 0;
    Transaction t(QStringLiteral("事故记录"));
    QString name;
    const StoreResult r = write(Table, id, values, &name);
    if (!r)
        return r;
    log((adding ? QStringLiteral("添加老人") : QStringLiteral("修改老人")) + name + QStringLiteral("责任人")
        + valueOf(values, QStringLiteral("duty_man")).toString() + QStringLiteral("的事故"));
    t.commit();
    return r;
}

StoreResult remove(qint64 id)
{
    Transaction t(QStringLiteral("删除"));
    // Read before the delete, since the log text needs the name and the duty man of the row.
    const QList<QSqlRecord> rows = DM.rows(QStringLiteral("select elder_name,duty_man from accident_record where id=:id"),
                                           {{QStringLiteral(":id"), id}});
    if (rows.isEmpty())
        return StoreResult::gone();
    log(QStringLiteral("删除老人") + rows.first().value(0).toString() + QStringLiteral("责任人")
        + rows.first().value(1).toString() + QStringLiteral("的事故"));
    // The log row is already written at this point; returning without the commit keeps it from
    // standing for a delete that removed nothing.
    if (RecordStore::remove(Table, id) == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}

void logExport()
{
    Transaction t(QStringLiteral("导出"));
    log(QStringLiteral("导出事故记录"));
    t.commit();
}

QList<ReportLine> registeredBetween(const QDate &from, const QDate &to)
{
    QList<ReportLine> out;
    // The upper bound is the day after `to`, exclusive: with `to` 2024-05-31 the limit is
    // 2024-06-01, so an entry of 23:59 on the 31st still counts. The columns are read by position
    // in the order of ReportLine, where health_memo supplies the type and tend_memo the cause. A
    // null type becomes -1 to stay apart from type 0.
    for (const QSqlRecord &r :
         DM.rows(QStringLiteral("select tend_date,health_memo,duty_man,elder_name,tend_memo from accident_record "
                                "where input_date>=:from and input_date<:after order by id"),
                 {{QStringLiteral(":from"), from.toString(QStringLiteral("yyyy-MM-dd"))},
                  {QStringLiteral(":after"), to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))}}))
        out.append({r.value(0).toString(), r.value(1).isNull() ? -1 : r.value(1).toInt(), r.value(2).toString(),
                    r.value(3).toString(), r.value(4).toString()});
    return out;
}
}
