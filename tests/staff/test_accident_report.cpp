// The accident report, opened through its menu registration: which accidents
// a month or an ISO week holds (by the day they were registered) on a pinned
// clock at year ends, the two rows of each accident with their spans and
// shaded labels, the company name, and the preview, print and the three
// exports read back by programs of their own.
#include "HomeFixture.h"
#include "GridHands.h"
#include "ListTestUtil.h"
#include "core/Clock.h"
#include "shell/WindowRegistry.h"
#include "staff/AccidentReport.h"
#include "ui/GridPrinter.h"
#include "ui/LineGrid.h"
#include "ui/PeriodChooser.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

namespace {
std::unique_ptr<TFaccident> openReport() { return openTab<TFaccident>(QStringLiteral("事故统计")); }

qint64 addAccident(const QString &name, const QString &happened, int type, const QString &registered,
                   const QString &duty = QStringLiteral("王秀兰"), const QString &cause = QStringLiteral("起身时碰伤"))
{
    return DM.insert("insert into accident_record(elder_id,elder_name,con_code,tend_date,health_memo,tend_memo,duty_man,"
                     "input_id,input_date) values(1,:n,'HT001',:d,:t,:c,:m,1,:i)",
                     {{":n", name}, {":d", happened}, {":t", type}, {":c", cause}, {":m", duty}, {":i", registered}});
}

// The residents named in the report, top to bottom.
QStringList namesShown(const LineGrid *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); r += 2)
        out << g->text(r, 13);
    return out;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    if (p.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}
}

class TestAccidentReport : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Accidents registered around two year ends. Weeks are ISO weeks of their
    // week-year: 1 January 2027 lies in week 53 of 2026, 29 December 2025 in
    // week 1 of 2026; the report counts by the day of registration.
    void periodsAtYearEnds_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("weeks");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("month of 1 January 2027") << QDate(2027, 1, 1) << false << "2027年1月" << QStringList{"丙", "丁", "庚"};
        QTest::newRow("week 53 of 2026 holds 1 January 2027") << QDate(2027, 1, 1) << true << "2026年53周"
                                                              << QStringList{"乙", "丙", "丁"};
        QTest::newRow("December 2026") << QDate(2026, 12, 31) << false << "2026年12月" << QStringList{"甲", "乙"};
        QTest::newRow("29 December 2025 in week 1 of 2026") << QDate(2025, 12, 29) << true << "2026年1周"
                                                            << QStringList{"戊", "己"};
        QTest::newRow("December 2025 stops at its last day") << QDate(2025, 12, 31) << false << "2025年12月"
                                                             << QStringList{"戊"};
    }
    void periodsAtYearEnds()
    {
        QFETCH(QDate, today);
        QFETCH(bool, weeks);
        QFETCH(QString, title);
        QFETCH(QStringList, names);
        Clock::setFixed(QDateTime(today, QTime(10, 0)));
        TestProgramDir dir;
        addAccident("甲", "2026-12-27 08:00:00", 1, "2026-12-27 23:59:59.999");
        addAccident("乙", "2026-12-20 08:00:00", 2, "2026-12-28 00:00:00.000");
        addAccident("丙", "2026-12-31 21:00:00", 3, "2027-01-01 09:00:00.000");
        addAccident("丁", "2027-01-03 08:00:00", 4, "2027-01-03 18:00:00.000");
        addAccident("庚", "2027-01-04 08:00:00", 4, "2027-01-04 00:00:00.000");
        addAccident("戊", "2025-12-29 08:00:00", 0, "2025-12-29 08:00:00.000");
        addAccident("己", "2026-01-04 08:00:00", 0, "2026-01-04 20:00:00.000");
        auto w = openReport();
        QVERIFY(w);
        if (weeks) {
            // The subtitle names what the grid holds: the month, until 统计 counts the week.
            const QString month = w->l_subtitle->text();
            w->period->chooseKind(PeriodChooser::Kind::Week);
            QCOMPARE(w->l_subtitle->text(), month);
            click([&] { w->sb_count->click(); });
        }
        QCOMPARE(w->l_subtitle->text(), title);
        QCOMPARE(namesShown(w->grid), names);
        QCOMPARE(w->grid->rowCount(), 2 * names.size());
    }

    // A week-year with 52 weeks offers no week 53, and the report of its last
    // week ends on the Sunday before the next year's week 1.
    void lastWeekOfA52WeekYear()
    {
        Clock::setFixed(QDateTime(QDate(2027, 12, 31), QTime(10, 0)));
        TestProgramDir dir;
        addAccident("甲", "2027-12-26 08:00:00", 1, "2027-12-26 10:00:00.000");
        addAccident("乙", "2027-12-27 08:00:00", 1, "2027-12-27 10:00:00.000");
        addAccident("丙", "2028-01-02 08:00:00", 1, "2028-01-02 10:00:00.000");
        auto w = openReport();
        w->period->chooseKind(PeriodChooser::Kind::Week);
        QCOMPARE(w->period->periodCombo()->count(), 52);
        QVERIFY(!w->period->choosePeriod(53));
        click([&] { w->sb_count->click(); });
        QCOMPARE(w->l_subtitle->text(), QStringLiteral("2027年52周"));
        QCOMPARE(namesShown(w->grid), (QStringList{"乙", "丙"}));
    }

    // Each accident is two rows: labels on the button face, values spanning
    // two columns, the cause across the rest; a type off the list reads 其他;
    // an accident of last month registered today is this month's.
    void twoRowsPerAccident()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        TestProgramDir dir;
        addAccident("张德明", "2026-11-28 21:05:00", -1, "2026-12-17 08:00:00.000", "王秀兰,陈静", "夜间起身滑倒");
        addAccident("李桂芝", "2026-12-02 07:00:00", 2, "2026-12-02 09:00:00.000");
        auto w = openReport();
        LineGrid *g = w->grid;
        QCOMPARE(g->rowCount(), 4);
        QStringList first, second;
        for (int c = 0; c < TFaccident::Columns; ++c) {
            first << g->text(0, c);
            second << g->text(1, c);
        }
        QCOMPARE(first, (QStringList{"养老院", "康乐养老院", "", "发生时间", "2026-11-28 21:05:00", "", "事故类型", "其他", "",
                                     "责任人", "王秀兰,陈静", "", "老人", "张德明", ""}));
        QCOMPARE(second.first(), QStringLiteral("备注"));
        QCOMPARE(second.at(1), QStringLiteral("夜间起身滑倒"));
        QCOMPARE(g->text(2, 7), QStringLiteral("烫伤"));
        QTableView *v = g->view();
        for (int c : {1, 4, 7, 10, 13})
            QCOMPARE(v->columnSpan(0, c), 2);
        QCOMPARE(v->columnSpan(0, 0), 1);
        QCOMPARE(v->columnSpan(1, 1), 14);
        const QColor face = w->palette().color(QPalette::Button);
        for (int c : {0, 3, 6, 9, 12})
            QCOMPARE(g->model()->index(0, c).data(Qt::BackgroundRole).value<QColor>(), face);
        QCOMPARE(g->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), face);
        QVERIFY(!g->model()->index(0, 1).data(Qt::BackgroundRole).isValid());
        QVERIFY(g->model()->flags(g->model()->index(0, 4)) & Qt::ItemIsEditable);

        // Last month's report does not hold the accident registered today.
        w->period->choosePeriod(11);
        click([&] { w->sb_count->click(); });
        QCOMPARE(g->rowCount(), 0);
    }

    // Without a company name the company cells stay empty; a correction typed
    // on screen is never stored, and 统计 puts the stored values back.
    void companyNameAndCorrections()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        TestProgramDir dir;
        DM.execute("delete from dict_sysparam where name='company_name'");
        addAccident("张德明", "2026-12-16 21:05:00", 1, "2026-12-16 22:00:00.000");
        const QStringList before = rt::snapshot({"accident_record"});
        auto w = openReport();
        QCOMPARE(w->grid->text(0, 1), QString());
        QVERIFY(editLine(w->grid, 0, 13, QStringLiteral("张德明老人")));
        QCOMPARE(w->grid->text(0, 13), QStringLiteral("张德明老人"));
        QCOMPARE(rt::snapshot({"accident_record"}), before);
        click([&] { w->sb_count->click(); });
        QCOMPARE(w->grid->text(0, 13), QStringLiteral("张德明"));
    }

    // The report printed into a PDF holds what the grid shows; the preview
    // opens as "预览"; nothing of it writes a log row.
    void previewAndPrint()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        TestProgramDir dir;
        addAccident("张德明", "2026-12-16 21:05:00", 1, "2026-12-16 22:00:00.000", "王秀兰", "夜间起身滑倒");
        auto w = openReport();
        const QString pdf = dir.file("report.pdf");
        GridPrinter::setPdfOutput(pdf);
        QVERIFY(click([&] { w->sb_print->click(); }));
        GridPrinter::setPdfOutput(QString());
        // pdftotext may space out glyphs and name some by their Kangxi radical
        // (⽉ for 月, ⻣ for 骨); neither is the report's.
        const QString text = pdfText(pdf)
                                 .remove(QLatin1Char(' '))
                                 .normalized(QString::NormalizationForm_KC)
                                 .replace(QChar(0x2EE3), QChar(0x9AA8));
        // Each label whole on its line (none broken over two), beside its value.
        for (const char *s : {"事故统计", "2026年12月", "康乐养老院", "养老院", "发生时间", "2026-12-1621:05:00", "事故类型",
                              "骨折", "责任人", "王秀兰", "老人", "张德明", "备注", "夜间起身滑倒"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        QVERIFY(runModal([&] { w->sb_preview->click(); },
                         [&](QWidget *d) {
                             QCOMPARE(d->windowTitle(), QStringLiteral("预览"));
                             d->close();
                         }));
        QCOMPARE(DM.scalar("select count(*) from sys_op_log").toInt(), 0);
    }

    // The three exports, each read back by a reader of its own, hold every
    // accident's cells; a cancelled dialog writes nothing; none writes a log row.
    void exportsInThreeFormats()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        TestProgramDir dir;
        addAccident("张德明", "2026-12-16 21:05:00", 1, "2026-12-16 22:00:00.000", "王秀兰", "夜间起身滑倒");
        addAccident("李桂芝", "2026-12-02 07:00:00", -1, "2026-12-02 09:00:00.000", "陈静", "烫到手背");
        auto w = openReport();
        FileAnswers files;
        MessageLog box;
        files.paths.enqueue(QString());
        QVERIFY(!w->exportReport());
        QVERIFY(files.requests.value(0).proposed.endsWith(QStringLiteral("事故统计.xlsx")));

        files.paths.enqueue(dir.file("事故统计.xlsx"));
        QVERIFY(w->exportReport());
        const QJsonObject book = readXlsx(dir.file("事故统计.xlsx"));
        QStringList names, labels;
        for (const QJsonValue &row : book.value("rows").toArray()) {
            const QJsonArray cells = row.toArray();
            if (cells.size() > 13 && cells.at(12).toArray().at(1).toString() == QStringLiteral("老人"))
                names << cells.at(13).toArray().at(1).toString();
            if (!cells.isEmpty() && cells.at(0).isArray())
                labels << cells.at(0).toArray().at(1).toString();
        }
        QCOMPARE(names, (QStringList{"张德明", "李桂芝"}));
        QCOMPARE(labels.count(QStringLiteral("备注")), 2);

        files.paths.enqueue(dir.file("事故统计.odt"));
        QVERIFY(w->exportReport());
        const QString odt = run(QStringLiteral("odt2txt"), {dir.file("事故统计.odt")});
        QCOMPARE(odt.count(QStringLiteral("康乐养老院")), 2);
        QCOMPARE(odt.count(QStringLiteral("备注")), 2);
        for (const char *s : {"张德明", "李桂芝", "夜间起身滑倒", "烫到手背", "其他", "骨折"})
            QVERIFY2(odt.contains(QString::fromUtf8(s)), s);

        files.paths.enqueue(dir.file("事故统计.csv"));
        QVERIFY(w->exportReport());
        QFile csv(dir.file("事故统计.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(csv.read(3) == QByteArray("\xEF\xBB\xBF"));
        const QString rows = run(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import csv,sys\n"
                                                 "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig')))\n"
                                                 "print(sum(1 for r in rows if r and r[0]=='养老院'), "
                                                 "'|'.join(r[13] for r in rows if len(r)>13 and r[12]=='老人'))"),
                                  dir.file("事故统计.csv")});
        QCOMPARE(rows.trimmed(), QStringLiteral("2 张德明|李桂芝"));
        QCOMPARE(DM.scalar("select count(*) from sys_op_log").toInt(), 0);
    }
};

ARDVALE_TEST_MAIN(TestAccidentReport)
#include "test_accident_report.moc"
