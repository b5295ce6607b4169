/*
 * Checks the window with four tabs of resident counts: by state, by care level, by building, and
 * by building and state. A fixed set of residents is stored first, then the window is opened from
 * the main menu and its grids are compared as text, row by row and with the footer. Export and
 * print work on the tab last clicked, which can differ from the tab in front, so the tests follow
 * both. Exported and printed files are read back to see which grid went into them.
 */
#include "ListTestUtil.h"
#include "HomeFixture.h"
#include "ShellFixture.h"
#include "core/Clock.h"
#include "residents/Statistics.h"
#include "ui/GridPrinter.h"
#include <QAction>
#include <QJsonArray>
#include <QTabBar>
#include <QTabWidget>

using namespace rt;

namespace {
// Every resident state, in two buildings, some without a bed.
struct Residents
{
    Home h;
    // The expected tables follow from these rows. States 0 to 4 are 试住, 入住, 退住, 转院 and 死亡, and 0
    // and 1 count as current. bedB is in 松鹤楼, the other beds used here are in 颐康楼, and 9999
    // matches no bed. So 甲, 乙, 丙 and 庚 are the 4 current residents, but only 3 of them have a
    // building; 己 has none either, which leaves 死亡 at 0 in the table by building.
    Residents()
    {
        addElder(QStringLiteral("试住甲"), "S-1", h.bedTrial, 0);
        addElder(QStringLiteral("入住乙"), "S-2", h.bedUsed, 1);
        const qint64 special = addElder(QStringLiteral("入住丙"), "S-3", h.bedB, 1);
        DM.execute("update elder_base_info set care_level='特级护理' where id=:id", {{":id", special}});
        addElder(QStringLiteral("退住丁"), "S-4", h.bedFree, 2);
        addElder(QStringLiteral("转院戊"), "S-5", h.bedB, 3);
        addElder(QStringLiteral("死亡己"), "S-6", 9999, 4);
        addElder(QStringLiteral("无床庚"), "S-7", 9999, 1);
    }
};

// The rows of a grid as "cell|cell|...", in the grid's order.
QStringList rowsOf(const ListGrid *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c : g->visibleColumns())
            cells << g->text(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Walks the same visible columns as rowsOf, so footer cells line up with row cells.
QStringList footerOf(const ListGrid *g)
{
    QStringList out;
    for (int c : g->visibleColumns())
        out << g->footerText(c);
    return out;
}

int exportLogRows()
{
    return DM.scalar("select count(*) from sys_op_log where op_menu='老人信息统计' and content='导出老人统计信息'").toInt();
}
} // namespace

class TestStatistics : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramDir> dir;
    std::unique_ptr<TFlogin> login;
    TFmain *m = nullptr;

    TFelder_stat *open()
    {
        m->runMenuCaption(QStringLiteral("老人信息统计"));
        return qobject_cast<TFelder_stat *>(m->tabWindow(QStringLiteral("老人统计")));
    }

    // Sends a real mouse click instead of setting the current index, because the remembered tab
    // follows clicks: 刷新 changes the index and leaves the remembered tab as it was.
    void clickTab(TFelder_stat *w, int index)
    {
        QTabBar *bar = w->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

private slots:
    void init()
    {
        Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(10, 0)));
        dir = std::make_unique<TestProgramDir>();
        login = loginAsAdmin();
        m = login->mainWindow();
        QVERIFY(m);
    }
    void cleanup()
    {
        // The PDF path is a static setting that outlives the window, so it is cleared before the
        // directory it points into goes away.
        GridPrinter::setPdfOutput(QString());
        login.reset();
        dir.reset();
        Clock::setFixed({});
    }

    void counts_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("footer");
        QTest::newRow("state") << 0 << "按老人状态统计" << QStringList{"状态", "人数"}
                               << QStringList{"试住|1", "入住|3", "退住|1", "转院|1", "死亡|1"}
                               << QStringList{"统计", "7"};
        // Current residents only; the one without a bed too.
        QTest::newRow("care level") << 1 << "按护理级别统计" << QStringList{"护理级别", "人数"}
                                    << QStringList{"一级护理|3", "特级护理|1"} << QStringList{"统计", "4"};
        // Current residents with a bed of a building.
        QTest::newRow("current by building") << 2 << "楼宇入住人数统计" << QStringList{"楼宇名称", "入住老人数"}
                                             << QStringList{"松鹤楼|1", "颐康楼|2"} << QStringList{"统计", "3"};
        // Every resident under the building of the bed kept in the record.
        QTest::newRow("building by state")
            << 3 << "按老人业务变化统计"
            << QStringList{"楼宇名称", "试住老人数", "入住老人数", "退住老人数", "转院老人数", "死亡老人数"}
            << QStringList{"松鹤楼|0|1|0|1|0", "颐康楼|1|1|1|0|0"} << QStringList{"统计", "1", "2", "1", "1", "0"};
    }
    void counts()
    {
        QFETCH(int, tab);
        QFETCH(QString, caption);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, footer);
        // The residents must be stored before open(), since this test never refreshes the window.
        Residents r;
        TFelder_stat *w = open();
        QVERIFY(w);
        QCOMPARE(w->PageControl1->count(), 4);
        QCOMPARE(w->PageControl1->tabText(tab), caption);
        const ListGrid *g = w->grids.at(tab);
        QStringList shown;
        for (int c : g->visibleColumns())
            shown << g->columns().at(c).title;
        QCOMPARE(shown, titles);
        QCOMPARE(rowsOf(g), rows);
        QCOMPARE(footerOf(g), footer);
        // Count grids are not shaded.
        if (g->rowCount() > 1)
            QVERIFY(!g->rowColour(1).isValid());
    }

    // "导出" works on the tab last clicked, "刷新" brings the first tab to the
    // front and reads the counts again; the log tells of files written only.
    void exportFollowsTheClickedTab()
    {
        Residents r;
        TFelder_stat *w = open();
        QVERIFY(w);
        w->show();
        clickTab(w, 1);
        QCOMPARE(w->PageControl1->currentIndex(), 1);
        QCOMPARE(w->rememberedTab(), 1);
        // A right click does not choose the tab "导出" works on.
        QTabBar *bar = w->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(2).center());
        QCOMPARE(w->rememberedTab(), 1);

        // 新来 is a current resident at 一级护理, which goes from 3 to 4, and the total from 4 to 5.
        addElder(QStringLiteral("新来"), "S-8", r.h.bedReserved, 1);
        w->action(QStringLiteral("刷新"))->trigger();
        QCOMPARE(w->PageControl1->currentIndex(), 0);
        // Front tab and remembered tab now differ (0 and 1), so the export below shows which of
        // the two it follows.
        QCOMPARE(w->rememberedTab(), 1);
        QCOMPARE(rowsOf(w->grids.at(1)), (QStringList{"一级护理|4", "特级护理|1"}));

        MessageLog msgs;
        FileAnswers files;
        files.paths.enqueue(QString()); // cancelled
        const QString path = dir->file("care.xlsx");
        files.paths.enqueue(path);
        w->action(QStringLiteral("导出"))->trigger();
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(files.requests.first().proposed, QStringLiteral("按护理级别统计.xlsx"));
        // The cancelled dialog used up the empty answer, so there may be neither a log row nor a
        // file yet. The next click takes the path still in the queue.
        QCOMPARE(exportLogRows(), 0);
        QVERIFY(!QFile::exists(path));
        w->action(QStringLiteral("导出"))->trigger();
        QCOMPARE(exportLogRows(), 1);
        const QJsonArray rows = readXlsx(path).value("rows").toArray();
        QStringList cells;
        for (const QJsonValue &row : rows) {
            // A cell is either null or an array with its value at index 1. Going through a variant
            // turns texts and numbers alike into strings, so a count of 4 compares as "4".
            QStringList line;
            for (const QJsonValue &c : row.toArray())
                line << (c.isNull() ? QString() : c.toArray().at(1).toVariant().toString());
            cells << line.join(QLatin1Char('|'));
        }
        QCOMPARE(cells, (QStringList{"护理级别|人数", "一级护理|4", "特级护理|1", "统计|5"}));
    }

    // "打印" prints the remembered tab's grid under its caption.
    void printsTheRememberedTab()
    {
        Residents r;
        TFelder_stat *w = open();
        QVERIFY(w);
        w->show();
        clickTab(w, 2);
        const QString pdf = dir->file("print.pdf");
        // The path has to be set before 打印 is triggered, so that the output lands in a file the
        // test can read.
        GridPrinter::setPdfOutput(pdf);
        w->action(QStringLiteral("打印"))->trigger();
        const QString text = pdfText(pdf);
        // The PDF's text layer spells some characters by their radicals: the caption is asked by its other characters.
        QVERIFY2(text.contains(QStringLiteral("楼宇")) && text.contains(QStringLiteral("数统计")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("松鹤楼")));
        // 级别 stands in the caption and column title of the care level tab, so its absence shows
        // that this other grid was not printed.
        QVERIFY(!text.contains(QStringLiteral("级别")));
    }
};

ARDVALE_TEST_MAIN(TestStatistics)
#include "test_statistics.moc"
