/*
 * Ties the caption of each staff window to a factory that creates it, so a window can be asked for
 * by caption alone. Registering builds no window here: each lambda makes a new one when it is
 * called, without a parent.
 */
#include "StaffWindows.h"
#include "Consultations.h"
#include "People.h"
#include "Handovers.h"
#include "NursingRecords.h"
#include "AccidentReport.h"
#include "Overtime.h"
#include "StaffMoves.h"
#include "Visits.h"
#include "Questionnaires.h"
#include "shell/WindowRegistry.h"

void registerStaffWindows()
{
    WindowRegistry::registerTab(QStringLiteral("员工资料"), [] { return new TFpeople(TFpeople::Opening::Full); });
    // The same class as the entry above; only the Opening argument makes this one read-only.
    WindowRegistry::registerTab(QStringLiteral("查询员工资料"), [] { return new TFpeople(TFpeople::Opening::ReadOnly); });
    WindowRegistry::registerTab(QStringLiteral("员工调动"), [] { return new TFpeople_remove; });
    WindowRegistry::registerTab(QStringLiteral("员工离职"), [] { return new TFpeople_leave; });
    WindowRegistry::registerTab(QStringLiteral("来访登记"), [] { return new TFcall_in; });
    WindowRegistry::registerTab(QStringLiteral("咨询接待管理"), [] { return new TFreceiver; });
    WindowRegistry::registerTab(QStringLiteral("请假/加班管理"), [] { return new TFpeople_overtime; });
    // One list class serves both shifts, and the HandoverShape passed in tells day from night.
    WindowRegistry::registerTab(QStringLiteral("白班交班记录表"), [] { return new THandoverList(HandoverShape::day()); });
    WindowRegistry::registerTab(QStringLiteral("夜班交班记录表"), [] { return new THandoverList(HandoverShape::night()); });
    WindowRegistry::registerTab(QStringLiteral("护理记录"), [] { return new TFtend_record; });
    WindowRegistry::registerTab(QStringLiteral("事故记录"), [] { return new TFaccident_record; });
    WindowRegistry::registerTab(QStringLiteral("事故统计"), [] { return new TFaccident; });
    // Registered as modal, unlike the tab pages above.
    WindowRegistry::registerModal(QStringLiteral("满意度调查"), [] { return new TFquestiontitle; });
}
