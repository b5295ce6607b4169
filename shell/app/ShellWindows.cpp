/*
 * Enters one factory per menu caption into the window registry and builds no window itself.
 * registerModal() is for dialogs, which the registry builds at first use and keeps; registerTab()
 * is for pages, whose factory is handed back to whoever looks it up. The caption is the lookup
 * key, so it has to equal the one asked for character by character, and registering it again in
 * the same table replaces the earlier factory. All this has to run before the menu looks a window
 * up, since an unregistered caption opens nothing.
 */
#include "ShellWindows.h"
#include "About.h"
#include "WindowRegistry.h"
#include "admin/BaseParameter.h"
#include "admin/Dictionary.h"
#include "admin/Log.h"
#include "admin/RightRole.h"
#include "admin/UpdatePswd.h"
#include "admin/User.h"
#include "fees/IniFeeSet.h"
#include "fees/MonthCharge.h"
#include "fees/PhaseFeeSet.h"
#include "fees/CareServiceFeeSet.h"
#include "layout/Bed.h"
#include "layout/Mansion.h"
#include "layout/Room.h"

// Each area of the shell adds its windows here as they are built.
void registerShellWindows()
{
    WindowRegistry::registerModal(QStringLiteral("关于"), [] { return new TFabout; });
    WindowRegistry::registerModal(QStringLiteral("系统日志"), [] { return new TFlog; });
    WindowRegistry::registerTab(QStringLiteral("月收费标准设定"), [] { return new TFmonth_charge; });
    WindowRegistry::registerModal(QStringLiteral("操作员管理"), [] { return new TFuser; });
    WindowRegistry::registerModal(QStringLiteral("角色权限管理"), [] { return new TFright_role; });
    WindowRegistry::registerModal(QStringLiteral("系统参数维护"), [] { return new TFbaseparameter; });
    WindowRegistry::registerModal(QStringLiteral("修改密码"), [] { return new TFupdatepswd; });
    WindowRegistry::registerModal(QStringLiteral("数据字典维护"), [] { return new TFdictionary; });
    WindowRegistry::registerModal(QStringLiteral("楼宇管理"), [] { return new TFmansion; });
    WindowRegistry::registerModal(QStringLiteral("房间管理"), [] { return new TFroom; });
    WindowRegistry::registerTab(QStringLiteral("床位管理"), [] { return new TFbed; });
    WindowRegistry::registerTab(QStringLiteral("查询床位资料"), [] { return new Tquery_bed; });
    WindowRegistry::registerTab(QStringLiteral("入住初始费用设定"), [] { return new TFini_fee_set; });
    WindowRegistry::registerTab(QStringLiteral("特殊服务收费设定"), [] { return new Tfspecific_fee_set; });
    WindowRegistry::registerTab(QStringLiteral("阶段性收费设定"), [] { return new Tfphase_fee_set; });
}
