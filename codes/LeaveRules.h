#pragma once
// The rules of a leave's food-fee refund, read by the leave list (which
// decides whether the refund may open) and by the refund's save (which
// decides again inside its transaction).
#include "core/Money.h"
#include <QDate>
#include <QString>
#include <QStringList>

// "leave_flag" of "elder_leave".
namespace LeaveFlag {
enum Value { Away = 0, Returned = 1 };
const QStringList &texts();          // "请假" "已销假"
}

namespace LeaveRules {
// The days a leave must last for its food fee to be refunded: the whole
// number in the parameter "leave_refund_day", 7 when the row is missing or
// holds no whole number.
int refundDays();
// Why the food fee of a leave cannot be refunded: "老人还没有销假!",
// "已经退过款了!" or "没有达到退款标准!"; empty when it can.
QString refusal(int leaveFlag, int backFlag, int leaveDays);
// The food fee of a month: that of the first monthly fee standard, in whole
// yuan; 0 when there is no standard.
qint64 monthlyFoodFee();
// The refund of a leave as the refund dialog proposes it, to one decimal:
// the month's food fee × the days away ÷ the days of the leave date's month
// ("100.0" for 300 × 10 ÷ 30).
QString refundText(int leaveDays, const QDate &leaveDate);
}
