#include "AccountsWindows.h"
#include "shell/WindowRegistry.h"

void registerAccountsWindows()
{
}
