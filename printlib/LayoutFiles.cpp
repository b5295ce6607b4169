/*
 * Moves layouts between the open store and separate SQLite files, one row at a time through
 * CopyLayoutRows. Export builds a new file under a temporary name and then puts it in the target's
 * place; import opens its file read-only, checks the table structure and every requested layout,
 * and only then writes. Each direction wraps all its layouts in one transaction on the receiving
 * database, which the row copy joins, so an error or a cancel undoes them together. A
 * FileConnection must outlive the queries and handles made from it.
 */
#include "LayoutSchema.h"
#include "LayoutStore.h"
#include "PrintError.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

// Layout files: exporting a module's layouts into a file of their own and
// importing them from one, and the row copy both use.

namespace qvprint {

using namespace schema;

namespace {

// A connection of its own to a layout file, removed when it goes.
class FileConnection {
public:
    // Opens the file under a connection name of its own. With readOnly a missing file is an error;
    // otherwise SQLite creates it.
    FileConnection(const QString &path, bool readOnly)
        : m_name(newConnectionName("file"))
    {
        // The inner block destroys the local handle before removeDatabase, which needs the
        // connection to be out of use. A constructor that throws never gets its destructor run, so
        // a failed open has to remove the connection here.
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(path);
            if (readOnly)
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open())
                error = db.lastError().text();
        }
        if (!error.isEmpty()) {
            QSqlDatabase::removeDatabase(m_name);
            throw TPrintError(error);
        }
    }
    ~FileConnection()
    {
        {
            // The false means the lookup must not open the connection again if it is closed.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Import counts its rows over this list and copies over the same list, so the progress total and
// the rows done agree. A table left out here would be neither exported nor imported.
const QStringList &copyOrder()
{
    static const QStringList order{QStringLiteral("qvpnt_gridcol"), QStringLiteral("qvpnt_item"),
                                   QStringLiteral("qvpnt_scene"), QStringLiteral("qvpnt_way")};
    return order;
}

bool sameFile(const QString &a, const QString &b)
{
    // canonicalFilePath resolves links but is empty for a file that does not exist; without the
    // test for empty, two missing files would count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString wrongFormat()
{
    return QStringLiteral("请选择正确的文件格式！");
}

// The file holds the four tables with exactly the store's columns.
void checkLayoutFile(QSqlDatabase db)
{
    // SQLite reads a file only when it is first used, so one that is no database can get past
    // opening and is refused here, at the latest for its missing tables.
    const QStringList tables = db.tables(QSql::Tables);
    if (db.lastError().isValid())
        throw TPrintError(wrongFormat());
    for (const TableDef *def : allTables()) {
        QString found;
        for (const QString &t : tables) {
            if (t.compare(QLatin1String(def->name), Qt::CaseInsensitive) == 0)
                found = t;
        }
        if (found.isEmpty())
            throw TPrintError(wrongFormat());
        const QSqlRecord rec = db.record(found);
        // Equal counts plus every expected name present rule out extra columns, which the insert
        // in CopyLayoutRows would otherwise name in the store's table. Column order and types are
        // not compared, and additional tables are tolerated.
        if (rec.count() != int(def->columns.size()))
            throw TPrintError(wrongFormat());
        for (const ColumnDef &c : def->columns) {
            if (rec.indexOf(QLatin1String(c.name)) < 0)
                throw TPrintError(wrongFormat());
        }
    }
}

} // namespace

void TLayoutStore::ExportLayouts(const QString &path, const QString &module, const QStringList &names) const
{
    if (names.isEmpty())
        throw TPrintError(QStringLiteral("请选择要导出的方案！"));
    // The canonical comparison catches links to the store; the absolute one works even where a
    // canonical path cannot be had.
    if (sameFile(path, FilePath()) || QFileInfo(path).absoluteFilePath() == QFileInfo(FilePath()).absoluteFilePath())
        throw TPrintError(QStringLiteral("不能导出到打印方案库本身！"));
    // Built beside the target and moved into place once complete, so a
    // failed export leaves an existing file as it was.
    const QString partial = path + QStringLiteral(".part");
    // A leftover from an interrupted export would otherwise be opened and added to.
    QFile::remove(partial);
    try {
        {
            // This block closes the connection before the file is renamed, since some platforms
            // refuse to move an open file. When an exception unwinds, it is likewise closed before
            // the outer handler removes the partial file.
            FileConnection file(partial, false);
            CreateLayoutTables(file.db());
            QSqlDatabase target = file.db();
            if (!target.transaction())
                throw TPrintError(target.lastError().text());
            try {
                for (const QString &name : names) {
                    // The empty new name keeps each layout's own name in the file.
                    for (const QString &table : copyOrder())
                        CopyLayoutRows(Connection(), target, table, QString(), name, module);
                }
                if (!target.commit())
                    throw TPrintError(target.lastError().text());
            } catch (...) {
                target.rollback();
                throw;
            }
        }
        // QFile::rename does not overwrite, so an existing target has to be out of the way first.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw TPrintError(QStringLiteral("覆盖文件失败！"));
        if (!QFile::rename(partial, path))
            throw TPrintError(QStringLiteral("覆盖文件失败！"));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

// Lists the names the file holds for this module only. The query gives no order, so callers must
// not rely on one; a module without layouts gives an empty list, not an error.
QStringList TLayoutStore::ImportableLayouts(const QString &path, const QString &module) const
{
    if (!QFileInfo(path).isFile())
        throw TPrintError(wrongFormat());
    FileConnection file(path, true);
    checkLayoutFile(file.db());
    QSqlQuery q(file.db());
    if (!q.prepare(QStringLiteral("SELECT \"v_name\" FROM \"qvpnt_way\" WHERE \"v_module\" = ?")))
        throw TPrintError(wrongFormat());
    q.addBindValue(module);
    if (!q.exec())
        throw TPrintError(wrongFormat());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Returns the names the layouts were stored under, in the order of the names passed in. A progress
// callback that gives false cancels by exception, and everything copied so far is rolled back.
QStringList TLayoutStore::ImportLayouts(const QString &path, const QString &module, const QStringList &names,
                                        const std::function<bool(qint64, qint64)> &progress)
{
    if (!QFileInfo(path).isFile())
        throw TPrintError(wrongFormat());
    FileConnection file(path, true);
    checkLayoutFile(file.db());
    // Every layout is checked before any is copied: one out of bounds
    // refuses the import as a whole, naming it.
    qint64 total = 0;
    for (const QString &name : names) {
        CheckStoredLayout(file.db(), module, name);
        // Counts the rows of all four tables beforehand, so that progress can be given against a
        // fixed total.
        for (const QString &table : copyOrder()) {
            QSqlQuery count(file.db());
            prepareOrFail(count, QStringLiteral("SELECT count(*) FROM %1 WHERE \"v_module\" = ? AND \"v_name\" = ?")
                                     .arg(quoted(table)));
            count.addBindValue(module);
            count.addBindValue(name);
            exec(count);
            total += count.next() ? count.value(0).toLongLong() : 0;
        }
    }
    qint64 done = 0;
    // With 600 rows the calls come at 256, 512 and 600, after the opening call with 0. A cancel
    // therefore takes effect at the next of these points.
    const auto rowCopied = [&]() -> bool {
        ++done;
        // Told every 256 rows and at the end, so the count costs nothing.
        if (!progress || (done % 256 != 0 && done != total))
            return true;
        return progress(done, total);
    };
    // Asked before the transaction begins, so a cancel at this point has nothing to undo.
    if (progress && !progress(0, total))
        throw TPrintError(ImportCancelledText());
    QSqlDatabase db = Connection();
    if (!db.transaction())
        throw TPrintError(db.lastError().text());
    QStringList stored;
    try {
        for (const QString &name : names) {
            QString target = name;
            // A taken name gets "~1" appended until it is free: with "A" and "A~1" present, "A" is
            // stored as "A~1~1". Names given out earlier in this run count as taken too, and since
            // CopyLayoutRows first deletes the rows under the target name, a free name is what
            // protects the stored layouts.
            while (LayoutExists(module, target) || stored.contains(target))
                target += QStringLiteral("~1");
            for (const QString &table : copyOrder())
                CopyLayoutRows(file.db(), db, table, target, name, module, rowCopied);
            stored << target;
        }
        if (!db.commit())
            throw TPrintError(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
    return stored;
}

// ---- Copying between stores ---------------------------------------------------

QString ImportCancelledText()
{
    // The text promises an unchanged store, so it may be thrown only where nothing was written or
    // the transaction is rolled back.
    return QStringLiteral("导入已取消，打印方案库没有改动。");
}

// Replaces the rows of one layout in one table, storing them under newName, or under name if
// newName is empty. An empty name means the whole table: the target table is emptied, all source
// rows are copied, and module and newName are ignored.
void CopyLayoutRows(QSqlDatabase source, QSqlDatabase target, const QString &table, const QString &newName,
                    const QString &name, const QString &module, const std::function<bool()> &rowCopied)
{
    const QString toName = newName.isEmpty() ? name : newName;
    const QString t = quoted(table);

    QSqlQuery read(source);
    // The rows are passed through once, so the driver need not keep those already read.
    read.setForwardOnly(true);
    if (name.isEmpty()) {
        prepareOrFail(read, QStringLiteral("SELECT * FROM %1").arg(t));
    } else {
        prepareOrFail(read, QStringLiteral("SELECT * FROM %1 WHERE \"v_module\" = ? AND \"v_name\" = ?").arg(t));
        read.addBindValue(module);
        read.addBindValue(name);
    }
    exec(read);

    // Joins a transaction the caller has begun; else runs in one of its own.
    const bool own = target.transaction();
    // SQLite refuses to begin a transaction inside another, so own is false when the caller has
    // one open. Commit and rollback are then left to the caller, which keeps several tables and
    // layouts in one unit.
    try {
        QSqlQuery del(target);
        if (name.isEmpty()) {
            prepareOrFail(del, QStringLiteral("DELETE FROM %1").arg(t));
        } else {
            prepareOrFail(del, QStringLiteral("DELETE FROM %1 WHERE \"v_module\" = ? AND \"v_name\" = ?").arg(t));
            del.addBindValue(module);
            // Deletes under the new name, not the source name, so copying again replaces the rows
            // instead of doubling them.
            del.addBindValue(toName);
        }
        exec(del);

        // The rows of one table share their columns: the insert is prepared
        // once, from the first row, and bound anew for each.
        QSqlQuery ins(target);
        bool prepared = false;
        while (read.next()) {
            const QSqlRecord rec = read.record();
            QStringList names, marks;
            QVariantList values;
            for (int i = 0; i < rec.count(); ++i) {
                const QSqlField field = rec.field(i);
                const QVariant v = read.value(i);
                QVariant value;
                QString mark = QStringLiteral("?");
                // The column's type decides, not the single value: a null number becomes 0 and a
                // null text ''. The marks thus stay the same for every row, as the statement
                // prepared once requires. Other types, such as blobs, stop the copy.
                switch (field.metaType().id()) {
                case QMetaType::QString:
                    value = v.toString();
                    mark = QStringLiteral("coalesce(?, '')"); // null and empty text both copy as ''
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                    value = v.isNull() ? qlonglong(0) : v.toLongLong();
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    value = v.isNull() ? 0.0 : v.toDouble();
                    break;
                default:
                    throw TPrintError(QStringLiteral("遇到未知类型！"));
                }
                // Only the layout name is rewritten; v_module is copied as it is and already
                // equals module through the WHERE.
                if (!name.isEmpty() && field.name().compare(QLatin1String("v_name"), Qt::CaseInsensitive) == 0)
                    value = toName;
                names << quoted(field.name());
                marks << mark;
                values << value;
            }
            if (!prepared) {
                if (!ins.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, names.join(", "), marks.join(", "))))
                    fail(ins);
                prepared = true;
            }
            // Values are bound by position, in the column order the insert was prepared with.
            for (int i = 0; i < values.size(); ++i)
                ins.bindValue(i, values.at(i));
            exec(ins);
            // Asked after each inserted row; false leaves by exception, so the rows are undone by
            // whoever owns the transaction.
            if (rowCopied && !rowCopied())
                throw TPrintError(ImportCancelledText());
        }
        if (own && !target.commit())
            throw TPrintError(target.lastError().text());
    } catch (...) {
        if (own)
            target.rollback();
        throw;
    }
}

} // namespace qvprint
