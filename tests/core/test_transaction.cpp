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

private slots:
    void init() { DM.setStatementHook({}); }

    void announcesOnlyAfterCommit()
    {
        TestProgramDir dir;
        QSignalSpy heard(&DataBus::instance(), &DataBus::tableChanged);
        {
            Transaction t;
            addZone("A");
            DataBus::notifyChanged("dict_zone");
            DataBus::notifyChanged("dict_zone"); // once per table and commit
            DataBus::notifyChanged("dict_room");
            QCOMPARE(heard.count(), 0);
            t.commit();
        }
        QCOMPARE(heard.count(), 2);
        QCOMPARE(heard.at(0).at(0).toString(), QStringLiteral("dict_zone"));
        QCOMPARE(heard.at(1).at(0).toString(), QStringLiteral("dict_room"));
        // Outside a transaction a change is told at once.
        DataBus::notifyChanged("dict_bed");
        QCOMPARE(heard.count(), 3);
    }

    void rollbackWritesNothingAndTellsNobody()
    {
        TestProgramDir dir;
        const int before = zones();
        QSignalSpy heard(&DataBus::instance(), &DataBus::tableChanged);
        try {
            Transaction t;
            addZone("A");
            DataBus::notifyChanged("dict_zone");
            throw DbError("stop");
        } catch (const DbError &) {
        }
        QCOMPARE(zones(), before);
        QCOMPARE(heard.count(), 0);
        // The next save is not haunted by the dropped announcement.
        {
            Transaction t;
            addZone("B");
            DataBus::notifyChanged("dict_room");
            t.commit();
        }
        QCOMPARE(heard.count(), 1);
        QCOMPARE(heard.at(0).at(0).toString(), QStringLiteral("dict_room"));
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
