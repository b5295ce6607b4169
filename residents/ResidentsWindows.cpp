/*
 * Connects the residents' windows to WindowRegistry, so they can be opened by a tab title or a key
 * without naming their class. Tabs are given as factories that make a new window when called,
 * while record viewers take a resident's id and a parent widget. Registering opens nothing by
 * itself.
 */
#include "ResidentsWindows.h"
#include "BedChange.h"
#include "LeaveList.h"
#include "MoveOut.h"
#include "MovedOutList.h"
#include "ResidentList.h"
#include "ResidentRecord.h"
#include "shell/WindowRegistry.h"

// Has to run before these titles or keys are looked up.
void registerResidentsWindows()
{
    // Three titles share one class; the mode passed to the constructor tells them apart.
    WindowRegistry::registerTab(QStringLiteral("老人档案"), [] { return new TFolder_manage(TFolder_manage::Records); });
    WindowRegistry::registerTab(QStringLiteral("查询老人资料"), [] { return new TFolder_manage(TFolder_manage::Query); });
    WindowRegistry::registerTab(QStringLiteral("老人费用交费"), [] { return new TFolder_manage(TFolder_manage::Fees); });
    // The bed list opens an occupant's record for viewing.
    WindowRegistry::registerRecordViewer(WindowKeys::residentRecord(),
                                         [](qint64 id, QWidget *parent) { ResidentRecord::view(id, parent); });
    WindowRegistry::registerTab(QStringLiteral("退住老人列表"), [] { return new TFelder_backlist; });
    WindowRegistry::registerTab(QStringLiteral("请假外出管理"), [] { return new TFelder_leave; });
    // The resident list's records menu: the bed change and the move-out of the resident chosen.
    WindowRegistry::registerRecordViewer(WindowKeys::bedChange(),
                                         [](qint64 id, QWidget *parent) { TFchg_bed::open(id, parent); });
    WindowRegistry::registerRecordViewer(WindowKeys::moveOut(),
                                         [](qint64 id, QWidget *parent) { TFelder_quit::open(id, parent); });
}
