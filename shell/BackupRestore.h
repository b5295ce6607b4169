#pragma once
#include <QString>
#include <QStringList>

// Backup writes a consistent snapshot of the live database; restore swaps in a
// checked copy under a closed connection and keeps the replaced file. Both throw
// DbError with what failed, and neither leaves a half-written file behind.
//
// A file is taken for restore only when it is this system's database as the
// program itself would build it: every table with exactly its columns, every
// index, view and trigger with exactly its definition and nothing besides,
// and the schema version the program works on. A backup carrying a trigger of
// its own, or tables of the right names with other columns, is refused before
// anything changes.
namespace BackupRestore {

void backupTo(const QString &target);
void restoreFrom(const QString &source);

// Empty when the file is a sound database of this system, else why it is not.
QString checkDatabaseFile(const QString &path);
// The tables of this system's database, in the order of its schema.
QStringList requiredTables();
// Where restore kept the file it replaced (set by the last successful restore).
QString lastSafetyCopy();

// Removes from a folder the temporary files of a backup or restore that did
// not finish (the program was killed, the machine stopped). Files of a
// process that is still running are left alone. Returns how many it removed.
int removeLeftovers(const QString &folder);

// The words for a disk that filled up, when `engineText` says so (SQLite's
// "database or disk is full", the system's "No space left on device").
bool isDiskFull(const QString &engineText);

} // namespace BackupRestore
