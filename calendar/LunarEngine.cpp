#include "calendar/LunarEngine.h"
#include "calendar/LunarTables.h"

#include <array>
#include <cstdlib>

namespace {

using namespace LunarTables;

const char16_t *const kAnimals[12] = {u"子鼠", u"丑牛", u"寅虎", u"卯兔", u"辰龙", u"巳蛇",
                                      u"午马", u"未羊", u"申猴", u"酉鸡", u"戌狗", u"亥猪"};
const char16_t *const kSolarTermNames[24] = {
    u"小寒", u"大寒", u"立春", u"雨水", u"惊蛰", u"春分", u"清明", u"谷雨",
    u"立夏", u"小满", u"芒种", u"夏至", u"小暑", u"大暑", u"立秋", u"处暑",
    u"白露", u"秋分", u"寒露", u"霜降", u"立冬", u"小雪", u"大雪", u"冬至"};
const char16_t *const kConstellations[12] = {
    u"摩羯座", u"水瓶座", u"双鱼座", u"白羊座", u"金牛座", u"双子座",
    u"巨蟹座", u"狮子座", u"处女座", u"天秤座", u"天蝎座", u"射手座"};
// Day of each month from which its second sign holds (January: Aquarius from the 20th).
constexpr int kSignChangeDay[12] = {20, 19, 21, 20, 21, 22, 23, 23, 23, 24, 22, 22};

bool inTable(int year) { return year >= kEngineFirstYear && year <= kEngineLastYear; }

QString text(const char16_t *s) { return QString::fromUtf16(s); }

QString constellationOf(int month, int day)
{
    // Sign k (counted from Capricorn) runs from its change day in month k to
    // the day before the change day of month k + 1.
    const int m = month - 1;
    return text(kConstellations[day >= kSignChangeDay[m] ? (m + 1) % 12 : m]);
}

// The n-th given weekday (Qt numbering, Monday 1) of its month.
bool isNthWeekday(const QDate &day, int n, int weekday)
{
    return day.dayOfWeek() == weekday && (day.day() - 1) / 7 == n - 1;
}

} // namespace

QString LunarDayText(int day)
{
    static const char16_t digits[] = u"一二三四五六七八九十";
    if (day < 1 || day > 30)
        return {};
    if (day <= 10)
        return QStringLiteral("初") + QChar(digits[day - 1]);
    if (day < 20)
        return QStringLiteral("十") + QChar(digits[day - 11]);
    if (day == 20)
        return QStringLiteral("二十");
    if (day < 30)
        return QStringLiteral("廿") + QChar(digits[day - 21]);
    return QStringLiteral("三十");
}

int LunarDateCode(const QDate &date)
{
    if (!date.isValid() || !inTable(date.year()))
        return 0;
    const auto &entry = kLunarYears[date.year() - kEngineFirstYear];
    const unsigned lengthBits = (unsigned(entry[1]) << 8) | entry[2];
    const int leapAfter = entry[3];

    // The 16 months from the one in progress on 1 January: lengths and numbers
    // (negative for the leap month, which follows the month of its number).
    std::array<int, 16> length{}, number{};
    for (int k = 0; k < 16; ++k)
        length[k] = (lengthBits >> (15 - k)) & 1 ? 30 : 29;
    number[0] = (entry[0] & 0x80) ? 12 : 11;
    for (int k = 1; k < 16; ++k) {
        const int prev = number[k - 1];
        if (prev > 0 && prev == leapAfter)
            number[k] = -prev;
        else
            number[k] = std::abs(prev) % 12 + 1;
    }

    const int firstDay = entry[0] & 0x7F;
    const int i = date.dayOfYear() - 1;
    int month, day;
    if (i <= length[0] - firstDay) {
        month = number[0];
        day = firstDay + i;
        // A leap month in progress at the turn of the year is known from the
        // last day of the year before.
        if (date.year() > kEngineFirstYear && LunarDateCode(QDate(date.year() - 1, 12, 31)) < 0)
            month = -month;
    } else {
        int end = length[0] - firstDay; // last day index of the month before
        int k = 1;
        while (k < 15 && i > end + length[k]) {
            end += length[k];
            ++k;
        }
        month = number[k];
        day = i - end;
    }
    const int code = std::abs(month) * 100 + day;
    return month < 0 ? -code : code;
}

QString LunarMonthName(const QDate &date)
{
    const int code = LunarDateCode(date);
    if (code == 0)
        return {};
    // Months 1 to 10 share their numerals with the main window's lunar date;
    // the 11th and 12th have names of their own here.
    const int month = std::abs(code) / 100;
    const QString name = month <= 10 ? QString(QChar(kLunarMonthNumerals[month - 1]))
                                     : month == 11 ? QStringLiteral("冬") : QStringLiteral("腊");
    return code < 0 ? QStringLiteral("闰") + name : name + QStringLiteral("月");
}

QString LunarDayName(const QDate &date)
{
    const int code = LunarDateCode(date);
    return code == 0 ? QString() : LunarDayText(std::abs(code) % 100);
}

QString LunarFestivalName(const QDate &date)
{
    const int code = LunarDateCode(date);
    if (code <= 0) // outside the range, or a leap month
        return {};
    const int month = code / 100, day = code % 100;
    switch (month * 100 + day) {
    case 101: return QStringLiteral("春节");
    case 115: return QStringLiteral("元宵节");
    case 505: return QStringLiteral("端午节");
    case 707: return QStringLiteral("七夕节");
    case 815: return QStringLiteral("中秋节");
    case 909: return QStringLiteral("重阳节");
    case 1208: return QStringLiteral("腊八节");
    default: break;
    }
    const QString first = QStringLiteral("正月");
    if (LunarMonthName(date.addDays(1)) == first && LunarMonthName(date) != first)
        return QStringLiteral("除夕");
    return {};
}

QString ZodiacYearName(const QDate &date)
{
    int k = ((date.year() - 1972) % 12 + 12) % 12;
    if (date.month() < 4) {
        const QString month = LunarMonthName(date);
        if (month.contains(QStringLiteral("冬")) || month.contains(QStringLiteral("腊")))
            k = (k + 11) % 12; // the lunar year has not turned yet
    }
    return text(kAnimals[k]);
}

int SolarTermIndex(int year, int month, int day)
{
    if (!inTable(year) || month < 1 || month > 12)
        return 0;
    const int b = LunarTables::kSolarTerms[year - kEngineFirstYear][month - 1];
    const int h = b >> 4, l = b & 0x0F;
    if (day < 15)
        return day == 15 - h ? 2 * month - 1 : 0;
    return day == 15 + l ? 2 * month : 0;
}

QString SolarTermName(const QDate &date)
{
    if (!date.isValid())
        return {};
    const int n = SolarTermIndex(date.year(), date.month(), date.day());
    return n == 0 ? QString() : text(kSolarTermNames[n - 1]);
}

QString CalendarFestivalName(const QDate &date, int day)
{
    if (!date.isValid())
        return {};
    const int month = date.month();
    switch (month * 100 + day) {
    case 101: return QStringLiteral("元旦节");
    case 214: return QStringLiteral("情人节");
    case 308: return QStringLiteral("妇女节");
    case 401: return QStringLiteral("愚人节");
    case 501: return QStringLiteral("劳动节");
    case 504: return QStringLiteral("青年节");
    case 601: return QStringLiteral("儿童节");
    case 701: return QStringLiteral("建党节");
    case 801: return QStringLiteral("建军节");
    case 910: return QStringLiteral("教师节");
    case 1001: return QStringLiteral("国庆节");
    case 1006: return QStringLiteral("老人节");
    case 1031: return QStringLiteral("万圣节");
    case 1108: return QStringLiteral("记者日");
    case 1225: return QStringLiteral("圣诞节");
    default: break;
    }
    const QDate d(date.year(), month, day);
    if (!d.isValid())
        return {};
    if (month == 5 && isNthWeekday(d, 2, Qt::Sunday))
        return QStringLiteral("母亲节");
    if (month == 6 && isNthWeekday(d, 3, Qt::Sunday))
        return QStringLiteral("父亲节");
    if (month == 11 && isNthWeekday(d, 4, Qt::Thursday))
        return QStringLiteral("感恩节");
    return {};
}

QString ConstellationOfDay(const QDate &date, int day)
{
    return date.isValid() ? constellationOf(date.month(), day) : QString();
}

QString ConstellationName(const QDate &date)
{
    return date.isValid() ? constellationOf(date.month(), date.day()) : QString();
}
