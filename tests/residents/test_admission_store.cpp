/*
 * Checks the fee arithmetic of an admission and then what admitting, editing and removing a
 * resident do to the database. The fee tests are table-driven and need no database. Each database
 * test first creates its own program directory, logs in the operator and builds a Home, in that
 * order, then calls ResidentStore and compares the tables, the bed state and the returned result.
 * Refusals come back as a result with a field and a message, while a database failure is thrown.
 * The rollback test also uses DM's statement hook, which is shared state and has to be cleared
 * afterwards.
 */
#include "HomeFixture.h"
#include "residents/AdmissionFees.h"
#include "residents/ResidentStore.h"
#include "codes/ResidentTypes.h"

using namespace rt;

namespace {
// The tables compared before and after a refused or failed admission. sqlite_sequence holds
// SQLite's autoincrement counters, so even an id used up by an undone insert would show as a
// difference.
const QStringList kTables = {"elder_base_info", "elder_health_info", "dict_bed",   "elder_handin_fee",
                             "elder_relation",  "sys_op_log",        "sqlite_sequence"};

// Builds a complete save with two relatives. The defaults give an admitted resident (state 1) on
// 16 March 2024, the date the fee standards below are arranged around.
ResidentSave admission(qint64 bed, const QString &contract = QStringLiteral("HT-001"), int state = 1,
                       const QDate &day = QDate(2024, 3, 16))
{
    ResidentSave s;
    s.name = QStringLiteral("王大伯");
    // The trailing space is deliberate: the operator log is expected to carry the name as typed,
    // the fee items the trimmed one.
    s.nameAsTyped = QStringLiteral("王大伯 ");
    s.contract = contract;
    s.bedId = bed;
    s.state = state;
    s.admission = day;
    s.monthFee = Money::fromYuan(1500);
    // Contract, bed, state and date stand both in the save's own fields and in this column map, so
    // a change to one has to be made in the other.
    s.resident = {{"contract", contract},  {"oldername", s.name},     {"gender", 0},
                  {"birth_date", "1940-05-06"}, {"bed_id", bed},    {"instate", state},
                  {"care_people", "李护理,赵护理"}, {"month_fee", 1500}, {"in_date", day.toString("yyyy-MM-dd")}};
    s.health = {{"height", "170"}, {"ill", "10000000000001"}};
    RelativeRow r1;
    r1.name = QStringLiteral("王小明");
    r1.telephone = QStringLiteral("13800000001");
    RelativeRow r2;
    r2.name = QStringLiteral("王小红");
    r2.relation = QStringLiteral("女儿");
    s.relatives.rows = {r1, r2};
    return s;
}

// For the default admission these give four items besides the first month's fee: two one-off fees
// and two phase fees. The third phase is over and gives none.
void addStandards()
{
    DM.insert("insert into tini_fee_set(name,price,state) values('床位押金',3000,'退还')");
    DM.insert("insert into tini_fee_set(name,price,state) values('入院体检费',260.5,'不退')");
    // Begun and running on 16 March, not begun, and over.
    DM.insert("insert into tphase_fee_set(name,price,start_date,end_date) values('取暖费',620,'2024-03-01','2024-03-31')");
    DM.insert("insert into tphase_fee_set(name,price,start_date,end_date) values('空调费',300,'2024-06-01','2024-09-30')");
    // Ends on 15 March, one day before the default admission, so it lies just past the limit.
    DM.insert("insert into tphase_fee_set(name,price,start_date,end_date) values('旧取暖费',600,'2023-11-15','2024-03-15')");
}
} // namespace

class TestAdmissionStore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function, even one that a failed check left early.
    // Without it a hook could outlive the local variables it captured by reference and be called
    // in the next test.
    void cleanup() { DM.setStatementHook({}); }

    void firstMonth_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("fee");
        QTest::addColumn<int>("expected");
        QTest::newRow("first day: the whole month") << QDate(2024, 4, 1) << 1500 << 1500;
        QTest::newRow("last day of a 30-day month") << QDate(2024, 4, 30) << 1500 << 50;
        QTest::newRow("mid-April") << QDate(2024, 4, 16) << 1500 << 750;
        // The admission day counts: 16 to 31 March is 16 days, and 1500 × 16 / 31 = 774.19 gives
        // 774.
        QTest::newRow("31-day month, remainder dropped") << QDate(2024, 3, 16) << 1500 << 774;
        // 10 to 29 February is 20 days of 29: 2000 × 20 / 29 = 1379.3 gives 1379.
        QTest::newRow("leap February") << QDate(2024, 2, 10) << 2000 << 1379;
        QTest::newRow("common February, last day") << QDate(2023, 2, 28) << 2800 << 100;
    }
    void firstMonth()
    {
        QFETCH(QDate, day);
        QFETCH(int, fee);
        QFETCH(int, expected);
        QCOMPARE(AdmissionFees::firstMonth(day, Money::fromYuan(fee)), Money::fromYuan(expected));
    }

    void phase_data()
    {
        QTest::addColumn<QDate>("admission");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("expected"); // -1: no item
        QTest::addColumn<QDate>("itemStart");
        const QDate s(2024, 3, 1), e(2024, 3, 31);
        // 15 days lie between admission and end, 30 between start and end; 17 × 620 / 32 = 329.4
        // gives 329. The item starts on the admission day, not at the phase's start.
        QTest::newRow("running: (15+2)*620/(30+2)") << QDate(2024, 3, 16) << s << e << 620 << 329 << QDate(2024, 3, 16);
        QTest::newRow("starts on the admission day: not begun") << s << s << e << 620 << 620 << s;
        QTest::newRow("before the start") << QDate(2024, 2, 10) << s << e << 620 << 620 << s;
        // Still counts as running, with no days left: 2 × 620 / (15 + 2) = 72.9 gives 72.
        QTest::newRow("ends on the admission day: running")
            << QDate(2024, 3, 16) << s << QDate(2024, 3, 16) << 620 << 72 << QDate(2024, 3, 16);
        // 2 × 183 / 367 = 0.997...: dropped, not rounded up.
        QTest::newRow("long phase, remainder just under a yuan")
            << QDate(2024, 12, 31) << QDate(2024, 1, 1) << QDate(2024, 12, 31) << 183 << 0 << QDate(2024, 12, 31);
        // The empty date is only a filler; the test returns before comparing dates when no item is
        // expected.
        QTest::newRow("over") << QDate(2024, 4, 1) << s << e << 620 << -1 << QDate();
        QTest::newRow("fen of the price dropped") << QDate(2024, 2, 1) << s << e << 0 << 0 << s;
    }
    void phase()
    {
        QFETCH(QDate, admission);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, price);
        QFETCH(int, expected);
        QFETCH(QDate, itemStart);
        // Every price gets 99 extra fen, which must be dropped before the division and not just
        // from the result. In the long phase 2 × 183.99 / 367 would come to 1.003, so 1 yuan
        // instead of the expected 0.
        const auto c = AdmissionFees::phase(admission, start, end, Money::fromYuan(price) + Money::fromFen(99));
        // No item differs from an item of 0 yuan: the long phase expects 0 and must still return a
        // charge.
        if (expected < 0) {
            QVERIFY(!c);
            return;
        }
        QVERIFY(c);
        QCOMPARE(c->amount, Money::fromYuan(expected));
        QCOMPARE(c->start, itemStart);
        QCOMPARE(c->end, end);
    }

    // Everything an admission writes, with its first fee items.
    void admissionWritesEverything()
    {
        TestProgramDir dir;
        logInOperator();
        Home h;
        addStandards();
        const StoreResult r = ResidentStore::admit(admission(h.bedFree));
        QVERIFY(!r.isRefused());
        QVERIFY(r.id() > 0);
        QCOMPARE(bedState(h.bedFree), QStringLiteral("使用"));
        QCOMPARE(DM.scalar("select ill from elder_health_info where elder_id=:e", {{":e", r.id()}}).toString(),
                 QStringLiteral("10000000000001"));

        QStringList items;
        // Ordering by id makes the expected list below check the order in which the items were
        // written, too.
        for (const QSqlRecord &f : DM.rows("select fee_type,fee_item,fee_sum,start_date,end_date,cycle_fee,con_code,"
                                           "elder_name,input_id,hand_flag from elder_handin_fee where elder_id=:e order by id",
                                           {{":e", r.id()}})) {
            QCOMPARE(f.value("con_code").toString(), QStringLiteral("HT-001"));
            QCOMPARE(f.value("elder_name").toString(), QStringLiteral("王大伯"));
            QCOMPARE(f.value("input_id").toInt(), 1);
            QVERIFY(f.value("hand_flag").isNull());
            // The five texts are filled in by one call, so a percent sign inside one of them
            // cannot be taken for a placeholder. A NULL cycle fee becomes "-".
            items << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(f.value(0).toInt())
                         .arg(f.value(1).toString(), Money::fromSql(f.value(2)).toString(), f.value(3).toString(),
                              f.value(4).toString(), f.value(5).isNull() ? "-" : Money::fromSql(f.value(5)).toString());
        }
        // One-off items have no dates, hence the three spaces before "-". The running phase
        // charges 329 but keeps the whole price, 620, as its cycle fee.
        QCOMPARE(items, (QStringList{
                            "0 入住月费用 774.00 2024-03-16 2024-03-31 23:59:59.999 1500.00",
                            "1 床位押金 3000.00   -",
                            "1 入院体检费 260.50   -",
                            "3 取暖费 329.00 2024-03-16 2024-03-31 620.00",
                            "3 空调费 300.00 2024-06-01 2024-09-30 300.00",
                        }));

        // Both relatives belong to the new resident at once.
        QCOMPARE(DM.scalar("select count(*) from elder_relation where elder_id=:e", {{":e", r.id()}}).toInt(), 2);
        QCOMPARE(DM.scalar("select count(*) from elder_relation where elder_id is null").toInt(), 0);
        QCOMPARE(DM.scalar("select content from sys_op_log order by id desc limit 1").toString(),
                 QStringLiteral("增加老人王大伯 的记录"));
    }

    void withoutStandardsOnlyTheFirstMonth()
    {
        TestProgramDir dir;
        logInOperator();
        Home h;
        // State 0 is a trial stay, so the bed must become 试住 instead of 使用. One day of April is
        // charged: 1500 / 30 = 50.
        const StoreResult r = ResidentStore::admit(admission(h.bedFree, "HT-9", 0, QDate(2024, 4, 30)));
        QVERIFY(!r.isRefused());
        QCOMPARE(bedState(h.bedFree), QStringLiteral("试住"));
        const auto rows = DM.rows("select fee_item,fee_sum from elder_handin_fee where elder_id=:e", {{":e", r.id()}});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Money::fromSql(rows.first().value(1)), Money::fromYuan(50));
    }

    // A failure at the admission's last statement leaves every table as it
    // was, and the same admission then goes through.
    void admissionIsAllOrNothing()
    {
        // First learn how many statements a whole admission runs.
        int statements = 0;
        QString last;
        {
            // The counting run has its own directory and ends with this block, so the second run
            // starts from a fresh database with the same setup and the same number of statements.
            TestProgramDir dir;
            logInOperator();
            Home h;
            addStandards();
            // Set only after the setup, so that just the admission's own statements are counted.
            DM.setStatementHook([&](const QString &sql) {
                ++statements;
                last = sql;
            });
            QVERIFY(!ResidentStore::admit(admission(h.bedFree)).isRefused());
            DM.setStatementHook({});
        }
        // Makes sure the failure injected below strikes after the other tables have been written.
        // If relatives stop being the last thing saved, this check has to change with the save.
        QVERIFY2(last.contains("elder_relation"), qPrintable(last));

        TestProgramDir dir;
        logInOperator();
        Home h;
        addStandards();
        MessageLog log;
        // Taken before the hook is set, so the snapshot's own queries cannot shift the count.
        const QStringList before = snapshot(kTables);
        int n = 0;
        DM.setStatementHook([&](const QString &) {
            if (++n == statements)
                throw DbError(QStringLiteral("injected failure"));
        });
        // click is expected to return false and show the thrown error's text as a message, instead
        // of letting it end the test.
        QVERIFY(!click([&] { ResidentStore::admit(admission(h.bedFree)); }));
        DM.setStatementHook({});
        // A higher count would mean that the save went on running statements after the failure.
        QCOMPARE(n, statements);
        QCOMPARE(log.lastText(), QStringLiteral("injected failure"));
        QCOMPARE(snapshot(kTables), before);

        // The same contract and bed are used again, so any leftover of the failed attempt would
        // cause a refusal or raise the counts below.
        const StoreResult again = ResidentStore::admit(admission(h.bedFree));
        QVERIFY(!again.isRefused());
        QCOMPARE(DM.scalar("select count(*) from elder_base_info").toInt(), 1);
        QCOMPARE(DM.scalar("select count(*) from elder_handin_fee").toInt(), 5);
        QCOMPARE(DM.scalar("select count(*) from elder_relation where elder_id=:e", {{":e", again.id()}}).toInt(), 2);
        QCOMPARE(bedState(h.bedFree), QStringLiteral("使用"));
    }

    void occupiedBedsAndTakenContractsAreRefusedInsideTheSave()
    {
        TestProgramDir dir;
        logInOperator();
        Home h;
        // A free-looking bed whose state lags behind: a current resident holds it.
        const qint64 held = addBed("A9", h.roomA101);
        addElder("甲", "HT-A", held, 0);
        const QStringList before = snapshot(kTables);
        // The first two beds are refused for their state although nobody is on them, the third for
        // its resident although its state is free. Either sign is enough.
        for (qint64 bed : {h.bedUsed, h.bedTrial, held}) {
            const StoreResult r = ResidentStore::admit(admission(bed));
            QVERIFY(r.isRefused());
            QCOMPARE(r.field(), QStringLiteral("bed_id"));
            QCOMPARE(r.message(), QStringLiteral("已经有人使用"));
        }
        // The bed is free, so only the contract can be the reason; "ht-a" against the stored
        // "HT-A" shows that case is ignored.
        const StoreResult taken = ResidentStore::admit(admission(h.bedFree, "ht-a"));
        QVERIFY(taken.isRefused());
        QCOMPARE(taken.field(), QStringLiteral("contract"));
        QCOMPARE(taken.message(), QStringLiteral("合同号重复"));
        // The snapshot includes the operator log, so a refused admission must not be logged
        // either.
        QCOMPARE(snapshot(kTables), before);
        // Reserved and on-leave beds take a resident.
        QVERIFY(!ResidentStore::admit(admission(h.bedReserved, "HT-R")).isRefused());
        QVERIFY(!ResidentStore::admit(admission(h.bedLeave, "HT-L")).isRefused());
        // Two admissions to one bed: the second is refused.
        QVERIFY(!ResidentStore::admit(admission(h.bedB, "HT-B1")).isRefused());
        // A contract of its own leaves the bed as the only possible reason for the refusal.
        QCOMPARE(ResidentStore::admit(admission(h.bedB, "HT-B2")).message(), QStringLiteral("已经有人使用"));
    }

    void deleteFreesTheBedOnlyWhileItIsTheResidents()
    {
        TestProgramDir dir;
        logInOperator();
        Home h;
        // A former resident's bed now belongs to another resident.
        const qint64 former = addElder("旧", "HT-O", h.bedUsed, 2);
        const qint64 current = addElder("新", "HT-N", h.bedUsed, 1);
        QVERIFY(ResidentStore::remove(former).isDone());
        QCOMPARE(bedState(h.bedUsed), QStringLiteral("使用"));
        QCOMPARE(DM.scalar("select count(*) from elder_base_info where id=:id", {{":id", former}}).toInt(), 0);
        // With instate 1 this resident does hold the bed, so removing the record frees it.
        ResidentStore::remove(current);
        QCOMPARE(bedState(h.bedUsed), QStringLiteral("空闲"));
        // A moved-out resident's old bed stays as it is even with nobody in it.
        const qint64 gone = addElder("走", "HT-G", h.bedTrial, 3);
        ResidentStore::remove(gone);
        QCOMPARE(bedState(h.bedTrial), QStringLiteral("试住"));
        // Removing the same id twice is reported as gone, not as done.
        QVERIFY(ResidentStore::remove(gone).isGone());
    }

    void editSwitchingTrialAndAdmittedMovesTheBed()
    {
        TestProgramDir dir;
        logInOperator();
        Home h;
        const StoreResult r = ResidentStore::admit(admission(h.bedFree, "HT-1", 0));
        QCOMPARE(bedState(h.bedFree), QStringLiteral("试住"));
        ResidentSave s = admission(h.bedFree, "HT-1", 1);
        // The id of the stored resident is what points the save at an existing record. Keeping its
        // own contract HT-1 must not count as a duplicate.
        s.id = r.id();
        s.relatives = {};
        // The memo is stored as the caller wrote it: the save still carries a fee of 1500, so the
        // text is not worked out from the data.
        s.manageMemo = QStringLiteral("月费用由1500改变为1600,");
        QVERIFY(!ResidentStore::saveEdit(s).isRefused());
        QCOMPARE(bedState(h.bedFree), QStringLiteral("使用"));
        QCOMPARE(DM.scalar("select chg_memo from elder_chg_manage where elder_id=:e", {{":e", r.id()}}).toString(),
                 QStringLiteral("月费用由1500改变为1600,"));
        QCOMPARE(DM.scalar("select count(*) from elder_chg").toInt(), 0);
        // Another resident's contract is refused, the own one is not.
        addElder("乙", "HT-2", h.bedB, 1);
        // Only this field changes and the column map still says HT-1, so the duplicate check must
        // go by the field.
        s.contract = QStringLiteral("HT-2");
        QCOMPARE(ResidentStore::saveEdit(s).message(), QStringLiteral("合同号重复"));
        // No resident has this id. The contract is still the taken HT-2, yet the answer must be
        // "gone", so the missing record takes precedence over the duplicate.
        s.id = r.id() + 100;
        QVERIFY(ResidentStore::saveEdit(s).isGone());
    }
};

ARDVALE_TEST_MAIN(TestAdmissionStore)
#include "test_admission_store.moc"
