// The elder bank's store: the balance rule and the booking of each kind of
// movement, computed from the stored balance inside the caller's save.
#include "AccountsTestUtil.h"
#include "codes/AccountTypes.h"

// Qt Test runs init before and cleanup after each test function, and again for each data row, so
// every case gets a new program directory, a logged-in operator and one resident whose account
// holds no movement yet. The tests book through ElderBankStore and then read elder_bank directly,
// so the returned balance and the stored row are checked separately.
class TestBankStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramDir> dir;
    // Row id of the resident that init adds; it has no meaning before init has run.
    qint64 elder = 0;

    // Picks the row with the highest id, whereas the store's balance goes by input_date first, so
    // this finds the row written last even if its date is older. The resident needs at least one
    // row, because first() must not be called on an empty list.
    QSqlRecord newest()
    {
        return DM.rows("select * from elder_bank where elder_id=:e order by id desc limit 1", {{":e", elder}}).first();
    }

private slots:
    void init()
    {
        dir = std::make_unique<TestProgramDir>();
        rt::logInOperator();
        elder = rt::addElder(QStringLiteral("赵银行"), QStringLiteral("HTB001"), 0, 1);
    }
    void cleanup()
    {
        // cleanup also runs after a failed test, so a hook still set at that point is gone before
        // the next case. The database is closed while the directory object still exists; keep that
        // order.
        DM.setStatementHook({});
        DM.close();
        dir.reset();
    }

    // One account is carried through the steps and each figure builds on the one before: 0, then
    // 500, -100 and -1100.01, then 0 after the settlement and 0.01 at the end. A changed amount
    // shifts the expected balances after it, up to the settlement.
    void balanceRunsWithEveryMovement()
    {
        QCOMPARE(ElderBankStore::balance(elder), Money());
        BankMoveDetails d;
        d.cashType = PayMeans::Cash;
        d.actMan = QStringLiteral("赵小明");
        d.relation = QStringLiteral("儿子");
        d.actDate = QDate(2026, 3, 4);
        QCOMPARE(ElderBankStore::book(elder, BankMoveKind::Deposit, Money::fromYuan(500), d), Money::fromYuan(500));
        QSqlRecord r = newest();
        QCOMPARE(r.value("else_fee").toDouble(), 500.0);
        // d sets no feeSum, so fee_sum takes the booked amount itself.
        QCOMPARE(r.value("fee_sum").toDouble(), 500.0);
        QCOMPARE(r.value("real_fee").toDouble(), 500.0);
        // hand_flag holds the number of the kind; 2 is also the position of 存款 in the list that
        // kindTexts checks.
        QCOMPARE(r.value("hand_flag").toInt(), 2);
        QCOMPARE(r.value("cash_type").toInt(), 0);
        QCOMPARE(r.value("act_man").toString(), QStringLiteral("赵小明"));
        QCOMPARE(r.value("relation").toString(), QStringLiteral("儿子"));
        QCOMPARE(r.value("act_date").toString(), QStringLiteral("2026-03-04"));
        QCOMPARE(r.value("elder_name").toString(), QStringLiteral("赵银行")); // taken from the resident when not given
        QCOMPARE(r.value("con_code").toString(), QStringLiteral("HTB001"));
        QCOMPARE(r.value("input_id").toInt(), 1);

        // No movement checks the balance: a withdrawal may make it negative.
        QCOMPARE(ElderBankStore::book(elder, BankMoveKind::Withdrawal, Money::fromYuan(600), d), Money::fromYuan(-100));
        QCOMPARE(newest().value("else_fee").toDouble(), -100.0);
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(-100));

        // A fee payment stores the means "老人银行", the amount due and the amount received.
        BankMoveDetails pay;
        pay.feeSum = Money::fromFen(150055);
        // The balance falls by the amount received, not by the 1500.55 due: -100.00 less 1000.01
        // is -1100.01.
        QCOMPARE(ElderBankStore::book(elder, BankMoveKind::FeePaid, Money::fromFen(100001), pay), Money::fromFen(-10000 - 100001));
        r = newest();
        QCOMPARE(r.value("cash_type").toInt(), 2);
        QCOMPARE(Money::fromSql(r.value("fee_sum")), Money::fromFen(150055));
        QCOMPARE(Money::fromSql(r.value("real_fee")), Money::fromFen(100001));
        // Details that were not given are stored as NULL, not as empty texts.
        QVERIFY(r.value("act_man").isNull());
        QVERIFY(r.value("act_date").isNull());

        // The settlement stores no balance and no means; the balance then reads 0.
        BankMoveDetails settle;
        // A means is set here and still comes out as NULL below, so the store drops it for this
        // kind.
        settle.cashType = PayMeans::Cash;
        QCOMPARE(ElderBankStore::book(elder, BankMoveKind::Settlement, Money::fromYuan(5), settle), Money());
        r = newest();
        QVERIFY(r.value("else_fee").isNull());
        QVERIFY(r.value("cash_type").isNull());
        QCOMPARE(ElderBankStore::balance(elder), Money());
        // ... and the next deposit starts from 0.
        QCOMPARE(ElderBankStore::book(elder, BankMoveKind::Deposit, Money::fromFen(1), d), Money::fromFen(1));
    }

    void foodRefund_data()
    {
        QTest::addColumn<int>("means");
        QTest::addColumn<qint64>("after");
        // The expected balance is in fen, after 30.50 is refunded to an account holding 100 yuan.
        // Into the bank gives 10000 + 3050 = 13050; cash and card leave 10000, though the movement
        // is still recorded.
        QTest::newRow("into the bank") << int(PayMeans::ElderBank) << qint64(13050);
        QTest::newRow("in cash") << int(PayMeans::Cash) << qint64(10000);
        QTest::newRow("by card") << int(PayMeans::Card) << qint64(10000);
    }
    void foodRefund()
    {
        QFETCH(int, means);
        QFETCH(qint64, after);
        ElderBankStore::book(elder, BankMoveKind::Deposit, Money::fromYuan(100));
        BankMoveDetails d;
        d.cashType = means;
        d.feeSum = Money::fromYuan(40);
        QCOMPARE(ElderBankStore::book(elder, BankMoveKind::FoodRefund, Money::fromFen(3050), d), Money::fromFen(after));
        QSqlRecord r = newest();
        QCOMPARE(r.value("hand_flag").toInt(), 4);
        QCOMPARE(r.value("cash_type").toInt(), means);
        QCOMPARE(Money::fromSql(r.value("else_fee")), Money::fromFen(after));
        QCOMPARE(Money::fromSql(r.value("fee_sum")), Money::fromYuan(40));
    }

    // The newest row is the one with the latest input_date, ties broken by id;
    // an empty else_fee and no row at all read as 0.
    void balanceRule()
    {
        // Writes rows past the store, so that the test itself decides input_date and else_fee, the
        // empty one included.
        auto add = [&](const QString &when, const QVariant &left) {
            DM.insert("insert into elder_bank(elder_id,hand_flag,else_fee,input_date) values(:e,2,:f,:d)",
                      {{":e", elder}, {":f", left}, {":d", when}});
        };
        add("2026-05-01 10:00:00.000", 70.0);
        add("2026-04-01 10:00:00.000", 90.0); // inserted later, but older
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(70));
        add("2026-05-01 10:00:00.000", 80.5); // same moment: the later id wins
        QCOMPARE(ElderBankStore::balance(elder), Money::fromFen(8050));
        // The empty else_fee of the newest row counts as 0; the rule does not fall back to the
        // 80.50 of the row before it.
        add("2026-05-02 09:00:00.000", QVariant());
        QCOMPARE(ElderBankStore::balance(elder), Money());
        QCOMPARE(ElderBankStore::balance(elder + 1000), Money());
        // Another resident's rows never count.
        const qint64 other = rt::addElder(QStringLiteral("钱其他"), QStringLiteral("HTB002"), 0, 1);
        ElderBankStore::book(other, BankMoveKind::Deposit, Money::fromYuan(9));
        QCOMPARE(ElderBankStore::balance(elder), Money());
        QCOMPARE(ElderBankStore::balance(other), Money::fromYuan(9));
    }

    void depositAndWithdrawalAboveZero_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("fen");
        // Amounts are in fen: -1 is a hundredth of a yuan below zero, -50000 is -500 yuan.
        QTest::newRow("deposit 0") << int(BankMoveKind::Deposit) << qint64(0);
        QTest::newRow("deposit -1") << int(BankMoveKind::Deposit) << qint64(-1);
        QTest::newRow("withdraw 0") << int(BankMoveKind::Withdrawal) << qint64(0);
        QTest::newRow("withdraw -500") << int(BankMoveKind::Withdrawal) << qint64(-50000);
    }
    void depositAndWithdrawalAboveZero()
    {
        QFETCH(int, kind);
        QFETCH(qint64, fen);
        // Takes the first two names of moneyTables, so the test depends on the order of that list.
        const QStringList before = rt::snapshot(at::moneyTables().mid(0, 2));
        // Both ways in have to refuse by throwing: the plain booking and the dialog's save.
        QVERIFY_THROWS_EXCEPTION(BankRefused, ElderBankStore::book(elder, BankMoveKind(kind), Money::fromFen(fen)));
        QVERIFY_THROWS_EXCEPTION(BankRefused, ElderBankStore::depositOrWithdraw(elder, BankMoveKind(kind), Money::fromFen(fen), {}));
        QCOMPARE(rt::snapshot(at::moneyTables().mid(0, 2)), before);
    }

    // The dialog's save: the movement and its log row, all or nothing, and
    // the balance it starts from is the stored one, read inside the save.
    void depositOrWithdrawIsOneSave()
    {
        ElderBankStore::book(elder, BankMoveKind::Deposit, Money::fromYuan(100));
        const QStringList tables = at::moneyTables().mid(0, 2);
        const QStringList before = rt::snapshot(tables);
        BankMoveDetails d;
        d.elderName = QStringLiteral("赵银行");
        d.cashType = PayMeans::Transfer;
        {
            // The braces end the injected failure before the tables are compared and the save is
            // repeated.
            at::FailAt fail(QStringLiteral("sys_op_log"));
            QVERIFY_THROWS_EXCEPTION(DbError, ElderBankStore::depositOrWithdraw(elder, BankMoveKind::Withdrawal,
                                                                                 Money::fromFen(2550), d));
        }
        QCOMPARE(rt::snapshot(tables), before);
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(100));
        // Repeated, it succeeds.
        QCOMPARE(ElderBankStore::depositOrWithdraw(elder, BankMoveKind::Withdrawal, Money::fromFen(2550), d),
                 Money::fromFen(7450));
        QCOMPARE(DM.scalar("select content from sys_op_log order by id desc limit 1").toString(),
                 QStringLiteral("给老人赵银行取款成功"));
        QCOMPARE(DM.scalar("select op_menu from sys_op_log order by id desc limit 1").toString(), QStringLiteral("老人银行"));
        ElderBankStore::depositOrWithdraw(elder, BankMoveKind::Deposit, Money::fromFen(50), d);
        QCOMPARE(DM.scalar("select content from sys_op_log order by id desc limit 1").toString(),
                 QStringLiteral("给老人赵银行存款成功"));
        QCOMPARE(ElderBankStore::balance(elder), Money::fromFen(7500));
    }

    // Booked inside a caller's save, the movement goes when that save fails later.
    void bookJoinsTheCallersSave()
    {
        ElderBankStore::book(elder, BankMoveKind::Deposit, Money::fromYuan(300));
        try {
            // The throw below destroys t while no commit has been reached, and this happens before
            // the catch block is entered. The balance read afterwards is therefore outside the
            // save, back at 300 instead of 180.
            Transaction t;
            QCOMPARE(ElderBankStore::book(elder, BankMoveKind::FeePaid, Money::fromYuan(120)), Money::fromYuan(180));
            QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(180)); // seen inside the save
            throw DbError(QStringLiteral("later statement failed"));
        } catch (const DbError &) {
        }
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(300));
        QCOMPARE(DM.scalar("select count(*) from elder_bank where elder_id=:e", {{":e", elder}}).toInt(), 1);
    }

    void kindTexts()
    {
        QCOMPARE(BankMoveKinds::texts(), QStringList({"消费", "取款", "存款", "退住结算", "退伙食费"}));
        // The kinds are numbered 0 to 4, so 5 is the first number without a text and gives an
        // empty one.
        QCOMPARE(BankMoveKinds::text(5), QString());
        QCOMPARE(PayMeans::text(2), QStringLiteral("老人银行"));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it, as the next line does.
ARDVALE_TEST_MAIN(TestBankStore)
#include "test_bank_store.moc"
