#pragma once
// The store's tables: receipts ("bom_in_d") add to the stock on hand
// ("stock_d"), issues ("bom_out_d") take from it. A voucher is saved whole or
// not at all: its lines, the stock changes and the operator-log rows in one
// transaction, decided on the stock as it is on disk at the save, under a
// voucher number no other voucher holds.
#include "codes/StoreCodes.h"
#include "core/Money.h"
#include "core/StoreResult.h"
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

struct ReceiptLine
{
    QString name;
    QString category;
    QString size;
    QString unit;
    QString supplier;
    Money price;
    StoreQuantity cnt;
    Money cost;
};

struct GoodsReceipt
{
    QString voucher; // proposed when the window opened; the save puts the number used here
    QString buyer;
    QDate date;
    QString deliveryNo;
    QString payway;
    QString warehouse;
    QString checker;
    QString auditor;
    QList<ReceiptLine> lines;
};

// One line of an issue: a stock row and how many to take from it.
struct IssueLine
{
    qint64 stockId = 0;
    QString name; // as the picker showed the row (the save reads the row again)
    QString unit;
    qint64 cnt = 0;
};

struct GoodsIssue
{
    QString voucher; // as GoodsReceipt::voucher
    QString dept;
    QString receiver;
    QString superior;
    QString auditor;
    QString keeper;
    QDate date;
    QList<IssueLine> lines;
};

// One stock row as the picker and the issue window show it.
struct StockRow
{
    qint64 id = 0;
    QString name, category, size, unit, warehouse, supplier;
    Money price;
    StoreQuantity cnt;
};

namespace StoreStore {

// Receives every line into the warehouse: a "bom_in_d" row each, the stock
// row of the line's name, size and warehouse raised (or created with this
// line's price, cost, voucher and date), a log row each.
StoreResult receive(GoodsReceipt &receipt);

// Issues every line: refused before anything is written when a quantity is
// below 1, a stock row is gone, or the lines on one stock row together take
// more than it holds now. Else each stock row is lowered (deleted at zero)
// and every line gets its "bom_out_d" row and its log row.
StoreResult issue(GoodsIssue &issue);

// A stock row as it is now; nothing when it is gone.
std::optional<StockRow> stockRow(qint64 id);

// The receipt days of the stock on hand, first and last; nothing without stock.
std::optional<QPair<QDate, QDate>> stockDays();

} // namespace StoreStore
