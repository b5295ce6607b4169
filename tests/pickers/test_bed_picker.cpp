/*
 * Drives the bed picker window as a user would, against the six beds of the Home fixture, and
 * checks what it shows and what it hands back. A click on a row fills the picker's current ids,
 * and confirming then acts on them according to caller_kind: 1 is the resident record, which
 * refuses beds in use or on trial, 2 is a bed change, which accepts even a bed in use, and 0 hands
 * nothing over. Other tests cover the search fields, the sort arrows, the popup's resident lists
 * and where the window opens.
 */
#include "ListTestUtil.h"
#include "WindowLooks.h"
#include "HomeFixture.h"
#include "pickers/BedPicker.h"
#include "masterdata/RoomElder.h"
#include "residents/ResidentRecord.h"
#include "shell/WindowRegistry.h"
#include "ui/Combos.h"
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

using namespace rt;

namespace {
// Makes the bed's row current and then calls rowClicked, as a real click would. A failed QVERIFY
// returns from this helper alone, so the calling test goes on to its next line.
void clickBed(TFquery_bed &p, qint64 bed)
{
    const int row = rowWhere(p.grid, "bed_id", bed);
    QVERIFY(row >= 0);
    p.grid->setCurrentRow(row);
    p.rowClicked(row);
}

// The bed codes now listed, sorted so that the expected lists don't depend on the grid's order.
QStringList codes(const TFquery_bed &p)
{
    QStringList c = columnValues(p.grid, "bed_code");
    c.sort();
    return c;
}
} // namespace

// Each test builds its own TestProgramDir first and Home after it, because the fixture's rows need
// the database in place. The windows come last and are destroyed first.
class TestBedPicker : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndColours()
    {
        TestProgramDir dir;
        Home h;
        TFquery_bed p;
        QCOMPARE(p.windowTitle(), QStringLiteral("床位查询"));
        // A picker that nobody has set up has kind 0, which the later tests rely on.
        QCOMPARE(p.caller_kind, 0);
        QCOMPARE(p.grid->rowCount(), 6);
        // Only visible columns are compared. The ids that rowWhere searches by, such as bed_id,
        // are in the grid but not among these titles.
        QStringList titles;
        for (int c : p.grid->visibleColumns())
            titles << p.columnTitle(c);
        QCOMPARE(titles, (QStringList{"床位编号", "房间编号", "大厦名称", "床位类型", "朝向", "所在楼层", "购置价", "当前状态", "备注"}));
        // Red marks a bed in use and blue one on trial. Free and reserved beds share the same
        // green.
        QCOMPARE(p.grid->rowColour(rowWhere(p.grid, "bed_id", h.bedUsed)), QColor(0xFF, 0x80, 0x80));
        QCOMPARE(p.grid->rowColour(rowWhere(p.grid, "bed_id", h.bedTrial)), QColor(0x00, 0xA9, 0xFB));
        QCOMPARE(p.grid->rowColour(rowWhere(p.grid, "bed_id", h.bedFree)), QColor(0x00, 0xA2, 0x00));
        QCOMPARE(p.grid->rowColour(rowWhere(p.grid, "bed_id", h.bedReserved)), QColor(0x00, 0xA2, 0x00));
        // The order matters as well as the texts, since the popup test picks its items by
        // position.
        QStringList menu;
        for (QAction *a : p.popup->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"房间所住老人", "楼宇所住老人"}));
    }

    // Two states are refused and three accepted. A bed whose resident is on leave counts as
    // available here.
    void recordCallerRefusesOccupiedBeds_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("使用") << "使用" << false;
        QTest::newRow("试住") << "试住" << false;
        QTest::newRow("空闲") << "空闲" << true;
        QTest::newRow("预约") << "预约" << true;
        QTest::newRow("请假") << "请假" << true;
    }
    void recordCallerRefusesOccupiedBeds()
    {
        QFETCH(QString, state);
        QFETCH(bool, handedOver);
        TestProgramDir dir;
        Home h;
        MessageLog log;
        TFelder record;
        // The mode is set before loadRecord, and the record is loaded before it asks for a bed.
        record.edit_mode = 1;
        record.loadRecord();
        record.chooseBed();
        // A guarded pointer, because the picker is deleted after a successful choice and the test
        // must be able to see that.
        QPointer<TFquery_bed> p = record.bedPicker();
        QVERIFY(p);
        // chooseBed itself has set the kind that makes the picker refuse occupied beds.
        QCOMPARE(p->caller_kind, 1);
        // Looks the bed up by state, so Home must hold at least one bed in each state listed
        // above.
        const qint64 bed = DM.scalar("select id from dict_bed where state=:s", {{":s", state}}).toLongLong();
        // "确定" before any row is clicked does nothing.
        p->sb_ok->click();
        QVERIFY(p->isVisible());
        // 0 stands for no bed chosen yet.
        QCOMPARE(record.chosen_bed_id, 0);
        clickBed(*p, bed);
        p->sb_ok->click();
        if (handedOver) {
            QCOMPARE(log.texts(), QStringList{});
            QCOMPARE(record.chosen_bed_id, bed);
            QCOMPARE(record.e_bed->text(), DM.scalar("select name from dict_bed where id=:b", {{":b", bed}}).toString());
            // The deletion comes later, through the event loop, so the check has to wait for it.
            QTRY_VERIFY(!p);
        } else {
            // After a refusal the record is untouched and the picker stays open for another
            // choice.
            QCOMPARE(log.texts(), QStringList{"已经有人使用"});
            QCOMPARE(record.chosen_bed_id, 0);
            QCOMPARE(record.e_bed->text(), QString());
            QVERIFY(p->isVisible());
        }
    }

    void bedChangeCallerTakesAnyBed()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        TFquery_bed p;
        // Set by hand, as no calling window takes part in this test.
        p.caller_kind = 2;
        QSignalSpy spy(&p, &TFquery_bed::bedChosen);
        // A bed in use, which the record caller would have refused.
        clickBed(p, h.bedUsed);
        // A double click confirms just as the button does, here without touching the button.
        emit p.grid->rowDoubleClicked(p.grid->currentRow());
        QCOMPARE(spy.size(), 1);
        // The choice carries building, room and floor along with the bed's id, so the receiver has
        // them without a query of its own.
        const BedChoice c = spy.first().first().value<BedChoice>();
        QCOMPARE(c.bedId, h.bedUsed);
        QCOMPARE(c.zoneName, QStringLiteral("颐康楼"));
        QCOMPARE(c.roomCode, QStringLiteral("101"));
        QCOMPARE(c.floor, QStringLiteral("1"));
        QCOMPARE(log.texts(), QStringList{});
        // Any other caller hands nothing over.
        TFquery_bed q;
        QSignalSpy none(&q, &TFquery_bed::bedChosen);
        // A free bed is used so that the refusal can come from the caller kind alone and not from
        // the bed's state.
        clickBed(q, h.bedFree);
        QVERIFY(!q.confirm());
        QCOMPARE(none.size(), 0);
    }

    // A row's room and building are its own ids, not a room code that
    // repeats across buildings.
    void clickedRowKeepsItsIds()
    {
        TestProgramDir dir;
        Home h;
        TFquery_bed p;
        // A bed in the second building; a lookup by room code alone could end in the first.
        clickBed(p, h.bedB);
        QCOMPARE(p.cur_bed_id, h.bedB);
        QCOMPARE(p.cur_room_id, h.roomB101);
        QCOMPARE(p.cur_zone_id, h.zoneB);
    }

    // The popup's two items open the program's own residents window of the
    // clicked bed's room or building: "房间所住老人" the room's residents
    // (moved-out ones too, since they keep the bed), "楼宇所住老人" the
    // building's, captioned "楼宇老人信息".
    void popupOpensResidentsOfRoomAndBuilding()
    {
        TestProgramDir dir;
        Home h;
        // Two residents share a room, the third lives elsewhere in the same building and the
        // fourth in the other building. Each list can thus be told from the next wider one.
        addElder(QStringLiteral("甲"), QStringLiteral("C1"), h.bedUsed, 1);
        addElder(QStringLiteral("乙"), QStringLiteral("C2"), h.bedFree, 2);
        addElder(QStringLiteral("丙"), QStringLiteral("C3"), h.bedTrial, 0);
        addElder(QStringLiteral("丁"), QStringLiteral("C4"), h.bedB, 1);
        TFquery_bed p;
        clickBed(p, h.bedUsed);
        struct Seen
        {
            bool closed = false;
            QString title;
            QStringList names;
        };
        // Triggering the item blocks while the residents window is open. The second function
        // therefore reads the window from inside that modal run and closes it, which lets the
        // trigger return.
        auto open = [&p](QAction *item) {
            Seen seen;
            seen.closed = runModal([item] { item->trigger(); }, [&seen](QWidget *w) {
                // The cast yields null for any other kind of window, so this also checks which
                // window was opened.
                auto *list = qobject_cast<TFroom_elder *>(w);
                QVERIFY(list);
                seen.title = list->windowTitle();
                seen.names = columnValues(list->DBGridEh1, "oldername");
                // Sorts by character code, which puts 丙 (4E19) before 乙 (4E59) and 甲 (7532). The
                // expected lists below follow that order.
                seen.names.sort();
                list->close();
            });
            return seen;
        };
        const QList<QAction *> items = p.popup->actions();
        const Seen room = open(items.at(0));
        QVERIFY(room.closed);
        QCOMPARE(room.title, QStringLiteral("房间老人信息"));
        // The resident with state 2 is listed although moved out, and the one on the trial bed is
        // not, being in another room.
        QCOMPARE(room.names, (QStringList{"乙", "甲"}));
        const Seen building = open(items.at(1));
        QVERIFY(building.closed);
        QCOMPARE(building.title, QStringLiteral("楼宇老人信息"));
        // Now the trial bed's resident joins the list, while the one in the other building stays
        // out.
        QCOMPARE(building.names, (QStringList{"丙", "乙", "甲"}));
    }

    // An empty text leaves that field out of the search. The rows go from the strongest condition
    // to the weakest: bed code, then room, then the others combined.
    void search_data()
    {
        QTest::addColumn<QString>("bed");
        QTest::addColumn<QString>("room"); // "A101", "A201", "B101": by building and code
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing: all beds") << "" << "" << "" << "" << "" << "" << QStringList{"A1", "A2", "A3", "A4", "A5", "B1"};
        // The other fields contradict this bed on purpose. Had any of them counted, the list would
        // be empty.
        QTest::newRow("bed code ignores the rest") << "A2" << "B101" << "三人床" << "松鹤楼" << "9" << "空闲" << QStringList{"A2"};
        // The room lies in the other building than the one chosen, yet its three beds appear, so
        // the building is ignored once a room is given.
        QTest::newRow("room over building") << "" << "A201" << "" << "松鹤楼" << "" << "" << QStringList{"A3", "A4", "A5"};
        // State and type do still narrow a room: of A3, A4 and A5 only the reserved A4 is left.
        QTest::newRow("room with state") << "" << "A201" << "" << "" << "" << "预约" << QStringList{"A4"};
        QTest::newRow("room with type") << "" << "A201" << "双人床" << "" << "" << "" << QStringList{"A3"};
        QTest::newRow("type with building and floor") << "" << "" << "单人床" << "颐康楼" << "2" << "" << QStringList{"A4", "A5"};
        QTest::newRow("building with floor") << "" << "" << "" << "颐康楼" << "1" << "" << QStringList{"A1", "A2"};
        // Without a building the floor applies to both, so B1 joins A1 and A2.
        QTest::newRow("floor of every building") << "" << "" << "" << "" << "1" << "" << QStringList{"A1", "A2", "B1"};
        QTest::newRow("floor with state") << "" << "" << "" << "" << "1" << "空闲" << QStringList{"A1", "B1"};
        QTest::newRow("state") << "" << "" << "" << "" << "" << "试住" << QStringList{"A3"};
        // An unknown state is searched for as typed and finds nothing, without a message. An
        // unknown building is refused instead, as the next test shows.
        QTest::newRow("typed state no bed has") << "" << "" << "" << "" << "" << "维修" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, bed);
        QFETCH(QString, room);
        QFETCH(QString, type);
        QFETCH(QString, zone);
        QFETCH(QString, floor);
        QFETCH(QString, state);
        QFETCH(QStringList, expected);
        TestProgramDir dir;
        Home h;
        MessageLog log;
        TFquery_bed p;
        if (!bed.isEmpty())
            p.cb_bed->setCurrentIndex(p.cb_bed->findText(bed));
        // Selected by id because the same room code occurs in both buildings and its text would
        // not tell them apart.
        if (!room.isEmpty())
            Combos::selectId(p.cb_room, room == "A101" ? h.roomA101 : room == "A201" ? h.roomA201 : h.roomB101);
        // Type and state are set as typed text, so they need not name an item of their lists.
        p.cb_bedtype->setEditText(type);
        if (!zone.isEmpty())
            p.cb_zone->setCurrentIndex(p.cb_zone->findText(zone));
        p.e_floor->setText(floor);
        p.cb_state->setEditText(state);
        p.sb_query->click();
        QCOMPARE(log.texts(), QStringList{});
        QCOMPARE(codes(p), expected);
        // Refreshing brings back all six beds whatever the search had left.
        p.sb_refresh->click();
        QCOMPARE(p.grid->rowCount(), 6);
    }

    void typedTextOutsideTheListStopsTheSearch()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        TFquery_bed p;
        p.cb_state->setEditText(QStringLiteral("试住"));
        p.sb_query->click();
        // Narrowed to one bed first, so that a refused search can be seen to leave the list alone:
        // a reset would show six rows, an empty result none.
        QCOMPARE(p.grid->rowCount(), 1);
        p.cb_zone->setEditText(QStringLiteral("不存在楼"));
        p.sb_query->click();
        QCOMPARE(log.texts(), QStringList{"请从列表中选择楼宇名称"});
        QCOMPARE(p.grid->rowCount(), 1);
        // A typed text that names an item counts as that item.
        p.cb_zone->setEditText(QStringLiteral("松鹤楼"));
        // The state has to be cleared, since B1 is free and would not match the trial state still
        // in the field.
        p.cb_state->setEditText(QString());
        p.sb_query->click();
        QCOMPARE(codes(p), QStringList{"B1"});
    }

    void sortArrowOnlyOnTheLastColumn()
    {
        TestProgramDir dir;
        Home h;
        TFquery_bed p;
        QHeaderView *header = p.grid->view()->horizontalHeader();
        const int code = p.grid->columnOf("bed_code");
        const int state = p.grid->columnOf("state");
        // Emits the header's own signal, so the test needs no mouse position. The first click on a
        // column sorts upwards, the second downwards.
        emit header->sectionClicked(code);
        QCOMPARE(p.columnTitle(code), QStringLiteral("床位编号▲"));
        QCOMPARE(columnValues(p.grid, "bed_code").first(), QStringLiteral("A1"));
        emit header->sectionClicked(code);
        QCOMPARE(p.columnTitle(code), QStringLiteral("床位编号▼"));
        QCOMPARE(columnValues(p.grid, "bed_code").first(), QStringLiteral("B1"));
        emit header->sectionClicked(state);
        // Sorting by another column must give the old one its plain title back.
        QCOMPARE(p.columnTitle(code), QStringLiteral("床位编号"));
        QCOMPARE(p.columnTitle(state), QStringLiteral("当前状态▲"));
        // The header paints what its model returns, so the arrow has to be there and not just in
        // columnTitle.
        QCOMPARE(header->model()->headerData(state, Qt::Horizontal).toString(), QStringLiteral("当前状态▲"));
        // The title's arrow is the only sign of the sort: the header draws no indicator beside it.
        QVERIFY(!header->isSortIndicatorShown());
    }

    // The picker opens over the record that asked for a bed (not at the
    // screen's corner), on its first search field, with its columns whole.
    void opensOverItsCaller()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        TFelder record;
        record.edit_mode = 1;
        record.resize(500, 400);
        // Placed away from the screen's corner, so a picker left at 0,0 would not pass for one
        // that opened over the record.
        record.move(250, 150);
        record.show();
        record.chooseBed();
        QPointer<TFquery_bed> p = record.bedPicker();
        QVERIFY(p && p->isVisible());
        QVERIFY2(looks::opensOver(p, &record),
                 qPrintable(QStringLiteral("picker at %1,%2").arg(p->frameGeometry().x()).arg(p->frameGeometry().y())));
        QVERIFY(p->pos() != QPoint(0, 0));
        // focusWidget names the field that has or would get the focus within the window, so the
        // check holds even if the window is not the active one.
        QCOMPARE(p->focusWidget(), p->cb_bed);
        // Lists the cells whose text doesn't fit; an empty list means that every column is wide
        // enough.
        QCOMPARE(looks::cutCells(p->grid->view()), QStringList());
        p->close();
    }
};

// The moc output is included after the class, as Q_OBJECT in a .cpp requires.
ARDVALE_TEST_MAIN(TestBedPicker)
#include "test_bed_picker.moc"
