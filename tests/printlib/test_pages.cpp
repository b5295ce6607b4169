/*
 * Checks how a layout becomes pages, from the page arithmetic up to finished PDFs. A typical test
 * makes a receipt fixture, changes its grid or adds an item, prints the wanted layout pages to a
 * PDF in a shared temporary folder, and looks for words, positions or sizes in that file. File
 * names carry the data row's values where a test has several rows, so that one row does not
 * overwrite another's output. The PDF printer's target is static state: the tests that set it
 * directly also reset it after printing.
 */
#include "ReceiptFixture.h"

#include "Barcode.h"
#include "ItemValues.h"
#include "NumberText.h"
#include "PrintError.h"

#include <QImage>
#include <QPainter>

using namespace qvprint;
using namespace printtest;

// Page building and drawing: page counts, what each page of a grid shows,
// subtotals and the grand total, page texts, scale, paper and copies, read
// back from the PDFs the printing writes.
class TestPages : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this once, before the first test, so the choice holds for the whole run.
    void initTestCase()
    {
        // PRINTLIB_KEEP_PDF=1 keeps the PDFs for a look.
        if (qEnvironmentVariableIsSet("PRINTLIB_KEEP_PDF")) {
            // With auto-removal off the folder outlives m_dir, and the PDFs stay on disk after the
            // program ends.
            m_dir.setAutoRemove(false);
            qInfo("PDFs kept in %s", qPrintable(m_dir.path()));
        }
    }

    // P is the number of data rows that fit on a page: the layout rows less one for the head and
    // one for the subtotal where they are shown. The grand total counts as one more row to place,
    // so the pages are (rows + total) / P, rounded up. The first case has P = 10 - 1 - 1 = 8 and
    // 18 rows to place, which gives 3 pages.
    void pageCount_data()
    {
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<bool>("head");
        QTest::addColumn<bool>("sum");
        QTest::addColumn<bool>("total");
        QTest::addColumn<int>("pages");
        QTest::newRow("17 rows, P = 8, total takes a row") << 17 << 10 << true << true << true << 3;
        QTest::newRow("16 rows fill 2 pages") << 16 << 10 << true << true << false << 2;
        // The total alone opens a page here: the 16 rows fill two pages of 8, and the 17th line
        // goes to a third.
        QTest::newRow("16 rows and a total") << 16 << 10 << true << true << true << 3;
        QTest::newRow("no head, no sum: P = 10") << 17 << 10 << false << false << false << 2;
        // An empty grid still makes one page, not none.
        QTest::newRow("no data rows") << 0 << 10 << true << true << false << 1;
        // P is 2 - 1 - 1 = 0 here and 1 - 1 - 1 = -1 in the next case. Neither is a usable
        // divisor, so both count as one page.
        QTest::newRow("head and sum leave no room (P = 0)") << 17 << 2 << true << true << true << 1;
        QTest::newRow("head and sum exceed the rows (P < 0)") << 17 << 1 << true << true << true << 1;
    }
    void pageCount()
    {
        QFETCH(int, dataRows);
        QFETCH(int, rowCount);
        QFETCH(bool, head);
        QFETCH(bool, sum);
        QFETCH(bool, total);
        QFETCH(int, pages);
        ReceiptFixture f(dataRows);
        f.grid->SetRowCount(rowCount);
        f.grid->SetShowHead(head);
        f.grid->SetShowSum(sum);
        f.grid->SetShowTotal(total);
        QCOMPARE(LayoutPageCount(f.layout, f.grids), pages);
        // Every page draws, also where no data row fits.
        const TRenderContext c = f.context();
        // The image is only a surface to draw on and its pixels are not compared; what matters is
        // that drawing each page comes to an end.
        QImage image(800, 1100, QImage::Format_RGB32);
        QPainter p(&image);
        for (int page = 1; page <= c.PageCount; ++page) {
            // The counters are set before the drawing, so that the page is drawn under its own
            // number and not the previous one.
            SetPageCounters(f.layout, page);
            RenderPage(f.layout, p, kHx, kHx, 1, page, image.rect(), c);
        }
    }

    // With the grid item gone, a data text in display mode 1 decides the page count by itself:
    // five data rows give five pages, and page n shows row n.
    void dataTextMakesOnePagePerRow()
    {
        ReceiptFixture f(5);
        // Removing an item from the list does not delete it. Taking it out first means the list
        // does not hold a pointer to a deleted item.
        f.layout.Items.Remove(f.grid);
        delete f.grid;
        auto *t = new TptText(&f.holder);
        t->SetTextSource(tsData);
        // The text is bound by the grid's name and the column's head. The data lives in the
        // fixture's grids, so it is still there after the layout's grid item is deleted.
        t->SetGrid(QStringLiteral("打印单"));
        t->SetField(QStringLiteral("交费项目"));
        t->SetDisplayMode(1);
        placeMm(t, 10, 40, 80, 10);
        f.layout.Items.Add(t);
        const QString pdf = f.printPdf(m_dir, QStringLiteral("rows.pdf"), {1, 2, 3, 4, 5});
        QCOMPARE(pdfPages(pdf), 5);
        for (int page = 1; page <= 5; ++page)
            QVERIFY(pdfPageText(pdf, page).contains(QStringLiteral("项目%1").arg(page)));
    }

    // 17 rows, 10 layout rows with head and subtotal, and a total: rows 1-8
    // and 36, rows 9-16 and 100, row 17 with 17 and the total 153.
    void receiptPagesSubtotalsAndTotal()
    {
        // Each amount equals its row number, so the expected figures are plain series: 1 to 8 add
        // up to 36, 9 to 16 to 100, and 36 + 100 + 17 = 153.
        ReceiptFixture f;
        const QString pdf = f.printPdf(m_dir, QStringLiteral("receipt.pdf"), {1, 2, 3});
        QCOMPARE(pdfPages(pdf), 3);
        const QString p1 = pdfPageText(pdf, 1), p2 = pdfPageText(pdf, 2), p3 = pdfPageText(pdf, 3);
        // The word boundary keeps 36 from matching the start of a longer number such as 360; \s+
        // accepts whatever gap the extracted text has between label and amount.
        QVERIFY2(p1.contains(QRegularExpression(QStringLiteral("本页小计\\s+36\\b"))), qPrintable(p1));
        // Finding row 8 and not row 9 pins the page break between the two.
        QVERIFY(p1.contains(QStringLiteral("项目8")) && !p1.contains(QStringLiteral("项目9")));
        QVERIFY(!p1.contains(QStringLiteral("合计")));
        QVERIFY2(p2.contains(QRegularExpression(QStringLiteral("本页小计\\s+100\\b"))), qPrintable(p2));
        QVERIFY(p2.contains(QStringLiteral("项目9")) && p2.contains(QStringLiteral("项目16")));
        QVERIFY(!p2.contains(QStringLiteral("项目17")));
        QVERIFY2(p3.contains(QRegularExpression(QStringLiteral("本页小计\\s+17\\b"))), qPrintable(p3));
        QVERIFY2(p3.contains(QRegularExpression(QStringLiteral("合计\\s+153\\b"))), qPrintable(p3));
        // The subtotal comes right after the last row, the total after it.
        QVERIFY(p3.indexOf(QStringLiteral("项目17")) < p3.indexOf(QStringLiteral("本页小计")));
        QVERIFY(p3.indexOf(QStringLiteral("本页小计")) < p3.indexOf(QStringLiteral("合计")));
        // The page number and the page count may come out of the PDF with or without a gap, hence
        // \s*.
        QVERIFY2(p2.contains(QRegularExpression(QStringLiteral("第2页\\s*共3页"))), qPrintable(p2));
        QVERIFY(p1.contains(QRegularExpression(QStringLiteral("第1页\\s*共3页"))));
    }

    // The total is the sum of every data row as the grid shows it, however
    // many pages were drawn before; at 90 degrees too.
    void grandTotalWhateverPagesWereDrawn_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("earlierPagesFirst");
        QTest::newRow("0°, last page alone") << int(ad000) << false;
        QTest::newRow("0°, after the others") << int(ad000) << true;
        QTest::newRow("90°, last page alone") << int(ad090) << false;
        QTest::newRow("90°, after the others") << int(ad090) << true;
    }
    // The total must not be a running sum collected while earlier pages are drawn: page 3 printed
    // alone has to show the same 170 as page 3 printed after pages 1 and 2.
    void grandTotalWhateverPagesWereDrawn()
    {
        QFETCH(int, angle);
        QFETCH(bool, earlierPagesFirst);
        ReceiptFixture f;
        // Amounts of i + 0.5 yuan shown without decimals: 2, 3, ... 18.
        TTextGrid *data = f.grids.FindGrid(QStringLiteral("打印单"));
        // Halves round up: 1.5 shows as 2 and 2.5 as 3. The shown amounts 2 to 18 add up to 170,
        // while the raw ones would give 161.5, so the two ways of adding cannot be confused.
        for (int r = 1; r <= 17; ++r)
            data->SetCells(2, r, QString::number(r + 0.5, 'f', 1));
        f.grid->Column(2).Precision = 0;
        f.grid->SetAngle(TAngleDegree(angle));
        // The list names layout pages, but the PDF numbers its own pages from 1. Page 3 printed
        // alone is page 1 of its file, so the size of the list is the PDF number of the last page
        // in both cases.
        const QList<int> pages = earlierPagesFirst ? QList<int>{1, 2, 3} : QList<int>{3};
        const QString pdf = f.printPdf(m_dir, QStringLiteral("total%1%2.pdf").arg(angle).arg(earlierPagesFirst), pages);
        bool found = false;
        // Whole words are compared, so 170 inside a longer number does not count. Label and amount
        // need not be neighbours in the extracted text, which matters for the turned grid.
        for (const Word &w : pdfWords(pdf, int(pages.size())))
            found = found || w.text == QStringLiteral("170");
        QVERIFY2(found, qPrintable(pdfText(pdf)));
    }

    // A sum text over the grid's column and the grid's own total cover the
    // same rows as the grid shows them (amounts of i + 0.5 yuan shown
    // without decimals), whichever pages are printed and whether the text
    // draws before or after the grid.
    void sumTextAgreesWithTheGridTotal_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<bool>("textFirst");
        QTest::addColumn<int>("sumType");
        QTest::addColumn<QString>("expected");
        // 170 yuan in capital numerals, with the jiao and fen written out as zeros.
        const QString capital = QStringLiteral("壹佰柒拾零元零角零分");
        // Sum type 16 writes the sum in figures, 17 in capitals.
        QTest::newRow("page 3 alone, text after the grid") << int(ad000) << QList<int>{3} << false << 16 << "170";
        QTest::newRow("page 3 alone, text first") << int(ad000) << QList<int>{3} << true << 16 << "170";
        QTest::newRow("every page, text first") << int(ad000) << QList<int>{1, 2, 3} << true << 16 << "170";
        QTest::newRow("every page, text after") << int(ad000) << QList<int>{1, 2, 3} << false << 16 << "170";
        QTest::newRow("page 3 alone, capitals") << int(ad000) << QList<int>{3} << true << 17 << capital;
        QTest::newRow("90°, page 3 alone") << int(ad090) << QList<int>{3} << false << 16 << "170";
        QTest::newRow("90°, every page") << int(ad090) << QList<int>{1, 2, 3} << true << 16 << "170";
    }
    void sumTextAgreesWithTheGridTotal()
    {
        QFETCH(int, angle);
        QFETCH(QList<int>, pages);
        QFETCH(bool, textFirst);
        QFETCH(int, sumType);
        QFETCH(QString, expected);
        ReceiptFixture f;
        TTextGrid *data = f.grids.FindGrid(QStringLiteral("打印单"));
        for (int r = 1; r <= 17; ++r)
            data->SetCells(2, r, QString::number(r + 0.5, 'f', 1));
        f.grid->Column(2).Precision = 0;
        f.grid->SetAngle(TAngleDegree(angle));
        auto *sum = new TptText(&f.holder);
        sum->SetTextSource(tsSum);
        sum->SetGrid(QStringLiteral("打印单"));
        sum->SetField(QStringLiteral("交费金额"));
        sum->SetSumType(sumType);
        // The same number of data rows as the fixture's grid puts on a page, so text and grid
        // break their pages at the same rows.
        sum->SetPageRows(8);
        sum->SetCaption(QStringLiteral("总计"));
        placeMm(sum, 10, 250, 120, 10);
        // The order of the list is the drawing order, so the grid is taken out and put back behind
        // the text. The text then needs its sum before the grid has drawn anything.
        if (textFirst) {
            f.layout.Items.Remove(f.grid);
            f.layout.Items.Add(sum);
            f.layout.Items.Add(f.grid);
        } else {
            f.layout.Items.Add(sum);
        }
        const QString pdf = f.printPdf(m_dir, QStringLiteral("sum%1%2%3%4.pdf").arg(angle).arg(pages.size()).arg(textFirst).arg(sumType), pages);
        int seen = 0;
        for (const Word &w : pdfWords(pdf, int(pages.size())))
            seen += w.text == expected ? 1 : 0;
        // The grid's total (in figures) and the sum text both show it.
        const QString last = pdfPageText(pdf, int(pages.size()));
        // In figures the grid's total and the sum text both read 170, so two words match. In
        // capitals only the sum text matches, and the grid's total is checked separately below.
        QVERIFY2(seen == (sumType == 16 ? 2 : 1), qPrintable(last));
        // 161.5 is the sum of the raw amounts, 153 + 17 x 0.5, and 162 is that sum rounded once at
        // the end. Either would mean that the rows were not rounded before adding.
        QVERIFY2(!last.contains(QStringLiteral("161.5")) && !last.contains(QStringLiteral("162")), qPrintable(last));
        if (sumType != 16)
            QVERIFY2(last.contains(QRegularExpression(QStringLiteral("合计\\s+170\\b"))), qPrintable(last));
    }

    // Filter 0 keeps all pages, 1 the odd and 2 the even ones. A bound of 0 leaves that end open:
    // the range then starts at page 1 or ends at the last page.
    void pageRangeAndFilter_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QList<int>>("pages");
        // The end is cut to the page count, which leaves 2 to 4. Odd goes by the page number, not
        // by the place in the range, so 3 remains and not 2 and 4.
        QTest::newRow("2 to 9 of 4, odd") << 2 << 9 << 4 << 1 << QList<int>{3};
        QTest::newRow("all of 4, even") << 0 << 0 << 4 << 2 << QList<int>{2, 4};
        QTest::newRow("all of 3") << 0 << 0 << 3 << 0 << QList<int>{1, 2, 3};
        QTest::newRow("0 to 2 means 1 to 2") << 0 << 2 << 3 << 0 << QList<int>{1, 2};
        // A reversed range is not swapped round; it gives an empty list.
        QTest::newRow("4 to 2 prints nothing") << 4 << 2 << 5 << 0 << QList<int>{};
    }
    void pageRangeAndFilter()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, pageCount);
        QFETCH(int, filter);
        QFETCH(QList<int>, pages);
        QCOMPARE(PagesToPrint(from, to, pageCount, filter), pages);
    }

    void oddPagesOfTheReceipt()
    {
        ReceiptFixture f;
        const QString pdf = f.printPdf(m_dir, QStringLiteral("odd.pdf"), PagesToPrint(0, 0, 3, 1));
        QCOMPARE(pdfPages(pdf), 2);
        QVERIFY(pdfPageText(pdf, 1).contains(QStringLiteral("第1页")));
        // The second page of the PDF is page 3 of the layout, and its text keeps the layout's
        // number.
        QVERIFY(pdfPageText(pdf, 2).contains(QStringLiteral("第3页")));
    }

    void copiesAreCollated()
    {
        ReceiptFixture f;
        // The last two arguments are the scale in percent and the number of copies.
        const QString pdf = f.printPdf(m_dir, QStringLiteral("copies.pdf"), {1, 2, 3}, 100, 2);
        QCOMPARE(pdfPages(pdf), 6);
        // Collated copies run 1, 2, 3, 1, 2, 3, so the fourth page starts the second set.
        // Uncollated ones would run 1, 1, 2, 2 and have page 2 here.
        QVERIFY(pdfPageText(pdf, 4).contains(QStringLiteral("第1页")));
    }

    void emptyDigitIsACrossedCircle()
    {
        ReceiptFixture f;
        f.pageText->SetCaption(EmptyDigitMark());
        const QString text = pdfText(f.printPdf(m_dir, QStringLiteral("mark.pdf"), {1}));
        QVERIFY2(text.contains(QStringLiteral("○")) && text.contains(QStringLiteral("×")), qPrintable(text));
        // The mark itself must not reach the PDF as a character; it is replaced by the circle and
        // the cross when drawn.
        QVERIFY(!text.contains(EmptyDigitMark()));
    }

    // At 50 % every item lies at half its distance from the page's corner,
    // and its text at half the size; texts keep their 1 mm inset.
    void halfScaleMovesItemsHalfway()
    {
        ReceiptFixture f;
        f.layout.Items.Remove(f.grid);
        delete f.grid;
        auto *far = new TptText(&f.holder);
        far->SetCaption(QStringLiteral("远处"));
        placeMm(far, 150, 200, 40, 10);
        f.layout.Items.Add(far);
        f.pageText->SetCaption(QStringLiteral("近处"));
        // Written from the top-left corner of the text area.
        f.pageText->SetAlignment(0);
        far->SetAlignment(0);
        // The 1-pixel pen at 96 dpi and 1 mm.
        const double inset = 25.4 / 96 + 1;
        // Prints the layout at the given scale and returns the top-left corner of each word in
        // millimetres. Both captions are single words, so a caption can serve as the key.
        auto positions = [&](int scale) {
            QHash<QString, QPointF> at;
            for (const Word &w : pdfWords(f.printPdf(m_dir, QStringLiteral("scale%1.pdf").arg(scale), {1}, scale)))
                at.insert(w.text, QPointF(ptToMm(w.xMin), ptToMm(w.yMin)));
            return at;
        };
        const QHash<QString, QPointF> full = positions(100), half = positions(50);
        const QList<QPair<QString, QPointF>> items = {{QStringLiteral("近处"), QPointF(10, 10)},
                                                      {QStringLiteral("远处"), QPointF(150, 200)}};
        for (const auto &[text, corner] : items) {
            // Checked first, because a missing key would read as the point 0, 0 and fail below
            // with a misleading position.
            QVERIFY2(full.contains(text) && half.contains(text), qPrintable(text));
            // Left edges: the item's corner plus the inset.
            QVERIFY2(std::abs(full[text].x() - (corner.x() + inset)) < 0.5, qPrintable(text));
            // The far text moves from 151.26 mm to 75 + 1.26 = 76.26 mm. With the inset halved as
            // well it would lie at 75.63 mm, which is outside the tolerance of 0.5 mm.
            QVERIFY2(std::abs(half[text].x() - (0.5 * corner.x() + inset)) < 0.5,
                     qPrintable(QStringLiteral("%1 at %2 mm").arg(text).arg(half[text].x())));
            // Tops: the glyphs' own offset below the line shrinks with the font.
            const double offset = full[text].y() - (corner.y() + inset);
            // The offset is measured on the full-size print, so the check does not depend on the
            // metrics of the font in use.
            QVERIFY2(std::abs(half[text].y() - (0.5 * corner.y() + inset + 0.5 * offset)) < 0.5,
                     qPrintable(QStringLiteral("%1 at %2 mm").arg(text).arg(half[text].y())));
        }
    }

    // The paper is chosen among the forms of the printer the job goes to: a
    // 210 x 297 mm page takes its A4 form, 210.5 x 297 mm the user-defined
    // paper of that size.
    void paperMatchedToThePage_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("paperId");
        QTest::addColumn<double>("widthPt");
        QTest::addColumn<double>("heightPt");
        // The PDF's page box is written in whole points.
        QTest::newRow("A4") << 210.0 << 297.0 << 9 << 595.0 << 842.0;
        // Half a millimetre is enough to leave A4. At 72 points to the inch 210 mm is 595.28
        // points and 210.5 mm is 596.69, so the page boxes round to 595 and 597.
        QTest::newRow("210.5 x 297 user paper") << 210.5 << 297.0 << 256 << 597.0 << 842.0;
        QTest::newRow("A5") << 148.0 << 210.0 << 11 << 420.0 << 595.0;
    }
    void paperMatchedToThePage()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, paperId);
        QFETCH(double, widthPt);
        QFETCH(double, heightPt);
        const QString pdf = m_dir.filePath(QStringLiteral("paper%1.pdf").arg(width));
        // Has to come before the printer object is made, since it decides which printer that
        // object opens.
        TCvPrinter::SetPdfFilePrinter(pdf);
        TCvPrinter printer;
        QCOMPARE(printer.PrinterName(), TCvPrinter::PdfPrinterName());
        const TPaperFormItem form = MatchPaper(printer.PaperForms(), width, height);
        QCOMPARE(int(form.PaperId), paperId);
        // Forms are measured in whole tenths of a millimetre: 210.5 mm is 2105, against 2100 for
        // A4.
        QCOMPARE(form.FormWidth, int(std::trunc(width * 10)));

        ReceiptFixture f;
        f.layout.PageWidth = width;
        f.layout.PageHeight = height;
        // Default settings print the whole layout once, hence the three pages expected at the end.
        PrintLayoutPages(f.layout, f.context(), TPrintSettings{});
        TCvPrinter::SetPdfFilePrinter(QString());
        const QSizeF size = pdfPageSize(pdf);
        QVERIFY2(std::abs(size.width() - widthPt) < 0.1 && std::abs(size.height() - heightPt) < 0.1,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QCOMPARE(pdfPages(pdf), 3);
    }

    // Barcode items print their bound cell as bars a scanner reads, upright
    // and turned.
    void barcodesReadBack_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("0°") << int(ad000);
        QTest::newRow("90°") << int(ad090);
    }
    void barcodesReadBack()
    {
        QFETCH(int, angle);
        ReceiptFixture f;
        // The first inner list is the head row, whose text the barcode's field refers to; the
        // second is the only data row.
        registerGrid(f.grids, QStringLiteral("基本信息"), {{QStringLiteral("合同号")}, {QStringLiteral("HT2024017")}});
        auto *bar = new TptBarCode(&f.holder);
        bar->SetTextSource(tsData);
        bar->SetGrid(QStringLiteral("基本信息"));
        bar->SetField(QStringLiteral("合同号"));
        bar->SetBarType(bcCode128B);
        placeMm(bar, 20, 150, 90, 25);
        bar->SetAngle(TAngleDegree(angle));
        f.layout.Items.Add(bar);
        const QString pdf = f.printPdf(m_dir, QStringLiteral("bar%1.pdf").arg(angle), {1});
        const QString png = m_dir.filePath(QStringLiteral("bar%1").arg(angle));
        // With -singlefile pdftoppm adds no page number to the name, so the picture is the given
        // path plus .png, just what zbarimg is handed next.
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, png});
        // With --raw the output is the bare content without the name of the code type; trimmed()
        // below takes off the line end.
        const QString decoded = runTool(QStringLiteral("zbarimg"),
                                        {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")});
        QCOMPARE(decoded.trimmed(), QStringLiteral("HT2024017"));
    }

    void failedOutputSaysSoAndEndsTheJob()
    {
        ReceiptFixture f;
        TCvPrinter::SetPdfFilePrinter(QStringLiteral("/nonexistent-folder/x.pdf"));
        // Stays empty when nothing is thrown, and the check at the end then fails.
        QString error;
        try {
            PrintLayoutPages(f.layout, f.context(), TPrintSettings{});
        } catch (const TPrintError &e) {
            error = e.Text();
        }
        // Stands after the catch, so the target is reset whether or not the printing threw a
        // TPrintError.
        TCvPrinter::SetPdfFilePrinter(QString());
        QVERIFY2(error.contains(QStringLiteral("打印作业已取消")), qPrintable(error));
    }
};

QTEST_MAIN(TestPages)
#include "test_pages.moc"
