#pragma once
// The value sets of a resident, shared by every window of this subsystem.
#include <QString>
#include <QStringList>

// "instate" of "elder_base_info". Current residents are those at most Admitted.
namespace ResidentState {
enum Value { Trial = 0, Admitted = 1, MovedOut = 2, Transferred = 3, Deceased = 4 };
const QStringList &texts();          // "试住" "入住" "退住" "转院" "死亡"
QString text(int state);             // empty for a value outside the set
inline bool isCurrent(int state) { return state == Trial || state == Admitted; }
}

// "state" of "elder_base_info": how far the resident looks after themselves.
namespace SelfCareLevel {
enum Value { SelfCare = 0, Partial = 1, None = 2 };
const QStringList &texts();          // "自理" "半自理" "完全不能自理"
}

// The illnesses of the health record, in the order of the "ill" flags.
namespace Illness {
const QStringList &names();
constexpr int Count = 14;
}

// "state" of "dict_bed", stored as the text itself.
namespace BedState {
inline QString free() { return QStringLiteral("空闲"); }
inline QString trial() { return QStringLiteral("试住"); }
inline QString reserved() { return QStringLiteral("预约"); }
inline QString used() { return QStringLiteral("使用"); }
inline QString leave() { return QStringLiteral("请假"); }
// A bed in one of these states has somebody in it.
inline bool occupied(const QString &state) { return state == used() || state == trial(); }
// The state a bed takes from a current resident of this state.
inline QString forResident(int residentState) { return residentState == 0 ? trial() : used(); }
}
