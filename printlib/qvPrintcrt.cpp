// libqvPrintcrt.so: the print layout library that the program loads by path
// for each print job. Its six exports take UTF-8 texts, copy them at once and
// never let an error cross into the host: a failure is shown in the library's
// own box and the export returns.

#include "PrintSession.h"

#define QVPRINT_EXPORT extern "C" __attribute__((visibility("default")))

using qvprint::TPrintSession;

// The library's version, so a host can tell which build it loaded.
QVPRINT_EXPORT const char *qvPrintcrtVersion()
{
    return "1.0";
}

// app: the host's QApplication; conn: unused (the library keeps its own store).
QVPRINT_EXPORT void SetInit(void *app, const char *moduleName, int dbKind, void *conn)
{
    TPrintSession::Instance().SetInit(app, moduleName, dbKind, conn);
}

QVPRINT_EXPORT void AddGrid(const char *name, int rowCount, int colCount)
{
    TPrintSession::Instance().AddGrid(name, rowCount, colCount);
}

QVPRINT_EXPORT void SetGridCells(const char *name, int col, int row, const char *value)
{
    TPrintSession::Instance().SetGridCells(name, col, row, value);
}

QVPRINT_EXPORT void ShowDesign()
{
    TPrintSession::Instance().ShowDesign();
}

QVPRINT_EXPORT void ShowPreview()
{
    TPrintSession::Instance().ShowPreview();
}

QVPRINT_EXPORT void ShowPrint(int showDialog)
{
    TPrintSession::Instance().ShowPrint(showDialog);
}
