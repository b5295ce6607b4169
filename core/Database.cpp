#include "Database.h"
#include "AppPaths.h"
#include "DataBus.h"
#include "SqliteBinding.h"
#include "StatementCache.h"
#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <functional>
#include <sys/stat.h>

DbError::DbError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

namespace {
// Tables the connection changed since they were last announced, in the order
// first changed. SQLite's update hook fills it, so every insert, update and
// delete of this connection is seen, whoever ran it (a store, a trigger, a
// statement on the raw handle); the transaction announces them after its commit.
QStringList g_changed;

void tableChanged(void *, int, const char *, const char *table, sqlite3_int64)
{
    const QString t = QString::fromUtf8(table);
    if (!g_changed.contains(t))
        g_changed.append(t);
}

// A delete without a condition would take SQLite's shortcut of emptying the
// table at once, which the update hook never sees; ignoring the action at
// prepare time keeps the delete but makes it go row by row. A DROP asks for
// the same action on what it drops right after asking for the drop itself:
// there it is allowed, or the drop would silently do nothing.
QByteArray g_dropping;

int authorize(void *, int action, const char *name, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
        g_dropping = name;
        return SQLITE_OK;
    case SQLITE_DELETE:
        if (!name || qstrncmp(name, "sqlite_", 7) == 0)
            return SQLITE_OK;
        if (g_dropping == name) {
            g_dropping.clear();
            return SQLITE_OK;
        }
        return SQLITE_IGNORE;
    default:
        return SQLITE_OK;
    }
}

// Tells every window of the changed tables, once each.
void announceChanged()
{
    const QStringList tables = std::exchange(g_changed, {});
    for (const QString &t : tables)
        DataBus::announce(t);
}

// A statement outside a transaction is committed as it ends: what it changed
// is announced at once; one that failed changed nothing.
void statementEnded(bool ok)
{
    if (Transaction::active())
        return;
    if (!ok)
        g_changed.clear();
    else if (!g_changed.isEmpty())
        announceChanged();
}

// The statements run through scalar(), pairs(), insert() and execute(), prepared once.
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


int g_busyTimeout = 5000;

const QString kBusy = QStringLiteral("数据库正被另一个程序写入，等待后仍未能保存。本次操作没有写入任何数据，窗口中的内容保持不变，请稍后再保存。");
const QString kReplaced = QStringLiteral("数据库文件已被另一个程序还原替换，本次操作没有保存。请退出并重新启动程序后再操作。");

bool statFile(const QString &path, quint64 &dev, quint64 &ino)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    dev = quint64(st.st_dev);
    ino = quint64(st.st_ino);
    return true;
}

QString rawEngineText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    if (t.isEmpty())
        t = e.text();
    return t;
}

QString engineText(const QSqlError &e)
{
    const QString words = DM.userText(e);
    return words.isEmpty() ? rawEngineText(e) : words;
}

// The connection's last error as Qt's driver reports it, so a statement run
// on the handle itself is worded like one run through Qt (busy, replaced file).
QString engineText(sqlite3 *db)
{
    return engineText(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                                QString::number(sqlite3_extended_errcode(db))));
}
}

void TDM::setBusyTimeout(int ms) { g_busyTimeout = ms; }
int TDM::busyTimeout() { return g_busyTimeout; }

bool TDM::fileReplaced() const
{
    if (!isOpen() || m_ino == 0)
        return false;
    quint64 dev = 0, ino = 0;
    if (!statFile(databasePath(), dev, ino))
        return true;
    return dev != m_dev || ino != m_ino;
}

QString TDM::userText(const QSqlError &e) const
{
    const int code = e.nativeErrorCode().toInt() & 0xff;
    if (code == 5 /*SQLITE_BUSY*/ || code == 6 /*SQLITE_LOCKED*/)
        return kBusy;
    if (code == 8 /*SQLITE_READONLY*/ && fileReplaced())
        return kReplaced;
    // The driver does not always carry the code; the engine's words do.
    const QString t = rawEngineText(e);
    if (t.contains(QLatin1String("database is locked")) || t.contains(QLatin1String("database table is locked")))
        return kBusy;
    if (t.contains(QLatin1String("readonly database")) && fileReplaced())
        return kReplaced;
    return {};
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
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeout));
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
    if (failure.isEmpty() && !statFile(path, m_dev, m_ino))
        m_dev = m_ino = 0;
    if (!failure.isEmpty()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QString::fromLatin1(connectionName()));
        throw DbError(failure + QStringLiteral("\n") + path);
    }
    const QVariant h = db.driver()->handle();
    sqlite3 *handle = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(h.constData())
                                                                         : nullptr;
    if (!handle) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QString::fromLatin1(connectionName()));
        throw DbError(QStringLiteral("数据库连接不可用\n") + path);
    }
    sqlite3_update_hook(handle, tableChanged, nullptr);
    sqlite3_set_authorizer(handle, authorize, nullptr);
    g_changed.clear();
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
    if (!q.exec()) {
        statementEnded(false);
        throw DbError(engineText(q.lastError()));
    }
    statementEnded(true);
    return q;
}

// Steps a kept statement, handing each row to `row` until it returns false
// or the rows end; a failure throws once the statement is free again, and
// what the statement changed is announced only then too: a window that
// reloads on the announcement may run the same statement.
static void readKept(const QString &sql, const SqlParams &params, const std::function<bool(sqlite3_stmt *)> &row)
{
    DM.beforeStatement(sql);
    sqlite3 *db = connectionHandle();
    QString failure;
    {
        StatementCache::Use st(g_kept.statement(db, sql));
        bindSqliteParams(db, st.get(), params);
        int rc = sqlite3_step(st.get());
        while (rc == SQLITE_ROW && row(st.get()))
            rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            failure = engineText(db);
    }
    if (!failure.isEmpty()) {
        statementEnded(false);
        throw DbError(failure);
    }
    statementEnded(true);
}

QVariant TDM::scalar(const QString &sql, const SqlParams &params)
{
    QVariant value;
    readKept(sql, params, [&value](sqlite3_stmt *st) {
        value = columnValue(st, 0);
        return false;
    });
    return value;
}

QList<QSqlRecord> TDM::rows(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = exec(sql, params);
    QList<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    return out;
}

QList<QPair<QVariant, QString>> TDM::pairs(const QString &sql, const SqlParams &params)
{
    QList<QPair<QVariant, QString>> out;
    readKept(sql, params, [&out](sqlite3_stmt *st) {
        out.append({columnValue(st, 0), columnValue(st, 1).toString()});
        return true;
    });
    return out;
}

// Runs a statement that returns no rows it is asked for, to its end.
static void runToEnd(sqlite3 *db, sqlite3_stmt *st)
{
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        throw DbError(engineText(db));
}

qint64 TDM::insert(const QString &sql, const SqlParams &params)
{
    if (m_hook)
        m_hook(sql);
    sqlite3 *db = connectionHandle();
    qint64 result = 0;
    try {
        StatementCache::Use st(g_kept.statement(db, sql));
        bindSqliteParams(db, st.get(), params);
        runToEnd(db, st.get());
        result = sqlite3_last_insert_rowid(db);
    } catch (const DbError &) {
        statementEnded(false);
        throw;
    }
    statementEnded(true);
    return result;
}

int TDM::execute(const QString &sql, const SqlParams &params)
{
    if (m_hook)
        m_hook(sql);
    sqlite3 *db = connectionHandle();
    int result = 0;
    try {
        StatementCache::Use st(g_kept.statement(db, sql));
        bindSqliteParams(db, st.get(), params);
        runToEnd(db, st.get());
        result = sqlite3_changes(db);
    } catch (const DbError &) {
        statementEnded(false);
        throw;
    }
    statementEnded(true);
    return result;
}

int keptStatementCount() { return g_kept.size(); }

namespace {
int g_depth = 0;          // guards alive; the first one owns the transaction
bool g_failed = false;    // an inner guard went out of scope uncommitted
}

namespace {
QString g_what; // the outermost save's name, for the words of a failure

// A failure of the transaction's own statements, named after its save.
QString saveFailure(const QSqlError &e)
{
    const QString words = engineText(e);
    if (g_what.isEmpty() || DM.userText(e).isEmpty())
        return words;
    return QStringLiteral("“%1”没有保存。").arg(g_what) + words;
}
}

Transaction::Transaction(const QString &what)
{
    if (g_depth == 0) {
        QSqlDatabase db = DM.database();
        // A file another program restored over ours: writing would fail with
        // the engine's "readonly database", or worse land in the old file.
        g_what = what;
        if (DM.fileReplaced())
            throw DbError(what.isEmpty() ? kReplaced : QStringLiteral("“%1”没有保存。").arg(what) + kReplaced);
        // The write lock is taken at the start and waited for (busy time-out):
        // a transaction that read first and asked for the lock later could
        // not wait, and would fail at once while another program writes.
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw DbError(saveFailure(begin.lastError()));
        m_outer = true;
        g_failed = false;
        g_changed.clear();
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
    g_changed.clear();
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
        g_changed.clear();
        throw DbError(QStringLiteral("保存未完成，已全部撤销"));
    }
    if (!db.commit()) {
        const QString text = saveFailure(db.lastError());
        db.rollback();
        g_changed.clear();
        throw DbError(text);
    }
    announceChanged();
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
