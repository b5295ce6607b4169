// A second program on the same database file, for the tests that need two:
// it opens the program folder given first and does one save, as another
// workstation (or a second copy of the program) would.
//
//   ardvale_peer <folder> pay <elder> <means>       pays every outstanding item of the resident
//   ardvale_peer <folder> deposit <elder> <yuan> <n> n deposits of <yuan> each
//   ardvale_peer <folder> cashier <n> <yuan>       n cash debits of <yuan> each in the cashier journal
//   ardvale_peer <folder> trial <elder>             the trial-stay charge, 10 days at 50
//   ardvale_peer <folder> settle <elder>            the move-out settlement, every item kept, nothing paid out
//   ardvale_peer <folder> hold <ms>                 takes the write lock and keeps it <ms>
//   ardvale_peer <folder> restore <file>            restores a backup over the database
//   ardvale_peer <folder> sql <statement>           one statement in a transaction
//   ardvale_peer <folder> issue <stock id> <n> <voucher>   issues n of a stock row under that voucher
//   ardvale_peer <folder> receive <name> <n> <voucher>     receives n of a material into 总仓库
//   ardvale_peer <folder> admit <bed> <contract> [<consultation>]   admits a new resident into the bed
//
// Prints "ready" once connected (and "locked" once "hold" has the lock), then
// "ok", "refused: <words>" (exit 2) or "error: <words>" (exit 1).
#include "accounts/CashierStore.h"
#include "accounts/ElderBankStore.h"
#include "accounts/FeeStore.h"
#include "accounts/SettlementStore.h"
#include "accounts/StoreStore.h"
#include "core/AppPaths.h"
#include "core/Database.h"
#include "core/Session.h"
#include "residents/ResidentStore.h"
#include "shell/BackupRestore.h"
#include <QApplication>
#include <QThread>
#include <cstdio>

namespace {
void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void run(const QStringList &a)
{
    const QString what = a.value(0);
    if (what == QLatin1String("pay")) {
        const qint64 elder = a.value(1).toLongLong();
        FeePayment p;
        p.elderId = elder;
        p.payMode = 2;
        p.means = a.value(2).toInt();
        const auto r = FeeStore::resident(elder);
        p.elderName = r ? r->name : QString();
        p.contract = r ? r->contract : QString();
        for (const FeeItemRow &row : FeeStore::items(elder, std::nullopt)) {
            p.decisions << FeeDecision{row.id, 0, row.remark, true};
            p.due += row.sum;
        }
        p.received = p.due;
        p.dueText = p.receivedText = p.due.toShortString();
        if (const FeePaid paid = FeeStore::pay(p, QStringLiteral("另一台")); !paid.result)
            throw SaveRefused(paid.result.message());
    } else if (what == QLatin1String("deposit")) {
        const int n = a.value(3).toInt();
        for (int i = 0; i < n; ++i) {
            BankMoveDetails d;
            d.cashType = 0;
            ElderBankStore::depositOrWithdraw(a.value(1).toLongLong(), BankMoveKind::Deposit,
                                              Money::fromYuan(a.value(2).toLongLong()), d);
        }
    } else if (what == QLatin1String("cashier")) {
        const int n = a.value(1).toInt();
        for (int i = 0; i < n; ++i) {
            CashierEntry e;
            e.day = QDate(2024, 4, 17);
            e.project = QStringLiteral("另一台收款%1").arg(i + 1);
            e.payway = 1;
            e.cashDebit = Money::fromYuan(a.value(2).toLongLong());
            const StoreResult r = CashierStore::add(e);
            if (!r)
                throw SaveRefused(r.message());
        }
    } else if (what == QLatin1String("trial")) {
        TrialStayCharge c;
        c.elderId = a.value(1).toLongLong();
        const auto r = FeeStore::resident(c.elderId);
        c.elderName = r ? r->name : QString();
        c.contract = r ? r->contract : QString();
        c.first = QDate(2024, 3, 1);
        c.last = QDate(2024, 3, 11);
        c.rate = Money::fromYuan(50);
        c.charged = Money::fromYuan(500);
        if (!FeeStore::chargeTrialStay(c))
            throw SaveRefused(QStringLiteral("错误,数据库中已经存在记录!"));
    } else if (what == QLatin1String("settle")) {
        const qint64 elder = a.value(1).toLongLong();
        if (const QString why = SettlementStore::openRefusal(elder); !why.isEmpty())
            throw SaveRefused(why);
        const SettlementDraft d = SettlementStore::draw(elder);
        QList<SettlementDecision> decisions;
        for (const SettlementItem &it : d.items)
            decisions << SettlementDecision{it.id, it.remark, SettleAction::Keep, Money()};
        const StoreResult r = SettlementStore::save(d, decisions, d.balance, Money());
        if (!r)
            throw SaveRefused(r.message());
    } else if (what == QLatin1String("hold")) {
        Transaction t(QStringLiteral("hold"));
        say(QStringLiteral("locked"));
        QThread::msleep(a.value(1).toULong());
    } else if (what == QLatin1String("restore")) {
        BackupRestore::restoreFrom(a.value(1));
    } else if (what == QLatin1String("sql")) {
        Transaction t;
        DM.execute(a.value(1));
        t.commit();
    } else if (what == QLatin1String("issue")) {
        GoodsIssue is;
        is.voucher = a.value(3);
        is.dept = is.receiver = is.auditor = is.keeper = QStringLiteral("另一台");
        is.date = QDate::currentDate();
        is.lines = {IssueLine{a.value(1).toLongLong(), {}, {}, a.value(2).toLongLong()}};
        const StoreResult r = StoreStore::issue(is);
        if (!r)
            throw SaveRefused(r.message());
        say(QStringLiteral("voucher ") + is.voucher);
    } else if (what == QLatin1String("receive")) {
        GoodsReceipt r;
        r.voucher = a.value(3);
        r.buyer = r.checker = r.auditor = QStringLiteral("另一台");
        r.date = QDate::currentDate();
        r.warehouse = QStringLiteral("总仓库");
        r.lines = {ReceiptLine{a.value(1), QStringLiteral("生活用品"), QStringLiteral("纯棉"), QStringLiteral("条"),
                               QStringLiteral("超市"), Money::fromYuan(5), StoreQuantity::fromWhole(a.value(2).toLongLong()),
                               Money::fromYuan(5 * a.value(2).toLongLong())}};
        StoreStore::receive(r);
        say(QStringLiteral("voucher ") + r.voucher);
    } else if (what == QLatin1String("admit")) {
        ResidentSave s;
        s.name = s.nameAsTyped = QStringLiteral("另一台老人");
        s.contract = a.value(2);
        s.bedId = a.value(1).toLongLong();
        s.state = 1;
        s.admission = QDate(2024, 4, 16);
        s.monthFee = Money::fromYuan(1500);
        s.receptionId = a.value(3).toLongLong();
        s.resident = {{QStringLiteral("contract"), s.contract}, {QStringLiteral("oldername"), s.name},
                      {QStringLiteral("bed_id"), s.bedId}, {QStringLiteral("instate"), s.state},
                      {QStringLiteral("in_date"), s.admission.toString(Qt::ISODate)}, {QStringLiteral("month_fee"), 1500}};
        const StoreResult r = ResidentStore::admit(s);
        if (!r)
            throw SaveRefused(r.message());
    } else {
        throw DbError(QStringLiteral("unknown command ") + what);
    }
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        say(QStringLiteral("error: usage"));
        return 1;
    }
    try {
        AppPaths::setProgramDir(args.at(0));
        DM.connect();
        Operator op;
        op.id = 1;
        op.account = QStringLiteral("admin");
        op.name = QStringLiteral("另一台");
        Session::begin(op);
        say(QStringLiteral("ready"));
        run(args.mid(1));
    } catch (const SaveRefused &e) {
        say(QStringLiteral("refused: ") + e.text());
        return 2;
    } catch (const DbError &e) {
        say(QStringLiteral("error: ") + e.text());
        return 1;
    }
    say(QStringLiteral("ok"));
    DM.close();
    return 0;
}
