#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QApplication;

namespace ardvale {

// What a print job does with the layout and the grids.
enum class PrintJobMode { Design = 0, Preview = 1, PrintWithDialog = 2, PrintAtOnce = 3 };

// One grid as the print library takes it: its name (the layout's grid name),
// its size, and the text of each cell, row 0 holding the column titles. The
// cells are read while the job runs, so whatever they come from (a line grid,
// a list grid, rows a store built) only has to live as long as the job.
struct PrintTable
{
    QString name;
    int rows = 0;
    int columns = 0;
    std::function<QString(int row, int column)> cell;

    // A table over rows of texts (the first row the titles); the rows are kept.
    static PrintTable fromRows(const QString &name, QList<QStringList> rows);
};

// Runs one print job of the print library: loads it from the program's
// folder (a relative dllName such as "qvPrintcrt.dll" names
// "libqvPrintcrt.so" beside the program; an absolute path is taken as it
// is), initialises it for the module, hands it every given table cell by
// cell under the table's name, opens the designer, the preview or the printing by mode,
// and unloads the library. A library that cannot be loaded, or an export it
// lacks, is reported in a box and the job goes on with its next step.
// conn is handed to the library as its connection; the program passes none.
void RunPrintJob(const QString &dllName, QApplication *app, void *conn, const QList<PrintTable> &tables,
                 const QString &moduleName, PrintJobMode mode);

// The library file a name stands for.
QString PrintLibraryPath(const QString &dllName);

} // namespace ardvale
