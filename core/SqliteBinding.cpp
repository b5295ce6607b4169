/*
 * Reaches the SQLite handle behind the Qt connection and fills statement parameters on two paths.
 * For a raw statement, bindSqliteParams walks the statement's own parameters, finds each value by
 * name and lets bindSqliteValue pick the SQLite call by type. For a QSqlQuery, bindQueryParams
 * walks the given list and leaves the conversion to the driver.
 */
#include "SqliteBinding.h"
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

SqliteStatement::~SqliteStatement() { sqlite3_finalize(st); }

QString sqliteErrorText(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The data module's own connection, as SQLite sees it.
sqlite3 *connectionHandle()
{
    const QVariant h = DM.database().driver()->handle();
    // The handle's type depends on the driver, so the type name is checked before the cast;
    // another driver or a null handle ends in the throw below.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        if (sqlite3 *db = *static_cast<sqlite3 *const *>(h.constData()))
            return db;
    throw DbError(QStringLiteral("数据库连接不可用"));
}

static void bindText(sqlite3 *db, sqlite3_stmt *st, int i, const QString &s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because b is gone when this function
    // returns.
    if (sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throw DbError(sqliteErrorText(db));
}

// Qt's own SQLite driver binds the same types the same way.
void bindSqliteValue(sqlite3 *db, sqlite3_stmt *st, int i, const QVariant &v)
{
    // Texts come before the null test, so a null QVariant of type QString still binds as an empty
    // text.
    if (v.metaType() == QMetaType::fromType<QString>()) {
        bindText(db, st, i, v.toString());
        return;
    }
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(st, i, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
            // Gives text such as "2024-03-05T14:07:09.250".
            bindText(db, st, i, v.toDateTime().toString(Qt::ISODateWithMs));
            return;
        case QMetaType::QTime:
            bindText(db, st, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
            return;
        default:
            bindText(db, st, i, v.toString());
            return;
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(sqliteErrorText(db));
}

void bindSqliteParams(sqlite3 *db, sqlite3_stmt *st, const SqlParams &params)
{
    const int count = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= count; ++i) {
        const char *name = sqlite3_bind_parameter_name(st, i);
        // A plain "?" has no name to look up and is left as it is.
        if (!name)
            continue;
        const QString n = QString::fromUtf8(name);
        for (const SqlParam &p : params) {
            // Parameter ":name" matches an entry ":name" or "name", but "@name" does not match
            // ":name". The first matching entry wins.
            if (p.name == n || (!p.name.isEmpty() && p.name.at(0) != n.at(0) && QStringView(n).mid(1) == p.name)) {
                bindSqliteValue(db, st, i, p.value);
                break;
            }
        }
    }
}

void bindQueryParams(QSqlQuery &q, const SqlParams &params)
{
    for (const SqlParam &p : params) {
        // A text is bound as text even when empty: Qt would send a null
        // QString as NULL, and "passwd=''" would then never match.
        if (p.value.metaType() == QMetaType::fromType<QString>() && p.value.toString().isNull())
            q.bindValue(p.name, QStringLiteral(""));
        else
            q.bindValue(p.name, p.value);
    }
}
