#include "BackupRestore.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Database.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <cstdio>

namespace {

QString g_lastSafety;

// A name in the target's folder that nothing uses, for writing before the rename.
QString scratchBeside(const QString &target)
{
    const QFileInfo fi(target);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".")
         + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part");
}

void renameOver(const QString &from, const QString &to)
{
    // rename(2) replaces the target in one step: the old file stays whole until then.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(strerror(errno));
        QFile::remove(from);
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(to, why));
    }
}

void snapshotTo(const QString &target)
{
    const QString part = scratchBeside(target);
    try {
        DM.exec(QStringLiteral("VACUUM INTO :path"), {{QStringLiteral(":path"), part}});
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    renameOver(part, target);
}

} // namespace

namespace BackupRestore {

QStringList requiredTables()
{
    return {QStringLiteral("dict_op"), QStringLiteral("dict_role_right"), QStringLiteral("sys_op_log"),
            QStringLiteral("dict_zone"), QStringLiteral("dict_room"), QStringLiteral("dict_bed")};
}

QString lastSafetyCopy() { return g_lastSafety; }

void backupTo(const QString &target)
{
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(DM.databasePath()).absoluteFilePath())
        throw DbError(QStringLiteral("不能把数据库备份到它自己上面"));
    snapshotTo(target);
}

QString checkDatabaseFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件：%1").arg(f.errorString());
    const QByteArray head = f.read(16);
    f.close();
    if (head != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("所选文件不是本系统的数据库文件");

    const QString conn = QStringLiteral("ardvale_restore_check");
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=ro"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            problem = QStringLiteral("无法打开所选文件：%1").arg(db.lastError().text());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next()
                || q.value(0).toString() != QLatin1String("ok")) {
                problem = QStringLiteral("所选数据库文件已损坏");
            } else {
                QStringList missing;
                for (const QString &t : requiredTables()) {
                    QSqlQuery c(db);
                    c.prepare(QStringLiteral("select count(*) from sqlite_master where type='table' and name=:n"));
                    c.bindValue(QStringLiteral(":n"), t);
                    if (!c.exec() || !c.next() || c.value(0).toInt() == 0)
                        missing << t;
                }
                if (!missing.isEmpty())
                    problem = QStringLiteral("所选文件不是本系统的数据库文件（缺少表 %1）").arg(missing.join(QLatin1Char(',')));
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    return problem;
}

void restoreFrom(const QString &source)
{
    const QString live = DM.databasePath();
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(live).absoluteFilePath())
        throw DbError(QStringLiteral("所选文件就是当前使用的数据库"));
    const QString problem = checkDatabaseFile(source);
    if (!problem.isEmpty())
        throw DbError(problem);

    // Copy the chosen file next to the live one first, so the swap itself is one rename.
    const QString incoming = scratchBeside(live);
    QFile::remove(incoming);
    if (!QFile::copy(source, incoming)) {
        QFile::remove(incoming);
        throw DbError(QStringLiteral("无法复制所选文件到程序目录"));
    }

    // The file being replaced is kept under a name that restore itself accepts.
    QString safety;
    if (QFileInfo::exists(live)) {
        safety = AppPaths::file(Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("还原前zadazu.mdb"));
        try {
            snapshotTo(safety);
        } catch (...) {
            // A damaged live file cannot be snapshotted; keep its bytes as they are.
            if (!QFile::copy(live, safety)) {
                QFile::remove(incoming);
                throw DbError(QStringLiteral("无法保留当前数据库的副本，未做恢复"));
            }
        }
    }

    DM.close();
    try {
        renameOver(incoming, live);
        QFile::remove(live + QStringLiteral("-journal"));
        DM.connect();
    } catch (...) {
        // Put the kept file back so the program goes on with the data it had.
        if (!safety.isEmpty() && QFile::copy(safety, incoming)) {
            try {
                renameOver(incoming, live);
            } catch (...) {
            }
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
