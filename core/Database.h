#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

// Every failed statement, connection or file operation of the data layer ends
// up as this one error type. The application catches it in one place and shows
// the engine's text; the window that issued the statement stays as it was.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// A save the data on disk no longer allows: what it decided on was changed
// by another program since the window read it (an item paid meanwhile, a bed
// taken, a row deleted), or an amount is out of range. Thrown before the
// save's transaction commits, so nothing of it is written. `field` names the
// field the message is about, when there is one.
class SaveRefused : public DbError
{
public:
    explicit SaveRefused(const QString &text, const QString &field = {}) : DbError(text), m_field(field) {}
    QString field() const { return m_field; }

private:
    QString m_field;
};

// A named parameter of a statement: {":name", value}. The QVariant's type is the
// type bound, so numbers stay numbers and texts stay texts. A text is never
// bound as NULL; pass QVariant() for NULL.
struct SqlParam
{
    QString name;
    QVariant value;
};
using SqlParams = QList<SqlParam>;

// The data module: the one connection to "zadazu.mdb" beside the program.
// The file is opened read-write and is never created: a missing file is an
// error, and every later statement tries to connect again.
class TDM
{
public:
    static TDM &instance();

    QString databasePath() const;
    // Connects now; throws DbError with the engine's text when it cannot.
    void connect();
    void close();
    bool isOpen() const;
    // The open connection; tries to connect first when it is not open.
    QSqlDatabase database();

    // Prepares, binds and runs a statement; throws DbError on any failure.
    // Select results are read forward and fully available through next().
    QSqlQuery exec(const QString &sql, const SqlParams &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const SqlParams &params = {});
    // All rows of a select (SQLite reports no size, so callers that count use this).
    QList<QSqlRecord> rows(const QString &sql, const SqlParams &params = {});
    // Each row's first two columns, the second as text, through a statement
    // kept prepared: for the short lists a window reads each time it opens
    // (an operator's login name for each id, say).
    QList<QPair<QVariant, QString>> pairs(const QString &sql, const SqlParams &params = {});
    // Runs an insert and returns the new row's id.
    qint64 insert(const QString &sql, const SqlParams &params = {});
    // Runs an update or delete and returns the number of rows it changed.
    int execute(const QString &sql, const SqlParams &params = {});

    static const char *connectionName();

    // How long a write waits for another program's lock before it gives up
    // (milliseconds; applies at the next connect). Tests shorten it.
    static void setBusyTimeout(int ms);
    static int busyTimeout();
    // True when the file beside the program is no longer the one this
    // connection opened (another program restored a backup over it).
    bool fileReplaced() const;
    // The Chinese words for an engine failure the user can act on: the file
    // busy in another program, or replaced under this one. Empty otherwise.
    QString userText(const QSqlError &e) const;

    // The schema this program works on; the shipped database carries it as
    // its user_version, and a file of another version is refused at connect.
    static int schemaVersion();
    // The user_version of a database file, read without opening it through
    // the data module (restore checks a candidate file with it); -1 when the
    // file cannot be read as a database.
    static int fileSchemaVersion(const QString &path);

    // Tests only: runs before every statement and may throw DbError to make
    // that statement fail (how tests prove a save is all or nothing).
    using StatementHook = std::function<void(const QString &sql)>;
    void setStatementHook(StatementHook hook) { m_hook = std::move(hook); }
    // Code that runs a statement on the connection's own SQLite handle calls
    // this first, so the hook sees that statement too.
    void beforeStatement(const QString &sql) { if (m_hook) m_hook(sql); }

private:
    TDM() = default;
    StatementHook m_hook;
    quint64 m_dev = 0, m_ino = 0; // the file the connection opened
};

#define DM (TDM::instance())

// All of a multi-row save, or none of it: commits on commit(), rolls back when
// it goes out of scope uncommitted (an exception on the way, for instance).
// A guard opened while another is active joins it: only the outermost one
// commits, and a rollback anywhere rolls back the whole save. The connection
// itself reports every table a statement changes (SQLite's update hook); the
// outermost commit announces them on the DataBus, once each, and a rollback
// drops them, so no window reloads for a save that was never written and no
// store names its tables by hand. A statement run outside any transaction is
// announced as soon as it has run.
class Transaction
{
public:
    // `what` names the save for the user ("交费", "存取款") in the words shown
    // when the database stays busy in another program and nothing is saved.
    explicit Transaction(const QString &what = {});
    ~Transaction();
    void commit();
    static bool active();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    bool m_done = false;
    bool m_outer = false;
};

// Escapes a typed text for "like ... escape '\'" so "%" and "_" match literally.
QString likeEscape(const QString &text);
// The "contains" pattern of a typed text: "%" + escaped text + "%".
QString likeContains(const QString &text);
