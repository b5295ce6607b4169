#include "DesignerKit.h"
#include "ReceiptFixture.h"

#include "Designer.h"
#include "LayoutStore.h"
#include "PageRender.h"
#include "PixelsPerMm.h"

#include <QDialog>
#include <QImage>
#include <QToolButton>
#include <QMenu>

using namespace qvprint;
using namespace printtest;

namespace {
const QString kModule = QStringLiteral("收费");
} // namespace

// The designer's editing: tools, selection, mouse and keys, alignment,
// spacing and stacking order, through its buttons and the page's mouse.
class TestDesigner : public QObject {
    Q_OBJECT
    DesignerHost m_host;

    TPrintContext context() { return m_host.context(); }
    std::unique_ptr<TFrmDesignMain> designer() { return m_host.designer(); }
    // Three text items A, B, C placed by drags; none selected.
    QList<TCustomTool *> threeItems(TFrmDesignMain &d, const QList<QRect> &rects)
    {
        QList<TCustomTool *> items;
        for (const QRect &r : rects)
            items << place(d, "BtnAddText", r);
        click(d.PagePanel(), QPoint(700, 1000));
        return items;
    }
    static QList<TCustomTool *> selection(TFrmDesignMain &d)
    {
        QList<TCustomTool *> list;
        for (int i = 0; i < d.Page().Selection.Count(); ++i)
            list << d.Page().Selection.Get(i);
        return list;
    }

private slots:
    void initTestCase() { SetPixelsPerMmOverride(PixelsPerMmAtDpi(96, 96)); }
    void init()
    {
        QVERIFY(m_host.open(kModule));
    }
    void cleanup() { m_host.close(); }

    // A drag with the grid tool makes a borderless grid of the band's size,
    // selected alone, and disarms the tool; no dialog opens.
    void gridToolDragPlacesAGridOfTheBand()
    {
        auto d = designer();
        clickChild(d.get(), "BtnAddGrid");
        QCOMPARE(d->ArmedTool(), int(itGrid));
        QCOMPARE(pane(d.get(), "rzzt"), QStringLiteral("表格工具..."));
        QCOMPARE(d->PagePanel()->cursor().shape(), Qt::PointingHandCursor);
        bool dialog = false;
        d->PropertyDialogOpened = [&](QDialog *p) {
            dialog = true;
            p->reject();
        };
        drag(d->PagePanel(), QPoint(230, 140), QPoint(30, 40)); // drawn up and left
        QCOMPARE(d->Page().Items.Count(), 1);
        auto *grid = qobject_cast<TptGrid *>(d->Page().Items.Get(0));
        QVERIFY(grid);
        QCOMPARE(grid->geometry(), QRect(30, 40, 200, 100));
        QVERIFY(!grid->ShowBorder());
        QCOMPARE(grid->parentWidget(), d->PagePanel());
        QCOMPARE(grid->Selected(), ssSelected);
        QVERIFY(!dialog);
        QCOMPARE(d->ArmedTool(), 0);
        QCOMPARE(pane(d.get(), "rzzt"), QStringLiteral("就绪..."));
        QCOMPARE(pane(d.get(), "RzText"), QStringLiteral("共有1个项目,选定1个项目"));
        QVERIFY(d->Modified());
    }

    // The menu arms the text tool as its button does; a band drawn with it
    // disarmed selects what it touches.
    void menuArmsTheTextToolAndABandSelects()
    {
        auto d = designer();
        QList<TCustomTool *> items = threeItems(*d, {QRect(10, 10, 100, 40), QRect(200, 10, 100, 40),
                                                    QRect(10, 300, 100, 40)});
        QCOMPARE(items.at(0)->Caption(), QStringLiteral("文字abc"));
        // The band touches A and B only: both selected, in the page's order.
        drag(d->PagePanel(), QPoint(250, 30), QPoint(5, 5));
        QCOMPARE(selection(*d), (QList<TCustomTool *>{items.at(0), items.at(1)}));
        QCOMPARE(items.at(0)->Selected(), ssMultiSelected);
        QCOMPARE(items.at(2)->Selected(), ssNone);
        // A Shift band over B and C keeps B once and adds C.
        drag(d->PagePanel(), QPoint(5, 0), QPoint(400, 400), Qt::ShiftModifier);
        QCOMPARE(selection(*d), (QList<TCustomTool *>{items.at(0), items.at(1), items.at(2)}));
        QCOMPARE(pane(d.get(), "RzText"), QStringLiteral("共有3个项目,选定3个项目"));
        // A band without width selects nothing, after clearing.
        drag(d->PagePanel(), QPoint(50, 0), QPoint(50, 400));
        QCOMPARE(d->Page().Selection.Count(), 0);
        // The menu item arms the text tool.
        d->findChild<QAction *>(QStringLiteral("MnuText"))->trigger();
        QCOMPARE(d->ArmedTool(), int(itText));
        QCOMPARE(pane(d.get(), "rzzt"), QStringLiteral("文字工具..."));
    }

    // Click, Shift-click and clicks on the empty page.
    void clickAndShiftClickSelect()
    {
        auto d = designer();
        QList<TCustomTool *> it = threeItems(*d, {QRect(10, 10, 100, 40), QRect(200, 10, 100, 40),
                                                 QRect(10, 300, 100, 40)});
        click(it.at(1), QPoint(50, 20));
        QCOMPARE(selection(*d), QList<TCustomTool *>{it.at(1)});
        QCOMPARE(it.at(1)->Selected(), ssSelected);
        QCOMPARE(pane(d.get(), "RzText"), QStringLiteral("共有3个项目,选定1个项目"));
        click(it.at(0), QPoint(50, 20), Qt::ShiftModifier);
        QCOMPARE(selection(*d), (QList<TCustomTool *>{it.at(1), it.at(0)}));
        QCOMPARE(it.at(1)->Selected(), ssMultiSelected);
        // Shift-click on a selected one of several takes it out.
        click(it.at(1), QPoint(50, 20), Qt::ShiftModifier);
        QCOMPARE(selection(*d), QList<TCustomTool *>{it.at(0)});
        QCOMPARE(it.at(0)->Selected(), ssSelected);
        QCOMPARE(it.at(1)->Selected(), ssNone);
        // Shift on the empty page keeps the selection; a plain click clears it.
        click(d->PagePanel(), QPoint(600, 600), Qt::ShiftModifier);
        QCOMPARE(d->Page().Selection.Count(), 1);
        click(d->PagePanel(), QPoint(600, 600));
        QCOMPARE(d->Page().Selection.Count(), 0);
        QCOMPARE(it.at(0)->Selected(), ssNone);
        // A click on an unselected item makes it the only one.
        click(it.at(0), QPoint(50, 20), Qt::ShiftModifier);
        click(it.at(1), QPoint(50, 20), Qt::ShiftModifier);
        click(it.at(2), QPoint(50, 20));
        QCOMPARE(selection(*d), QList<TCustomTool *>{it.at(2)});
    }

    // The position panes follow the mouse in millimetres and pixels.
    void statusPanesFollowTheMouse()
    {
        auto d = designer();
        sendMouse(d->PagePanel(), QEvent::MouseMove, QPoint(96, 48), Qt::NoButton, Qt::NoButton);
        QCOMPARE(pane(d.get(), "RzCursor"), QStringLiteral("光标位置:(25.40,12.70)"));
        TCustomTool *item = place(*d, "BtnAddText", QRect(40, 50, 100, 40));
        sendMouse(item, QEvent::MouseMove, QPoint(56, 46), Qt::NoButton, Qt::NoButton);
        QCOMPARE(pane(d.get(), "RzCursor"), QStringLiteral("当前位置:(25.40,25.40)"));
        QCOMPARE(pane(d.get(), "rzzt"), QStringLiteral("左边距:40"));
    }

    // Dragging one of several moves them all by the same delta, the last
    // step included.
    void groupDragMovesEveryItemByTheSameDelta()
    {
        auto d = designer();
        QList<TCustomTool *> it = threeItems(*d, {QRect(10, 10, 100, 40), QRect(200, 10, 100, 40),
                                                 QRect(10, 300, 100, 40)});
        click(it.at(0), QPoint(50, 20));
        click(it.at(2), QPoint(50, 20), Qt::ShiftModifier);
        dragItem(it.at(0), QPoint(50, 20), QPoint(30, 25), Qt::NoModifier, 3);
        QCOMPARE(it.at(0)->pos(), QPoint(40, 35));
        QCOMPARE(it.at(2)->pos(), QPoint(40, 325));
        QCOMPARE(it.at(1)->pos(), QPoint(200, 10));
        QCOMPARE(it.at(0)->Selected(), ssMultiSelected);
        QCOMPARE(it.at(2)->Selected(), ssMultiSelected);
        QCOMPARE(selection(*d).size(), 2);
        // A sole item moves itself by its content area.
        click(d->PagePanel(), QPoint(600, 600));
        d->SetModified(false);
        dragItem(it.at(1), QPoint(50, 20), QPoint(10, 10));
        QCOMPARE(it.at(1)->pos(), QPoint(210, 20));
        QVERIFY(d->Modified());
    }

    // Ctrl and the arrows move, Shift and the arrows resize every selected
    // item; Delete deletes them.
    void keysMoveResizeAndDelete_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QRect>("expected");
        const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << ctrl << QRect(39, 50, 100, 40);
        QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << ctrl << QRect(41, 50, 100, 40);
        QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << ctrl << QRect(40, 49, 100, 40);
        QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << ctrl << QRect(40, 51, 100, 40);
        QTest::newRow("Shift+Left") << int(Qt::Key_Left) << shift << QRect(40, 50, 99, 40);
        QTest::newRow("Shift+Right") << int(Qt::Key_Right) << shift << QRect(40, 50, 101, 40);
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << shift << QRect(40, 50, 100, 39);
        QTest::newRow("Shift+Down") << int(Qt::Key_Down) << shift << QRect(40, 50, 100, 41);
        QTest::newRow("Left alone") << int(Qt::Key_Left) << 0 << QRect(40, 50, 100, 40);
        QTest::newRow("Ctrl+Shift+Left") << int(Qt::Key_Left) << (ctrl | shift) << QRect(40, 50, 100, 40);
    }
    void keysMoveResizeAndDelete()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QRect, expected);
        auto d = designer();
        TCustomTool *a = place(*d, "BtnAddText", QRect(40, 50, 100, 40));
        TCustomTool *b = place(*d, "BtnAddText", QRect(300, 50, 100, 40));
        click(a, QPoint(50, 20), Qt::ShiftModifier);
        QCOMPARE(d->Page().Selection.Count(), 2);
        printtest::key(*d, Qt::Key(key), Qt::KeyboardModifiers(mods));
        QCOMPARE(a->geometry(), expected);
        QCOMPARE(b->geometry(), expected.translated(260, 0));
    }

    void sizesStayAtLeastTheGrips()
    {
        auto d = designer();
        TCustomTool *a = place(*d, "BtnAddText", QRect(40, 50, 15, 15));
        key(*d, Qt::Key_Left, Qt::ShiftModifier);
        key(*d, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(a->size(), QSize(14, 14));
        key(*d, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(a->size(), QSize(14, 14));
    }

    void deleteKeyDeletesTheSelection_data()
    {
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("left");
        QTest::newRow("Delete") << 0 << 1;
        QTest::newRow("Alt+Delete") << int(Qt::AltModifier) << 1;
        QTest::newRow("Ctrl+Delete") << int(Qt::ControlModifier) << 3;
        QTest::newRow("Shift+Delete") << int(Qt::ShiftModifier) << 3;
    }
    void deleteKeyDeletesTheSelection()
    {
        QFETCH(int, mods);
        QFETCH(int, left);
        auto d = designer();
        QList<TCustomTool *> it = threeItems(*d, {QRect(10, 10, 100, 40), QRect(200, 10, 100, 40),
                                                 QRect(10, 300, 100, 40)});
        QPointer<TCustomTool> kept = it.at(1);
        click(it.at(0), QPoint(50, 20));
        click(it.at(2), QPoint(50, 20), Qt::ShiftModifier);
        key(*d, Qt::Key_Delete, Qt::KeyboardModifiers(mods));
        QCOMPARE(d->Page().Items.Count(), left);
        QVERIFY(kept);
        if (left == 1) {
            QCOMPARE(d->Page().Selection.Count(), 0);
            QCOMPARE(pane(d.get(), "RzText"), QStringLiteral("状态：共有1个项目,选定0个项目"));
        }
    }

    // Alignment: the far edges meet on the right and at the bottom.
    void alignmentAndEqualSizes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("second");
        // Items: (10, 10) 100 x 40 selected first, (50, 50) 20 x 30 second.
        QTest::newRow("top") << "BtnTop" << QRect(10, 10, 100, 40) << QRect(50, 10, 20, 30);
        QTest::newRow("left") << "BtnLeft" << QRect(10, 10, 100, 40) << QRect(10, 50, 20, 30);
        QTest::newRow("right edges") << "BtnRight" << QRect(10, 10, 100, 40) << QRect(90, 50, 20, 30);
        QTest::newRow("bottom edges") << "BtnBotton" << QRect(10, 40, 100, 40) << QRect(50, 50, 20, 30);
        QTest::newRow("same width") << "SpeedButton9" << QRect(10, 10, 100, 40) << QRect(50, 50, 100, 30);
        QTest::newRow("same height") << "SpeedButton8" << QRect(10, 10, 100, 40) << QRect(50, 50, 20, 40);
    }
    void alignmentAndEqualSizes()
    {
        QFETCH(QString, button);
        QFETCH(QRect, first);
        QFETCH(QRect, second);
        auto d = designer();
        TCustomTool *a = place(*d, "BtnAddText", QRect(10, 10, 100, 40));
        TCustomTool *b = place(*d, "BtnAddText", QRect(50, 50, 20, 30));
        click(a, QPoint(50, 20), Qt::ShiftModifier);
        // b was placed last and is selected; a joins: selection order b, a.
        click(d->PagePanel(), QPoint(600, 600));
        click(a, QPoint(50, 20));
        click(b, QPoint(10, 15), Qt::ShiftModifier);
        QCOMPARE(selection(*d), (QList<TCustomTool *>{a, b}));
        clickChild(d.get(), button.toLatin1().constData());
        QCOMPARE(a->geometry(), first);
        QCOMPARE(b->geometry(), second);
    }

    // The eight alignment buttons show a picture of what they do, carry
    // their hint, fit the tool panel and still run their command.
    void alignmentButtonsShowWhatTheyDo_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::newRow("top") << "BtnTop" << "顶端对齐";
        QTest::newRow("bottom") << "BtnBotton" << "底端对齐";
        QTest::newRow("left") << "BtnLeft" << "左对齐";
        QTest::newRow("right") << "BtnRight" << "右对齐";
        QTest::newRow("same height") << "SpeedButton8" << "同高";
        QTest::newRow("same width") << "SpeedButton9" << "同宽";
        QTest::newRow("vertical spacing") << "SpeedButton6" << "垂直等距";
        QTest::newRow("horizontal spacing") << "SpeedButton7" << "水平等距";
    }
    void alignmentButtonsShowWhatTheyDo()
    {
        QFETCH(QString, button);
        QFETCH(QString, hint);
        auto d = designer();
        auto *b = d->findChild<QToolButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), hint);
        QCOMPARE(b->accessibleName(), hint);
        QVERIFY(!b->icon().isNull());
        // The button as it is painted: its picture marks a good part of it.
        const QImage shown = b->grab().toImage();
        const QRgb background = shown.pixel(0, 0);
        int marked = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                marked += qGray(shown.pixel(x, y)) < qGray(background) - 60 ? 1 : 0;
        QVERIFY2(marked >= 20, qPrintable(QStringLiteral("%1 dark pixels").arg(marked)));
        // Two columns of them fit the 51-pixel panel, none cut off.
        QWidget *panel = d->findChild<QWidget *>(QStringLiteral("Panel3"));
        QVERIFY(panel->rect().contains(b->geometry()));
        QVERIFY(b->width() >= 16 && b->height() >= 16);
    }

    // A press on a grip of an item in a multi-selection makes that item the
    // selection alone and resizes it; the others stay where they are.
    void gripPressInAMultiSelectionResizesThatItem_data()
    {
        QTest::addColumn<QPoint>("grip");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("resized");
        // The item lies at (10, 10), 100 x 40.
        QTest::newRow("right edge") << QPoint(97, 20) << QPoint(30, 0) << QRect(10, 10, 127, 40);
        QTest::newRow("bottom edge") << QPoint(50, 37) << QPoint(0, 20) << QRect(10, 10, 100, 57);
        QTest::newRow("bottom right corner") << QPoint(97, 37) << QPoint(20, 10) << QRect(10, 10, 117, 47);
        QTest::newRow("left edge") << QPoint(3, 20) << QPoint(-10, 0) << QRect(3, 10, 107, 40);
    }
    void gripPressInAMultiSelectionResizesThatItem()
    {
        QFETCH(QPoint, grip);
        QFETCH(QPoint, delta);
        QFETCH(QRect, resized);
        auto d = designer();
        QList<TCustomTool *> it = threeItems(*d, {QRect(10, 10, 100, 40), QRect(200, 10, 100, 40),
                                                 QRect(10, 300, 100, 40)});
        click(it.at(1), QPoint(50, 20));
        click(it.at(0), QPoint(50, 20), Qt::ShiftModifier);
        QCOMPARE(it.at(0)->Selected(), ssMultiSelected);
        d->SetModified(false);
        dragItem(it.at(0), grip, delta);
        QCOMPARE(it.at(0)->geometry(), resized);
        QCOMPARE(it.at(1)->geometry(), QRect(200, 10, 100, 40));
        QCOMPARE(selection(*d), QList<TCustomTool *>{it.at(0)});
        QCOMPARE(it.at(0)->Selected(), ssSelected);
        QCOMPARE(it.at(1)->Selected(), ssNone);
        QVERIFY(d->Modified());
    }

    // A selected text item's grips and its text do not meet: the first
    // character is drawn clear of the grip marks, as far inside the frame
    // as the printed page puts it.
    void gripsLeaveTheFirstCharacterClear_data()
    {
        QTest::addColumn<QRect>("band");
        QTest::newRow("one line high") << QRect(10, 10, 200, 40);
        QTest::newRow("taller") << QRect(10, 10, 200, 120);
    }
    void gripsLeaveTheFirstCharacterClear()
    {
        QFETCH(QRect, band);
        auto d = designer();
        TCustomTool *item = place(*d, "BtnAddText", band);
        QCOMPARE(item->Selected(), ssSelected);
        const QImage shown = item->grab().toImage();
        // The grips are pure red; the text is dark grey or black. Along
        // each row, the first text pixel right of the left grips.
        auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
        int gripEnd = -1, textStart = shown.width();
        for (int y = GripMargin + 1; y < shown.height() - GripMargin - 1; ++y) {
            for (int x = 0; x < GripMargin + 1; ++x)
                if (isRed(shown.pixel(x, y)))
                    gripEnd = qMax(gripEnd, x);
            for (int x = GripMargin + 1; x < shown.width() / 2; ++x) {
                const QRgb c = shown.pixel(x, y);
                if (qGray(c) < 110 && !isRed(c) && qRed(c) == qGreen(c)) {
                    textStart = qMin(textStart, x);
                    break;
                }
            }
        }
        QVERIFY(gripEnd >= 0);
        QVERIFY2(textStart < shown.width(), "no text drawn");
        // Past the grip marks and the frame line, a millimetre (4 pixels
        // at 96 dpi) of clear space before the first character.
        const int frame = GripMargin;
        QVERIFY2(textStart > frame + 4, qPrintable(QStringLiteral("grip ends at %1, frame at %2, text starts at %3")
                                                       .arg(gripEnd)
                                                       .arg(frame)
                                                       .arg(textStart)));
    }

    // Spacing stacks the items in the order they were selected.
    void spacingFollowsTheSelectionOrder()
    {
        auto d = designer();
        TCustomTool *a = place(*d, "BtnAddText", QRect(10, 40, 100, 30));
        TCustomTool *b = place(*d, "BtnAddText", QRect(150, 0, 100, 30));
        TCustomTool *c = place(*d, "BtnAddText", QRect(300, 100, 100, 30));
        click(b, QPoint(50, 15));
        click(a, QPoint(50, 15), Qt::ShiftModifier);
        click(c, QPoint(50, 15), Qt::ShiftModifier);
        clickChild(d.get(), "SpeedButton6");
        QCOMPARE(b->Top(), 0);
        QCOMPARE(a->Top(), 50);
        QCOMPARE(c->Top(), 100);
        // Horizontally: from 10 to 400 with 300 of widths, gaps of 45.
        clickChild(d.get(), "SpeedButton7");
        QCOMPARE(b->Left(), 10);
        QCOMPARE(a->Left(), 155);
        QCOMPARE(c->Left(), 300);
        // One item alone is not spaced.
        click(a, QPoint(50, 15));
        clickChild(d.get(), "SpeedButton6");
        QCOMPARE(a->Top(), 50);
    }

    // Forward and backward change the order, the stacking on screen and the
    // order the page is drawn in, before any save.
    void frontAndBackChangeTheDrawingOrder()
    {
        auto d = designer();
        TCustomTool *a = place(*d, "BtnAddText", QRect(10, 10, 100, 40));
        TCustomTool *b = place(*d, "BtnAddText", QRect(30, 20, 100, 40));
        click(a, QPoint(50, 20));
        clickChild(d.get(), "SpeedButton1");
        QCOMPARE(a->Order(), 1);
        clickChild(d.get(), "SpeedButton1");
        QCOMPARE(a->Order(), 2);
        QCOMPARE(d->Page().Items.Last(), a);
        QCOMPARE(d->PagePanel()->childAt(QPoint(40, 30)), a);
        click(a, QPoint(50, 20));
        clickChild(d.get(), "SpeedButton2");
        QCOMPARE(a->Order(), -1);
        QCOMPARE(d->Page().Items.Get(0), a);
        QCOMPARE(d->Page().Items.Last(), b);
        QCOMPARE(d->PagePanel()->childAt(QPoint(40, 30)), b);
        // Saved and loaded, the order stays.
        d->SaveNameChooser = [](QString &name) {
            name = QStringLiteral("叠放");
            return true;
        };
        clickChild(d.get(), "BtnSave");
        TPrintScene loaded(kModule);
        QWidget holder;
        m_host.store->ReadLayout(loaded, kModule, QStringLiteral("叠放"), &holder, PixelsPerMmAtDpi(96, 96));
        QCOMPARE(loaded.Items.Get(0)->Order(), -1);
        QCOMPARE(loaded.Items.Get(0)->pos(), QPoint(10, 10));
    }

    // A right click with a tool armed places the item in the last band
    // recorded (none yet: at 0, 0 with the dialog), then the page menu pops up.
    void rightClickWithAToolArmed()
    {
        auto d = designer();
        bool dialog = false;
        d->PropertyDialogOpened = [&](QDialog *p) {
            dialog = true;
            p->reject();
        };
        clickChild(d.get(), "BtnAddShape");
        QCOMPARE(pane(d.get(), "rzzt"), QStringLiteral("条码工具..."));
        click(d->PagePanel(), QPoint(300, 300), Qt::NoModifier, Qt::RightButton);
        QCOMPARE(d->Page().Items.Count(), 1);
        auto *bar = qobject_cast<TptBarCode *>(d->Page().Items.Get(0));
        QVERIFY(bar);
        QCOMPARE(bar->geometry(), QRect(0, 0, 121, 30));
        QCOMPARE(bar->Caption(), QStringLiteral("01234567"));
        QVERIFY(dialog);
        auto *menu = d->findChild<QMenu *>(QStringLiteral("PmView"));
        QTRY_VERIFY(menu->isVisible());
        menu->close();
        // After a band, the right click uses that band.
        drag(d->PagePanel(), QPoint(40, 400), QPoint(140, 460));
        clickChild(d.get(), "BtnAddText");
        dialog = false;
        click(d->PagePanel(), QPoint(500, 500), Qt::NoModifier, Qt::RightButton);
        QCOMPARE(d->Page().Items.Last()->geometry(), QRect(40, 400, 100, 60));
        QVERIFY(!dialog);
        d->findChild<QMenu *>(QStringLiteral("PmView"))->close();
    }
};

QTEST_MAIN(TestDesigner)
#include "test_designer.moc"
