/*
 * Chains the registration functions of six subsystems into one call, in a fixed order from shell
 * to staff.
 */
#include "Registration.h"
#include "accounts/AccountsWindows.h"
#include "admin/AdminWindows.h"
#include "masterdata/MasterdataWindows.h"
#include "residents/ResidentsWindows.h"
#include "shell/ShellWindows.h"
#include "staff/StaffWindows.h"

// main calls this after constructing the application object and before creating the login window.
void registerAllWindows()
{
    registerShellWindows();
    registerAdminWindows();
    registerMasterdataWindows();
    registerResidentsWindows();
    registerAccountsWindows();
    registerStaffWindows();
}
