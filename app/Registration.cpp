#include "Registration.h"
#include "admin/AdminWindows.h"
#include "masterdata/MasterdataWindows.h"
#include "shell/ShellWindows.h"
#include "staff/StaffWindows.h"

void registerAllWindows()
{
    registerShellWindows();
    registerAdminWindows();
    registerMasterdataWindows();
    registerStaffWindows();
}
