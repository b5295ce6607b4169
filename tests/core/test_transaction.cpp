#include "TestSupport.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/RecordStore.h"
#include <QSignalSpy>

// A save is all or nothing, and no window hears of a save that was not written.
class TestTransaction : public QObject
{
    Q_OBJECT

    static int zones() { return DM.scalar("select count(*) from dict_zone").toInt(); }
    static qint64 addZone(const QString &name)
    {
        return RecordStore::insert("dict_zone", {{"name", name}, {"floor_cnt", 3}});
    }

    static void addRoomAndBed()
    {
        const qint64 room = RecordStore::insert("dict_room", {{"code", "101"}});
        RecordStore::insert("dict_bed", {{"name", "101-1"}, {"room_id", room}});
    }

private slots:
    void init() { DM.setStatementHook({}); }

    static QStringList tables(const QSignalSpy &heard)
    {
        QStringList out;
        for (const QList<QVariant> &args : heard)
            out << args.at(0).toString();
        return out;
    }

    // The connection reports what changed: inserts, updates, deletes (a
    // delete without a condition too, which SQLite would otherwise do in one
    // step that no hook sees), and rows a trigger wrote; nothing is told
    // before the outermost commit, and each table once.
    void announcesWhatTheConnectionChangedAfterCommit()
    {
        TestProgramDir dir;
        addRoomAndBed();
        DM.execute("create temp trigger zone_counts after insert on dict_zone begin "
                   "update dict_room set remark=remark where id<0; "
                   "insert into dict_comm(name,cat_id,cat_code) values('x',1,'x'); end");
        QSignalSpy heard(&DataBus::instance(), &DataBus::tableChanged);
        {
            Transaction t;
            addZone("A");
            addZone("B");
            {
                Transaction inner; // joins: nothing told at its commit
                DM.execute("update dict_bed set remark=remark");
                inner.commit();
            }
            DM.execute("delete from dict_sysparam");
            DM.execute("update dict_op set remark=remark where id<0"); // matches nothing: no change
            QCOMPARE(heard.count(), 0);
            t.commit();
        }
        QCOMPARE(tables(heard), (QStringList{"dict_zone", "dict_comm", "dict_bed", "dict_sysparam"}));
        QCOMPARE(DM.scalar("select count(*) from dict_sysparam").toInt(), 0);
        // The schema's own changes still happen (a drop is not skipped).
        DM.execute("drop trigger temp.zone_counts");
        QCOMPARE(DM.scalar("select count(*) from sqlite_temp_master where name='zone_counts'").toInt(), 0);
        DM.execute("create temp table scratch(a INTEGER)");
        DM.execute("create temp view scratch_view as select a from scratch");
        DM.execute("drop view scratch_view");
        DM.execute("drop table scratch");
        QCOMPARE(DM.scalar("select count(*) from sqlite_temp_master where name like 'scratch%'").toInt(), 0);

        // A statement outside a transaction is told as soon as it has run.
        heard.clear();
        DM.execute("update dict_op set remark=remark");
        QCOMPARE(tables(heard), QStringList{"dict_op"});
        heard.clear();
        DM.scalar("select count(*) from dict_op");
        QCOMPARE(heard.count(), 0);
    }

    void rollbackWritesNothingAndTellsNobody()
    {
        TestProgramDir dir;
        addRoomAndBed();
        const int before = zones();
        QSignalSpy heard(&DataBus::instance(), &DataBus::tableChanged);
        try {
            Transaction t;
            addZone("A");
            DM.execute("update dict_bed set remark=remark");
            throw DbError("stop");
        } catch (const DbError &) {
        }
        QCOMPARE(zones(), before);
        QCOMPARE(heard.count(), 0);
        // An inner part that failed takes the save back: the outer commit
        // refuses, and tells nobody.
        try {
            Transaction outer;
            addZone("C");
            try {
                Transaction inner;
                DM.execute("update dict_bed set remark=remark");
                throw DbError("inner failed");
            } catch (const DbError &) {
            }
            outer.commit();
        } catch (const DbError &) {
        }
        QCOMPARE(zones(), before);
        QCOMPARE(heard.count(), 0);
        // A failed statement outside a transaction changed nothing and tells nobody.
        QVERIFY_THROWS_EXCEPTION(DbError, DM.execute("insert into dict_zone(name,floor_cnt) values('X','many')"));
        QCOMPARE(heard.count(), 0);
        // The next save is not haunted by the dropped changes.
        {
            Transaction t;
            DM.execute("update dict_room set remark=remark");
            t.commit();
        }
        QCOMPARE(tables(heard), QStringList{"dict_room"});
    }

    void innerGuardJoinsTheOuterSave()
    {
        TestProgramDir dir;
        const int before = zones();
        // Two parts that each guard themselves make one save together.
        {
            Transaction outer;
            addZone("A");
            {
                Transaction inner;
                addZone("B");
                inner.commit(); // joins: nothing is committed yet
            }
            outer.commit();
        }
        QCOMPARE(zones(), before + 2);

        // An inner part that failed takes the whole save back, even when the
        // outer code carries on and commits.
        bool refused = false;
        {
            Transaction outer;
            addZone("C");
            try {
                Transaction inner;
                addZone("D");
                throw DbError("inner failed");
            } catch (const DbError &) {
            }
            try {
                outer.commit();
            } catch (const DbError &) {
                refused = true;
            }
        }
        QVERIFY(refused);
        QCOMPARE(zones(), before + 2);
        QVERIFY(!Transaction::active());
    }

    void statementHookFailsTheLastStatement()
    {
        TestProgramDir dir;
        const int before = zones();
        int seen = 0;
        DM.setStatementHook([&](const QString &sql) {
            if (sql.startsWith("insert") && ++seen == 2)
                throw DbError("disk full");
        });
        bool failed = false;
        try {
            Transaction t;
            addZone("A");
            addZone("B");
            t.commit();
        } catch (const DbError &e) {
            failed = e.text() == QStringLiteral("disk full");
        }
        QVERIFY(failed);
        QCOMPARE(zones(), before);
        DM.setStatementHook({});
        {
            Transaction t;
            addZone("A");
            addZone("B");
            t.commit();
        }
        QCOMPARE(zones(), before + 2);
    }

    void recordStoreRefusesNamesThatAreNotIdentifiers_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("statement in a table name") << "dict_zone;drop table dict_op" << "name";
        QTest::newRow("quote in a column") << "dict_zone" << "name\"=1--";
        QTest::newRow("blank") << "dict zone" << "name";
        QTest::newRow("empty column") << "dict_zone" << "";
    }
    void recordStoreRefusesNamesThatAreNotIdentifiers()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestProgramDir dir;
        const int ops = DM.scalar("select count(*) from dict_op").toInt();
        QVERIFY_THROWS_EXCEPTION(DbError, RecordStore::insert(table, {{column, 1}}));
        QVERIFY_THROWS_EXCEPTION(DbError, RecordStore::update(table, 1, {{column, 1}}));
        QCOMPARE(DM.scalar("select count(*) from dict_op").toInt(), ops);
    }

    void recordStoreRoundTrip()
    {
        TestProgramDir dir;
        const qint64 id = addZone(QStringLiteral("颐康楼"));
        QCOMPARE(RecordStore::update("dict_zone", id, {{"floor_cnt", 5}}), 1);
        const QSqlRecord r = RecordStore::load("dict_zone", {"name", "floor_cnt"}, id);
        QCOMPARE(r.value("name").toString(), QStringLiteral("颐康楼"));
        QCOMPARE(r.value("floor_cnt").toInt(), 5);
        QCOMPARE(RecordStore::remove("dict_zone", id), 1);
        QVERIFY(RecordStore::load("dict_zone", {"name"}, id).isEmpty());
        QCOMPARE(RecordStore::update("dict_zone", id, {{"floor_cnt", 6}}), 0);
    }
};

ARDVALE_TEST_MAIN(TestTransaction)
#include "test_transaction.moc"
