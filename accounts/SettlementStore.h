#pragma once
// The move-out settlement: a moved-out resident's outstanding items and the
// paid items that may still be refunded are drawn into draft rows of
// "elder_handin_back"; the operator chooses per row whether it is refunded or
// deducted, in full or in part; the save marks the rows settled and books the
// settlement on the resident's elder bank account, all in one transaction.
//
//   SettlementDraft d = SettlementStore::draw(elderId);     // drafts written, balance read
//   SettleOutcome o = SettlementStore::outcome(item, SettleAction::RefundAll, Clock::now());
//   ...
//   StoreResult r = SettlementStore::save(d, decisions, due, paid);
//   SettlementStore::discard(elderId, draftIds);            // the window closing
#include "FeeStore.h"
#include "core/Money.h"
#include "core/StoreResult.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// "back_flag" of "elder_handin_back": what the settlement does with an item.
namespace SettleAction {
enum Value { Keep = 0, RefundAll = 1, RefundPart = 2, DeductAll = 3, DeductPart = 4, NotChosen = 6 };
// "不退" "全部退" "部分退" "全部扣" "部分扣", the choices of the settlement grid.
QString text(int action);
}

// One row of a settlement.
struct SettlementItem
{
    qint64 id = 0;
    int feeType = 0;
    QString feeItem;
    Money sum;
    std::optional<int> status; // hand_flag; none: an item not decided yet
    QString startDate;
    QString endDate;
    Money cycleFee;
    QString remark;
    int action = SettleAction::NotChosen;
    Money backFee; // positive: refunded to the resident, negative: deducted
};

// What the settlement window opened on, read in one transaction with the drafts.
struct SettlementDraft
{
    FeeResident resident;
    Money balance;          // the elder bank balance the refund starts from
    QDate monthFirst;       // first day of the month the paid monthly items were drawn from
    QDate nextMonth;        // first day of the month "追加月费用" appends next
    QString sourceMark;     // the items drawn from, to find a change before the save
    QList<SettlementItem> items;
};

// The amount an action gives a row: `applies` false when the action does not
// fit the row (a refund of an unpaid item, a deduction of a paid one) and
// nothing changes; `refusal` set when the row cannot be split by dates.
struct SettleOutcome
{
    bool applies = false;
    Money backFee;
    QString refusal;
};

// What the operator decided on one row.
struct SettlementDecision
{
    qint64 id = 0;
    QString remark;
    int action = SettleAction::NotChosen;
    Money backFee;
};

namespace SettlementStore {

// Why the resident cannot be settled (not moved out, settled already), or empty.
QString openRefusal(qint64 elderId);

// Clears the drafts an interrupted settlement left and draws the resident's
// items anew: every outstanding item (the trial stay excepted: it stands among
// the paid items only), the paid initial, special-care and phase items, and
// the paid monthly items that end in this month or later (hand_flag 0). One
// transaction; the drafts carry the logged-in operator.
SettlementDraft draw(qint64 elderId);

// Appends the month d.nextMonth at the resident's monthly fee (hand_flag 3, a
// draft that can be deducted) and moves d.nextMonth on. A monthly fee stored
// past the largest amount is refused (SaveRefused naming "月费用").
SettlementItem appendMonth(SettlementDraft &d);

// The row's amount under an action, taken now:
//   不退 0; 全部退 the sum of a paid item; 部分退 the part after now:
//   R(sum) × (days now→end + 2) div (days start→end + 2); 全部扣 −sum of an
//   item not paid (waived, on account, appended); 部分扣 −R(sum) × (days
//   start→now + 2) div (days start→end + 2). R: whole yuan, halves to even;
//   days: whole days between the moments, the fraction dropped. A part after
//   the end (or before the start) is none.
SettleOutcome outcome(const SettlementItem &item, int action, const QDateTime &now);

// The due amount as it stands: the balance plus every row's refund.
Money due(Money balance, const QList<Money> &backFees);

// The save, all or nothing, after re-reading inside its transaction what it
// decides on: the resident still moved out and not settled, the balance and
// the items drawn from unchanged, every draft still there. Refused with a
// message (nothing written) when any of them changed. Writes the decisions,
// marks the drafts settled, books the settlement in the elder bank
// (fee_sum the due amount, real_fee the amount paid out) and logs it.
StoreResult save(const SettlementDraft &d, const QList<SettlementDecision> &decisions, Money due, Money paid);

// Deletes the resident's drafts among `ids` that are still drafts (the window
// closing): unsaved drafts and months appended after a save disappear.
void discard(qint64 elderId, const QList<qint64> &ids);

} // namespace SettlementStore
