/*
 * Keeps the state behind the host's calls in one session and opens the library's windows from it.
 * SetInit sets the module name, host folder and layout store; AddGrid then registers a grid before
 * SetGridCells can fill it, and the Show methods pass all this on through context(). Their work
 * runs inside guarded, which turns exceptions into messages so that they do not travel into the
 * host. Clear drops the store and the grids.
 */
#include "PrintSession.h"

#include "CvPrinter.h"
#include "Designer.h"
#include "PrintError.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <cstdio>
#include <new>

namespace qvprint {

namespace {
QString textOf(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}
} // namespace

TPrintSession::TPrintSession() = default;

TPrintSession::~TPrintSession()
{
    Clear();
}

// Made on the first call and kept until its static destruction, when the destructor runs Clear.
TPrintSession &TPrintSession::Instance()
{
    static TPrintSession session;
    return session;
}

QWidget *TPrintSession::owner() const
{
    // The library's windows belong to the host's active window, so they are
    // modal to it and centred on it.
    return QApplication::activeWindow();
}

// A message box needs a QApplication; without one the text goes to stderr.
void TPrintSession::report(const QString &text)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        ShowPrintMessage(owner(), text);
    else
        std::fprintf(stderr, "qvPrintcrt: %s\n", text.toLocal8Bit().constData());
}

// The order of the handlers matters: TPrintError and bad_alloc both derive from std::exception, so
// they must be caught before it to keep their own texts.
template <typename F> void TPrintSession::guarded(F &&f)
{
    try {
        f();
    } catch (const TPrintError &e) {
        report(e.Text());
    } catch (const std::bad_alloc &) {
        report(QStringLiteral("打印库内存不足，操作已取消。"));
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("打印库内部错误，操作已取消。"));
    }
}

// Creating a widget without a QApplication aborts the process, so the Show methods ask this before
// they build any window.
bool TPrintSession::ready(const char *what)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fprintf(stderr, "qvPrintcrt: %s needs the host's QApplication\n", what);
        return false;
    }
    return true;
}

// The context borrows the store and the grids; the session still owns them. Store is null until a
// SetInit has succeeded and again after Clear.
TPrintContext TPrintSession::context()
{
    TPrintContext c;
    c.ModuleName = m_moduleName;
    c.Store = m_store.get();
    c.Grids = &m_grids;
    // Before any SetInit the host program's own folder stands.
    c.HostFolder = m_hostFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_hostFolder;
    return c;
}

void TPrintSession::SetInit(void *app, const char *moduleName, int dbKind, void *conn)
{
    guarded([&] {
        // The pointer is only compared, not dereferenced, so a wrong one is refused without being
        // touched. The throw comes before any member changes, and an earlier initialisation stays
        // in force.
        if (!app || app != static_cast<void *>(QCoreApplication::instance())
            || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            throw TPrintError(QStringLiteral("打印库须由本程序的 QApplication 初始化。"));
        m_moduleName = textOf(moduleName);
        // The library keeps its layouts in its own file: a host connection is
        // not used and the store kind is always 0, whatever kind is named.
        Q_UNUSED(dbKind);
        Q_UNUSED(conn);
        m_dbKind = 0;
        // A second initialisation replaces the first one's store.
        m_store.reset();
        // The first folder that is not empty wins: the override, then the environment variable,
        // then the program's own folder.
        m_hostFolder = m_hostFolderOverride;
        if (m_hostFolder.isEmpty())
            m_hostFolder = qEnvironmentVariable("QVPRINT_HOST_DIR");
        if (m_hostFolder.isEmpty())
            m_hostFolder = QCoreApplication::applicationDirPath();
        if (qEnvironmentVariableIsSet("QVPRINT_PDF_PRINTER"))
            TCvPrinter::SetPdfFilePrinter(qEnvironmentVariable("QVPRINT_PDF_PRINTER"));
        // Opened in a local first: if Open throws, m_store stays null and no half-opened store is
        // kept.
        auto store = std::make_unique<TLayoutStore>(m_hostFolder);
        store->Open();
        m_store = std::move(store);
    });
}

void TPrintSession::AddGrid(const char *name, int rowCount, int colCount)
{
    guarded([&] {
        const QString n = textOf(name);
        if (n.isEmpty())
            throw TPrintError(QStringLiteral("Grid名称不能为空！"));
        // Negative counts become 0. The product below is taken in 64 bits, as 50000 x 50000 =
        // 2,500,000,000 would overflow an int.
        const int rows = qMax(0, rowCount), cols = qMax(0, colCount);
        if (rows > MaxGridRowsHandedIn || cols > MaxGridColumnsHandedIn || qint64(rows) * cols > MaxGridCells)
            throw TPrintError(QStringLiteral("表格“%1”太大（%2 行 × %3 列），未能登记。打印表格最多 %4 行、%5 列、共 %6 个单元格。")
                                  .arg(n)
                                  .arg(rows)
                                  .arg(cols)
                                  .arg(MaxGridRowsHandedIn)
                                  .arg(MaxGridColumnsHandedIn)
                                  .arg(MaxGridCells));
        m_grids.Add(n, rows, cols);
    });
}

// Takes the column before the row. A name that was not registered is ignored without a message.
void TPrintSession::SetGridCells(const char *name, int col, int row, const char *value)
{
    guarded([&] {
        TTextGrid *grid = m_grids.FindGrid(textOf(name));
        if (!grid)
            return;
        QString text = textOf(value);
        if (text.size() > MaxCellChars) {
            // The cell keeps its first characters; the host hears of it once
            // per grid, not once per cell.
            text.truncate(MaxCellChars);
            if (!m_cutGrids.contains(grid)) {
                // Entered before the report, because the message box runs an event loop and a
                // nested call for this grid must not report again.
                m_cutGrids.insert(grid);
                report(QStringLiteral("表格“%1”第 %2 行第 %3 列的内容超过 %4 个字符，只打印前 %4 个字符。")
                           .arg(textOf(name))
                           .arg(row)
                           .arg(col + 1)
                           .arg(MaxCellChars));
            }
        }
        grid->SetCells(col, row, text);
    });
}

void TPrintSession::ShowDesign()
{
    if (!ready("ShowDesign"))
        return;
    guarded([&] {
        TFrmDesignMain designer(context(), owner());
        designer.setWindowState(Qt::WindowMaximized);
        // The hook has to run before exec, which returns only when the window is closed.
        if (WindowOpened)
            WindowOpened(&designer);
        designer.exec();
    });
}

void TPrintSession::ShowPreview()
{
    if (!ready("ShowPreview"))
        return;
    guarded([&] {
        TFrmDesignMain designer(context(), owner());
        // The designer is not shown here; it only opens the preview, so the hook is handed on
        // before PreviewLayout runs.
        designer.PreviewOpened = WindowOpened;
        designer.PreviewLayout();
    });
}

void TPrintSession::ShowPrint(int showDialog)
{
    if (!ready("ShowPrint"))
        return;
    guarded([&] {
        // The mask makes 256 count as 0 and 257 as 1.
        TFrmDesignMain designer(context(), owner());
        // Only the low byte counts.
        designer.PrintLayout(true, (showDialog & 0xFF) != 0);
    });
}

// Leaves the host folder as it is. m_cutGrids holds addresses of the grids dropped here, so it
// must be emptied with them, or a new grid at an old address would be cut without a message.
void TPrintSession::Clear()
{
    m_store.reset();
    m_grids.Clear();
    m_cutGrids.clear();
    m_moduleName.clear();
    m_dbKind = 0;
}

} // namespace qvprint
