#pragma once
// The elder bank: one deposit account per resident, kept as movements in
// "elder_bank". Every movement stores the balance after it ("else_fee"); the
// balance of a resident is that of the newest movement (by input_date, ties
// by id), 0 when there is none or when it is empty (after the settlement).
//
//   Transaction t;                                   // the caller's save
//   ...
//   BankMoveDetails d; d.elderName = name; d.conCode = contract; d.feeSum = due;
//   Money left = ElderBankStore::book(elderId, BankMoveKind::FeePaid, received, d);
//   ...
//   t.commit();
//
// book() reads the stored balance and writes the movement inside the caller's
// transaction (or its own when there is none), so the balance a save starts
// from is the one on disk, never one a window read earlier.
#include "core/Database.h"
#include "core/Money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// "hand_flag" of "elder_bank": the kind of movement.
enum class BankMoveKind {
    FeePaid = 0,    // "消费": a fee payment from the account; balance − received
    Withdrawal = 1, // "取款": balance − amount
    Deposit = 2,    // "存款": balance + amount
    Settlement = 3, // "退住结算": the move-out settlement; stores no balance (reads as 0)
    FoodRefund = 4, // "退伙食费": the leave refund; balance + amount when paid into the bank
};

namespace BankMoveKinds {
const QStringList &texts();           // "消费" "取款" "存款" "退住结算" "退伙食费"
QString text(int kind);               // empty for a value outside the set
}

// The columns of a movement besides the resident, the kind and the amount.
struct BankMoveDetails
{
    QString elderName;            // empty: the resident's name as stored
    QString conCode;              // empty: the resident's contract as stored
    int cashType = -1;            // PayMeans; -1 stores none. A fee payment always stores 2, the settlement none.
    QString actMan;               // who deposited or withdrew
    QDate actDate;                // stored as "yyyy-MM-dd"; a null date stores none
    QString relation;             // that person's relation to the resident
    QString remark;
    std::optional<Money> feeSum;  // "fee_sum" when it is not the amount moved (the amount due, the refund needed)
};

// A booking the rules refuse (a deposit or withdrawal of 0 or less). Thrown
// before anything is written; the caller's transaction rolls back with it.
class BankRefused : public DbError
{
public:
    using DbError::DbError;
};

namespace ElderBankStore {

// The balance rule, the one query every reader uses.
Money balance(qint64 elderId);

// Writes one movement of the resident and returns the balance after it. The
// new balance is computed here from the stored balance:
//   Deposit +amount, Withdrawal −amount, FeePaid −amount,
//   FoodRefund +amount when the means is the elder bank, else unchanged,
//   Settlement: no balance stored, 0 returned.
// Deposits and withdrawals must be above 0 (BankRefused otherwise); the
// balance is not checked, so a withdrawal or payment may make it negative.
// "fee_sum" is d.feeSum or the amount, "real_fee" the amount, "input_id" the
// logged-in operator. Writes no operator-log row: the caller's save does.
Money book(qint64 elderId, BankMoveKind kind, Money amount, const BankMoveDetails &d = {});

// The deposit and withdrawal dialog's save: the movement and its operator-log
// row ("老人银行", "给老人<name>存款成功" / "取款成功") in one transaction.
// Returns the new balance.
Money depositOrWithdraw(qint64 elderId, BankMoveKind kind, Money amount, const BankMoveDetails &d);

} // namespace ElderBankStore
