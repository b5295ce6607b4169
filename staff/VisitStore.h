#pragma once
// The visit register ("rec_visit_reg"). Every write is one transaction with
// its operator-log row inside it, and announces the tables when it commits.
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

// The first rule a visit breaks, as the operator reads it, with the field it
// concerns ("elder", "id_code", "head_count"); empty when there is none.
struct Refusal
{
    QString message;
    QString field;
};
Refusal check(const Visit &v);

// A new visit with its log row "拜访老人<name>"; the id, or 0 when refused.
qint64 add(const Visit &v);
// A visit changed, with its log row; false when refused or the visit is gone.
bool change(qint64 id, const Visit &v);
// Deletes a visit; the log row "删除拜访老人<name>的记录" follows the delete
// in the same transaction. False when it was gone already (nothing logged).
bool remove(qint64 id);
}
