#pragma once
// How statements take their parameters, for the data module and for code that
// runs a statement on the connection's own SQLite handle (the list grid): one
// rule for both, so a value binds the same whichever path runs it.
//  - a parameter is found by its name, with or without its prefix (":name" or "name");
//  - a text is a text even when empty (Qt would send a null QString as NULL,
//    and "passwd=''" would then never match);
//  - numbers stay numbers; no value (an invalid or null QVariant) is NULL.
#include "core/Database.h"

struct sqlite3;
struct sqlite3_stmt;
class QSqlQuery;

// The data module's own connection, as SQLite sees it; throws DbError when it is not open.
sqlite3 *connectionHandle();
// The engine's text of the connection's last error.
QString sqliteErrorText(sqlite3 *db);

// A prepared statement finalized when it goes out of scope.
struct SqliteStatement
{
    sqlite3_stmt *st = nullptr;
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();
};

// Binds one value to parameter i of a statement; throws DbError.
void bindSqliteValue(sqlite3 *db, sqlite3_stmt *st, int i, const QVariant &v);
// Binds named parameters by their names; a name the statement does not use is
// left out, and a parameter given no value is NULL. Throws DbError.
void bindSqliteParams(sqlite3 *db, sqlite3_stmt *st, const SqlParams &params);
// The same parameters on a statement prepared through Qt.
void bindQueryParams(QSqlQuery &q, const SqlParams &params);
