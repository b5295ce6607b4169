/*
 * Checks SolarToLunar, which turns a solar date into lunar year, month, day and leap flag, over
 * the days its year table covers, 8 February 1921 to 10 February 2051. Rows of known dates pin
 * single results; two loops then check that the days join up without a gap and that the result
 * matches LunarDateCode on the days both cover. The table itself is checked by size, by total
 * length and by sample entries, and LunarStatusText by the text it builds.
 */
#include "calendar/LunarEngine.h"
#include "calendar/LunarTables.h"
#include "calendar/SolarLunar.h"

#include <QTest>

#include <cstdlib>

class TestSolarLunar : public QObject
{
    Q_OBJECT

private slots:
    void converts_data();
    void converts();
    void outsideTheTable_data();
    void outsideTheTable();
    void tableBounds();
    void yearTableRows_data();
    void yearTableRows();
    void newYearsAndLeapMonths_data();
    void newYearsAndLeapMonths();
    void everyDayFollowsTheDayBefore();
    void agreesWithEngineEveryDay();
    void statusText_data();
    void statusText();
};

// The year returned is the lunar one, so a date before the new year belongs to the year before: 11
// February 2021 is day 30 of month 12 of 2020. In 1922 the fifth month ends on 24 June, the leap
// fifth takes the next 29 days, and 25 July is day 2 of the sixth.
void TestSolarLunar::converts_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("leap");
    QTest::newRow("first day of the table") << QDate(1921, 2, 8) << 1921 << 1 << 1 << 0;
    QTest::newRow("last day of lunar 2020") << QDate(2021, 2, 11) << 2020 << 12 << 30 << 0;
    QTest::newRow("first day of lunar 2021") << QDate(2021, 2, 12) << 2021 << 1 << 1 << 0;
    QTest::newRow("1922 fifth month's last day") << QDate(1922, 6, 24) << 1922 << 5 << 29 << 0;
    QTest::newRow("1922 leap fifth month") << QDate(1922, 6, 26) << 1922 << 5 << 2 << 1;
    QTest::newRow("1922 month after the leap") << QDate(1922, 7, 25) << 1922 << 6 << 2 << 0;
    QTest::newRow("29 February 2000") << QDate(2000, 2, 29) << 2000 << 1 << 25 << 0;
    QTest::newRow("1 March 2000") << QDate(2000, 3, 1) << 2000 << 1 << 26 << 0;
    QTest::newRow("1 February 2003") << QDate(2003, 2, 1) << 2003 << 1 << 1 << 0;
    QTest::newRow("leap fourth month 2020") << QDate(2020, 5, 23) << 2020 << 4 << 1 << 1;
    QTest::newRow("leap 11th month 2033") << QDate(2033, 12, 22) << 2033 << 11 << 1 << 1;
    QTest::newRow("leap 11th month into 2034") << QDate(2034, 1, 1) << 2033 << 11 << 11 << 1;
    QTest::newRow("eve of 2025") << QDate(2025, 1, 28) << 2024 << 12 << 29 << 0;
    QTest::newRow("leap sixth month 2025") << QDate(2025, 7, 25) << 2025 << 6 << 1 << 1;
    QTest::newRow("last day of 2049") << QDate(2049, 12, 31) << 2049 << 12 << 7 << 0;
    QTest::newRow("new year 2050") << QDate(2050, 1, 23) << 2050 << 1 << 1 << 0;
    QTest::newRow("leap third month 2050") << QDate(2050, 4, 21) << 2050 << 3 << 1 << 1;
    QTest::newRow("last day of the table") << QDate(2051, 2, 10) << 2050 << 12 << 29 << 0;
}

void TestSolarLunar::converts()
{
    QFETCH(QDate, date);
    // No valid result is -1, so an output left unwritten fails its check.
    int y = -1, m = -1, d = -1, leap = -1;
    QVERIFY(SolarToLunar(date.year(), date.month(), date.day(), y, m, d, leap));
    QTEST(y, "year");
    QTEST(m, "month");
    QTEST(d, "day");
    QTEST(leap, "leap");
}

void TestSolarLunar::outsideTheTable_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("day before the table") << 1921 << 2 << 7;
    QTest::newRow("1 January 1921") << 1921 << 1 << 1;
    QTest::newRow("1900") << 1900 << 6 << 1;
    QTest::newRow("day after the table") << 2051 << 2 << 11;
    QTest::newRow("2099") << 2099 << 12 << 31;
    QTest::newRow("far future") << 9999 << 12 << 31;
    QTest::newRow("month 0") << 2000 << 0 << 1;
    QTest::newRow("month 13") << 2000 << 13 << 1;
}

void TestSolarLunar::outsideTheTable()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    int y, m, d, leap;
    QVERIFY(!SolarToLunar(year, month, day, y, m, d, leap));
}

void TestSolarLunar::tableBounds()
{
    QCOMPARE(SolarToLunarFirstDay(), QDate(1921, 2, 8));
    QCOMPARE(SolarToLunarLastDay(), QDate(2051, 2, 10));
    // The lunar years 1921 to 2020 alone cover 36529 days.
    int days = 0;
    for (int i = 0; i < 100; ++i) {
        // A set bit stands for a month of 30 days, a clear one for 29, and an entry of 0xFFF or
        // more counts as 13 months. 1921, 0xA4B, has 6 bits set: 12 * 29 + 6 = 354 days. 1922,
        // 0x5164B, has 7 set in its low 13 bits: 13 * 29 + 7 = 384 days.
        const std::uint32_t e = LunarTables::kYearTable[i];
        const int count = e >= 0xFFF ? 13 : 12;
        for (int b = 0; b < count; ++b)
            days += (e >> b) & 1 ? 30 : 29;
    }
    // 36529 days after 8 February 1921 is 12 February 2021, the day converts expects as the first
    // of lunar 2021.
    QCOMPARE(days, 36529);
    QCOMPARE(int(std::size(LunarTables::kYearTable)), 2050 - 1921 + 1);
}

void TestSolarLunar::yearTableRows_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<uint>("entry");
    QTest::newRow("1921") << 1921 << 0xA4Bu;
    QTest::newRow("1922") << 1922 << 0x5164Bu;
    QTest::newRow("1923") << 1923 << 0x6A5u;
    QTest::newRow("2019") << 2019 << 0xA93u;
    QTest::newRow("2020") << 2020 << 0x40E95u;
}

void TestSolarLunar::yearTableRows()
{
    QFETCH(int, year);
    QFETCH(uint, entry);
    QCOMPARE(uint(LunarTables::kYearTable[year - LunarTables::kYearTableFirst]), entry);
}

// New-year days and leap months of the published calendar.
void TestSolarLunar::newYearsAndLeapMonths_data()
{
    QTest::addColumn<QDate>("newYear");
    QTest::addColumn<int>("leapMonth");
    QTest::newRow("1949") << QDate(1949, 1, 29) << 7;
    QTest::newRow("1984") << QDate(1984, 2, 2) << 10;
    QTest::newRow("2000") << QDate(2000, 2, 5) << 0;
    QTest::newRow("2023") << QDate(2023, 1, 22) << 2;
    QTest::newRow("2025") << QDate(2025, 1, 29) << 6;
    QTest::newRow("2026") << QDate(2026, 2, 17) << 0;
    QTest::newRow("2030") << QDate(2030, 2, 3) << 0;
    QTest::newRow("2033") << QDate(2033, 1, 31) << 11;
    QTest::newRow("2040") << QDate(2040, 2, 12) << 0;
    QTest::newRow("2049") << QDate(2049, 2, 2) << 0;
    QTest::newRow("2050") << QDate(2050, 1, 23) << 3;
}

// Tests the turn of the year from both sides: the given day must be day 1 of month 1, and the day
// before must lie in month 12 of the previous lunar year. The day number of the eve is not
// compared, since it can be 29 or 30.
void TestSolarLunar::newYearsAndLeapMonths()
{
    QFETCH(QDate, newYear);
    QFETCH(int, leapMonth);
    int y, m, d, leap;
    QVERIFY(SolarToLunar(newYear.year(), newYear.month(), newYear.day(), y, m, d, leap));
    QCOMPARE(y, newYear.year());
    QCOMPARE(m * 100 + d, 101);
    const QDate eve = newYear.addDays(-1);
    QVERIFY(SolarToLunar(eve.year(), eve.month(), eve.day(), y, m, d, leap));
    QCOMPARE(y, newYear.year() - 1);
    QCOMPARE(m, 12);
    // The bits from 16 up hold the number of the leap month, 0 for none: 0x5164B for 1922 gives 5.
    QCOMPARE(uint(LunarTables::kYearTable[newYear.year() - 1921] >> 16), uint(leapMonth));
}

// Day by day the lunar date goes on by one, or a month of 29 or 30 days ends
// and the next begins: a leap month after the month of its number, month 1
// of a new year after month 12.
void TestSolarLunar::everyDayFollowsTheDayBefore()
{
    int py, pm, pd, pl;
    QDate day = SolarToLunarFirstDay();
    QVERIFY(SolarToLunar(day.year(), day.month(), day.day(), py, pm, pd, pl));
    int months = 0;
    for (day = day.addDays(1); day <= SolarToLunarLastDay(); day = day.addDays(1)) {
        int y, m, d, l;
        QVERIFY2(SolarToLunar(day.year(), day.month(), day.day(), y, m, d, l),
                 qPrintable(day.toString(Qt::ISODate)));
        if (d == pd + 1) {
            QVERIFY(y == py && m == pm && l == pl);
        } else {
            QVERIFY2(d == 1 && (pd == 29 || pd == 30), qPrintable(day.toString(Qt::ISODate)));
            ++months;
            // A leap month keeps the year and number of the month before it, which must itself be
            // plain. Another month takes the next number, also after a leap month, so leap 5 is
            // followed by 6. The year may change only where month 1 follows month 12.
            if (l == 1)
                QVERIFY(y == py && m == pm && pl == 0);
            else if (m == 1)
                QVERIFY(y == py + 1 && pm == 12);
            else
                QVERIFY(y == py && m == pm + 1);
        }
        py = y, pm = m, pd = d, pl = l;
    }
    QCOMPARE(py, 2050);
    // The 130 lunar years have 1560 months without the leap ones, and the first month is not
    // counted, so passing 1600 takes at least 42 leap months.
    QVERIFY(months > 1600);
}

// Two tables of different layout give the same lunar date on every day they share.
void TestSolarLunar::agreesWithEngineEveryDay()
{
    int checked = 0;
    // The shared stretch starts with the first day of the year table and ends with the last day of
    // the engine, as LunarDateCode gives 0 for 1 January 2051.
    for (QDate day(1921, 2, 8); day <= QDate(2050, 12, 31); day = day.addDays(1)) {
        int y, m, d, leap;
        QVERIFY(SolarToLunar(day.year(), day.month(), day.day(), y, m, d, leap));
        const int code = LunarDateCode(day);
        // Rebuilds the engine's signed code from the outputs: leap month 4, day 1 becomes -401.
        // QFAIL ends the test at the first day that differs.
        if (code != (leap ? -1 : 1) * (m * 100 + d))
            QFAIL(qPrintable(QStringLiteral("%1: table %2-%3%4, engine %5")
                                 .arg(day.toString(Qt::ISODate))
                                 .arg(m).arg(d).arg(leap ? " leap" : "").arg(code)));
        ++checked;
    }
    QCOMPARE(checked, int(QDate(1921, 2, 8).daysTo(QDate(2050, 12, 31))) + 1);
}

// The text follows the lunar year, so 1 January 2020 still reads 猪年. A two-character month such as
// 正月 has three spaces before it, a three-character one such as 十二月 has one. A leap month is not
// marked, unlike in LunarMonthName, which gives 闰四 for 23 May 2020.
void TestSolarLunar::statusText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("first of the goat year") << QDate(2003, 2, 1) << QStringLiteral("癸未 羊年   正月初一");
    QTest::newRow("12th month, day 7") << QDate(2020, 1, 1) << QStringLiteral("己亥 猪年 十二月初七");
    QTest::newRow("leap month named as its month") << QDate(2020, 5, 23) << QStringLiteral("庚子 鼠年   四月初一");
    QTest::newRow("11th month, day 18") << QDate(2021, 1, 1) << QStringLiteral("庚子 鼠年 十一月十八");
    QTest::newRow("day 30") << QDate(2021, 2, 11) << QStringLiteral("庚子 鼠年 十二月三十");
    QTest::newRow("day 10") << QDate(2003, 2, 10) << QStringLiteral("癸未 羊年   正月初十");
    QTest::newRow("day 15, tenth month") << QDate(2019, 11, 11) << QStringLiteral("己亥 猪年   十月十五");
    QTest::newRow("day 20") << QDate(2003, 2, 20) << QStringLiteral("癸未 羊年   正月二十");
    QTest::newRow("day 21") << QDate(2003, 2, 21) << QStringLiteral("癸未 羊年   正月廿一");
    QTest::newRow("day 29") << QDate(2025, 1, 28) << QStringLiteral("甲辰 龙年 十二月廿九");
    QTest::newRow("first year of the table") << QDate(1921, 2, 8) << QStringLiteral("辛酉 鸡年   正月初一");
    QTest::newRow("last year of the table") << QDate(2050, 12, 31) << QStringLiteral("庚午 马年 十一月十八");
    QTest::newRow("before the table") << QDate(1921, 2, 7) << QString();
    QTest::newRow("after the table") << QDate(2051, 2, 11) << QString();
    QTest::newRow("no date") << QDate() << QString();
}

void TestSolarLunar::statusText()
{
    QFETCH(QDate, date);
    QTEST(LunarStatusText(date), "text");
}

QTEST_MAIN(TestSolarLunar)
#include "test_solarlunar.moc"
