#pragma once
// What happens to a resident after the admission: a move to another bed, the
// move-out, and the leaves of absence. Every save runs in one transaction
// with its operator-log row inside it, and reads again inside the
// transaction what it decides on (the resident's bed and state, the leave's
// flags), so a window filled in before another program changed the resident
// is refused instead of applied on top of the change. No save ever frees a
// bed that another current resident holds.
//
//   StoreResult r = ResidentLifeStore::changeBed(elderId, oldBedId, newBedId);
//   if (!r) Msg::info(r.message());
#include "core/StoreResult.h"
#include <QDate>
#include <QString>

namespace ResidentLifeStore {

// Moves a current resident from oldBedId (the bed the window showed) to
// newBedId: the old bed free (unless another current resident holds it), the
// new one "使用", the resident pointed at it, a "chg_bed" row with the texts of
// both beds as they stand, and the log row "床位变更". Refused: no bed chosen
// ("请选择新床位"), the new bed taken ("已经有人使用", also when it is "使用" or
// "试住"), the resident no longer current or no longer on oldBedId. Gone when
// the resident is gone. The same bed writes nothing and is done.
StoreResult changeBed(qint64 elderId, qint64 oldBedId, qint64 newBedId);

struct MoveOut
{
    qint64 elderId = 0;
    qint64 bedId = 0;       // the bed the window showed
    int state = 0;          // ResidentState: MovedOut, Transferred or Deceased
    QDate date;
    QString cause, memo;    // trimmed
    QString residentText;   // contract and name as shown, for the log
};
// The move-out: the resident's state, date, cause and memo, the bed free
// (unless another current resident holds it), and the log row "老人退住".
// Refused: a state outside the three ("请选择退住类型"), a resident who moved
// out already ("不能重复申请退住") or moved to another bed meanwhile. Gone
// when the resident is gone. The resident keeps naming the bed.
StoreResult moveOut(const MoveOut &m);

struct LeaveSave
{
    qint64 elderId = 0;
    QString elderName;      // for the log
    QString cause, remark;  // trimmed
    QDate leaveDate;
    int days = 0;
};
// A new leave, away, with its log row "老人请假管理" ("增加老人<name>的记录").
// Refused when the resident is gone or not current ("请选择老人").
StoreResult addLeave(const LeaveSave &s);
// An edited leave counts as away again; log row "修改老人<name>的记录".
// Gone when the leave is gone.
StoreResult editLeave(qint64 leaveId, const LeaveSave &s);
// The return: the return date, the remark and the days, the leave returned
// (no log row). A refunded leave stays refunded whatever is edited or
// returned again, so its food fee is never paid twice. Gone when the leave is gone.
StoreResult returnLeave(qint64 leaveId, const QDate &returnDate, const QString &remark, int days);
// Deletes the leave after its log row "老人请假外出" ("删除老人<name>的记录").
StoreResult removeLeave(qint64 leaveId);

} // namespace ResidentLifeStore
