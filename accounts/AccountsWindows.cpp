#include "AccountsWindows.h"
#include "ElderBank.h"
#include "SpecialService.h"
#include "shell/WindowRegistry.h"

void registerAccountsWindows()
{
    WindowRegistry::registerModal(QStringLiteral("老人银行"), [] { return new TFelder_bank; });
    WindowRegistry::registerTab(QStringLiteral("老人银行清单"), [] { return new TFelder_bank_menu; });
    WindowRegistry::registerTab(QStringLiteral("特殊护理管理"), [] { return new TFspec_service; });
}
