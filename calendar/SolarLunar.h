#pragma once
#include <QDate>
#include <QString>

// Gregorian date -> Chinese lunar date from a table of lunar years (1921 on).
// Year, Month, Day form a valid Gregorian date. Returns false for a date
// outside the table (before 8 February 1921 or after the table's last lunar
// year), leaving the outputs unusable. IsLeap is 1 in a leap month, else 0;
// a leap month reports the number of the month it repeats.
bool SolarToLunar(int Year, int Month, int Day, int &LunarYear, int &LunarMonth, int &LunarDay,
                  int &IsLeap);

// First and last Gregorian day that SolarToLunar converts.
QDate SolarToLunarFirstDay();
QDate SolarToLunarLastDay();

// The lunar date of the main window's status bar, e.g. "癸未 羊年   正月初一"
// for 1 February 2003: stem and branch, a blank, the animal and "年", a blank,
// the month text (10 and below padded with two blanks) and the day text.
// Empty when SolarToLunar gives no result.
QString LunarStatusText(const QDate &date);
