/*
 * Tests the print items without a designer around them: their defaults, the geometry of turning,
 * scaling and dragging, the columns of a grid, the item list, the scene and the placing of text.
 * Geometry is checked on the items' bounds in pixels, with the resolution fixed at 96 dpi
 * beforehand so the figures do not depend on the screen. Mouse behaviour is driven either by real
 * Qt events or by calling the item's mouse methods directly. Text drawing is checked by painting
 * into an image and measuring the box of its dark pixels.
 */
#include "PixelsPerMm.h"
#include "PrintError.h"
#include "ttext.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace qvprint;

namespace {
QRect boundsOf(const TCustomTool &item)
{
    return QRect(item.Left(), item.Top(), item.Width(), item.Height());
}

// Delivers the event at once, so its effect can be checked on the next line. The position is
// relative to the widget. A release names its button but reports none as still held, as Qt does.
void send(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The box of all pixels darker than mid-grey.
QRect inkBox(const QImage &img)
{
    // Starts out null; uniting a null rectangle with a pixel gives that pixel, and an image
    // without ink leaves the result empty.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

class TestPrintItems : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetPixelsPerMmOverride(PixelsPerMmAtDpi(96, 96));
        // Lets QSignalSpy record signal arguments of this pointer type.
        qRegisterMetaType<QMouseEvent *>();
    }

    void defaults()
    {
        TptText text;
        QCOMPARE(int(text.ItemType()), 1);
        QCOMPARE(boundsOf(text).size(), QSize(121, 30));
        QCOMPARE(text.Font().Name, QStringLiteral("宋体"));
        QCOMPARE(text.Font().Size, 9);
        QCOMPARE(text.Font().Charset, 134);
        QCOMPARE(text.Alignment(), 1);
        QCOMPARE(text.Pen().color(), QColor(Qt::black));
        QCOMPARE(text.Pen().width(), 1);
        QCOMPARE(text.Brush().color(), QColor(Qt::white));
        QVERIFY(text.ItemVisible());
        QVERIFY(!text.ShowBorder());
        QCOMPARE(text.Scale(), 1.0);
        QCOMPARE(text.TextSource(), tsConst);

        TptGrid grid;
        QCOMPARE(int(grid.ItemType()), 2);
        QCOMPARE(boundsOf(grid).size(), QSize(280, 200));
        QVERIFY(grid.ShowBorder());
        QCOMPARE(grid.RowCount(), 10);
        QCOMPARE(grid.ColCount(), 5);
        QVERIFY(grid.ShowHead());
        QCOMPARE(grid.SumText(), QStringLiteral("本页小计"));
        QCOMPARE(grid.TotalText(), QStringLiteral("合计"));
        QCOMPARE(grid.SumCol(), 1);
        QCOMPARE(grid.HeadFont(), TItemFont::ItemDefault());

        TptBarCode bar;
        QCOMPARE(int(bar.ItemType()), 4);
        QCOMPARE(bar.BarType(), 5);
        QVERIFY(bar.ShowText());
        QVERIFY(!bar.BarCheck());
    }

    // A value outside the range is dropped without an error: after 6, both 9 and -1 leave the
    // alignment at 6. For the bar type 22 is still accepted and 23 is not.
    void outOfRangeSettersKeepTheOldValue()
    {
        TptBarCode bar;
        bar.SetAlignment(6);
        bar.SetAlignment(9);
        bar.SetAlignment(-1);
        QCOMPARE(bar.Alignment(), 6);
        bar.SetBarType(22);
        bar.SetBarType(23);
        bar.SetBarType(-1);
        QCOMPARE(bar.BarType(), 22);
    }

    // A quarter turn swaps width and height and keeps the centre, while a half turn leaves the
    // rectangle alone.
    void angleTurnsAboutTheCentre_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QRect>("start");
        QTest::addColumn<QRect>("expected");
        const QRect wide(100, 100, 121, 30);
        // Worked from the wide one: left 100 + (121 - 30) / 2 = 145 and top 100 + (30 - 121) / 2 =
        // 55, the halves cut to 45. Cutting towards zero both ways is what brings the turn back to
        // exactly 100, 100.
        const QRect tall(145, 55, 30, 121);
        QTest::newRow("0 to 90 turns") << 0 << 1 << wide << tall;
        QTest::newRow("0 to 270 turns") << 0 << 3 << wide << tall;
        QTest::newRow("90 to 180 turns back") << 1 << 2 << tall << QRect(100, 100, 121, 30);
        QTest::newRow("0 to 180 keeps") << 0 << 2 << wide << wide;
        QTest::newRow("90 to 270 keeps") << 1 << 3 << tall << tall;
    }
    void angleTurnsAboutTheCentre()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QRect, start);
        QFETCH(QRect, expected);
        TptText item;
        // Set before the bounds, so that this first turn cannot swap the starting rectangle.
        item.SetAngle(TAngleDegree(from));
        item.SetBounds(start.x(), start.y(), start.width(), start.height());
        item.SetAngle(TAngleDegree(to));
        QCOMPARE(boundsOf(item), expected);
        QCOMPARE(int(item.Angle()), to);
    }

    void scaleRescalesTheContentArea()
    {
        TptText item;
        // The item has a margin of 7 pixels on each side, so its content starts at 100, 100 and
        // measures 121 x 30. The margin does not grow with the scale.
        item.SetBounds(93, 93, 135, 44);
        item.SetScale(2);
        // (93 + 7) x 2 - 7, (135 - 14) x 2 + 14, (44 - 14) x 2 + 14
        QCOMPARE(boundsOf(item), QRect(193, 193, 256, 74));
        // Coming back from 2 restores the first bounds exactly, so the old scale is taken out
        // before the new one is applied.
        item.SetScale(0); // counts as 1
        QCOMPARE(item.Scale(), 1.0);
        QCOMPARE(boundsOf(item), QRect(93, 93, 135, 44));
        // 121 x 1.5 is 181.5, cut to 181, which with the margins makes 195.
        item.SetScale(1.5);
        // Trunc(100 x 1.5) - 7, Trunc(121 x 1.5) + 14, Trunc(30 x 1.5) + 14
        QCOMPARE(boundsOf(item), QRect(143, 143, 195, 59));
    }

    // Press and move points are relative to the item. Sizing puts the dragged edge at the pointer
    // itself, whereas moving shifts the item by the distance from the press point.
    void mouseSizesAndMoves_data()
    {
        QTest::addColumn<QRect>("start");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<QRect>("expected");
        // Its right edge is at 90 and its bottom edge at 80; the expected values below follow from
        // these.
        const QRect r(50, 50, 40, 30);
        // The pointer at 33 would leave a width of 7. The width stops at 14 and the right edge
        // stays at 90, so the left edge ends at 76.
        QTest::newRow("left grip past the right edge") << r << QPoint(3, 15) << QPoint(33, 15) << QRect(76, 50, 14, 30);
        // The left edge goes to 50 - 10 = 40 and the width grows to 50, keeping the right edge in
        // place.
        QTest::newRow("left grip") << r << QPoint(3, 15) << QPoint(-10, 15) << QRect(40, 50, 50, 30);
        QTest::newRow("right grip") << r << QPoint(37, 15) << QPoint(60, 15) << QRect(50, 50, 60, 30);
        QTest::newRow("right grip at least 14") << r << QPoint(37, 15) << QPoint(5, 15) << QRect(50, 50, 14, 30);
        QTest::newRow("bottom grip") << r << QPoint(20, 28) << QPoint(20, 70) << QRect(50, 50, 40, 70);
        // The top edge goes to 50 - 20 = 30, and the height becomes 50 so that the bottom stays at
        // 80.
        QTest::newRow("top grip") << r << QPoint(20, 2) << QPoint(20, -20) << QRect(50, 30, 40, 50);
        QTest::newRow("bottom-right corner") << r << QPoint(38, 28) << QPoint(80, 60) << QRect(50, 50, 80, 60);
        QTest::newRow("top-left corner") << r << QPoint(1, 1) << QPoint(-5, -5) << QRect(45, 45, 45, 35);
        // From (20, 15) to (30, 20) is a shift of 10 and 5, applied to the position alone.
        QTest::newRow("move from inside") << r << QPoint(20, 15) << QPoint(30, 20) << QRect(60, 55, 40, 30);
    }
    void mouseSizesAndMoves()
    {
        QFETCH(QRect, start);
        QFETCH(QPoint, press);
        QFETCH(QPoint, move);
        QFETCH(QRect, expected);
        QWidget page;
        TptText item(&page);
        item.SetBounds(start.x(), start.y(), start.width(), start.height());
        // Needed before the press: an item in another selection state does not size itself, as the
        // next test shows.
        item.SetSelected(ssSelected);
        QSignalSpy downs(&item, &TCustomTool::ItemMouseDown);
        send(&item, QEvent::MouseButtonPress, press);
        QCOMPARE(downs.count(), 1);
        send(&item, QEvent::MouseMove, move);
        send(&item, QEvent::MouseButtonRelease, move);
        QCOMPARE(boundsOf(item), expected);
        // The release must end the sizing, or later mouse moves would go on changing the item.
        QCOMPARE(item.SizingMode(), 0);
    }

    void onlyASelectedItemSizesItself()
    {
        TptText item;
        item.SetBounds(50, 50, 40, 30);
        for (TSelectState s : {ssNone, ssMultiSelected}) {
            item.SetSelected(s);
            // x 37 is on the right grip, where a selected item would be widened to 80 by the move
            // below.
            item.MouseDown(Qt::LeftButton, 37, 15);
            item.MouseMove(80, 15);
            item.MouseUp();
            QCOMPARE(boundsOf(item), QRect(50, 50, 40, 30));
        }
    }

    // With the move disarmed, the first mouse move is swallowed: it arms moving again and ends the
    // sizing begun by the press, so the width stays at 40.
    void firstMoveAfterTheDialogDoesNotResize()
    {
        TptText item;
        item.SetBounds(50, 50, 40, 30);
        item.SetSelected(ssSelected);
        item.MouseDown(Qt::LeftButton, 37, 15);
        item.SetMoveArmed(false);
        item.MouseMove(80, 15);
        QCOMPARE(item.Width(), 40);
        QVERIFY(item.MoveArmed());
        QCOMPARE(item.SizingMode(), 0);
    }

    // Cutting to three columns and growing back to five must keep the first three and give the
    // last two fresh defaults, not their earlier field, width or sum.
    void gridColumnCountKeepsTheFirstColumns()
    {
        TptGrid grid;
        for (int i = 0; i < 5; ++i) {
            grid.Column(i).Field = QStringLiteral("f%1").arg(i);
            grid.Column(i).Width = 20 + i;
            grid.Column(i).Sum = true;
        }
        grid.SetColCount(3);
        QCOMPARE(grid.ColCount(), 3);
        grid.SetColCount(5);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(grid.Column(i).Field, QStringLiteral("f%1").arg(i));
            QCOMPARE(grid.Column(i).Width, 20.0 + i);
        }
        for (int i = 3; i < 5; ++i) {
            const TptGridColumn &c = grid.Column(i);
            QVERIFY(c.Field.isEmpty());
            QCOMPARE(c.Width, 10.0);
            QCOMPARE(c.HeadAlign, 4);
            QCOMPARE(c.DataAlign, 1);
            QCOMPARE(c.Precision, -1);
            QVERIFY(!c.Sum);
        }
    }

    void gridColumnsShareTheSpan()
    {
        TptGrid grid;
        grid.SetColCount(3);
        grid.Column(0).Width = 10;
        grid.Column(1).Width = 20;
        grid.Column(2).Width = 10;
        // The widths are shares of the span: 10 of 40 gives 101 x 10 / 40 = 25.25, cut to 25, and
        // 30 of 40 gives 75.75, cut to 75. The last column ends at the full 101, so the cut
        // fractions leave no gap.
        QCOMPARE(grid.ColumnEnds(101), (QList<int>{25, 75, 101}));
    }

    void toolList()
    {
        TptToolList list;
        QVERIFY(list.Last() == nullptr);
        // These live on the stack and go before the list does, with b still in it, so the list
        // must not delete what it holds.
        TptText a, b;
        QCOMPARE(list.Add(&a), 0);
        QCOMPARE(list.Add(&b), 1);
        QCOMPARE(list.Last(), &b);
        list.Remove(&a);
        list.Remove(&a); // absent: no error
        QCOMPARE(list.Count(), 1);
        // Removing the first item moves the next one down to index 0.
        QCOMPARE(list.Get(0), &b);
        try {
            // One item is left, so index 1 is the first one past the end.
            list.Get(1);
            QFAIL("Get past the end must fail");
        } catch (const TPrintError &e) {
            QCOMPARE(e.Text(), QStringLiteral("下标越界!"));
        }
        QVERIFY_THROWS_EXCEPTION(TPrintError, list.Get(-1));
    }

    void newLayoutFreesItemsAndResetsThePage()
    {
        TPrintScene scene(QStringLiteral("收费"));
        // A QPointer turns null when its object is deleted, which is how the test sees that
        // NewLayout freed the item.
        QPointer<TCustomTool> item = new TptText;
        scene.Items.Add(item);
        // The item is in both lists but must be deleted once; Selection just refers to it.
        scene.Selection.Add(item);
        scene.PageWidth = 100;
        scene.TopMargin = 5;
        item->SetCurRow(4);
        // Clears the item's running row and leaves the layout alone.
        scene.ResetCounters();
        QCOMPARE(item->CurRow(), 0);
        scene.NewLayout();
        QVERIFY(item.isNull());
        QCOMPARE(scene.Items.Count(), 0);
        QCOMPARE(scene.Selection.Count(), 0);
        QCOMPARE(scene.LayoutName, QStringLiteral("新建方案"));
        // A4, the default page. The module name set at construction is the one value here that
        // outlives the reset.
        QCOMPARE(scene.PageWidth, 210.0);
        QCOMPARE(scene.PageHeight, 297.0);
        QCOMPARE(scene.TopMargin, 0.0);
        QCOMPARE(scene.Module, QStringLiteral("收费"));
    }

    // Alignments count by rows from 0 at the top left through 4 in the centre to 8 at the bottom
    // right. They follow the text's own reading direction, so top-left at 90 degrees starts in the
    // lower left corner of the area.
    void textOrigins_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("angle");
        QTest::addColumn<QPoint>("origin");
        // W 100, H 40, TW 30, TH 10
        QTest::newRow("top-left 0") << 0 << 0 << QPoint(0, 0);
        QTest::newRow("top-left 90") << 0 << 1 << QPoint(0, 40);
        QTest::newRow("centre 0") << 4 << 0 << QPoint(35, 15);
        // Turned by 90 the text takes 10 x 30, so its box starts at ((100 - 10) / 2, (40 - 30) /
        // 2) = (45, 5). It runs upwards from the bottom of that box, at y 5 + 30 = 35.
        QTest::newRow("centre 90") << 4 << 1 << QPoint(45, 35);
        QTest::newRow("centre 180") << 4 << 2 << QPoint(65, 25);
        // Same box, but the text runs downwards from its top right corner: 45 + 10 = 55, 5.
        QTest::newRow("centre 270") << 4 << 3 << QPoint(55, 5);
        QTest::newRow("bottom-right 0") << 8 << 0 << QPoint(70, 30);
        // Reading downwards, the line's end meets the bottom edge (10 + 30 = 40) and the foot of
        // the letters meets the left edge, hence x 10.
        QTest::newRow("bottom-right 270") << 8 << 3 << QPoint(10, 10);
        QTest::newRow("other alignment") << 9 << 0 << QPoint(0, 0);
    }
    void textOrigins()
    {
        QFETCH(int, alignment);
        QFETCH(int, angle);
        QFETCH(QPoint, origin);
        QCOMPARE(TextOrigin(alignment, angle, 100, 40, 30, 10), origin);
    }

    // Word wrap applies only at alignment 0 and angle 0; with alignment 4 the
    // text stays on one line, centred.
    void wordWrapOnlyAtTopLeft()
    {
        const QString text = QStringLiteral("WWWW WWWW WWWW WWWW");
        const QRect rect(10, 10, 80, 200);
        // Wrapping is switched on in both calls; the alignment is the one thing that differs.
        auto draw = [&](int alignment) {
            QImage img(100, 220, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            TItemFont f = TItemFont::ItemDefault();
            DrawItemText(p, rect, f, text, 0, 1.0, true, alignment, 96 / 25.4);
            // Painting must be finished before the image is read.
            p.end();
            return inkBox(img);
        };
        const QRect wrapped = draw(0);
        const QRect centred = draw(4);
        QVERIFY(!wrapped.isEmpty() && !centred.isEmpty());
        // At 96 dpi a 9 point font is 12 pixels high, so ink over 30 pixels high takes more than
        // one line and ink under 20 fits one.
        QVERIFY2(wrapped.height() > 30, "alignment 0 wraps into several lines");
        QVERIFY2(centred.height() < 20, "alignment 4 stays on one line");
        // A few pixels are allowed because the ink of capital letters does not fill the line's
        // height evenly.
        QVERIFY(qAbs(centred.center().y() - rect.center().y()) <= 6);
    }

    void turnedTextRunsUpwardsFromTheBottomLeft()
    {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // Alignment 0 at 90 degrees, so the text starts at the area's lower left corner (20, 180).
        PlaceText(p, QRect(20, 20, 160, 160), TItemFont::ItemDefault().ToQFont(14), Qt::black,
                  QStringLiteral("ABCDEFGHIJ"), ad090, false, 0);
        p.end();
        const QRect ink = inkBox(img);
        // Ten letters in a row are far wider than high; after the turn that has to be the other
        // way round.
        QVERIFY(ink.height() > 2 * ink.width());
        QVERIFY(ink.left() >= 20 && ink.left() <= 30);
        QVERIFY(ink.bottom() <= 180 && ink.bottom() >= 170);
    }
};

QTEST_MAIN(TestPrintItems)
#include "test_items.moc"
