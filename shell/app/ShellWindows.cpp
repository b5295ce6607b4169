#include "ShellWindows.h"
#include "About.h"
#include "WindowRegistry.h"

// Each area of the shell adds its windows here as they are built.
void registerShellWindows()
{
    WindowRegistry::registerModal(QStringLiteral("关于"), [] { return new TFabout; });
}
