#pragma once

#include "GridList.h"

#include <QDateTime>
#include <QString>

namespace qvprint {

class TptCustomText;

// What an item's text depends on besides the item: the registered grids, the
// number of pages of the job, and the moment (an invalid one means now).
struct TItemTextContext {
    const TGridList *Grids = nullptr;
    int PageCount = 1;
    QDateTime Now;
};

// The text a text or barcode item shows on a page; its CurRow has already
// been advanced for this draw.
QString ItemText(const TptCustomText &item, int page, const TItemTextContext &context);

// The item's sum over its grid column for the page (number, capital amount or
// capital digit by SumType); empty where there is nothing to show.
QString ComputeSum(const TTextGrid &grid, const TptCustomText &item, int page, int pageCount);

// Capital numerals work on the amount rounded to whole fen; a negative
// amount's digits are those of its absolute value. Amounts of 10^12 or more
// have no place in the unit string and give CapitalRefusal().
QString CapitalDigit(double amount, int power); // power -2 fen .. 11 hundred-thousand-millions
QString CapitalAmount(double amount);
QString CapitalRefusal();
// The text of an empty digit place, drawn as a crossed circle.
QString EmptyDigitMark();

// Evaluates an SQL expression over one data row of the grid: every column
// whose header occurs in the condition is a column of a one-row table in a
// scratch in-memory database of its own. Headers are quoted as identifiers
// and cells bound as values. Any failure gives "条件错误".
QString EvaluateCondition(const TTextGrid &grid, const QString &condition, int row);

// Formats a moment with a date-time pattern of the layouts ("YYYY-MM-DD",
// "hh:mm:ss", "MM/DD/YYYY", ...): letters match without regard to case, "m"
// after an hour means minutes, quoted texts are copied.
QString FormatDateTimeText(const QString &pattern, const QDateTime &moment);

} // namespace qvprint
