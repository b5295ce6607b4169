/*
 * Drives the print library the way a host does: each test loads the shared object, resolves its
 * six exports by name, calls SetInit, hands in grids as text and then prints or previews. Results
 * are judged from outside, through the PDF written to a temporary folder, the text of message
 * boxes and dialogs, and the host's own widgets, database connections and memory. The setup step
 * stores one layout in that folder and points the library at it by environment variables, so it
 * has to run before a library is loaded. The tests share the folder and the PDF path, which is why
 * they delete the old PDF before a print they mean to check.
 */
#include "ReceiptFixture.h"

#include "LayoutStore.h"
#include "PixelsPerMm.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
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
    // Takes the name, then the row count, then the column count.
    AddGridFn AddGrid = nullptr;
    // Takes the column before the row, the reverse of the order in AddGrid.
    SetGridCellsFn SetGridCells = nullptr;
    ShowFn ShowDesign = nullptr;
    ShowFn ShowPreview = nullptr;
    // 0 prints at once, 1 opens the print dialog first.
    ShowPrintFn ShowPrint = nullptr;

    // Looks up the six names before it tests them, so one missing export makes the result false
    // whatever the others gave. The addresses hold only while the library stays loaded; after
    // unload() a fresh Exports must be resolved.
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
    // Sends the receipt's rows as one grid of five columns. A row from receiptRows() needs at
    // least five entries, because at(c) does not tolerate an index past the end. The bytes from
    // toUtf8() live until the end of the call statement, so the pointer is good for that one call.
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

// This process's resident memory in kB.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Read in one go because files under /proc report a size of 0. For a line "VmRSS:   5120 kB",
    // mid(6) drops the label, trimmed() leaves "5120 kB" and the first part gives 5120.
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// An absolute path makes the loader take this very file instead of searching the system's library
// folders.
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
        // Pointing CUPS at a socket that does not exist keeps printers of the test machine out of
        // the results; noPrinterAtAll depends on it.
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        // The library's host folder and its PDF printer.
        qputenv("QVPRINT_HOST_DIR", m_dir.path().toUtf8());
        qputenv("QVPRINT_PDF_PRINTER", pdf().toUtf8());
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("parameter")));
        // The module's default layout: the receipt.
        qvprint::TLayoutStore store(m_dir.path());
        // Open comes before SaveLayout. The two names matter later: the tests pass the first to
        // SetInit, and the preview's title shows the second.
        store.Open();
        ReceiptFixture f;
        store.SaveLayout(f.layout, QStringLiteral("收费"), QStringLiteral("收据"),
                         qvprint::PixelsPerMmAtDpi(96, 96), true);
    }

    void fiftyJobsLoadPrintAndUnload()
    {
        // Counted before the first load, so a widget left behind by one of the fifty jobs shows up
        // in the comparison at the end.
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        for (int job = 1; job <= 50; ++job) {
            // Without this, a job that printed nothing would pass on the file of the job before
            // it.
            QFile::remove(pdf());
            QLibrary lib(libraryPath());
            QVERIFY2(lib.load(), qPrintable(lib.errorString()));
            // Resolved anew for each job, since a reloaded library may sit at another address.
            Exports e;
            QVERIFY(e.resolve(lib));
            e.SetInit(qApp, "收费", 1, nullptr);
            e.handReceipt();
            e.ShowPrint(0);
            QVERIFY(lib.unload());
            // Read after the unload, so the PDF must be complete by the time the library is gone.
            QCOMPARE(pdfPages(pdf()), 3);
        }
        // The pattern allows any white space between label and sum, as text taken from a PDF does
        // not keep the layout's spacing.
        QVERIFY(pdfPageText(pdf(), 3).contains(QRegularExpression(QStringLiteral("合计\\s+153"))));
        // Nothing of the library is left in the host: no widget, no
        // connection, and the store is free to be locked.
        QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
        // Checked before the test adds its own connection below, which would otherwise be in the
        // list.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        {
            // The block ends the lives of db and q before removeDatabase, which must not be called
            // while a connection object or query still uses the name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("qvPrint.mdb")));
            // With a timeout of 0 a lock still held makes BEGIN EXCLUSIVE fail at once instead of
            // being waited out.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
        }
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
        // The call is passed in as a function because it does not return until the message box is
        // answered.
        QVERIFY(runModal([&] { e.AddGrid("", 2, 2); }, answerBox(&box), kModalWaitMs));
        QCOMPARE(box.caption, QStringLiteral("提示"));
        QCOMPARE(box.text, QStringLiteral("Grid名称不能为空！"));
        // Bad counts and texts are no error.
        e.AddGrid("打印单", -1, -1);
        // These calls run without anything to answer a box, so they must stay silent: counts of
        // -1, a cell outside the grid, a null text and a null grid name.
        e.SetGridCells("打印单", 3, 3, nullptr);
        e.SetGridCells(nullptr, 0, 0, nullptr);
        QFile::remove(pdf());
        e.ShowPrint(0);
        // With no rows handed in, the layout still gives one page, against three for the full
        // receipt.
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
        QVERIFY(runModal([&] { e.ShowPreview(); },
                         [&](QWidget *w) {
                             title = own(w->windowTitle());
                             // One step on from page 1, which is why the status below reads page 2
                             // of 3.
                             clickChild(w, "BtnNext");
                             status = own(w->findChild<QLabel *>(QStringLiteral("StatusPage"))->text());
                             // Closing the window lets ShowPreview return; the unload further down
                             // needs that.
                             clickChild(w, "BtnClose");
                         },
                         kModalWaitMs));
        QCOMPARE(title, QStringLiteral("打印预览-[收据]"));
        QCOMPARE(status, QStringLiteral("共3页，当前第2页"));
        QVERIFY(lib.unload());
    }

    // With no printer installed, "打印" (the dialog) and "直接打印" (at once)
    // say so in Chinese and offer a PDF file instead; declining prints
    // nothing and the host goes on.
    void noPrinterAtAll_data()
    {
        // The number goes to ShowPrint unchanged.
        QTest::addColumn<int>("showDialog");
        QTest::addColumn<bool>("toFile");
        QTest::newRow("at once, declined") << 0 << false;
        QTest::newRow("at once, to a PDF file") << 0 << true;
        QTest::newRow("through the dialog, to a PDF file") << 1 << true;
        QTest::newRow("through the dialog, no file chosen") << 1 << false;
    }
    void noPrinterAtAll()
    {
        QFETCH(int, showDialog);
        QFETCH(bool, toFile);
        // With CUPS out of reach as well, the library now finds no printer of either kind.
        qunsetenv("QVPRINT_PDF_PRINTER");
        // A name per data row, such as chosen01.pdf for "at once, to a PDF file", so that a file
        // from an earlier row cannot satisfy the page check.
        const QString chosen = m_dir.filePath(QStringLiteral("chosen%1%2.pdf").arg(showDialog).arg(toFile));
        QLibrary lib(libraryPath());
        QVERIFY(lib.load());
        Exports e;
        QVERIFY(e.resolve(lib));
        e.SetInit(qApp, "收费", 1, nullptr);
        e.handReceipt();
        QString said, printers, fileDialog;
        bool noted = false;
        // Answers the file dialog: closes it when the row declines, else picks the chosen path.
        // The object name is noted first, so it is known in both cases.
        auto answerFile = [&](QWidget *w) {
            fileDialog = own(w->objectName());
            auto *fd = qobject_cast<QFileDialog *>(w);
            if (!fd || !toFile) {
                w->close();
                return;
            }
            // The dialog lists its folder in the background: a file chosen by
            // its whole path while that runs can be taken for the proposed
            // name, so the folder is set first and the name typed as a user would.
            fd->setDirectory(QFileInfo(chosen).absolutePath());
            if (auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(chosen).fileName());
            else
                fd->selectFile(chosen);
            // Accepting is left to the event loop so that the name just typed is taken in first.
            // The QDialog pointer is used because QFileDialog's own accept() is protected; the
            // call is virtual and still ends there.
            QTimer::singleShot(0, fd, &QDialog::accept);
            QTRY_VERIFY(!fd->isVisible());
        };
        // Two windows can come first. At once, it is the message box with Yes and No; through the
        // dialog, it is the print dialog, whose label carries the same message.
        QVERIFY(runModal([&] { e.ShowPrint(showDialog); },
                         [&](QWidget *w) {
                             if (auto *box = qobject_cast<QMessageBox *>(w)) {
                                 said = own(box->text());
                                 // Armed before the click, since the click is what sets off the
                                 // file dialog.
                                 if (toFile)
                                     whenModal(answerFile, kModalWaitMs);
                                 box->button(toFile ? QMessageBox::Yes : QMessageBox::No)->click();
                                 return;
                             }
                             auto *list = w->findChild<QComboBox *>(QStringLiteral("cbPrinter"));
                             for (int i = 0; list && i < list->count(); ++i)
                                 printers += own(list->itemText(i)) + QLatin1Char(';');
                             auto *label = w->findChild<QLabel *>(QStringLiteral("LblNoPrinter"));
                             // isVisibleTo asks whether the label would show within its dialog,
                             // and so does not depend on the dialog itself being on screen.
                             noted = label && label->isVisibleTo(w);
                             said = label ? own(label->text()) : QString();
                             // Armed in both dialog rows: here OK leads to the file dialog even
                             // when the row then closes it.
                             whenModal(answerFile, kModalWaitMs);
                             clickChild(w, "BtnOk");
                         },
                         kModalWaitMs));
        QVERIFY2(said.contains(QStringLiteral("没有安装打印机")), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("PDF")));
        QVERIFY(!said.contains(QStringLiteral("There is no default printer")));
        if (showDialog) {
            QCOMPARE(printers, QStringLiteral("保存为PDF文件;"));
            QVERIFY(noted);
        }
        if (toFile || showDialog)
            QCOMPARE(fileDialog, QStringLiteral("PdfDlg"));
        // pdfPages is expected to give -1 where no file was written.
        QCOMPARE(pdfPages(chosen), toFile ? 3 : -1);
        QVERIFY(!QFile::exists(chosen + QStringLiteral(".part")));
        if (toFile)
            QVERIFY(pdfPageText(chosen, 3).contains(QRegularExpression(QStringLiteral("合计\\s+153"))));
        QVERIFY(lib.unload());
        // Put back because the next test prints to this PDF again.
        qputenv("QVPRINT_PDF_PRINTER", pdf().toUtf8());
    }

    // What a host hands in is bounded: a grid of 20,000,000 rows is refused
    // with a message and costs no memory; a large grid within bounds costs
    // memory only for the cells written; an over-long cell is cut once, with
    // one message for its grid.
    void handedInGridsAreBounded()
    {
        QLibrary lib(libraryPath());
        QVERIFY(lib.load());
        Exports e;
        QVERIFY(e.resolve(lib));
        e.SetInit(qApp, "收费", 1, nullptr);
        // Taken after SetInit, so loading and setting up the library do not count towards the
        // growth.
        const long before = rssKb();
        BoxRecord box;
        QVERIFY(runModal([&] { e.AddGrid("大表", 20'000'000, 1); }, answerBox(&box), kModalWaitMs));
        QVERIFY2(box.text.contains(QStringLiteral("表格“大表”太大")), qPrintable(box.text));
        QVERIFY(box.text.contains(QStringLiteral("1000000")));
        // Within bounds: a million rows, three cells written.
        e.AddGrid("长表", 1'000'000, 5);
        e.SetGridCells("长表", 0, 0, "序号");
        // The last row of a million, as indexes start at 0.
        e.SetGridCells("长表", 0, 999'999, "999999");
        // The limit is 65,536 kB. Storing all 5,000,000 cells at even 16 bytes each would take
        // 78,125 kB and fail.
        QVERIFY2(rssKb() - before < 64 * 1024, qPrintable(QString::number(rssKb() - before)));
        // Cells of 5,000,000 characters: cut, and said once.
        e.handReceipt();
        const std::string huge(5'000'000, 'x');
        QStringList boxes;
        {
            // The inner block keeps the answering object alive for just the two oversized calls.
            EveryModal answerEvery(&QMessageBox::staticMetaObject, [&](QWidget *w) {
                auto *box = static_cast<QMessageBox *>(w);
                boxes << own(box->text());
                box->button(QMessageBox::Ok)->click();
            });
            e.SetGridCells("打印单", 1, 1, huge.c_str());
            // A second long cell in the same grid, which must not bring a second box.
            e.SetGridCells("打印单", 1, 2, huge.c_str());
        }
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QStringLiteral("超过 10000 个字符")), qPrintable(boxes.first()));
        QFile::remove(pdf());
        QElapsedTimer printing;
        printing.start();
        e.ShowPrint(0);
        // Still three pages, so the shortened cells do not push the receipt onto further ones.
        QCOMPARE(pdfPages(pdf()), 3);
        QVERIFY2(printing.elapsed() < 20000, qPrintable(QString::number(printing.elapsed())));
        QVERIFY(lib.unload());
    }
};

// Creates the QApplication that the tests hand to SetInit as qApp, and runs the test slots in the
// order they are declared.
QTEST_MAIN(TestExports)
#include "test_exports.moc"
