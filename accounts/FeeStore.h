#pragma once
// The fee items of a resident: the outstanding ones ("elder_handin_fee"), the
// paid ones ("elder_handin_all"), and the two saves that move money between
// them (a payment and the trial-stay charge). Each save is one transaction:
// all of it is written or none of it.
#include "core/Money.h"
#include "core/StoreResult.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "codes/AccountTypes.h"

// The resident a fee window works on, read once when it opens.
struct FeeResident
{
    qint64 id = 0;
    QString name;
    QString contract;
    QString careLevel;
    Money monthFee;
    bool monthFeeOutOfRange = false; // stored past the largest amount (read as 0)
    QDate admission;
};

// One outstanding item as the payment grid shows it.
struct FeeItemRow
{
    qint64 id = 0;
    int feeType = 0;
    QString feeItem;
    Money sum;
    std::optional<int> flag; // none: not decided yet
    QString startDate;
    QString endDate;
    Money cycleFee;
    QString remark;
    bool print = false;
    qint64 specId = 0;
};

// What the operator decided on one listed item.
struct FeeDecision
{
    qint64 id = 0;
    std::optional<int> flag;
    QString remark;
    bool print = false;
};

struct FeePayment
{
    qint64 elderId = 0;
    QString elderName;
    QString contract;
    int payMode = 0;
    Money due;
    Money received;
    QString dueText;      // both as typed, for the receipt
    QString receivedText;
    int means = 0; // PayMeans
    QList<FeeDecision> decisions;
};

// The two receipt grids, titles in the first row.
struct FeeReceipt
{
    QList<QStringList> items; // "打印单"
    QList<QStringList> info;  // "基本信息"
    Money balanceAfter;       // the bank balance after the payment
};

// What a payment comes to: the store's answer and, when it is done, the receipt.
struct FeePaid
{
    StoreResult result;
    FeeReceipt receipt;
};

struct TrialStayCharge
{
    qint64 elderId = 0;
    QString elderName;
    QString contract;
    QDate first;
    QDate last;
    Money rate;
    Money charged;
    int means = 0; // PayMeans
};

namespace FeeStore {

std::optional<FeeResident> resident(qint64 elderId);

// The resident's outstanding items, of one kind or (none) of every kind.
QList<FeeItemRow> items(qint64 elderId, std::optional<int> feeType);

// The month "追加月费用" appends next: the month after the latest monthly item
// (outstanding or paid), or the admission month when there is none (this
// month when the admission date is unknown). Gives its first day.
QDate nextMonth(qint64 elderId);

// Appends the monthly item of the month starting at monthStart (undecided,
// flag 3), stamped with the logged-in operator. Done with its id. A monthly fee
// stored past the largest amount is refused (SaveRefused naming "月费用").
StoreResult appendMonth(const FeeResident &r, const QDate &monthStart);

// The payment, all or nothing: the decisions, the elder-bank movement when
// paid from the bank, special services paid or waived marked paid (special
// care payments), the paid items moved into the paid table, and the receipt
// grids built from what was written. The trial-stay item is never moved: the
// trial-stay charge wrote it to the paid items already. Refused, with nothing
// written, when an amount is out of range (naming "应收金额" or "实收"), when
// an item listed was paid or deleted meanwhile, or when the bank balance
// would leave the money range.
FeePaid pay(const FeePayment &p, const QString &operatorName);

// Clears the resident's print marks (the payment window closing).
StoreResult clearPrintMarks(qint64 elderId);

// Whether the resident has a trial-stay item in either table.
bool hasTrialStay(qint64 elderId);

// The trial-stay charge: its outstanding and its paid item, all or nothing,
// both existence tests before any write. Refused ("错误,数据库中已经存在记录!")
// when the resident has one already (nothing written).
StoreResult chargeTrialStay(const TrialStayCharge &c);

// The remark of a trial-stay item: "<first>到<last>的试住费用".
QString trialStayRemark(const QDate &first, const QDate &last);

} // namespace FeeStore
