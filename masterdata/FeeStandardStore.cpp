#include "FeeStandardStore.h"
#include "core/DataBus.h"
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
    return {};
}

qint64 save(Kind kind, qint64 id, const ColumnValues &values)
{
    Transaction t;
    const QString tbl = table(kind);
    if (id <= 0) {
        ColumnValues v = values;
        if (kind == Kind::Special)
            v.append({QStringLiteral("input_id"), Session::opId()});
        id = RecordStore::insert(tbl, v);
    } else if (RecordStore::update(tbl, id, values) == 0) {
        return 0;
    }
    DataBus::notifyChanged(tbl);
    t.commit();
    return id;
}

bool remove(Kind kind, qint64 id)
{
    Transaction t;
    const QString tbl = table(kind);
    if (RecordStore::remove(tbl, id) == 0)
        return false;
    DataBus::notifyChanged(tbl);
    t.commit();
    return true;
}

int removeUndatedPhases()
{
    Transaction t;
    const int n = DM.execute(QStringLiteral("delete from tphase_fee_set where start_date is null or end_date is null "));
    if (n > 0)
        DataBus::notifyChanged(table(Kind::Phase));
    t.commit();
    return n;
}
}
