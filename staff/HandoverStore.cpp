/*
 * Writes and deletes shift handovers, with the shift choosing the table and the log texts. save
 * and remove do their reads, the row change and the log entry inside one transaction and commit
 * last, so an early return leaves before the commit. residentTextSql supplies the one expression
 * that names a resident, used here and in the handover windows.
 */
#include "HandoverStore.h"
#include "core/Database.h"
#include "core/OpLog.h"
#include "core/Session.h"

namespace {
// A column that is not in the values gives an invalid QVariant; for elder_id that reads as 0,
// which save refuses.
QVariant valueOf(const ColumnValues &values, const QString &column)
{
    for (const auto &v : values)
        if (v.first == column)
            return v.second;
    return {};
}

void log(const QString &menu, const QString &content)
{
    WriteOpLog(Session::opId(), Session::opName(), menu, content);
}
}

namespace HandoverStore {
QString table(Shift shift)
{
    return shift == Shift::Day ? QStringLiteral("day_switch") : QStringLiteral("night_switch");
}

QString deleteMenu(Shift shift)
{
    return shift == Shift::Day ? QStringLiteral("白班交班记录") : QStringLiteral("夜班交班记录");
}

QString residentTextSql(const QString &alias)
{
    // Each part is coalesced because in SQL one NULL would make the whole concatenation NULL. With
    // no resident joined the result is an empty string.
    return QStringLiteral("coalesce(%1.contract,'')||coalesce(%1.oldername,'')").arg(alias);
}

QString residentText(qint64 elderId)
{
    return DM.scalar(QStringLiteral("select %1 from elder_base_info e where e.id=:id").arg(residentTextSql(QStringLiteral("e"))),
                     {{QStringLiteral(":id"), elderId}})
        .toString();
}

StoreResult save(Shift shift, qint64 id, const ColumnValues &values)
{
    const qint64 elder = valueOf(values, QStringLiteral("elder_id")).toLongLong();
    const QString off = valueOf(values, QStringLiteral("off_man")).toString();
    const QString on = valueOf(values, QStringLiteral("on_man")).toString();
    // Noted now because id is overwritten with the new key below, and the log text still depends
    // on which case it was.
    const bool adding = id == 0;
    Transaction t(QStringLiteral("交班"));
    if (elder <= 0
        || !DM.scalar(QStringLiteral("select count(*) from elder_base_info where id=:id"), {{QStringLiteral(":id"), elder}})
                .toInt())
        return StoreResult::refused(QStringLiteral("该老人资料已不存在，请重新选择老人"), QStringLiteral("elder_id"));
    if (adding) {
        id = RecordStore::insert(table(shift), values);
    } else if (RecordStore::update(table(shift), id, values) == 0) {
        return StoreResult::gone();
    }
    // The night shift's saves were never logged; its deletes are.
    if (shift == Shift::Day) {
        // With names A and B an insert logs "交班人:A. 接班人:B"; a change puts "修改交班记录 " in front.
        const QString who = QStringLiteral("交班人:") + off + QStringLiteral(". 接班人:") + on;
        log(QStringLiteral("交班记录"), adding ? who : QStringLiteral("修改交班记录 ") + who);
    }
    t.commit();
    return StoreResult::done(id);
}

StoreResult remove(Shift shift, qint64 id)
{
    Transaction t(QStringLiteral("删除"));
    // The left join keeps a handover whose resident is no longer on file, so it can still be
    // deleted; its log text then has no resident name. Both names are read before the delete,
    // while the row exists.
    const QList<QSqlRecord> rows =
        DM.rows(QStringLiteral("select %1 as elder_text,s.off_man from %2 s left join elder_base_info e on e.id=s.elder_id "
                               "where s.id=:id")
                    .arg(residentTextSql(QStringLiteral("e")), table(shift)),
                {{QStringLiteral(":id"), id}});
    if (rows.isEmpty())
        return StoreResult::gone();
    log(deleteMenu(shift), QStringLiteral("删除老人") + rows.first().value(0).toString() + QStringLiteral("交班人")
                               + rows.first().value(1).toString() + QStringLiteral("的记录"));
    if (RecordStore::remove(table(shift), id) == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}
}
