// The resident list's and the resident picker's statements: the rows they give
// (each resident once, with a bed only where the bed, its room and its building
// all exist), and how SQLite answers each of their searches (every table read
// by its key, nothing built per run).
#include "ListTestUtil.h"
#include "HomeFixture.h"
#include "pickers/ResidentPicker.h"
#include "core/Clock.h"
#include "residents/ResidentList.h"
#include "ui/Combos.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QLineEdit>
#include <QSqlRecord>

using namespace rt;

namespace {

// A bed as the bed view defines it: the bed with its room and its building.
const char *kThroughBedView =
    "select a.id,a.contract,a.oldername,a.in_date,a.instate,b.room_code,b.floor_cnt,b.zone_name,b.room_id,b.bed_id,"
    "b.bed_code,b.bed_type from elder_base_info a left join v_bed b on a.bed_id=b.bed_id";

// The same columns out of a window's statement.
QString sameColumns(const QString &statement, const QStringList &columns)
{
    return QStringLiteral("select %1 from (%2)").arg(columns.join(QLatin1Char(',')), statement);
}

int rowsOf(const QString &sql, const SqlParams &params = {})
{
    return int(DM.rows(sql, params).size());
}

// The rows of one statement that the other lacks, both ways, as text.
QStringList difference(const QString &a, const QString &b, const SqlParams &params = {})
{
    QStringList out;
    for (const auto &[x, y] : {std::pair{a, b}, std::pair{b, a}})
        for (const QSqlRecord &r : DM.rows(QStringLiteral("%1 except %2").arg(x, y), params)) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
    return out;
}

// How SQLite runs a statement: one line per step of its plan.
QStringList planOf(const QString &sql, const SqlParams &params)
{
    QStringList out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("explain query plan ") + sql, params))
        out << r.value(3).toString();
    return out;
}

// Nothing built per run: no view or subquery filled before the rows come,
// no index made for this run alone.
void verifyNothingBuiltPerRun(const QStringList &plan)
{
    for (const QString &step : plan)
        QVERIFY2(!step.startsWith(QLatin1String("MATERIALIZE"))
                     && !step.contains(QLatin1String("AUTOMATIC")),
                 qPrintable(plan.join(QLatin1Char('\n'))));
}

// A home where beds went missing in every way they can.
struct Beds
{
    Home h;
    qint64 withBed, noBed, vanishedBed, roomGone, zoneGone;
    Beds()
    {
        withBed = addElder(QStringLiteral("张有床"), "HT-1", h.bedUsed, 1, "2024-03-30");
        noBed = DM.insert("insert into elder_base_info(contract,oldername,gender,instate,in_date) "
                          "values('HT-2','李无床',1,1,'2024-04-02')");
        vanishedBed = addElder(QStringLiteral("王床已删"), "HT-3", 9999, 1, "2023-01-10");
        // A bed whose room was deleted, and a bed whose room's building was deleted.
        const qint64 lostRoom = addRoom(QStringLiteral("301"), h.zoneA, 3);
        const qint64 bedInLostRoom = addBed(QStringLiteral("C1"), lostRoom, QStringLiteral("使用"));
        roomGone = addElder(QStringLiteral("赵房已删"), "HT-4", bedInLostRoom, 1, "2024-01-05");
        DM.execute("delete from dict_room where id=:r", {{":r", lostRoom}});
        const qint64 lostZone = addZone(QStringLiteral("旧楼"), 1);
        const qint64 roomOfLostZone = addRoom(QStringLiteral("401"), lostZone, 1);
        const qint64 bedOfLostZone = addBed(QStringLiteral("D1"), roomOfLostZone, QStringLiteral("使用"));
        zoneGone = addElder(QStringLiteral("陈楼已删"), "HT-5", bedOfLostZone, 0, "2024-04-17");
        DM.execute("delete from dict_zone where id=:z", {{":z", lostZone}});
        addElder(QStringLiteral("孙试住"), "HT-6", h.bedTrial, 0, "2024-04-02");
    }
};

} // namespace

class TestResidentStatements : public QObject
{
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(9, 0))); }
    void cleanup() { Clock::setFixed({}); }

    // The list shows the same rows as the resident joined to the bed view:
    // a resident without a bed, with a deleted bed, or with a bed whose room
    // or building is gone shows once, without a bed.
    void listGivesTheRowsOfTheBedView()
    {
        TestProgramDir dir;
        Beds b;
        TFolder_manage list;
        const QString shown = list.grid()->statement();
        const QStringList cols{"id", "contract", "oldername", "in_date", "instate", "room_code", "floor_cnt",
                               "zone_name", "room_id", "bed_id", "bed_code", "bed_type"};
        QCOMPARE(difference(sameColumns(shown, cols), QString::fromLatin1(kThroughBedView)), QStringList());
        QCOMPARE(list.grid()->rowCount(), rowsOf("select * from elder_base_info"));
        QCOMPARE(list.grid()->rowCount(), 6);
        for (qint64 id : {b.noBed, b.vanishedBed, b.roomGone, b.zoneGone}) {
            const int row = rowWhere(list.grid(), "id", id);
            QVERIFY(row >= 0);
            for (const char *field : {"bed_id", "bed_code", "bed_type", "room_id", "room_code", "zone_name", "floor_cnt"})
                QVERIFY2(list.grid()->value(row, QString::fromLatin1(field)).isNull(), field);
        }
        const int row = rowWhere(list.grid(), "id", b.withBed);
        QCOMPARE(list.grid()->value(row, "bed_code").toString(), QStringLiteral("A2"));
        QCOMPARE(list.grid()->value(row, "zone_name").toString(), QStringLiteral("颐康楼"));
        QCOMPARE(list.grid()->value(row, "room_code").toString(), QStringLiteral("101"));
    }

    // The picker shows the bed's place as the bed view gives it, empty
    // texts (and floor 0) where the bed, its room or its building is gone.
    void pickerGivesTheRowsOfTheBedView()
    {
        TestProgramDir dir;
        Beds b;
        TFelder_select picker;
        picker.needs = ResidentNeed::MovedOutToo; // every resident, moved out or not
        picker.show();
        const QString shown = picker.grid->statement();
        const QString reference = QStringLiteral(
            "select a.id,ifnull(b.room_code,''),ifnull(b.floor_cnt,0),ifnull(b.zone_name,''),ifnull(a.oldername,'') "
            "from elder_base_info a left join v_bed b on a.bed_id=b.bed_id");
        QCOMPARE(difference(sameColumns(shown, {"id", "room_code", "floor_cnt", "zone_name", "oldername"}), reference,
                            picker.grid->parameters()),
                 QStringList());
        QCOMPARE(picker.grid->rowCount(), 6);
        const int row = rowWhere(picker.grid, "id", b.roomGone);
        QCOMPARE(picker.grid->value(row, "room_code").toString(), QString());
        QCOMPARE(picker.grid->value(row, "floor_cnt").toLongLong(), 0);
    }

    // Every search of the list: the same residents as through the bed view,
    // every table read by its key, nothing built per run, and the admission
    // date answered from its index.
    void listSearchesReadByKey_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("carer");
        QTest::addColumn<int>("instate");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("byRoom");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("reference"); // the same search through the bed view
        QTest::newRow("all") << "" << "" << -1 << "" << false << "不限" << "1";
        QTest::newRow("name") << "床" << "" << -1 << "" << false << "不限" << "a.oldername like '%床%'";
        QTest::newRow("carer") << "" << "王秀兰" << -1 << "" << false << "不限" << "a.care_people like '%王秀兰%'";
        QTest::newRow("state") << "" << "" << 0 << "" << false << "不限" << "a.instate=0";
        QTest::newRow("care level") << "" << "" << -1 << "一级护理" << false << "不限" << "a.care_level='一级护理'";
        QTest::newRow("room") << "" << "" << -1 << "" << true << "不限" << "b.room_id=(select min(id) from dict_room)";
        QTest::newRow("this year") << "" << "" << -1 << "" << false << "本年"
                                   << "a.in_date>='2024-01-01' and a.in_date<'2025-01-01'";
        QTest::newRow("this month and name") << "陈" << "" << -1 << "" << false << "本月"
                                             << "a.in_date>='2024-04-01' and a.in_date<'2024-05-01' and "
                                                "a.oldername like '%陈%'";
    }
    void listSearchesReadByKey()
    {
        QFETCH(QString, name);
        QFETCH(QString, carer);
        QFETCH(int, instate);
        QFETCH(QString, level);
        QFETCH(bool, byRoom);
        QFETCH(QString, range);
        QFETCH(QString, reference);
        TestProgramDir dir;
        Beds b;
        TFolder_manage list;
        list.editname->setText(name);
        list.cb_people->setEditText(carer);
        list.cb_instate->setCurrentIndex(instate);
        list.cb_tend->setCurrentIndex(list.cb_tend->findText(level));
        if (byRoom)
            list.cb_room->setCurrentIndex(list.cb_room->findData(DM.scalar("select min(id) from dict_room")));
        list.ComboBox1->choose(range);
        list.search();

        const QString sql = list.grid()->statement();
        const SqlParams params = list.grid()->parameters();
        const QString want = QStringLiteral("select a.id from elder_base_info a left join v_bed b on a.bed_id=b.bed_id where ")
                             + reference;
        QCOMPARE(difference(sameColumns(sql, {"id"}), want, params), QStringList());
        QVERIFY(list.grid()->rowCount() > 0);
        QCOMPARE(list.grid()->rowCount(), rowsOf(want));

        const QStringList plan = planOf(sql, params);
        verifyNothingBuiltPerRun(plan);
        const QString text = plan.join(QLatin1Char('\n'));
        for (const char *table : {"SEARCH b USING INTEGER PRIMARY KEY", "SEARCH m USING INTEGER PRIMARY KEY",
                                  "SEARCH z USING INTEGER PRIMARY KEY"})
            QVERIFY2(text.contains(QLatin1String(table)), qPrintable(text));
        if (range != QStringLiteral("不限"))
            QVERIFY2(text.contains(QLatin1String("USING INDEX elder_base_info_in_date")), qPrintable(text));
    }

    // The picker's searches: each table read by its key, nothing built per run,
    // the rows in the residents' own order without a sorter.
    void pickerSearchesReadByKey_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ident");
        QTest::newRow("current residents") << false << "" << "" << "";
        QTest::newRow("every resident") << true << "" << "" << "";
        QTest::newRow("contract") << false << "HT" << "" << "";
        QTest::newRow("name and ident") << true << "" << "张" << "1101";
    }
    void pickerSearchesReadByKey()
    {
        QFETCH(bool, all);
        QFETCH(QString, contract);
        QFETCH(QString, name);
        QFETCH(QString, ident);
        TestProgramDir dir;
        Beds b;
        TFelder_select picker;
        if (all) {
            picker.needs = ResidentNeed::MovedOutToo;
            picker.show();
        }
        picker.Edit1->setText(contract);
        picker.Edit2->setText(name);
        picker.Edit3->setText(ident);
        picker.search();
        const QStringList plan = planOf(picker.grid->statement(), picker.grid->parameters());
        verifyNothingBuiltPerRun(plan);
        const QString text = plan.join(QLatin1Char('\n'));
        for (const char *step : {"SEARCH b USING INTEGER PRIMARY KEY", "SEARCH m USING INTEGER PRIMARY KEY",
                                 "SEARCH z USING INTEGER PRIMARY KEY"})
            QVERIFY2(text.contains(QLatin1String(step)), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
    }
};

ARDVALE_TEST_MAIN(TestResidentStatements)
#include "test_statements.moc"
