/*
 * Maps each kind of fee standard to its table and writes its rows there. Saving and removing look
 * the table up by kind, so a new kind needs a case in table().
 */
#include "FeeStandardStore.h"
#include "core/Database.h"
#include "core/Session.h"

namespace FeeStandardStore {
QString table(Kind kind)
{
    switch (kind) {
    case Kind::Monthly: return QStringLiteral("fix_charge");
    case Kind::Initial: return QStringLiteral("tini_fee_set");
    case Kind::Phase: return QStringLiteral("tphase_fee_set");
    case Kind::Special: return QStringLiteral("tspecific_fee_set");
    }
    // Reached only by a value outside the enum.
    return {};
}

StoreResult save(Kind kind, qint64 id, const ColumnValues &values)
{
    Transaction t;
    const QString tbl = table(kind);
    if (id <= 0) {
        // A copy, because the caller's values are const. The operator is added on insert alone, so
        // a later edit does not replace who entered the price.
        ColumnValues v = values;
        if (kind == Kind::Special)
            v.append({QStringLiteral("input_id"), Session::opId()});
        // The new row's id replaces the 0 passed in, so the answer below carries it.
        id = RecordStore::insert(tbl, v);
    } else if (RecordStore::update(tbl, id, values) == 0) {
        return StoreResult::gone();
    }
    t.commit();
    return StoreResult::done(id);
}

StoreResult remove(Kind kind, qint64 id)
{
    Transaction t;
    if (RecordStore::remove(table(kind), id) == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(id);
}

StoreResult removeUndatedPhases()
{
    Transaction t;
    DM.execute(QStringLiteral("delete from tphase_fee_set where start_date is null or end_date is null "));
    t.commit();
    return StoreResult::done();
}
}
