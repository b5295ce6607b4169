#pragma once
// The value sets of the money tables, shared by every window of this subsystem.
#include <QString>
#include <QList>
#include <QStringList>
#include <optional>

// "cash_type" of the paid items and of the elder bank: how money was paid.
namespace PayMeans {
enum Value { Cash = 0, Card = 1, ElderBank = 2, Transfer = 3 };
const QStringList &texts();          // "现金" "刷卡" "老人银行" "转账"
QString text(int means);             // empty for a value outside the set
}

// "fee_type" of the fee items: what the item is for.
namespace FeeKind {
enum Value { Month = 0, Initial = 1, SpecialCare = 2, Phase = 3, TrialStay = 5 };
QString label(int kind); // "入住" "初始费用" "特殊费用" "阶段性费用"; empty otherwise
}

// The resident list's fee openings, one payment window each ("pay_mode").
namespace PayMode {
enum Value { Deposit = 1, Admission = 2, Renewal = 4, Phase = 5, SpecialCare = 6 };
const QList<int> &all();             // in this order
QString caption(int mode);           // "备用金交费" "入住交费" "续费管理" "阶段性交费" "特殊护理交费"; empty otherwise
// The fee kind whose outstanding items the window lists; none: every item.
std::optional<int> feeKind(int mode);
// Whether the window appends months at the resident's monthly fee.
inline bool appendsMonths(int mode) { return mode == Admission || mode == Renewal; }
}

// "hand_flag" of the outstanding fee items: what the payment decided.
namespace FeeItemFlag {
enum Value { Paid = 0, Waived = 1, OnAccount = 2, AppendedMonth = 3 };
QString text(int flag);              // "交付" "免除" "挂账"; empty otherwise
}

// "payway" of the cashier journal: how a movement was paid. The windows word
// the transfer differently: the entry dialog and the report "银行转帐", the
// journal's grid and correction dialog "转账", the journal's search "银行转账".
namespace CashierPayway {
enum Value { Cash = 1, Card = 2, Cheque = 3, BankTransfer = 4 };
enum class Wording { Entry, Journal, Search };
const QList<int> &all();                  // 1 2 3 4
QString text(int payway, Wording wording); // empty for a value outside the set
QStringList texts(Wording wording);       // in the order of all()
}
