/*
 * Checks the lunar calendar functions against known dates and against rules that must hold through
 * the years 1901 to 2050. Qt Test runs each _data slot before the slot of the same name, which is
 * then called once per row; two further tests walk the calendar day by day and need no rows. Some
 * rows pin raw table bytes, so a wrong entry shows up apart from an error in the functions.
 */
#include "calendar/LunarEngine.h"
#include "calendar/LunarTables.h"

#include <QTest>

#include <array>
#include <cstdlib>

using Row4 = std::array<int, 4>;
using Row12 = std::array<int, 12>;
// Qt Test carries row values in a QVariant, which needs the type registered. The macro takes one
// argument, so it gets the alias: the comma inside the std::array type would split it in two.
Q_DECLARE_METATYPE(Row4)
Q_DECLARE_METATYPE(Row12)

class TestLunarEngine : public QObject
{
    Q_OBJECT

private slots:
    void tableRows_data();
    void tableRows();
    void solarTermRows_data();
    void solarTermRows();
    void dateCodes_data();
    void dateCodes();
    void everyDayFollowsTheDayBefore();
    void lunarFestivals_data();
    void lunarFestivals();
    void zodiac_data();
    void zodiac();
    void solarTerms_data();
    void solarTerms();
    void everyYearHasItsTwentyFourTerms();
    void calendarFestivals_data();
    void calendarFestivals();
    void constellations_data();
    void constellations();
    void outsideTheRange_data();
    void outsideTheRange();
};

void TestLunarEngine::tableRows_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<Row4>("bytes");
    QTest::newRow("1901") << 1901 << Row4{0x0B, 0x52, 0xBA, 0x00};
    QTest::newRow("2020") << 2020 << Row4{0x87, 0xBA, 0x55, 0x04};
    QTest::newRow("2021") << 2021 << Row4{0x12, 0x5A, 0xAA, 0x00};
    QTest::newRow("2033") << 2033 << Row4{0x81, 0xA5, 0x75, 0x0B};
    QTest::newRow("2050") << 2050 << Row4{0x88, 0x2A, 0xD8, 0x03};
}

void TestLunarEngine::tableRows()
{
    QFETCH(int, year);
    QFETCH(Row4, bytes);
    // The table's first row belongs to kEngineFirstYear, so a year below that constant would read
    // before the table.
    const auto &row = LunarTables::kLunarYears[year - LunarTables::kEngineFirstYear];
    for (int i = 0; i < 4; ++i)
        QCOMPARE(int(row[i]), bytes[i]);
}

void TestLunarEngine::solarTermRows_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<Row12>("bytes");
    QTest::newRow("1901") << 1901
                          << Row12{0x96, 0xB4, 0x96, 0xA6, 0x97, 0x97, 0x78, 0x79, 0x79, 0x69, 0x78, 0x77};
    QTest::newRow("2020") << 2020
                          << Row12{0x95, 0xB4, 0xA5, 0xB4, 0xA5, 0xA6, 0x97, 0x87, 0x87, 0x78, 0x87, 0x86};
}

void TestLunarEngine::solarTermRows()
{
    QFETCH(int, year);
    QFETCH(Row12, bytes);
    const auto &row = LunarTables::kSolarTerms[year - LunarTables::kEngineFirstYear];
    for (int i = 0; i < 12; ++i)
        QCOMPARE(int(row[i]), bytes[i]);
}

// The code is lunar month times 100 plus day, negative in a leap month: 1207 is day 7 of the 12th
// month, -401 day 1 of the leap fourth month. The name of a leap month begins with 闰.
void TestLunarEngine::dateCodes_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::newRow("1 January 2020") << QDate(2020, 1, 1) << 1207 << "腊月" << "初七";
    QTest::newRow("leap fourth month") << QDate(2020, 5, 23) << -401 << "闰四" << "初一";
    QTest::newRow("1 January 2021") << QDate(2021, 1, 1) << 1118 << "冬月" << "十八";
    QTest::newRow("first day of the range") << QDate(1901, 1, 1) << 1111 << "冬月" << "十一";
    QTest::newRow("1 January 2033: day 1 of the 12th") << QDate(2033, 1, 1) << 1201 << "腊月" << "初一";
    QTest::newRow("leap 11th month begins") << QDate(2033, 12, 22) << -1101 << "闰冬" << "初一";
    // The leap month that began on 22 December 2033 runs on over the solar new year: 1 January is
    // ten days later, so day 11. The next two rows check its last day and the return to a positive
    // code.
    QTest::newRow("year opens in a leap month") << QDate(2034, 1, 1) << -1111 << "闰冬" << "十一";
    QTest::newRow("leap month's last day") << QDate(2034, 1, 19) << -1129 << "闰冬" << "廿九";
    QTest::newRow("month after the leap") << QDate(2034, 1, 20) << 1201 << "腊月" << "初一";
    QTest::newRow("day 20") << QDate(2020, 1, 14) << 1220 << "腊月" << "二十";
    QTest::newRow("day 30") << QDate(2021, 2, 11) << 1230 << "腊月" << "三十";
    QTest::newRow("leap fifth 1922") << QDate(1922, 6, 26) << -502 << "闰五" << "初二";
    QTest::newRow("last day of the range") << QDate(2050, 12, 31) << 1118 << "冬月" << "十八";
}

void TestLunarEngine::dateCodes()
{
    QFETCH(QDate, date);
    QTEST(LunarDateCode(date), "code");
    QTEST(LunarMonthName(date), "month");
    QTEST(LunarDayName(date), "day");
}

// Over the whole range each day goes on by one lunar day, or a month of 29 or
// 30 days ends and the next month begins: the leap month after the month of
// its number, otherwise the next number (12 followed by 1).
void TestLunarEngine::everyDayFollowsTheDayBefore()
{
    int prev = LunarDateCode(QDate(1901, 1, 1));
    for (QDate day(1901, 1, 2); day <= QDate(2050, 12, 31); day = day.addDays(1)) {
        const int code = LunarDateCode(day);
        // The sign is dropped before the split because % keeps the sign of its left side: -1101 %
        // 100 is -1, not 1.
        const int pm = std::abs(prev) / 100, pd = std::abs(prev) % 100;
        const int m = std::abs(code) / 100, d = std::abs(code) % 100;
        const char *where = qPrintable(day.toString(Qt::ISODate));
        if (d == pd + 1) {
            // Within a leap month the code counts downward, -1101 then -1102, so the step takes
            // the sign of prev. Comparing the whole code also holds month and sign unchanged.
            QVERIFY2(code == prev + (prev < 0 ? -1 : 1), where);
        } else {
            // A code of 0, the answer for a date outside the range, fails here because its day
            // part is not 1.
            QVERIFY2(d == 1 && (pd == 29 || pd == 30), where);
            // A leap month must follow a plain month of its own number, so two leap months never
            // stand in a row. A plain month takes the next number even after a leap one: -1129
            // gives 11 % 12 + 1 = 12, and 1230 gives 12 % 12 + 1 = 1.
            if (code < 0)
                QVERIFY2(prev > 0 && m == pm, where);
            else
                QVERIFY2(m == pm % 12 + 1, where);
        }
        prev = code;
    }
}

// New year's eve is the last day of the 12th month, whatever its length: in 2020 day 30 has the
// name and day 29 has none, in 2025 day 29 has it. Day 5 of the leap fifth month of 2009 stays
// empty, as the festival fell in the plain month.
void TestLunarEngine::lunarFestivals_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("festival");
    QTest::newRow("eve on day 30") << QDate(2020, 1, 24) << "除夕";
    QTest::newRow("spring festival") << QDate(2020, 1, 25) << "春节";
    QTest::newRow("eve on day 29") << QDate(2025, 1, 28) << "除夕";
    QTest::newRow("lantern") << QDate(2020, 2, 8) << "元宵节";
    QTest::newRow("dragon boat") << QDate(2009, 5, 28) << "端午节";
    QTest::newRow("leap fifth day 5 has none") << QDate(2009, 6, 27) << "";
    QTest::newRow("double seventh") << QDate(2020, 8, 25) << "七夕节";
    QTest::newRow("mid-autumn") << QDate(2020, 10, 1) << "中秋节";
    QTest::newRow("double ninth") << QDate(2020, 10, 25) << "重阳节";
    QTest::newRow("laba") << QDate(2020, 1, 2) << "腊八节";
    QTest::newRow("ordinary day") << QDate(2020, 1, 3) << "";
    QTest::newRow("day 29 of a 30-day 12th month") << QDate(2020, 1, 23) << "";
    QTest::newRow("last day of the range") << QDate(2050, 12, 31) << "";
}

void TestLunarEngine::lunarFestivals()
{
    QFETCH(QDate, date);
    QTEST(LunarFestivalName(date), "festival");
}

// The animal changes at the lunar new year, not on 1 January: 24 January 2020 still belongs to the
// pig, the 25th to the rat. It repeats every 12 years, so 1972 and 2020, 48 years apart, agree.
void TestLunarEngine::zodiac_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("animal");
    QTest::newRow("2020 before new year") << QDate(2020, 1, 24) << "亥猪";
    QTest::newRow("2020 new year") << QDate(2020, 1, 25) << "子鼠";
    QTest::newRow("2020 summer") << QDate(2020, 7, 1) << "子鼠";
    QTest::newRow("11th month in January") << QDate(2021, 1, 1) << "子鼠";
    QTest::newRow("2021 after new year") << QDate(2021, 2, 12) << "丑牛";
    QTest::newRow("1972") << QDate(1972, 6, 1) << "子鼠";
    QTest::newRow("1971") << QDate(1971, 6, 1) << "亥猪";
    QTest::newRow("1901 in the 11th month") << QDate(1901, 1, 1) << "子鼠";
    // This date lies before the lunar range, but a day in June is well past the new year, so the
    // solar year alone settles the animal.
    QTest::newRow("1900: no table needed") << QDate(1900, 6, 1) << "子鼠";
    QTest::newRow("2003 goat") << QDate(2003, 2, 1) << "未羊";
}

void TestLunarEngine::zodiac()
{
    QFETCH(QDate, date);
    QTEST(ZodiacYearName(date), "animal");
}

// Terms are numbered from 1 in January to 24 in December, two to a month, so month m holds 2m - 1
// and 2m: 20 March 2020 is 6. Index 0 and an empty name mean a day without a term.
void TestLunarEngine::solarTerms_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("minor cold 2020") << QDate(2020, 1, 6) << 1 << "小寒";
    QTest::newRow("major cold 2020") << QDate(2020, 1, 20) << 2 << "大寒";
    QTest::newRow("day before major cold") << QDate(2020, 1, 19) << 0 << "";
    QTest::newRow("start of spring 2020") << QDate(2020, 2, 4) << 3 << "立春";
    QTest::newRow("spring equinox 2020") << QDate(2020, 3, 20) << 6 << "春分";
    QTest::newRow("summer solstice 2020") << QDate(2020, 6, 21) << 12 << "夏至";
    QTest::newRow("winter solstice 2020") << QDate(2020, 12, 21) << 24 << "冬至";
    QTest::newRow("minor cold 1901") << QDate(1901, 1, 6) << 1 << "小寒";
    QTest::newRow("major cold 1901") << QDate(1901, 1, 21) << 2 << "大寒";
    QTest::newRow("winter solstice 2050") << QDate(2050, 12, 22) << 24 << "冬至";
    QTest::newRow("day 15 without a term") << QDate(2020, 1, 15) << 0 << "";
}

void TestLunarEngine::solarTerms()
{
    QFETCH(QDate, date);
    QTEST(SolarTermIndex(date.year(), date.month(), date.day()), "index");
    QTEST(SolarTermName(date), "name");
}

// Each day with a term must carry the number expected next, so a missing, repeated or swapped term
// breaks the match. After all 24 expected stands at 25, which also catches a missing last term.
void TestLunarEngine::everyYearHasItsTwentyFourTerms()
{
    for (int year = 1901; year <= 2050; ++year) {
        int expected = 1;
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            const int n = SolarTermIndex(year, day.month(), day.day());
            if (n != 0) {
                QVERIFY2(n == expected, qPrintable(day.toString(Qt::ISODate)));
                ++expected;
            }
        }
        QCOMPARE(expected, 25);
    }
}

void TestLunarEngine::calendarFestivals_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("festival");
    const struct { int m, d; const char *name; } fixed[] = {
        {1, 1, "元旦节"}, {2, 14, "情人节"}, {3, 8, "妇女节"}, {4, 1, "愚人节"},
        {5, 1, "劳动节"}, {5, 4, "青年节"}, {6, 1, "儿童节"}, {7, 1, "建党节"},
        {8, 1, "建军节"}, {9, 10, "教师节"}, {10, 1, "国庆节"}, {10, 6, "老人节"},
        {10, 31, "万圣节"}, {11, 8, "记者日"}, {12, 25, "圣诞节"}};
    for (const auto &f : fixed)
        QTest::addRow("%d-%d", f.m, f.d) << QDate(2020, f.m, f.d) << QString::fromUtf8(f.name);
    // The nth weekday of a month falls on days 7n - 6 to 7n: the second Sunday on the 8th to 14th,
    // the fourth Thursday on the 22nd to 28th. The 2023 and 2024 rows sit on those upper limits.
    QTest::newRow("second Sunday of May") << QDate(2020, 5, 10) << "母亲节";
    QTest::newRow("first Sunday of May") << QDate(2020, 5, 3) << "";
    QTest::newRow("third Sunday of May") << QDate(2020, 5, 17) << "";
    QTest::newRow("third Sunday of June") << QDate(2020, 6, 21) << "父亲节";
    QTest::newRow("fourth Thursday of November") << QDate(2020, 11, 26) << "感恩节";
    QTest::newRow("third Thursday of November") << QDate(2020, 11, 19) << "";
    QTest::newRow("mother's day on the 14th") << QDate(2023, 5, 14) << "母亲节";
    QTest::newRow("thanksgiving on the 28th") << QDate(2024, 11, 28) << "感恩节";
    QTest::newRow("plain day") << QDate(2020, 3, 9) << "";
    QTest::newRow("outside the lunar range") << QDate(2051, 1, 1) << "元旦节";
}

void TestLunarEngine::calendarFestivals()
{
    QFETCH(QDate, date);
    // The day is applied to the month of any date of that month.
    QTEST(CalendarFestivalName(QDate(date.year(), date.month(), 1), date.day()), "festival");
}

void TestLunarEngine::constellations_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("sign");
    const char *signs[12] = {"摩羯座", "水瓶座", "双鱼座", "白羊座", "金牛座", "双子座",
                             "巨蟹座", "狮子座", "处女座", "天秤座", "天蝎座", "射手座"};
    // The day of month m on which the sign changes. The day before it still has signs[m - 1], the
    // day itself has signs[m % 12]: 19 January gives 摩羯座, 20 January 水瓶座, and in December 12 % 12
    // = 0 leads back to 摩羯座.
    const int change[12] = {20, 19, 21, 20, 21, 22, 23, 23, 23, 24, 22, 22};
    for (int m = 1; m <= 12; ++m) {
        QTest::addRow("%d-%d", m, change[m - 1] - 1)
            << QDate(2021, m, change[m - 1] - 1) << QString::fromUtf8(signs[m - 1]);
        QTest::addRow("%d-%d", m, change[m - 1])
            << QDate(2021, m, change[m - 1]) << QString::fromUtf8(signs[m % 12]);
    }
    QTest::newRow("1 January") << QDate(2021, 1, 1) << "摩羯座";
    QTest::newRow("31 December") << QDate(2021, 12, 31) << "摩羯座";
    QTest::newRow("outside the lunar range") << QDate(1850, 8, 23) << "处女座";
}

void TestLunarEngine::constellations()
{
    QFETCH(QDate, date);
    QTEST(ConstellationName(date), "sign");
    QTEST(ConstellationOfDay(QDate(date.year(), date.month(), 1), date.day()), "sign");
}

void TestLunarEngine::outsideTheRange_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("31 December 1900") << QDate(1900, 12, 31);
    QTest::newRow("1 January 2051") << QDate(2051, 1, 1);
    QTest::newRow("invalid") << QDate();
}

void TestLunarEngine::outsideTheRange()
{
    QFETCH(QDate, date);
    QCOMPARE(LunarDateCode(date), 0);
    QCOMPARE(LunarMonthName(date), QString());
    QCOMPARE(LunarDayName(date), QString());
    QCOMPARE(LunarFestivalName(date), QString());
    QCOMPARE(SolarTermName(date), QString());
    // An invalid QDate gives 0 for year, month and day, so that row has no date parts to ask
    // about.
    if (date.isValid())
        QCOMPARE(SolarTermIndex(date.year(), date.month(), date.day()), 0);
}

QTEST_MAIN(TestLunarEngine)
#include "test_lunarengine.moc"
