#include "ResidentsWindows.h"
#include "BedChange.h"
#include "LeaveList.h"
#include "MoveOut.h"
#include "MovedOutList.h"
#include "Birthdays.h"
#include "ChangeLogs.h"
#include "PeriodStatistics.h"
#include "ReferralStatistics.h"
#include "Statistics.h"
#include "ResidentList.h"
#include "ResidentRecord.h"
#include "shell/WindowRegistry.h"

void registerResidentsWindows()
{
    WindowRegistry::registerTab(QStringLiteral("老人档案"), [] { return new TFolder_manage(TFolder_manage::Records); });
    WindowRegistry::registerTab(QStringLiteral("查询老人资料"), [] { return new TFolder_manage(TFolder_manage::Query); });
    WindowRegistry::registerTab(QStringLiteral("老人费用交费"), [] { return new TFolder_manage(TFolder_manage::Fees); });
    WindowRegistry::registerModal(QStringLiteral("老人生日提醒"), [] { return new TFelder_birth; });
    using Log = ChangeLogReads::Log;
    WindowRegistry::registerTab(QStringLiteral("基础信息变更记录"), [] { return new TFelder_chg(Log::Basic); });
    WindowRegistry::registerTab(QStringLiteral("健康档案变更记录"), [] { return new TFelder_chg(Log::Health); });
    WindowRegistry::registerTab(QStringLiteral("管理信息变更记录"), [] { return new TFelder_chg(Log::Manage); });
    WindowRegistry::registerTab(QStringLiteral("床位变更记录"), [] { return new TFelder_chg(Log::Bed); });
    WindowRegistry::registerTab(QStringLiteral("老人信息统计"), [] { return new TFelder_stat; });
    WindowRegistry::registerTab(QStringLiteral("老人数量渠道统计"), [] { return new TFelder_introduce; });
    WindowRegistry::registerTab(QStringLiteral("老人数综合统计"), [] { return new TFnum_stat; });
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
    // The reception turns a consultation into an admission.
    WindowRegistry::registerDataViewer(WindowKeys::admissionFromConsultation(), [](const QVariantHash &d, QWidget *parent) {
        ResidentRecord::openForConsultation(d.value(QStringLiteral("reg_id")).toLongLong(),
                                            d.value(QStringLiteral("name")).toString(),
                                            d.value(QStringLiteral("introducer")).toString(), parent);
    });
}
