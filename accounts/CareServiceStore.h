#pragma once
// Special care services: a service booked for a resident for a period, and
// its outstanding fee item (fee type 2, linked by spec_id) that the payment
// window marks paid. The service and its item are written, changed and
// deleted together, in one transaction.
#include "core/Money.h"
#include <QDate>
#include <QString>
#include <QStringList>

// "service_flag" of "elder_spec_service".
namespace ServiceState {
enum Value { Added = 0, Ended = 1, Stopped = 2 };
const QStringList &texts(); // "增加" "结束" "中止"
}

// "cycle" of "elder_spec_service": the period a price covers.
namespace ServiceCycle {
enum Value { Day = 0, Week = 1, Month = 2, Year = 3 };
const QStringList &texts();                 // "天" "周" "月" "年"
int fromText(const QString &text);          // -1 for a text outside the list
int multiplier(int cycle);                  // 1, 7, 30, 365; 0 outside the list
QDate endDate(int cycle, const QDate &start); // start, +7 days, +1 month, +12 months
}

struct CareService
{
    qint64 id = 0;        // 0 for a new service
    qint64 elderId = 0;
    QString elderName;    // as the dialog shows it
    QString contract;
    QString item;         // the special-care standard's name
    QDate start;
    QDate end;
    Money price;          // for the whole cycle
    QString remark;
    int state = ServiceState::Added;
    int cycle = ServiceCycle::Day;
    // The dialog showed the service paid (only state and remark editable).
    // A change saved from a dialog that showed it unpaid, of a service paid
    // since, is refused rather than applied in part.
    bool shownPaid = false;
};

namespace CareServiceStore {

// Books a new service ("增加", not paid) with its outstanding fee item; returns its id.
qint64 add(const CareService &s);
// Changes a service and its fee item while that is outstanding (a paid item
// has left the outstanding items and stays as paid); of a paid service only
// the state and the remark change. False when the service is gone.
bool modify(const CareService &s);

enum class RemoveResult { Removed, Paid, Gone };
// Deletes an unpaid service with its outstanding fee item; a paid service stays.
RemoveResult remove(qint64 id);

bool isPaid(qint64 id);

} // namespace CareServiceStore
