#include "RunPrintJob.h"
#include "core/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QTableWidget>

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

QString cellText(const QTableWidget *grid, int row, int col)
{
    const QTableWidgetItem *item = grid->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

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

void RunPrintJob(const QString &dllName, QApplication *app, void *conn,
                 const std::array<const QTableWidget *, 7> &grids, const QString &moduleName, int mode)
{
    // One load per job: the library starts afresh and is released at the
    // end whatever happens.
    QLibrary library(PrintLibraryPath(dllName));
    if (!library.load()) {
        showJobMessage(loadError());
        return;
    }
    struct Release {
        QLibrary &library;
        ~Release() { library.unload(); }
    } release{library};

    // Texts go over as UTF-8; the library copies them at once.
    if (auto setInit = reinterpret_cast<SetInitFn>(library.resolve("SetInit")))
        setInit(app, moduleName.toUtf8().constData(), 1, conn);
    else
        showJobMessage(internalError());

    if (auto addGrid = reinterpret_cast<AddGridFn>(library.resolve("AddGrid"))) {
        for (const QTableWidget *grid : grids) {
            if (grid)
                addGrid(grid->toolTip().toUtf8().constData(), grid->rowCount(), grid->columnCount());
        }
    } else {
        showJobMessage(internalError());
    }

    if (auto setGridCells = reinterpret_cast<SetGridCellsFn>(library.resolve("SetGridCells"))) {
        for (const QTableWidget *grid : grids) {
            if (!grid)
                continue;
            const QByteArray name = grid->toolTip().toUtf8();
            for (int row = 0; row < grid->rowCount(); ++row) {
                for (int col = 0; col < grid->columnCount(); ++col)
                    setGridCells(name.constData(), col, row, cellText(grid, row, col).toUtf8().constData());
            }
        }
    } else {
        showJobMessage(internalError());
    }

    switch (mode) {
    case int(PrintJobMode::Design):
    case int(PrintJobMode::Preview): {
        const char *name = mode == int(PrintJobMode::Design) ? "ShowDesign" : "ShowPreview";
        if (auto show = reinterpret_cast<ShowFn>(library.resolve(name)))
            show();
        else
            showJobMessage(internalError());
        break;
    }
    case int(PrintJobMode::PrintWithDialog):
    case int(PrintJobMode::PrintAtOnce):
        if (auto showPrint = reinterpret_cast<ShowPrintFn>(library.resolve("ShowPrint")))
            showPrint(mode == int(PrintJobMode::PrintWithDialog) ? 1 : 0);
        else
            showJobMessage(internalError());
        break;
    default:
        break; // another mode opens nothing
    }
}

} // namespace ardvale
