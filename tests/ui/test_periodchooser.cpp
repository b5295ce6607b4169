#include "TestSupport.h"
#include "core/Clock.h"
#include "ui/PeriodChooser.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>

using Kind = Periods::Kind;

namespace {
QStringList comboTexts(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

QStringList numbered(int last, const QString &unit)
{
    QStringList out;
    for (int n = 1; n <= last; ++n)
        out << QString::number(n) + unit;
    return out;
}

void pin(const QDate &day)
{
    Clock::setFixed(QDateTime(day, QTime(10, 30)));
}
} // namespace

class TestPeriodChooser : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Clock::setFixed(QDateTime()); }

    // What the operator sees on a pinned day after choosing "月" or "周" in the
    // combo: the year, the list, the chosen period and the pickers' range.
    void kindShowsThePeriodsUpToToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("kindIndex"); // 0 "月", 1 "周"
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // 1 January 2027 is a Friday in ISO week 53 of 2026.
        QTest::newRow("2027-01-01 月") << QDate(2027, 1, 1) << 0 << 2027 << numbered(1, "月") << "2027年1月"
                                       << QDate(2027, 1, 1) << QDate(2027, 1, 31);
        QTest::newRow("2027-01-01 周") << QDate(2027, 1, 1) << 1 << 2026 << numbered(53, "周") << "2026年53周"
                                       << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        // 29 December 2025 is the Monday of ISO week 1 of 2026.
        QTest::newRow("2025-12-29 月") << QDate(2025, 12, 29) << 0 << 2025 << numbered(12, "月") << "2025年12月"
                                       << QDate(2025, 12, 1) << QDate(2025, 12, 31);
        QTest::newRow("2025-12-29 周") << QDate(2025, 12, 29) << 1 << 2026 << numbered(1, "周") << "2026年1周"
                                       << QDate(2025, 12, 29) << QDate(2026, 1, 4);
        // A Sunday closes its week; 29 February closes its month.
        QTest::newRow("2024-02-29 月") << QDate(2024, 2, 29) << 0 << 2024 << numbered(2, "月") << "2024年2月"
                                       << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("2024-03-03 周 Sunday") << QDate(2024, 3, 3) << 1 << 2024 << numbered(9, "周") << "2024年9周"
                                              << QDate(2024, 2, 26) << QDate(2024, 3, 3);
        // 3 January 2021 is a Sunday in week 53 of 2020.
        QTest::newRow("2021-01-03 周") << QDate(2021, 1, 3) << 1 << 2020 << numbered(53, "周") << "2020年53周"
                                       << QDate(2020, 12, 28) << QDate(2021, 1, 3);
        // 31 December 2024 is a Tuesday in week 1 of 2025.
        QTest::newRow("2024-12-31 周") << QDate(2024, 12, 31) << 1 << 2025 << numbered(1, "周") << "2025年1周"
                                       << QDate(2024, 12, 30) << QDate(2025, 1, 5);
    }
    void kindShowsThePeriodsUpToToday()
    {
        QFETCH(QDate, today);
        QFETCH(int, kindIndex);
        pin(today);
        PeriodChooser chooser;
        QSignalSpy chosen(&chooser, &PeriodChooser::periodChosen);
        // Start on the other kind, so the combo's choice is what fills the list.
        chooser.chooseKind(kindIndex == 0 ? Kind::Week : Kind::Month);
        chooser.kindCombo()->setCurrentIndex(kindIndex);
        emit chooser.kindCombo()->activated(kindIndex);

        QTEST(chooser.year(), "year");
        QTEST(chooser.yearEdit()->text().toInt(), "year");
        QTEST(comboTexts(chooser.periodCombo()), "list");
        QCOMPARE(chooser.periodText(), comboTexts(chooser.periodCombo()).constLast());
        QTEST(chooser.title(), "title");
        QTEST(chooser.from(), "from");
        QTEST(chooser.to(), "to");
        QTEST(chooser.fromEdit()->date(), "from");
        QVERIFY(chooser.from() <= today && today <= chooser.to());
        QCOMPARE(chosen.count(), 2);
    }

    // Picking a period from the list sets its range in the year shown; the list
    // of a week-year that has 53 weeks reaches its last week across the new year.
    void pickingAPeriodSetsItsRange_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("kindIndex");
        QTest::addColumn<int>("number");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("week 1 of 2026") << QDate(2027, 1, 1) << 1 << 1 << QDate(2025, 12, 29) << QDate(2026, 1, 4);
        QTest::newRow("week 52 of 2026") << QDate(2027, 1, 1) << 1 << 52 << QDate(2026, 12, 21) << QDate(2026, 12, 27);
        QTest::newRow("week 53 of 2026") << QDate(2027, 1, 1) << 1 << 53 << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        QTest::newRow("week 9 of 2024") << QDate(2024, 6, 1) << 1 << 9 << QDate(2024, 2, 26) << QDate(2024, 3, 3);
        QTest::newRow("February 2024") << QDate(2024, 6, 1) << 0 << 2 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("February 2025") << QDate(2025, 12, 29) << 0 << 2 << QDate(2025, 2, 1) << QDate(2025, 2, 28);
        QTest::newRow("December 2025") << QDate(2025, 12, 29) << 0 << 12 << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    }
    void pickingAPeriodSetsItsRange()
    {
        QFETCH(QDate, today);
        QFETCH(int, kindIndex);
        QFETCH(int, number);
        pin(today);
        PeriodChooser chooser;
        chooser.chooseKind(kindIndex == 0 ? Kind::Month : Kind::Week);
        QSignalSpy range(&chooser, &PeriodChooser::rangeChanged);
        chooser.periodCombo()->setCurrentIndex(number - 1);
        emit chooser.periodCombo()->activated(number - 1);
        QCOMPARE(chooser.number(), number);
        QTEST(chooser.from(), "from");
        QTEST(chooser.to(), "to");
        QCOMPARE(range.count(), 1);
        QCOMPARE(range.constFirst().at(0).toDate(), chooser.from());
    }

    // No list on any day of eight years names a week its year does not have,
    // and every week listed is the ISO week of its own Monday and Sunday.
    void listsNeverNameAWeekTheYearHasNot()
    {
        for (QDate day(2019, 12, 20); day <= QDate(2028, 1, 10); day = day.addDays(1)) {
            const int year = Periods::yearOf(Kind::Week, day);
            const QStringList weeks = Periods::texts(Kind::Week, year, day);
            QVERIFY2(!weeks.isEmpty(), qPrintable(day.toString(Qt::ISODate)));
            for (int n = 1; n <= weeks.size(); ++n) {
                QCOMPARE(weeks.at(n - 1), QString::number(n) + QStringLiteral("周"));
                const auto r = Periods::range(Kind::Week, year, n);
                int mondayYear = 0, sundayYear = 0;
                QCOMPARE(r.first.weekNumber(&mondayYear), n);
                QCOMPARE(r.second.weekNumber(&sundayYear), n);
                QCOMPARE(mondayYear, year);
                QCOMPARE(sundayYear, year);
                QCOMPARE(r.first.dayOfWeek(), 1);
                QCOMPARE(r.first.daysTo(r.second), 6);
            }
            // Today's week is the last one listed.
            const auto last = Periods::range(Kind::Week, year, int(weeks.size()));
            QVERIFY2(last.first <= day && day <= last.second, qPrintable(day.toString(Qt::ISODate)));
        }
        // A past year lists all its weeks and no more.
        const QDate today(2027, 6, 1);
        QCOMPARE(Periods::texts(Kind::Week, 2026, today).size(), 53);
        QCOMPARE(Periods::texts(Kind::Week, 2025, today).size(), 52);
        QCOMPARE(Periods::texts(Kind::Week, 2020, today).size(), 53);
        QCOMPARE(Periods::texts(Kind::Week, 2028, today).size(), 0);
        QVERIFY(!Periods::range(Kind::Week, 2025, 53).first.isValid());
        QVERIFY(!Periods::range(Kind::Month, 2025, 13).first.isValid());
    }

    // A period the list does not hold is refused and leaves the choice as it was;
    // another year (where a window offers it) lists all its periods.
    void periodsOutsideTheListAreRefused()
    {
        pin(QDate(2025, 12, 29));
        PeriodChooser chooser;
        chooser.chooseKind(Kind::Week);
        QCOMPARE(chooser.periodCombo()->count(), 1);
        QVERIFY(!chooser.choosePeriod(2));
        QVERIFY(!chooser.choosePeriod(53));
        QCOMPARE(chooser.title(), QStringLiteral("2026年1周"));
        QCOMPARE(chooser.from(), QDate(2025, 12, 29));

        QVERIFY(!chooser.setYear(2027));
        QCOMPARE(chooser.year(), 2026);
        QVERIFY(chooser.setYear(2025));
        QCOMPARE(comboTexts(chooser.periodCombo()), numbered(52, "周"));
        QCOMPARE(chooser.title(), QStringLiteral("2025年52周"));
        QCOMPARE(chooser.from(), QDate(2025, 12, 22));
        QCOMPARE(chooser.to(), QDate(2025, 12, 28));

        // The year is read-only unless the window lets the operator type it.
        QVERIFY(chooser.yearEdit()->isReadOnly());
        chooser.setYearEditable(true);
        chooser.yearEdit()->setText(QStringLiteral("2020"));
        emit chooser.yearEdit()->editingFinished();
        QCOMPARE(chooser.year(), 2020);
        QCOMPARE(chooser.periodCombo()->count(), 53);
        chooser.yearEdit()->setText(QStringLiteral("2030"));
        emit chooser.yearEdit()->editingFinished();
        QCOMPARE(chooser.year(), 2020);
        QCOMPARE(chooser.yearEdit()->text(), QStringLiteral("2020"));
    }

    // The pickers stay editable by hand: the range follows them, the period stays.
    void pickersEditedByHand()
    {
        pin(QDate(2024, 5, 20));
        PeriodChooser chooser;
        QCOMPARE(chooser.title(), QStringLiteral("2024年5月"));
        QCOMPARE(chooser.from(), QDate(2024, 5, 1));
        QCOMPARE(chooser.to(), QDate(2024, 5, 31));
        QSignalSpy range(&chooser, &PeriodChooser::rangeChanged);
        QSignalSpy chosen(&chooser, &PeriodChooser::periodChosen);
        chooser.fromEdit()->setDate(QDate(2024, 5, 10));
        QCOMPARE(range.count(), 1);
        QCOMPARE(chooser.from(), QDate(2024, 5, 10));
        QCOMPARE(chooser.to(), QDate(2024, 5, 31));
        QCOMPARE(chooser.title(), QStringLiteral("2024年5月"));
        QCOMPARE(chosen.count(), 0);
    }
};

ARDVALE_TEST_MAIN(TestPeriodChooser)
#include "test_periodchooser.moc"
