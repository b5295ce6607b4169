#include "BackupRestore.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Money.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString g_lastSafety;

const QString kNotOurs = QStringLiteral("所选文件不是本系统的数据库文件");
const QString kDamaged = QStringLiteral("所选数据库文件已损坏");
const QString kBackupDiskFull = QStringLiteral("磁盘空间不足，备份未完成。请清理磁盘或换一个位置再备份。");
const QString kRestoreDiskFull = QStringLiteral("磁盘空间不足，未做恢复，当前数据库没有改动。");

// ---- files ----

// A name in the target's folder that nothing uses, for writing before the
// rename. The process id in it tells a later start whether its writer is gone.
QString scratchBeside(const QString &target)
{
    const QFileInfo fi(target);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QLatin1Char('.') + QString::number(::getpid())
         + QLatin1Char('-') + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
         + QStringLiteral(".part");
}

// What SQLite leaves beside a database file while it writes it.
const QStringList kCompanions = {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

void removeWithCompanions(const QString &path)
{
    for (const QString &suffix : kCompanions)
        QFile::remove(path + suffix);
}

QString systemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

bool diskFullErrno(int err) { return err == ENOSPC || err == EDQUOT; }

// Copies a file to a new name (never over an existing one). Throws DbError:
// `diskFull` when the disk filled, else the system's words.
void copyFile(const QString &from, const QString &to, const QString &diskFull)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw DbError(QStringLiteral("无法读取 %1：%2").arg(from, systemText(errno)));
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        throw DbError(diskFullErrno(err) ? diskFull : QStringLiteral("无法写入 %1：%2").arg(to, systemText(err)));
    }
    char buf[1 << 16];
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        for (ssize_t done = 0; done < n && err == 0;) {
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0 && errno != EINTR)
                err = errno;
            else if (w > 0)
                done += w;
        }
        if (err)
            break;
    }
    if (err == 0 && ::fsync(out) != 0)
        err = errno;
    if (::close(out) != 0 && err == 0)
        err = errno;
    ::close(in);
    if (err != 0) {
        QFile::remove(to);
        throw DbError(diskFullErrno(err) ? diskFull : QStringLiteral("无法复制 %1：%2").arg(from, systemText(err)));
    }
}

void renameOver(const QString &from, const QString &to)
{
    // rename(2) replaces the target in one step: the old file stays whole until then.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const QString why = systemText(errno);
        QFile::remove(from);
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(to, why));
    }
}

// Renames `from` to `to` only when no file of that name exists; false when one does.
bool renameNew(const QString &from, const QString &to)
{
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(to, systemText(errno)));
    // A file system without the exclusive rename: a hard link is exclusive too.
    if (::link(a.constData(), b.constData()) == 0) {
        ::unlink(a.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (QFileInfo::exists(to))
        return false;
    renameOver(from, to);
    return true;
}

// Whether two paths name one file: the same inode, or (for a file not there
// yet) the same place once every symbolic link on the way is resolved.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa{}, sb{};
    const bool ea = ::stat(QFile::encodeName(a).constData(), &sa) == 0;
    const bool eb = ::stat(QFile::encodeName(b).constData(), &sb) == 0;
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    auto place = [](const QString &path) {
        const QFileInfo fi(path);
        const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
        return (dir.isEmpty() ? fi.absolutePath() : dir) + QLatin1Char('/') + fi.fileName();
    };
    return place(a) == place(b);
}

// ---- SQLite, through its own interface (the candidate is no connection of the program) ----

struct Sqlite
{
    sqlite3 *db = nullptr;
    ~Sqlite() { sqlite3_close(db); }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
    int code() const { return sqlite3_errcode(db); }
};

bool openSqlite(Sqlite &s, const QString &path, int flags)
{
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &s.db, flags, nullptr);
    if (rc == SQLITE_OK) {
        // Nothing a file carries (functions in its views or defaults) runs with trust.
        sqlite3_exec(s.db, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(s.db, 5000);
    }
    return rc == SQLITE_OK;
}

// Rows of a statement, each a list of its columns as text (NULL as a null QString).
QList<QStringList> query(sqlite3 *db, const char *sql, bool *ok = nullptr)
{
    QList<QStringList> rows;
    sqlite3_stmt *st = nullptr;
    bool good = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    int rc = SQLITE_ROW;
    while (good && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            row << (t ? QString::fromUtf8(t) : QString());
        }
        rows << row;
    }
    good = good && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    if (ok)
        *ok = good;
    return rows;
}

// The objects of a database as its schema table records them.
struct Schema
{
    QStringList tables;                // in the order of the schema
    QMap<QString, QString> objects;    // "type name" -> its CREATE statement
    QMap<QString, QString> kinds;      // "type name" -> type
    QMap<QString, QList<QStringList>> columns; // table -> pragma table_info rows
};

bool readSchema(sqlite3 *db, Schema &s)
{
    bool ok = false;
    const auto rows = query(db, "select type, name, sql from sqlite_schema order by rowid", &ok);
    if (!ok)
        return false;
    for (const QStringList &r : rows) {
        const QString key = r[0] + QLatin1Char(' ') + r[1];
        s.objects.insert(key, r[2]);
        s.kinds.insert(key, r[0]);
        if (r[0] == QLatin1String("table"))
            s.tables << r[1];
    }
    for (const QString &t : std::as_const(s.tables)) {
        char *sql = sqlite3_mprintf("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(%Q)",
                                    t.toUtf8().constData());
        s.columns.insert(t, query(db, sql, &ok));
        sqlite3_free(sql);
        if (!ok)
            return false;
    }
    return true;
}

// This system's schema, built in memory from the same statements the shipped
// database is built from.
const Schema &reference()
{
    static const Schema schema = [] {
        Schema s;
        Sqlite mem;
        if (!openSqlite(mem, QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
            return s;
        QStringList scripts;
        QDirIterator it(QStringLiteral(":/schema"));
        while (it.hasNext())
            scripts << it.next();
        scripts.sort();
        for (const QString &path : std::as_const(scripts)) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray sql = f.readAll();
            if (sqlite3_exec(mem.db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                qWarning("schema script %s: %s", qPrintable(path), sqlite3_errmsg(mem.db));
        }
        readSchema(mem.db, s);
        return s;
    }();
    return schema;
}

QString kindName(const QString &type)
{
    if (type == QLatin1String("table"))
        return QStringLiteral("表");
    if (type == QLatin1String("index"))
        return QStringLiteral("索引");
    if (type == QLatin1String("view"))
        return QStringLiteral("视图");
    if (type == QLatin1String("trigger"))
        return QStringLiteral("触发器");
    return type;
}

// Empty when `s` is exactly this system's schema, else why not.
QString compareSchema(const Schema &s, int fileVersion)
{
    const Schema &ref = reference();
    if (ref.tables.isEmpty())
        return QStringLiteral("程序缺少数据库结构说明，无法检查所选文件");
    QStringList missing;
    for (const QString &t : ref.tables)
        if (!s.columns.contains(t))
            missing << t;
    if (!missing.isEmpty())
        return kNotOurs + QStringLiteral("（缺少表 %1）").arg(missing.join(QLatin1Char(',')));
    if (fileVersion != TDM::schemaVersion())
        return QStringLiteral("所选文件的数据库版本不符：文件为第%1版，本程序需要第%2版").arg(fileVersion).arg(TDM::schemaVersion());
    for (const QString &t : ref.tables)
        if (s.columns.value(t) != ref.columns.value(t))
            return kNotOurs + QStringLiteral("（表 %1 的列与本系统不符）").arg(t);
    for (auto it = s.objects.cbegin(); it != s.objects.cend(); ++it) {
        const QString type = s.kinds.value(it.key());
        const QString name = it.key().mid(type.size() + 1);
        if (!ref.objects.contains(it.key()))
            return QStringLiteral("所选文件含有本系统数据库没有的%1“%2”，不能用于恢复").arg(kindName(type), name);
        if (ref.objects.value(it.key()) != it.value())
            return QStringLiteral("所选文件中的%1“%2”与本系统的不同，不能用于恢复").arg(kindName(type), name);
    }
    for (auto it = ref.objects.cbegin(); it != ref.objects.cend(); ++it)
        if (!s.objects.contains(it.key())) {
            const QString type = ref.kinds.value(it.key());
            return kNotOurs + QStringLiteral("（缺少%1“%2”）").arg(kindName(type), it.key().mid(type.size() + 1));
        }
    return {};
}

// The largest amount a stored money column may hold (yuan): what the program
// reads as an amount. A file holding more was not written by this program.
constexpr double kLargestStoredYuan = double(Money::MaxFen) / 100.0;

// Empty when every money column of the file holds amounts the program can
// read, else which table and column do not.
QString checkAmounts(sqlite3 *db, const Schema &s)
{
    for (const QString &t : s.tables) {
        for (const QStringList &col : s.columns.value(t)) {
            const QString name = col.value(0), type = col.value(1).toUpper();
            const bool money = type == QLatin1String("REAL") || name == QLatin1String("month_fee")
                               || name == QLatin1String("total_fee");
            if (!money)
                continue;
            char *sql = sqlite3_mprintf("select count(*) from \"%w\" where abs(\"%w\") > %.2f", t.toUtf8().constData(),
                                        name.toUtf8().constData(), kLargestStoredYuan);
            bool ok = false;
            const auto rows = query(db, sql, &ok);
            sqlite3_free(sql);
            if (!ok || rows.isEmpty())
                return kDamaged;
            if (rows[0].value(0).toLongLong() > 0)
                return QStringLiteral("所选文件中表“%1”的“%2”列有%3行金额超出范围（最多 %4 元），不能用于恢复")
                    .arg(t, name, rows[0].value(0), QString::number(Money::MaxFen / 100));
        }
    }
    return {};
}

// The words for a failed read of a candidate file.
QString readFailure(const Sqlite &s)
{
    switch (s.code() & 0xff) {
    case SQLITE_NOTADB:
        return kNotOurs;
    case SQLITE_CORRUPT:
        return kDamaged;
    case SQLITE_FULL:
        return kRestoreDiskFull;
    default:
        return QStringLiteral("无法读取所选文件：%1").arg(s.error());
    }
}

// The chosen file as SQLite itself reads it, into a new file of its own. The
// chosen file is read alone: a write-ahead log or a journal lying beside it
// may belong to another copy of the database (a file of the same name that
// was there before), and taking it in would restore that copy's data
// without a word. A backup of this program is always one complete file.
// The chosen file is not touched.
void readIntoOwnFile(const QString &source, const QString &incoming)
{
    const QString work = scratchBeside(incoming);
    struct Cleanup
    {
        QString path;
        ~Cleanup() { removeWithCompanions(path); }
    } cleanup{work};
    copyFile(source, work, kRestoreDiskFull);

    Sqlite s;
    if (!openSqlite(s, work, SQLITE_OPEN_READWRITE))
        throw DbError(readFailure(s));
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray target = QFile::encodeName(incoming);
        sqlite3_bind_text(st, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        const QString why = readFailure(s);
        removeWithCompanions(incoming);
        throw DbError(why);
    }
}

// A snapshot of the live database through its connection, to a new file.
void snapshotTo(const QString &part, const QString &diskFull)
{
    try {
        DM.exec(QStringLiteral("VACUUM INTO :path"), {{QStringLiteral(":path"), part}});
    } catch (const DbError &e) {
        removeWithCompanions(part);
        if (BackupRestore::isDiskFull(e.text()))
            throw DbError(diskFull);
        throw;
    }
}

// Keeps the live file under a name of its own that restore itself accepts
// ("20240105083000还原前zadazu.mdb", then "-2", "-3", ... within one second).
QString keepSafetyCopy(const QString &live)
{
    const QString part = scratchBeside(live);
    try {
        snapshotTo(part, kRestoreDiskFull);
    } catch (const DbError &e) {
        if (e.text() == kRestoreDiskFull)
            throw;
        // A damaged live file cannot be snapshotted; keep its bytes as they are.
        try {
            copyFile(live, part, kRestoreDiskFull);
        } catch (const DbError &c) {
            if (c.text() == kRestoreDiskFull)
                throw;
            throw DbError(QStringLiteral("无法保留当前数据库的副本，未做恢复"));
        }
    }
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    for (int n = 1; n < 10000; ++n) {
        const QString name = stamp + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral("还原前zadazu.mdb");
        const QString safety = AppPaths::file(name);
        try {
            if (renameNew(part, safety))
                return safety;
        } catch (...) {
            QFile::remove(part);
            throw;
        }
    }
    QFile::remove(part);
    throw DbError(QStringLiteral("无法保留当前数据库的副本，未做恢复"));
}

} // namespace

namespace BackupRestore {

QStringList requiredTables() { return reference().tables; }

QString lastSafetyCopy() { return g_lastSafety; }

bool isDiskFull(const QString &engineText)
{
    return engineText.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive)
        || engineText.contains(systemText(ENOSPC)) || engineText.contains(QLatin1String("No space left on device"))
        || engineText == kBackupDiskFull || engineText == kRestoreDiskFull;
}

int removeLeftovers(const QString &folder)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.(\\d+)-[0-9a-f]{8}\\.part(-journal|-wal|-shm)?$"));
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : entries) {
        const auto m = pattern.match(fi.fileName());
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        // A writer still at work (this process, or another one alive) keeps its file.
        const bool alive = pid > 0 && pid <= INT_MAX && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (alive)
            continue;
        if (QFile::remove(fi.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void backupTo(const QString &target)
{
    if (sameFile(target, DM.databasePath()))
        throw DbError(QStringLiteral("不能把数据库备份到它自己上面"));
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("文件夹不存在：%1").arg(folder));
    removeLeftovers(folder);
    const QString part = scratchBeside(target);
    snapshotTo(part, kBackupDiskFull);
    renameOver(part, target);
}

QString checkDatabaseFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件：%1").arg(f.errorString());
    const QByteArray head = f.read(16);
    f.close();
    if (head != QByteArray("SQLite format 3\0", 16))
        return kNotOurs;

    Sqlite s;
    if (!openSqlite(s, path, SQLITE_OPEN_READONLY))
        return QStringLiteral("无法打开所选文件：%1").arg(s.error());
    bool ok = false;
    const auto integrity = query(s.db, "PRAGMA integrity_check", &ok);
    if (!ok) {
        const QString why = readFailure(s);
        return why.startsWith(QLatin1String("无法读取")) ? kDamaged : why;
    }
    if (integrity.size() != 1 || integrity[0].value(0) != QLatin1String("ok"))
        return kDamaged;
    const auto version = query(s.db, "PRAGMA user_version", &ok);
    Schema schema;
    if (!ok || version.isEmpty() || !readSchema(s.db, schema))
        return kDamaged;
    if (const QString why = compareSchema(schema, version[0].value(0).toInt()); !why.isEmpty())
        return why;
    return checkAmounts(s.db, schema);
}

void restoreFrom(const QString &source)
{
    const QString live = DM.databasePath();
    if (sameFile(source, live))
        throw DbError(QStringLiteral("所选文件就是当前使用的数据库"));
    {
        QFile f(source);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("无法读取文件：%1").arg(f.errorString()));
        if (f.read(16) != QByteArray("SQLite format 3\0", 16))
            throw DbError(kNotOurs);
    }

    // What is checked is exactly what is put in place: the chosen file as
    // SQLite reads it, copied next to the live one so the swap is one rename.
    const QString incoming = scratchBeside(live);
    readIntoOwnFile(source, incoming);
    const QString problem = checkDatabaseFile(incoming);
    if (!problem.isEmpty()) {
        removeWithCompanions(incoming);
        throw DbError(problem);
    }

    QString safety;
    if (QFileInfo::exists(live)) {
        try {
            safety = keepSafetyCopy(live);
        } catch (...) {
            removeWithCompanions(incoming);
            throw;
        }
    }

    DM.close();
    try {
        renameOver(incoming, live);
        QFile::remove(live + QStringLiteral("-journal"));
        DM.connect();
    } catch (...) {
        // Put the kept file back so the program goes on with the data it had.
        const QString back = scratchBeside(live);
        try {
            if (!safety.isEmpty()) {
                copyFile(safety, back, kRestoreDiskFull);
                renameOver(back, live);
            }
        } catch (...) {
            QFile::remove(back);
        }
        try {
            DM.connect();
        } catch (...) {
        }
        throw;
    }
    g_lastSafety = safety;
}

} // namespace BackupRestore
