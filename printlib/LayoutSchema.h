#pragma once

// What the four layout tables are: one description of each table serves its
// CREATE TABLE statement, the length checks before a save, the defaults of a
// new row and the bounds a stored layout is checked against. Used by the
// store's load and save and by the layout files' export and import; the
// library's callers use TLayoutStore (LayoutStore.h).

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <vector>

class QSqlQuery;

namespace qvprint::schema {

enum class Kind { Text, Int, Num };

struct ColumnDef {
    const char *name;
    Kind kind;
    int length = 0; // characters, for texts
};

struct TableDef {
    const char *name;
    const char *keyName;
    std::vector<const char *> key;
    std::vector<ColumnDef> columns;
};

const TableDef &wayTable();
const TableDef &sceneTable();
const TableDef &itemTable();
const TableDef &gridColTable();
// The four tables, in creation order.
const std::vector<const TableDef *> &allTables();

QString quoted(const QString &identifier);

using Row = QHash<QString, QVariant>;
// A row of the table with every column at its default, for (module, name).
Row newRow(const TableDef &def, const QString &module, const QString &name);

struct PendingRow {
    const TableDef *table;
    Row row;
};
// The first text too long for its column, as a message; empty when all fit.
QString lengthProblem(const PendingRow &p);

// numeric(18,6): lengths are kept to the millionth of a millimetre.
double toSixDecimals(double v);

[[noreturn]] void fail(const QSqlQuery &q);
void prepareOrFail(QSqlQuery &q, const QString &sql);
void exec(QSqlQuery &q);

// A name for a new connection of the library's own.
QString newConnectionName(const char *kind);

// Refuses, with a message naming the layout, a stored layout of the file at
// db that could not be opened or would take unbounded time and memory: a
// page size out of bounds or a text longer than its column allows.
void CheckStoredLayout(QSqlDatabase db, const QString &module, const QString &name);

} // namespace qvprint::schema
