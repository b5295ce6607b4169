/*
 * Makes the windows for buildings, rooms, beds and fees known to WindowRegistry, each under a
 * title and with a function that creates it. No window is built here: each is created when its
 * function is called. Two further entries open the residents of a room or a building from an id.
 */
#include "MasterdataWindows.h"
#include "Bed.h"
#include "CareServiceFeeSet.h"
#include "IniFeeSet.h"
#include "Mansion.h"
#include "MonthCharge.h"
#include "PhaseFeeSet.h"
#include "Room.h"
#include "RoomElder.h"
#include "shell/WindowRegistry.h"

void registerMasterdataWindows()
{
    // A registered title need not equal the window's own caption: "入住初始费用设定" opens the list
    // captioned "入住初始费设定".
    WindowRegistry::registerTab(QStringLiteral("月收费标准设定"), [] { return new TFmonth_charge; });
    WindowRegistry::registerModal(QStringLiteral("楼宇管理"), [] { return new TFmansion; });
    WindowRegistry::registerModal(QStringLiteral("房间管理"), [] { return new TFroom; });
    WindowRegistry::registerTab(QStringLiteral("床位管理"), [] { return new TFbed; });
    WindowRegistry::registerTab(QStringLiteral("查询床位资料"), [] { return new Tquery_bed; });
    WindowRegistry::registerTab(QStringLiteral("入住初始费用设定"), [] { return new TFini_fee_set; });
    WindowRegistry::registerTab(QStringLiteral("特殊服务收费设定"), [] { return new Tfspecific_fee_set; });
    WindowRegistry::registerTab(QStringLiteral("阶段性收费设定"), [] { return new Tfphase_fee_set; });
    // The bed picker lists the residents of a bed's room or building.
    WindowRegistry::registerRecordViewer(WindowKeys::roomResidents(), [](qint64 id, QWidget *parent) {
        TFroom_elder::open(TFroom_elder::Room, id, parent);
    });
    WindowRegistry::registerRecordViewer(WindowKeys::buildingResidents(), [](qint64 id, QWidget *parent) {
        TFroom_elder::open(TFroom_elder::Building, id, parent);
    });
}
