/*
 * Builds the SQL for single-row inserts, updates, loads and deletes from table and column names,
 * and runs it through DM. Names cannot be bound as parameters, so they are spliced into the text
 * in double quotes, and each passes checkIdentifier before the statement runs. Values travel
 * separately as named parameters. Only save opens a transaction; the other functions leave that to
 * their caller.
 */
#include "RecordStore.h"
#include <QRegularExpression>
#include <QStringList>

namespace RecordStore {
void checkIdentifier(const QString &name)
{
    // "room_2" passes; "2room", "a b" and an empty name do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw DbError(QStringLiteral("非法的表名或列名：") + name);
}

namespace {
// Names each placeholder after its column, so the marks that insert and update write into their
// SQL must be ":" plus the same column name.
SqlParams bind(const ColumnValues &values)
{
    SqlParams p;
    p.reserve(values.size());
    for (const auto &[column, value] : values) {
        checkIdentifier(column);
        p.append({QLatin1Char(':') + column, value});
    }
    return p;
}
}

qint64 insert(const QString &table, const ColumnValues &values)
{
    checkIdentifier(table);
    QStringList cols, marks;
    for (const auto &cv : values) {
        cols << QLatin1Char('"') + cv.first + QLatin1Char('"');
        marks << QLatin1Char(':') + cv.first;
    }
    // The column names already joined into the lists above are checked in here, which throws
    // before any SQL is sent.
    const SqlParams p = bind(values);
    if (cols.isEmpty())
        return DM.insert(QStringLiteral("insert into \"%1\" default values").arg(table));
    return DM.insert(QStringLiteral("insert into \"%1\"(%2) values(%3)").arg(table, cols.join(QLatin1Char(',')),
                                                                           marks.join(QLatin1Char(','))),
                     p);
}

int update(const QString &table, qint64 id, const ColumnValues &values, const QString &idColumn)
{
    checkIdentifier(table);
    checkIdentifier(idColumn);
    QStringList sets;
    for (const auto &cv : values)
        sets << QStringLiteral("\"%1\"=:%1").arg(cv.first);
    SqlParams p = bind(values);
    // A name of its own keeps the row's id apart from a value for a column called "id", whose
    // placeholder is ":id".
    p.append({QStringLiteral(":record_id__"), id});
    // An update with nothing to set is not valid SQL. Counting the row instead keeps the meaning
    // of the result: 1 when it exists, 0 when it is gone, which save relies on.
    if (sets.isEmpty())
        return int(DM.scalar(QStringLiteral("select count(*) from \"%1\" where \"%2\"=:record_id__").arg(table, idColumn), p).toInt());
    return DM.execute(QStringLiteral("update \"%1\" set %2 where \"%3\"=:record_id__")
                          .arg(table, sets.join(QLatin1Char(',')), idColumn),
                      p);
}

StoreResult save(const QString &table, qint64 id, const ColumnValues &values, const QString &idColumn)
{
    Transaction t;
    // An id of 0 means a new row; id then takes the inserted row's id, so done reports it in both
    // cases.
    if (id == 0)
        id = insert(table, values);
    else if (update(table, id, values, idColumn) == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}

QSqlRecord load(const QString &table, const QStringList &columns, qint64 id, const QString &idColumn)
{
    checkIdentifier(table);
    checkIdentifier(idColumn);
    QStringList cols;
    for (const QString &c : columns) {
        checkIdentifier(c);
        cols << QLatin1Char('"') + c + QLatin1Char('"');
    }
    const auto rows = DM.rows(QStringLiteral("select %1 from \"%2\" where \"%3\"=:id")
                                  .arg(cols.isEmpty() ? QStringLiteral("*") : cols.join(QLatin1Char(',')), table, idColumn),
                              {{QStringLiteral(":id"), id}});
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

int remove(const QString &table, qint64 id, const QString &idColumn)
{
    checkIdentifier(table);
    checkIdentifier(idColumn);
    return DM.execute(QStringLiteral("delete from \"%1\" where \"%2\"=:id").arg(table, idColumn), {{QStringLiteral(":id"), id}});
}
}
