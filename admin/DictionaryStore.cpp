#include "DictionaryStore.h"
#include "core/Database.h"

namespace DictionaryStore {

namespace {
StoreResult write(qint64 id, const QString &sql, const SqlParams &params)
{
    Transaction tx;
    const int n = DM.execute(sql, params);
    tx.commit();
    return StoreResult::changed(n, id);
}
}

StoreResult addItem(int catId, const QString &catCode, const QString &name, const QString &memo)
{
    Transaction tx;
    // No order number: the table puts a new item after the others of its category.
    const qint64 id = DM.insert(
        QStringLiteral("insert into dict_comm([name],cat_id,memo,cat_code) values(:name,:cat_id,:memo,:cat_code)"),
        {{QStringLiteral(":name"), name},
         {QStringLiteral(":cat_id"), catId},
         {QStringLiteral(":memo"), memo},
         {QStringLiteral(":cat_code"), catCode}});
    tx.commit();
    return StoreResult::done(id);
}

StoreResult updateItem(qint64 id, const QString &name, const QString &memo)
{
    return write(id, QStringLiteral("update dict_comm set [name]=:name,[memo]=:memo where id=:id"),
                 {{QStringLiteral(":name"), name}, {QStringLiteral(":memo"), memo}, {QStringLiteral(":id"), id}});
}

StoreResult removeItem(qint64 id)
{
    return write(id, QStringLiteral("delete from dict_comm where id=:id"), {{QStringLiteral(":id"), id}});
}

StoreResult moveItem(qint64 id, int step)
{
    // One step of the item's own number; it passes a neighbour only when their numbers cross.
    return write(id, step < 0 ? QStringLiteral("update dict_comm set ordernum=ordernum-1 where id=:id")
                          : QStringLiteral("update dict_comm set ordernum=ordernum+1 where id=:id"),
                 {{QStringLiteral(":id"), id}});
}

}
