/*
 * Fills the window registry with the fee and account windows. The modal and tab entries hand over
 * factories that return a new window, while the record viewers take a record id and a parent
 * widget and pass them to a static open() of the window's class. Nothing is built during
 * registration itself, since just the lambdas are handed over.
 */
#include "AccountsWindows.h"
#include "ElderBank.h"
#include "LeaveRefund.h"
#include "FeePayment.h"
#include "PaymentQueries.h"
#include "CareServices.h"
#include "Settlement.h"
#include "TrialStay.h"
#include "codes/AccountTypes.h"
#include "shell/WindowRegistry.h"

void registerAccountsWindows()
{
    WindowRegistry::registerModal(QStringLiteral("老人银行"), [] { return new TFelder_bank; });
    WindowRegistry::registerTab(QStringLiteral("老人银行清单"), [] { return new TFelder_bank_menu; });
    WindowRegistry::registerTab(QStringLiteral("特殊护理管理"), [] { return new TFspec_service; });
    WindowRegistry::registerTab(QStringLiteral("交费明细查询"), [] { return new TFhandin_detail; });
    WindowRegistry::registerTab(QStringLiteral("老人交费统计"), [] { return new TFelder_report_hand; });
    // The resident list's fee menu: one payment window per entry, and the trial-stay charge.
    for (int mode : PayMode::all())
        WindowRegistry::registerRecordViewer(WindowKeys::payment(mode), [mode](qint64 id, QWidget *parent) {
            // The mode is captured by value because the loop variable is gone by the time the
            // viewer is called. Each pass registers its own key and lambda, so one window class
            // serves all payment modes.
            TFhandin_fee::open(mode, id, parent);
        });
    WindowRegistry::registerRecordViewer(WindowKeys::trialStayCharge(),
                                         [](qint64 id, QWidget *parent) { TFhandin_tryfee::open(id, parent); });
    WindowRegistry::registerRecordViewer(WindowKeys::moveOutSettlement(),
                                         [](qint64 id, QWidget *parent) { TFback_fee::open(id, parent); });
    // The moved-out list's double click: the saved settlement of the resident.
    WindowRegistry::registerRecordViewer(WindowKeys::settlement(),
                                         [](qint64 id, QWidget *parent) { TFelder_balance::open(id, parent); });
    // The leave list's food-fee refund of one leave.
    WindowRegistry::registerRecordViewer(WindowKeys::leaveRefund(),
                                         [](qint64 id, QWidget *parent) { TFleave_refund::open(id, parent); });
}
