/*
 * Drives the buildings window (TFmansion), the rooms window (TFroom) and the residents window
 * (TFroom_elder) through their own widgets, as a user would. Results are checked on the status
 * text, the logged message boxes and the list, and also with SQL on dict_zone and dict_room. Each
 * test first sets up a TestProgramDir, then adds rows, then shows a window, so the lists are
 * filled from known data. The tables hang together by id: a room points to its building, a bed to
 * its room and a resident to a bed. MessageLog collects the boxes and gives queued answers to
 * questions, so it must exist before a click that raises a box.
 */
#include "LayoutTestUtil.h"
#include "ui/Combos.h"
#include "masterdata/Mansion.h"
#include "masterdata/Room.h"
#include "masterdata/RoomElder.h"
#include "ui/EntryDialog.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Gives an empty string when the id has no row, so the tests also use it to see whether a building
// still exists.
QString zoneName(qint64 id) { return DM.scalar("select name from dict_zone where id=:id", {{":id", id}}).toString(); }

// Returns the first match, so with two buildings of one name it is the upper one, and -1 if none
// matches. The number holds until the list is reloaded or sorted.
int rowOf(TFmansion &w, const QString &name)
{
    for (int r = 0; r < w.sg_list->rowCount(); ++r)
        if (w.sg_list->value(r, "name").toString() == name)
            return r;
    return -1;
}

// Looks a row up by a field's value, mostly the id, so that the tests need not assume the grid's
// order. Returns the first match or -1.
int gridRowOf(ListGrid *g, const QString &field, const QVariant &v)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, field) == v)
            return r;
    return -1;
}
}

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once per table row. The program directory is
// a local of the test slot, so each table row starts from fresh data.
class TestBuildingsRooms : public QObject
{
    Q_OBJECT
private slots:
    void buildingListShowsRowsInDatabaseOrder()
    {
        TestProgramDir dir;
        const qint64 a = addZone("颐康楼", 4);
        // addZone takes just the name and the floor count, so the description and room count are
        // written here. The brackets are needed because desc is an SQL keyword.
        DM.execute("update dict_zone set [desc]='主楼', room_cnt=8 where id=:id", {{":id", a}});
        addZone("松鹤楼", 3);
        TFmansion w;
        w.show();
        QCOMPARE(w.sg_list->rowCount(), 2);
        // The first column is a running number counted from 1, not a stored value, which is why
        // the second row must show "2". The last one is the database id.
        const QStringList expected = {"1", "颐康楼", "4", "8", "主楼", QString::number(a)};
        QCOMPARE(w.sg_list->visibleColumns(), (QList<int>{0, 1, 2, 3, 4, 5}));
        for (int c = 0; c < 6; ++c)
            QCOMPARE(w.sg_list->text(0, c), expected[c]);
        QCOMPARE(w.sg_list->text(1, 0), QStringLiteral("2"));
        // Opening the window selects nothing; -1 stands for no selection.
        QCOMPARE(w.selectedRow(), -1);
        QCOMPARE(w.sg_list->columns().at(5).title, QStringLiteral("ID"));
    }

    void addBuilding_data()
    {
        QTest::addColumn<QString>("existing");  // a building already there (null: none)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");       // the box shown, empty for none
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("buildings");     // afterwards
        // The blanks around the typed name are dropped before storing. One building exists
        // already, so two are expected afterwards.
        QTest::newRow("new name") << "松鹤楼" << "  颐康楼 " << "" << "添加成功" << 2;
        QTest::newRow("existing name") << "颐康楼" << "颐康楼" << "名称重复请检查" << "" << 1;
        // Trimming comes before the duplicate check: " 颐康楼  " becomes "颐康楼", which is taken, and
        // the count stays at 1.
        QTest::newRow("existing name with blanks") << "颐康楼" << " 颐康楼  " << "名称重复请检查" << "" << 1;
        QTest::newRow("empty name") << "颐康楼" << "   " << "" << "名称不能为空，请填写" << 1;
        // The comparison ignores letter case, so "b座" collides with the stored "B座".
        QTest::newRow("existing name in other case") << "B座" << "b座" << "名称重复请检查" << "" << 1;
        // The duplicate check comes first, so an empty name that a building bears is a duplicate.
        QTest::newRow("empty name that exists") << "" << "" << "名称重复请检查" << "" << 1;
    }
    void addBuilding()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, status);
        QFETCH(int, buildings);
        TestProgramDir dir;
        addZone(existing, 2);
        TFmansion w;
        w.show();
        MessageLog log;
        w.e_name->setText(typed);
        w.e_floor->setText("5");
        w.e_room->setText("12");
        w.m_desc->setPlainText("  新楼 ");
        click([&] { w.sb_add->click(); });
        // With no box raised, lastText() is empty, so the same comparison also proves that no box
        // came up.
        QCOMPARE(log.lastText(), box);
        QCOMPARE(w.statusText(), status);
        QCOMPARE(count("dict_zone"), buildings);
        if (!box.isEmpty()) {
            QCOMPARE(log.boxes.last().caption, QStringLiteral("提示"));
            QCOMPARE(log.boxes.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            // A duplicate empties the name input, so the user has to type a new one.
            QVERIFY(w.e_name->text().isEmpty());
        }
        if (status == QStringLiteral("添加成功")) {
            QCOMPARE(w.sg_list->rowCount(), 2);
            // Finding the row by the bare name proves that the typed blanks were not stored. The
            // description is trimmed too: "  新楼 " is kept as "新楼".
            const auto r = DM.rows("select name,[desc],floor_cnt,room_cnt from dict_zone where name='颐康楼'");
            QCOMPARE(r.size(), 1);
            QCOMPARE(r[0].value(1).toString(), QStringLiteral("新楼"));
            QCOMPARE(r[0].value(2).toInt(), 5);
            QCOMPARE(r[0].value(3).toInt(), 12);
        }
    }

    void numberFieldsTakeDigitsOnly()
    {
        TestProgramDir dir;
        TFmansion w;
        w.show();
        // The beep counter runs on across windows and tests, so the difference is what counts, not
        // its value.
        const int before = NumberKeys::beeps();
        QTest::keyClicks(w.e_floor, "1a2.");
        QTest::keyClicks(w.e_room, "3-");
        QCOMPARE(w.e_floor->text(), QStringLiteral("12"));
        QCOMPARE(w.e_room->text(), QStringLiteral("3"));
        // One beep per refused key: "a" and "." in the floor field and "-" in the room field make
        // 3, while the digits 1, 2 and 3 pass silently.
        QCOMPARE(NumberKeys::beeps() - before, 3);
        QTest::keyClick(w.e_floor, Qt::Key_Backspace);
        QCOMPARE(w.e_floor->text(), QStringLiteral("1"));
    }

    void keysSelectTheRowActedOn()
    {
        TestProgramDir dir;
        const qint64 a = addZone("颐康楼", 4);
        const qint64 b = addZone("松鹤楼", 3);
        TFmansion w;
        w.show();
        w.selectRow(rowOf(w, "颐康楼"));
        QCOMPARE(w.cur_zone_id, int(a));
        // Moving the highlight with a key must do what a click does: fill the inputs and set
        // cur_zone_id. Otherwise a later change or deletion would hit the building chosen before.
        QTest::keyClick(w.sg_list->view(), Qt::Key_Down);
        QCOMPARE(w.selectedRow(), rowOf(w, "松鹤楼"));
        QCOMPARE(w.e_name->text(), QStringLiteral("松鹤楼"));
        QCOMPARE(w.e_floor->text(), QStringLiteral("3"));
        QCOMPARE(w.cur_zone_id, int(b));
        // "删除" takes the highlighted building, not the one clicked before.
        MessageLog log;
        click([&] { w.sb_del->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("删除成功"));
        QVERIFY(zoneName(b).isEmpty());
        QCOMPARE(zoneName(a), QStringLiteral("颐康楼"));
        // The reload leaves nothing selected, and the inputs are not touched by it.
        QCOMPARE(w.selectedRow(), -1);
        QCOMPARE(w.e_name->text(), QStringLiteral("松鹤楼"));
    }

    // Covers which new names are refused. A building may keep its own name even if another bears
    // it too; taking over another's name is refused, with blanks and letter case ignored.
    void renameBuilding_data()
    {
        QTest::addColumn<bool>("twin"); // older data gave another building the same name
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("own name") << false << "颐康楼" << false;
        QTest::newRow("own name another also bears") << true << "颐康楼" << false;
        QTest::newRow("new name") << false << "颐康一号楼" << false;
        QTest::newRow("another building's name") << false << "松鹤楼" << true;
        QTest::newRow("another's name with blanks") << false << " 松鹤楼 " << true;
        QTest::newRow("another's name in other case") << false << "b座" << true;
    }
    void renameBuilding()
    {
        QFETCH(bool, twin);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        TestProgramDir dir;
        const qint64 a = addZone("颐康楼", 4);
        addZone("松鹤楼", 3);
        addZone("B座", 2);
        // The twin is added last and the list follows database order, so rowOf() still finds the
        // first 颐康楼, whose id is a.
        if (twin)
            addZone("颐康楼", 1);
        TFmansion w;
        w.show();
        MessageLog log;
        click([&] { w.sb_modify->click(); }); // nothing selected: nothing happens
        QCOMPARE(w.statusText(), QString());
        QVERIFY(log.boxes.isEmpty());

        w.selectRow(rowOf(w, "颐康楼"));
        QCOMPARE(w.e_name->text(), QStringLiteral("颐康楼"));
        QCOMPARE(w.e_floor->text(), QStringLiteral("4"));
        QCOMPARE(w.cur_zone_id, int(a));
        w.e_name->setText(typed);
        w.e_floor->setText("6");
        click([&] { w.sb_modify->click(); });
        if (refused) {
            QCOMPARE(log.texts(), QStringList{"名称重复请检查"});
            QVERIFY(w.e_name->text().isEmpty());
            // The refusal covers the whole change: the floor count stays 4 although 6 was typed
            // along with the name.
            QCOMPARE(zoneName(a), QStringLiteral("颐康楼"));
            QCOMPARE(DM.scalar("select floor_cnt from dict_zone where id=:id", {{":id", a}}).toInt(), 4);
            QCOMPARE(w.statusText(), QString());
        } else {
            QVERIFY(log.boxes.isEmpty());
            QCOMPARE(w.statusText(), QStringLiteral("修改成功"));
            // Comparing with the raw typed text works because the accepted names in the table have
            // no blanks around them.
            QCOMPARE(zoneName(a), typed);
            // The row shows the new texts in place.
            QCOMPARE(w.sg_list->value(w.selectedRow(), "name").toString(), typed);
            QCOMPARE(w.sg_list->value(w.selectedRow(), "floor_cnt").toString(), QStringLiteral("6"));
        }

        // The selection outlives both outcomes above. Without it this click would do nothing, as
        // at the start, and the status would not speak of the empty name.
        w.e_name->setText("  ");
        click([&] { w.sb_modify->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("名称不能为空，请输入"));
    }

    void deleteBuilding()
    {
        TestProgramDir dir;
        const qint64 a = addZone("颐康楼", 4);
        const qint64 b = addZone("松鹤楼", 3);
        addRoom("101", a, 1);
        TFmansion w;
        w.show();
        MessageLog log;
        // With nothing selected the refusal goes to the status text, and the question is not even
        // asked.
        click([&] { w.sb_del->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("没选中项，不能删除"));
        QVERIFY(log.boxes.isEmpty());

        // A building with rooms stays.
        w.selectRow(rowOf(w, "颐康楼"));
        click([&] { w.sb_del->click(); });
        // Both boxes appear in this order: the user confirms first, and only then is the building
        // searched for rooms. The question names the building so the user can see which one is
        // meant.
        QCOMPARE(log.texts(), (QStringList{"确定要删除此记录吗?\n楼宇：颐康楼", "此楼宇有房间信息，请先删除房间资料?"}));
        QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(log.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(!zoneName(a).isEmpty());
        QCOMPARE(w.selectedRow(), -1); // reloaded

        // "No" changes nothing.
        log.clear();
        // Queued answers are used up by the questions in turn. This one serves the next click.
        log.answers.enqueue(QMessageBox::No);
        w.selectRow(rowOf(w, "松鹤楼"));
        click([&] { w.sb_del->click(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除此记录吗?\n楼宇：松鹤楼"});
        QVERIFY(!zoneName(b).isEmpty());

        log.clear();
        // The refused question left 松鹤楼 selected, so no new selection is needed. With no answer
        // queued, the log replies Yes and the deletion goes through.
        click([&] { w.sb_del->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("删除成功"));
        QVERIFY(zoneName(b).isEmpty());
        QCOMPARE(w.sg_list->rowCount(), 1);
    }

    void roomListsCarryIds()
    {
        TestProgramDir dir;
        // Two buildings of the same name, as older data may hold: the choice is by id.
        addZone("颐康楼", 3);
        // Besides sharing its name with the first building, this one has no floors, which the
        // empty floor list below relies on.
        const qint64 second = addZone("颐康楼", 0);
        TFroom w;
        w.show();
        // The expected types are read from the same table the window uses, in ordernum order, so
        // the test does not depend on particular ids.
        const auto types = DM.rows("select id,name from dict_comm where cat_code='roomcat' order by ordernum");
        QCOMPARE(w.cb_roomtype->count(), int(types.size()));
        // Index 1 is chosen further down, so at least two types must exist.
        QVERIFY(types.size() > 1);
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(w.cb_roomtype->itemText(i), types[i].value(1).toString());
            QCOMPARE(w.cb_roomtype->itemData(i).toLongLong(), types[i].value(0).toLongLong());
        }
        QCOMPARE(itemTexts(w.cb_zone), (QStringList{"颐康楼", "颐康楼"}));

        w.cb_zone->setCurrentIndex(0);
        // The floor list is built from the building's floor count: 3 gives "1", "2" and "3".
        QCOMPARE(itemTexts(w.cb_floor), (QStringList{"1", "2", "3"}));
        w.cb_zone->setCurrentIndex(1); // no floors: an empty floor list
        QCOMPARE(w.cb_floor->count(), 0);

        MessageLog log;
        w.e_code->setText(" 101 ");
        w.cb_roomtype->setCurrentIndex(1);
        // The list is empty for this building, so the floor is typed in. It is stored as 1 even
        // though the building lists no floor.
        w.cb_floor->setEditText("1");
        w.e_bedcnt->setText("2");
        w.cb_direction->setEditText("朝南");
        w.cb_state->setEditText("不可住");
        w.m_remark->setPlainText("维修 ");
        click([&] { w.sb_add->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("添加成功"));
        const auto r = DM.rows("select code,zone_id,room_type,floor_cnt,bed_cnt,fdirection,state,remark from dict_room");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("101"));
        // Both buildings read 颐康楼, so a lookup by name could have stored the first one's id. The
        // id carried by the chosen entry decides.
        QCOMPARE(r[0].value(1).toLongLong(), second);
        QCOMPARE(r[0].value(2).toLongLong(), types[1].value(0).toLongLong());
        QCOMPARE(r[0].value(3).toInt(), 1);
        QCOMPARE(r[0].value(4).toInt(), 2);
        QCOMPARE(r[0].value(5).toString(), QStringLiteral("朝南"));
        // The state is stored as a number: "不可住" becomes 1, and the grid turns it back into text.
        QCOMPARE(r[0].value(6).toInt(), 1);
        QCOMPARE(r[0].value(7).toString(), QStringLiteral("维修"));
        // The grid shows names for the stored ids, and the state as text.
        QCOMPARE(w.DBGridEh1->rowCount(), 1);
        QCOMPARE(w.DBGridEh1->text(0, w.DBGridEh1->columnOf("zone_id")), QStringLiteral("颐康楼"));
        QCOMPARE(w.DBGridEh1->text(0, w.DBGridEh1->columnOf("room_type")), types[1].value(1).toString());
        QCOMPARE(w.DBGridEh1->text(0, w.DBGridEh1->columnOf("state")), QStringLiteral("不可住"));
        // The footer holds its label under the code column and the number of rooms under the
        // building column, here 1.
        QCOMPARE(w.DBGridEh1->footerText(w.DBGridEh1->columnOf("code")), QStringLiteral("合计数量"));
        QCOMPARE(w.DBGridEh1->footerText(w.DBGridEh1->columnOf("zone_id")), QStringLiteral("1"));
        QVERIFY(log.boxes.isEmpty());
    }

    // Rows with several gaps show which check wins. The code is checked first, then the type, then
    // the building, and the first failure gives the message.
    void addRoomChecksInOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("type");
        QTest::addColumn<bool>("zone");
        QTest::addColumn<QString>("status");
        QTest::newRow("no code") << "  " << true << true << "房间编号不能为空，请填写";
        QTest::newRow("no code, nothing chosen") << "" << false << false << "房间编号不能为空，请填写";
        QTest::newRow("no type") << "101" << false << true << "房间类型不能为空，请选择";
        QTest::newRow("no type, no building") << "101" << false << false << "房间类型不能为空，请选择";
        QTest::newRow("no building") << "101" << true << false << "所属楼宇不能为空，请选择";
    }
    void addRoomChecksInOrder()
    {
        QFETCH(QString, code);
        QFETCH(bool, type);
        QFETCH(bool, zone);
        QFETCH(QString, status);
        TestProgramDir dir;
        addZone("颐康楼", 3);
        TFroom w;
        w.show();
        w.e_code->setText(code);
        // Index -1 clears the choice, in case the window came up with an entry already chosen.
        w.cb_roomtype->setCurrentIndex(type ? 0 : -1);
        w.cb_zone->setCurrentIndex(zone ? 0 : -1);
        click([&] { w.sb_add->click(); });
        QCOMPARE(w.statusText(), status);
        QCOMPARE(count("dict_room"), 0);
    }

    // The two known texts map to 0 and 1. An empty or unknown text is not refused: the room is
    // stored with state -1.
    void stateTextsMapToNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("可住") << "可住" << 0;
        QTest::newRow("不可住") << "不可住" << 1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("typed text") << "待定" << -1;
    }
    void stateTextsMapToNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        TestProgramDir dir;
        addZone("颐康楼", 3);
        TFroom w;
        w.show();
        w.e_code->setText("101");
        w.cb_roomtype->setCurrentIndex(0);
        w.cb_zone->setCurrentIndex(0);
        w.cb_state->setEditText(text);
        click([&] { w.sb_add->click(); });
        QCOMPARE(DM.scalar("select state from dict_room").toInt(), state);
    }

    void modifyRoom()
    {
        TestProgramDir dir;
        const qint64 a = addZone("颐康楼", 3);
        const qint64 b = addZone("松鹤楼", 2);
        const qint64 room = addRoom("101", a, 2, "单人间");
        addRoom("102", a, 1);
        TFroom w;
        w.show();
        MessageLog log;
        click([&] { w.sb_modify->click(); }); // no room clicked yet
        QCOMPARE(w.statusText(), QString());

        const int row = gridRowOf(w.DBGridEh1, "id", room);
        // The click copies the room into the inputs and sets cur_room_id, which decides the room
        // that "修改" writes to.
        clickRow(w.DBGridEh1, row);
        QCOMPARE(w.cur_room_id, int(room));
        QCOMPARE(w.e_code->text(), QStringLiteral("101"));
        QCOMPARE(w.cb_roomtype->currentText(), QStringLiteral("单人间"));
        QCOMPARE(w.cb_zone->currentText(), QStringLiteral("颐康楼"));
        QCOMPARE(w.cb_floor->currentText(), QStringLiteral("2"));
        // The bed count, direction and state are not given to addRoom above; the values expected
        // here are the ones it fills in itself.
        QCOMPARE(w.e_bedcnt->text(), QStringLiteral("2"));
        QCOMPARE(w.cb_direction->currentText(), QStringLiteral("朝南"));
        QCOMPARE(w.cb_state->currentText(), QStringLiteral("可住"));

        w.e_code->setText(" ");
        click([&] { w.sb_modify->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("房间编号不能为空，请输入"));

        // A room without a chosen building is not stored without one.
        w.e_code->setText("103");
        w.cb_zone->setCurrentIndex(-1);
        click([&] { w.sb_modify->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("所属楼宇不能为空，请选择"));
        QCOMPARE(DM.scalar("select zone_id from dict_room where id=:id", {{":id", room}}).toLongLong(), a);

        // The building is chosen by id and before the floor, because a new building refills the
        // floor list.
        Combos::selectId(w.cb_zone, b);
        w.cb_floor->setEditText("1");
        click([&] { w.sb_modify->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("修改成功"));
        const auto r = DM.rows("select code,zone_id,floor_cnt from dict_room where id=:id", {{":id", room}});
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("103"));
        QCOMPARE(r[0].value(1).toLongLong(), b);
        QCOMPARE(r[0].value(2).toInt(), 1);
        // The row is searched for again by id, since its place after the change is not assumed.
        QCOMPARE(w.DBGridEh1->text(gridRowOf(w.DBGridEh1, "id", room), w.DBGridEh1->columnOf("zone_id")),
                 QStringLiteral("松鹤楼"));
        QVERIFY(log.boxes.isEmpty());

        // The clicked room is remembered across openings.
        w.hide();
        w.show();
        QCOMPARE(w.cur_room_id, int(room));
    }

    void deleteRoom()
    {
        TestProgramDir dir;
        const qint64 a = addZone("颐康楼", 3);
        const qint64 withBed = addRoom("101", a, 1);
        const qint64 empty = addRoom("102", a, 1);
        addBed("YK101-1", withBed);
        TFroom w;
        w.show();
        MessageLog log;
        // Making the row current is enough for a deletion; no click is needed.
        w.DBGridEh1->setCurrentRow(gridRowOf(w.DBGridEh1, "id", withBed));
        click([&] { w.sb_del->click(); });
        // The order is the same as for buildings: confirm first, then look for beds. The question
        // names building and room code, as the code alone may occur in several buildings.
        QCOMPARE(log.texts(), (QStringList{"确定要删除此记录吗?\n房间：颐康楼 101", "此房间有床位信息，请先删除床位资料?"}));
        QCOMPARE(count("dict_room"), 2);

        log.clear();
        log.answers.enqueue(QMessageBox::No);
        w.DBGridEh1->setCurrentRow(gridRowOf(w.DBGridEh1, "id", empty));
        click([&] { w.sb_del->click(); });
        QCOMPARE(count("dict_room"), 2);

        // The row is still current after the "No", and the log now answers Yes, so room 102 goes
        // and 101 with its bed stays.
        click([&] { w.sb_del->click(); });
        QCOMPARE(count("dict_room"), 1);
        QCOMPARE(w.DBGridEh1->rowCount(), 1);
        // A deleted room leaves the status text empty, unlike a deleted building, which reports
        // success.
        QCOMPARE(w.statusText(), QString());
    }

    void residentsOfRoomAndBuilding()
    {
        TestProgramDir dir;
        const qint64 a = addZone("颐康楼", 3);
        const qint64 b = addZone("松鹤楼", 3);
        const qint64 r1 = addRoom("101", a, 1);
        const qint64 r2 = addRoom("102", a, 1);
        // This room has the same code as r1 but lies in the other building, so a list that matched
        // by code would mix up their residents.
        const qint64 r3 = addRoom("101", b, 1);
        const qint64 bed1 = addBed("1", r1, "使用"), bed2 = addBed("2", r1, "空闲"), bed3 = addBed("3", r2, "使用");
        const qint64 bed4 = addBed("4", r3, "使用");
        addElder("张德明", bed1, 1);
        addElder("郑宝山", bed2, 4); // deceased, keeps the bed id
        addElder("刘桂芳", bed2, 2); // moved out
        addElder("陈国华", bed3, 0);
        addElder("周淑英", bed4, 1);

        TFroom_elder room;
        // scope_kind 1 takes scope_id as a room id. Both are set before show(), and the list is
        // already filled right after it.
        room.scope_kind = 1;
        room.scope_id = int(r1);
        room.show();
        QCOMPARE(room.windowTitle(), QStringLiteral("房间老人信息"));
        // Residents are found through their bed's room, whatever their state or the bed's. Bed 2
        // is marked free, yet both people who still carry its id are listed.
        QCOMPARE(sortedColumn(room.DBGridEh1, "oldername"), (QStringList{"刘桂芳", "张德明", "郑宝山"}));
        ListGrid *g = room.DBGridEh1;
        QCOMPARE(g->footerText(g->columnOf("oldername")), QStringLiteral("合计(人)："));
        QCOMPARE(g->footerText(g->columnOf("gender")), QStringLiteral("3"));
        const int dead = gridRowOf(g, "oldername", QStringLiteral("郑宝山"));
        QCOMPARE(g->text(dead, g->columnOf("instate")), QStringLiteral("死亡"));
        QCOMPARE(g->text(dead, g->columnOf("gender")), QStringLiteral("女"));
        QCOMPARE(g->text(dead, g->columnOf("care_people")), QStringLiteral("王秀兰"));

        // The buildings window opens the residents of the building on a double-click.
        TFmansion w;
        w.show();
        QString title;
        QStringList seen;
        // The double-click opens a modal window and returns once that is closed, so the handler
        // must be set up beforehand. It copies out what the checks need and then closes the
        // window.
        whenModal<TFroom_elder>([&](TFroom_elder *re) {
            title = re->windowTitle();
            seen = columnValues(re->DBGridEh1, "oldername");
            re->close();
        });
        const int row = rowOf(w, "颐康楼");
        doubleClickRow(w.sg_list, row);
        QCOMPARE(title, QStringLiteral("楼宇老人信息"));
        // Row order is not under test here, so the names are sorted to match the expected list.
        seen.sort();
        // The building's list joins rooms 101 and 102, which adds 陈国华 to the three from room 101.
        // 周淑英 lives in the other building and must be missing.
        QCOMPARE(seen, (QStringList{"刘桂芳", "张德明", "郑宝山", "陈国华"}));

        // And the rooms window the residents of the room.
        TFroom rw;
        rw.show();
        // Emptied so that names left from the buildings window cannot stand in for a window that
        // failed to open.
        seen.clear();
        whenModal<TFroom_elder>([&](TFroom_elder *re) {
            title = re->windowTitle();
            seen = columnValues(re->DBGridEh1, "oldername");
            re->close();
        });
        doubleClickRow(rw.DBGridEh1, gridRowOf(rw.DBGridEh1, "id", r3));
        QCOMPARE(title, QStringLiteral("房间老人信息"));
        QCOMPARE(seen, QStringList{"周淑英"});
    }

    // Whole-number fields refuse what does not fit, with the field's own limit
    // in the message, whether typed or pasted past the key filter.
    void buildingNumbersMustFit_data()
    {
        QTest::addColumn<QString>("floors");
        QTest::addColumn<QString>("rooms");
        QTest::addColumn<QString>("message"); // empty: stored
        const QString floorMsg = QStringLiteral("楼层数须为1到200之间的整数");
        QTest::newRow("huge floor count") << "99999999999999" << "10" << floorMsg;
        // Twenty digits exceed even an unsigned 64-bit number, so the conversion itself fails,
        // while the fourteen digits above still fit in 64 bits and fail on the range.
        QTest::newRow("past 64 bits") << "99999999999999999999" << "10" << floorMsg;
        QTest::newRow("one too many") << "201" << "10" << floorMsg;
        QTest::newRow("no floors") << "0" << "10" << floorMsg;
        QTest::newRow("pasted negative") << "-5" << "10" << floorMsg;
        QTest::newRow("pasted exponent") << "1e3" << "10" << floorMsg;
        // Unicode counts these characters as digits and their value 12 would be within the limit,
        // yet ASCII digits are required.
        QTest::newRow("full-width digits") << "１２" << "10" << floorMsg;
        // This is 2^32 + 1. Cut down to 32 bits it would become 1 and pass, so the range must be
        // checked before narrowing.
        QTest::newRow("huge room count") << "3" << "4294967297" << QStringLiteral("房间数须为0到9999之间的整数");
        // The upper limit itself is allowed: 200 is stored, whereas 201 above is refused.
        QTest::newRow("the most floors") << "200" << "10" << "";
        // An empty field is accepted, although a typed 0 is refused for the floors.
        QTest::newRow("floors left empty") << "" << "" << "";
    }
    void buildingNumbersMustFit()
    {
        QFETCH(QString, floors);
        QFETCH(QString, rooms);
        QFETCH(QString, message);
        TestProgramDir dir;
        TFmansion w;
        w.show();
        MessageLog log;
        w.e_name->setText("颐康楼");
        w.e_floor->setText(floors); // as a paste puts it, past the key filter
        w.e_room->setText(rooms);
        click([&] { w.sb_add->click(); });
        if (message.isEmpty()) {
            QVERIFY(log.boxes.isEmpty());
            QCOMPARE(w.statusText(), QStringLiteral("添加成功"));
            QCOMPARE(count("dict_zone"), 1);
            return;
        }
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QCOMPARE(count("dict_zone"), 0);
        QCOMPARE(w.statusText(), QString());

        // A change is refused the same way and leaves the stored building as it was.
        addZone("松鹤楼", 4);
        // The building was added straight to the database, so the open window has to reload before
        // its row can be selected.
        w.reload();
        w.selectRow(0);
        w.e_floor->setText(floors);
        w.e_room->setText(rooms);
        log.clear();
        click([&] { w.sb_modify->click(); });
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(DM.scalar("select floor_cnt from dict_zone").toInt(), 4);
    }

    void roomNumbersMustFit()
    {
        TestProgramDir dir;
        addZone("颐康楼", 3);
        TFroom w;
        w.show();
        MessageLog log;
        w.e_code->setText("101");
        w.cb_roomtype->setCurrentIndex(0);
        w.cb_zone->setCurrentIndex(0);
        w.cb_floor->setEditText("99999999999");
        click([&] { w.sb_add->click(); });
        // The message names the rooms window's own field, though the limits 1 to 200 are those of
        // a building's floor count.
        QCOMPARE(log.texts(), QStringList{"所在楼层须为1到200之间的整数"});
        w.cb_floor->setEditText("2");
        w.e_bedcnt->setText("1e26");
        click([&] { w.sb_add->click(); });
        QCOMPARE(log.lastText(), QStringLiteral("床位数须为0到99之间的整数"));
        QCOMPARE(count("dict_room"), 0);
        // The refusals left the other inputs as they were, so correcting the bed count is enough
        // for the third attempt to succeed with floor 2.
        w.e_bedcnt->setText("4");
        click([&] { w.sb_add->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("添加成功"));
        // Joins both numbers in SQL so that one comparison covers them: floor 2 and 4 beds give
        // "2/4".
        QCOMPARE(DM.scalar("select floor_cnt||'/'||bed_cnt from dict_room").toString(), QStringLiteral("2/4"));
    }

    // Sorting the buildings by a title selects none: "删除" never takes the
    // building that the sort moved into the selected row's place.
    void sortedBuildingsSelectNone()
    {
        TestProgramDir dir;
        const qint64 a = addZone("A楼", 2);
        addZone("B楼", 3);
        TFmansion w;
        w.show();
        clickRow(w.sg_list, 0);
        QCOMPARE(w.cur_zone_id, int(a));
        w.sg_list->titleClicked(w.sg_list->columnOf("name"));
        // The first title click sorts ascending and the second turns the order round, which puts
        // B楼 in row 0, where the selected A楼 was.
        w.sg_list->titleClicked(w.sg_list->columnOf("name")); // descending: B楼 first
        QCOMPARE(w.sg_list->value(0, "name").toString(), QStringLiteral("B楼"));
        QCOMPARE(w.selectedRow(), -1);
        MessageLog log;
        click([&] { w.sb_del->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("没选中项，不能删除"));
        // Both buildings remain. Had row 0 stayed selected, the click would have removed B楼.
        QCOMPARE(count("dict_zone"), 2);
        // The shading and the title sort are the list grid's own.
        QCOMPARE(w.sg_list->rowColour(1), evenRecordColour());
        QCOMPARE(w.sg_list->sortColumn(), w.sg_list->columnOf("name"));
        QVERIFY(!w.sg_list->sortAscending());
    }

    // The rooms window takes the room highlighted with the keys, as a click does.
    void roomKeysTakeTheHighlightedRoom()
    {
        TestProgramDir dir;
        Floor3 f;
        addRoom("302", f.zone, 3);
        TFroom w;
        w.show();
        ListGrid *g = w.DBGridEh1;
        clickRow(g, 0);
        // The ids are read from the grid as shown, so the test does not rely on which rooms come
        // first.
        const qint64 first = g->value(0, "id").toLongLong(), second = g->value(1, "id").toLongLong();
        QCOMPARE(w.cur_room_id, int(first));
        QTest::keyClick(g->view(), Qt::Key_Down);
        QCOMPARE(w.cur_room_id, int(second));
        QCOMPARE(w.e_code->text(), g->value(1, "code").toString());
        // The remark is changed after the key press, so it must land on the second room. The first
        // room is checked as well, with a NULL remark read as empty.
        w.m_remark->setPlainText("朝阳");
        click([&] { w.sb_modify->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("修改成功"));
        QCOMPARE(DM.scalar("select remark from dict_room where id=:id", {{":id", second}}).toString(), QStringLiteral("朝阳"));
        QCOMPARE(DM.scalar("select coalesce(remark,'') from dict_room where id=:id", {{":id", first}}).toString(), QString());
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below, after the class is complete.
ARDVALE_TEST_MAIN(TestBuildingsRooms)
#include "test_buildings_rooms.moc"
