#pragma once
// The cashier journal ("z_recivepay"): the home's cash and bank movements,
// each holding the balances after it, and the balance row (id 21) that holds
// the current balances. The balance row always equals what it held before
// the first entry plus every entry there is: each write below reads the
// balance row, writes the entry and the balance row and logs, all in one
// transaction that holds the write lock from its start, so two programs
// saving at once each start from the balance the other left.
#include "core/Money.h"
#include "core/StoreResult.h"
#include <QDate>
#include <QString>

struct CashierEntry
{
    QDate day;
    QString project;
    QString remark;
    int payway = 0; // CashierPayway
    // One of the four is the movement; the others stay 0.
    Money cashDebit, cashCredit, bankDebit, bankCredit;
};

struct CashierBalance
{
    Money cash;
    Money bank;
};

namespace CashierStore {
inline const QString Table = QStringLiteral("z_recivepay");
constexpr qint64 BalanceRowId = 21;

// The balance row's values (0 and 0 when the row is missing).
CashierBalance balance();
// The number of entries (every row but the balance row).
int entryCount();

// Books an entry: the balances after it are the stored ones moved by its
// amount; the entry, the balance row and the log row "出纳记账成功" in one
// transaction. Done with the entry's id; refused (nothing written) for an
// entry without project or payway, a negative amount, a balance past the
// money range, or a database without its balance row.
StoreResult add(const CashierEntry &e);
// Corrects what an entry is for: its project, remark and payway (the day and
// the amounts stay), with the log row "修改出纳记录:<id>成功".
StoreResult correct(qint64 id, const QString &project, const QString &remark, int payway);
// Deletes an entry and takes its amount off the balance row and off the
// balances stored with every later entry, with the log row
// "删除出纳记录:<id>成功". Gone when it was gone already.
StoreResult remove(qint64 id);
} // namespace CashierStore
