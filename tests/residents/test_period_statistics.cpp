/*
 * Checks the statistics window that counts new residents, illnesses, move-outs, leaves and visits
 * over a month or week and lays them out as a grid. Each test first calls start(), which fixes the
 * date, then fills the database and only then calls open(), because the window counts as it opens.
 * Changes made afterwards are counted by clicking the count button. Cells are addressed by column
 * and then row: rows 0 to 2 hold the admissions, 3 and 4 the illnesses, 5 and 6 the other events.
 * The last test reads the exported files back with separate readers.
 */
#include "ListTestUtil.h"
#include "HomeFixture.h"
#include "ShellFixture.h"
#include "core/Clock.h"
#include "residents/PeriodStatistics.h"
#include "ui/GridPrinter.h"
#include "ui/LineGrid.h"
#include "ui/PeriodChooser.h"
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace rt;

namespace {
// Lets countsOfAMonth check the enquiry count for 0 only where the database has no rec_reg table.
bool tableExists(const QString &t)
{
    return DM.scalar("select count(*) from sqlite_master where type='table' and name=:t", {{":t", t}}).toInt() > 0;
}

// A resident whose record was entered at a moment, with a care and self-care level and illness flags.
qint64 addNewResident(const Home &h, const QString &name, const QString &entered, const QString &level, int selfCare,
                      const QString &ill = QStringLiteral("00000000000000"), int instate = 1,
                      const QString &movedOut = QString())
{
    // The contract number is built from the name, so names within one test should differ. All
    // share one bed, which does not matter to the counts.
    const qint64 id = addElder(name, QStringLiteral("P-") + name, h.bedUsed, instate);
    // Here "state" holds the self-care level, 0 to 2, while "instate" tells whether the resident
    // has left. A resident without a move-out day gets NULL and not an empty text.
    DM.execute("update elder_base_info set input_date=:e,care_level=:l,state=:s,update_date=:u where id=:id",
               {{":e", entered}, {":l", level}, {":s", selfCare}, {":u", movedOut.isEmpty() ? QVariant() : movedOut},
                {":id", id}});
    // The health record carries the same moment as the admission, so both fall into the same
    // period.
    DM.insert("insert into elder_health_info(elder_id,ill,input_date) values(:id,:ill,:e)",
              {{":id", id}, {":ill", ill}, {":e", entered}});
    return id;
}

// Only the moment of entry matters to these tests; the visited resident is the same for all rows.
void addVisit(const QString &entered)
{
    DM.insert("insert into rec_visit_reg(elder_id,eldername,visitor,input_date) values(1,'某','访客',:e)", {{":e", entered}});
}

// Cells hidden under a wider neighbour come out as empty texts, so an expected list has one place
// for each column of the grid.
QStringList rowTexts(const TFnum_stat &w, int row)
{
    QStringList out;
    for (int c = 0; c < w.columnCount(); ++c)
        out << w.cell(c, row);
    return out;
}

// Returns what the program wrote to its standard output within 30 seconds. If it could not start,
// the result is empty and the caller's check on the text fails.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

class TestPeriodStatistics : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramDir> dir;
    // Declared after the directory, so it is also destroyed before it, in the same order as
    // cleanup() uses.
    std::unique_ptr<TFlogin> login;
    // Belongs to the login and is valid only until that is reset.
    TFmain *m = nullptr;

    // The date is fixed before the login, so the main window and what it opens see the chosen day
    // from the start. The directory must exist before the login, which works on its database.
    void start(const QDate &today)
    {
        Clock::setFixed(QDateTime(today, QTime(10, 0)));
        dir = std::make_unique<TestProgramDir>();
        login = loginAsAdmin();
        m = login->mainWindow();
        QVERIFY(m);
    }
    // Goes through the menu as an operator would and then finds the tab by the same caption. The
    // result is null if there is no such tab or it holds another kind of window, so callers check
    // it first.
    TFnum_stat *open()
    {
        m->runMenuCaption(QStringLiteral("老人数综合统计"));
        return qobject_cast<TFnum_stat *>(m->tabWindow(QStringLiteral("老人数综合统计")));
    }

private slots:
    // Runs after each test and each data row, even a failed one, so a PDF path or a fixed date
    // does not reach the next. The windows go before the directory whose database they use.
    void cleanup()
    {
        GridPrinter::setPdfOutput(QString());
        login.reset();
        dir.reset();
        Clock::setFixed({});
    }

    // The window opens on this month, counted.
    void opensOnThisMonth()
    {
        start(QDate(2024, 5, 20));
        TFnum_stat *w = open();
        QVERIFY(w);
        QCOMPARE(w->period->yearEdit()->text(), QStringLiteral("2024"));
        QVERIFY(w->period->yearEdit()->isReadOnly());
        QCOMPARE(w->period->kindCombo()->currentText(), QStringLiteral("月"));
        QStringList months;
        for (int i = 0; i < w->period->periodCombo()->count(); ++i)
            months << w->period->periodCombo()->itemText(i);
        // The list stops at the current month: on 20 May there is no "6月" to choose.
        QCOMPARE(months, (QStringList{"1月", "2月", "3月", "4月", "5月"}));
        QCOMPARE(w->period->periodCombo()->currentText(), QStringLiteral("5月"));
        QCOMPARE(w->period->from(), QDate(2024, 5, 1));
        // The range runs to the end of the month and not just to today.
        QCOMPARE(w->period->to(), QDate(2024, 5, 31));
        QCOMPARE(w->l_title->text(), QStringLiteral("老人数综合统计"));
        QCOMPARE(w->l_subtitle->text(), QStringLiteral("2024年5月"));
        QCOMPARE(w->l_operator->text(), QStringLiteral("操作员:系统管理员"));
        QCOMPARE(w->l_today->text(), QStringLiteral("操作日期:2024年05月20日"));
        QCOMPARE(w->l_range->text(), QStringLiteral("报表日期:2024年05月01日--------2024年05月31日"));
        // An empty period: no new residents, empty self-care cells, no care-level columns.
        QCOMPARE(w->columnCount(), 15);
        // The 15 columns are one for the label, one for the new residents, three for self-care and
        // ten for the care levels.
        QCOMPARE(rowTexts(*w, 0).mid(0, 6), (QStringList{"名称", "新入住数", "自理情况", "", "", "护理级别"}));
        // A span is given as columns by rows: the label covers two rows, "自理情况" three columns and
        // "护理级别" ten.
        QCOMPARE(w->span(0, 0), QSize(1, 2));
        QCOMPARE(w->span(2, 0), QSize(3, 1));
        QCOMPARE(w->span(5, 0), QSize(10, 1));
        QCOMPARE(rowTexts(*w, 1).mid(2), (QStringList{"自理", "半自理", "完全不能自理", "", "", "", "", "", "", "", "", "", ""}));
        // With no new residents their number reads 0 but the self-care cells stay empty; once
        // there is a new resident, a level nobody has reads 0.
        QCOMPARE(rowTexts(*w, 2), (QStringList{"数量", "0", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
        QCOMPARE(rowTexts(*w, 3).mid(0, 3), (QStringList{"疾病类型", "糖尿病", "骨质疏松"}));
        // The 14 illnesses fill columns 1 to 14, in the order of the 14 flags in a health record.
        QCOMPARE(w->cell(14, 3), QStringLiteral("偏头疼"));
        QCOMPARE(rowTexts(*w, 5), (QStringList{"退住老人数", "", "", "", "老人请假外出次数", "", "", "", "咨询人次", "", "", "",
                                               "来访人次", "", ""}));
        // The first three headings take four columns each, 0 to 11, which leaves three for the
        // visits.
        QCOMPARE(w->span(12, 6), QSize(3, 1));
    }

    // "number" and "kind" make up the entry to choose, and "lastListed" is the entry the list must
    // end with on that day.
    void periods_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("lastListed");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("February of a leap year") << QDate(2024, 5, 20) << "月" << 2 << "5月" << "2024年2月"
                                                 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // Week 1 of 2024 starts on Monday 1 January, so week 10 starts 63 days later, on 4 March.
        // 20 May starts week 21, the last one listed.
        QTest::newRow("week 10") << QDate(2024, 5, 20) << "周" << 10 << "21周" << "2024年10周" << QDate(2024, 3, 4)
                                 << QDate(2024, 3, 10);
        // The week is listed as soon as it has begun, and its range reaches past today to Sunday 7
        // January.
        QTest::newRow("first ISO week: only week 1") << QDate(2024, 1, 3) << "周" << 1 << "1周" << "2024年1周"
                                                     << QDate(2024, 1, 1) << QDate(2024, 1, 7);
        // 29 to 31 December 2025 lie in week 1 of 2026.
        QTest::newRow("29 Dec 2025: week 1 of 2026") << QDate(2025, 12, 29) << "周" << 1 << "1周" << "2026年1周"
                                                     << QDate(2025, 12, 29) << QDate(2026, 1, 4);
        QTest::newRow("31 Dec 2025: week 1 of 2026") << QDate(2025, 12, 31) << "周" << 1 << "1周" << "2026年1周"
                                                     << QDate(2025, 12, 29) << QDate(2026, 1, 4);
        // 1 to 3 January 2027 lie in week 53 of 2026; 2027 has no week 53.
        QTest::newRow("1 Jan 2027: week 53 of 2026") << QDate(2027, 1, 1) << "周" << 53 << "53周" << "2026年53周"
                                                     << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        QTest::newRow("3 Jan 2027: week 53 of 2026") << QDate(2027, 1, 3) << "周" << 53 << "53周" << "2026年53周"
                                                     << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        // One day after the row above, a Monday, the list starts over with the new year's week 1.
        QTest::newRow("4 Jan 2027: week 1 of 2027") << QDate(2027, 1, 4) << "周" << 1 << "1周" << "2027年1周"
                                                    << QDate(2027, 1, 4) << QDate(2027, 1, 10);
    }
    // A period chosen and counted: its range, its title, the list it was chosen from.
    void periods()
    {
        QFETCH(QDate, today);
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, lastListed);
        QFETCH(QString, subtitle);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        start(today);
        // Residents go in before the window opens, although the count that matters is the one
        // after choosing the period.
        Home h;
        // Admitted on the period's first and last days, and the days around it.
        addNewResident(h, "首日", from.toString("yyyy-MM-dd") + " 00:00:00.000", "一级护理", 0);
        addNewResident(h, "末日", to.toString("yyyy-MM-dd") + " 23:59:59.999", "一级护理", 1);
        // These two lie a millisecond outside the period and have self-care level 2, which nobody
        // inside has. If either were counted, the third self-care cell would no longer read 0.
        addNewResident(h, "之前", from.addDays(-1).toString("yyyy-MM-dd") + " 23:59:59.999", "一级护理", 2);
        addNewResident(h, "之后", to.addDays(1).toString("yyyy-MM-dd") + " 00:00:00.000", "一级护理", 2);
        TFnum_stat *w = open();
        QVERIFY(w);
        QComboBox *k = w->period->kindCombo();
        k->setCurrentIndex(k->findText(kind));
        // Setting the index in code does not send activated(), which Qt reserves for a choice by
        // the user, so the test sends it itself. The period list must be filled for the new kind
        // before it is searched below.
        emit k->activated(k->currentIndex());
        QComboBox *p = w->period->periodCombo();
        QCOMPARE(p->itemText(p->count() - 1), lastListed);
        // The entries are the number followed by the kind, such as "10周".
        const int i = p->findText(QString::number(number) + kind);
        QVERIFY(i >= 0);
        p->setCurrentIndex(i);
        emit p->activated(i);
        QCOMPARE(w->period->from(), from);
        QCOMPARE(w->period->to(), to);
        w->bt_count->click();
        QCOMPARE(w->l_subtitle->text(), subtitle);
        QCOMPARE(w->l_range->text(), QStringLiteral("报表日期:%1--------%2")
                                         .arg(from.toString("yyyy年MM月dd日"), to.toString("yyyy年MM月dd日")));
        // Two new residents, one each on self-care levels 0 and 1, none on level 2, and both in
        // the only care level, at column 5.
        QCOMPARE(rowTexts(*w, 2).mid(0, 6), (QStringList{"数量", "2", "1", "1", "0", "2"}));
    }

    void careLevelColumns_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        // Ten columns are shared out evenly in whole numbers: three levels get 10 / 3 = 3 columns
        // each and one is left over. Beyond ten levels each has one column and the grid grows,
        // with eleven to 5 + 11 = 16.
        QTest::newRow("three levels: three columns each") << 3 << 15 << 3;
        QTest::newRow("ten levels: one each") << 10 << 15 << 1;
        QTest::newRow("eleven levels: the grid widens") << 11 << 16 << 1;
        QTest::newRow("one level: all ten") << 1 << 15 << 10;
    }
    void careLevelColumns()
    {
        QFETCH(int, levels);
        QFETCH(int, columns);
        QFETCH(int, width);
        start(QDate(2024, 5, 20));
        Home h;
        // Level k gets k + 1 residents, so each column has a count of its own and swapped columns
        // would show. Three levels make 1 + 2 + 3 = 6 residents.
        for (int k = 0; k < levels; ++k)
            for (int n = 0; n <= k; ++n)
                addNewResident(h, QStringLiteral("L%1-%2").arg(k).arg(n), "2024-05-03 09:00:00.000",
                               QStringLiteral("级%1").arg(QChar('A' + k)), 0);
        TFnum_stat *w = open();
        QVERIFY(w);
        QCOMPARE(w->columnCount(), columns);
        QCOMPARE(w->span(5, 0), QSize(levels > 10 ? levels : 10, 1));
        int total = 0;
        for (int k = 0; k < levels; ++k) {
            // The care levels start after the five fixed columns; with three levels they stand at
            // columns 5, 8 and 11.
            const int col = 5 + k * width;
            QCOMPARE(w->cell(col, 1), QStringLiteral("级%1").arg(QChar('A' + k)));
            QCOMPARE(w->cell(col, 2), QString::number(k + 1));
            QCOMPARE(w->span(col, 1), QSize(width, 1));
            QCOMPARE(w->span(col, 2), QSize(width, 1));
            total += k + 1;
        }
        QCOMPARE(w->cell(1, 2), QString::number(total));
        // All were added with self-care level 0, so the first self-care cell equals the total and
        // the next one is 0.
        QCOMPARE(w->cell(2, 2), QString::number(total));
        QCOMPARE(w->cell(3, 2), QStringLiteral("0"));
    }

    // Every count of a month: illnesses of the new health records, a move-out
    // admitted before the month counting as a move-out only, visits by their entry.
    void countsOfAMonth()
    {
        start(QDate(2024, 5, 20));
        Home h;
        // The flags set the first, fourth and last illness; the next resident has the first one
        // only.
        addNewResident(h, "甲", "2024-05-02 09:00:00.000", "一级护理", 0, "10010000000001");
        addNewResident(h, "乙", "2024-05-10 09:00:00.000", "二级护理", 1, "10000000000000");
        // Has all 14 illnesses but was admitted last year. If the record were counted, every
        // illness cell would be one too high.
        addNewResident(h, "去年", "2023-11-10 09:00:00.000", "一级护理", 0, "11111111111111", 2, "2024-05-15");
        // Left on the last day of the month in state 3, which must count like state 2. The next
        // one left the day before the month began and must not count.
        addNewResident(h, "转院", "2023-11-10 09:00:00.000", "一级护理", 0, "00000000000000", 3, "2024-05-31");
        addNewResident(h, "上月退住", "2023-11-10 09:00:00.000", "一级护理", 0, "00000000000000", 2, "2024-04-30");
        // The first two visits fall on the month's first and last days, the third on the day after
        // it.
        addVisit("2024-05-01 08:00:00.000");
        addVisit("2024-05-31 18:00:00.000");
        addVisit("2024-06-01 08:00:00.000");
        // Leaves by their first day away.
        for (const char *day : {"2024-04-30", "2024-05-03", "2024-05-31"})
            DM.insert("insert into elder_leave(elder_id,leave_date,leave_num,input_date) values(1,:d,3,'2024-04-01 08:00:00.000')",
                      {{":d", QString::fromLatin1(day)}});
        TFnum_stat *w = open();
        QVERIFY(w);
        QCOMPARE(rowTexts(*w, 2).mid(0, 7), (QStringList{"数量", "2", "1", "1", "0", "1", ""}));
        QCOMPARE(w->cell(5, 1), QStringLiteral("一级护理"));
        // Two care levels take five columns each, so the second begins at column 10.
        QCOMPARE(w->cell(10, 1), QStringLiteral("二级护理"));
        QCOMPARE(w->cell(10, 2), QStringLiteral("1"));
        // The first illness is counted for both new residents, the fourth and the last for 甲
        // alone.
        QCOMPARE(rowTexts(*w, 4).mid(1), (QStringList{"2", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1"}));
        // The move-outs of 15 and 31 May; the one of 30 April is left out.
        QCOMPARE(w->cell(0, 6), QStringLiteral("2"));
        QCOMPARE(w->span(0, 6), QSize(4, 1));
        QCOMPARE(w->cell(12, 6), QStringLiteral("2"));
        // The leaves starting on 3 and 31 May. The one starting on 30 April lasts into May but is
        // not counted, and all three were entered in April, so the entry date cannot be what
        // decides.
        QCOMPARE(w->cell(4, 6), QStringLiteral("2"));
        if (!tableExists("rec_reg"))
            QCOMPARE(w->cell(8, 6), QStringLiteral("0"));

        // Pickers changed by hand: that range is counted, the title keeps the period.
        w->period->fromEdit()->setDate(QDate(2024, 5, 11));
        w->bt_count->click();
        QCOMPARE(w->l_subtitle->text(), QStringLiteral("2024年5月"));
        QCOMPARE(w->l_range->text(), QStringLiteral("报表日期:2024年05月11日--------2024年05月31日"));
        // From 11 May on, both admissions, of 2 and 10 May, are outside, and the self-care cells
        // become empty again. Both move-outs remain, but only the visit and the leave of 31 May.
        QCOMPARE(w->cell(1, 2), QStringLiteral("0"));
        QCOMPARE(w->cell(2, 2), QString());
        QCOMPARE(w->cell(0, 6), QStringLiteral("2"));
        QCOMPARE(w->cell(12, 6), QStringLiteral("1"));
        QCOMPARE(w->cell(4, 6), QStringLiteral("1"));
    }

    // The three export formats, each read back by a reader of its own, and the print.
    void exportsAndPrint()
    {
        start(QDate(2024, 5, 20));
        Home h;
        addNewResident(h, "甲", "2024-05-02 09:00:00.000", "一级护理", 0, "10010000000001");
        addNewResident(h, "乙", "2024-05-10 09:00:00.000", "二级护理", 2, "10000000000000");
        addVisit("2024-05-01 08:00:00.000");
        TFnum_stat *w = open();
        QVERIFY(w);
        // Set up before the export clicks: one collects the messages and the other answers the
        // file dialogs.
        MessageLog msgs;
        FileAnswers files;
        const QString xlsx = dir->file("r.xlsx"), odt = dir->file("r.odt"), csv = dir->file("r.csv");
        // One path is used for each click, in this order.
        files.paths << xlsx << odt << csv;
        for (int i = 0; i < 3; ++i)
            w->bt_export->click();
        QCOMPARE(files.requests.size(), 3);
        QCOMPARE(files.requests.first().proposed, QStringLiteral("老人数综合统计.xlsx"));
        QVERIFY(files.requests.first().filter.contains(QStringLiteral("*.csv")));

        const QJsonArray rows = readXlsx(xlsx).value("rows").toArray();
        // A cell is read as null when empty and otherwise as a pair of type and value; this gives
        // the value as text, or an empty text for null.
        auto xcell = [&rows](int r, int c) {
            const QJsonValue v = rows.at(r).toArray().at(c);
            return v.isNull() ? QString() : v.toArray().at(1).toVariant().toString();
        };
        // A title row, the report's first row as titles, then its other rows.
        QVERIFY(xcell(0, 0).startsWith(QStringLiteral("老人数综合统计")));
        QCOMPARE(xcell(1, 0), QStringLiteral("名称"));
        // The added title row moves everything down by one, so the report's row 2 is row 3 here,
        // row 4 is row 5 and row 6 is row 7.
        QCOMPARE(xcell(3, 0), QStringLiteral("数量"));
        QCOMPARE(xcell(3, 1), QStringLiteral("2"));
        // Counts must be stored as numbers, so that a spreadsheet can calculate with them.
        QCOMPARE(rows.at(3).toArray().at(1).toArray().at(0).toString(), QStringLiteral("int"));
        QCOMPARE(xcell(3, 4), QStringLiteral("1"));
        QCOMPARE(xcell(5, 1), QStringLiteral("2"));
        QCOMPARE(xcell(7, 12), QStringLiteral("1"));

        const QString odtText = run(QStringLiteral("odt2txt"), {odt});
        for (const char *t : {"老人数综合统计", "来访人次", "完全不能自理", "二级护理"})
            QVERIFY2(odtText.contains(QString::fromUtf8(t)), qPrintable(odtText));

        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file starts with the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding of Chinese text.
        QCOMPARE(f.read(3), QByteArray("\xEF\xBB\xBF"));
        // Python's own csv module does the parsing and hands the rows back as JSON. The
        // "utf-8-sig" encoding drops the byte order mark, which would otherwise stick to the first
        // cell.
        const QString parsed = run(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("import csv,sys,json; r=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig')));"
                                                   "print(json.dumps(r,ensure_ascii=False))"),
                                    csv});
        const QJsonArray csvRows = QJsonDocument::fromJson(parsed.toUtf8()).array();
        // The CSV has the same added title row as the spreadsheet, so the same row numbers apply.
        QCOMPARE(csvRows.at(3).toArray().at(0).toString(), QStringLiteral("数量"));
        QCOMPARE(csvRows.at(3).toArray().at(1).toString(), QStringLiteral("2"));
        QCOMPARE(csvRows.at(3).toArray().at(4).toString(), QStringLiteral("1"));
        QCOMPARE(csvRows.at(7).toArray().at(12).toString(), QStringLiteral("1"));
        // None of the three exports may have shown a message.
        QCOMPARE(msgs.texts(), QStringList());

        const QString pdf = dir->file("r.pdf");
        // Must be set before the click, so that the print goes to this file; cleanup() clears it
        // again.
        GridPrinter::setPdfOutput(pdf);
        w->bt_print->click();
        const QString text = pdfText(pdf);
        // The PDF's text layer spells some characters (月, 人, 一) by their radicals.
        QVERIFY2(text.contains(QStringLiteral("2024年5")), qPrintable(text));
        // Searched without the leading 一, and "来访" below without 人次, because of those characters.
        QVERIFY(text.contains(QStringLiteral("级护理")));
        QVERIFY(text.contains(QStringLiteral("数量")));
        QVERIFY(text.contains(QStringLiteral("来访")));
    }
};

ARDVALE_TEST_MAIN(TestPeriodStatistics)
#include "test_period_statistics.moc"
