#include "Database.h"
#include "AppPaths.h"
#include "DataBus.h"
#include "SqliteBinding.h"
#include "StatementCache.h"
#include <sqlite3.h>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

DbError::DbError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

namespace {
// The statements run through scalar(), insert() and execute(), prepared once.
StatementCache g_kept;

// A column of the current row as Qt's driver reads it: qlonglong, double,
// QString or QByteArray, and NULL as a null text.
QVariant columnValue(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB: {
        const char *b = static_cast<const char *>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(b, sqlite3_column_bytes(st, i)));
    }
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

QString engineText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    if (t.isEmpty())
        t = e.text();
    return t;
}
}

TDM &TDM::instance()
{
    static TDM dm;
    return dm;
}

const char *TDM::connectionName() { return "ADOConn_Mysql"; }

QString TDM::databasePath() const { return AppPaths::file(QStringLiteral("zadazu.mdb")); }

void TDM::connect()
{
    close();
    const QString path = databasePath();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(connectionName()));
    // Opening through a URI with mode=rw never creates a missing file.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString text = engineText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QString::fromLatin1(connectionName()));
        throw DbError(text + QStringLiteral("\n") + path);
    }
    // SQLite opens any file lazily; the first statement is what finds a damaged
    // one ("file is not a database"). Reading the journal mode is that first
    // statement, so a damaged file is refused here like a missing one.
    // The schema version is read before anything else runs: a file of
    // another version is refused before any statement of the program touches it.
    QString failure;
    {
        QSqlQuery pragma(db);
        if (!pragma.exec(QStringLiteral("PRAGMA user_version")) || !pragma.next()) {
            failure = engineText(pragma.lastError());
        } else if (const int v = pragma.value(0).toInt(); v != schemaVersion()) {
            failure = QStringLiteral("数据库版本不符：文件为第%1版，本程序需要第%2版").arg(v).arg(schemaVersion());
        } else {
            pragma.finish();
            if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE")))
                failure = engineText(pragma.lastError());
        }
    }
    if (!failure.isEmpty()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QString::fromLatin1(connectionName()));
        throw DbError(failure + QStringLiteral("\n") + path);
    }
}

void TDM::close()
{
    // Kept statements go before the connection they were prepared on.
    g_kept.clear();
    const QString name = QString::fromLatin1(connectionName());
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool TDM::isOpen() const
{
    const QString name = QString::fromLatin1(connectionName());
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

QSqlDatabase TDM::database()
{
    if (!isOpen())
        connect();
    return QSqlDatabase::database(QString::fromLatin1(connectionName()), false);
}

int TDM::schemaVersion() { return ARDVALE_SCHEMA_VERSION; }

int TDM::fileSchemaVersion(const QString &path)
{
    sqlite3 *db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return version;
}

QSqlQuery TDM::exec(const QString &sql, const SqlParams &params)
{
    if (m_hook)
        m_hook(sql);
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(engineText(q.lastError()));
    bindQueryParams(q, params);
    if (!q.exec())
        throw DbError(engineText(q.lastError()));
    return q;
}

QVariant TDM::scalar(const QString &sql, const SqlParams &params)
{
    if (m_hook)
        m_hook(sql);
    sqlite3 *db = connectionHandle();
    StatementCache::Use st(g_kept.statement(db, sql));
    bindSqliteParams(db, st.get(), params);
    switch (sqlite3_step(st.get())) {
    case SQLITE_ROW: return columnValue(st.get(), 0);
    case SQLITE_DONE: return {};
    default: throw DbError(sqliteErrorText(db));
    }
}

QList<QSqlRecord> TDM::rows(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    QList<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    return out;
}

// Runs a statement that returns no rows it is asked for, to its end.
static void runToEnd(sqlite3 *db, sqlite3_stmt *st)
{
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        throw DbError(sqliteErrorText(db));
}

qint64 TDM::insert(const QString &sql, const SqlParams &params)
{
    if (m_hook)
        m_hook(sql);
    sqlite3 *db = connectionHandle();
    StatementCache::Use st(g_kept.statement(db, sql));
    bindSqliteParams(db, st.get(), params);
    runToEnd(db, st.get());
    return sqlite3_last_insert_rowid(db);
}

int TDM::execute(const QString &sql, const SqlParams &params)
{
    if (m_hook)
        m_hook(sql);
    sqlite3 *db = connectionHandle();
    StatementCache::Use st(g_kept.statement(db, sql));
    bindSqliteParams(db, st.get(), params);
    runToEnd(db, st.get());
    return sqlite3_changes(db);
}

int keptStatementCount() { return g_kept.size(); }

namespace {
int g_depth = 0;          // guards alive; the first one owns the transaction
bool g_failed = false;    // an inner guard went out of scope uncommitted
QStringList g_announced;  // tables changed by the open transaction
}

Transaction::Transaction()
{
    if (g_depth == 0) {
        QSqlDatabase db = DM.database();
        if (!db.transaction())
            throw DbError(engineText(db.lastError()));
        m_outer = true;
        g_failed = false;
        g_announced.clear();
    }
    ++g_depth;
}

Transaction::~Transaction()
{
    --g_depth;
    if (m_done)
        return;
    if (!m_outer) {
        g_failed = true;
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(TDM::connectionName()), false);
    if (db.isOpen())
        db.rollback();
    g_announced.clear();
}

bool Transaction::active() { return g_depth > 0; }

void Transaction::commit()
{
    m_done = true;
    if (!m_outer)
        return;
    QSqlDatabase db = DM.database();
    if (g_failed) {
        db.rollback();
        g_announced.clear();
        throw DbError(QStringLiteral("保存未完成，已全部撤销"));
    }
    if (!db.commit()) {
        const QString text = engineText(db.lastError());
        db.rollback();
        g_announced.clear();
        throw DbError(text);
    }
    const QStringList tables = std::exchange(g_announced, {});
    for (const QString &t : tables)
        DataBus::announce(t);
}

void Transaction::holdAnnouncement(const QString &table)
{
    if (!g_announced.contains(table))
        g_announced.append(table);
}

QString likeEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likeContains(const QString &text) { return QLatin1Char('%') + likeEscape(text) + QLatin1Char('%'); }
