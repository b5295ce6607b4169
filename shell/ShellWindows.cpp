/*
 * Puts the about dialog into the window registry, built on request.
 */
#include "ShellWindows.h"
#include "About.h"
#include "WindowRegistry.h"

void registerShellWindows()
{
    WindowRegistry::registerModal(QStringLiteral("关于"), [] { return new TFabout; });
}
