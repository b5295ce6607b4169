/*
 * Removes leftovers in the program directory first, then makes one guarded attempt to open the
 * database.
 */
#include "Startup.h"
#include "BackupRestore.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Database.h"

namespace Startup {

bool openDatabase()
{
    BackupRestore::removeLeftovers(AppPaths::programDir());
    return ArdvaleApplication::guarded([] { DM.connect(); });
}

} // namespace Startup
