#pragma once
#include <QDate>
#include <QString>

// The Chinese calendar shown beside a Gregorian date by the calendar date edit:
// lunar month and day with their names, lunar festivals, the 24 solar terms,
// the zodiac animal of the year, festivals fixed to the Gregorian calendar and
// the Western constellation. Lunar texts and solar terms cover the Gregorian
// years 1901 to 2050; outside them they are empty (code 0, term 0). The zodiac,
// the Gregorian festivals and the constellation work for any date.
// All functions are pure.

// Lunar month * 100 + lunar day, negated for a leap month; 0 outside the range.
int LunarDateCode(const QDate &date);
// "正月" .. "腊月", or "闰" + the month's name for a leap month ("闰四").
QString LunarMonthName(const QDate &date);
// "初一" .. "三十".
QString LunarDayName(const QDate &date);
// "春节", "元宵节", "端午节", "七夕节", "中秋节", "重阳节", "腊八节", "除夕" or empty.
QString LunarFestivalName(const QDate &date);
// The animal of the lunar year in progress on the date, "子鼠" .. "亥猪".
QString ZodiacYearName(const QDate &date);
// The solar term falling on the date, or empty.
QString SolarTermName(const QDate &date);
// The number 1 .. 24 of the solar term falling on that day, else 0.
int SolarTermIndex(int year, int month, int day);
// The Gregorian festival of day `day` of the date's month, or empty.
QString CalendarFestivalName(const QDate &date, int day);
// The constellation of day `day` of the date's month.
QString ConstellationOfDay(const QDate &date, int day);
QString ConstellationName(const QDate &date);

// Name lists shared with the main window's lunar date.
// The Chinese name of lunar day 1 .. 30 ("初一" .. "三十"); empty otherwise.
QString LunarDayText(int day);
// The numerals of lunar months 1 .. 10: "正二三四五六七八九十" (the 11th and
// 12th are named "冬" and "腊" here, "十一" and "十二" in the status bar).
inline constexpr char16_t kLunarMonthNumerals[] = u"正二三四五六七八九十";
