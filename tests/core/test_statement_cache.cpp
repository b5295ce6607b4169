// The statements the data module keeps prepared (scalar, insert, execute):
// they read and write exactly what a statement prepared afresh would, take
// only the values given on each run, hold no lock between runs, and survive
// closing the connection and changing the schema.
#include "TestSupport.h"
#include "core/Database.h"
#include "core/StatementCache.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace {
// The value Qt's own driver reads for the first column of a statement.
QVariant throughQt(const QString &sql, const SqlParams &params = {})
{
    QSqlQuery q = DM.exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}
} // namespace

class TestStatementCache : public QObject
{
    Q_OBJECT
private slots:
    // Each kind of stored value comes back as the driver's own reading gives it.
    void readsWhatQtReads_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("param");
        QTest::newRow("integer") << "select :v" << QVariant(qlonglong(1) << 40);
        QTest::newRow("int") << "select :v" << QVariant(7);
        QTest::newRow("real") << "select :v" << QVariant(12.25);
        QTest::newRow("money as stored") << "select round(:v*100)/100" << QVariant(0.1 + 0.2);
        QTest::newRow("text") << "select :v" << QVariant(QStringLiteral("张三"));
        QTest::newRow("empty text stays text") << "select :v" << QVariant(QString());
        QTest::newRow("null") << "select :v" << QVariant();
        QTest::newRow("blob") << "select :v" << QVariant(QByteArray("a\0b", 3));
        QTest::newRow("no row") << "select 1 where :v is null" << QVariant(1);
    }
    void readsWhatQtReads()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, param);
        TestProgramDir dir;
        const QVariant want = throughQt(sql, {{":v", param}});
        for (int run = 0; run < 2; ++run) { // prepared afresh, then kept
            const QVariant got = DM.scalar(sql, {{":v", param}});
            QCOMPARE(got.isValid(), want.isValid());
            QCOMPARE(got.isNull(), want.isNull());
            QCOMPARE(got.metaType(), want.metaType());
            QCOMPARE(got, want);
        }
    }

    // A pick list's pairs read through a kept statement are what the driver's
    // own reading gave: the key as stored, the text as the driver's text of
    // it (a whole real without its ".0", NULL as empty), on every run; a
    // statement in error throws and the hook sees it.
    void pairsReadWhatQtReads()
    {
        TestProgramDir dir;
        const QString sql = QStringLiteral(
            "select 1,'张三' union all select 2.5,null union all select 'x',100.0 union all select null,7 "
            "union all select :k,:t");
        const SqlParams params{{":k", qlonglong(9)}, {":t", QStringLiteral("李四")}};
        QList<QPair<QVariant, QString>> want;
        QSqlQuery q = DM.exec(sql, params);
        while (q.next())
            want.append({q.value(0), q.value(1).toString()});
        QCOMPARE(want.size(), 5);
        for (int run = 0; run < 2; ++run) { // prepared afresh, then kept
            const QList<QPair<QVariant, QString>> got = DM.pairs(sql, params);
            QCOMPARE(got.size(), want.size());
            for (int i = 0; i < got.size(); ++i) {
                QCOMPARE(got.at(i).first.metaType(), want.at(i).first.metaType());
                QCOMPARE(got.at(i).first, want.at(i).first);
                QCOMPARE(got.at(i).second, want.at(i).second);
            }
        }
        QCOMPARE(DM.pairs(sql, {{":k", 1}, {":t", "a"}}).last().second, QStringLiteral("a"));
        int seen = 0;
        DM.setStatementHook([&](const QString &) { ++seen; });
        QVERIFY_THROWS_EXCEPTION(DbError, DM.pairs("select id, nosuchcolumn from dict_zone"));
        DM.setStatementHook({});
        QCOMPARE(seen, 1);
    }

    // A kept statement is prepared once, and takes on each run only the values
    // given then: a parameter left out is NULL, not the value of the run before.
    void keptStatementTakesOnlyTodaysValues()
    {
        TestProgramDir dir;
        const QString sql = QStringLiteral("select ifnull(:a,'-') || ifnull(:b,'-')");
        QCOMPARE(DM.scalar(sql, {{":a", "x"}, {":b", "y"}}).toString(), QStringLiteral("xy"));
        const int kept = keptStatementCount();
        QCOMPARE(DM.scalar(sql, {{":a", "z"}}).toString(), QStringLiteral("z-"));
        QCOMPARE(DM.scalar(sql, {{"b", "w"}}).toString(), QStringLiteral("-w"));
        QCOMPARE(DM.scalar(sql).toString(), QStringLiteral("--"));
        QCOMPARE(keptStatementCount(), kept);
    }

    // Writes through kept statements: ids, counts of changed rows, and the
    // same statement run again with other values.
    void insertsAndUpdatesThroughKeptStatements()
    {
        TestProgramDir dir;
        const QString insert = QStringLiteral("insert into dict_zone(name,floor_cnt,room_cnt) values(:n,:f,0)");
        const qint64 a = DM.insert(insert, {{":n", "甲楼"}, {":f", 3}});
        const qint64 b = DM.insert(insert, {{":n", "乙楼"}, {":f", 5}});
        QVERIFY(a > 0);
        QCOMPARE(b, a + 1);
        const QString update = QStringLiteral("update dict_zone set floor_cnt=floor_cnt+1 where floor_cnt>=:f");
        QCOMPARE(DM.execute(update, {{":f", 3}}), 2);
        QCOMPARE(DM.execute(update, {{":f", 6}}), 1);
        QCOMPARE(DM.execute(update, {{":f", 100}}), 0);
        QCOMPARE(DM.scalar("select floor_cnt from dict_zone where id=:i", {{":i", b}}).toInt(), 7);
        QCOMPARE(DM.scalar("select floor_cnt from dict_zone where id=:i", {{":i", a}}).toInt(), 4);
    }

    // A read that stopped at its first row holds no lock: another program can
    // write the file at once.
    void keptReadHoldsNoLock()
    {
        TestProgramDir dir;
        for (int i = 0; i < 3; ++i)
            DM.insert("insert into dict_zone(name,floor_cnt,room_cnt) values('x',1,0)");
        QVERIFY(!DM.scalar("select id from dict_zone order by id").isNull());
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open_v2(dir.file("zadazu.mdb").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        const int rc = sqlite3_exec(other, "begin immediate; update dict_zone set room_cnt=2; commit", nullptr, nullptr,
                                    nullptr);
        const QString text = QString::fromUtf8(sqlite3_errmsg(other));
        sqlite3_close(other);
        QVERIFY2(rc == SQLITE_OK, qPrintable(text));
        QCOMPARE(DM.scalar("select min(room_cnt) from dict_zone").toInt(), 2);
    }

    // Kept statements go with the connection: it closes cleanly, and after it
    // opens again (a restored file, for instance) they read the file now open.
    void connectionClosesAndReopens()
    {
        TestProgramDir dir;
        const QString count = QStringLiteral("select count(*) from dict_zone");
        const int before = DM.scalar(count).toInt();
        DM.close();
        QVERIFY(!DM.isOpen());
        QCOMPARE(keptStatementCount(), 0);
        DM.connect();
        DM.insert("insert into dict_zone(name,floor_cnt,room_cnt) values('x',1,0)");
        QCOMPARE(DM.scalar(count).toInt(), before + 1);
    }

    // A kept statement follows a change of the table it reads.
    void keptStatementFollowsTheSchema()
    {
        TestProgramDir dir;
        DM.execute("create table t(a INTEGER) STRICT");
        DM.insert("insert into t(a) values(1)");
        const QString sql = QStringLiteral("select * from t");
        QCOMPARE(DM.scalar(sql).toInt(), 1);
        DM.execute("drop table t");
        DM.execute("create table t(b TEXT, a INTEGER) STRICT");
        DM.insert("insert into t(b,a) values('neu',2)");
        QCOMPARE(DM.scalar(sql).toString(), QStringLiteral("neu"));
    }

    // Failures are the engine's text; the test hook sees every run of a kept
    // statement, so a save can still be made to fail at its last statement.
    void failuresAndTheHook()
    {
        TestProgramDir dir;
        try {
            DM.scalar("select nosuchcolumn from dict_zone");
            QFAIL("a statement in error must throw");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), QStringLiteral("no such column: nosuchcolumn"));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, DM.execute("select 1; select 2"));
        try {
            DM.insert("insert into dict_zone(id,name) values(1,'a')");
            DM.insert("insert into dict_zone(id,name) values(1,'a')");
            QFAIL("a second row of the same id must fail");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains("UNIQUE"), qPrintable(e.text()));
        }
        int seen = 0;
        DM.setStatementHook([&](const QString &sql) {
            if (sql.contains("dict_zone"))
                ++seen;
        });
        for (int i = 0; i < 3; ++i)
            DM.scalar("select count(*) from dict_zone");
        DM.setStatementHook({});
        QCOMPARE(seen, 3);
    }
};

ARDVALE_TEST_MAIN(TestStatementCache)
#include "test_statement_cache.moc"
