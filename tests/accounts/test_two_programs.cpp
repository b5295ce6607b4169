// Two programs on one database file (two clerks on one workstation's file):
// this test drives the real windows, `ardvale_peer` is the other program,
// its own process on the same file. Every save decides on what is on disk
// inside its transaction, waits for the other program's lock, and says in
// Chinese what was not saved when it cannot run.
#include "AccountsTestUtil.h"
#include "FeeTestUtil.h"
#include "PeerProgram.h"
#include "accounts/CareServiceStore.h"
#include "accounts/CareServices.h"
#include "accounts/CashierJournal.h"
#include "accounts/CashierStore.h"
#include "accounts/ElderBank.h"
#include "accounts/FeePayment.h"
#include "accounts/Settlement.h"
#include "accounts/TrialStay.h"
#include "shell/BackupRestore.h"
#include "shell/WindowRegistry.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
int count(const QString &sql, qint64 elder) { return DM.scalar(sql, {{":e", elder}}).toInt(); }

void deposit(TFelder_bank &d, qint64 elder, const QString &amount)
{
    const int i = d.cb_elder->findData(elder);
    QVERIFY(i >= 0);
    click([&] { d.elderChosen(i); });
    d.rb_deposit->setChecked(true);
    d.rb_cash->setChecked(true);
    d.Edit5->setText(amount);
}
} // namespace

class TestTwoPrograms : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        rt::logInOperator();
        Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(10, 0)));
    }
    void cleanup()
    {
        Clock::setFixed({});
        DM.setStatementHook({});
        TDM::setBusyTimeout(5000);
    }

    // Both payment windows of one resident open; the other program pays
    // first. This window's save finds the items gone and is refused: no
    // second bank debit, no payment taken and recorded nowhere.
    void paymentTakenOnce_data()
    {
        QTest::addColumn<bool>("fromBank");
        QTest::newRow("现金") << false;
        QTest::newRow("老人银行") << true;
    }
    void paymentTakenOnce()
    {
        QFETCH(bool, fromBank);
        TestProgramDir dir;
        ft::Payer p;
        ElderBankStore::book(p.elder, BankMoveKind::Deposit, Money::fromYuan(20000));
        DM.execute("delete from elder_handin_fee where elder_id=:e and id not in (:a,:b)",
                   {{":e", p.elder}, {":a", p.deposit}, {":b", p.goods}});
        TFhandin_fee w(2, p.elder);
        w.setFlag(w.rowOf(p.deposit), 0);
        w.setFlag(w.rowOf(p.goods), 0);
        w.Ereceived->setText(QStringLiteral("1120.5"));
        (fromBank ? w.rbBank : w.rbCash)->setChecked(true);

        QCOMPARE(Peer::run({"pay", QString::number(p.elder), fromBank ? "2" : "0"}), QStringLiteral("ok"));
        const QStringList afterOther = rt::snapshot(at::moneyTables());
        MessageLog log;
        w.btnSave->click();
        QCOMPARE(log.boxes.size(), 2);
        QVERIFY2(log.lastText().contains(QStringLiteral("已被其他程序交费或删除")), qPrintable(log.lastText()));
        QCOMPARE(rt::snapshot(at::moneyTables()), afterOther);
        QVERIFY(w.btnSave->isEnabled());
        QVERIFY(!w.btnPrint->isEnabled());
        QCOMPARE(count("select count(*) from elder_handin_all where elder_id=:e", p.elder), 2);
        QCOMPARE(count("select count(*) from elder_bank where elder_id=:e and hand_flag=0", p.elder), fromBank ? 1 : 0);
        QCOMPARE(ElderBankStore::balance(p.elder), fromBank ? Money::fromFen(2000000 - 112050) : Money::fromYuan(20000));
    }

    // The trial-stay window open while the other program charges the same
    // resident: the save finds the charge and refuses; it is held once.
    void trialStayChargedOnce()
    {
        TestProgramDir dir;
        const qint64 elder = rt::addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        QCOMPARE(Peer::run({"trial", QString::number(elder)}), QStringLiteral("ok"));
        MessageLog log;
        w.btnOk->click();
        QCOMPARE(log.lastText(), QStringLiteral("错误,数据库中已经存在记录!"));
        QCOMPARE(count("select count(*) from elder_handin_all where elder_id=:e and fee_type=5", elder), 1);
        QCOMPARE(count("select count(*) from elder_handin_fee where elder_id=:e", elder), 0);
    }

    // Two programs settle the same moved-out resident: whichever saves
    // first settles; the other is refused and writes nothing, so the
    // account holds one settlement and its rows are settled once.
    void settlementSavedOnce_data()
    {
        QTest::addColumn<bool>("otherFirst");
        QTest::newRow("the other program first") << true;
        QTest::newRow("this window first") << false;
    }
    void settlementSavedOnce()
    {
        QFETCH(bool, otherFirst);
        TestProgramDir dir;
        const qint64 elder = rt::addElder(QStringLiteral("郑退住"), "HT-7", 0, 2, "2025-06-01");
        ElderBankStore::book(elder, BankMoveKind::Deposit, Money::fromYuan(200));
        DM.insert("insert into elder_handin_all(elder_id,fee_type,fee_item,fee_sum,cash_type) values(:e,1,'押金',3000,0)",
                  {{":e", elder}});
        TFback_fee w(elder);
        w.chooseAction(0, SettleAction::RefundAll);
        QCOMPARE(w.Edue->text(), QStringLiteral("3200"));
        MessageLog log;
        if (otherFirst) {
            QCOMPARE(Peer::run({"settle", QString::number(elder)}), QStringLiteral("ok"));
            const QStringList afterOther = rt::snapshot(at::moneyTables() << QStringLiteral("elder_handin_back"));
            w.btnSave->click();
            QCOMPARE(log.lastText(), QStringLiteral("已经结算过了，不能重复结算"));
            QCOMPARE(rt::snapshot(at::moneyTables() << QStringLiteral("elder_handin_back")), afterOther);
            QVERIFY(w.btnSave->isEnabled());
        } else {
            w.btnSave->click();
            QCOMPARE(log.lastText(), QStringLiteral("结算成功"));
            QCOMPARE(Peer::run({"settle", QString::number(elder)}), QStringLiteral("refused: 已经结算过了，不能重复结算"));
        }
        QCOMPARE(count("select count(*) from elder_bank where elder_id=:e and hand_flag=3", elder), 1);
        QCOMPARE(Money::fromSql(DM.scalar("select fee_sum from elder_bank where hand_flag=3 and elder_id=:e",
                                          {{":e", elder}})),
                 otherFirst ? Money::fromYuan(200) : Money::fromYuan(3200));
        QCOMPARE(count("select count(*) from elder_handin_back where elder_id=:e and delete_flag=1", elder), 1);
        w.btnCancel->click();
        QCOMPARE(count("select count(*) from elder_handin_back where elder_id=:e", elder), 1);
    }

    // The bank dialog showed a balance; the other program deposits meanwhile.
    // The movement saved here starts from the balance on disk.
    void bankMovementStartsFromTheStoredBalance()
    {
        TestProgramDir dir;
        const qint64 elder = rt::addElder(QStringLiteral("张德明"), "HT001", 0, 1);
        ElderBankStore::book(elder, BankMoveKind::Deposit, Money::fromYuan(300));
        TFelder_bank d;
        d.show();
        deposit(d, elder, QStringLiteral("50"));
        QCOMPARE(d.Edit4->text(), QStringLiteral("300"));
        QCOMPARE(Peer::run({"deposit", QString::number(elder), "100", "1"}), QStringLiteral("ok"));
        MessageLog log;
        click([&] { d.sb_ok->click(); });
        QCOMPARE(log.lastText(), QStringLiteral("操作成功"));
        QCOMPARE(d.Edit4->text(), QStringLiteral("450"));
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(450));
    }

    // A special service opened for a change while unpaid; the other program
    // takes its payment ("入住交费"). The change of what was paid for is
    // refused; a delete of a service another program deleted says so.
    void careServiceDecidedOnDisk()
    {
        TestProgramDir dir;
        const qint64 elder = rt::addElder(QStringLiteral("张德明"), "HT001", 0, 1);
        DM.insert("insert into tspecific_fee_set(name,price) values('理发',20)");
        CareService s;
        s.elderId = elder;
        s.elderName = QStringLiteral("张德明");
        s.contract = QStringLiteral("HT001");
        s.item = QStringLiteral("理发");
        s.start = s.end = QDate(2024, 4, 1);
        s.price = Money::fromYuan(20);
        const qint64 paid = CareServiceStore::add(s).id();
        const qint64 other = CareServiceStore::add(s).id();
        DM.execute("delete from elder_handin_fee where spec_id=:s", {{":s", other}});

        TFspc_add d;
        d.prepareModify(paid);
        QVERIFY(d.Edit2->isEnabled());
        QCOMPARE(Peer::run({"pay", QString::number(elder), "0"}), QStringLiteral("ok"));
        QCOMPARE(DM.scalar("select valid_flag from elder_spec_service where id=:s", {{":s", paid}}).toInt(), 1);
        d.Edit2->setText(QStringLiteral("35"));
        const QStringList before = rt::snapshot(at::moneyTables());
        MessageLog log;
        click([&] { d.sb_ok->click(); });
        QVERIFY2(log.lastText().contains(QStringLiteral("已经交费")), qPrintable(log.lastText()));
        QCOMPARE(rt::snapshot(at::moneyTables()), before);
        QVERIFY(d.result() != QDialog::Accepted);

        TFspec_service list;
        const int row = at::rowOf(list.grid(), QStringLiteral("id"), other);
        QVERIFY(row >= 0);
        list.grid()->setCurrentRow(row);
        QCOMPARE(Peer::run({"sql", QStringLiteral("delete from elder_spec_service where id=%1").arg(other)}),
                 QStringLiteral("ok"));
        log.clear();
        click([&] { list.deleteRecord(); });
        QCOMPARE(log.lastText(), StoreResult::goneText());
        QVERIFY(list.result() != QStringLiteral("删除成功"));
    }

    // The other program holds the write lock a moment: the save waits for it
    // and goes through. Held past the busy time-out, the save says in
    // Chinese what was not saved, writes nothing and keeps the window; once
    // the other program is done the same save goes through.
    void busyDatabase_data()
    {
        QTest::addColumn<bool>("pastTheTimeOut");
        QTest::newRow("waits for the lock") << false;
        QTest::newRow("lock held past the time-out") << true;
    }
    void busyDatabase()
    {
        QFETCH(bool, pastTheTimeOut);
        TestProgramDir dir;
        TDM::setBusyTimeout(pastTheTimeOut ? 300 : 8000);
        DM.connect();
        const qint64 elder = rt::addElder(QStringLiteral("张德明"), "HT001", 0, 1);
        TFelder_bank d;
        d.show();
        deposit(d, elder, QStringLiteral("40"));
        Peer holder({"hold", pastTheTimeOut ? "4000" : "800"});
        QVERIFY(holder.waitFor(QStringLiteral("locked")));
        const QStringList before = rt::snapshot(at::moneyTables());
        MessageLog log;
        click([&] { d.sb_ok->click(); });
        if (!pastTheTimeOut) {
            QCOMPARE(log.lastText(), QStringLiteral("操作成功"));
            QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(40));
            QCOMPARE(holder.finish(), QStringLiteral("ok"));
            return;
        }
        const QString text = log.lastText();
        QVERIFY2(text.contains(QStringLiteral("“存款”没有保存")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("数据库正被另一个程序写入")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("locked")));
        QCOMPARE(rt::snapshot(at::moneyTables()), before);
        QCOMPARE(d.Edit4->text(), QStringLiteral("0"));
        QCOMPARE(d.Edit5->text(), QStringLiteral("40"));
        QCOMPARE(holder.finish(), QStringLiteral("ok"));
        log.clear();
        click([&] { d.sb_ok->click(); });
        QCOMPARE(log.lastText(), QStringLiteral("操作成功"));
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(40));
    }

    // The other program saves deposits to the same account all along while
    // this one saves through the dialog: every save of both goes through and
    // the balance chain holds every movement once.
    void savesWhileAnotherProgramSaves()
    {
        TestProgramDir dir;
        const qint64 elder = rt::addElder(QStringLiteral("张德明"), "HT001", 0, 1);
        TFelder_bank d;
        d.show();
        Peer other({"deposit", QString::number(elder), "1", "60"});
        QVERIFY(other.waitFor(QStringLiteral("ready")));
        MessageLog log;
        for (int i = 0; i < 30; ++i) {
            deposit(d, elder, QStringLiteral("100"));
            click([&] { d.sb_ok->click(); });
        }
        QCOMPARE(other.finish(), QStringLiteral("ok"));
        QStringList failures;
        for (const QString &t : log.texts())
            if (t != QStringLiteral("确定此操作吗?") && t != QStringLiteral("操作成功"))
                failures << t;
        QCOMPARE(failures, QStringList());
        QCOMPARE(count("select count(*) from elder_bank where elder_id=:e", elder), 90);
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(30 * 100 + 60));
    }

    // The cashier journal with another program booking into it: the entry
    // dialog was opened before the other program's entry and saves from the
    // balance on disk; then both book all along. The balance row ends at the
    // opening balance plus every entry of both, and each entry's balances
    // follow the one before it, so no two saves started from one balance.
    void cashierJournalWithAnotherProgram()
    {
        TestProgramDir dir;
        DM.execute("update z_recivepay set c_blance=1000,b_blance=500 where id=21");
        std::unique_ptr<TFrecivepay> w(qobject_cast<TFrecivepay *>(WindowRegistry::tabFactory(QStringLiteral("财务出纳"))()));
        QVERIFY(w);
        w->show();
        MessageLog log;
        auto book = [&](const QString &credit, const std::function<void()> &meanwhile) {
            bool saved = false;
            const bool ran = runModal<TFaddrecivepay>([&] { click([&] { w->toolAction(ListTool::Add)->trigger(); }); },
                                      [&](TFaddrecivepay *d) {
                                          d->cb_payway->setCurrentIndex(0);
                                          d->e_project->setText(QStringLiteral("买菜"));
                                          d->e_ccredit->setText(credit);
                                          if (meanwhile)
                                              meanwhile();
                                          click([&] { saved = d->saveRecord(); });
                                          if (!saved)
                                              d->reject();
                                      });
            return ran && saved;
        };
        QVERIFY(book(QStringLiteral("200"), [] { QCOMPARE(Peer::run({"cashier", "1", "50"}), QStringLiteral("ok")); }));
        const qint64 mine = DM.scalar("select max(id) from z_recivepay where id<>21").toLongLong();
        QCOMPARE(Money::fromSql(DM.scalar("select c_blance from z_recivepay where id=:id", {{":id", mine}})),
                 Money::fromYuan(850));

        Peer other({"cashier", "40", "3"});
        QVERIFY(other.waitFor(QStringLiteral("ready")));
        for (int i = 0; i < 30; ++i)
            QVERIFY(book(QStringLiteral("1"), {}));
        QCOMPARE(other.finish(), QStringLiteral("ok"));
        QCOMPARE(log.texts(), QStringList());
        QCOMPARE(CashierStore::entryCount(), 72);
        QCOMPARE(CashierStore::balance().cash, Money::fromYuan(1000 + 50 - 200 + 40 * 3 - 30));
        QCOMPARE(CashierStore::balance().bank, Money::fromYuan(500));
        Money cash = Money::fromYuan(1000);
        for (const QSqlRecord &r : DM.rows("select c_debit,c_credit,c_blance from z_recivepay where id<>21 order by id")) {
            cash += Money::fromSql(r.value(0)) - Money::fromSql(r.value(1));
            QCOMPARE(Money::fromSql(r.value(2)), cash);
        }
    }

    // Another program restored a backup over the file: the next save here
    // says the data was replaced and asks for a restart, and writes nothing.
    void saveAfterARestoreInAnotherProgram()
    {
        TestProgramDir dir;
        const qint64 elder = rt::addElder(QStringLiteral("张德明"), "HT001", 0, 1);
        QTemporaryDir out;
        const QString backup = out.filePath("20240105zadazu.mdb");
        BackupRestore::backupTo(backup);
        TFelder_bank d;
        d.show();
        deposit(d, elder, QStringLiteral("40"));
        QCOMPARE(Peer::run({"restore", backup}), QStringLiteral("ok"));
        MessageLog log;
        click([&] { d.sb_ok->click(); });
        const QString text = log.lastText();
        QVERIFY2(text.contains(QStringLiteral("已被另一个程序还原替换")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("重新启动")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("readonly")));
        QCOMPARE(d.Edit4->text(), QStringLiteral("0"));
        DM.connect(); // as the restarted program: the restored data, no deposit in it
        QCOMPARE(count("select count(*) from elder_bank where elder_id=:e", elder), 0);
    }
};

ARDVALE_TEST_MAIN(TestTwoPrograms)
#include "test_two_programs.moc"
