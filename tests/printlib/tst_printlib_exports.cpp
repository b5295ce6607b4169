/*
 * Loads the built print library at run time and calls it through its exported functions alone, as
 * a separate host would. Settings reach the library through environment variables, set in
 * initTestCase() along with a stored default layout that the jobs print. Each test then loads the
 * library, resolves the exports, calls SetInit before any other export, and unloads at the end.
 * The checks use what is visible from outside: the PDF file, the windows that open, and the
 * widgets and database connections left behind.
 */
#include "ReceiptFixture.h"

#include "LayoutStore.h"
#include "PixelsPerMm.h"

#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace printtest;

namespace {

using SetInitFn = void (*)(void *, const char *, int, void *);
using AddGridFn = void (*)(const char *, int, int);
using SetGridCellsFn = void (*)(const char *, int, int, const char *);
using ShowFn = void (*)();
using ShowPrintFn = void (*)(int);

// The six exports of one loaded library.
struct Exports {
    SetInitFn SetInit = nullptr;
    AddGridFn AddGrid = nullptr;
    SetGridCellsFn SetGridCells = nullptr;
    ShowFn ShowDesign = nullptr;
    ShowFn ShowPreview = nullptr;
    ShowPrintFn ShowPrint = nullptr;

    // Looks each export up by its plain name and returns false if one is missing. The casts are
    // not checked by anything, so the pointer types above must match the library's own
    // declarations. The pointers are valid only while the library stays loaded.
    bool resolve(QLibrary &lib)
    {
        SetInit = reinterpret_cast<SetInitFn>(lib.resolve("SetInit"));
        AddGrid = reinterpret_cast<AddGridFn>(lib.resolve("AddGrid"));
        SetGridCells = reinterpret_cast<SetGridCellsFn>(lib.resolve("SetGridCells"));
        ShowDesign = reinterpret_cast<ShowFn>(lib.resolve("ShowDesign"));
        ShowPreview = reinterpret_cast<ShowFn>(lib.resolve("ShowPreview"));
        ShowPrint = reinterpret_cast<ShowPrintFn>(lib.resolve("ShowPrint"));
        return SetInit && AddGrid && SetGridCells && ShowDesign && ShowPreview && ShowPrint;
    }
    // Hands the receipt over one cell at a time, after creating the grid the cells go into. Each
    // row must have at least 5 texts, as the inner loop reads a fixed 5 columns.
    void handReceipt()
    {
        const QList<QStringList> rows = receiptRows();
        AddGrid("打印单", int(rows.size()), 5);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 5; ++c)
                SetGridCells("打印单", c, r, rows.at(r).at(c).toUtf8().constData());
        }
    }
};

// Builds an absolute path, so the loader opens that very file and does not search the system's
// library folders.
QString libraryPath()
{
    return QDir(qEnvironmentVariable("ARDVALE_BIN_DIR")).absoluteFilePath(QStringLiteral("libqvPrintcrt.so"));
}

} // namespace

// The library as a host program uses it: loaded by path for each job, the
// exports resolved by name, unloaded afterwards, fifty times over.
class TestExports : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString pdf() const { return m_dir.filePath(QStringLiteral("job.pdf")); }

private slots:
    void initTestCase()
    {
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        // The library's host folder and its PDF printer.
        qputenv("QVPRINT_HOST_DIR", m_dir.path().toUtf8());
        // Both variables are set before the first load, so that the library finds them whenever it
        // reads them.
        qputenv("QVPRINT_PDF_PRINTER", pdf().toUtf8());
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("parameter")));
        // The module's default layout: the receipt.
        qvprint::TLayoutStore store(m_dir.path());
        // This store is a local, closed at the end of the function. Later tests count on that:
        // none of the host's own connections may remain when they check for leftovers.
        store.Open();
        ReceiptFixture f;
        store.SaveLayout(f.layout, QStringLiteral("收费"), QStringLiteral("收据"),
                         qvprint::PixelsPerMmAtDpi(96, 96), true);
    }

    void fiftyJobsLoadPrintAndUnload()
    {
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        for (int job = 1; job <= 50; ++job) {
            // Removes the file of the previous job, so that the page count below can only come
            // from this one.
            QFile::remove(pdf());
            QLibrary lib(libraryPath());
            QVERIFY2(lib.load(), qPrintable(lib.errorString()));
            Exports e;
            QVERIFY(e.resolve(lib));
            e.SetInit(qApp, "收费", 1, nullptr);
            e.handReceipt();
            e.ShowPrint(0);
            // Fails if the library is still held by another QLibrary object. From here on the
            // pointers in e lead nowhere; the PDF is read afterwards, which shows that the job did
            // not depend on the library staying loaded.
            QVERIFY(lib.unload());
            QCOMPARE(pdfPages(pdf()), 3);
        }
        QVERIFY(pdfPageText(pdf(), 3).contains(QRegularExpression(QStringLiteral("合计\\s+153"))));
        // Nothing of the library is left in the host: no widget, no
        // connection, and the store is free to be locked.
        QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("qvPrint.mdb")));
            // With no waiting time, a lock held by someone else makes the statement below fail at
            // once instead of being waited out.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // SQLite grants an exclusive transaction only when no other connection holds a lock on
            // the file, so a read or write left open by a job would show up here.
            QVERIFY2(q.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
        }
        // Comes after the block because the connection and the query must be destroyed first; Qt
        // warns when a connection is removed while still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    void errorsAreShownAndTheHostGoesOn()
    {
        QLibrary lib(libraryPath());
        QVERIFY(lib.load());
        Exports e;
        QVERIFY(e.resolve(lib));
        e.SetInit(qApp, "收费", 1, nullptr);
        BoxRecord box;
        {
            // Kept in a variable so that the answerer is in place for the whole call; the message
            // box opens inside AddGrid, which returns only after it is answered.
            auto answer = answerBox(&box);
            e.AddGrid("", 2, 2);
        }
        QCOMPARE(box.caption, QStringLiteral("提示"));
        QCOMPARE(box.text, QStringLiteral("Grid名称不能为空！"));
        // Bad counts and texts are no error.
        e.AddGrid("打印单", -1, -1);
        e.SetGridCells("打印单", 3, 3, nullptr);
        e.SetGridCells(nullptr, 0, 0, nullptr);
        QFile::remove(pdf());
        e.ShowPrint(0);
        // With -1 rows the grid is empty, so the default layout comes to one page instead of the
        // three that the full receipt takes.
        QCOMPARE(pdfPages(pdf()), 1);
        QVERIFY(lib.unload());
    }

    void previewThroughTheExport()
    {
        QLibrary lib(libraryPath());
        QVERIFY(lib.load());
        Exports e;
        QVERIFY(e.resolve(lib));
        e.SetInit(qApp, "收费", 1, nullptr);
        e.handReceipt();
        QString title, status;
        // Set up before ShowPreview, which does not return until the window closes. The handler
        // steps to page 2, reads the texts while the window exists, and closes it to let the call
        // return.
        ModalAnswerer answer([&](QWidget *w) {
            title = own(w->windowTitle());
            clickChild(w, "BtnNext");
            status = own(w->findChild<QLabel *>(QStringLiteral("StatusPage"))->text());
            clickChild(w, "BtnClose");
        });
        e.ShowPreview();
        QCOMPARE(title, QStringLiteral("打印预览-[收据]"));
        QCOMPARE(status, QStringLiteral("共3页，当前第2页"));
        QVERIFY(lib.unload());
    }

    // With no printer at all the job says so, and the host goes on.
    void noPrinterAtAll()
    {
        // The environment belongs to the whole process, so the variable is taken away before this
        // load and put back at the end.
        qunsetenv("QVPRINT_PDF_PRINTER");
        QLibrary lib(libraryPath());
        QVERIFY(lib.load());
        Exports e;
        QVERIFY(e.resolve(lib));
        e.SetInit(qApp, "收费", 1, nullptr);
        e.handReceipt();
        BoxRecord box;
        {
            auto answer = answerBox(&box);
            e.ShowPrint(0);
        }
        QCOMPARE(box.text, QStringLiteral("There is no default printer currently selected"));
        // And with the dialog: its printer list is empty, OK says the same.
        BoxRecord second;
        // Declared outside the handler so that it lives on after the handler's own scope. It is
        // filled just before OK is clicked, since that click opens the message box while the
        // dialog is still being answered.
        std::unique_ptr<ModalAnswerer> boxAnswer;
        ModalAnswerer dialog([&](QWidget *w) {
            boxAnswer = answerBox(&second);
            clickChild(w, "BtnOk");
        });
        e.ShowPrint(1);
        QCOMPARE(second.text, QStringLiteral("There is no default printer currently selected"));
        QVERIFY(lib.unload());
        qputenv("QVPRINT_PDF_PRINTER", pdf().toUtf8());
    }
};

QTEST_MAIN(TestExports)
#include "tst_printlib_exports.moc"
