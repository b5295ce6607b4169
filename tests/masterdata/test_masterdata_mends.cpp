// Faults found by trying the master-data windows, each driven through the
// real window the way the operator met it.
#include "LayoutTestUtil.h"
#include "ListTestUtil.h"
#include "masterdata/AddBed.h"
#include "masterdata/Bed.h"
#include "masterdata/BuildingStore.h"
#include "masterdata/CareServiceFeeSet.h"
#include "masterdata/IniFeeSet.h"
#include "masterdata/Mansion.h"
#include "masterdata/MonthCharge.h"
#include "masterdata/PhaseFeeSet.h"
#include "masterdata/Room.h"
#include "ui/Combos.h"
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace {
// The table name is joined into the SQL because a bound value cannot stand for a table, so pass
// fixed names from the test and no outside text.
int count(const QString &table) { return DM.scalar("select count(*) from " + table).toInt(); }

// Scans the rows in the order the grid holds them now and returns the first match, or -1 when no
// row has the code. Look the row up again after a sort or reload, because a row number kept from
// before may then belong to another bed.
int rowOfBed(ListGrid *g, const QString &code)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, "bed_code").toString() == code)
            return r;
    return -1;
}

// A right click on a grid row, as the view receives it.
void rightClickRow(ListGrid *g, int row)
{
    // The cell rectangle is in viewport coordinates, and a hidden column has an empty rectangle,
    // so the point is taken from the first visible column.
    const QPoint at = g->view()->visualRect(g->model()->index(row, g->visibleColumns().first())).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, g->view()->viewport()->mapToGlobal(at));
    // A scroll area gets its mouse and menu events through the viewport, so the event goes there
    // and not to the view. sendEvent is synchronous: the window's reaction has run by the time
    // this returns.
    QApplication::sendEvent(g->view()->viewport(), &e);
}

// A building with room 301 and beds YK301-1 and YK301-2.
struct Floor3
{
    // Ids of the inserted rows. Tests compare them with the window's current id and use them to
    // pick entries in combo boxes.
    qint64 zone, room, bed1, bed2;
    // Inserts from the top down, since each room needs its building's id and each bed its room's
    // id. Declare a TestProgramDir before it, as the tests here do.
    Floor3()
    {
        zone = addZone("颐康楼", 3);
        room = addRoom("301", zone, 3);
        bed1 = addBed("YK301-1", room);
        bed2 = addBed("YK301-2", room);
    }
};
}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Each test makes its own TestProgramDir first, so no rows carry over, and
// puts its records in before the window is shown or reloaded. Input then goes through the real
// widgets, and the outcome is read from the message boxes caught by MessageLog, the window's own
// status or fields, and the database.
class TestMasterdataMends : public QObject
{
    Q_OBJECT
private slots:
    // Whole-number fields refuse what does not fit, with the field's own limit
    // in the message, whether typed or pasted past the key filter.
    void buildingNumbersMustFit_data()
    {
        QTest::addColumn<QString>("floors");
        QTest::addColumn<QString>("rooms");
        QTest::addColumn<QString>("message"); // empty: stored
        const QString floorMsg = QStringLiteral("楼层数须为1到200之间的整数");
        // This value still fits in 64 bits but not in 32, whereas the next row overflows 64 bits
        // as well. Both must end in the same range message.
        QTest::newRow("huge floor count") << "99999999999999" << "10" << floorMsg;
        QTest::newRow("past 64 bits") << "99999999999999999999" << "10" << floorMsg;
        QTest::newRow("one too many") << "201" << "10" << floorMsg;
        QTest::newRow("no floors") << "0" << "10" << floorMsg;
        QTest::newRow("pasted negative") << "-5" << "10" << floorMsg;
        QTest::newRow("pasted exponent") << "1e3" << "10" << floorMsg;
        // Read as a number this would be 12, which is in range, so a range check alone would let
        // it through. The characters themselves have to be refused.
        QTest::newRow("full-width digits") << "１２" << "10" << floorMsg;
        // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1, an acceptable room count,
        // so the check has to look at the full value.
        QTest::newRow("huge room count") << "3" << "4294967297" << QStringLiteral("房间数须为0到9999之间的整数");
        // The upper limit is inclusive: 200 is stored while 201 above is refused.
        QTest::newRow("the most floors") << "200" << "10" << "";
        // An empty field is not the same as a zero: "0" floors is refused above, but leaving both
        // numbers out is allowed.
        QTest::newRow("floors left empty") << "" << "" << "";
    }
    // Runs once per data row. A row with no message ends after the add succeeds; the others go on
    // to try the same values as a change to a stored building.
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
        // Comparing the whole list proves that exactly one box came up, so the field that was in
        // range caused no second message.
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QCOMPARE(count("dict_zone"), 0);
        QCOMPARE(w.statusText(), QString());

        // A change is refused the same way and leaves the stored building as it was.
        addZone("松鹤楼", 4);
        // The building was inserted behind the window's back, so the list is reloaded before its
        // first row can be selected.
        w.reload();
        w.selectRow(0);
        // The bad values go in after the row is selected, because selecting a building fills the
        // edit fields and would overwrite them.
        w.e_floor->setText(floors);
        w.e_room->setText(rooms);
        // Without this the list would still hold the message from the refused add, and the
        // comparison below would fail.
        log.clear();
        click([&] { w.sb_modify->click(); });
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(DM.scalar("select floor_cnt from dict_zone").toInt(), 4);
    }

    // Tries the same room three times, correcting one field at a time. The floor is refused first,
    // then the bed count, and the third attempt is stored, so the count of 0 in between shows that
    // neither refusal left a room behind.
    void roomNumbersMustFit()
    {
        TestProgramDir dir;
        addZone("颐康楼", 3);
        TFroom w;
        w.show();
        MessageLog log;
        w.e_code->setText("101");
        // Room type and building are chosen up front so that the numbers are all that is left to
        // object to.
        w.cb_roomtype->setCurrentIndex(0);
        w.cb_zone->setCurrentIndex(0);
        w.cb_floor->setEditText("99999999999");
        click([&] { w.sb_add->click(); });
        QCOMPARE(log.texts(), QStringList{"所在楼层须为1到200之间的整数"});
        w.cb_floor->setEditText("2");
        w.e_bedcnt->setText("1e26");
        click([&] { w.sb_add->click(); });
        // The log is not cleared between the attempts, so the newest message is read instead of
        // the whole list.
        QCOMPARE(log.lastText(), QStringLiteral("床位数须为0到99之间的整数"));
        QCOMPARE(count("dict_room"), 0);
        w.e_bedcnt->setText("4");
        click([&] { w.sb_add->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("添加成功"));
        // Joining both columns into one text checks them with a single query: floor 2 and 4 beds
        // give "2/4".
        QCOMPARE(DM.scalar("select floor_cnt||'/'||bed_cnt from dict_room").toString(), QStringLiteral("2/4"));
    }

    // A floor count stored past any sense (older data, another program) builds
    // bounded lists: the bed tree and the room window's floor list.
    void storedFloorCountBuildsBoundedLists()
    {
        TestProgramDir dir;
        Floor3 f;
        // Writing straight to the table gets round the range check in the building window, which
        // would refuse this count.
        DM.execute("update dict_zone set floor_cnt=99999999999999 where id=:id", {{":id", f.zone}});
        const qint64 odd = addZone("旧楼", -4);
        Q_UNUSED(odd)
        QElapsedTimer t;
        t.start();
        TFbed beds;
        beds.show();
        // The first building's count is cut to MaxFloors, while the one stored with -4 floors gets
        // no floor nodes at all.
        QCOMPARE(beds.tv_zone->topLevelItem(0)->childCount(), BuildingStore::MaxFloors);
        QCOMPARE(beds.tv_zone->topLevelItem(1)->childCount(), 0);
        TFroom rooms;
        rooms.show();
        // Choosing the building fills the floor list, so this must come before the list is
        // counted.
        Combos::selectId(rooms.cb_zone, f.zone);
        QCOMPARE(rooms.cb_floor->count(), BuildingStore::MaxFloors);
        // Entries count from zero and floors from one, so the last entry, at index MaxFloors - 1,
        // reads "200".
        QCOMPARE(rooms.cb_floor->itemText(BuildingStore::MaxFloors - 1), QStringLiteral("200"));
        // The limit is wide enough for a slow machine, yet a loop running to the stored count of
        // 99999999999999 could not finish within it.
        QVERIFY(t.elapsed() < 20000);
        // The floor node of the tree still narrows the list.
        click([&] { beds.treeClicked(beds.tv_zone->topLevelItem(0)->child(2)); });
        // child(2) is the third node, floor 3, where room 301 and both its beds are.
        QCOMPARE(beds.grid()->rowCount(), 2);
    }

    // The list acts on the row the operator sees selected, and its question names it.
    void bedListDeletesTheHighlightedBed()
    {
        TestProgramDir dir;
        Floor3 f;
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        click([&] { m->runMenuCaption("床位管理"); });
        auto *w = qobject_cast<TFbed *>(m->tabWindow("床位管理"));
        QVERIFY(w);
        ListGrid *g = w->grid();
        // The two beds must be on neighbouring rows, because the single Down key below has to lead
        // from the first to the second.
        QVERIFY(rowOfBed(g, "YK301-1") >= 0 && rowOfBed(g, "YK301-2") == rowOfBed(g, "YK301-1") + 1);
        const int r1 = rowOfBed(g, "YK301-1");
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                          g->view()->visualRect(g->model()->index(r1, 1)).center());
        QCOMPARE(w->cur_bed_id, int(f.bed1));
        QTest::keyClick(g->view(), Qt::Key_Down);
        QCOMPARE(g->currentRow(), r1 + 1);
        // The window's current id has to follow the keyboard as well as the mouse. If it still
        // held the clicked bed, the delete below would remove YK301-1 while YK301-2 is
        // highlighted.
        QCOMPARE(w->cur_bed_id, int(f.bed2));
        MessageLog log;
        // No answer is queued in the log, and the question is then taken as agreed, so the delete
        // goes ahead.
        click([&] { w->toolAction(ListTool::Delete)->trigger(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除此记录么?\n床位：YK301-2（颐康楼 301）"});
        QCOMPARE(w->result(), QStringLiteral("删除成功"));
        // group_concat lists every remaining name, so this one comparison shows both that a single
        // bed is left and which one it is.
        QCOMPARE(DM.scalar("select group_concat(name) from dict_bed").toString(), QStringLiteral("YK301-1"));
        // The id is back to 0 after the delete. The second attempt below relies on this to find
        // nothing to act on.
        QCOMPARE(w->cur_bed_id, 0);
        // Nothing selected after the reload: "删除" asks nothing.
        log.clear();
        click([&] { w->toolAction(ListTool::Delete)->trigger(); });
        QVERIFY(log.boxes.isEmpty());
    }

    // When focus comes back to the grid (a dialog closed, Tab), the view makes a
    // cell current without selecting its row: no row is chosen by that.
    void focusAloneChoosesNoRow()
    {
        TestProgramDir dir;
        Floor3 f;
        TFbed w;
        w.show();
        // Keyboard focus is only really given in the active window, so the test waits for that
        // before moving the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grid()->view()->clearFocus();
        w.grid()->view()->setFocus(Qt::TabFocusReason);
        // Confirms that the view did make a cell current. Without this the two checks below could
        // pass simply because nothing had happened.
        QVERIFY(w.grid()->view()->currentIndex().isValid());
        QCOMPARE(w.grid()->currentRow(), -1);
        QCOMPARE(w.cur_bed_id, 0);
        MessageLog log;
        click([&] { w.modifyRecord(); });
        QCOMPARE(w.result(), QStringLiteral("没选中要修改的记录"));
        click([&] { w.deleteRecord(); });
        // The log was created before both calls, so an empty log covers the modify and the delete
        // alike: neither brought up a box.
        QVERIFY(log.boxes.isEmpty());
        QCOMPARE(count("dict_bed"), 2);
    }

    // Sorting the buildings by a title selects none: "删除" never takes the
    // building that the sort moved into the selected row's place.
    void sortedBuildingsSelectNone()
    {
        // Clicks A楼, then sorts by name twice. The first sort gives A楼, B楼 and the second B楼, A楼,
        // so row 0 changes owner; a selection remembered by row number would now point at B楼.
        TestProgramDir dir;
        const qint64 a = addZone("A楼", 2);
        addZone("B楼", 3);
        TFmansion w;
        w.show();
        clickRow(w.sg_list, 0);
        QCOMPARE(w.cur_zone_id, int(a));
        w.sg_list->titleClicked(w.sg_list->columnOf("name"));
        w.sg_list->titleClicked(w.sg_list->columnOf("name")); // descending: B楼 first
        QCOMPARE(w.sg_list->value(0, "name").toString(), QStringLiteral("B楼"));
        QCOMPARE(w.selectedRow(), -1);
        MessageLog log;
        click([&] { w.sb_del->click(); });
        // The refusal appears in the status text, and both buildings are still there.
        QCOMPARE(w.statusText(), QStringLiteral("没选中项，不能删除"));
        QCOMPARE(count("dict_zone"), 2);
        // The shading and the title sort are the list grid's own.
        QCOMPARE(w.sg_list->rowColour(1), evenRecordColour());
        // The second click on the same title turned the direction round and kept the column.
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
        // The ids are read from the grid, so the test does not depend on the order in which the
        // window lists the two rooms.
        const qint64 first = g->value(0, "id").toLongLong(), second = g->value(1, "id").toLongLong();
        QCOMPARE(w.cur_room_id, int(first));
        QTest::keyClick(g->view(), Qt::Key_Down);
        QCOMPARE(w.cur_room_id, int(second));
        // Moving the selection also has to load the new room into the edit fields. Otherwise a
        // save would write the first room's values over the second.
        QCOMPARE(w.e_code->text(), g->value(1, "code").toString());
        w.m_remark->setPlainText("朝阳");
        click([&] { w.sb_modify->click(); });
        QCOMPARE(w.statusText(), QStringLiteral("修改成功"));
        QCOMPARE(DM.scalar("select remark from dict_room where id=:id", {{":id", second}}).toString(), QStringLiteral("朝阳"));
        // coalesce turns a remark that was never set into an empty text, so the check holds
        // whether the column is null or empty. It shows that the save left the first room alone.
        QCOMPARE(DM.scalar("select coalesce(remark,'') from dict_room where id=:id", {{":id", first}}).toString(), QString());
    }

    // Starts with a different row current, so the right click has to move the selection itself.
    // The popup's "修改" must then open the bed under the mouse and not the one selected before.
    void rightClickSelectsTheRowThePopupEdits()
    {
        TestProgramDir dir;
        Floor3 f;
        TFbed w;
        w.show();
        ListGrid *g = w.grid();
        g->setCurrentRow(rowOfBed(g, "YK301-1"));
        rightClickRow(g, rowOfBed(g, "YK301-2"));
        QCOMPARE(g->currentRow(), rowOfBed(g, "YK301-2"));
        QCOMPARE(w.cur_bed_id, int(f.bed2));
        // The right click has opened the popup. It is closed here and its action is triggered
        // directly further down.
        w.gridMenu()->close();
        QString edited;
        // The handler has to be in place before the action is triggered, because the modal dialog
        // holds up the trigger until something closes it.
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<TFadd_bed *>(modal);
            QVERIFY(d);
            // The code is copied out while the dialog is open and compared after it closes. If no
            // dialog ever came up, the text stays empty and that comparison fails.
            edited = d->e_code->text();
            d->reject();
        });
        QAction *modify = nullptr;
        for (QAction *a : w.gridMenu()->actions())
            if (a->text() == QStringLiteral("修改"))
                modify = a;
        QVERIFY(modify);
        click([&] { modify->trigger(); });
        QCOMPARE(edited, QStringLiteral("YK301-2"));

        // The buildings and rooms windows too.
        addZone("松鹤楼", 2);
        TFmansion b;
        b.show();
        rightClickRow(b.sg_list, 1);
        QCOMPARE(b.selectedRow(), 1);
        QCOMPARE(b.e_name->text(), QStringLiteral("松鹤楼"));
        b.pm_list->close();
        const qint64 other = addRoom("302", f.zone, 3);
        TFroom r;
        r.show();
        int row = -1;
        // The row is looked up by id, so the test does not rely on where the window lists the new
        // room.
        for (int i = 0; i < r.DBGridEh1->rowCount(); ++i)
            if (r.DBGridEh1->value(i, "id").toLongLong() == other)
                row = i;
        rightClickRow(r.DBGridEh1, row);
        QCOMPARE(r.cur_room_id, int(other));
        QCOMPARE(r.e_code->text(), QStringLiteral("302"));
        r.pm_list->close();
    }

    // A search value out of range finds nothing, never another value.
    void bedSearchByFloorOutOfRange_data()
    {
        QTest::addColumn<QString>("floor");
        QTest::addColumn<int>("found");
        QTest::newRow("its floor") << "3" << 2;
        QTest::newRow("another floor") << "2" << 0;
        QTest::newRow("past 32 bits") << "99999999999" << 0;
        // 4294967299 is 2^32 + 3. Cut to 32 bits it would be 3 and wrongly find both beds on floor
        // 3.
        QTest::newRow("wraps to 3 in 32 bits") << "4294967299" << 0;
        QTest::newRow("past 64 bits") << "99999999999999999999999" << 0;
        QTest::newRow("pasted text") << "3x" << 0;
        QTest::newRow("pasted negative") << "-3" << 0;
    }
    // QString's number conversions return 0 when they fail, so a search that ignored the failure
    // would look for floor 0. The extra bed on that floor turns such a mistake into one found row
    // where none is expected.
    void bedSearchByFloorOutOfRange()
    {
        QFETCH(QString, floor);
        QFETCH(int, found);
        TestProgramDir dir;
        Floor3 f;
        // A room stored on floor 0 must not be found by a value that overflows to 0.
        addBed("X0-1", addRoom("000", f.zone, 0));
        TFbed w;
        w.show();
        w.e_floor->setText(floor);
        click([&] { w.sb_query->click(); });
        QCOMPARE(w.grid()->rowCount(), found);
    }

    // Amounts are checked whole before the save, whatever reached the field.
    void bedPriceMustBeAnAmount_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("stored");
        QTest::newRow("pasted infinity") << "1e999" << false;
        QTest::newRow("pasted negative") << "-5" << false;
        QTest::newRow("pasted 1e26") << "100000000000000000000000000" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        // Two decimals are the limit: 880.50 below is stored, 12.345 is not.
        QTest::newRow("three decimals") << "12.345" << false;
        QTest::newRow("an amount") << "880.50" << true;
        QTest::newRow("left empty") << "" << true;
    }
    // The code and the room are valid in each run, so a refusal can come from the price alone. A
    // refused save must leave the dialog open so the operator can correct the field.
    void bedPriceMustBeAnAmount()
    {
        QFETCH(QString, price);
        QFETCH(bool, stored);
        TestProgramDir dir;
        Floor3 f;
        TFadd_bed d;
        d.start(EntryMode::Add);
        d.show();
        MessageLog log;
        d.e_code->setText("YK301-3");
        Combos::selectId(d.cb_room, f.room);
        d.e_price->setText(price);
        click([&] { d.sb_save->click(); });
        // Floor3 has already stored two beds, so the new one is counted by its name.
        QCOMPARE(DM.scalar("select count(*) from dict_bed where name='YK301-3'").toInt(), stored ? 1 : 0);
        if (stored) {
            QVERIFY(log.boxes.isEmpty());
            return;
        }
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        // The start of the message names the field at fault; the wording after it is left open.
        QVERIFY2(log.boxes[0].text.startsWith(QStringLiteral("购置价须为")), qPrintable(log.boxes[0].text));
        QVERIFY(d.isVisible());
    }

    // A real paste (Ctrl+V passes the key filter) into a fee field is checked too.
    void pastedFeeIsChecked()
    {
        TestProgramDir dir;
        addDictItem("carelevel", "自理", 101);
        addDictItem("roomcat", "单人间", 102);
        TFadd_monthcharge d(1, 0);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        MessageLog log;
        d.edit1->setEditText("自理");
        d.ComboBox1->setEditText("单人间");
        QApplication::clipboard()->setText(QStringLiteral("1e999"));
        // The field does not start out empty, and without this the pasted text would land beside
        // what is already there.
        d.Edit2->clear();
        d.Edit2->setFocus();
        QTest::keyClick(d.Edit2, Qt::Key_V, Qt::ControlModifier);
        // Proves that the paste reached the field unfiltered, so the refusal that follows comes
        // from the check made on saving.
        QCOMPARE(d.Edit2->text(), QStringLiteral("1e999"));
        click([&] { d.bt_save->click(); });
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QVERIFY2(log.boxes[0].text.startsWith(QStringLiteral("床位费须为")), qPrintable(log.boxes[0].text));
        QCOMPARE(count("fix_charge"), 0);
        // A whole amount is stored in whole fen and totalled as a whole number.
        d.Edit2->setText("1200");
        d.Edit3->setText("450.00");
        click([&] { d.bt_save->click(); });
        // The two fees left alone count as zero, so the total is 1200 + 450 = 1650. The fees come
        // back with a fraction, as 1200.0 and 450.0, while the total comes back without one.
        QCOMPARE(DM.scalar("select bed_fee||'/'||food_fee||'/'||total_fee from fix_charge").toString(),
                 QStringLiteral("1200.0/450.0/1650"));
    }

    // Every fee dialog refuses a price that is no amount with a message naming
    // the field, never the engine's text.
    void feeDialogsCheckTheirPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("price");
        // Three dialogs times four prices give twelve rows with names such as "0 1.2.3". newRow
        // keeps its own copy of the name, so building it from a temporary is fine.
        for (int kind : {0, 1, 2})
            for (const char *p : {"1.2.3", "-5", "1e999", "abc"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(QLatin1String(p)))) << kind << QString::fromLatin1(p);
    }
    // Builds one of three dialogs and keeps pointers to its name, price and save widgets, so that
    // the steps after the branches are the same for all of them. The other inputs are set to valid
    // values, which leaves the price as the only thing to refuse.
    void feeDialogsCheckTheirPrice()
    {
        QFETCH(int, kind);
        QFETCH(QString, price);
        TestProgramDir dir;
        std::unique_ptr<TEntryDialog> d;
        QLineEdit *name = nullptr, *edit = nullptr;
        QPushButton *ok = nullptr;
        QString table;
        if (kind == 0) {
            auto *i = new TFini_fee_add;
            i->cb_state->setCurrentIndex(0);
            // The widgets are picked up through the concrete type here, since d only knows the
            // common base class.
            d.reset(i), name = i->e_name, edit = i->e_price, ok = i->sb_ok, table = "tini_fee_set";
        } else if (kind == 1) {
            auto *p = new TFphase_fee_add;
            p->dt_start->setOptionalDate(QDate(2025, 1, 1));
            p->dt_end->setOptionalDate(QDate(2025, 12, 31));
            d.reset(p), name = p->e_name, edit = p->e_price, ok = p->sb_ok, table = "tphase_fee_set";
        } else {
            auto *c = new TFaddspecific_fee;
            d.reset(c), name = c->Edit1, edit = c->Edit2, ok = c->sb_ok, table = "tspecific_fee_set";
        }
        d->show();
        MessageLog log;
        name->setText("押金");
        edit->setText(price);
        QVERIFY(click([&] { ok->click(); }));
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QVERIFY2(log.boxes[0].text.startsWith(QStringLiteral("金额须为")), qPrintable(log.boxes[0].text));
        QCOMPARE(count(table), 0);
        // focusWidget() tells which field of the dialog holds the focus even when the window is
        // not active, which hasFocus() would not. The operator is taken back to the price.
        QCOMPARE(d->focusWidget(), edit);
    }

    // The fee and bed dialogs open centred on the screen, showing every field whole.
    void dialogsOpenCentredAndWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("initial fee") << 0;
        QTest::newRow("phase fee") << 1;
        QTest::newRow("special care") << 2;
        QTest::newRow("bed") << 3;
        QTest::newRow("monthly standard") << 4;
    }
    void dialogsOpenCentredAndWhole()
    {
        QFETCH(int, kind);
        TestProgramDir dir;
        std::unique_ptr<TEntryDialog> d;
        switch (kind) {
        case 0: d = std::make_unique<TFini_fee_add>(); break;
        case 1: d = std::make_unique<TFphase_fee_add>(); break;
        case 2: d = std::make_unique<TFaddspecific_fee>(); break;
        case 3: d = std::make_unique<TFadd_bed>(); break;
        default: d = std::make_unique<TFadd_monthcharge>(1, 0); break;
        }
        d->show();
        // Position and layout are settled once the window is on the screen, so nothing is measured
        // before that.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(d->width() >= d->minimumSizeHint().width() && d->height() >= d->minimumSizeHint().height());
        // Two pixels of slack allow for rounding when widths and heights are halved.
        QVERIFY2(qAbs(d->geometry().center().x() - screen.center().x()) <= 2
                     && qAbs(d->geometry().center().y() - screen.center().y()) <= 2,
                 qPrintable(QStringLiteral("at %1,%2 %3x%4").arg(d->x()).arg(d->y()).arg(d->width()).arg(d->height())));
        for (const EntryField &f : d->fields().fields()) {
            QVERIFY(f.widget->isVisible());
            // The field may sit inside a nested container, so its corner is translated into the
            // dialog's coordinates before the two rectangles are compared.
            const QRect r(f.widget->mapTo(d.get(), QPoint(0, 0)), f.widget->size());
            QVERIFY2(d->rect().contains(r), qPrintable(f.label));
            // At least the size it needs (or the size it was given, for a fixed one).
            const QSize need = f.widget->minimumSizeHint().boundedTo(f.widget->maximumSize()).expandedTo(f.widget->minimumSize());
            // The needed size is the hint, cut to the maximum and then raised to the minimum. A
            // field fixed at a height of 20 with a hint of 24 needs 20, so it is not reported as
            // squeezed.
            QVERIFY2(f.widget->width() >= need.width() && f.widget->height() >= need.height(), qPrintable(f.label));
        }
    }

    void bedSearchFieldsShareTheWidth()
    {
        TestProgramDir dir;
        Floor3 f;
        // The long name makes the building list ask for much more room than the others, which must
        // not widen that field at their expense.
        addZone("一个名字相当长的新建综合护理楼", 2);
        TFbed w;
        w.resize(1100, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<int> widths;
        // The list type is spelled out because the fields are of different widget classes, and the
        // compiler could not deduce a common one.
        for (QWidget *field : std::initializer_list<QWidget *>{w.cb_bed, w.cb_room, w.cb_bedtype, w.cb_zone, w.e_floor, w.cb_state})
            widths << field->width();
        const auto [lo, hi] = std::minmax_element(widths.begin(), widths.end());
        QVERIFY2(*hi - *lo <= 2, qPrintable(QStringLiteral("%1 .. %2").arg(*lo).arg(*hi)));
        // Equal widths alone would also pass if all six fields were squeezed together, so the
        // narrowest has a lower limit.
        QVERIFY(*lo >= 110);
    }
};

// The generated moc file is included after this because the Q_OBJECT class lives in a .cpp file,
// and its meta-object code has to see the class definition.
ARDVALE_TEST_MAIN(TestMasterdataMends)
#include "test_masterdata_mends.moc"
