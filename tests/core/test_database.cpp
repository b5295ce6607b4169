/*
 * Exercises the shared DM connection against real database files: where the file is looked for,
 * how connecting and statements fail, and what transactions, time stamps, the bed view and text
 * searches deliver. Tests that touch a file first build a TestProgramDir, which points AppPaths at
 * a temporary folder and, unless told otherwise, connects DM to a fresh copy of the shipped
 * database. Rows written by one test are therefore gone for the next.
 */
#include "TestSupport.h"
#include "core/AppPaths.h"
#include "core/Database.h"
#include "core/Text.h"
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    // The root folder is the awkward case: adding a slash blindly would give "//zadazu.mdb".
    void pathJoinsWithOneSlash_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root folder") << "/" << "/zadazu.mdb";
        QTest::newRow("folder with slash") << "/opt/ardvale/" << "/opt/ardvale/zadazu.mdb";
        QTest::newRow("folder without slash") << "/opt/ardvale" << "/opt/ardvale/zadazu.mdb";
    }
    void pathJoinsWithOneSlash()
    {
        QFETCH(QString, dir);
        QFETCH(QString, expected);
        AppPaths::setProgramDir(dir);
        QCOMPARE(DM.databasePath(), expected);
        // DM and AppPaths are shared by the whole run, so the made-up folder is taken back.
        AppPaths::setProgramDir(QString());
    }

    void missingFileIsAnErrorAndIsNeverCreated()
    {
        // Passing false leaves the database out of the copied folder and closes DM, so connect()
        // starts with no file.
        TestProgramDir dir(false);
        QVERIFY_THROWS_EXCEPTION(DbError, DM.connect());
        QVERIFY(!QFileInfo::exists(dir.file("zadazu.mdb")));
        // Every later statement tries again and fails the same way.
        QVERIFY_THROWS_EXCEPTION(DbError, DM.scalar("select 1"));
        // Checked again because the scalar() call made its own attempt to connect, which could
        // have left an empty file behind.
        QVERIFY(!QFileInfo::exists(dir.file("zadazu.mdb")));
    }

    void damagedFileIsRefusedAtConnect()
    {
        TestProgramDir dir;
        // The connection made by TestProgramDir has to go first; otherwise the file would be
        // overwritten underneath it.
        DM.close();
        QFile f(dir.file("zadazu.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 bytes of 'x' have no valid database header, and the same number is compared at the
        // end to show that the file was neither replaced nor extended.
        f.write(QByteArray(4096, 'x'));
        f.close();
        // The start-up box names the engine's complaint, as for a missing file.
        try {
            DM.connect();
            QFAIL("a damaged file must not connect");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains("not a database"), qPrintable(e.text()));
        }
        // A failed connect must not leave DM looking open, or later statements would run on a
        // useless connection instead of trying again.
        QVERIFY(!DM.isOpen());
        // Every later statement tries again and fails the same way; the file is left as it was.
        QVERIFY_THROWS_EXCEPTION(DbError, DM.scalar("select 1"));
        QCOMPARE(QFileInfo(dir.file("zadazu.mdb")).size(), 4096);
    }

    void failedStatementThrowsWithEngineText()
    {
        TestProgramDir dir;
        try {
            DM.exec("select nosuchcolumn from dict_op");
            QFAIL("a bad statement must throw");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains("nosuchcolumn"), qPrintable(e.text()));
        }
        // Strict tables refuse a value of the wrong type instead of storing it.
        QVERIFY_THROWS_EXCEPTION(DbError, DM.execute("insert into dict_op(op_code,role_id) values('x','not a number')"));
    }

    void transactionWritesAllOrNothing()
    {
        TestProgramDir dir;
        // Counts are compared with this one, so the test holds whatever roles the shipped table
        // already has.
        const int before = DM.scalar("select count(*) from dict_role_right").toInt();
        try {
            // Declared inside the try block so that the exception destroys it uncommitted before
            // the count below is taken. The first insert is valid and the second names an unknown
            // column, so only a rollback brings the count back to its old value.
            Transaction t;
            DM.insert("insert into dict_role_right(name,allright) values(:n,'1')", {{":n", QStringLiteral("护理组")}});
            DM.execute("insert into dict_role_right(nosuch) values(1)");
            t.commit();
            QFAIL("second statement must fail");
        } catch (const DbError &) {
        }
        QCOMPARE(DM.scalar("select count(*) from dict_role_right").toInt(), before);
        {
            // The same insert, now committed, must add exactly one row, which also shows that the
            // failed transaction does not block the next one.
            Transaction t;
            DM.insert("insert into dict_role_right(name,allright) values(:n,'1')", {{":n", QStringLiteral("护理组")}});
            t.commit();
        }
        QCOMPARE(DM.scalar("select count(*) from dict_role_right").toInt(), before + 1);
    }

    void inputDateIsLocalTimeWithMilliseconds()
    {
        TestProgramDir dir;
        // The insert does not name input_date, so the stamp read back is one the test never
        // supplied.
        DM.execute("insert into sys_op_log(input_id,input_name,op_menu,content) values(1,'a','b','c')");
        const QString stamp = DM.scalar("select input_date from sys_op_log order by id desc limit 1").toString();
        // Parsing is strict about the format: "2024-04-17 09:05:03.120" is valid, the same text
        // without ".120" is not.
        const QDateTime t = QDateTime::fromString(stamp, "yyyy-MM-dd HH:mm:ss.zzz");
        QVERIFY2(t.isValid(), qPrintable(stamp));
        // The parsed value is taken as local time. At UTC+8 a stamp written in UTC would be 28800
        // seconds off, far beyond the 60 allowed.
        QVERIFY(qAbs(t.secsTo(QDateTime::currentDateTime())) < 60);
    }

    void bedViewIsAnInnerJoin()
    {
        TestProgramDir dir;
        // Zone, room and bed are chained through the ids that insert() returns, because the view
        // needs a match at each level.
        const qint64 zone = DM.insert("insert into dict_zone(name,floor_cnt) values('一号楼',3)");
        const qint64 room = DM.insert("insert into dict_room(code,zone_id,floor_cnt) values('101',:z,1)", {{":z", zone}});
        const qint64 bed = DM.insert("insert into dict_bed(name,room_id,state,price) values('101-1',:r,'空闲',800)", {{":r", room}});
        auto rows = DM.rows("select * from v_bed where bed_id=:b", {{":b", bed}});
        QCOMPARE(rows.size(), 1);
        const QStringList cols = {"bed_id", "bed_code", "bed_type", "room_id", "price", "state", "remark",
                                  "room_code", "floor_cnt", "zone_id", "fdirection", "zone_name"};
        // Compared by position, so reordering the view's columns fails here as well as renaming
        // them.
        for (int i = 0; i < cols.size(); ++i)
            QCOMPARE(rows[0].fieldName(i), cols[i]);
        QCOMPARE(rows[0].value("zone_name").toString(), QStringLiteral("一号楼"));
        // With its room gone the bed has nothing to join to and drops out of the view; a left join
        // would still list it with null room columns.
        DM.execute("delete from dict_room where id=:r", {{":r", room}});
        QCOMPARE(DM.rows("select * from v_bed where bed_id=:b", {{":b", bed}}).size(), 0);
    }

    void likeSearchMatchesWildcardsLiterally()
    {
        TestProgramDir dir;
        // C++ halves the backslashes, so the last name is stored as A\B. The counts below rely on
        // no other zone name containing A, %, _ or a backslash.
        DM.execute("insert into dict_zone(name) values('A%B'),('AxB'),('A_B'),('A\\B')");
        auto count = [](const QString &typed) {
            return DM.scalar("select count(*) from dict_zone where name like :p escape '\\'", {{":p", likeContains(typed)}}).toInt();
        };
        // Unescaped, a typed % would match all four names, and so would _, which stands for any
        // one character.
        QCOMPARE(count("%"), 1);
        QCOMPARE(count("_"), 1);
        QCOMPARE(count("\\"), 1);
        QCOMPARE(count("A"), 4);
    }
};

ARDVALE_TEST_MAIN(TestDatabase)
#include "test_database.moc"
