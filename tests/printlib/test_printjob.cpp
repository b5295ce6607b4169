/*
 * Runs the print job from the fee window down to the PDF, driving the windows it opens the way a
 * user would. Environment variables set once before the first test point the library at a
 * temporary folder with a stored receipt layout and at one PDF file that the tests share. Since a
 * modal window blocks the call that opened it, each test passes in a function that reads the
 * window, clicks in it and closes it; the results are compared after the call has returned.
 */
#include "ReceiptFixture.h"

#include "LayoutStore.h"
#include "PixelsPerMm.h"
#include "FeeWindow.h"
#include "RunPrintJob.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace printtest;
using ardvale::PrintJobMode;
using ardvale::RunPrintJob;

namespace {

// Answers every message box that appears, keeping their texts.
struct BoxCollector {
    QStringList texts;
    // The function writes to texts through this, so a collector must stay where it was made. Being
    // declared after texts, hand is destroyed before it.
    EveryModal hand{&QMessageBox::staticMetaObject, [this](QWidget *w) {
                        auto *box = static_cast<QMessageBox *>(w);
                        // Title and text are joined with a bar, so one comparison covers both, as
                        // in 提示|....
                        texts << box->windowTitle() + QLatin1Char('|') + box->text();
                        // Pressing OK ends the box's own event loop; without it the job would wait
                        // in the box for good.
                        box->button(QMessageBox::Ok)->click();
                    }};
};

} // namespace

// The print job as the fee payment runs it: through RunPrintJob, the library
// beside the program, the module's default layout and the two receipt grids.
class TestPrintJob : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString pdf() const { return m_dir.filePath(QStringLiteral("job.pdf")); }

private slots:
    void initTestCase()
    {
        // Points the CUPS client at a socket that does not exist, so the printers of the machine
        // running the tests play no part.
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        qputenv("QVPRINT_HOST_DIR", m_dir.path().toUtf8());
        qputenv("QVPRINT_PDF_PRINTER", pdf().toUtf8());
        // The folder holds the ini file that names a module's default layout. Saving a default
        // fails without it, so it is made before the receipt is stored.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("parameter")));
        storeFeeReceipt(m_dir.path());
    }
    // Runs before each test. An old PDF would otherwise let a job that printed nothing pass.
    void init() { QFile::remove(pdf()); }

    void libraryNameStandsForTheFileBesideTheProgram()
    {
        // The Windows name is turned into the Linux file name in the program's own folder; an
        // absolute path, as in the next check, is taken as it is.
        QCOMPARE(ardvale::PrintLibraryPath(QStringLiteral("qvPrintcrt.dll")),
                 QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("libqvPrintcrt.so")));
        QCOMPARE(ardvale::PrintLibraryPath(QStringLiteral("/opt/x/libqvPrintcrt.so")),
                 QStringLiteral("/opt/x/libqvPrintcrt.so"));
    }

    void designOpensTheDefaultLayout()
    {
        FeeWindow w;
        w.show();
        QString title;
        // Starts at a count no window can have, so the value must have come from the open window.
        int items = -1;
        QVERIFY(runModal([&] { w.run(PrintJobMode::Design); },
                         [&](QWidget *d) {
                             title = own(d->windowTitle());
                             // Only direct children of the panel are layout items; widgets nested
                             // inside an item would spoil the count.
                             items = int(d->findChild<QWidget *>(QStringLiteral("PanPrint"))
                                             ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)
                                             .size());
                             d->close();
                         },
                         kModalWaitMs));
        QCOMPARE(title, QStringLiteral("老人费用交费"));
        QCOMPARE(items, 3);
    }

    void previewShowsTheGridsPageByPage()
    {
        FeeWindow w;
        w.show();
        QString title;
        QStringList statuses, tables;
        QVERIFY(runModal([&] { w.run(PrintJobMode::Preview); },
                         [&](QWidget *p) {
                             title = own(p->windowTitle());
                             auto *status = p->findChild<QLabel *>(QStringLiteral("StatusPage"));
                             statuses << own(status->text());
                             clickChild(p, "BtnNext");
                             statuses << own(status->text());
                             clickChild(p, "BtnNext");
                             statuses << own(status->text());
                             clickChild(p, "BtnTable");
                             auto *list = p->findChild<QComboBox *>(QStringLiteral("cbTables"));
                             for (int i = 0; i < list->count(); ++i)
                                 tables << own(list->itemText(i));
                             const auto *data = p->findChild<QTableWidget *>(QStringLiteral("sgData"));
                             // Row 0 of the table holds the heads, so row 17 is the 17th data row.
                             // Its text is added behind the two grid names and compared with them.
                             tables << own(data->item(17, 1)->text());
                             clickChild(p, "BtnClose");
                         },
                         kModalWaitMs));
        QCOMPARE(title, QStringLiteral("打印预览-[收据]"));
        QCOMPARE(statuses, (QStringList{QStringLiteral("共3页，当前第1页"), QStringLiteral("共3页，当前第2页"),
                                        QStringLiteral("共3页，当前第3页")}));
        QCOMPARE(tables, (QStringList{QStringLiteral("打印单"), QStringLiteral("基本信息"), QStringLiteral("项目17")}));
    }

    void printThroughTheDialog()
    {
        FeeWindow w;
        w.show();
        QString title, printer;
        QVERIFY(runModal([&] { w.run(PrintJobMode::PrintWithDialog); },
                         [&](QWidget *d) {
                             title = own(d->windowTitle());
                             // Read before OK is clicked: the PDF printer has to be selected
                             // already when the dialog opens.
                             printer = own(d->findChild<QComboBox *>(QStringLiteral("cbPrinter"))->currentText());
                             clickChild(d, "BtnOk");
                         },
                         kModalWaitMs));
        QCOMPARE(title, QStringLiteral("打印老人费用交费-[收据]"));
        QCOMPARE(printer, QStringLiteral("PDF"));
        QCOMPARE(pdfPages(pdf()), 3);
        const QString p3 = pdfPageText(pdf(), 3);
        QVERIFY(p3.contains(QRegularExpression(QStringLiteral("本页小计\\s+17"))));
        QVERIFY(p3.contains(QRegularExpression(QStringLiteral("合计\\s+153"))));
        QVERIFY(p3.contains(QStringLiteral("张三")));
    }

    void printAtOnceAndOtherModes()
    {
        FeeWindow w;
        w.run(PrintJobMode::PrintAtOnce);
        QCOMPARE(pdfPages(pdf()), 3);
        // The first job's PDF has to go, or the check that the unknown mode writes no file could
        // not tell the two apart.
        QFile::remove(pdf());
        BoxCollector boxes;
        w.run(static_cast<PrintJobMode>(7)); // no mode of the job: nothing opens
        // Gives a box or a print that is only queued the time to appear before the checks.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(pdf()));
        QVERIFY(boxes.texts.isEmpty());
    }

    void missingLibraryIsReported()
    {
        FeeWindow w;
        BoxCollector boxes;
        w.run(PrintJobMode::Preview, QStringLiteral("nonexistent.dll"));
        // The box shows the library's usual name, not the file name that was passed in.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("提示|装载动态链接库qvPrintcrt.dll时错误!")});
    }

    // A library without SetInit and ShowPreview: a box for each, and the
    // grids are handed over all the same; a grid without rows hands no cells.
    void missingExportsAreReportedAndTheJobGoesOn()
    {
        // The test holds the library loaded around the job. Its record of calls thus survives when
        // the job lets go of its own handle, and can be read afterwards.
        QLibrary partial(ardvale::PrintLibraryPath(QStringLiteral("qvPrintcrt_partial.dll")));
        QVERIFY2(partial.load(), qPrintable(partial.errorString()));
        using CallsFn = const char *(*)();
        auto calls = reinterpret_cast<CallsFn>(partial.resolve("PartialCalls"));
        QVERIFY(calls);
        FeeWindow w;
        w.info.rows = 0;
        BoxCollector boxes;
        w.run(PrintJobMode::Preview, QStringLiteral("qvPrintcrt_partial.dll"));
        // Both missing exports give the same text, so two equal entries are expected.
        QCOMPARE(boxes.texts, (QStringList{QStringLiteral("提示|动态链接库qvPrintcrt.dll内部错误!"),
                                           QStringLiteral("提示|动态链接库qvPrintcrt.dll内部错误!")}));
        const QString received = QString::fromUtf8(calls());
        // The receipt grid goes over as 18 rows, the head and 17 data rows, by 5 columns. A cell
        // is given as column, then row, so the last one is column 4, row 17.
        QVERIFY2(received.startsWith(QStringLiteral("AddGrid(打印单,18,5);AddGrid(基本信息,0,6);Cell(打印单,0,0,序号);")),
                 qPrintable(received.left(200)));
        QVERIFY(received.endsWith(QStringLiteral("Cell(打印单,4,17,);")));
        QVERIFY(!received.contains(QStringLiteral("Cell(基本信息")));
        QCOMPARE(received.count(QStringLiteral("Cell(")), 18 * 5);
        // Only now, as calls() returns a pointer into the library; received already holds its own
        // copy of the text.
        partial.unload();
    }
};

QTEST_MAIN(TestPrintJob)
#include "test_printjob.moc"
