#pragma once

// What the program does between creating the application object and showing
// the login window.
namespace Startup {

// Removes what a backup or restore that did not finish left beside the
// program, then connects to the database. A database that cannot be opened
// (missing, damaged, of another schema version) is reported once, in the
// application's error box, before any statement of the program runs; the
// login window still opens, and each later statement tries again.
// Returns whether the database is open.
bool openDatabase();

} // namespace Startup
