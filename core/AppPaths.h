#pragma once
#include <QString>

// Files that lie beside the program ("zadazu.mdb", "page/lc.html", "help.chm",
// "regioncode.dat"). Tests point the program folder at a temporary copy.
namespace AppPaths {
QString programDir();
void setProgramDir(const QString &dir); // empty: back to the running program's folder
// The folder and the relative name joined with exactly one "/".
QString file(const QString &relative);
QString joinPath(const QString &dir, const QString &relative);
}
