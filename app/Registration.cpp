#include "Registration.h"
#include "app/ShellWindows.h"

void registerAllWindows()
{
    registerShellWindows();
}
