#include "ListTestUtil.h"
#include "HomeFixture.h"
#include "ShellFixture.h"
#include "WindowWatch.h"
#include "core/Clock.h"
#include "accounts/FeePayment.h"
#include "accounts/Settlement.h"
#include "accounts/TrialStay.h"
#include "residents/BedChange.h"
#include "residents/MoveOut.h"
#include "residents/ResidentList.h"
#include "residents/ResidentRecord.h"
#include "ui/Combos.h"
#include "shell/WindowRegistry.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace rt;

namespace {
// Separators come out as "-", so one list comparison pins the order of the items and their
// grouping.
QStringList menuTexts(const QMenu *m)
{
    QStringList out;
    for (QAction *a : m->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// The residents of a small home on 17 April 2024.
struct Residents
{
    Home h;
    qint64 trial, admitted, movedOut, deceased, noBed;
    Residents()
    {
        // The entry dates are picked for the date presets, seen from 17 April 2024: one today, one
        // more this month, one only this year and two in earlier years. Caregivers are one text,
        // with several names parted by commas.
        trial = addElder(QStringLiteral("张试住"), "HT-1", h.bedTrial, 0, "2024-04-02", QStringLiteral("王秀兰"));
        admitted = addElder(QStringLiteral("李入住"), "HT-2", h.bedUsed, 1, "2024-03-30", QStringLiteral("王秀兰,赵海"));
        movedOut = addElder(QStringLiteral("王退住"), "HT-3", h.bedFree, 2, "2023-01-10", QStringLiteral("赵海"));
        deceased = addElder(QStringLiteral("张故去"), "HT-4", h.bedB, 4, "2022-05-01", QStringLiteral("陈静"));
        // Bed 9999 has no bed row. Such a resident still has to appear in this list, with empty
        // bed columns.
        noBed = addElder(QStringLiteral("刘无床"), "HT-5", 9999, 1, "2024-04-17", QStringLiteral("陈静"));
        DM.execute("update elder_base_info set care_level='特级护理' where id=:id", {{":id", admitted}});
    }
};

// Makes the row current without a mouse click, which is all that the list's actions look at. If
// the id is not listed, the test is marked failed but the caller goes on.
void select(TFolder_manage &w, qint64 id)
{
    const int row = rowWhere(w.grid(), "id", id);
    QVERIFY(row >= 0);
    w.grid()->setCurrentRow(row);
}

// Sorted by character code and not by the order of the list, so expected names have to be written
// in that order too: 刘, 张, 李, 王.
QStringList names(const TFolder_manage &w)
{
    QStringList n = columnValues(w.grid(), "oldername");
    n.sort();
    return n;
}

// The windows the resident list opens, named by class and the resident they
// opened on; they are the program's own, closed as soon as they show.
QString opening(QWidget *d)
{
    if (auto *w = qobject_cast<TFchg_bed *>(d))
        return QStringLiteral("TFchg_bed:%1").arg(w->cur_elder_id);
    if (auto *w = qobject_cast<TFelder_quit *>(d))
        return QStringLiteral("TFelder_quit:%1").arg(w->cur_elder_id);
    // This one window serves several kinds of payment, so the mode comes before the resident: mode
    // 2 for resident 8 gives "TFhandin_fee:2:8".
    if (auto *w = qobject_cast<TFhandin_fee *>(d))
        return QStringLiteral("TFhandin_fee:%1:%2").arg(w->payMode()).arg(w->elderId());
    if (auto *w = qobject_cast<TFback_fee *>(d))
        return QStringLiteral("TFback_fee:%1").arg(w->elderId());
    if (auto *w = qobject_cast<TFhandin_tryfee *>(d))
        return QStringLiteral("TFhandin_tryfee:%1").arg(w->elderId());
    // An empty text stands for a window that is none of those above.
    return {};
}
// Has to exist before the action that opens a window. The tests then read seen() for what was
// opened, in order.
struct Openings : WindowWatch
{
    Openings() : WindowWatch(opening) {}
};
} // namespace

class TestResidentList : public HomeTest
{
    Q_OBJECT
private slots:
    // The opening travels as an int and is cast back to the enum in the test. canAdd also covers
    // modifying, as the two go together in all three openings.
    void openings_data()
    {
        QTest::addColumn<int>("opening");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<bool>("canDelete");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<bool>("phones");
        QTest::newRow("records") << int(TFolder_manage::Records) << "老人管理" << true << true
                                 << QStringList{"变更床位", "退住申请"} << true;
        // The query opening only looks: no adding, no deleting and no menu.
        QTest::newRow("query") << int(TFolder_manage::Query) << "查询老人资料" << false << false << QStringList{} << false;
        QTest::newRow("fees") << int(TFolder_manage::Fees) << "老人费用交费" << true << false
                              << QStringList{"备用金交费", "入住交费", "退住结款", "续费管理", "-", "特殊护理交费",
                                             "阶段性交费", "试住交费"}
                              << false;
    }
    void openings()
    {
        QFETCH(int, opening);
        QFETCH(QString, caption);
        QFETCH(bool, canAdd);
        QFETCH(bool, canDelete);
        QFETCH(QStringList, menu);
        QFETCH(bool, phones);
        TestProgramDir dir;
        TFolder_manage w{TFolder_manage::Opening(opening)};
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.toolAction(ListTool::Add)->isEnabled(), canAdd);
        QCOMPARE(w.toolAction(ListTool::Modify)->isEnabled(), canAdd);
        QCOMPARE(w.toolAction(ListTool::Delete)->isEnabled(), canDelete);
        QCOMPARE(menuTexts(w.popupMenu()), menu);
        // An opening without menu items must not ask for a context menu at all, or a right-click
        // would bring up an empty one.
        QCOMPARE(w.contextMenuPolicy() == Qt::CustomContextMenu, !menu.isEmpty());
        QCOMPARE(w.toolButton(QStringLiteral("导出所有老人亲属电话")) != nullptr, phones);
        QVERIFY(w.toolButton(QStringLiteral("查找")));
        QCOMPARE(w.ComboBox1->presetText(), QStringLiteral("不限"));
        QCOMPARE(w.ComboBox1->fromEdit()->date(), QDate(2024, 4, 17));
    }

    void columnsColoursAndFooter()
    {
        TestProgramDir dir;
        Residents r;
        TFolder_manage w;
        ListGrid *g = w.grid();
        // No search has been run yet; the rows are there because the window loads them while it is
        // being built.
        QCOMPARE(g->rowCount(), 5);
        QStringList titles;
        for (int c : g->visibleColumns())
            titles << g->columns().at(c).title;
        QCOMPARE(titles, (QStringList{"合同编号", "老人姓名", "性别", "出生日期", "阴历生日", "身份证号", "护理员", "护理级别",
                                      "月费用", "入住状态", "媒介渠道", "楼宇", "楼层", "房间", "床位号", "备注", "入住日期"}));
        const int trial = rowWhere(g, "id", r.trial);
        QCOMPARE(g->text(trial, g->columnOf("instate")), QStringLiteral("试住"));
        QCOMPARE(g->text(trial, g->columnOf("gender")), QStringLiteral("男"));
        QCOMPARE(g->text(trial, g->columnOf("zone_name")), QStringLiteral("颐康楼"));
        QCOMPARE(g->text(trial, g->columnOf("bed_code")), QStringLiteral("A3"));
        // Residents on trial are cyan, those who moved out or died grey, and admitted ones keep
        // the grid's own colour, which shows as an invalid one.
        QCOMPARE(g->rowColour(trial), QColor(0x00, 0xFF, 0xFF));
        QVERIFY(!g->rowColour(rowWhere(g, "id", r.admitted)).isValid());
        QCOMPARE(g->rowColour(rowWhere(g, "id", r.movedOut)), QColor(0xD1, 0xD1, 0xD1));
        QCOMPARE(g->rowColour(rowWhere(g, "id", r.deceased)), QColor(0xD1, 0xD1, 0xD1));
        // A resident whose bed is gone is listed with empty bed columns.
        const int noBed = rowWhere(g, "id", r.noBed);
        QVERIFY(noBed >= 0);
        for (const char *f : {"zone_name", "floor_cnt", "room_code", "bed_code"})
            QCOMPARE(g->text(noBed, g->columnOf(f)), QString());
        QCOMPARE(g->footerText(g->columnOf("oldername")), QStringLiteral("合计(人)："));
        // All five are counted, including the moved-out, the deceased and the one without a bed;
        // the count stands under the column next to its caption.
        QCOMPARE(g->footerText(g->columnOf("gender")), QStringLiteral("5"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("people");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing: every row") << "" << "" << -1 << "" << "不限"
                                            << QStringList{"刘无床", "张故去", "张试住", "李入住", "王退住"};
        QTest::newRow("name") << "张" << "" << -1 << "" << "不限" << QStringList{"张故去", "张试住"};
        // The presets go by the entry date: 2 and 17 April are in, while 30 March is out here and
        // comes back with "本年".
        QTest::newRow("this month") << "" << "" << -1 << "" << "本月" << QStringList{"刘无床", "张试住"};
        QTest::newRow("name and this month") << "张" << "" << -1 << "" << "本月" << QStringList{"张试住"};
        QTest::newRow("today") << "" << "" << -1 << "" << "本日" << QStringList{"刘无床"};
        QTest::newRow("this year") << "" << "" << -1 << "" << "本年" << QStringList{"刘无床", "张试住", "李入住"};
        // Any part of the caregiver text is enough, so 赵海 is found both alone and as the second
        // name in "王秀兰,赵海".
        QTest::newRow("caregiver contained") << "" << "赵海" << -1 << "" << "不限" << QStringList{"李入住", "王退住"};
        QTest::newRow("state moved out") << "" << "" << 2 << "" << "不限" << QStringList{"王退住"};
        QTest::newRow("care level") << "" << "" << -1 << "特级护理" << "不限" << QStringList{"李入住"};
        // Taken as an SQL wildcard, "%" would match every name; as a plain character it matches
        // none of them.
        QTest::newRow("a percent sign is a character") << "%" << "" << -1 << "" << "不限" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, name);
        QFETCH(QString, people);
        QFETCH(int, state);
        QFETCH(QString, level);
        QFETCH(QString, preset);
        QFETCH(QStringList, expected);
        TestProgramDir dir;
        Residents r;
        addDictItem("carelevel", QStringLiteral("特级护理"), 1);
        TFolder_manage w;
        w.editname->setText(name);
        w.cb_people->setEditText(people);
        w.cb_instate->setCurrentIndex(state);
        // The care level box is reduced to the one level wanted, so index 0 is sure to be it, and
        // -1 stands for no choice.
        w.cb_tend->clear();
        if (!level.isEmpty())
            w.cb_tend->addItem(level);
        w.cb_tend->setCurrentIndex(level.isEmpty() ? -1 : 0);
        w.ComboBox1->choose(preset);
        w.toolButton(QStringLiteral("查找"))->click();
        QCOMPARE(names(w), expected);
        // "刷新" keeps the filter.
        w.toolAction(ListTool::Refresh)->trigger();
        QCOMPARE(names(w), expected);
    }

    void searchByRoomUsesItsId()
    {
        TestProgramDir dir;
        Residents r;
        TFolder_manage w;
        // Room 101 exists in both buildings; the chosen item's id decides.
        Combos::selectId(w.cb_room, r.h.roomB101);
        // The text is the same for both rooms, so a search by text could not tell them apart and
        // would bring in the residents of the other building's 101 as well.
        QCOMPARE(w.cb_room->currentText(), QStringLiteral("101"));
        w.search();
        // The deceased resident is the only one placed in the second building's room.
        QCOMPARE(names(w), QStringList{"张故去"});
        // Backspace clears a search list.
        QTest::keyClick(w.cb_room, Qt::Key_Backspace);
        QCOMPARE(w.cb_room->currentIndex(), -1);
        // With the room cleared the search has no condition left, and all five residents return.
        w.search();
        QCOMPARE(w.grid()->rowCount(), 5);
    }

    void modifyOpensTheRecordWithoutBedButton()
    {
        TestProgramDir dir;
        Residents r;
        TFolder_manage w;
        w.grid()->setCurrentRow(-1);
        // Without a current row the call must do nothing, and above all not open an empty record.
        w.modifyRecord();
        QVERIFY(w.findChildren<TFelder *>().isEmpty());
        select(w, r.admitted);
        w.toolAction(ListTool::Modify)->trigger();
        // The record is a child of the list window, which is how it can be found here. It is shown
        // without blocking, so the test goes on while it is open.
        const auto records = w.findChildren<TFelder *>();
        QCOMPARE(records.size(), 1);
        TFelder *rec = records.first();
        QVERIFY(rec->isVisible());
        QVERIFY(!rec->isModal());
        QCOMPARE(rec->edit_mode, 2);
        QCOMPARE(rec->cur_elder_id, r.admitted);
        QCOMPARE(rec->e_name->text(), QStringLiteral("李入住"));
        // The bed cannot be picked from the record in this mode; moving a resident has its own
        // menu item, "变更床位".
        QVERIFY(!rec->sb_select->isEnabled());
        // Its save reloads the list.
        MessageLog log;
        rec->e_name->setText(QStringLiteral("李入住改"));
        QVERIFY(rec->save());
        // The new name arrives without a refresh: saving the record reloads the list that opened
        // it.
        QVERIFY(names(w).contains(QStringLiteral("李入住改")));
    }

    void addOpensANewRecordAndEveryLiveListReloads()
    {
        TestProgramDir dir;
        Residents r;
        MessageLog log;
        TFolder_manage records(TFolder_manage::Records);
        // Made with new so that it can be destroyed in the middle of the test, before the save
        // that tells the open lists to reload.
        auto *fees = new TFolder_manage(TFolder_manage::Fees);
        TFolder_manage query(TFolder_manage::Query);
        // The action is disabled in this opening, and triggering a disabled QAction does nothing.
        query.toolAction(ListTool::Add)->trigger();
        QVERIFY(query.findChildren<TFelder *>().isEmpty());
        records.toolAction(ListTool::Add)->trigger();
        TFelder *rec = records.findChild<TFelder *>();
        QVERIFY(rec);
        QCOMPARE(rec->edit_mode, 1);
        // A closed list leaves nothing behind.
        delete fees;
        rec->e_name->setText(QStringLiteral("新老人"));
        rec->e_contract->setText(QStringLiteral("HT-NEW"));
        rec->setCaregivers(QStringLiteral("王秀兰"));
        // Only the bed's id and code are given; the three fields between them stay empty.
        rec->setChosenBed({r.h.bedReserved, {}, {}, {}, QStringLiteral("A4")});
        rec->e_fee->setText(QStringLiteral("2000"));
        QVERIFY(rec->save());
        // The query list did not open the record, yet it has to show the new resident too. The
        // save must also cope with the fees list having been deleted.
        for (TFolder_manage *w : {&records, &query})
            QVERIFY(names(*w).contains(QStringLiteral("新老人")));
    }

    void doubleClickViews()
    {
        TestProgramDir dir;
        Residents r;
        MessageLog log; // closing the record asks as "取消" does
        TFolder_manage w(TFolder_manage::Query);
        bool seen = false;
        // Set up before the call, because viewRecord does not return until the modal record is
        // closed; the reject in here is what lets it go on.
        whenModal<TFelder>([&](TFelder *rec) {
            QCOMPARE(rec->cur_elder_id, r.movedOut);
            QVERIFY(!rec->sb_save->isVisible());
            seen = true;
            rec->reject();
        });
        w.viewRecord(rowWhere(w.grid(), "id", r.movedOut));
        // If the record had not opened, none of the checks inside the lambda would have run. This
        // one makes that a failure.
        QVERIFY(seen);
    }

    void deleteFreesOnlyTheResidentsOwnBed()
    {
        TestProgramDir dir;
        Residents r;
        // The moved-out resident's old bed now holds another resident.
        const qint64 newcomer = addElder(QStringLiteral("后来者"), "HT-9", r.h.bedFree, 1);
        // Two residents now point to this bed and it is in use. Deleting the moved-out one must
        // not set it free.
        DM.execute("update dict_bed set state='使用' where id=:b", {{":b", r.h.bedFree}});
        MessageLog log;
        TFolder_manage w;
        select(w, r.movedOut);
        // Only the first question is answered with No. The second deletion finds no queued answer
        // and goes through.
        log.answers.enqueue(QMessageBox::No);
        w.toolAction(ListTool::Delete)->trigger();
        // The five usual residents and the newcomer: the declined deletion removed nobody.
        QCOMPARE(w.grid()->rowCount(), 6);
        select(w, r.movedOut);
        w.toolAction(ListTool::Delete)->trigger();
        QCOMPARE(log.texts(), (QStringList{"确定要删除此记录么?", "确定要删除此记录么?"}));
        QCOMPARE(w.grid()->rowCount(), 5);
        QCOMPARE(bedState(r.h.bedFree), QStringLiteral("使用"));
        select(w, newcomer);
        w.deleteRecord();
        // The newcomer does live in the bed, so deleting that resident sets it free. Together with
        // the check above this shows that the stay state decides, not the bed number alone.
        QCOMPARE(bedState(r.h.bedFree), QStringLiteral("空闲"));
        // Health rows, relatives and fee items stay; no log row is written.
        QCOMPARE(DM.scalar("select count(*) from sys_op_log where content like '%删除%'").toInt(), 0);
        // The query opening never deletes.
        TFolder_manage q(TFolder_manage::Query);
        select(q, r.trial);
        // Called directly, past the disabled tool, so the refusal has to come from the method
        // itself. Four rows are the six less the two deleted before.
        q.deleteRecord();
        QCOMPARE(q.grid()->rowCount(), 4);
    }

    void recordsMenuGates()
    {
        TestProgramDir dir;
        Residents r;
        MessageLog log;
        Openings open;
        TFolder_manage w;
        select(w, r.movedOut);
        w.menuAction(QStringLiteral("变更床位"))->trigger();
        w.menuAction(QStringLiteral("退住申请"))->trigger();
        // Each action has its own refusal for a moved-out resident, and neither opens a window.
        QCOMPARE(log.texts(), (QStringList{"老人的状态不是入住或试住", "不能重复申请退住"}));
        QCOMPARE(open.seen(), QStringList{});
        select(w, r.trial);
        // A resident on trial may change beds and also apply to move out, so both windows open,
        // each on the selected resident.
        w.changeBed();
        w.applyMoveOut();
        QCOMPARE(open.seen(), (QStringList{"TFchg_bed:" + QString::number(r.trial), "TFelder_quit:" + QString::number(r.trial)}));
        log.clear();
        w.grid()->setCurrentRow(-1);
        w.changeBed();
        // Here a missing selection is reported, unlike in the fee actions, which stay silent.
        QCOMPARE(log.texts(), QStringList{"没选中老人"});
    }

    void feeMenuGates()
    {
        TestProgramDir dir;
        Residents r;
        MessageLog log;
        TFolder_manage w(TFolder_manage::Fees);
        select(w, r.admitted);
        Openings open;
        const QString a = QString::number(r.admitted);
        // The modes do not follow the menu: the items in this order give 1, 2, 4, 6 and 5, and the
        // trial payment opens a window of its own. A new item needs its mode checked here.
        for (const char *item : {"备用金交费", "入住交费", "续费管理", "特殊护理交费", "阶段性交费", "试住交费"})
            w.menuAction(QString::fromUtf8(item))->trigger();
        QCOMPARE(open.seen(), (QStringList{"TFhandin_fee:1:" + a, "TFhandin_fee:2:" + a, "TFhandin_fee:4:" + a,
                                         "TFhandin_fee:6:" + a, "TFhandin_fee:5:" + a, "TFhandin_tryfee:" + a}));
        open.clear();
        w.menuAction(QStringLiteral("退住结款"))->trigger();
        // The settlement is only for residents who have moved out, and this one is still admitted.
        QCOMPARE(log.texts(), QStringList{"没办理退住手续，不能结算"});

        // A row of fee_type 5 marks the trial stay as paid. It is added while the list is open, so
        // the refusal shows that the check reads the database at the moment of the call.
        DM.insert("insert into elder_handin_all(elder_id,fee_type,fee_item,fee_sum) values(:e,5,'试住交费',150)",
                  {{":e", r.admitted}});
        w.openTrialStayCharge();
        QCOMPARE(log.lastText(), QStringLiteral("老人已经交过试住费用了!"));

        select(w, r.movedOut);
        w.openSettlement();
        QCOMPARE(open.seen(), QStringList{"TFback_fee:" + QString::number(r.movedOut)});
        // A bank row with hand_flag 3 marks the settlement as done. The same resident could be
        // settled just before, so this row alone brings the refusal.
        DM.insert("insert into elder_bank(elder_id,hand_flag,fee_sum) values(:e,3,100)", {{":e", r.movedOut}});
        w.openSettlement();
        QCOMPARE(log.lastText(), QStringLiteral("已经结算过了，不能重复结算"));
        // Still the one window from the first settlement; the list of openings was cleared after
        // the payments.
        QCOMPARE(open.seen().size(), 1);

        // Without a row nothing happens.
        log.clear();
        w.grid()->setCurrentRow(-1);
        w.openPayment(2);
        w.openSettlement();
        QCOMPARE(log.texts(), QStringList{});
        QCOMPARE(open.seen().size(), 1);
    }

    void relativesTelephoneExport()
    {
        TestProgramDir dir;
        Residents r;
        // Four relatives cover the cases: two with a number, one with an empty number and one with
        // none at all. Only the first kind belongs in the export.
        DM.insert("insert into elder_relation(elder_id,name,telephone) values(:e,'甲','13900000001')", {{":e", r.trial}});
        DM.insert("insert into elder_relation(elder_id,name,telephone) values(:e,'乙','')", {{":e", r.trial}});
        DM.insert("insert into elder_relation(elder_id,name) values(:e,'丙')", {{":e", r.admitted}});
        DM.insert("insert into elder_relation(elder_id,name,telephone) values(:e,'丁','010-6666')", {{":e", r.deceased}});
        MessageLog log;
        FileAnswers files;
        const QString path = dir.file("亲属号码.xlsx");
        // The path is queued before the button is pressed, as the file dialog asks for it during
        // the click.
        files.paths.enqueue(path);
        TFolder_manage w;
        w.toolButton(QStringLiteral("导出所有老人亲属电话"))->click();
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(files.requests.first().proposed, QStringLiteral("亲属号码.xlsx"));
        QCOMPARE(log.texts(), QStringList{"导出成功"});
        const QJsonObject x = readXlsx(path);
        const QJsonArray rows = x.value("rows").toArray();
        // A heading row and the two relatives with a number.
        QCOMPARE(rows.size(), 3);
        // Each cell is itself an array with its value at index 1. The first column numbers the
        // exported rows, 1 and 2, without gaps for the relatives skipped.
        QCOMPARE(rows.at(1).toArray().at(0).toArray().at(1).toInt(), 1);
        QCOMPARE(rows.at(1).toArray().at(1).toArray().at(1).toString(), QStringLiteral("13900000001"));
        QCOMPARE(rows.at(2).toArray().at(0).toArray().at(1).toInt(), 2);
        QCOMPARE(rows.at(2).toArray().at(1).toArray().at(1).toString(), QStringLiteral("010-6666"));
        // A cancelled dialog writes nothing.
        log.clear();
        files.paths.enqueue(QString());
        w.exportRelativePhones();
        // A cancelled export must not report success either.
        QCOMPARE(log.texts(), QStringList{});
    }

    // The three menu items open their tab pages in the running program.
    void throughTheMainMenu()
    {
        TestProgramDir dir;
        Residents r;
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);
        click([&] { m->runMenuCaption(QStringLiteral("老人档案")); });
        // The tab's caption is not the menu's: "老人档案" opens the tab "老人管理", and the other two
        // items differ in the same way.
        auto *records = qobject_cast<TFolder_manage *>(m->tabWindow(QStringLiteral("老人管理")));
        QVERIFY(records);
        // All three tabs hold the same class, so the cast proves little; the opening tells whether
        // the menu item passed the right one.
        QCOMPARE(records->opening(), TFolder_manage::Records);
        click([&] { m->runMenuCaption(QStringLiteral("查询老人资料")); });
        auto *query = qobject_cast<TFolder_manage *>(m->tabWindow(QStringLiteral("查询老人")));
        QVERIFY(query);
        QCOMPARE(query->opening(), TFolder_manage::Query);
        click([&] { m->runMenuCaption(QStringLiteral("老人费用交费")); });
        auto *fees = qobject_cast<TFolder_manage *>(m->tabWindow(QStringLiteral("交费")));
        QVERIFY(fees);
        QCOMPARE(fees->opening(), TFolder_manage::Fees);
        QCOMPARE(fees->grid()->rowCount(), 5);
    }
};

ARDVALE_TEST_MAIN(TestResidentList)
#include "test_list.moc"
