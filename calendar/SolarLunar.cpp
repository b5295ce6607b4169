/*
 * Converts a Gregorian date to a lunar one by counting days from 8 February 1921 and spending that
 * count month by month over a table of lunar years. The constexpr helpers decode a table entry,
 * and their total over the table limits both SolarToLunar and the last day reported.
 * LunarStatusText formats the outcome of the same conversion, using name lists shared with
 * LunarEngine.cpp.
 */
#include "calendar/SolarLunar.h"
#include "calendar/LunarEngine.h"
#include "calendar/LunarTables.h"

namespace {

using LunarTables::kYearTable;
using LunarTables::kYearTableFirst;

constexpr int kYearCount = int(sizeof(kYearTable) / sizeof(kYearTable[0]));
// Days before the first of each month in a common year.
constexpr int kMonthOffset[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// An entry holds one bit per month, the first month in the highest, and the leap month's number
// from bit 16 up. A common year has 12 month bits and must stay below 0xFFF to be told apart;
// 0x5164B has leap month 5 and 13 month bits.
constexpr bool hasLeapMonth(std::uint32_t entry) { return entry >= 0xFFF; }
constexpr int monthCount(std::uint32_t entry) { return hasLeapMonth(entry) ? 13 : 12; }
constexpr int monthLength(std::uint32_t entry, int position) // position from 1
{
    // For 0xA4B, position 1 reads bit 11, which is set (30 days), and position 2 reads bit 10,
    // which is clear (29 days).
    return (entry >> (monthCount(entry) - position)) & 1 ? 30 : 29;
}

constexpr int yearLength(std::uint32_t entry)
{
    int days = 0;
    for (int p = 1; p <= monthCount(entry); ++p)
        days += monthLength(entry, p);
    return days;
}

// Days the table covers; the last convertible day count.
constexpr int tableDays()
{
    int days = 0;
    for (std::uint32_t entry : kYearTable)
        days += yearLength(entry);
    return days;
}
constexpr int kTableDays = tableDays();

static_assert(yearLength(0xA4B) == 354 && yearLength(0x5164B) == 384);

// Day 1 is 8 February 1921, the first day of lunar 1921.
const QDate kDayZero(1921, 2, 7);

} // namespace

bool SolarToLunar(int Year, int Month, int Day, int &LunarYear, int &LunarMonth, int &LunarDay,
                  int &IsLeap)
{
    // The four-year leap rule below is exact from 1901 to 2099, which holds the
    // table; years outside it cannot be in the table either.
    if (Month < 1 || Month > 12 || Year < 1921 || Year > 2099)
        return false;
    // The 38 makes 8 February 1921 day 1: 31 + 8 - 38. The quotient counts the leap days of
    // earlier years, so it is still 0 in 1924, whose own leap day is added below from March on.
    int n = (Year - 1921) * 365 + (Year - 1921) / 4 + Day + kMonthOffset[Month - 1] - 38;
    if (Year % 4 == 0 && Month > 2)
        ++n;
    if (n < 1 || n > kTableDays)
        return false;

    for (int y = 0; y < kYearCount; ++y) {
        const std::uint32_t entry = kYearTable[y];
        for (int p = 1; p <= monthCount(entry); ++p) {
            const int length = monthLength(entry, p);
            if (n > length) {
                n -= length;
                continue;
            }
            LunarYear = kYearTableFirst + y;
            LunarDay = n;
            IsLeap = 0;
            LunarMonth = p;
            if (hasLeapMonth(entry)) {
                // With leap month 5, position 6 is the repeated fifth month, position 7 is month 6
                // and position 13 is month 12.
                const int leap = int(entry >> 16);
                if (p == leap + 1) {
                    LunarMonth = leap;
                    IsLeap = 1;
                } else if (p > leap + 1) {
                    LunarMonth = p - 1;
                }
            }
            return true;
        }
    }
    return false; // not reached: n lies within the table
}

QDate SolarToLunarFirstDay() { return kDayZero.addDays(1); }
QDate SolarToLunarLastDay() { return kDayZero.addDays(kTableDays); }

QString LunarStatusText(const QDate &date)
{
    int year = 0, month = 0, day = 0, leap = 0;
    if (!date.isValid() || !SolarToLunar(date.year(), date.month(), date.day(), year, month, day, leap))
        return {};
    static const char16_t stems[] = u"甲乙丙丁戊己庚辛壬癸";
    static const char16_t branches[] = u"子丑寅卯辰巳午未申酉戌亥";
    static const char16_t animals[] = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";
    // Year 4 opens a sixty-year cycle, so the remainders index the names directly: 2003 gives
    // 1999, hence stem 9 (癸) and branch and animal 7 (未, 羊).
    const int cycle = year - 4; // lunar years from 1921 on: never negative
    QString text;
    text += QChar(stems[cycle % 10]);
    text += QChar(branches[cycle % 12]);
    text += QLatin1Char(' ');
    text += QChar(animals[cycle % 12]);
    text += QStringLiteral("年 ");
    if (month <= 10)
        text += QStringLiteral("  ") + QChar(kLunarMonthNumerals[month - 1]);
    else
        text += month == 11 ? QStringLiteral("十一") : QStringLiteral("十二");
    text += QStringLiteral("月");
    text += LunarDayText(day);
    return text;
}
