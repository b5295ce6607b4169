#include "AdmissionFees.h"

namespace {
// Whole yuan of an amount, the fen dropped.
qint64 wholeYuan(Money m) { return m.fen() / 100; }
Money wholeFee(Money m) { return Money::fromYuan(wholeYuan(m)); }
}

Money AdmissionFees::firstMonth(const QDate &admission, Money monthFee)
{
    if (!admission.isValid())
        return {};
    const qint64 days = admission.daysInMonth();
    const qint64 left = days - admission.day() + 1;
    // A whole-yuan fee over at most 31 days leaves a fraction of at most
    // 30/31 yuan, which rounding to the fen never lifts to the next yuan:
    // dropping the fen afterwards is the remainder-dropping division.
    return Money::fromYuan(wholeYuan(wholeFee(monthFee).prorated(left, days)));
}

QString AdmissionFees::monthEnd(const QDate &admission)
{
    const QDate last(admission.year(), admission.month(), admission.daysInMonth());
    return last.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59.999");
}

std::optional<AdmissionFees::PhaseCharge> AdmissionFees::phase(const QDate &admission, const QDate &start,
                                                              const QDate &end, Money price)
{
    if (!admission.isValid() || !start.isValid() || !end.isValid())
        return std::nullopt;
    // Whole-yuan division here: a period of hundreds of days gives fractions
    // close enough to a yuan that rounding to the fen first would lift them.
    const qint64 p = wholeYuan(price);
    if (admission <= start)
        return PhaseCharge{Money::fromYuan(p), start, end};
    if (admission <= end) {
        const qint64 left = admission.daysTo(end) + 2;
        const qint64 whole = start.daysTo(end) + 2;
        return PhaseCharge{Money::fromYuan(left * p / whole), admission, end};
    }
    return std::nullopt;
}
