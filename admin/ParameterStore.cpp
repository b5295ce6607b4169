/*
 * Reads and maintains the rows of dict_sysparam, and answers from category and name how a value is
 * to be treated. Added rows get a generated key and category 2, the lowest category that remove
 * will delete. Each write calls Session::log after the row has changed and before the commit, so
 * an attempt that matches no row returns without a log entry.
 */
#include "ParameterStore.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Session.h"
#include <QRandomGenerator>

namespace ParameterStore {

namespace {
const QString kMenu = QStringLiteral("系统参数");

// The key of a row added here: "r_", today's date and three random numbers.
// A key is only ever used once, so a clash with an existing row draws again.
QString newKey()
{
    // The seed mixes the low 32 bits of the clock's milliseconds with a system random number, so
    // two calls in the same millisecond can still differ.
    QRandomGenerator rng(quint32(Clock::now().toMSecsSinceEpoch()) ^ QRandomGenerator::system()->generate());
    for (;;) {
        // The bounds are exclusive: 0-14, 0-43 and 0-91. On 2024-05-01 the draws 3, 12 and 7 give
        // "r_2024-05-013127". With no separators, different draws can produce the same text: 1, 12
        // and 11, 2 both begin "112".
        const QString key = QStringLiteral("r_") + Clock::today().toString(QStringLiteral("yyyy-MM-dd"))
            + QString::number(rng.bounded(15)) + QString::number(rng.bounded(44)) + QString::number(rng.bounded(92));
        if (!DM.scalar(QStringLiteral("select 1 from dict_sysparam where name=:name"), {{QStringLiteral(":name"), key}}).isValid())
            return key;
    }
}
}

std::optional<Parameter> load(int id)
{
    // The values are read by position below, so the column order here must match the Parameter
    // fields.
    const QList<QSqlRecord> rows = DM.rows(
        QStringLiteral("select id,name,value,remark,comment,cat_id from dict_sysparam where id=:id"), {{QStringLiteral(":id"), id}});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    return Parameter{r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(),
                     r.value(3).toString(), r.value(4).toString(), r.value(5).toInt()};
}

bool remarkTaken(const QString &remark)
{
    return DM.scalar(QStringLiteral("select 1 from dict_sysparam where remark=:remark"), {{QStringLiteral(":remark"), remark}})
        .isValid();
}

// Both conditions must hold, and case matters: "p1" is secret in category 1, but neither "P1"
// there nor "p1" in category 2 is.
bool isSecret(int catId, const QString &name) { return catId == 1 && name.startsWith(QLatin1Char('p')); }

bool holdsWholeNumber(int catId, const QString &name)
{
    // These two names count in any category; the first-letter rule below applies to category 1
    // alone.
    if (name == QLatin1String("leave_refund_day") || name == QLatin1String("elder_birth"))
        return true;
    // The statistics upload reads the areas and the fixed assets by their first letter.
    return catId == 1
        && (name.startsWith(QLatin1Char('a')) || name.startsWith(QLatin1Char('b')) || name.startsWith(QLatin1Char('f')));
}

StoreResult add(const QString &remark, const QString &value, const QString &comment, const QString &typedName)
{
    Transaction tx;
    const qint64 id = DM.insert(
        QStringLiteral("insert into dict_sysparam(name,value,remark,comment,cat_id) values(:name,:value,:remark,:comment,2)"),
        {{QStringLiteral(":name"), newKey()},
         {QStringLiteral(":value"), value},
         {QStringLiteral(":remark"), remark},
         {QStringLiteral(":comment"), comment}});
    // typedName appears only in the log; the row itself is stored under the key from newKey.
    Session::log(kMenu, QStringLiteral("添加系统参数") + typedName);
    tx.commit();
    return StoreResult::done(id);
}

StoreResult remove(int id, const QString &remark)
{
    Transaction tx;
    // Built-in rows stay whatever a caller asks: the program reads them.
    const int gone = DM.execute(QStringLiteral("delete from dict_sysparam where id=:id and cat_id>=2"), {{QStringLiteral(":id"), id}});
    // Covers both an id that does not exist and a row whose category is below 2.
    if (gone == 0)
        return StoreResult::gone();
    Session::log(kMenu, QStringLiteral("删除系统参数") + remark);
    tx.commit();
    return StoreResult::done(id);
}

StoreResult modify(int id, const QString &value, const QString &comment, const QString &remark)
{
    Transaction tx;
    // Key, remark and category stay as they are; the remark argument serves only the log entry.
    const int changed = DM.execute(QStringLiteral("update dict_sysparam set value=:value,comment=:comment where id=:id"),
                                   {{QStringLiteral(":value"), value},
                                    {QStringLiteral(":comment"), comment},
                                    {QStringLiteral(":id"), id}});
    if (changed == 0)
        return StoreResult::gone();
    // The log names the parameter, never its value.
    Session::log(kMenu, QStringLiteral("修改系统参数") + remark);
    tx.commit();
    return StoreResult::done(id);
}

} // namespace ParameterStore
