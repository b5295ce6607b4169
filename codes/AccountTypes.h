#pragma once
// The value sets of the money tables, shared by every window of this subsystem.
#include <QString>
#include <QStringList>

// "cash_type" of the paid items and of the elder bank: how money was paid.
namespace PayMeans {
enum Value { Cash = 0, Card = 1, ElderBank = 2, Transfer = 3 };
const QStringList &texts();          // "现金" "刷卡" "老人银行" "转账"
QString text(int means);             // empty for a value outside the set
}

// "hand_flag" of the outstanding fee items: what the payment decided.
namespace FeeItemFlag {
enum Value { Paid = 0, Waived = 1, OnAccount = 2, AppendedMonth = 3 };
QString text(int flag);              // "交付" "免除" "挂账"; empty otherwise
}
