#include "GridHands.h"
#include "HomeFixture.h"
#include "core/Clock.h"
#include "pickers/BedPicker.h"
#include "residents/BedChange.h"
#include "residents/ResidentList.h"
#include "shell/WindowRegistry.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace rt;

namespace {

// The tables a bed change writes.
QStringList bedTables()
{
    return {QStringLiteral("dict_bed"), QStringLiteral("elder_base_info"), QStringLiteral("chg_bed"),
            QStringLiteral("sys_op_log")};
}

qint64 bedOf(qint64 elder)
{
    return DM.scalar("select bed_id from elder_base_info where id=:e", {{":e", elder}}).toLongLong();
}

int count(const QString &table)
{
    return DM.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// The window "变更床位" opens over the resident list.
struct Opened : FromResidentList<TFchg_bed>
{
    explicit Opened(qint64 elder) : FromResidentList(elder, QStringLiteral("变更床位")) {}
};
struct Scene : LiOpened<TFchg_bed>
{
    Scene() : LiOpened(QStringLiteral("变更床位")) {}
};

// Chooses a bed in the bed picker the window opens, as the operator does:
// the button, a click on the bed's row, "确定".
bool pickBed(TFchg_bed *w, qint64 bed)
{
    click([&] { w->bedButton->click(); });
    TFquery_bed *p = w->bedPicker();
    if (!p || p->caller_kind != 2 || !p->isVisible())
        return false;
    const int row = rowWhere(p->grid, "bed_id", bed);
    if (row < 0)
        return false;
    clickGridRow(p->grid, row);
    bool chosen = false;
    click([&] { chosen = p->confirm(); });
    return chosen;
}

} // namespace

class TestBedChange : public HomeTest
{
    Q_OBJECT
private slots:
    // Bed A2 to B1 through the resident list, the bed picker and the question:
    // the old bed free, the new one in use, the resident on it, the log row
    // with the texts of both beds, the operator-log row, and the list showing it.
    void changeFromAToB()
    {
        Scene s;
        QVERIFY(s.w);
        QCOMPARE(s.w->windowTitle(), QStringLiteral("变更床位"));
        QVERIFY(s.w->isVisible());
        QVERIFY(!s.w->isModal());
        QCOMPARE(s.w->cur_elder_id, s.elder);
        QCOMPARE(s.w->old_bed_id, s.h.bedUsed);
        // The shown bed code is passed by: the focus starts on the bed button.
        QTRY_COMPARE(s.w->focusWidget(), static_cast<QWidget *>(s.w->bedButton));
        QCOMPARE(s.w->new_bed_id, 0);
        QCOMPARE(s.w->cur_contract, QStringLiteral("HT-2"));
        QCOMPARE(s.w->oldzone->text(), QStringLiteral("颐康楼"));
        QCOMPARE(s.w->oldfloor->text(), QStringLiteral("1"));
        QCOMPARE(s.w->oldroom->text(), QStringLiteral("101"));
        QCOMPARE(s.w->Edit1->text(), QStringLiteral("A2"));

        QVERIFY(pickBed(s.w, s.h.bedB));
        QCOMPARE(s.w->new_bed_id, s.h.bedB);
        QCOMPARE(s.w->newzone->text(), QStringLiteral("松鹤楼"));
        QCOMPARE(s.w->newfloor->text(), QStringLiteral("1"));
        QCOMPARE(s.w->newroom->text(), QStringLiteral("101"));
        QCOMPARE(s.w->Edit1->text(), QStringLiteral("B1"));

        click([&] { s.w->btnOk->click(); });
        QCOMPARE(s.log.boxes.size(), 2);
        QCOMPARE(s.log.boxes[0].text, QStringLiteral("确定要变更床位么?"));
        QCOMPARE(s.log.boxes[0].caption, QStringLiteral("提示"));
        QCOMPARE(s.log.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(s.log.boxes[1].text, QStringLiteral("床位变更成功"));
        QVERIFY(!s.w || !s.w->isVisible());

        QCOMPARE(bedOf(s.elder), s.h.bedB);
        QCOMPARE(bedState(s.h.bedUsed), QStringLiteral("空闲"));
        QCOMPARE(bedState(s.h.bedB), QStringLiteral("使用"));
        const auto rows = DM.rows("select * from chg_bed");
        QCOMPARE(rows.size(), 1);
        const QSqlRecord &c = rows.first();
        const QStringList got = {c.value("oldbedid").toString(), c.value("newbedid").toString(), c.value("oldzone").toString(),
                                 c.value("oldfloor").toString(), c.value("oldroom").toString(), c.value("oldbedcode").toString(),
                                 c.value("newzone").toString(), c.value("newfloor").toString(), c.value("newroom").toString(),
                                 c.value("newbedcode").toString(), c.value("input_id").toString(), c.value("elder_id").toString(),
                                 c.value("elder_name").toString(), c.value("elder_code").toString()};
        const QStringList want = {QString::number(s.h.bedUsed), QString::number(s.h.bedB), "颐康楼", "1", "101", "A2", "松鹤楼", "1",
                                  "101", "B1", "1", QString::number(s.elder), "李入住", "HT-2"};
        QCOMPARE(got, want);
        QVERIFY(c.value("input_date").toString().startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
        const auto opLog = DM.rows("select op_menu,content,input_id from sys_op_log order by id desc limit 1");
        QCOMPARE(opLog.first().value(0).toString(), QStringLiteral("床位变更"));
        QCOMPARE(opLog.first().value(1).toString(), QStringLiteral("老人李入住的床位"));
        QCOMPARE(opLog.first().value(2).toInt(), 1);

        // The resident list reloaded by itself and shows the new bed.
        const int row = rowWhere(s.list.grid(), "id", s.elder);
        QCOMPARE(s.list.grid()->value(row, "bed_code").toString(), QStringLiteral("B1"));
    }

    // A resident on trial stay moves like any other; the new bed is in use.
    // A room without a floor is logged with floor "0".
    void trialResidentAndRoomWithoutFloor()
    {
        TestProgramDir dir;
        Home h;
        const qint64 noFloorRoom = DM.insert("insert into dict_room(code,zone_id,room_type,bed_cnt,state) values('301',:z,0,1,0)",
                                             {{":z", h.zoneA}});
        const qint64 noFloorBed = addBed(QStringLiteral("C1"), noFloorRoom);
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", h.bedTrial, 0);
        MessageLog log;
        Opened o(elder);
        QVERIFY(o.w);
        QVERIFY(pickBed(o.w, noFloorBed));
        QCOMPARE(o.w->newfloor->text(), QString());
        click([&] { o.w->confirm(); });
        QCOMPARE(log.lastText(), QStringLiteral("床位变更成功"));
        QCOMPARE(bedState(h.bedTrial), QStringLiteral("空闲"));
        QCOMPARE(bedState(noFloorBed), QStringLiteral("使用"));
        QCOMPARE(DM.scalar("select oldfloor||'/'||newfloor from chg_bed").toString(), QStringLiteral("2/0"));
    }

    // What "确定" does without a change: the same bed again closes without a
    // question, "否" closes, and no bed chosen keeps the window open with a
    // message. None of them writes anything.
    void nothingWritten_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("same bed again") << "same" << QStringList{} << false;
        QTest::newRow("answered no") << "no" << QStringList{"确定要变更床位么?"} << false;
        QTest::newRow("no bed chosen") << "none" << QStringList{"请选择新床位"} << true;
    }
    void nothingWritten()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, boxes);
        QFETCH(bool, staysOpen);
        Scene s;
        QVERIFY(s.w);
        if (choice == "same")
            QVERIFY(pickBed(s.w, s.h.bedUsed));
        if (choice == "no") {
            QVERIFY(pickBed(s.w, s.h.bedFree));
            s.log.answers.enqueue(QMessageBox::No);
        }
        const QStringList before = snapshot(bedTables());
        click([&] { s.w->btnOk->click(); });
        QCOMPARE(s.log.texts(), boxes);
        QCOMPARE(bool(s.w && s.w->isVisible()), staysOpen);
        QCOMPARE(snapshot(bedTables()), before);
    }

    // Every bed somebody holds is refused, whatever the picker handed over,
    // and so is a resident another program changed since the window opened:
    // nothing is written and no other resident's bed is freed.
    void refused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("bed in use") << "used" << "已经有人使用";
        QTest::newRow("bed on trial stay") << "trial" << "已经有人使用";
        QTest::newRow("free bed a current resident holds") << "held" << "已经有人使用";
        QTest::newRow("taken by another program after the check") << "takenLate" << "已经有人使用";
        QTest::newRow("resident moved to another bed meanwhile") << "moved" << "老人的床位已经变更，请重新打开后再操作";
        QTest::newRow("resident moved out meanwhile") << "movedOut" << "老人的状态不是入住或试住";
    }
    void refused()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        TestProgramDir dir;
        Home h;
        const qint64 elder = h.admitLi();
        const qint64 other = addElder(QStringLiteral("赵邻居"), "HT-9", h.bedTrial, 0);
        MessageLog log;
        Opened o(elder);
        QVERIFY(o.w);
        qint64 target = h.bedFree;
        if (what == "used")
            target = addBed(QStringLiteral("A6"), h.roomA101, QStringLiteral("使用"));
        if (what == "trial")
            target = h.bedTrial;
        if (what == "held")
            DM.execute("update elder_base_info set bed_id=:b where id=:e", {{":b", h.bedFree}, {":e", other}});
        QVERIFY(pickBed(o.w, target));
        if (what == "moved")
            DM.execute("update elder_base_info set bed_id=:b where id=:e", {{":b", h.bedB}, {":e", elder}});
        if (what == "movedOut")
            DM.execute("update elder_base_info set instate=2 where id=:e", {{":e", elder}});
        QStringList boxes;
        if (what == "takenLate") {
            // Another program takes the bed while the question is up: after
            // the window's own check, before the save.
            Msg::setInterceptor([&](const Msg::Box &b) {
                boxes << b.text;
                if (b.buttons & QMessageBox::Yes)
                    DM.execute("update elder_base_info set bed_id=:b where id=:e", {{":b", h.bedFree}, {":e", other}});
                return (b.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
            });
        }
        const QStringList before = snapshot(bedTables());
        click([&] { o.w->btnOk->click(); });
        if (what == "takenLate")
            QCOMPARE(boxes, (QStringList{"确定要变更床位么?", message}));
        else
            QCOMPARE(log.lastText(), message);
        if (what == "takenLate") {
            // The other program's move is all that changed.
            QCOMPARE(DM.scalar("select bed_id from elder_base_info where id=:e", {{":e", other}}).toLongLong(), h.bedFree);
            QCOMPARE(count("chg_bed"), 0);
            QCOMPARE(bedOf(elder), h.bedUsed);
        } else {
            QCOMPARE(snapshot(bedTables()), before);
        }
        QVERIFY(o.w && o.w->isVisible()); // open for another choice
        QCOMPARE(bedState(h.bedTrial), QStringLiteral("试住"));
    }

    // Two current residents recorded on one bed: the one who moves leaves the
    // bed as it is for the other.
    void sharedOldBedStaysTaken()
    {
        TestProgramDir dir;
        Home h;
        const qint64 elder = h.admitLi();
        const qint64 other = addElder(QStringLiteral("赵同床"), "HT-9", h.bedUsed, 1);
        MessageLog log;
        Opened o(elder);
        QVERIFY(o.w);
        QVERIFY(pickBed(o.w, h.bedFree));
        click([&] { o.w->confirm(); });
        QCOMPARE(log.lastText(), QStringLiteral("床位变更成功"));
        QCOMPARE(bedOf(elder), h.bedFree);
        QCOMPARE(bedOf(other), h.bedUsed);
        QCOMPARE(bedState(h.bedUsed), QStringLiteral("使用"));
    }

    // The log rows are the save's last statements: failing the last leaves
    // every table as it was, and "确定" again then moves the resident.
    void failureAtTheLastStatementWritesNothing()
    {
        Scene s;
        QVERIFY(s.w);
        QVERIFY(pickBed(s.w, s.h.bedB));
        const QStringList before = snapshot(bedTables());
        FailAt fail(QStringLiteral("insert into sys_op_log"));
        QVERIFY(!click([&] { s.w->btnOk->click(); }));
        fail.stop();
        QVERIFY(fail.seen.last().contains("insert into sys_op_log", Qt::CaseInsensitive));
        QVERIFY(fail.seen.filter("insert into chg_bed").size() == 1);
        QCOMPARE(snapshot(bedTables()), before);
        QVERIFY(s.w && s.w->isVisible());

        s.log.clear();
        click([&] { s.w->btnOk->click(); });
        QCOMPARE(s.log.lastText(), QStringLiteral("床位变更成功"));
        QCOMPARE(bedOf(s.elder), s.h.bedB);
        QCOMPARE(count("chg_bed"), 1);
    }
};

ARDVALE_TEST_MAIN(TestBedChange)
#include "test_bed_change.moc"
