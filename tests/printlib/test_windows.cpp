/*
 * Drives the windows in-process and checks what they show and what lands in a PDF file. init()
 * gives each test a fresh temporary folder, layout store and receipt and points the printer at
 * out.pdf in that folder; cleanup() takes them down in reverse. The window tests mostly build on
 * context(), while the session tests go through TPrintSession, which finds the layouts saved by
 * storeReceipt() once its host folder is set to the same place. A modal window would block the
 * test, so the click that opens one runs in runModal beside the handler that answers it, or a
 * WindowOpened hook queues the answer beforehand.
 */
#include "ReceiptFixture.h"

#include "CvGrids.h"
#include "Designer.h"
#include "LayoutStore.h"
#include "PixelsPerMm.h"
#include "PrintDialog.h"
#include "PrintSession.h"
#include "Preview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSqlDatabase>

#include <climits>

using namespace qvprint;
using namespace printtest;

namespace {
// The session tests pass the same text to SetInit as a literal, and must, or the layouts that
// storeReceipt() files under this name would not be found.
const QString kModule = QStringLiteral("收费");

// Looks the action up by object name among all descendants of the window. A name that does not
// exist gives null, and the callers use the result unchecked.
QAction *menuAction(QWidget *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}
} // namespace

// The preview window, the print dialog, the designer and the library's
// exports as the host calls them, driven through their buttons and menus.
class TestWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Works on files in m_dir, so it has to go before the folder does.
    std::unique_ptr<TLayoutStore> m_store;
    // Owns the layout and the grids that context() and ShowLayout() point into, so it must outlive
    // the windows of a test. They are locals of the test, gone before cleanup() runs.
    std::unique_ptr<ReceiptFixture> m_f;

    // Lends the store and the grids as plain pointers, so the result holds good only until
    // cleanup() resets their owners.
    TPrintContext context()
    {
        TPrintContext c;
        c.ModuleName = kModule;
        c.Store = m_store.get();
        c.Grids = &m_f->grids;
        c.HostFolder = m_dir->path();
        return c;
    }
    QString pdfPath() const { return m_dir->filePath(QStringLiteral("out.pdf")); }
    // Stores the receipt layout under the name, as the module's default if asked.
    void storeReceipt(const QString &name, bool asDefault)
    {
        // The scale is the one initTestCase() fixes, so a layout is saved and shown at the same
        // number of pixels per mm.
        m_store->SaveLayout(m_f->layout, kModule, name, PixelsPerMmAtDpi(96, 96), asDefault);
    }

private slots:
    void initTestCase()
    {
        // No printer of the machine's takes part: its CUPS is not asked.
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        // Fixes the scale at 96 dpi for the whole run. The tests compare panel sizes in exact
        // pixels, which would otherwise depend on the screen.
        SetPixelsPerMmOverride(PixelsPerMmAtDpi(96, 96));
    }
    // The order counts: the store needs the folder, and registerGrid() adds to the grids the
    // fixture has just made. The second grid, one heading row and one data row, lets the data view
    // be tested with more than one table.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("parameter")));
        m_store = std::make_unique<TLayoutStore>(m_dir->path());
        m_store->Open();
        m_f = std::make_unique<ReceiptFixture>();
        registerGrid(m_f->grids, QStringLiteral("基本信息"),
                     {{QStringLiteral("老人姓名"), QStringLiteral("合同号")}, {QStringLiteral("张三"), QStringLiteral("HT-01")}});
        // The printer setting is static, shared by every window and session in the process, so
        // each test gets the path of its own folder here.
        TCvPrinter::SetPdfFilePrinter(pdfPath());
    }
    // Undoes init() from the end: the printer setting first, as it names a file in the folder,
    // then the fixture and the store, and the folder last, once nothing works in it.
    void cleanup()
    {
        TCvPrinter::SetPdfFilePrinter(QString());
        m_f.reset();
        m_store.reset();
        m_dir.reset();
    }

    // ---- Preview -----------------------------------------------------------

    void previewNavigatesAndShowsStatus()
    {
        TFrmPreview pv(context(), nullptr);
        pv.ShowLayout(&m_f->layout);
        QCOMPARE(pv.windowTitle(), QStringLiteral("打印预览-[收据]"));
        auto *page = pv.findChild<QLabel *>(QStringLiteral("StatusPage"));
        QCOMPARE(page->text(), QStringLiteral("共3页，当前第1页"));
        QCOMPARE(pv.findChild<QLabel *>(QStringLiteral("StatusZoom"))->text(), QStringLiteral("当前显示比例:100.00%"));
        // Each step is a button and the page it must lead to, starting from page 1. Both ends are
        // covered: going back from 1 stays at 1, and the third step forward stays at 3 instead of
        // reaching 4.
        const QList<QPair<const char *, int>> steps = {{"BtnPrior", 1}, {"BtnNext", 2}, {"BtnNext", 3}, {"BtnNext", 3},
                                                       {"BtnFirst", 1}, {"BtnLast", 3}, {"BtnPrior", 2}};
        for (const auto &[button, expected] : steps) {
            clickChild(&pv, button);
            QCOMPARE(pv.CurrentPage(), expected);
            QCOMPARE(page->text(), QStringLiteral("共3页，当前第%1页").arg(expected));
        }
        // The page panel: the page and a 5 mm strip above and below.
        auto *panel = pv.findChild<QWidget *>(QStringLiteral("PagePanel"));
        QCOMPARE(panel->width(), int(210 * kHx));
        // The page and each strip are cut to whole pixels separately. At 96 / 25.4 pixels per mm
        // that gives 1122 + 2 * 18 = 1158, where cutting the whole 307 mm at once would give 1160.
        QCOMPARE(panel->height(), int(297 * kHx) + 2 * int(5 * kHx));
        // The page draws: something other than white on the paint box.
        pv.show();
        const QImage shot = pv.findChild<QWidget *>(QStringLiteral("PaintBox"))->grab().toImage();
        bool inked = false;
        // Looks at every second pixel both ways and stops at the first one that is not white,
        // which is enough to tell a drawn page from a blank one.
        for (int y = 0; y < shot.height() && !inked; y += 2) {
            for (int x = 0; x < shot.width() && !inked; x += 2)
                inked = shot.pixelColor(x, y) != QColor(Qt::white);
        }
        QVERIFY(inked);
    }

    void dataViewShowsTheGrids()
    {
        TFrmPreview pv(context(), nullptr);
        pv.ShowLayout(&m_f->layout);
        // Needed for the visibility checks: a child of a hidden window reports isVisible() as
        // false whatever its own state, so the checks would say nothing about the button.
        pv.show();
        auto *view = pv.findChild<QWidget *>(QStringLiteral("DataView"));
        QVERIFY(!view->isVisible());
        clickChild(&pv, "BtnTable");
        QVERIFY(view->isVisible());
        auto *tables = pv.findChild<QComboBox *>(QStringLiteral("cbTables"));
        // One entry for the receipt's grid and one for the grid init() registered, in the order
        // they were registered.
        QCOMPARE(tables->count(), 2);
        QCOMPARE(tables->currentText(), QStringLiteral("打印单"));
        auto *grid = pv.findChild<TCvStringGrid *>(QStringLiteral("sgData"));
        QCOMPARE(grid->RowCount(), 18);
        // Cells() takes the column first and then the row. Row 0 holds the headings, so with 18
        // rows the last item, number 17, stands in row 17.
        QCOMPARE(grid->Cells(1, 17), QStringLiteral("项目17"));
        tables->setCurrentIndex(1);
        QCOMPARE(grid->Cells(0, 1), QStringLiteral("张三"));
        clickChild(&pv, "BtnTable");
        QVERIFY(!view->isVisible());
    }

    void printButtonPrintsTheCurrentPage()
    {
        TFrmPreview pv(context(), nullptr);
        pv.ShowLayout(&m_f->layout);
        pv.show();
        clickChild(&pv, "BtnNext");
        QString caption;
        bool layoutGroupShown = true;
        // The first function opens the dialog and the second is handed the dialog. What the test
        // wants to know is copied into outer variables while the dialog is open, since afterwards
        // it is hidden or gone and isVisible() would tell nothing.
        QVERIFY(runModal([&] { clickChild(&pv, "BtnPrint"); },
                         [&](QWidget *w) {
                             caption = w->windowTitle();
                             layoutGroupShown = w->findChild<QWidget *>(QStringLiteral("gbWay"))->isVisible();
                             w->findChild<QRadioButton *>(QStringLiteral("rbCurrent"))->setChecked(true);
                             clickChild(w, "BtnOk");
                         },
                         kModalWaitMs));
        QCOMPARE(caption, QStringLiteral("打印收费-[收据]"));
        QVERIFY(!layoutGroupShown);
        // The file has one page, but its text still reads page 2 of 3: a page printed alone keeps
        // the number it has in the whole document.
        QCOMPARE(pdfPages(pdfPath()), 1);
        QVERIFY(pdfPageText(pdfPath(), 1).contains(QRegularExpression(QStringLiteral("第2页\\s*共3页"))));
    }

    // While the job prints, nothing closes the window or replaces its layout.
    void previewTakesNoInputWhilePrinting()
    {
        TFrmPreview pv(context(), nullptr);
        pv.ShowLayout(&m_f->layout);
        pv.show();
        bool chooserAsked = false;
        // Returning false stands for a chooser that was cancelled. The hook only records that it
        // was called, which must not happen during the job.
        pv.OpenLayoutChooser = [&](QString &) {
            chooserAsked = true;
            return false;
        };
        bool triedWhilePrinting = false;
        // The zero timer fires as soon as events are processed, and the first time that happens is
        // inside PrintPages below. If the job never processed events, triedWhilePrinting would
        // stay false and the test would fail instead of passing without having tried anything.
        QTimer::singleShot(0, &pv, [&] {
            triedWhilePrinting = pv.Printing();
            pv.close();
            clickChild(&pv, "BtnOpen");
            clickChild(&pv, "BtnNext");
        });
        // With 0 for both page numbers the whole document is printed, as the three pages in the
        // file show. The call returns only when the job is over, so the checks can follow
        // directly.
        pv.PrintPages(0, 0, QString(), 100, 0, 1);
        QVERIFY(triedWhilePrinting);
        QVERIFY(pv.isVisible());
        QVERIFY(!chooserAsked);
        // The click on BtnNext during the job had no effect, or this would be page 2.
        QCOMPARE(pv.CurrentPage(), 1);
        QCOMPARE(pdfPages(pdfPath()), 3);
        QVERIFY(!pv.Printing());
        QVERIFY(pv.findChild<QWidget *>(QStringLiteral("PaintBox"))->isVisible());
    }

    void failedPrintSaysSoAndThePreviewStays()
    {
        // Replaces the path set by init() with one in a folder that does not exist, so the PDF
        // file cannot be created and the job fails. cleanup() resets the setting as usual.
        TCvPrinter::SetPdfFilePrinter(QStringLiteral("/nonexistent-folder/out.pdf"));
        TFrmPreview pv(context(), nullptr);
        pv.ShowLayout(&m_f->layout);
        pv.show();
        BoxRecord box;
        QVERIFY(runModal([&] { clickChild(&pv, "BtnPrint"); },
                         [&](QWidget *w) {
                             // The answer to the message box is arranged before OK is clicked,
                             // because that click starts the job whose failure opens the box.
                             whenModal(answerBox(&box), kModalWaitMs);
                             clickChild(w, "BtnOk");
                         },
                         kModalWaitMs));
        // Polls instead of checking once, as the box may be answered only after runModal has
        // returned.
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.caption, QStringLiteral("提示"));
        QVERIFY2(box.text.contains(QStringLiteral("打印作业已取消")), qPrintable(box.text));
        QVERIFY(pv.isVisible() && !pv.Printing());
    }

    // ---- Print dialog ------------------------------------------------------

    void rangeOutsideThePagesIsRefused()
    {
        TFrmPrint d;
        // The page count has to be set before Prepare(); the range check and its message use it as
        // the upper limit.
        d.PageCount = 3;
        d.Prepare();
        d.show();
        d.findChild<QRadioButton *>(QStringLiteral("rbRange"))->setChecked(true);
        QVERIFY(d.findChild<QLineEdit *>(QStringLiteral("edFrom"))->isEnabled());
        d.findChild<QLineEdit *>(QStringLiteral("edFrom"))->setText(QStringLiteral("2"));
        d.findChild<QLineEdit *>(QStringLiteral("edTo"))->setText(QStringLiteral("5"));
        BoxRecord box;
        // From 2 to 5 goes past the last page, 3. The dialog itself is shown without being modal,
        // so the window answered here is the message box. A refusal leaves the dialog open for a
        // correction, and 2 to 3 is then accepted.
        QVERIFY(runModal([&] { clickChild(&d, "BtnOk"); }, answerBox(&box), kModalWaitMs));
        QCOMPARE(box.caption, QStringLiteral("提示"));
        QCOMPARE(box.text, QStringLiteral("页码范围必须在1~3之间，并且终止页码大于等于开始页码。"));
        QVERIFY(!d.Confirmed);
        QVERIFY(d.isVisible());
        d.findChild<QLineEdit *>(QStringLiteral("edTo"))->setText(QStringLiteral("3"));
        clickChild(&d, "BtnOk");
        QVERIFY(d.Confirmed);
        QCOMPARE(d.FromPage, 2);
        QCOMPARE(d.ToPage, 3);
    }

    void copiesAndScaleHeldWithinLimits()
    {
        TFrmPrint d;
        d.Prepare();
        d.show();
        auto *scale = d.findChild<QLineEdit *>(QStringLiteral("edScale"));
        scale->setFocus();
        scale->selectAll();
        // Typed digit by digit, the text passes 5, 50 and 500 before 5000 exceeds the limit. It is
        // then set to 1000 and selected, so that the next key replaces it.
        QTest::keyClicks(scale, QStringLiteral("5000"));
        QCOMPARE(scale->text(), QStringLiteral("1000"));
        QCOMPARE(scale->selectedText(), QStringLiteral("1000"));
        QCOMPARE(d.ScalePosition(), 1000);
        scale->selectAll();
        // Deleting the selected text would leave the field empty, so the lowest value, 1, is put
        // in its place, again selected.
        QTest::keyClick(scale, Qt::Key_Backspace);
        QCOMPARE(scale->text(), QStringLiteral("1"));
        QCOMPARE(scale->selectedText(), QStringLiteral("1"));
        // The letter leaves no trace and the digit replaces the selected 1, which is why the
        // result is 5 and not 15.
        QTest::keyClicks(scale, QStringLiteral("a5"));
        QCOMPARE(scale->text(), QStringLiteral("5"));
        QCOMPARE(scale->cursorPosition(), 1);
        auto *copies = d.findChild<QLineEdit *>(QStringLiteral("edCopies"));
        clickChild(&d, "udCopiesUp");
        clickChild(&d, "udCopiesUp");
        // The field starts at 1, so two clicks make 3.
        QCOMPARE(copies->text(), QStringLiteral("3"));
        clickChild(&d, "BtnOk");
        QCOMPARE(d.Copies, 3);
        QCOMPARE(d.ScalePercent, 5);
        // init() has set a PDF path, so the PDF printer is the one chosen without any selection by
        // the test.
        QCOMPARE(d.PrinterName, TCvPrinter::PdfPrinterName());
    }

    void currentPageAndFilter()
    {
        TFrmPrint d;
        d.PageCount = 3;
        d.CurrentPage = 2;
        d.Prepare();
        d.findChild<QRadioButton *>(QStringLiteral("rbCurrent"))->setChecked(true);
        d.findChild<QComboBox *>(QStringLiteral("cbFilter"))->setCurrentIndex(2);
        clickChild(&d, "BtnOk");
        QVERIFY(d.Confirmed);
        // The current page comes back as a range of one page, 2 to 2, so a caller needs no
        // separate case for it. The filter comes back as the index of the chosen entry.
        QCOMPARE(d.FromPage, 2);
        QCOMPARE(d.ToPage, 2);
        QCOMPARE(d.PageFilter, 2);
    }

    void layoutChoice()
    {
        TFrmPrint d;
        d.AllowLayoutChoice = true;
        d.Store = m_store.get();
        d.ModuleName = kModule;
        // Set before any layout of that name exists. It must do no harm while the list is empty
        // and select the entry once the layout is stored.
        d.LayoutName = QStringLiteral("B");
        // No stored layouts: OK asks for one.
        d.Prepare();
        BoxRecord box;
        QVERIFY(runModal([&] { clickChild(&d, "BtnOk"); }, answerBox(&box), kModalWaitMs));
        QCOMPARE(box.text, QStringLiteral("请选择一个方案!"));
        QVERIFY(!d.Confirmed);

        storeReceipt(QStringLiteral("A"), false);
        storeReceipt(QStringLiteral("B"), false);
        // Fills the list again from the store. The layouts were saved after the first Prepare(),
        // so without this call the dialog would not know them.
        d.Prepare();
        auto *ways = d.findChild<QComboBox *>(QStringLiteral("cbWay"));
        QCOMPARE(ways->count(), 2);
        QCOMPARE(ways->currentText(), QStringLiteral("B"));
        QCOMPARE(d.windowTitle(), QStringLiteral("打印收费-[B]"));
        ways->setCurrentIndex(0);
        // Called directly because QComboBox does not emit activated() when the index is changed
        // from code, only when a user picks an entry.
        d.LayoutChosen(0); // what choosing an entry in the list runs
        QCOMPARE(d.windowTitle(), QStringLiteral("打印-[A]"));
        clickChild(&d, "BtnOk");
        QVERIFY(d.Confirmed);
        QCOMPARE(d.ChosenLayout, QStringLiteral("A"));
    }

    // ---- Designer ----------------------------------------------------------

    void designerStartsEmptyWithoutADefault()
    {
        QDir(m_dir->path()).rmdir(QStringLiteral("parameter"));
        TFrmDesignMain d(context(), nullptr);
        QCOMPARE(d.windowTitle(), kModule);
        QCOMPARE(d.Page().LayoutName, QStringLiteral("新建方案"));
        QCOMPARE(d.Page().PageWidth, 210.0);
        QCOMPARE(d.Page().PageHeight, 297.0);
        QVERIFY(!d.DefaultLayout());
        // The designer's panel is exactly the page, without the strips the preview adds above and
        // below.
        QCOMPARE(d.PagePanel()->size(), QSize(int(210 * kHx), int(297 * kHx)));
    }

    void designerLoadsTheDefaultAndSavesAsDefault()
    {
        // Has to come before the window is built, since the designer loads the module's default
        // layout in its constructor.
        storeReceipt(QStringLiteral("收据"), true);
        TFrmDesignMain d(context(), nullptr);
        QCOMPARE(d.Page().LayoutName, QStringLiteral("收据"));
        QCOMPARE(d.Page().Items.Count(), 2);
        QVERIFY(d.DefaultLayout());
        // The items of a loaded layout are widgets, and they must be children of the page panel to
        // appear on the page.
        QCOMPARE(d.Page().Items.Get(1)->parentWidget(), d.PagePanel());
        // Stands in for the name dialog: the name goes back through the reference, and true means
        // go ahead with saving.
        d.SaveNameChooser = [](QString &name) {
            name = QStringLiteral("另一个");
            return true;
        };
        clickChild(&d, "BtnSave");
        QCOMPARE(d.Page().LayoutName, QStringLiteral("另一个"));
        QVERIFY(m_store->LayoutExists(kModule, QStringLiteral("另一个")));
        // The default flag came on with the loaded layout, so saving under a new name also moves
        // the module's default from the old layout to the new one.
        QCOMPARE(m_store->DefaultLayoutName(kModule), QStringLiteral("另一个"));
        clickChild(&d, "BtnNew");
        QCOMPARE(d.Page().LayoutName, QStringLiteral("新建方案"));
        QCOMPARE(d.Page().Items.Count(), 0);
        // Starting a new layout empties the page but keeps the default flag, so the next save
        // would again set the module's default.
        QVERIFY(d.DefaultLayout());
        // Unlike the preview's chooser, this one also returns the module, so a layout of another
        // module could be opened.
        d.OpenLayoutChooser = [](QString &module, QString &name) {
            module = kModule;
            name = QStringLiteral("收据");
            return true;
        };
        clickChild(&d, "BtnOpen");
        QCOMPARE(d.Page().Items.Count(), 2);
    }

    // "预览" previews and "打印" prints, from the menu and from the toolbar.
    void previewAndPrintCommandsDoWhatTheySay_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QString>("window");
        QTest::newRow("menu 预览") << QStringLiteral("MnuPreview") << true << QStringLiteral("FrmPreview");
        QTest::newRow("menu 打印") << QStringLiteral("MnuPrint") << true << QStringLiteral("FrmPrint");
        // On the toolbar the object names run opposite to the captions: BtnPrint reads 预览 and
        // opens the preview, BtnPreview reads 打印 and opens the print dialog. In the menu names and
        // captions agree. The test therefore checks the caption along with the window that opens.
        QTest::newRow("button 预览") << QStringLiteral("BtnPrint") << false << QStringLiteral("FrmPreview");
        QTest::newRow("button 打印") << QStringLiteral("BtnPreview") << false << QStringLiteral("FrmPrint");
    }
    void previewAndPrintCommandsDoWhatTheySay()
    {
        QFETCH(QString, command);
        QFETCH(bool, menu);
        QFETCH(QString, window);
        storeReceipt(QStringLiteral("收据"), true);
        TFrmDesignMain d(context(), nullptr);
        d.show();
        QString opened, text;
        QVERIFY(runModal(
            [&] {
                if (menu)
                    menuAction(&d, command.toLatin1())->trigger();
                else
                    clickChild(&d, command.toLatin1());
            },
            [&](QWidget *w) {
                opened = w->objectName();
                text = menu ? menuAction(&d, command.toLatin1())->text()
                            : d.findChild<QAbstractButton *>(command)->text();
                // Closes the window without confirming anything, which lets the command return.
                w->close();
            },
            kModalWaitMs));
        QCOMPARE(opened, window);
        QCOMPARE(text, window == QStringLiteral("FrmPreview") ? QStringLiteral("预览") : QStringLiteral("打印"));
    }

    // ---- The exports' session -----------------------------------------------

    void addGridWithoutANameIsRefused_data()
    {
        // Runs the same check for an empty name and for a null pointer, since a host may pass
        // either.
        QTest::addColumn<bool>("null");
        QTest::newRow("empty") << false;
        QTest::newRow("null") << true;
    }
    void addGridWithoutANameIsRefused()
    {
        QFETCH(bool, null);
        TPrintSession s;
        BoxRecord box;
        QVERIFY(runModal([&] { s.AddGrid(null ? nullptr : "", 3, 3); }, answerBox(&box), kModalWaitMs));
        QCOMPARE(box.caption, QStringLiteral("提示"));
        QCOMPARE(box.text, QStringLiteral("Grid名称不能为空！"));
        QCOMPARE(s.Grids().Count(), 0);
    }

    void cellsOutsideCountsAndNullTexts()
    {
        TPrintSession s;
        // Negative counts are taken as 0: the grid is added, empty, and no message appears.
        s.AddGrid("neg", -3, -1);
        QCOMPARE(s.Grids().FindGrid(QStringLiteral("neg"))->RowCount(), 0);
        QCOMPARE(s.Grids().FindGrid(QStringLiteral("neg"))->ColCount(), 0);
        s.AddGrid("打印单", 2, 2);
        s.AddGrid("打印单", 2, 2);
        s.SetGridCells("打印单", 1, 1, "甲");
        // This call and the next lie outside the 2 by 2 grid and are ignored without a message. So
        // are the null name and the unknown name further down, while a null text leaves its cell
        // empty.
        s.SetGridCells("打印单", 5, 5, "outside");
        s.SetGridCells("打印单", -1, 0, "outside");
        s.SetGridCells("打印单", 0, 0, nullptr);
        s.SetGridCells(nullptr, 0, 0, "x");
        s.SetGridCells("无此表", 0, 0, "x");
        // Index 0 is the grid "neg", so the two grids of the same name are at 1 and 2. Adding a
        // name twice makes a second grid and does not replace the first.
        const TTextGrid *first = s.Grids().At(1).Grid.get();
        QCOMPARE(first->Cells(1, 1), QStringLiteral("甲"));
        QCOMPARE(first->Cells(0, 0), QString());
        QCOMPARE(s.Grids().At(2).Grid->Cells(1, 1), QString()); // the second of the name gets nothing
        BoxRecord box;
        // The product of these counts does not fit an int. The grid must be refused with a message
        // and not added, so the count stays at 3: "neg" and the two of the same name.
        QVERIFY(runModal([&] { s.AddGrid("big", INT_MAX, INT_MAX); }, answerBox(&box), kModalWaitMs));
        QVERIFY2(box.text.contains(QStringLiteral("太大")), qPrintable(box.text));
        QCOMPARE(s.Grids().Count(), 3);
    }

    void secondSetInitReplacesTheStore()
    {
        TPrintSession s;
        s.SetHostFolder(m_dir->path());
        // Counted relative to this number because connections outside the session, such as those
        // of m_store, may be open too.
        const qsizetype before = QSqlDatabase::connectionNames().size();
        s.SetInit(qApp, "收费", 1, nullptr);
        QVERIFY(s.Store() && s.Store()->IsOpen());
        QCOMPARE(QSqlDatabase::connectionNames().size(), before + 1);
        s.AddGrid("打印单", 1, 1);
        s.SetInit(qApp, "另一模块", 1, nullptr);
        // Still only one more than before: the second SetInit gives up the first store's
        // connection when it opens its own.
        QCOMPARE(QSqlDatabase::connectionNames().size(), before + 1);
        QCOMPARE(s.ModuleName(), QStringLiteral("另一模块"));
        // DbKind() is 0 although 1 was passed, here together with a null last argument.
        QCOMPARE(s.DbKind(), 0);
        // Grids handed over before a second SetInit survive it; only the module and the store
        // change.
        QCOMPARE(s.Grids().Count(), 1);
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("qvPrint.mdb"))));
        s.Clear();
        QCOMPARE(QSqlDatabase::connectionNames().size(), before);

        BoxRecord box;
        // A null first argument is reported in a message box, and the session is left without a
        // store.
        QVERIFY(runModal([&] { s.SetInit(nullptr, "收费", 0, nullptr); }, answerBox(&box), kModalWaitMs));
        QVERIFY(box.seen);
        QVERIFY(!s.Store());
    }

    // A store that cannot be opened: SetInit says why; the preview then
    // shows the empty page.
    void storeThatCannotBeOpened()
    {
        TPrintSession s;
        s.SetHostFolder(QStringLiteral("/nonexistent/folder"));
        BoxRecord box;
        QVERIFY(runModal([&] { s.SetInit(qApp, "收费", 1, nullptr); }, answerBox(&box), kModalWaitMs));
        QVERIFY(box.seen);
        QVERIFY(!box.text.isEmpty());
        QVERIFY(!s.Store());
        QString title;
        // The hook runs before the window's own event loop, so the work is queued with a zero
        // timer and done once that loop runs. The pointer w is captured by copy because, as a
        // parameter, it is gone by the time the timer fires. The window is the timer's context, so
        // nothing fires after it is destroyed.
        s.WindowOpened = [&](QDialog *w) {
            QTimer::singleShot(0, w, [&, w] {
                title = w->windowTitle();
                w->close();
            });
        };
        s.ShowPreview();
        QCOMPARE(title, QStringLiteral("打印预览-[新建方案]"));
    }

    void showPrintWithoutDialog_data()
    {
        QTest::addColumn<int>("showDialog");
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<int>("pages");
        QTest::newRow("0, default layout") << 0 << true << 3;
        // 0x100 is not 0 as an int, but its low byte is. No dialog may open for it; the test does
        // not answer one here and would hang.
        QTest::newRow("0x100 counts as 0") << 0x100 << true << 3;
        QTest::newRow("0, no default: the empty page") << 0 << false << 1;
    }
    void showPrintWithoutDialog()
    {
        QFETCH(int, showDialog);
        QFETCH(bool, withDefault);
        QFETCH(int, pages);
        if (withDefault)
            storeReceipt(QStringLiteral("收据"), true);
        TPrintSession s;
        s.SetHostFolder(m_dir->path());
        s.SetInit(qApp, "收费", 1, nullptr);
        s.AddGrid("打印单", 18, 5);
        const QList<QStringList> rows = receiptRows();
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c)
                s.SetGridCells("打印单", c, r, rows.at(r).at(c).toUtf8().constData());
        }
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        // Without the dialog the job is finished when the call returns, so the file can be read at
        // once.
        s.ShowPrint(showDialog);
        QCOMPARE(pdfPages(pdfPath()), pages);
        if (withDefault)
            QVERIFY(pdfPageText(pdfPath(), 3).contains(QRegularExpression(QStringLiteral("合计\\s+153"))));
        // Every window the export made is gone when it returns.
        QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
    }

    void showPrintWithDialogChoosesALayout()
    {
        storeReceipt(QStringLiteral("收据"), true);
        // The other layout's grid holds 18 data rows a page: one page.
        ReceiptFixture other(0);
        other.grid->SetRowCount(20);
        // Saved without the default flag, so the receipt stays the default. The two layouts give
        // different page counts, 1 and 3, which is how the test tells which of them was printed.
        m_store->SaveLayout(other.layout, kModule, QStringLiteral("空白"), PixelsPerMmAtDpi(96, 96));
        TPrintSession s;
        s.SetHostFolder(m_dir->path());
        s.SetInit(qApp, "收费", 1, nullptr);
        s.AddGrid("打印单", 18, 5);
        QStringList listed;
        QVERIFY(runModal([&] { s.ShowPrint(1); },
                         [&](QWidget *w) {
                             auto *ways = w->findChild<QComboBox *>(QStringLiteral("cbWay"));
                             for (int i = 0; i < ways->count(); ++i)
                                 listed << ways->itemText(i);
                             // Only the index is changed here, without a call to LayoutChosen().
                             // The single page in the file shows that OK takes the list's current
                             // entry.
                             ways->setCurrentIndex(int(ways->findText(QStringLiteral("空白"))));
                             clickChild(w, "BtnOk");
                         },
                         kModalWaitMs));
        QCOMPARE(listed.size(), 2);
        QCOMPARE(pdfPages(pdfPath()), 1);
    }

    void cancellingThePrintDialogPrintsNothing()
    {
        storeReceipt(QStringLiteral("收据"), true);
        TPrintSession s;
        s.SetHostFolder(m_dir->path());
        s.SetInit(qApp, "收费", 1, nullptr);
        QVERIFY(runModal([&] { s.ShowPrint(1); }, [](QWidget *w) { clickChild(w, "BtnCancel"); }, kModalWaitMs));
        // init() made a fresh folder, so a file at this path could only come from this test.
        QVERIFY(!QFile::exists(pdfPath()));
    }

    // Printing at once with no printer installed asks, in Chinese, whether
    // to save a PDF file instead; "否" prints nothing and returns.
    void noPrinterSaysSoAndReturns()
    {
        // Takes away the PDF printer init() set. Together with the CUPS address from
        // initTestCase(), which leads nowhere, this leaves no printer at all, and the next line
        // makes sure of it.
        TCvPrinter::SetPdfFilePrinter(QString());
        QVERIFY(TCvPrinter::NoPrinterInstalled());
        TPrintSession s;
        s.SetHostFolder(m_dir->path());
        s.SetInit(qApp, "收费", 1, nullptr);
        QString caption, text;
        QVERIFY(runModal([&] { s.ShowPrint(0); },
                         [&](QWidget *w) {
                             caption = own(w->windowTitle());
                             // A window of another kind is closed as well, so that the modal loop
                             // ends and the test fails on the text comparison instead of hanging.
                             auto *box = qobject_cast<QMessageBox *>(w);
                             text = box ? own(box->text()) : QStringLiteral("<not a message box>");
                             if (box)
                                 box->button(QMessageBox::No)->click();
                             else
                                 w->close();
                         },
                         kModalWaitMs));
        QCOMPARE(caption, QStringLiteral("提示"));
        QCOMPARE(text, TCvPrinter::NoPrinterText() + QStringLiteral("\n是否保存为PDF文件？"));
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
    }

    void showPreviewOfAModuleWithoutDefault()
    {
        TPrintSession s;
        s.SetHostFolder(m_dir->path());
        s.SetInit(qApp, "收费", 1, nullptr);
        QString title, status;
        s.WindowOpened = [&](QDialog *w) {
            QTimer::singleShot(0, w, [&, w] {
                title = w->windowTitle();
                status = w->findChild<QLabel *>(QStringLiteral("StatusPage"))->text();
                w->close();
            });
        };
        const qsizetype before = QApplication::topLevelWidgets().size();
        s.ShowPreview();
        QCOMPARE(title, QStringLiteral("打印预览-[新建方案]"));
        // With no default layout the preview shows a new, empty one, which still counts as one
        // page.
        QCOMPARE(status, QStringLiteral("共1页，当前第1页"));
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
    }

    void showDesignOpensTheDesigner()
    {
        storeReceipt(QStringLiteral("收据"), true);
        TPrintSession s;
        s.SetHostFolder(m_dir->path());
        s.SetInit(qApp, "收费", 1, nullptr);
        QString title;
        s.WindowOpened = [&](QDialog *w) {
            QTimer::singleShot(0, w, [&, w] {
                // The hook receives a QDialog, but ShowDesign opens the designer, so the cast
                // holds. Title and layout name are joined with a slash to be checked in one
                // comparison.
                title = w->windowTitle() + QLatin1Char('/') + static_cast<TFrmDesignMain *>(w)->Page().LayoutName;
                w->close();
            });
        };
        s.ShowDesign();
        QCOMPARE(title, QStringLiteral("收费/收据"));
    }
};

// Supplies main() with an application object that can show widgets. The include after it brings in
// the class's meta-object code, needed because a Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestWindows)
#include "test_windows.moc"
