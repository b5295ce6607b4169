#pragma once
#include <QString>
#include <QStringList>

// Backup writes a consistent snapshot of the live database; restore swaps in a
// checked copy under a closed connection and keeps the replaced file. Both throw
// DbError with what failed, and neither leaves a half-written file behind.
namespace BackupRestore {

void backupTo(const QString &target);
void restoreFrom(const QString &source);

// Empty when the file is a sound database of this system, else why it is not.
QString checkDatabaseFile(const QString &path);
// The tables a file must hold to be taken as this system's database.
QStringList requiredTables();
// Where restore kept the file it replaced (set by the last successful restore).
QString lastSafetyCopy();

} // namespace BackupRestore
