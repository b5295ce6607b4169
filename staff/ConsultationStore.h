#pragma once
// Reception consultations ("rec_reg"). Adding and changing a consultation
// obey the same rules; neither writes an operator-log row. The flag "turned
// into an admission" (sflag) is the admission's to set, inside its own save.
#include "core/StoreResult.h"
#include <QDateTime>
#include <QString>
#include <optional>

namespace ConsultationStore {
inline const QString Table = QStringLiteral("rec_reg");

struct Consultation
{
    QString visitor;
    QString name;       // the prospective resident
    QString relation;
    qint64 receptionist = 0; // emp_base_info.id; 0: none chosen
    QDateTime received;
    int purpose = -1;   // ConsultPurpose; -1: none chosen
    QString introducer;
    QString headCount;  // as typed: checked here
    QString telephone;
    QString addr;
    QString remark;
};

// The first rule a consultation breaks, in the operator's words, with the
// column it concerns ("name", "purpose", "telephone", "head_count"); empty
// when there is none.
struct Refusal
{
    QString message;
    QString field;
};
Refusal check(const Consultation &c);

// A new consultation (not yet admitted); done with its id, or refused.
StoreResult add(const Consultation &c);
// Changes a consultation; its operator and its flag stay. Refused or gone.
StoreResult change(qint64 id, const Consultation &c);
StoreResult remove(qint64 id);
// The stored flag: 0 not yet admitted, 1 admitted; nothing when the row is
// gone or holds no flag.
std::optional<int> admittedFlag(qint64 id);
} // namespace ConsultationStore
