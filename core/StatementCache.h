#pragma once
// The prepared form of the statements the program runs again and again (a
// balance read, a code looked up, a row counted), kept on the data module's
// connection so a repeated statement is bound and stepped, never parsed again.
// A statement is reset and its parameters cleared after every use, so none
// holds a read lock or a value between uses. The cache is emptied before the
// connection closes.
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

class StatementCache
{
public:
    StatementCache() = default;
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;
    ~StatementCache();

    // The prepared statement of `sql` on `db`, prepared at its first use.
    // Throws DbError with the engine's text when it does not prepare, and for
    // more than one statement in the text.
    sqlite3_stmt *statement(sqlite3 *db, const QString &sql);
    // Finalizes every kept statement (before the connection closes).
    void clear();
    int size() const { return int(m_statements.size()); }

    // A statement in use: reset, with its parameters cleared, when the use ends.
    class Use
    {
    public:
        explicit Use(sqlite3_stmt *st) : m_st(st) {}
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;
        sqlite3_stmt *get() const { return m_st; }

    private:
        sqlite3_stmt *m_st;
    };

private:
    // Beyond this many texts the cache starts afresh: statements built from
    // typed values would otherwise pile up.
    static constexpr int kMaxStatements = 200;
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
};

// How many statements the data module keeps prepared now.
int keptStatementCount();
