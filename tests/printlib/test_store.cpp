/*
 * Tests the layout store: an SQLite file for the layouts and an ini file for each module's
 * default. Each test gets a new folder and an open store, builds a scene in memory, saves it under
 * a module and a name, and then reads it back into a second scene or looks at the rows with plain
 * SQL. Reading the rows directly shows what is really stored, which a round trip alone could hide
 * when saving and loading err alike. Failing saves and copies are also checked for what they leave
 * behind.
 */
#include "Barcode.h"
#include "LayoutStore.h"
#include "PrintError.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qvprint;

namespace {
// About 3.78 pixels to the millimetre (96 / 25.4). Saving and loading get the same value,
// otherwise positions would come back changed.
const PixelsPerMm k96 = PixelsPerMmAtDpi(96, 96);
const QString kModule = QStringLiteral("收费");

// Bounds in pixels as the item reports them, gathered in one QRect so that a single comparison
// covers all four.
QRect boundsOf(const TCustomTool *item)
{
    return QRect(item->Left(), item->Top(), item->Width(), item->Height());
}

// Returns the first column of the first row. A failed statement and an empty result both give an
// invalid QVariant, which reads as 0 or as an empty text.
QVariant storedValue(const TLayoutStore &store, const QString &sql)
{
    QSqlQuery q(store.Connection());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}
} // namespace

// Qt Test calls init() before and cleanup() after each test, so no test sees another's rows,
// dropped tables or ini file.
class TestLayoutStore : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is also destroyed first and the database is closed while its
    // folder still exists.
    std::unique_ptr<TLayoutStore> m_store;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Open() does not need this folder; saving a layout as the default does, because the ini
        // file is written there.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("parameter")));
        m_store = std::make_unique<TLayoutStore>(m_dir->path());
        m_store->Open();
    }
    void cleanup()
    {
        // The store goes first: it must let go of the database file before the folder is deleted.
        m_store.reset();
        m_dir.reset();
    }

    void createsTheFileWithItsFourStrictTables()
    {
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("qvPrint.mdb"))));
        for (const QString &table : LayoutTableNames()) {
            QVERIFY(TableExists(m_store->Connection(), table));
            // Table names are matched without regard to case.
            QVERIFY(TableExists(m_store->Connection(), table.toUpper()));
            // SQLite keeps the CREATE TABLE text in sqlite_master, so the STRICT ending and the
            // name of the key can be read from there.
            const QString sql = storedValue(*m_store, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table)).toString();
            QVERIFY2(sql.endsWith(QLatin1String("STRICT")), qPrintable(sql));
            QVERIFY(sql.contains(QStringLiteral("CONSTRAINT \"%1_key\" PRIMARY KEY").arg(table)));
        }
        // A second opening finds the tables and creates nothing.
        TLayoutStore again(m_dir->path());
        again.Open();
        QVERIFY(again.IsOpen());
    }

    // One table is dropped and another given a row. Creating the tables again has to bring back
    // the first without emptying the second.
    void createsOnlyMissingTables()
    {
        QSqlQuery q(m_store->Connection());
        // A row in qvpnt_way is enough for LayoutExists; the layout has no page and no items here.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO qvpnt_way VALUES ('m', 'kept')")));
        QVERIFY(q.exec(QStringLiteral("DROP TABLE qvpnt_gridcol")));
        CreateLayoutTables(m_store->Connection());
        QVERIFY(TableExists(m_store->Connection(), QStringLiteral("qvpnt_gridcol")));
        QVERIFY(m_store->LayoutExists(QStringLiteral("m"), QStringLiteral("kept")));
    }

    // An item's bounds reach 7 pixels beyond its content on each side, and the content is what
    // gets stored. In the first case left is 93 + 7 = 100 pixels, or 100 x 25.4 / 96 = 26.458333
    // mm, and width is 135 - 14 = 121 pixels, or 32.014583 mm.
    void geometryRoundTripAt96Dpi_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("example") << QRect(93, 93, 135, 44) << 26.458333 << 26.458333 << 32.014583 << 7.9375;
        // Only the margin is left of this item: -7 + 7 = 0 and 14 - 14 = 0, so all four stored
        // values are zero.
        QTest::newRow("at the page corner") << QRect(-7, -7, 14, 14) << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("odd pixels") << QRect(0, 10, 15, 101) << 1.852083 << 4.497917 << 0.264583 << 23.01875;
    }
    void geometryRoundTripAt96Dpi()
    {
        QFETCH(QRect, bounds);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(double, height);
        TPrintScene scene(kModule);
        auto *item = new TptText;
        item->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        scene.Items.Add(item);
        m_store->SaveLayout(scene, kModule, QStringLiteral("G"), k96);

        QSqlQuery q(m_store->Connection());
        QVERIFY(q.exec(QStringLiteral("SELECT v_Left, v_Top, v_Width, v_Height FROM qvpnt_item")));
        QVERIFY(q.next());
        // QCOMPARE allows doubles only a tiny relative difference, so the stored value itself must
        // be rounded to six decimals; an unrounded 26.4583333... would fail.
        QCOMPARE(q.value(0).toDouble(), left);
        QCOMPARE(q.value(1).toDouble(), top);
        QCOMPARE(q.value(2).toDouble(), width);
        QCOMPARE(q.value(3).toDouble(), height);

        TPrintScene loaded(kModule);
        // Reading has to round to the nearest pixel: 26.458333 mm comes to 99.999999 pixels, and
        // cutting that off would put left at 92 instead of 93.
        m_store->ReadLayout(loaded, kModule, QStringLiteral("G"), nullptr, k96);
        QCOMPARE(loaded.Items.Count(), 1);
        QCOMPARE(boundsOf(loaded.Items.Get(0)), bounds);
    }

    // The text form is name, size, colour, charset and four style flags, each ended by a comma.
    // Older or shorter texts may lack the flags, which then count as off.
    void fontTextForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QString>("styles"); // bold, italic, underline, strikeout
        QTest::newRow("four fields") << "宋体,12,255,134," << "宋体" << 12 << QColor(255, 0, 0) << 134 << "0000";
        QTest::newRow("bold") << "宋体,9,255,134,1,0,0,0," << "宋体" << 9 << QColor(255, 0, 0) << 134 << "1000";
        QTest::newRow("strikeout") << "黑体,10,0,134,0,0,0,1," << "黑体" << 10 << QColor(0, 0, 0) << 134 << "0001";
        // The colour is one number with red in the low byte: 255 is red, and 16711680, which is
        // 0xFF0000, is blue.
        QTest::newRow("blue-green-red") << "Arial,8,16711680,0,0,1,1,0," << "Arial" << 8 << QColor(0, 0, 255) << 0 << "0110";
        // Pieces that are no numbers fall back to size 8, black and charset 134. A charset that is
        // absent altogether gives 1 instead, as the next two cases show.
        QTest::newRow("not numbers") << "宋体,x,y,z," << "宋体" << 8 << QColor(0, 0, 0) << 134 << "0000";
        // A piece counts only once its comma is there, so the 12 is dropped and the size stays 8.
        QTest::newRow("last piece without comma") << "宋体,12" << "宋体" << 8 << QColor(0, 0, 0) << 1 << "0000";
        QTest::newRow("empty") << "" << "" << 8 << QColor(0, 0, 0) << 1 << "0000";
        // A flag is on only for exactly 1: neither 2 nor yes nor a 1 followed by a blank sets it.
        QTest::newRow("only 1 counts") << "宋体,9,0,134,2,yes,1 ,1," << "宋体" << 9 << QColor(0, 0, 0) << 134 << "0001";
    }
    void fontTextForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QColor, color);
        QFETCH(int, charset);
        QFETCH(QString, styles);
        const TItemFont f = TextToFont(text);
        QCOMPARE(f.Name, name);
        QCOMPARE(f.Size, size);
        QCOMPARE(f.Color, color);
        QCOMPARE(f.Charset, charset);
        // The four flags are joined into a text such as 0110, in the order bold, italic,
        // underline, strikeout.
        QCOMPARE(QString("%1%2%3%4").arg(int(f.Bold)).arg(int(f.Italic)).arg(int(f.Underline)).arg(int(f.StrikeOut)), styles);
    }

    void fontToText()
    {
        TItemFont f = TItemFont::ItemDefault();
        f.Bold = true;
        f.Color = QColor(255, 0, 0);
        QCOMPARE(FontToText(f), QStringLiteral("宋体,9,255,134,1,0,0,0,"));
        // 0x186 is 390; its low byte 0x86 is 134, so the text below keeps the same charset number
        // as before.
        f.Charset = 0x186; // only the low byte is stored
        f.StrikeOut = true;
        QCOMPARE(FontToText(f), QStringLiteral("宋体,9,255,134,1,0,0,1,"));
        // Charset comes back as 134, not 0x186: the upper bits are lost for good on the way
        // through the text.
        QCOMPARE(TextToFont(FontToText(f)), (TItemFont{f.Name, 9, f.Color, 134, true, false, false, true}));
    }

    // Saves one item of each of three kinds, with settings chosen to be told apart, and compares
    // them field by field after loading. A new stored property needs a line in the setup and one
    // in the checks.
    void fullLayoutRoundTrip()
    {
        TPrintScene scene(kModule);
        scene.PageWidth = 241;
        scene.PageHeight = 93.5;
        // The four margins differ from one another, so swapped columns would show up.
        scene.LeftMargin = 5;
        scene.RightMargin = 6;
        scene.TopMargin = 7.25;
        scene.BottomMargin = 8;

        auto *text = new TptText;
        text->SetBounds(93, 93, 135, 44);
        // Orders run against the sequence of adding: text 2, grid 0, barcode 1. Loading therefore
        // has to sort by order to get them right.
        text->SetOrder(2);
        text->SetTextSource(tsSum);
        text->SetCaption(QStringLiteral("金额大写数(总计)"));
        text->SetGrid(QStringLiteral("收据"));
        text->SetField(QStringLiteral("金额"));
        text->SetSumType(17);
        text->SetPageRows(5);
        text->SetDisplayMode(1);
        text->SetCondition(QStringLiteral("金额 > 100"));
        text->SetDateFormat(QStringLiteral("YYYY-MM-DD"));
        TItemFont red = TItemFont::ItemDefault();
        red.Size = 12;
        red.Color = Qt::red;
        red.Underline = true;
        text->SetFont(red);
        text->SetAlignment(7);
        text->SetShowBorder(true);
        text->SetPen(QPen(QColor(0, 0, 255), 2, Qt::DashDotLine));
        // Three different channel values, so a mix-up of red and blue on the way to the database
        // and back would be noticed.
        text->SetBrush(QBrush(QColor(0xAC, 0xFD, 0xEB)));
        text->SetTransparent(true);
        text->SetWordWrap(true);
        text->SetItemVisible(false);
        text->SetAngle(ad090);
        scene.Items.Add(text);

        auto *grid = new TptGrid;
        grid->SetBounds(10, 200, 400, 150);
        grid->SetOrder(0);
        grid->SetGrid(QStringLiteral("明细"));
        grid->SetRowCount(12);
        grid->SetColCount(3);
        grid->SetShowHead(false);
        TItemFont head = TItemFont::ItemDefault();
        head.Bold = true;
        grid->SetHeadFont(head);
        grid->SetFullnull(true);
        grid->SetShowSum(true);
        grid->SetSumText(QStringLiteral("小计"));
        grid->SetShowTotal(true);
        grid->SetTotalText(QStringLiteral("总计"));
        grid->SetSumCol(2);
        // Each column gets values that depend on c: widths 12.5, 13.5 and 14.5, data alignments 8,
        // 7 and 6, precisions -1, 0 and 1, and a sum in the last one only. Columns loaded in the
        // wrong sequence cannot pass.
        for (int c = 0; c < 3; ++c) {
            TptGridColumn &col = grid->Column(c);
            col.Field = QStringLiteral("f%1").arg(c);
            col.Caption = QStringLiteral("列%1").arg(c);
            col.Width = 12.5 + c;
            col.HeadAlign = c;
            col.DataAlign = 8 - c;
            col.Precision = c - 1;
            col.Sum = c == 2;
        }
        scene.Items.Add(grid);

        auto *bar = new TptBarCode;
        bar->SetBounds(300, 20, 200, 80);
        bar->SetOrder(1);
        bar->SetCaption(QStringLiteral("690123456789"));
        bar->SetTextSource(tsData);
        bar->SetField(QStringLiteral("编号"));
        bar->SetBarType(bcCodeEAN13);
        bar->SetBarCheck(true);
        bar->SetShowText(false);
        bar->SetPen(QPen(Qt::black, 1, Qt::DotLine));
        scene.Items.Add(bar);

        m_store->SaveLayout(scene, kModule, QStringLiteral("收据一"), k96);
        QVERIFY(m_store->LayoutExists(kModule, QStringLiteral("收据一")));
        // Module and name together identify a layout, so changing either one must find nothing.
        QVERIFY(!m_store->LayoutExists(kModule, QStringLiteral("收据二")));
        QVERIFY(!m_store->LayoutExists(QStringLiteral("其他"), QStringLiteral("收据一")));

        // Starts under another module name, to show that loading replaces it.
        TPrintScene loaded(QStringLiteral("x"));
        QWidget owner;
        // Collects what the callback is given; it has to be called once for each loaded item.
        QList<TCustomTool *> hooked;
        m_store->ReadLayout(loaded, kModule, QStringLiteral("收据一"), &owner, k96,
                            [&](TCustomTool *item) { hooked << item; });
        QCOMPARE(loaded.Module, kModule);
        QCOMPARE(loaded.LayoutName, QStringLiteral("收据一"));
        QCOMPARE(loaded.PageWidth, 241.0);
        QCOMPARE(loaded.PageHeight, 93.5);
        QCOMPARE(loaded.LeftMargin, 5.0);
        QCOMPARE(loaded.RightMargin, 6.0);
        QCOMPARE(loaded.TopMargin, 7.25);
        QCOMPARE(loaded.BottomMargin, 8.0);
        QCOMPARE(loaded.Items.Count(), 3);
        QCOMPARE(hooked.size(), 3);

        // Loaded by order: grid (0), barcode (1), text (2).
        auto *g = qobject_cast<TptGrid *>(loaded.Items.Get(0));
        auto *b = qobject_cast<TptBarCode *>(loaded.Items.Get(1));
        auto *t = qobject_cast<TptText *>(loaded.Items.Get(2));
        // qobject_cast gives null for an item of another kind, so this stops the test before a
        // wrong loading order leads to a null pointer being used.
        QVERIFY(g && b && t);
        QCOMPARE(t->parentWidget(), &owner);

        QCOMPARE(boundsOf(t), boundsOf(text));
        QCOMPARE(t->Order(), 2);
        QCOMPARE(t->TextSource(), tsSum);
        QCOMPARE(t->Caption(), text->Caption());
        QCOMPARE(t->Grid(), text->Grid());
        QCOMPARE(t->Field(), text->Field());
        QCOMPARE(t->SumType(), 17);
        QCOMPARE(t->PageRows(), 5);
        QCOMPARE(t->DisplayMode(), 1);
        QCOMPARE(t->Condition(), text->Condition());
        QCOMPARE(t->DateFormat(), text->DateFormat());
        QCOMPARE(t->Font(), red);
        QCOMPARE(t->Alignment(), 7);
        QVERIFY(t->ShowBorder());
        QCOMPARE(t->Pen().style(), Qt::DashDotLine);
        QCOMPARE(t->Pen().width(), 2);
        QCOMPARE(t->Pen().color(), QColor(0, 0, 255));
        QCOMPARE(t->Brush().color(), QColor(0xAC, 0xFD, 0xEB));
        QVERIFY(t->Transparent());
        QVERIFY(t->WordWrap());
        QVERIFY(!t->ItemVisible());
        QCOMPARE(t->Angle(), ad090);

        QCOMPARE(boundsOf(g), boundsOf(grid));
        QCOMPARE(g->Grid(), QStringLiteral("明细"));
        QCOMPARE(g->RowCount(), 12);
        QCOMPARE(g->ColCount(), 3);
        QVERIFY(!g->ShowHead());
        QCOMPARE(g->HeadFont(), head);
        QVERIFY(g->Fullnull());
        QVERIFY(g->ShowSum());
        QCOMPARE(g->SumText(), QStringLiteral("小计"));
        QVERIFY(g->ShowTotal());
        QCOMPARE(g->TotalText(), QStringLiteral("总计"));
        QCOMPARE(g->SumCol(), 2);
        for (int c = 0; c < 3; ++c) {
            const TptGridColumn &x = g->Column(c), &y = grid->Column(c);
            QCOMPARE(x.Field, y.Field);
            QCOMPARE(x.Caption, y.Caption);
            QCOMPARE(x.Width, y.Width);
            QCOMPARE(x.HeadAlign, y.HeadAlign);
            QCOMPARE(x.DataAlign, y.DataAlign);
            QCOMPARE(x.Precision, y.Precision);
            QCOMPARE(x.Sum, y.Sum);
        }

        QCOMPARE(boundsOf(b), boundsOf(bar));
        QCOMPARE(b->BarType(), int(bcCodeEAN13));
        QVERIFY(b->BarCheck());
        QVERIFY(!b->ShowText());
        QCOMPARE(b->Caption(), bar->Caption());
        QCOMPARE(b->TextSource(), tsData);
        QCOMPARE(b->Field(), QStringLiteral("编号"));
        QCOMPARE(b->Pen().style(), Qt::DotLine);

        // Rows that are not the item's kind keep their neutral values.
        QCOMPARE(storedValue(*m_store, "SELECT v_gridColCount FROM qvpnt_item WHERE v_itemtype = 1").toInt(), 1);
        QCOMPARE(storedValue(*m_store, "SELECT v_textCaption FROM qvpnt_item WHERE v_itemtype = 2").toString(), QString());
        QCOMPARE(storedValue(*m_store, "SELECT v_sceneHNum FROM qvpnt_item WHERE v_itemtype = 4").toInt(), 1);
        // One row for each of the grid's three columns; the other two items add none.
        QCOMPARE(storedValue(*m_store, "SELECT count(*) FROM qvpnt_gridcol").toInt(), 3);
        // v_xh runs one ahead of v_index: the row numbered 2 is the column with index 1.
        QCOMPARE(storedValue(*m_store, "SELECT v_index FROM qvpnt_gridcol WHERE v_xh = 2").toInt(), 1);
    }

    void equalOrdersLoadInSavedOrder()
    {
        TPrintScene scene(kModule);
        for (const char *caption : {"first", "second", "third"}) {
            auto *t = new TptText;
            t->SetCaption(QLatin1String(caption));
            t->SetOrder(caption[0] == 't' ? 0 : 3); // "third" first, then the other two as saved
            scene.Items.Add(t);
        }
        m_store->SaveLayout(scene, kModule, QStringLiteral("O"), k96);
        TPrintScene loaded;
        m_store->ReadLayout(loaded, kModule, QStringLiteral("O"), nullptr, k96);
        QStringList order;
        for (int i = 0; i < loaded.Items.Count(); ++i)
            order << loaded.Items.Get(i)->Caption();
        // The order value decides first, and equal values keep the sequence in which they were
        // saved, so first stays ahead of second.
        QCOMPARE(order, (QStringList{"third", "first", "second"}));
    }

    void missingPageRowKeepsThePage()
    {
        TPrintScene loaded;
        // Gives the scene the 210 x 297 mm page that must still be there after reading a layout
        // that does not exist. Such a read throws nothing and loads no items.
        loaded.NewLayout();
        m_store->ReadLayout(loaded, kModule, QStringLiteral("nothing"), nullptr, k96);
        QCOMPARE(loaded.PageWidth, 210.0);
        QCOMPARE(loaded.PageHeight, 297.0);
        QCOMPARE(loaded.Items.Count(), 0);
    }

    void unknownItemTypesAreSkipped()
    {
        TPrintScene scene(kModule);
        scene.Items.Add(new TptText);
        m_store->SaveLayout(scene, kModule, QStringLiteral("S"), k96);
        QSqlQuery q(m_store->Connection());
        // Selecting from the item table itself copies the saved text's row. Two columns get
        // literals instead, so the added row is valid in the rest of its columns and is passed
        // over for its kind, not for a broken value.
        QVERIFY(q.exec("INSERT INTO qvpnt_item SELECT v_module, v_name, v_no, 7, v_order, 3,"
                       " v_itemvisable, v_TextFont, v_Alignment, v_ShowBorder, v_BorderStyle, v_BorderWidth,"
                       " v_BorderColor, v_BackColor, v_Transparent, v_WordWrap, v_Left, v_Top, v_Width, v_Height,"
                       " v_Angle, v_textDataSource, v_textCaption, v_textTable, v_textField, v_textdisplaymode,"
                       " v_textSumtype, v_textPageRows, v_textCondition, v_textFormat, v_gridTable, v_gridRowCount,"
                       " v_gridColCount, v_gridShowHead, v_gridHeadFont, v_gridFullnull, v_gridShowSum, v_gridSumText,"
                       " v_gridShowTotal, v_gridTotalText, v_gridSumCol, v_barType, v_barShowText, v_barCheck,"
                       " v_shapeType, v_imageSource, v_imageShowtype, v_imageFile, v_imageTable, v_imageField,"
                       " v_imagePicTable, v_imageKeyField, v_imagePicField, v_sceneHNum, v_sceneVNum,"
                       " v_sceneArrange, v_sceneNo FROM qvpnt_item"));
        TPrintScene loaded;
        m_store->ReadLayout(loaded, kModule, QStringLiteral("S"), nullptr, k96);
        // The text still loads: one row of an unknown kind does not stop the reading of the
        // layout.
        QCOMPARE(loaded.Items.Count(), 1);
    }

    // A refused save leaves the stored layout as it was.
    void refusedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("dropGridColumns");
        QTest::addColumn<QString>("message");
        // One character over the limit. The message has to name the column, so that the user can
        // tell which text is too long.
        QTest::newRow("caption over 255") << QString(256, QLatin1Char('x')) << false << "v_textCaption";
        // With the grid columns' table gone, the save fails after it has begun, and what it had
        // already written must be undone.
        QTest::newRow("statement fails midway") << QStringLiteral("new") << true << "qvpnt_gridcol";
    }
    void refusedSaveChangesNothing()
    {
        QFETCH(QString, caption);
        QFETCH(bool, dropGridColumns);
        QFETCH(QString, message);
        TPrintScene scene(kModule);
        auto *t = new TptText;
        t->SetCaption(QStringLiteral("old"));
        scene.Items.Add(t);
        m_store->SaveLayout(scene, kModule, QStringLiteral("R"), k96);

        // From here the scene differs from the stored layout in caption, number of items and page
        // width, and each of the three is checked after the refusal.
        t->SetCaption(caption);
        scene.Items.Add(new TptText);
        scene.Items.Add(new TptGrid);
        scene.PageWidth = 100;
        if (dropGridColumns) {
            QSqlQuery q(m_store->Connection());
            QVERIFY(q.exec(QStringLiteral("DROP TABLE qvpnt_gridcol")));
        }
        try {
            // The last argument asks for the layout to become the module's default, which a
            // refused save must not record.
            m_store->SaveLayout(scene, kModule, QStringLiteral("R"), k96, true);
            QFAIL("the save must be refused");
        } catch (const TPrintError &e) {
            QVERIFY2(e.Text().contains(message), qPrintable(e.Text()));
        }

        TPrintScene loaded;
        m_store->ReadLayout(loaded, kModule, QStringLiteral("R"), nullptr, k96);
        // One item, the old caption and the 210 mm page: nothing of the second save may show, in
        // the items or in the page row.
        QCOMPARE(loaded.Items.Count(), 1);
        QCOMPARE(loaded.Items.Get(0)->Caption(), QStringLiteral("old"));
        QCOMPARE(loaded.PageWidth, 210.0);
        QCOMPARE(m_store->DefaultLayoutName(kModule), QString()); // nothing recorded either
    }

    // Texts exactly at their limits must be accepted: 60 characters for module and name, 255 for a
    // caption and 200 for a condition.
    void longestTextsFit()
    {
        TPrintScene scene(QString(60, QLatin1Char('m')));
        auto *t = new TptText;
        // Limits count characters, not bytes: this one takes three bytes in UTF-8, so the caption
        // has 255 characters but 765 bytes.
        t->SetCaption(QString(255, QChar(0x5B57)));
        t->SetCondition(QString(200, QLatin1Char('c')));
        scene.Items.Add(t);
        m_store->SaveLayout(scene, QString(60, QLatin1Char('m')), QString(60, QChar(0x540D)), k96);
        QVERIFY(m_store->LayoutExists(QString(60, QLatin1Char('m')), QString(60, QChar(0x540D))));
    }

    void namesAreValuesNotStatementText()
    {
        // Put into the statement as plain text, the quote would end the string and the rest would
        // run as SQL. Bound as a value it is just an odd name, so the layout is found under it and
        // the table is still there.
        const QString name = QStringLiteral("a'; DROP TABLE qvpnt_way; --");
        TPrintScene scene(kModule);
        m_store->SaveLayout(scene, kModule, name, k96);
        QVERIFY(m_store->LayoutExists(kModule, name));
        QVERIFY(TableExists(m_store->Connection(), QStringLiteral("qvpnt_way")));
    }

    void defaultLayoutInTheIniFile()
    {
        const QString ini = m_dir->filePath(QStringLiteral("parameter/printcfg.ini"));
        {
            // The inner block closes the file, which writes it out, before the store reads and
            // changes it.
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file already has another module's default and a foreign key in this module's
            // section; both have to survive.
            f.write("[其他]\ndefaultway=别的\n\n[收费]\nother=1\n");
        }
        TPrintScene scene(kModule);
        m_store->SaveLayout(scene, kModule, QStringLiteral("收据一"), k96, true);
        QCOMPARE(m_store->DefaultLayoutName(kModule), QStringLiteral("收据一"));
        QCOMPARE(m_store->DefaultLayoutName(QStringLiteral("其他")), QStringLiteral("别的"));
        m_store->SaveLayout(scene, kModule, QStringLiteral("收据二"), k96, true);
        // Saved without the default flag, so the default stays at the layout saved before it.
        m_store->SaveLayout(scene, kModule, QStringLiteral("收据三"), k96, false);
        QCOMPARE(m_store->DefaultLayoutName(kModule), QStringLiteral("收据二"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole text is compared: sections, blank line and foreign key stay as they were, the
        // new key goes to the end of its section, and the second default replaces the first
        // instead of adding a line.
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("[其他]\ndefaultway=别的\n\n[收费]\nother=1\ndefaultway=收据二\n"));
        // A module without a section has no default, and asking for it is no error.
        QCOMPARE(m_store->DefaultLayoutName(QStringLiteral("没有")), QString());
    }

    void missingParameterFolderFailsAfterTheRowsAreSaved()
    {
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("parameter"))).removeRecursively());
        TPrintScene scene(kModule);
        // The rows are saved first and the ini file is written after them, so this error does not
        // take back the layout.
        QVERIFY_THROWS_EXCEPTION(TPrintError, m_store->SaveLayout(scene, kModule, QStringLiteral("D"), k96, true));
        QVERIFY(m_store->LayoutExists(kModule, QStringLiteral("D")));
    }

    void copyLayoutRowsBetweenStores()
    {
        TPrintScene scene(kModule);
        scene.Items.Add(new TptText);
        scene.Items.Add(new TptGrid);
        m_store->SaveLayout(scene, kModule, QStringLiteral("A"), k96);
        m_store->SaveLayout(scene, kModule, QStringLiteral("B"), k96);

        QTemporaryDir otherDir;
        TLayoutStore other(otherDir.path());
        other.Open();
        // The new name comes before the old one in the call. All four tables must be copied under
        // the same new name, or the layout would lose its page, items or grid columns.
        for (const char *table : {"qvpnt_gridcol", "qvpnt_item", "qvpnt_scene", "qvpnt_way"})
            CopyLayoutRows(m_store->Connection(), other.Connection(), QLatin1String(table), QStringLiteral("A~1"), QStringLiteral("A"), kModule);
        QVERIFY(other.LayoutExists(kModule, QStringLiteral("A~1")));
        QVERIFY(!other.LayoutExists(kModule, QStringLiteral("A")));
        TPrintScene loaded;
        other.ReadLayout(loaded, kModule, QStringLiteral("A~1"), nullptr, k96);
        QCOMPARE(loaded.Items.Count(), 2);
        // Five is the column count of a newly made grid. Getting it back shows that the column
        // rows followed the item to its new name.
        QCOMPARE(qobject_cast<TptGrid *>(loaded.Items.Get(1))->ColCount(), 5);

        // With no name, every row of the table, names unchanged.
        CopyLayoutRows(m_store->Connection(), other.Connection(), QStringLiteral("qvpnt_way"), QString(), QString(), kModule);
        QVERIFY(other.LayoutExists(kModule, QStringLiteral("A")));
        QVERIFY(other.LayoutExists(kModule, QStringLiteral("B")));
        // Copying replaces the module's rows in the target table, so the renamed entry from the
        // first copy is gone.
        QVERIFY(!other.LayoutExists(kModule, QStringLiteral("A~1")));
    }

    // The copy knows only certain column types. A BLOB column must stop it with an error, and
    // without harm to the rows already in the target.
    void copyStopsAtAnUnknownColumnType()
    {
        QTemporaryDir otherDir;
        TLayoutStore other(otherDir.path());
        other.Open();
        QSqlQuery q(other.Connection());
        QVERIFY(q.exec("INSERT INTO qvpnt_way VALUES ('m', 'x')"));
        QSqlQuery s(m_store->Connection());
        QVERIFY(s.exec("CREATE TABLE odd (v_module TEXT, v_name TEXT, pic BLOB)"));
        QVERIFY(s.exec("INSERT INTO odd VALUES ('m', 'x', x'00')"));
        QVERIFY(q.exec("CREATE TABLE odd (v_module TEXT, v_name TEXT, pic BLOB)"));
        // This row must outlast the failed copy; a target emptied before the types were checked,
        // and not restored, would show here.
        QVERIFY(q.exec("INSERT INTO odd VALUES ('m', 'kept', x'01')"));
        try {
            CopyLayoutRows(m_store->Connection(), other.Connection(), QStringLiteral("odd"), QString(), QString(), QStringLiteral("m"));
            // Reached only when the copy goes through, and then ends the test as failed.
            QFAIL("an unknown column type must stop the copy");
        } catch (const TPrintError &e) {
            QCOMPARE(e.Text(), QStringLiteral("遇到未知类型！"));
        }
        QSqlQuery check(other.Connection());
        QVERIFY(check.exec("SELECT v_name FROM odd"));
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral("kept"));
    }

    void storeInAFolderThatCannotHoldIt()
    {
        // Open() does not create missing folders: it throws, and the store counts as closed
        // afterwards.
        TLayoutStore store(m_dir->filePath(QStringLiteral("no/such/folder")));
        QVERIFY_THROWS_EXCEPTION(TPrintError, store.Open());
        QVERIFY(!store.IsOpen());
    }
};

// Layout items are widgets, so an application object has to exist before the first one is made;
// this macro provides it.
QTEST_MAIN(TestLayoutStore)
#include "test_store.moc"
