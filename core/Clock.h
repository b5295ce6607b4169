#pragma once
#include <QDate>
#include <QDateTime>

// The one source of "today" and "now" for the whole program. Tests pin it to a
// fixed moment so week, month and year boundaries can be checked on any day.
namespace Clock {
QDateTime now();
QDate today();
// Pins the clock to a moment; an invalid QDateTime returns it to the system clock.
void setFixed(const QDateTime &moment);
}
