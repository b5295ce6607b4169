#include "StaffWindows.h"
#include "People.h"
#include "shell/WindowRegistry.h"

void registerStaffWindows()
{
    WindowRegistry::registerTab(QStringLiteral("员工资料"), [] { return new TFpeople(TFpeople::Opening::Full); });
    WindowRegistry::registerTab(QStringLiteral("查询员工资料"), [] { return new TFpeople(TFpeople::Opening::ReadOnly); });
}
