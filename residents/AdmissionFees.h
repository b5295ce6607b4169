#pragma once
// The first fee items of an admission, as amounts in whole yuan: the month
// fee is charged for the days left of the admission month, and a phase fee
// (heating, air conditioning ...) for the part of its period still to come.
// Both drop the remainder of the division, so the home never charges a
// fraction of a yuan more than the days warrant.
#include "core/Money.h"
#include <QDate>
#include <optional>

namespace AdmissionFees {

// (D − d + 1) × F / D in whole yuan, D the days of the admission month, d the
// admission day, F the month fee: 1500 on 16 April gives 750, on 30 April 50.
Money firstMonth(const QDate &admission, Money monthFee);

// The last moment of the admission month, the first month item's end.
QString monthEnd(const QDate &admission); // "yyyy-MM-dd 23:59:59.999"

struct PhaseCharge
{
    Money amount;
    QDate start; // the phase's own start when it has not begun, else the admission date
    QDate end;
};

// The item of one phase standard for an admission on `admission`:
// not begun (admission on or before its start): the whole price, with its dates;
// running (after the start, on or before the end): (days(A, E) + 2) × P / (days(S, E) + 2);
// over: none. The price counts in whole yuan.
std::optional<PhaseCharge> phase(const QDate &admission, const QDate &start, const QDate &end, Money price);

} // namespace AdmissionFees
