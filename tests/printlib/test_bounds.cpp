/*
 * Tests how a layout store reads back data that was damaged after saving. Both tests follow the
 * same path: save the receipt fixture into a store in a temporary folder, alter its tables with
 * SQL over the store's own connection, then read the layout into a second fixture whose items were
 * freed. The outcome is either a layout of two items with the bad value held to a limit, or a
 * TPrintError whose text is checked and no items at all. The first test also paints the pages of
 * the layouts that open.
 */
#include "ReceiptFixture.h"

#include "LayoutStore.h"
#include "PrintError.h"

#include <QImage>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>

using namespace qvprint;
using namespace printtest;

namespace {
const QString kModule = QStringLiteral("收费");
// Saving and reading must use the same scale, or the measured sizes would not match the stored
// millimetres.
const PixelsPerMm k96 = PixelsPerMmAtDpi(96, 96);
} // namespace

// A layout store is a file anyone can edit. Counts, sizes, widths and
// decimals read from a damaged one are held to their bounds, or the layout
// is refused with a message; nothing overflows or asks for gigabytes.
class TestStoredBounds : public QObject {
    Q_OBJECT

private slots:
    void craftedStores_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("measure");
        QTest::addColumn<double>("expected");
        // Item type 2 is the grid and type 1 the page-number text; each template takes one
        // assignment, so a row damages a single column.
        const QString grid = QStringLiteral("UPDATE qvpnt_item SET %1 WHERE v_itemtype = 2");
        const QString text = QStringLiteral("UPDATE qvpnt_item SET %1 WHERE v_itemtype = 1");
        // This is the column that the test reads back as Column(2).
        const QString cols = QStringLiteral("UPDATE qvpnt_gridcol SET %1 WHERE v_xh = 2");
        const QString scene = QStringLiteral("UPDATE qvpnt_scene SET %1");
        QTest::newRow("column count 2147483647") << grid.arg("v_gridColCount = 2147483647") << "colCount" << 1000.0;
        QTest::newRow("negative column count") << grid.arg("v_gridColCount = -5") << "colCount" << 0.0;
        QTest::newRow("row count 2147483647") << grid.arg("v_gridRowCount = 2147483647") << "rowCount" << 1000.0;
        QTest::newRow("row count 0") << grid.arg("v_gridRowCount = 0") << "rowCount" << 1.0;
        // SQLite reads 1e999 as infinity, since it is beyond the range of a double. The limit must
        // therefore be applied before the value is turned into an integer number of pixels.
        QTest::newRow("infinite width") << grid.arg("v_Width = 1e999") << "widthMm" << 5000.0;
        QTest::newRow("huge height") << text.arg("v_Height = 1e300") << "heightMm" << 5000.0;
        QTest::newRow("negative width") << text.arg("v_Width = -1e300") << "widthMm" << 0.0;
        QTest::newRow("far negative left") << grid.arg("v_Left = -1e999") << "leftMm" << -5000.0;
        QTest::newRow("infinite border") << grid.arg("v_BorderWidth = 1e999") << "penMm" << 50.0;
        QTest::newRow("negative border") << grid.arg("v_BorderWidth = -7") << "penMm" << 0.0;
        QTest::newRow("infinite column width") << cols.arg("v_width = 1e999") << "colWidth" << 5000.0;
        QTest::newRow("negative column width") << cols.arg("v_width = -1e308") << "colWidth" << 0.0;
        QTest::newRow("precision 2147483647") << cols.arg("v_precision = 2147483647") << "precision" << 15.0;
        // The lower limit here is -1 and not 0, so -1 stays a value of its own.
        QTest::newRow("precision -9") << cols.arg("v_precision = -9") << "precision" << -1.0;
        QTest::newRow("font of 2147483647 points") << text.arg("v_TextFont = '宋体,2147483647,0,134,0,0,0,0,'")
                                                   << "fontSize" << 1000.0;
        // The limit of 210 is the width of the page, unlike the fixed limits of the rows above.
        QTest::newRow("infinite left margin") << scene.arg("v_LeftMargin = 1e999") << "leftMargin" << 210.0;
        QTest::newRow("negative top margin") << scene.arg("v_TopMargin = -1e999") << "topMargin" << 0.0;
        // A bad page size is refused, not held to a limit; the expected number is unused in these
        // four rows.
        QTest::newRow("infinite page width") << scene.arg("v_PageWidth = 1e999") << "refused" << 0.0;
        QTest::newRow("zero page height") << scene.arg("v_PageHeight = 0") << "refused" << 0.0;
        QTest::newRow("negative page width") << scene.arg("v_PageWidth = -210") << "refused" << 0.0;
        QTest::newRow("page of 10 km") << scene.arg("v_PageHeight = 1e7") << "refused" << 0.0;
    }
    void craftedStores()
    {
        QFETCH(QString, sql);
        QFETCH(QString, measure);
        QFETCH(double, expected);
        QTemporaryDir dir;
        TLayoutStore store(dir.path());
        store.Open();
        {
            // The block ends this fixture before the read, so the items checked later cannot be
            // the ones that were saved.
            ReceiptFixture f;
            store.SaveLayout(f.layout, kModule, QStringLiteral("收据"), k96);
        }
        QSqlQuery q(store.Connection());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        // An UPDATE that matches no row still succeeds, and the test would then measure an
        // undamaged layout.
        QVERIFY(q.numRowsAffected() > 0);

        ReceiptFixture f;
        // Only the items go; the registered grid data stays and is needed by context() below. With
        // the list empty, a count of 2 proves that both items came from the store.
        f.layout.FreeItems();
        QString refusal;
        try {
            store.ReadLayout(f.layout, kModule, QStringLiteral("收据"), &f.holder, k96);
        } catch (const TPrintError &e) {
            refusal = e.Text();
        }
        // A refusal must come before anything is built, so the item list is still empty.
        if (measure == QStringLiteral("refused")) {
            QVERIFY2(refusal.contains(QStringLiteral("页面尺寸无效")), qPrintable(refusal));
            QCOMPARE(f.layout.Items.Count(), 0);
            return;
        }
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QCOMPARE(f.layout.Items.Count(), 2);
        // Items come back in the order in which the fixture added them: text first, then grid.
        auto *text = qobject_cast<TptText *>(f.layout.Items.Get(0));
        auto *grid = qobject_cast<TptGrid *>(f.layout.Items.Get(1));
        QVERIFY(text && grid);
        // The statement itself tells which item was damaged. The cast is needed because the two
        // pointer types have no common type of their own. For column and page updates this falls
        // to the grid, but those measures do not use it.
        TCustomTool *item = sql.contains(QStringLiteral("v_itemtype = 1")) ? static_cast<TCustomTool *>(text) : grid;
        // At 96 dpi one pixel is about 0.26 mm.
        const double onePixel = 1 / k96.x;
        // Counts and values kept as plain numbers must match with no tolerance; those stored in
        // whole pixels may be off by one. A new measure needs its own branch, since actual
        // otherwise stays 0.
        double actual = 0, tolerance = 0;
        if (measure == QStringLiteral("colCount")) {
            actual = grid->ColCount();
        } else if (measure == QStringLiteral("rowCount")) {
            actual = grid->RowCount();
        } else if (measure == QStringLiteral("widthMm")) {
            // Takes off the grip margin on both sides before converting. The limit of 5000 mm is
            // 18897.6 pixels; rounded to 18898 it reads back as 5000.1 mm, within one pixel.
            actual = (item->Width() - 2 * GripMargin) / k96.x;
            tolerance = onePixel;
        } else if (measure == QStringLiteral("heightMm")) {
            actual = (item->Height() - 2 * GripMargin) / k96.y;
            tolerance = onePixel;
        } else if (measure == QStringLiteral("leftMm")) {
            // The item starts one grip margin to the left of its content, so only one is added
            // back.
            actual = (item->Left() + GripMargin) / k96.x;
            tolerance = onePixel;
        } else if (measure == QStringLiteral("penMm")) {
            actual = item->Pen().width() / k96.x;
            tolerance = onePixel;
        } else if (measure == QStringLiteral("colWidth")) {
            actual = grid->Column(2).Width;
        } else if (measure == QStringLiteral("precision")) {
            actual = grid->Column(2).Precision;
        } else if (measure == QStringLiteral("fontSize")) {
            actual = text->Font().Size;
        } else if (measure == QStringLiteral("leftMargin")) {
            actual = f.layout.LeftMargin;
        } else if (measure == QStringLiteral("topMargin")) {
            actual = f.layout.TopMargin;
        }
        QVERIFY2(std::abs(actual - expected) <= tolerance + 1e-9,
                 qPrintable(QStringLiteral("%1 = %2").arg(measure).arg(actual)));

        // The bounded layout counts its pages and draws every one.
        const TRenderContext c = f.context();
        // There are 17 data rows, so even one row to a page leaves room for one further page.
        QVERIFY(c.PageCount >= 1 && c.PageCount <= 18);
        QImage image(400, 560, QImage::Format_RGB32);
        QPainter p(&image);
        for (int page = 1; page <= c.PageCount; ++page) {
            // The counters are set for the page before it is drawn, as its text shows the page
            // number.
            SetPageCounters(f.layout, page);
            // The scales fit a page of 210 by 297 mm into the image, at about 1.9 pixels per
            // millimetre.
            RenderPage(f.layout, p, 400 / 210.0, 560 / 297.0, 1, page, image.rect(), c);
        }
    }

    // A text longer than its column allows (written past the store's own
    // checks) refuses the layout with a message naming it and the column,
    // before anything is built; within the length it opens.
    void overlongStoredTextsRefuseTheLayout_data()
    {
        // An empty refusal means that the layout must open; otherwise it is a part of the expected
        // message.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("caption of 5,000,000 characters")
            << "v_textCaption" << "qvpnt_item" << 5'000'000 << "qvpnt_item.v_textCaption 的内容有 5000000 个字符";
        // This row and the next sit on either side of the limit: 256 characters are refused and
        // 255 are accepted.
        QTest::newRow("caption of 256 characters") << "v_textCaption" << "qvpnt_item" << 256 << "超过 255 个字符的上限";
        QTest::newRow("caption of 255 characters") << "v_textCaption" << "qvpnt_item" << 255 << "";
        QTest::newRow("column title of 100,000 characters")
            << "v_caption" << "qvpnt_gridcol" << 100'000 << "qvpnt_gridcol.v_caption";
        QTest::newRow("condition of 201 characters") << "v_textCondition" << "qvpnt_item" << 201 << "超过 200 个字符";
    }
    void overlongStoredTextsRefuseTheLayout()
    {
        QFETCH(QString, column);
        QFETCH(QString, where);
        QFETCH(int, length);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        TLayoutStore store(dir.path());
        store.Open();
        {
            ReceiptFixture f;
            store.SaveLayout(f.layout, kModule, QStringLiteral("收据"), k96);
        }
        QSqlQuery q(store.Connection());
        // The tables' own CHECK constraints would reject the long text, so they are suspended for
        // this one UPDATE and restored before the layout is read.
        QVERIFY(q.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
        // Table and column names cannot be bound as parameters, so they are put into the
        // statement's text. Without a WHERE clause, all rows of the table get the long value.
        QVERIFY(q.prepare(QStringLiteral("UPDATE %1 SET %2 = ?").arg(where, column)));
        q.addBindValue(QString(length, QLatin1Char('x')));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF")));

        ReceiptFixture f;
        f.layout.FreeItems();
        QString refused;
        try {
            store.ReadLayout(f.layout, kModule, QStringLiteral("收据"), &f.holder, k96);
        } catch (const TPrintError &e) {
            refused = e.Text();
        }
        // This case has to branch off first: contains() is true for an empty string, so the check
        // below would prove nothing.
        if (refusal.isEmpty()) {
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
            QCOMPARE(f.layout.Items.Count(), 2);
            return;
        }
        QVERIFY2(refused.contains(refusal), qPrintable(refused));
        // The message must also name the layout, so a user can tell which one is damaged.
        QVERIFY(refused.contains(QStringLiteral("打印方案“收据”")));
        QCOMPARE(f.layout.Items.Count(), 0);
    }
};

QTEST_MAIN(TestStoredBounds)
#include "test_bounds.moc"
