#pragma once
#include "core/Money.h"
#include "core/StoreResult.h"
#include <QDate>
#include <QString>
#include <optional>

// The refund's save: the leave marked refunded and the elder-bank movement
// "退伙食费" (its balance raised by the actual refund only when paid into the
// bank), with the operator-log row, in one transaction. The leave is read
// again inside it: a leave gone is gone; one still away, refunded already
// (by another window or program) or shorter than the refund days is refused
// with the leave list's message.
namespace LeaveRefundStore {
struct Refund
{
    qint64 leaveId = 0;
    QString elderName;  // the name shown
    QString contract;   // the contract shown
    Money needed;       // "需要退款"
    Money actual;       // "实际退款"
    int means = 0;      // PayMeans
};
StoreResult pay(const Refund &r);

// What the dialog shows of a leave: its resident, days and start.
struct Leave
{
    qint64 elderId = 0;
    int days = 0;
    QDate start;
    QString name;
    QString contract;
};
// None when the leave is gone.
std::optional<Leave> leave(qint64 leaveId);
}
