#pragma once
// The generic writes of one row of one table, by column and value: what an
// entry dialog's field list saves through, and what a subsystem's store uses
// for the plain part of a save before adding its own rules. Table and column
// names come from the program, never from what an operator typed; they are
// checked to be plain identifiers all the same.
#include "Database.h"
#include "StoreResult.h"
#include <QPair>
#include <QSqlRecord>

using ColumnValues = QList<QPair<QString, QVariant>>;

namespace RecordStore {
// Inserts a row and returns its id.
qint64 insert(const QString &table, const ColumnValues &values);
// Updates the row with this id; returns the rows changed (0: it is gone).
int update(const QString &table, qint64 id, const ColumnValues &values, const QString &idColumn = QStringLiteral("id"));
// The named columns of the row with this id; an empty record when there is none.
QSqlRecord load(const QString &table, const QStringList &columns, qint64 id,
                const QString &idColumn = QStringLiteral("id"));
// The plain save of a table without rules of its own, in one transaction:
// an insert when id is 0, else an update; done with the row's id, gone when
// an updated row is not there.
StoreResult save(const QString &table, qint64 id, const ColumnValues &values, const QString &idColumn = QStringLiteral("id"));
// Deletes the row with this id; returns the rows deleted.
int remove(const QString &table, qint64 id, const QString &idColumn = QStringLiteral("id"));
// Throws DbError unless the name is a plain SQL identifier.
void checkIdentifier(const QString &name);
}
