/*
 * Decides whether a leave's food fee can be refunded and works out the amount, with the threshold
 * and the monthly fee read from the database.
 */
#include "LeaveRules.h"
#include "core/Database.h"
#include "core/Text.h"
#include <QStringList>

const QStringList &LeaveFlag::texts()
{
    static const QStringList t = {QStringLiteral("请假"), QStringLiteral("已销假")};
    return t;
}

int LeaveRules::refundDays()
{
    const QVariant v = DM.scalar(QStringLiteral("select value from dict_sysparam where name='leave_refund_day' order by id limit 1"));
    const QString text = Text::trim(v.toString());
    bool ok = false;
    const int days = text.toInt(&ok);
    // toInt accepts a sign, so the digits are tested as well; a number too large for int clears ok
    // and also gives 7.
    return v.isValid() && ok && Text::isAllDigits(text) ? days : 7;
}

QString LeaveRules::refusal(int leaveFlag, int backFlag, int leaveDays)
{
    if (leaveFlag == LeaveFlag::Away)
        return QStringLiteral("老人还没有销假!");
    if (backFlag == 1)
        return QStringLiteral("已经退过款了!");
    // A leave of exactly the threshold passes, 7 days against 7. The parameter is queried only
    // after the two flag tests.
    if (leaveDays < refundDays())
        return QStringLiteral("没有达到退款标准!");
    return {};
}

qint64 LeaveRules::monthlyFoodFee()
{
    const QVariant v = DM.scalar(QStringLiteral("select food_fee from fix_charge order by id limit 1"));
    // Whole yuan, rounded as a stored amount is.
    const qint64 fen = Money::fromSql(v).fen();
    // Division truncates toward zero, so half a yuan is added away from zero first: 12350 fen
    // gives 124, 12349 gives 123.
    return (fen >= 0 ? fen + 50 : fen - 50) / 100;
}

QString LeaveRules::refundText(int leaveDays, const QDate &leaveDate)
{
    const int monthDays = leaveDate.isValid() ? leaveDate.daysInMonth() : 30;
    // 300 yuan and 10 days in a 31-day month give 3000 / 31, shown as "96.8".
    const double refund = double(monthlyFoodFee() * leaveDays) / monthDays;
    return QString::asprintf("%.1f", refund);
}
