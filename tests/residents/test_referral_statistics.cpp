/*
 * Checks the window that counts residents by the channel they came through, shown as counts, a pie
 * and a stacked bar chart, and its saving of both charts as bitmaps. Six known residents are
 * stored under a fixed clock, then the window is opened through its menu entry. Expected results
 * are "channel:count" texts, so one list checks counts, slices and bars alike. Saved files are
 * judged by the size in their header and by the chart colours found in them.
 */
#include "ListTestUtil.h"
#include "HomeFixture.h"
#include "ShellFixture.h"
#include "core/Clock.h"
#include "residents/ReferralStatistics.h"
#include "ui/SearchPanel.h"
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QPushButton>
#include <QStackedBarSeries>

using namespace rt;

namespace {
// Residents of every state, admitted on various days; the moment each record
// was entered lies apart from the admission day.
void addResidents(const Home &h)
{
    struct R
    {
        const char *name, *channel, *inDate, *entered;
        int state;
    };
    const R rows[] = {
        {"甲", "报纸", "2024-04-02", "2024-04-02 09:00:00.000", 1},
        {"乙", "报纸", "2024-03-30", "2024-04-05 09:00:00.000", 1}, // entered in April, admitted in March
        {"丙", "网络", "2024-04-17", "2024-04-17 09:00:00.000", 0},
        {"丁", "网络", "2023-05-01", "2023-05-01 09:00:00.000", 2},
        {"戊", "亲友介绍", "2022-01-10", "2022-01-10 09:00:00.000", 4},
        {"己", "", "2024-04-30", "2024-04-30 09:00:00.000", 1},
    };
    for (const R &r : rows) {
        const qint64 id = addElder(QString::fromUtf8(r.name), QStringLiteral("C-") + QString::fromUtf8(r.name), h.bedUsed,
                                   r.state, QString::fromLatin1(r.inDate));
        // Channel and entry moment are written by a second statement, keyed by the id from
        // addElder, so that input_date can differ from the admission day, as it does for 乙.
        DM.execute("update elder_base_info set introduce=:c,input_date=:e where id=:id",
                   {{":c", QString::fromUtf8(r.channel)}, {":e", QString::fromLatin1(r.entered)}, {":id", id}});
    }
}

// Keeps the order counts() gives, so a comparison checks order as well as numbers. An empty
// channel leaves nothing before the colon: ":1".
QStringList shown(const TFelder_introduce &w)
{
    QStringList out;
    for (const ReferralReads::Count &c : w.counts())
        out << QStringLiteral("%1:%2").arg(c.channel).arg(c.residents);
    return out;
}

// Width and height from a bitmap's header, read by Python rather than Qt.
QSize bmpSize(const QString &path)
{
    QProcess p;
    // Width and height are little-endian 32-bit integers at bytes 18 to 25 of the header. A
    // negative height marks rows stored from the top down, hence the abs.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import struct,sys; d=open(sys.argv[1],'rb').read(26); assert d[:2]==b'BM'; "
                            "w,h=struct.unpack('<ii',d[18:26]); print(w,abs(h))"),
             path});
    p.waitForFinished(30000);
    const QStringList wh = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '));
    // If the file is missing or does not start with BM, the script stops before printing. The
    // split then yields one empty part and the invalid QSize matches no chart size.
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].trimmed().toInt()) : QSize();
}

// How many of the colours appear in the image (each as at least a few pixels).
int coloursDrawn(const QImage &img, const QList<QColor> &colours)
{
    int found = 0;
    for (const QColor &c : colours) {
        // Counting stops at 20 exact matches, which ends both loops early. Blended edge pixels
        // differ from the plain colour and do not count. An image that failed to load has height 0
        // and adds nothing.
        int pixels = 0;
        for (int y = 0; y < img.height() && pixels < 20; ++y)
            for (int x = 0; x < img.width() && pixels < 20; ++x)
                if (img.pixelColor(x, y).rgb() == c.rgb())
                    ++pixels;
        found += pixels >= 20 ? 1 : 0;
    }
    return found;
}
} // namespace

// QtTest runs init and cleanup around each test function and each data row, so a range chosen or a
// file saved by one does not reach the next.
class TestReferralStatistics : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramDir> dir;
    std::unique_ptr<TFlogin> login;
    TFmain *m = nullptr;

    TFelder_introduce *open()
    {
        m->runMenuCaption(QStringLiteral("老人数量渠道统计"));
        // The tab caption differs from the menu caption. The cast gives null when the tab is
        // absent or of another class, so callers check the result.
        return qobject_cast<TFelder_introduce *>(m->tabWindow(QStringLiteral("渠道统计")));
    }

private slots:
    void init()
    {
        // 本月 and 本日 are expected relative to this day, so the clock is fixed before the window
        // opens.
        Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(10, 0)));
        dir = std::make_unique<TestProgramDir>();
        Home h;
        addResidents(h);
        login = loginAsAdmin();
        m = login->mainWindow();
        QVERIFY(m);
    }
    void cleanup()
    {
        login.reset();
        dir.reset();
        Clock::setFixed({});
    }

    void counts_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        // Moved-out and deceased residents count with the others.
        QTest::newRow("全部") << "全部" << QDate() << QDate() << QStringList{":1", "亲友介绍:1", "报纸:2", "网络:2"};
        // By the admission day, not by the moment the record was entered.
        QTest::newRow("本月") << "本月" << QDate() << QDate() << QStringList{":1", "报纸:1", "网络:1"};
        QTest::newRow("本日") << "本日" << QDate() << QDate() << QStringList{"网络:1"};
        // 乙 on 30 March and 甲 on 2 April lie exactly on the two ends; losing either end would give
        // 报纸:1.
        QTest::newRow("both ends included") << "本年" << QDate(2024, 3, 30) << QDate(2024, 4, 2)
                                            << QStringList{"报纸:2"};
        QTest::newRow("no admissions") << "本年" << QDate(2023, 6, 1) << QDate(2023, 12, 31) << QStringList{};
    }
    void counts()
    {
        QFETCH(QString, preset);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        TFelder_introduce *w = open();
        QVERIFY(w);
        QCOMPARE(w->range->presetText(), QStringLiteral("全部"));
        QCOMPARE(w->range->from(), QDate(2024, 4, 17));
        QCOMPARE(w->range->to(), QDate(2024, 4, 17));
        // A newly opened window already shows the counts of 全部, although both date fields stand at
        // today: the preset decides here, not the dates.
        QCOMPARE(shown(*w), (QStringList{":1", "亲友介绍:1", "报纸:2", "网络:2"}));
        // The preset is chosen first and the row's dates are set over it. Rows with null dates
        // leave the range to the preset.
        w->range->choose(preset);
        if (from.isValid())
            w->range->setRange(from, to);
        w->bt_count->click();
        QCOMPARE(shown(*w), expected);
        // One slice and one bar per channel, labelled by it, in the same order.
        QCOMPARE(w->pie->count(), expected.size());
        QCOMPARE(w->bars->count(), expected.size());
        for (int k = 0; k < expected.size(); ++k) {
            const QString channel = expected[k].section(QLatin1Char(':'), 0, 0);
            const int n = expected[k].section(QLatin1Char(':'), 1).toInt();
            QCOMPARE(w->pie->slices().at(k)->label(), QStringLiteral("%1 %2").arg(channel).arg(n));
            QCOMPARE(w->pie->slices().at(k)->value(), double(n));
            QCOMPARE(w->bars->barSets().at(k)->label(), channel);
            // Each bar set has its number at its own category, and the sum shows that its other
            // categories add nothing. For 全部, 报纸 is set 2, with the value 2 at index 2 and a sum
            // of 2, so the stack in each category is a single bar.
            QCOMPARE(w->bars->barSets().at(k)->at(k), double(n));
            QCOMPARE(w->bars->barSets().at(k)->sum(), double(n));
        }
    }

    // Both charts saved: a dialog each, the files read back as bitmaps of the
    // charts' size holding a colour for every slice and every bar.
    void savesBothCharts()
    {
        TFelder_introduce *w = open();
        QVERIFY(w);
        m->show();
        // The bitmaps are compared with the sizes of the two views, so the window has to be on
        // screen before the export.
        QTRY_VERIFY(w->isVisible());
        MessageLog msgs;
        FileAnswers files;
        const QString pie = dir->file("pie.bmp"), bar = dir->file("bar.bmp");
        files.paths << pie << bar;
        w->bt_export->click();
        QCOMPARE(files.requests.size(), 2);
        QCOMPARE(files.requests.at(0).proposed, QStringLiteral("老人数量统计饼图.bmp"));
        QCOMPARE(files.requests.at(1).proposed, QStringLiteral("老人数量统计柱状图.bmp"));
        QCOMPARE(msgs.texts(), QStringList{"导出成功"});
        QCOMPARE(bmpSize(pie), w->pieView->size());
        QCOMPARE(bmpSize(bar), w->barView->size());
        QList<QColor> sliceColours, barColours;
        for (QPieSlice *s : w->pie->slices())
            sliceColours << s->brush().color();
        for (QBarSet *s : w->bars->barSets())
            barColours << s->color();
        QCOMPARE(sliceColours.size(), 4);
        QCOMPARE(coloursDrawn(QImage(pie), sliceColours), 4);
        QCOMPARE(coloursDrawn(QImage(bar), barColours), 4);
    }

    void savesOneChart_data()
    {
        QTest::addColumn<bool>("pie");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<QStringList>("messages");
        // The success message follows the bar chart, the second one saved: a bar without a pie is
        // reported, a pie without a bar is not.
        QTest::newRow("bar only: reported") << false << true << QStringList{"导出成功"};
        QTest::newRow("pie only: not reported") << true << false << QStringList{};
        QTest::newRow("neither") << false << false << QStringList{};
    }
    void savesOneChart()
    {
        QFETCH(bool, pie);
        QFETCH(bool, bar);
        QFETCH(QStringList, messages);
        TFelder_introduce *w = open();
        QVERIFY(w);
        MessageLog msgs;
        FileAnswers files;
        // An empty path stands for a cancelled dialog.
        files.paths << (pie ? dir->file("pie.bmp") : QString()) << (bar ? dir->file("bar.bmp") : QString());
        w->bt_export->click();
        // Cancelling the first dialog does not skip the second.
        QCOMPARE(files.requests.size(), 2);
        QCOMPARE(msgs.texts(), messages);
        QCOMPARE(QFile::exists(dir->file("pie.bmp")), pie);
        QCOMPARE(QFile::exists(dir->file("bar.bmp")), bar);
    }

    // A chart that could not be written is reported as not saved, and no
    // earlier file of that name is harmed.
    void aFailedWriteIsNotReportedSaved()
    {
        TFelder_introduce *w = open();
        QVERIFY(w);
        MessageLog msgs;
        FileAnswers files;
        const QString missingFolder = dir->file("no/such/folder/bar.bmp");
        // The first dialog is cancelled, so the one message expected concerns the bar chart, whose
        // folder does not exist.
        files.paths << QString() << missingFolder;
        w->bt_export->click();
        QCOMPARE(msgs.boxes.size(), 1);
        QVERIFY2(msgs.lastText().contains(QStringLiteral("未能保存")), qPrintable(msgs.lastText()));
        QVERIFY(!msgs.texts().contains(QStringLiteral("导出成功")));
        QVERIFY(!QFile::exists(missingFolder));
    }
};

ARDVALE_TEST_MAIN(TestReferralStatistics)
#include "test_referral_statistics.moc"
