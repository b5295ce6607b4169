#pragma once

#include <QString>

#include <array>

class QApplication;
class QTableWidget;

namespace ardvale {

// What a print job does with the layout and the grids.
enum class PrintJobMode { Design = 0, Preview = 1, PrintWithDialog = 2, PrintAtOnce = 3 };

// Runs one print job of the print library: loads it from the program's
// folder (a relative dllName such as "qvPrintcrt.dll" names
// "libqvPrintcrt.so" beside the program; an absolute path is taken as it
// is), initialises it for the module, hands it every given grid cell by
// cell under the grid's tool tip as its name (row 0 of a grid holds the
// column titles), opens the designer, the preview or the printing by mode,
// and unloads the library. A library that cannot be loaded, or an export it
// lacks, is reported in a box and the job goes on with its next step.
// conn is handed to the library as its connection; the program passes none.
void RunPrintJob(const QString &dllName, QApplication *app, void *conn,
                 const std::array<const QTableWidget *, 7> &grids, const QString &moduleName, int mode);

// The library file a name stands for.
QString PrintLibraryPath(const QString &dllName);

} // namespace ardvale
