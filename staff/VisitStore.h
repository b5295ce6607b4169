#pragma once
// The visit register ("rec_visit_reg"). Every write is one transaction with
// its operator-log row inside it, and announces the tables when it commits.
#include "core/StoreResult.h"
#include <QDateTime>
#include <QString>

namespace VisitStore {
inline const QString Table = QStringLiteral("rec_visit_reg");

struct Visit
{
    qint64 elderId = 0;
    QString elderName;
    QString zoneName;
    QString room;
    QString visitor;
    QString idCode;
    QString telephone;
    QString headCount; // as typed: checked here
    QDateTime arrival;
    QDateTime departure; // edit only; invalid: none
    QString remark;
};

// Adding and changing obey the same rules; the first one a visit breaks is
// refused with the operator's message and the field it concerns ("elder",
// "id_code", "head_count").
//
// A new visit with its log row "拜访老人<name>": done with its id, or refused.
StoreResult add(const Visit &v);
// A visit changed, with its log row: refused, or gone when the visit was
// deleted meanwhile (nothing written, nothing logged).
StoreResult change(qint64 id, const Visit &v);
// Deletes a visit; the log row "删除拜访老人<name>的记录" follows the delete
// in the same transaction. Gone when it was gone already (nothing logged).
StoreResult remove(qint64 id);
}
