// The rules of the building and fee-standard stores, apart from any window:
// what they refuse, that each write is whole or absent, and that lists hear of
// a change only once it is committed.
#include "LayoutTestUtil.h"
#include "core/DataBus.h"
#include "core/Money.h"
#include "core/Session.h"
#include "masterdata/BuildingStore.h"
#include "masterdata/FeeStandardStore.h"


namespace {

// Every announcement made while it lives.
struct Heard
{
    // Holds table names in the order they were announced, so a repeated announcement shows up as a
    // second entry.
    QStringList tables;
    QMetaObject::Connection c;
    // The lambda writes through this, so a Heard must stay where it was built and not be copied.
    Heard() { c = QObject::connect(&DataBus::instance(), &DataBus::tableChanged, [this](const QString &t) { tables << t; }); }
    // The bus outlives this object and the connection has no receiver to end it, so without this
    // line a later change would write into a dead list.
    ~Heard() { QObject::disconnect(c); }
};


// The column values of a valid building without rooms. A test varies the name and floors alone.
ColumnValues zone(const QString &name, int floors = 3)
{
    return {{"name", name}, {"desc", QString()}, {"floor_cnt", floors}, {"room_cnt", 0}};
}
}

// What a store call came to, as one comparable text: "done", "gone" or the refusal's message.
QString outcome(const StoreResult &r)
{
    // Comparing texts instead of flags lets a failed QCOMPARE print the refusal that came back.
    return r.isDone() ? QStringLiteral("done") : r.isGone() ? QStringLiteral("gone") : r.message();
}
const QString Done = QStringLiteral("done");
const QString Gone = QStringLiteral("gone");
// These refusals must match the store's messages character for character, punctuation included.
const QString DuplicateName = QStringLiteral("名称重复请检查");
const QString HasRooms = QStringLiteral("此楼宇有房间信息，请先删除房间资料?");
const QString HasBeds = QStringLiteral("此房间有床位信息，请先删除床位资料?");
const QString Occupied = QStringLiteral("此床位有老人入住，不能删除");

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Each test makes its own TestProgramDir before it touches the stores, so ids and counts
// don't carry over.
class TestMasterdataStores : public QObject
{
    Q_OBJECT
private slots:
    void buildingNamesStayDistinct()
    {
        TestProgramDir dir;
        const StoreResult ra = BuildingStore::addBuilding(zone("颐康楼"));
        const StoreResult rb = BuildingStore::addBuilding(zone("B座"));
        QCOMPARE(outcome(ra), Done);
        QCOMPARE(outcome(rb), Done);
        const qint64 a = ra.id(), b = rb.id();
        QVERIFY(a > 0 && b > a);
        // The same name, with blanks or in another case, is taken.
        const StoreResult twin = BuildingStore::addBuilding(zone(" 颐康楼 "));
        QCOMPARE(outcome(twin), DuplicateName);
        QCOMPARE(twin.field(), QStringLiteral("name"));
        QCOMPARE(outcome(BuildingStore::addBuilding(zone("b座"))), DuplicateName);
        // Both refused adds left no row behind.
        QCOMPARE(count("dict_zone"), 2);
        // A building keeps its own name, even one older data gave a twin; it never takes another's.
        addZone("颐康楼", 1);
        // Two rows now bear this name, a and the one just added, yet a may still be saved under it
        // with a new floor count.
        QCOMPARE(outcome(BuildingStore::updateBuilding(a, zone("颐康楼", 5))), Done);
        QCOMPARE(outcome(BuildingStore::updateBuilding(a, zone("b座"))), DuplicateName);
        // Reads both columns at once: the 5 shows that the first update was stored, the name that
        // the refused one was not.
        QCOMPARE(DM.scalar("select name||floor_cnt from dict_zone where id=:id", {{":id", a}}).toString(),
                 QStringLiteral("颐康楼5"));
        // Only three buildings exist, so a + 100 matches no row. The unused name keeps the
        // duplicate check from answering first.
        QCOMPARE(outcome(BuildingStore::updateBuilding(a + 100, zone("新楼"))), Gone);
        QCOMPARE(BuildingStore::buildingsNamed("颐康楼"), 2);
        // The second argument leaves that building out of the count, so 2 becomes 1.
        QCOMPARE(BuildingStore::buildingsNamed("颐康楼", a), 1);
    }

    // Deletion is refused from the top down: a building with rooms, a room with beds, a bed with a
    // present resident. The last number given to addElder decides the bed's case: 1 and 0 hold it,
    // 2 and 4 do not.
    void nothingHangsOnWhatItHolds()
    {
        TestProgramDir dir;
        const qint64 z = addZone("颐康楼", 3);
        const qint64 room = addRoom("101", z, 1);
        const qint64 empty = addRoom("102", z, 1);
        const qint64 held = addBed("1", room, "使用");
        const qint64 trial = addBed("2", room, "试住");
        // This bed is still marked as in use although both its residents have left, so its later
        // removal shows that the residents decide and not the bed's own state.
        const qint64 left = addBed("3", room, "使用");
        addElder("张德明", held, 1);
        addElder("孙玉珍", trial, 0);
        addElder("刘桂芳", left, 2);
        addElder("郑宝山", left, 4);

        QCOMPARE(outcome(BuildingStore::removeBuilding(z)), HasRooms);
        QCOMPARE(outcome(BuildingStore::removeRoom(room)), HasBeds);
        QCOMPARE(outcome(BuildingStore::removeBed(held)), Occupied);
        QCOMPARE(outcome(BuildingStore::removeBed(trial)), Occupied);
        QCOMPARE(BuildingStore::occupantOf(held), QStringLiteral("张德明"));
        // The four refusals took nothing with them: one building, two rooms and three beds remain.
        QCOMPARE(count("dict_zone"), 1);
        QCOMPARE(count("dict_room"), 2);
        QCOMPARE(count("dict_bed"), 3);
        // A bed whose residents moved out or died goes; a room without beds goes.
        QCOMPARE(BuildingStore::occupantOf(left), QString());
        QCOMPARE(outcome(BuildingStore::removeBed(left)), Done);
        // A second removal finds no row and reports gone, not done.
        QCOMPARE(outcome(BuildingStore::removeBed(left)), Gone);
        QCOMPARE(outcome(BuildingStore::removeRoom(empty)), Done);
        QCOMPARE(count("dict_bed"), 2);
        QCOMPARE(count("dict_room"), 1);
    }

    void floorsAreBounded_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("floors");
        // A missing or negative count becomes 0, and one above MaxFloors becomes MaxFloors.
        QTest::newRow("null") << QVariant() << 0;
        QTest::newRow("zero") << QVariant(0) << 0;
        QTest::newRow("negative") << QVariant(-3) << 0;
        QTest::newRow("some") << QVariant(12) << 12;
        QTest::newRow("the most") << QVariant(BuildingStore::MaxFloors) << BuildingStore::MaxFloors;
        QTest::newRow("huge") << QVariant(Q_INT64_C(99999999999999)) << BuildingStore::MaxFloors;
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, a believable floor count, so
        // the limit has to be applied to the wide value before it is narrowed.
        QTest::newRow("past 32 bits") << QVariant(Q_INT64_C(4294967297)) << BuildingStore::MaxFloors;
    }
    void floorsAreBounded()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, floors);
        // The rule is checked twice, first on the bare value and then on the same value read back
        // from the table.
        QCOMPARE(BuildingStore::boundedFloors(stored), floors);
        TestProgramDir dir;
        const qint64 z = addZone("颐康楼", 1);
        // Written straight to the table, since the value may be one that no proper building has.
        // It replaces the 1 set above, which none of the rows expects.
        DM.execute("update dict_zone set floor_cnt=:f where id=:id", {{":f", stored}, {":id", z}});
        QCOMPARE(BuildingStore::floorsOf(z), floors);
    }

    // A failed write leaves every table as it was and announces nothing; the
    // same write then succeeds and is announced once, after its commit.
    void writesAreWholeAndAnnouncedAfterCommit_data()
    {
        // Selects the branch of run below. A name without a branch there would write nothing, and
        // the test would stop at QVERIFY(threw).
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("failing"); // the statement made to fail
        // The one table whose change must be announced.
        QTest::addColumn<QString>("table");
        QTest::newRow("add building") << "addBuilding" << "insert" << "dict_zone";
        QTest::newRow("change building") << "updateBuilding" << "update" << "dict_zone";
        QTest::newRow("add room") << "addRoom" << "insert" << "dict_room";
        QTest::newRow("delete room") << "removeRoom" << "delete" << "dict_room";
        QTest::newRow("add bed") << "addBed" << "insert" << "dict_bed";
        QTest::newRow("change bed") << "updateBed" << "update" << "dict_bed";
        QTest::newRow("delete bed") << "removeBed" << "delete" << "dict_bed";
        QTest::newRow("monthly standard") << "monthly" << "insert" << "fix_charge";
        QTest::newRow("special-care price") << "special" << "insert" << "tspecific_fee_set";
        QTest::newRow("delete initial fee") << "removeInitial" << "delete" << "tini_fee_set";
        QTest::newRow("undated phase fees") << "undated" << "delete" << "tphase_fee_set";
    }
    void writesAreWholeAndAnnouncedAfterCommit()
    {
        QFETCH(QString, what);
        QFETCH(QString, failing);
        QFETCH(QString, table);
        TestProgramDir dir;
        const qint64 z = addZone("颐康楼", 3);
        const qint64 room = addRoom("101", z, 1);
        // A room without beds, so that removeRoom reaches its delete statement instead of being
        // refused.
        const qint64 spare = addRoom("102", z, 1);
        // Nobody is put in this bed, so removeBed is not refused either.
        const qint64 bed = addBed("1", room);
        const qint64 ini = DM.insert("insert into tini_fee_set(name,price,state) values('押金',3000,'退还')");
        // Given no dates, so removeUndatedPhases has a row to delete. Without it the successful
        // run would change nothing and the snapshot check would fail.
        DM.insert("insert into tphase_fee_set(name,price) values('残缺',1)");
        // Called twice with the same arguments, first with the failure in place and then without
        // it. The ids it captures must therefore survive the first call.
        auto run = [&] {
            if (what == "addBuilding")
                BuildingStore::addBuilding(zone("松鹤楼"));
            else if (what == "updateBuilding")
                BuildingStore::updateBuilding(z, zone("颐康一号楼"));
            else if (what == "addRoom")
                BuildingStore::addRoom({{"code", "103"}, {"zone_id", z}});
            else if (what == "removeRoom")
                BuildingStore::removeRoom(spare);
            else if (what == "addBed")
                BuildingStore::addBed({{"name", "2"}, {"room_id", room}, {"price", Money::fromFen(88000).toSql()}});
            else if (what == "updateBed")
                BuildingStore::updateBed(bed, {{"state", "预约"}});
            else if (what == "removeBed")
                BuildingStore::removeBed(bed);
            else if (what == "monthly")
                FeeStandardStore::save(FeeStandardStore::Kind::Monthly, 0, {{"tend_level", "自理"}, {"total_fee", 0}});
            else if (what == "special")
                FeeStandardStore::save(FeeStandardStore::Kind::Special, 0, {{"name", "鼻饲"}, {"price", 30.0}});
            else if (what == "removeInitial")
                FeeStandardStore::remove(FeeStandardStore::Kind::Initial, ini);
            else if (what == "undated")
                FeeStandardStore::removeUndatedPhases();
        };
        // Puts all rows of the seven tables into one list of texts, so that a stray write to a
        // table other than the expected one is noticed too.
        auto snapshot = [&] {
            QStringList out;
            for (const char *t : {"dict_zone", "dict_room", "dict_bed", "fix_charge", "tini_fee_set", "tphase_fee_set",
                                  "tspecific_fee_set"})
                for (const QSqlRecord &r : DM.rows(QStringLiteral("select * from %1 order by id").arg(QLatin1String(t)))) {
                    QStringList cells;
                    for (int i = 0; i < r.count(); ++i)
                        cells << r.value(i).toString();
                    // The table name in front tells apart rows of different tables that hold the
                    // same cells.
                    out << QLatin1String(t) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
                }
            return out;
        };
        const QStringList before = snapshot();
        {
            // Heard and the failure both live for this block alone, so the second run starts with
            // a fresh listener and no failure.
            Heard heard;
            // Matches the start of a statement, so the select statements of snapshot still work
            // while it is in force.
            FailAt fail(failing, {.match = FailAt::StartingWith});
            bool threw = false;
            try {
                run();
            } catch (const DbError &) {
                threw = true;
            }
            QVERIFY(threw);
            // The failed write must have closed its transaction, or the next run would start
            // inside it.
            QVERIFY(!Transaction::active());
            QCOMPARE(snapshot(), before);
            QCOMPARE(heard.tables, QStringList());
        }
        Heard heard;
        run();
        QVERIFY(snapshot() != before);
        // Comparing with a list of one checks the table and also that it was announced just once.
        QCOMPARE(heard.tables, QStringList{table});
    }

    void specialCarePricesCarryTheirOperator()
    {
        TestProgramDir dir;
        Session::begin({.id = 7, .account = "nurse", .name = "护士长"});
        // Id 0 asks for a new row; a real id, as further down, changes that row.
        const qint64 id = FeeStandardStore::save(FeeStandardStore::Kind::Special, 0,
                                                 {{"name", "陪同就医"}, {"price", 80.0}, {"remark", "按次"}})
                              .id();
        QVERIFY(id > 0);
        // The operator was not among the values passed in; the store took it from the session.
        QCOMPARE(DM.scalar("select input_id from tspecific_fee_set where id=:id", {{":id", id}}).toInt(), 7);
        // Another operator's change keeps who added it.
        Session::begin({.id = 9, .account = "clerk", .name = "文员"});
        // Only the price is passed, so the other columns keep what they had.
        const StoreResult changed = FeeStandardStore::save(FeeStandardStore::Kind::Special, id, {{"price", 100.0}});
        QCOMPARE(outcome(changed), Done);
        QCOMPARE(changed.id(), id);
        // The 7 stays although operator 9 made the change. The price is a real number, hence 100.0
        // and not 100 in the joined text.
        QCOMPARE(DM.scalar("select input_id||'/'||price from tspecific_fee_set where id=:id", {{":id", id}}).toString(),
                 QStringLiteral("7/100.0"));
        // An initial fee carries no operator column at all.
        QVERIFY(FeeStandardStore::save(FeeStandardStore::Kind::Initial, 0, {{"name", "押金"}, {"price", 1.0}}).id() > 0);
        // A change of a row that is gone changes nothing and says so.
        QCOMPARE(outcome(FeeStandardStore::save(FeeStandardStore::Kind::Special, id + 50, {{"price", 1.0}})), Gone);
        QCOMPARE(outcome(FeeStandardStore::remove(FeeStandardStore::Kind::Special, id + 50)), Gone);
        // The session is shared by the whole program, so it is closed before another test can run
        // under this operator.
        Session::end();
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included here, after
// it.
ARDVALE_TEST_MAIN(TestMasterdataStores)
#include "test_stores.moc"
