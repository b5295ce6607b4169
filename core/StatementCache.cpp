/*
 * Keeps prepared statements by their SQL text for one connection at a time, so a repeated text
 * skips the prepare. The cache owns them; Use only resets a statement and drops its bindings,
 * leaving it ready for the next caller.
 */
#include "StatementCache.h"
#include "Database.h"
#include "SqliteBinding.h"
#include <sqlite3.h>

StatementCache::~StatementCache() { clear(); }

StatementCache::Use::~Use()
{
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
}

sqlite3_stmt *StatementCache::statement(sqlite3 *db, const QString &sql)
{
    if (db != m_db) {
        clear();
        m_db = db;
    }
    if (sqlite3_stmt *st = m_statements.value(sql))
        return st;
    // A full cache is emptied whole, so pointers handed out earlier must not be used afterwards.
    if (m_statements.size() >= kMaxStatements)
        clear();
    // Set again because clear() nulls it.
    m_db = db;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail) != SQLITE_OK) {
        sqlite3_finalize(st);
        throw DbError(sqliteErrorText(db));
    }
    if (!st)
        throw DbError(QStringLiteral("No query"));
    // "select 1; " passes, "select 1; select 2" is refused.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty()) {
        sqlite3_finalize(st);
        throw DbError(QStringLiteral("Unable to execute multiple statements at a time"));
    }
    m_statements.insert(sql, st);
    return st;
}

void StatementCache::clear()
{
    for (sqlite3_stmt *st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    m_db = nullptr;
}
