/*
 * Drives a print library loaded at run time. A job resolves the library's exports by name and
 * calls them in a fixed order: initialise, announce the grids, fill their cells, then design,
 * preview or print. A failed load ends the job, while a missing export shows a box and the later
 * steps still run. The tables bring their texts through a callback, which is asked for one cell at
 * a time.
 */
#include "RunPrintJob.h"
#include "core/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>

namespace ardvale {

namespace {

using SetInitFn = void (*)(void *, const char *, int, void *);
using AddGridFn = void (*)(const char *, int, int);
using SetGridCellsFn = void (*)(const char *, int, int, const char *);
using ShowFn = void (*)();
using ShowPrintFn = void (*)(int);

// The print job's boxes: information icon, OK, captioned "提示", owned by
// the application's window.
void showJobMessage(const QString &text)
{
    Msg::show({QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok}, QApplication::activeWindow());
}

QString loadError()
{
    return QStringLiteral("装载动态链接库qvPrintcrt.dll时错误!");
}

QString internalError()
{
    return QStringLiteral("动态链接库qvPrintcrt.dll内部错误!");
}

} // namespace

// The first row sets the column count: after a first row of 3 texts, a later row of 2 gives an
// empty third cell, and a fourth text in a row is not asked for by the job.
PrintTable PrintTable::fromRows(const QString &name, QList<QStringList> rows)
{
    PrintTable t;
    t.name = name;
    // The sizes are read before the rows are moved into the callback, since the parameter cannot
    // be relied on afterwards.
    t.rows = int(rows.size());
    t.columns = rows.isEmpty() ? 0 : int(rows.first().size());
    t.cell = [rows = std::move(rows)](int row, int column) {
        const QStringList &r = rows.at(row);
        return column < r.size() ? r.at(column) : QString();
    };
    return t;
}

QString PrintLibraryPath(const QString &dllName)
{
    QString name = dllName;
    if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        name = QStringLiteral("lib") + name.chopped(4) + QStringLiteral(".so");
    // dlopen does not search the program's folder: the path is made whole.
    if (QFileInfo(name).isAbsolute())
        return name;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

void RunPrintJob(const QString &dllName, QApplication *app, void *conn, const QList<PrintTable> &tables,
                 const QString &moduleName, PrintJobMode mode)
{
    // One load per job: the library starts afresh and is released at the
    // end whatever happens.
    QLibrary library(PrintLibraryPath(dllName));
    if (!library.load()) {
        showJobMessage(loadError());
        return;
    }
    // Declared after the library, so it is destroyed first; QLibrary's own destructor does not
    // unload.
    struct Release {
        QLibrary &library;
        ~Release() { library.unload(); }
    } release{library};

    // Texts go over as UTF-8; the library copies them at once.
    if (auto setInit = reinterpret_cast<SetInitFn>(library.resolve("SetInit")))
        setInit(app, moduleName.toUtf8().constData(), 1, conn);
    else
        showJobMessage(internalError());

    // The cast is unchecked, so the function types at the top must match the library's exports
    // exactly.
    if (auto addGrid = reinterpret_cast<AddGridFn>(library.resolve("AddGrid"))) {
        for (const PrintTable &table : tables)
            addGrid(table.name.toUtf8().constData(), table.rows, table.columns);
    } else {
        showJobMessage(internalError());
    }

    if (auto setGridCells = reinterpret_cast<SetGridCellsFn>(library.resolve("SetGridCells"))) {
        for (const PrintTable &table : tables) {
            // Calling an empty std::function throws; such a table stays announced but gets no
            // cells.
            if (!table.cell)
                continue;
            const QByteArray name = table.name.toUtf8();
            for (int row = 0; row < table.rows; ++row) {
                // The export takes column before row, the reverse of the cell callback; the
                // temporary UTF-8 text lives until the call returns.
                for (int col = 0; col < table.columns; ++col)
                    setGridCells(name.constData(), col, row, table.cell(row, col).toUtf8().constData());
            }
        }
    } else {
        showJobMessage(internalError());
    }

    switch (mode) {
    case PrintJobMode::Design:
    case PrintJobMode::Preview: {
        const char *name = mode == PrintJobMode::Design ? "ShowDesign" : "ShowPreview";
        if (auto show = reinterpret_cast<ShowFn>(library.resolve(name)))
            show();
        else
            showJobMessage(internalError());
        break;
    }
    case PrintJobMode::PrintWithDialog:
    case PrintJobMode::PrintAtOnce:
        if (auto showPrint = reinterpret_cast<ShowPrintFn>(library.resolve("ShowPrint")))
            showPrint(mode == PrintJobMode::PrintWithDialog ? 1 : 0);
        else
            showJobMessage(internalError());
        break;
    default:
        break; // a value outside the modes opens nothing
    }
}

} // namespace ardvale
