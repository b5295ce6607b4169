#pragma once

#include "GridList.h"

#include <QString>

class QWidget;

namespace qvprint {

class TLayoutStore;

// What the library's windows work with during one job: the host module's
// name, the layout store (none when it could not be opened), the registered
// grids, the host program's folder (where "parameter/printcfg.ini" lies) and
// the note line written on every page.
struct TPrintContext {
    QString ModuleName;
    TLayoutStore *Store = nullptr;
    TGridList *Grids = nullptr;
    QString HostFolder;
    QString NoteLine;

    QString IniPath() const;
};

// The information box of the library's windows, captioned "提示".
void ShowPrintMessage(QWidget *owner, const QString &text);

} // namespace qvprint
