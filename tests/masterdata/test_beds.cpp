/*
 * Drives the bed list window, its read-only counterpart and the bed dialog through their widgets,
 * then checks what the grid shows, which message boxes came up and what the database holds. A test
 * makes its program directory, then its buildings, rooms and beds, and then the windows, so that
 * the rows are there when the windows build their lists. Dialogs run modally and block the call
 * that opens them, so a handler for the dialog is handed over before or together with the action
 * that opens it. Message boxes land in a log whose queued answers steer the code under test.
 */
#include <QGroupBox>
#include "LayoutTestUtil.h"
#include "shell/WindowRegistry.h"
#include "core/DataBus.h"
#include "masterdata/AddBed.h"
#include "masterdata/Bed.h"
#include "masterdata/BuildingStore.h"
#include "masterdata/Mansion.h"
#include "masterdata/Room.h"
#include "residents/ResidentRecord.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>

namespace {
// A small home: two buildings whose room codes repeat, beds in several states.
struct Home
{
    // Row ids from the database. Tests find rows by these where a code is ambiguous: roomA101 and
    // roomB101 both have the code "101".
    qint64 zoneA, zoneB, roomA101, roomA201, roomB101;
    qint64 bedFree, bedUsed, bedTrial, bedLeft, bedB;
    Home()
    {
        // Parents come first, as a room stores the id of its building and a bed the id of its
        // room.
        zoneA = addZone("颐康楼", 3);
        zoneB = addZone("松鹤楼", 2);
        roomA101 = addRoom("101", zoneA, 1);
        roomA201 = addRoom("201", zoneA, 2);
        roomB101 = addRoom("101", zoneB, 1);
        // No bed type is passed here, so the beds get the builder's default; the type search below
        // relies on it being "单人床".
        bedFree = addBed("A1", roomA101, "空闲");
        bedUsed = addBed("A2", roomA101, "使用");
        bedTrial = addBed("A3", roomA201, "试住");
        bedLeft = addBed("A4", roomA201, "使用"); // its resident has moved out
        bedB = addBed("B1", roomB101, "预约");
    }
};

// Finds the first row that shows this bed code, or -1 if the grid has none; a filtered or reloaded
// grid gives other row numbers, so look the row up again before using it.
int rowOfBed(ListGrid *g, const QString &code)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, "bed_code").toString() == code)
            return r;
    return -1;
}

// The same lookup by id, for tests that hold the bed's id from the fixture; also -1 when the bed
// is not listed.
int rowOfBed(ListGrid *g, qint64 bed)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, "bed_id").toLongLong() == bed)
            return r;
    return -1;
}

// The codes in sorted order, so a comparison does not depend on how the grid orders its rows.
// Expected lists must therefore be written sorted too.
QStringList bedCodes(ListGrid *g)
{
    QStringList c = columnValues(g, "bed_code");
    c.sort();
    return c;
}
}

// The slots share no data: each builds its own directory and rows. The directory is the first
// local in a slot, so it is destroyed last, after the windows that read from it.
class TestBeds : public QObject
{
    Q_OBJECT
private slots:
    void listShowsBedsWithRoomAndBuilding()
    {
        TestProgramDir dir;
        Home h;
        TFbed w;
        w.show();
        ListGrid *g = w.grid();
        QCOMPARE(w.toolCaptions(), (QStringList{"增加", "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QStringList menu;
        for (QAction *a : w.gridMenu()->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"增加", "修改", "删除"}));
        // The grid sits in its captioned frame.
        auto *frame = qobject_cast<QGroupBox *>(g->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("床位信息"));
        QVERIFY(frame->isVisible());
        QCOMPARE(g->rowCount(), 5);
        // B1 is the telling row: its room code "101" also exists in the other building, so the
        // right building name shows that the room was joined by id and not by code.
        const int r = rowOfBed(g, h.bedB);
        QCOMPARE(g->value(r, "room_code").toString(), QStringLiteral("101"));
        QCOMPARE(g->value(r, "zone_name").toString(), QStringLiteral("松鹤楼"));
        QCOMPARE(g->value(r, "floor_cnt").toInt(), 1);
        // The footer puts its caption under the bed code and the number of rows under the room
        // code, the column beside the label's own.
        QCOMPARE(g->footerText(g->columnOf("bed_code")), QStringLiteral("合计数量"));
        QCOMPARE(g->footerText(g->columnOf("room_code")), QStringLiteral("5"));
        // Only free beds are coloured.
        for (int row = 0; row < g->rowCount(); ++row) {
            // A row without a colour gives an invalid QColor, which is what QColor() compares
            // equal to. Of the five beds A1 alone is free.
            const bool free = g->value(row, "state").toString() == QStringLiteral("空闲");
            QCOMPARE(g->rowColour(row), free ? QColor(0, 0xFF, 0xFF) : QColor());
        }
        // A bed whose room is gone is not in the list.
        DM.execute("delete from dict_room where id=:id", {{":id", h.roomA201}});
        // The deleted room held A3 and A4, so three of the five beds stay in the list although
        // both bed rows still exist.
        click([&] { w.refresh(); });
        QCOMPARE(bedCodes(g), (QStringList{"A1", "A2", "B1"}));
    }

    void treeNarrowsByBuildingAndFloor()
    {
        TestProgramDir dir;
        Home h;
        // A building of zero floors must still get its node in the tree, but without floor nodes
        // under it.
        const qint64 empty = addZone("新楼", 0);
        TFbed w;
        w.show();
        QTreeWidget *t = w.tv_zone;
        QCOMPARE(t->topLevelItemCount(), 3);
        QTreeWidgetItem *a = t->topLevelItem(0);
        QCOMPARE(a->text(0), QStringLiteral("颐康楼"));
        QCOMPARE(a->childCount(), 3);
        // Floor nodes start at floor 1, so child(n) is floor n+1.
        QCOMPARE(a->child(1)->text(0), QStringLiteral("第2层"));
        QCOMPARE(t->topLevelItem(2)->childCount(), 0);

        click([&] { w.treeClicked(a); });
        // Clicking a building takes in the beds of its floors together: A1 and A2 on floor 1, A3
        // and A4 on floor 2.
        QCOMPARE(bedCodes(w.grid()), (QStringList{"A1", "A2", "A3", "A4"}));
        QCOMPARE(w.focusWidget(), w.cb_bed);
        // Floor 1 of building B only, not floor 1 of A.
        click([&] { w.treeClicked(t->topLevelItem(1)->child(0)); });
        // Both buildings have beds on floor 1. A filter by floor alone would give A1, A2 and B1
        // here.
        QCOMPARE(bedCodes(w.grid()), QStringList{"B1"});
        click([&] { w.treeClicked(a->child(1)); });
        QCOMPARE(bedCodes(w.grid()), (QStringList{"A3", "A4"}));
        click([&] { w.treeClicked(t->topLevelItem(2)); });
        QCOMPARE(w.grid()->rowCount(), 0);
        // The list is empty at this point because of the building chosen before, so staying at 0
        // rows shows that the earlier filter was kept.
        click([&] { w.treeClicked(nullptr); }); // no node: nothing changes
        QCOMPARE(w.grid()->rowCount(), 0);
        // Refreshing drops the tree's filter as well as reading again: the count goes from 0 back
        // to 5.
        click([&] { w.refresh(); });
        QCOMPARE(w.grid()->rowCount(), 5);
        Q_UNUSED(empty)
    }

    // An empty text leaves that field unset. The expected codes are in sorted order, as bedCodes
    // returns them.
    void searchFields_data()
    {
        QTest::addColumn<QString>("bed");    // bed code chosen
        QTest::addColumn<QString>("room");   // room item chosen
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("beds");
        QTest::newRow("nothing filled") << "" << "" << "" << "" << "" << "" << QStringList{"A1", "A2", "A3", "A4", "B1"};
        QTest::newRow("bed and its state") << "A2" << "" << "" << "" << "" << "使用" << QStringList{"A2"};
        // Together with the row before, this shows that filled fields must hold at once: A2 exists
        // and a free bed exists, but no bed is both.
        QTest::newRow("bed and another state") << "A2" << "" << "" << "" << "" << "空闲" << QStringList{};
        // The room's item text starts with its building, which is how the two rooms "101" are told
        // apart in the list.
        QTest::newRow("room of building B") << "" << "松鹤楼 101" << "" << "" << "" << "" << QStringList{"B1"};
        QTest::newRow("room of building A") << "" << "颐康楼 101" << "" << "" << "" << "" << QStringList{"A1", "A2"};
        QTest::newRow("building and floor") << "" << "" << "" << "颐康楼" << "2" << "" << QStringList{"A3", "A4"};
        // Without a building the floor counts across buildings, so B1 joins A1 and A2.
        QTest::newRow("floor alone") << "" << "" << "" << "" << "1" << "" << QStringList{"A1", "A2", "B1"};
        QTest::newRow("typed state") << "" << "" << "" << "" << "" << "使用" << QStringList{"A2", "A4"};
        // This state is not among the list's items; the field takes typed text, and an unknown
        // state must find nothing rather than be ignored.
        QTest::newRow("state no bed has") << "" << "" << "" << "" << "" << "维修" << QStringList{};
        QTest::newRow("type") << "" << "" << "单人床" << "" << "" << "" << QStringList{"A1", "A2", "A3", "A4", "B1"};
        QTest::newRow("type no bed has") << "" << "" << "双人床" << "" << "" << "" << QStringList{};
        // If the text reached a LIKE pattern unescaped, "%" would match the type of all five beds.
        QTest::newRow("a wildcard is just a text") << "" << "" << "%" << "" << "" << "" << QStringList{};
    }
    void searchFields()
    {
        QFETCH(QString, bed);
        QFETCH(QString, room);
        QFETCH(QString, type);
        QFETCH(QString, zone);
        QFETCH(QString, floor);
        QFETCH(QString, state);
        QFETCH(QStringList, beds);
        TestProgramDir dir;
        Home h;
        TFbed w;
        w.show();
        // The tree is set to building B on purpose. If the search kept that filter, the row with
        // nothing filled would find B1 alone instead of five beds.
        click([&] { w.treeClicked(w.tv_zone->topLevelItem(1)); }); // "查询" drops the tree's filter first
        // Index -1 means nothing chosen. findText also gives -1 for a text that is not in the
        // list, so a misspelt value in the data would silently leave the field empty.
        w.cb_bed->setCurrentIndex(bed.isEmpty() ? -1 : w.cb_bed->findText(bed));
        w.cb_room->setCurrentIndex(room.isEmpty() ? -1 : w.cb_room->findText(room));
        // Type and state are set as edited text, not by index, since the data holds values that
        // the lists need not offer.
        w.cb_bedtype->setEditText(type);
        w.cb_zone->setCurrentIndex(zone.isEmpty() ? -1 : w.cb_zone->findText(zone));
        w.e_floor->setText(floor);
        w.cb_state->setEditText(state);
        click([&] { w.sb_query->click(); });
        QCOMPARE(bedCodes(w.grid()), beds);
    }

    void searchListsCarryIdsAndClearOnBackspace()
    {
        TestProgramDir dir;
        Home h;
        TFbed w;
        w.show();
        // The texts put the building first, and 松鹤楼 is listed before 颐康楼 although it was created
        // second, so item 0 is room 101 of building B.
        QCOMPARE(itemTexts(w.cb_room), (QStringList{"松鹤楼 101", "颐康楼 101", "颐康楼 201"}));
        QCOMPARE(w.cb_room->itemData(0).toLongLong(), h.roomB101);
        QCOMPARE(w.cb_bed->itemData(w.cb_bed->findText("A3")).toLongLong(), h.bedTrial);
        QCOMPARE(itemTexts(w.cb_state), (QStringList{"空闲", "试住", "预约", "使用", "请假"}));
        w.cb_room->setCurrentIndex(1);
        // Backspace clears the whole choice at once, not one character of it.
        QTest::keyClick(w.cb_room, Qt::Key_Backspace);
        QCOMPARE(w.cb_room->currentIndex(), -1);
        w.cb_state->setEditText("使用");
        // An editable box handles keys in its line edit, so the key goes there. One press empties
        // the two-character text.
        QTest::keyClick(w.cb_state->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(w.cb_state->currentText(), QString());
        // The beep count runs on across tests, so compare it with its value just before. In "2x"
        // the 2 is taken and the x is refused with one beep.
        const int before = NumberKeys::beeps();
        QTest::keyClicks(w.e_floor, "2x");
        QCOMPARE(w.e_floor->text(), QStringLiteral("2"));
        QCOMPARE(NumberKeys::beeps(), before + 1);

        // A building added elsewhere shows in the tree and the lists at once.
        addZone("新楼", 1);
        // Nothing here calls refresh: the open window has to hear of the new building itself and
        // go from two nodes to three.
        QCOMPARE(w.tv_zone->topLevelItemCount(), 3);
        QVERIFY(w.cb_zone->findText("新楼") >= 0);
    }

    void bedDialogChecksAndAdds()
    {
        TestProgramDir dir;
        Home h;
        TFbed w;
        w.show();
        MessageLog log;
        // A failed check inside the handler leaves just the handler, and a handler that is not
        // called checks nothing. This flag at least proves that the dialog came up.
        bool ran = false;
        whenModal<TFadd_bed>([&](TFadd_bed *d) {
            ran = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("床位编辑"));
            QCOMPARE(d->cb_state->currentText(), QStringLiteral("空闲"));
            QCOMPARE(d->cb_room->currentIndex(), -1);
            // Each room names its building, as room codes repeat.
            QCOMPARE(itemTexts(d->cb_room), (QStringList{"松鹤楼 101", "颐康楼 101", "颐康楼 201"}));

            // Checks stop at the first problem: a code of blanks alone reports the code, though
            // the room is missing too. With a code filled in, the next click reports the room. Two
            // clicks therefore give two messages, and the dialog stays open.
            d->e_code->setText("  ");
            click([&] { d->sb_save->click(); });
            d->e_code->setText("B2");
            click([&] { d->sb_save->click(); });
            QCOMPARE(log.texts(), (QStringList{"床位编号不能为空", "房间编号不能为空"}));
            QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
            QVERIFY(d->isVisible());

            d->cb_room->setCurrentIndex(0);
            // Building and floor are labels that follow the chosen room; the operator does not
            // enter them.
            QCOMPARE(d->l_zone->text(), QStringLiteral("松鹤楼"));
            QCOMPARE(d->l_floor->text(), QStringLiteral("1"));
            // Code, type and remark carry outer blanks here; they must be trimmed before the save,
            // or the query for name='B2' below would find no row.
            d->e_code->setText(" B2 ");
            d->cb_type->setEditText("双人床 ");
            const int before = NumberKeys::beeps();
            // The letter is dropped with one beep while digits and the decimal point pass, so
            // "1a2.5" becomes "12.5".
            QTest::keyClicks(d->e_price, "1a2.5");
            QCOMPARE(d->e_price->text(), QStringLiteral("12.5"));
            QCOMPARE(NumberKeys::beeps(), before + 1);
            d->cb_state->setEditText("预约");
            d->m_remark->setPlainText(" 靠窗 ");
            click([&] { d->sb_save->click(); });
            QVERIFY(!d->isVisible());
        });
        // This call does not return until the handler above has saved and so closed the dialog;
        // the database is read after that.
        click([&] { w.addRecord(); });
        QVERIFY(ran);
        const auto r = DM.rows("select name,bed_type,price,room_id,state,remark from dict_bed where name='B2'");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value("bed_type").toString(), QStringLiteral("双人床"));
        QCOMPARE(r[0].value("price").toDouble(), 12.5);
        QCOMPARE(r[0].value("room_id").toLongLong(), h.roomB101);
        QCOMPARE(r[0].value("state").toString(), QStringLiteral("预约"));
        QCOMPARE(r[0].value("remark").toString(), QStringLiteral("靠窗"));
        QCOMPARE(w.result(), QStringLiteral("操作成功"));
        QCOMPARE(w.grid()->rowCount(), 6); // the list reloaded
    }

    void bedDialogEditsByRoomId()
    {
        TestProgramDir dir;
        Home h;
        TFadd_bed d;
        // start() comes before show(): it sets the mode and loads the bed's stored values into the
        // fields.
        d.start(EntryMode::Edit, h.bedB);
        d.show();
        QCOMPARE(d.e_code->text(), QStringLiteral("B1"));
        // Room "101" of building B, not the first "101" in the list.
        QCOMPARE(Combos::chosenId(d.cb_room), h.roomB101);
        QCOMPARE(d.l_zone->text(), QStringLiteral("松鹤楼"));
        QCOMPARE(d.cb_state->currentText(), QStringLiteral("预约"));
        QVERIFY(d.cb_room->isEnabled());
        // The bed moves from room 101 of building B to room 201 of building A. Selecting by id
        // avoids any doubt between rooms with equal codes.
        Combos::selectId(d.cb_room, h.roomA201);
        d.cb_state->setEditText("请假");
        click([&] { d.sb_save->click(); });
        const auto r = DM.rows("select room_id,state from dict_bed where id=:id", {{":id", h.bedB}});
        QCOMPARE(r[0].value(0).toLongLong(), h.roomA201);
        QCOMPARE(r[0].value(1).toString(), QStringLiteral("请假"));

        // A bed in use cannot move to another room.
        TFadd_bed used;
        // No resident was added in this test, so the stored state "使用" by itself is enough to lock
        // the room field.
        used.start(EntryMode::Edit, h.bedUsed);
        used.show();
        QVERIFY(!used.cb_room->isEnabled());
        QCOMPARE(Combos::chosenId(used.cb_room), h.roomA101);

        // "退出" leaves the bed as it was.
        TFadd_bed quit;
        quit.start(EntryMode::Edit, h.bedFree);
        quit.show();
        quit.e_code->setText("X");
        click([&] { quit.sb_exit->click(); });
        QCOMPARE(DM.scalar("select name from dict_bed where id=:id", {{":id", h.bedFree}}).toString(), QStringLiteral("A1"));
    }

    void modifyAndDeleteFromList()
    {
        TestProgramDir dir;
        Home h;
        // A2 gets a resident. A4 has the same state "使用" but nobody in it, and that difference
        // decides the two deletions at the end of this test.
        addElder("张德明", h.bedUsed, 1);
        TFbed w;
        w.show();
        MessageLog log;
        click([&] { w.modifyRecord(); });
        // With no row chosen, "修改" reports in the window's result text and opens neither a dialog
        // nor a message box.
        QCOMPARE(w.result(), QStringLiteral("没选中要修改的记录"));
        click([&] { w.deleteRecord(); }); // nothing chosen: nothing asked
        // Leaving a read-only record asks nothing: nothing typed can be lost.
        QCOMPARE(log.texts(), QStringList());

        // "修改" opens the dialog on the clicked bed.
        clickRow(w.grid(), rowOfBed(w.grid(), h.bedB));
        // cur_bed_id is an int while ids here are 64 bits wide, hence the conversion for the
        // comparison.
        QCOMPARE(w.cur_bed_id, int(h.bedB));
        QString code;
        whenModal<TFadd_bed>([&](TFadd_bed *d) {
            QCOMPARE(d->mode(), EntryMode::Edit);
            code = d->e_code->text();
            d->e_code->setText("B1-改");
            d->sb_save->click();
        });
        click([&] { w.modifyRecord(); });
        QCOMPARE(code, QStringLiteral("B1"));
        QCOMPARE(w.result(), QStringLiteral("操作成功"));
        // Saving reloads the list and forgets the chosen bed, so the next action needs a new click
        // on a row.
        QCOMPARE(w.cur_bed_id, 0);
        QVERIFY(columnValues(w.grid(), "bed_code").contains("B1-改"));

        // "No" keeps the bed and forgets the choice.
        clickRow(w.grid(), rowOfBed(w.grid(), h.bedFree));
        // One queued answer serves one question. Later deletions queue nothing, and their
        // questions then count as confirmed.
        log.answers.enqueue(QMessageBox::No);
        click([&] { w.deleteRecord(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除此记录么?\n床位：A1（颐康楼 101）"});
        QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(w.cur_bed_id, 0);
        QCOMPARE(w.grid()->rowCount(), 5);

        log.clear();
        // Answering "No" has reset the choice to 0, so the same bed must be clicked again.
        clickRow(w.grid(), rowOfBed(w.grid(), h.bedFree));
        click([&] { w.deleteRecord(); });
        QCOMPARE(w.result(), QStringLiteral("删除成功"));
        QCOMPARE(w.grid()->rowCount(), 4);
        QCOMPARE(rowOfBed(w.grid(), h.bedFree), -1);

        // A bed a current resident holds is not deleted.
        log.clear();
        // Clears the "删除成功" left by the previous deletion; otherwise the check for an empty result
        // below could not tell a refusal from a success.
        w.setResult(QString());
        clickRow(w.grid(), rowOfBed(w.grid(), h.bedUsed));
        click([&] { w.deleteRecord(); });
        // The question comes first and the check for a resident after it, so a refused deletion
        // shows two boxes.
        QCOMPARE(log.texts(), (QStringList{"确定要删除此记录么?\n床位：A2（颐康楼 101）", "此床位有老人入住，不能删除"}));
        QCOMPARE(w.grid()->rowCount(), 4);
        QCOMPARE(w.result(), QString());
        // A bed whose resident has moved out goes whatever its state.
        log.clear();
        clickRow(w.grid(), rowOfBed(w.grid(), h.bedLeft));
        click([&] { w.deleteRecord(); });
        QCOMPARE(w.result(), QStringLiteral("删除成功"));
    }

    void doubleClickOpensTheCurrentOccupant()
    {
        TestProgramDir dir;
        Home h;
        // A2 has two resident records, and the double-click must pick this one, not the other one
        // added after it.
        const qint64 used = addElder("张德明", h.bedUsed, 1);
        addElder("郑宝山", h.bedUsed, 4); // an earlier occupant, deceased
        const qint64 trial = addElder("孙玉珍", h.bedTrial, 0);
        addElder("刘桂芳", h.bedLeft, 2);
        addElder("周淑英", h.bedFree, 1); // state says free: not opened
        MessageLog log;
        QList<qint64> opened;
        // A double-click opens the program's own resident record, read-only,
        // over the list; which resident it shows is what the test reads.
        auto doubleClickBed = [&](ListGrid *grid, qint64 bed) {
            // Opening and inspecting are passed together because the record is modal: the
            // double-click returns once the second function has closed it.
            runModal<TFelder>([&] { doubleClickRow(grid, rowOfBed(grid, bed)); },
                     [&](TFelder *record) {
                         QVERIFY(record->isViewOnly());
                         opened << record->cur_elder_id;
                         // Closes the record without saving, which lets the double-click go on.
                         record->reject();
                     });
        };

        TFbed w;
        w.show();
        for (qint64 bed : {h.bedFree, h.bedUsed, h.bedTrial, h.bedLeft, h.bedB})
            doubleClickBed(w.grid(), bed);
        // Five beds were double-clicked and two records opened. A1 is free by its state, A4's
        // resident has left and B1 has none, so these three open nothing.
        QCOMPARE(opened, (QList<qint64>{used, trial}));
        // Leaving a read-only record asks nothing: nothing typed can be lost.
        QCOMPARE(log.texts(), QStringList());

        // The read-only opening changes nothing but still shows the occupant.
        opened.clear();
        Tquery_bed q;
        q.show();
        QCOMPARE(q.windowTitle(), QStringLiteral("查询床位资料"));
        // Disabled tools are how this window is kept read-only; the tools that just read or print
        // stay available.
        for (ListTool t : {ListTool::Add, ListTool::Modify, ListTool::Delete})
            QVERIFY(!q.toolAction(t)->isEnabled());
        for (ListTool t : {ListTool::Refresh, ListTool::Print, ListTool::Preview, ListTool::Export, ListTool::Close})
            QVERIFY(q.toolAction(t)->isEnabled());
        doubleClickBed(q.grid(), h.bedUsed);
        QCOMPARE(opened, QList<qint64>{used});
        // Each window keeps its own chosen bed.
        QCOMPARE(w.cur_bed_id, int(h.bedB)); // the last bed double-clicked there
        // Choosing A1 in the second window must leave the first at B1, so the chosen bed has to be
        // a member of the window and not shared.
        clickRow(q.grid(), rowOfBed(q.grid(), h.bedFree));
        QCOMPARE(q.cur_bed_id, int(h.bedFree));
        QCOMPARE(w.cur_bed_id, int(h.bedB));
    }

    void menuOpensBothBedLists()
    {
        TestProgramDir dir;
        Home h;
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);
        click([&] { m->runMenuCaption("床位管理"); });
        auto *bed = qobject_cast<TFbed *>(m->tabWindow("床位管理"));
        QVERIFY(bed);
        // If this cast succeeded, the menu entry for managing beds would have opened the read-only
        // window.
        QVERIFY(!qobject_cast<Tquery_bed *>(bed));
        click([&] { m->runMenuCaption("查询床位资料"); });
        // The tab's name is shorter than the menu caption that opens it, so looking it up by the
        // caption would be wrong.
        auto *query = qobject_cast<Tquery_bed *>(m->tabWindow("查询床位"));
        QVERIFY(query);
        QCOMPARE(query->grid()->rowCount(), 5);
        // "关闭" hides the page; the window and its rows stay.
        click([&] { query->treeClicked(query->tv_zone->topLevelItem(1)); });
        click([&] { query->closePage(); });
        QCOMPARE(m->pages()->currentIndex(), 0);
        click([&] { m->runMenuCaption("查询床位资料"); });
        QCOMPARE(m->tabWindow("查询床位"), query);
        // Before closing, the tree was narrowed to building B, which has one bed. One row after
        // reopening shows that the same window came back with its filter and was not reloaded to
        // five rows.
        QCOMPARE(query->grid()->rowCount(), 1);
    }

    // A floor count stored past any sense (older data, another program) builds
    // bounded lists: the bed tree and the room window's floor list.
    void storedFloorCountBuildsBoundedLists()
    {
        TestProgramDir dir;
        Floor3 f;
        // Written by plain SQL, so that the value reaches the windows without passing through the
        // code that edits buildings. It does not fit in 32 bits either.
        DM.execute("update dict_zone set floor_cnt=99999999999999 where id=:id", {{":id", f.zone}});
        // A negative count must give no floor nodes, just as zero does.
        const qint64 odd = addZone("旧楼", -4);
        Q_UNUSED(odd)
        QElapsedTimer t;
        // Started before both windows are made, so the limit below covers building the tree and
        // the floor list together.
        t.start();
        TFbed beds;
        beds.show();
        QCOMPARE(beds.tv_zone->topLevelItem(0)->childCount(), BuildingStore::MaxFloors);
        QCOMPARE(beds.tv_zone->topLevelItem(1)->childCount(), 0);
        TFroom rooms;
        rooms.show();
        Combos::selectId(rooms.cb_zone, f.zone);
        QCOMPARE(rooms.cb_floor->count(), BuildingStore::MaxFloors);
        // Item i is floor i+1, so the last item at index MaxFloors-1 reads "200".
        QCOMPARE(rooms.cb_floor->itemText(BuildingStore::MaxFloors - 1), QStringLiteral("200"));
        QVERIFY(t.elapsed() < 20000);
        // The floor node of the tree still narrows the list.
        click([&] { beds.treeClicked(beds.tv_zone->topLevelItem(0)->child(2)); });
        // child(2) is floor 3, where room 301 and its two beds are.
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
        // The beds must sit on neighbouring rows, as one press of the Down key is to lead from the
        // first to the second.
        QVERIFY(rowOfBed(g, "YK301-1") >= 0 && rowOfBed(g, "YK301-2") == rowOfBed(g, "YK301-1") + 1);
        const int r1 = rowOfBed(g, "YK301-1");
        // A real mouse press on the viewport, so the choice is made by the view's own selection,
        // just as the key press after it does.
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                          g->view()->visualRect(g->model()->index(r1, 1)).center());
        QCOMPARE(w->cur_bed_id, int(f.bed1));
        QTest::keyClick(g->view(), Qt::Key_Down);
        QCOMPARE(g->currentRow(), r1 + 1);
        // The chosen bed follows the keyboard too. If it changed on clicks alone, the deletion
        // below would hit YK301-1 while YK301-2 is highlighted.
        QCOMPARE(w->cur_bed_id, int(f.bed2));
        MessageLog log;
        click([&] { w->toolAction(ListTool::Delete)->trigger(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除此记录么?\n床位：YK301-2（颐康楼 301）"});
        QCOMPARE(w->result(), QStringLiteral("删除成功"));
        // group_concat joins the names left in the table, so this one comparison shows both which
        // bed went and which stayed.
        QCOMPARE(DM.scalar("select group_concat(name) from dict_bed").toString(), QStringLiteral("YK301-1"));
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
        // Focus changes take effect in an active window, so wait for that before moving the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Focus is taken away first so that setting it again is a real change, arriving as if by
        // Tab.
        w.grid()->view()->clearFocus();
        w.grid()->view()->setFocus(Qt::TabFocusReason);
        // The view has a current cell, yet the grid reports no row: currentRow() must follow the
        // selection, not the view's current index.
        QVERIFY(w.grid()->view()->currentIndex().isValid());
        QCOMPARE(w.grid()->currentRow(), -1);
        QCOMPARE(w.cur_bed_id, 0);
        MessageLog log;
        click([&] { w.modifyRecord(); });
        QCOMPARE(w.result(), QStringLiteral("没选中要修改的记录"));
        click([&] { w.deleteRecord(); });
        QVERIFY(log.boxes.isEmpty());
        QCOMPARE(count("dict_bed"), 2);
    }

    void rightClickSelectsTheRowThePopupEdits()
    {
        TestProgramDir dir;
        Floor3 f;
        TFbed w;
        w.show();
        ListGrid *g = w.grid();
        // Starts on the other bed, so the right click has to move the choice to pass.
        g->setCurrentRow(rowOfBed(g, "YK301-1"));
        rightClickRow(g, rowOfBed(g, "YK301-2"));
        QCOMPARE(g->currentRow(), rowOfBed(g, "YK301-2"));
        QCOMPARE(w.cur_bed_id, int(f.bed2));
        // The right click left the popup open. It is closed here, and its action is triggered
        // directly further down.
        w.gridMenu()->close();
        QString edited;
        whenModal<TFadd_bed>([&](TFadd_bed *d) {
            edited = d->e_code->text();
            d->reject();
        });
        // The action is found by its caption, so its place in the menu may change.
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
        // A second room in the same building; its row is then looked up by id, so the test does
        // not depend on how rooms are ordered.
        const qint64 other = addRoom("302", f.zone, 3);
        TFroom r;
        r.show();
        int row = -1;
        for (int i = 0; i < r.DBGridEh1->rowCount(); ++i)
            if (r.DBGridEh1->value(i, "id").toLongLong() == other)
                row = i;
        rightClickRow(r.DBGridEh1, row);
        // The right click both sets the chosen room and fills the edit field, so what the popup
        // acts on is what the form shows.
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
        // 4294967299 is 2^32 + 3. Cut to 32 bits it becomes 3, the floor that does have beds, so a
        // narrowing conversion would find two rows here.
        QTest::newRow("wraps to 3 in 32 bits") << "4294967299" << 0;
        QTest::newRow("past 64 bits") << "99999999999999999999999" << 0;
        QTest::newRow("pasted text") << "3x" << 0;
        QTest::newRow("pasted negative") << "-3" << 0;
    }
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
        // setText sends no key presses, so text that typing would refuse still reaches the search,
        // as a paste could do.
        w.e_floor->setText(floor);
        click([&] { w.sb_query->click(); });
        QCOMPARE(w.grid()->rowCount(), found);
    }

    // Amounts are checked whole before the save, whatever reached the field.
    void bedPriceMustBeAnAmount_data()
    {
        // The second column says whether the bed is expected in the table after "保存" is clicked.
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("stored");
        // Reads as a number in form, but overflows a double to infinity.
        QTest::newRow("pasted infinity") << "1e999" << false;
        QTest::newRow("pasted negative") << "-5" << false;
        QTest::newRow("pasted 1e26") << "100000000000000000000000000" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        // One decimal too many is refused, not rounded; "880.50" below shows that two are
        // accepted.
        QTest::newRow("three decimals") << "12.345" << false;
        QTest::newRow("an amount") << "880.50" << true;
        // The price is optional: an empty field saves the bed and brings up no message.
        QTest::newRow("left empty") << "" << true;
    }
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
        // Put in without key presses, so the check at saving is what has to stop a bad amount.
        d.e_price->setText(price);
        click([&] { d.sb_save->click(); });
        QCOMPARE(DM.scalar("select count(*) from dict_bed where name='YK301-3'").toInt(), stored ? 1 : 0);
        if (stored) {
            QVERIFY(log.boxes.isEmpty());
            return;
        }
        // One message, no row written and the dialog still open, so the operator can correct the
        // amount without typing the rest again.
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QVERIFY2(log.boxes[0].text.startsWith(QStringLiteral("购置价须为")), qPrintable(log.boxes[0].text));
        QVERIFY(d.isVisible());
    }

    void bedSearchFieldsShareTheWidth()
    {
        TestProgramDir dir;
        Floor3 f;
        // A long name in the building list, which would stretch that box at the expense of the
        // others if its width followed its contents.
        addZone("一个名字相当长的新建综合护理楼", 2);
        TFbed w;
        w.resize(1100, 600);
        w.show();
        // The layout has given the fields their final widths once the window is exposed; measured
        // earlier, they could be default sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<int> widths;
        for (QWidget *field : std::initializer_list<QWidget *>{w.cb_bed, w.cb_room, w.cb_bedtype, w.cb_zone, w.e_floor, w.cb_state})
            widths << field->width();
        const auto [lo, hi] = std::minmax_element(widths.begin(), widths.end());
        // Two pixels of difference are allowed, as a width that does not divide evenly leaves some
        // over.
        QVERIFY2(*hi - *lo <= 2, qPrintable(QStringLiteral("%1 .. %2").arg(*lo).arg(*hi)));
        QVERIFY(*lo >= 110);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so its generated moc code is included
// here, after the definition it needs.
ARDVALE_TEST_MAIN(TestBeds)
#include "test_beds.moc"
