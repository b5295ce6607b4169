/*
 * Hands the window registry a caption and a factory for each of the seven administration dialogs,
 * so that they can be opened by caption.
 */
#include "AdminWindows.h"
#include "BaseParameter.h"
#include "Dictionary.h"
#include "Log.h"
#include "RightRole.h"
#include "UpdatePswd.h"
#include "User.h"
#include "StatisticsUpload.h"
#include "shell/WindowRegistry.h"

void registerAdminWindows()
{
    // Each lambda builds a new dialog without a parent when it is called; registering creates no
    // window.
    WindowRegistry::registerModal(QStringLiteral("系统日志"), [] { return new TFlog; });
    WindowRegistry::registerModal(QStringLiteral("操作员管理"), [] { return new TFuser; });
    WindowRegistry::registerModal(QStringLiteral("角色权限管理"), [] { return new TFright_role; });
    WindowRegistry::registerModal(QStringLiteral("系统参数维护"), [] { return new TFbaseparameter; });
    WindowRegistry::registerModal(QStringLiteral("修改密码"), [] { return new TFupdatepswd; });
    WindowRegistry::registerModal(QStringLiteral("数据字典维护"), [] { return new TFdictionary; });
    WindowRegistry::registerModal(QStringLiteral("上报数据"), [] { return new TFclient; });
}
