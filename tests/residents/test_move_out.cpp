/*
 * Tests the move-out dialog and the list of former residents, looking both at the widgets and at
 * the rows left in the database. The dialog tests open it from the resident list, fill in the
 * fields, click the confirm button and then compare the message log, the resident's row and the
 * state of the bed. Refusals and failures are judged by a snapshot of the affected tables taken
 * just before the click and compared just after it. The list tests put a fixed set of former
 * residents into the database first and then read the grid of a newly built list window.
 */
#include "GridHands.h"
#include "HomeFixture.h"
#include "core/Clock.h"
#include "residents/MoveOut.h"
#include "accounts/Settlement.h"
#include "residents/MovedOutList.h"
#include "residents/ResidentList.h"
#include "shell/WindowRegistry.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace rt;

namespace {

// The tables a refused or failed save must leave as they were. The operator log is one of them, so
// an attempt that changes no resident but still writes a log row is caught too.
QStringList moveOutTables()
{
    return {QStringLiteral("elder_base_info"), QStringLiteral("dict_bed"), QStringLiteral("sys_op_log")};
}

// The dialog "退住申请" opens over the resident list.
struct Opened : FromResidentList<TFelder_quit>
{
    // Takes the resident as an argument, so a test can put further rows in the database before the
    // dialog opens.
    explicit Opened(qint64 elder) : FromResidentList(elder, QStringLiteral("退住申请")) {}
};
// For tests that need nothing prepared beforehand: the dialog opens during construction, and later
// changes to the database happen behind its back.
struct Scene : LiOpened<TFelder_quit>
{
    Scene() : LiOpened(QStringLiteral("退住申请")) {}
};

// A type chosen from the list, or typed as text.
void chooseType(TFelder_quit *w, const QString &type)
{
    // The search is for the exact text, so "死亡 " with its trailing blank is not found and goes in
    // as typed text instead of selecting "死亡".
    const int i = w->ComboBox1->findText(type);
    if (i >= 0)
        w->ComboBox1->setCurrentIndex(i);
    else
        w->ComboBox1->setEditText(type);
}

// The order is state, move-out date, cause, memo, bed, so a test can compare the whole list at
// once or take the state alone with first(). The resident must exist, because the first record is
// taken directly.
QVariantList residentRow(qint64 elder)
{
    const QSqlRecord r = DM.rows("select instate,update_date,quit_cause,quit_memo,bed_id from elder_base_info where id=:e",
                                 {{":e", elder}})
                             .first();
    return {r.value(0), r.value(1), r.value(2), r.value(3), r.value(4)};
}

// Former residents of a small home on 17 April 2024.
struct Former
{
    // Declared before the ids and built before the constructor body runs, which needs its beds.
    Home h;
    qint64 today, march, transferred, bedless, current;
    Former()
    {
        // The number after the bed is the resident's state: 2, 3 and 4 are the three ways of
        // having left, 1 is a current resident.
        today = addElder(QStringLiteral("王今天"), "HT-1", h.bedFree, 2, "2023-01-10");
        march = addElder(QStringLiteral("马三月"), "HT-2", h.bedB, 4, "2022-05-01");
        transferred = addElder(QStringLiteral("王转院"), "HT-3", h.bedReserved, 3, "2023-06-01");
        // Bed 9999 stands for a bed that does not exist. This resident has left on the same day as
        // 王今天, so only the lacking bed can keep them out of the list.
        bedless = addElder(QStringLiteral("王无床"), "HT-4", 9999, 2, "2023-02-01");
        // Still living here and given no move-out date, so no search may find this one.
        current = addElder(QStringLiteral("李在住"), "HT-5", h.bedUsed, 1);
        // Sets the move-out date and cause directly, without going through the dialog; the state
        // was already given to addElder.
        auto moved = [](qint64 id, const char *date, const char *cause) {
            DM.execute("update elder_base_info set update_date=:d,quit_cause=:c,quit_memo='' where id=:e",
                       {{":d", date}, {":c", cause}, {":e", id}});
        };
        // Seen from 17 April the dates fall today, in an earlier month, and earlier in this month,
        // which lets the presets "本日", "本月" and "不限" give three different results.
        moved(today, "2024-04-17", "回家");
        moved(march, "2024-03-02", "病故");
        moved(transferred, "2024-04-15", "转入医院");
        moved(bedless, "2024-04-17", "回家");
    }
};

} // namespace

class TestMoveOut : public HomeTest
{
    Q_OBJECT
private slots:
    // Each type stores its state; the bed is free again, the resident keeps
    // naming it, leaves the current residents and is listed as moved out.
    void moveOut_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("state");
        QTest::newRow("退住") << "退住" << 2;
        QTest::newRow("转院") << "转院" << 3;
        QTest::newRow("死亡") << "死亡" << 4;
    }
    void moveOut()
    {
        QFETCH(QString, type);
        QFETCH(int, state);
        Scene s;
        // The pointer is null if the dialog did not open, and the lines below use it.
        QVERIFY(s.w);
        QCOMPARE(s.w->windowTitle(), QStringLiteral("老人退住"));
        QVERIFY(s.w->isVisible());
        QVERIFY(!s.w->isModal());
        // The dialog keeps the resident and the bed it was opened with; staleResidentRefused
        // relies on these going out of date.
        QCOMPARE(s.w->cur_elder_id, s.elder);
        QCOMPARE(s.w->cur_bed_id, s.h.bedUsed);
        QCOMPARE(s.w->Edit1->text(), QStringLiteral("HT-2李入住"));
        QVERIFY(s.w->Edit1->isReadOnly());
        // The shown resident is passed by: the focus starts on the date.
        QTRY_COMPARE(s.w->focusWidget(), static_cast<QWidget *>(s.w->DateTimePicker1));
        QCOMPARE(s.w->DateTimePicker1->date(), QDate(2024, 4, 17));
        QCOMPARE(s.w->DateTimePicker1->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(comboTexts(s.w->ComboBox1), (QStringList{"退住", "转院", "死亡"}));
        // No type is selected at the start, so the operator has to make a choice before saving.
        QCOMPARE(s.w->ComboBox1->currentText(), QString());

        chooseType(s.w, type);
        // A day other than the preset 17 April shows that the stored date comes from the field and
        // not from the clock.
        s.w->DateTimePicker1->setDate(QDate(2024, 4, 16));
        // The blanks around the cause and before the memo must be gone in the stored row compared
        // below.
        s.w->Edit2->setText(QStringLiteral("  随子女生活 "));
        s.w->Edit3->setText(QStringLiteral(" 家属已接走"));
        click([&] { s.w->btnOk->click(); });
        QCOMPARE(s.log.texts(), QStringList{});
        // The dialog may already be deleted after closing, so a null pointer counts as closed.
        QVERIFY(!s.w || !s.w->isVisible());
        // The bed id stays in the resident's row although the bed itself becomes free; the
        // moved-out list needs it to show the resident.
        QCOMPARE(residentRow(s.elder), (QVariantList{state, "2024-04-16", "随子女生活", "家属已接走", s.h.bedUsed}));
        QCOMPARE(bedState(s.h.bedUsed), QStringLiteral("空闲"));
        const auto opLog = DM.rows("select op_menu,content from sys_op_log order by id desc limit 1");
        QCOMPARE(opLog.first().value(0).toString(), QStringLiteral("老人退住"));
        QCOMPARE(opLog.first().value(1).toString(), QStringLiteral("登记老人HT-2李入住的退住记录"));

        // The resident list reloaded and greys the resident; the moved-out list has them.
        const int row = rowWhere(s.list.grid(), "id", s.elder);
        // The test does not refresh the grid itself, so the new state can only come from a reload
        // caused by the save.
        QCOMPARE(s.list.grid()->value(row, "instate").toInt(), state);
        TFelder_backlist back;
        QVERIFY(rowWhere(back.grid(), "id", s.elder) >= 0);
        // "退住申请" again is refused by the resident list.
        clickGridRow(s.list.grid(), row);
        // The action works on the row clicked just before, so the click has to come first.
        click([&] { s.list.menuAction(QStringLiteral("退住申请"))->trigger(); });
        QCOMPARE(s.log.lastText(), QStringLiteral("不能重复申请退住"));
    }

    // A type that is not one of the three, or none, changes nothing.
    void typeRequired_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("none") << "";
        // A sensible word that is not in the list, and then a listed word with a blank: unlike the
        // cause and memo, the type is not trimmed before it is compared.
        QTest::newRow("typed") << "出院";
        QTest::newRow("typed with a blank") << "死亡 ";
    }
    void typeRequired()
    {
        QFETCH(QString, type);
        Scene s;
        QVERIFY(s.w);
        chooseType(s.w, type);
        // Taken after the type is entered, so a difference can only come from the click.
        const QStringList before = snapshot(moveOutTables());
        click([&] { s.w->btnOk->click(); });
        QCOMPARE(s.log.texts(), QStringList{"请选择退住类型"});
        QCOMPARE(snapshot(moveOutTables()), before);
        // The dialog stays open for the operator to correct the type.
        QVERIFY(s.w && s.w->isVisible());
    }

    // A typed text the database cannot keep as it is: said, with the focus
    // on its field, and nothing written.
    void typedTextsRefused_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // One field is too long in each row while the other is acceptable, so both the message and
        // the focus can be traced to a single field.
        QTest::newRow("cause too long") << QString(4001, QChar(0x5BB6)) << "" << "“退住原因”太长" << "Edit2";
        QTest::newRow("memo too long") << "回家" << QString(4001, QChar(0x5468)) << "“备注”太长" << "Edit3";
    }
    void typedTextsRefused()
    {
        QFETCH(QString, cause);
        QFETCH(QString, memo);
        QFETCH(QString, message);
        QFETCH(QString, field);
        Scene s;
        QVERIFY(s.w);
        chooseType(s.w, QStringLiteral("退住"));
        s.w->Edit2->setText(cause);
        s.w->Edit3->setText(memo);
        const QStringList before = snapshot(moveOutTables());
        click([&] { s.w->btnOk->click(); });
        QCOMPARE(s.log.texts().size(), 1);
        // Only the start of the message is compared, since the data rows give just its opening
        // words.
        QVERIFY2(s.log.lastText().startsWith(message), qPrintable(s.log.lastText()));
        QCOMPARE(snapshot(moveOutTables()), before);
        // The focus may arrive after the click returns, so the comparison is retried for a while.
        QTRY_COMPARE(s.w->focusWidget(), field == "Edit2" ? s.w->Edit2 : s.w->Edit3);
    }

    // Another program changed the resident after the dialog opened: refused,
    // and no other resident's bed is freed.
    void staleResidentRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("moved out meanwhile") << "movedOut" << "不能重复申请退住";
        QTest::newRow("moved to another bed meanwhile") << "moved" << "老人的床位已经变更，请重新打开后再操作";
    }
    void staleResidentRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        Scene s;
        QVERIFY(s.w);
        // In both cases the bed the dialog remembers now belongs to 赵新来, so a save that freed it
        // by the remembered id would take the newcomer's bed.
        if (change == "movedOut") {
            // Moved out elsewhere; the bed was given to a newcomer since.
            DM.execute("update elder_base_info set instate=2 where id=:e", {{":e", s.elder}});
            addElder(QStringLiteral("赵新来"), "HT-9", s.h.bedUsed, 1);
        } else {
            DM.execute("update elder_base_info set bed_id=:b where id=:e", {{":b", s.h.bedFree}, {":e", s.elder}});
            // The new bed is marked as taken too, so that the database looks as a real move would
            // leave it.
            DM.execute("update dict_bed set state='使用' where id=:b", {{":b", s.h.bedFree}});
            addElder(QStringLiteral("赵新来"), "HT-9", s.h.bedUsed, 1);
        }
        chooseType(s.w, QStringLiteral("退住"));
        // Taken after the outside changes, so these do not count as a difference.
        const QStringList before = snapshot(moveOutTables());
        click([&] { s.w->btnOk->click(); });
        QCOMPARE(s.log.texts(), QStringList{message});
        QCOMPARE(snapshot(moveOutTables()), before);
        QCOMPARE(bedState(s.h.bedUsed), QStringLiteral("使用"));
    }

    // Two current residents recorded on one bed: the one who leaves keeps it
    // "使用" for the other.
    void sharedBedStaysTaken()
    {
        // Scene cannot be used here, because the second resident has to be on the bed before the
        // dialog opens. The directory comes first, as Home writes into its database.
        TestProgramDir dir;
        Home h;
        const qint64 elder = h.admitLi();
        addElder(QStringLiteral("赵同床"), "HT-9", h.bedUsed, 1);
        MessageLog log;
        Opened o(elder);
        QVERIFY(o.w);
        chooseType(o.w, QStringLiteral("死亡"));
        click([&] { o.w->btnOk->click(); });
        QCOMPARE(log.texts(), QStringList{});
        QCOMPARE(residentRow(elder).first().toInt(), 4);
        // Of two current residents on the bed one is left, so the bed may not turn "空闲".
        QCOMPARE(bedState(h.bedUsed), QStringLiteral("使用"));
    }

    // The operator-log row is the save's last statement: failing it leaves
    // every table as it was, and "确定" again then moves the resident out.
    void failureAtTheLastStatementWritesNothing()
    {
        Scene s;
        QVERIFY(s.w);
        chooseType(s.w, QStringLiteral("死亡"));
        const QStringList before = snapshot(moveOutTables());
        // Armed after the snapshot, so that it meets only the statements of the save.
        FailAt fail(QStringLiteral("insert into sys_op_log"));
        QVERIFY(!click([&] { s.w->btnOk->click(); }));
        fail.stop();
        // The bed update had already run when the log row failed. Together with the unchanged
        // snapshot this shows that the earlier statements were rolled back.
        QVERIFY(fail.seen.filter("update dict_bed").size() == 1);
        QCOMPARE(snapshot(moveOutTables()), before);
        QVERIFY(s.w && s.w->isVisible());
        // The same dialog is used again without refilling it, so the chosen type must have
        // survived the failure.
        click([&] { s.w->btnOk->click(); });
        QCOMPARE(residentRow(s.elder).first().toInt(), 4);
        QCOMPARE(bedState(s.h.bedUsed), QStringLiteral("空闲"));
    }

    // Opened on every former resident with a bed, whatever the preset reads;
    // columns, footers, shading and the menu as the list shows them.
    void movedOutListOpening()
    {
        TestProgramDir dir;
        Former f;
        TFelder_backlist w;
        QCOMPARE(w.windowTitle(), QStringLiteral("退住老人列表"));
        // The preset reads today, yet 马三月 from March is listed below: the dates do not filter
        // until a search is made.
        QCOMPARE(w.ComboBox1->presetText(), QStringLiteral("本日"));
        QCOMPARE(w.ComboBox1->from(), QDate(2024, 4, 17));
        // The column is compared in sorted order, so this says who is listed and not in which
        // order the grid shows them.
        QCOMPARE(sortedColumn(w.grid(), "oldername"), (QStringList{"王今天", "王转院", "马三月"}));
        QStringList titles;
        // Hidden columns are left out of the titles but can still be read by name, as rowWhere
        // does with "id".
        for (int c : w.grid()->visibleColumns())
            titles << w.grid()->columns().at(c).title;
        QCOMPARE(titles, (QStringList{"合同号", "老人姓名", "性别", "入住日期", "楼宇", "房间号", "床位号", "退住日期",
                                      "退住原因", "备注"}));
        // The contract column's footer holds the label and the name column's footer the number of
        // residents, here 3.
        QCOMPARE(w.grid()->footerText(w.grid()->columnOf("contract")), QStringLiteral("合计："));
        QCOMPARE(w.grid()->footerText(w.grid()->columnOf("oldername")), QStringLiteral("3"));
        const int r = rowWhere(w.grid(), "id", f.march);
        QCOMPARE(w.grid()->text(r, w.grid()->columnOf("gender")), QStringLiteral("男"));
        QCOMPARE(w.grid()->text(r, w.grid()->columnOf("bed_code")), QStringLiteral("B1"));
        QCOMPARE(w.grid()->text(r, w.grid()->columnOf("zone_name")), QStringLiteral("松鹤楼"));
        // Rows count from 0, so the second row is shaded and the first has no colour of its own.
        QCOMPARE(w.grid()->rowColour(1), evenRecordColour());
        QVERIFY(!w.grid()->rowColour(0).isValid());
        QCOMPARE(w.toolCaptions(), (QStringList{"刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QStringList menu;
        for (QAction *a : w.gridMenu()->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"刷新", "导出", "打印"}));
    }

    void movedOutSearch_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("found");
        // 王无床 left on this day as well but must stay out of the result for lack of a bed.
        QTest::newRow("today") << "本日" << "" << QStringList{"王今天"};
        QTest::newRow("this month") << "本月" << "" << QStringList{"王今天", "王转院"};
        QTest::newRow("name, dates unlimited") << "不限" << "马" << QStringList{"马三月"};
        // Name and dates must both match: 马三月 fails on either, and the other two pass on both.
        QTest::newRow("name within the month") << "本月" << "王" << QStringList{"王今天", "王转院"};
        QTest::newRow("name outside the dates") << "本日" << "马" << QStringList{};
        // A name of blanks counts as no name and finds all three.
        QTest::newRow("nothing chosen") << "不限" << "  " << QStringList{"王今天", "王转院", "马三月"};
        // As a wildcard the percent sign would match every name; taken as a character it matches
        // none.
        QTest::newRow("wildcard taken literally") << "不限" << "%" << QStringList{};
    }
    void movedOutSearch()
    {
        QFETCH(QString, preset);
        QFETCH(QString, name);
        QFETCH(QStringList, found);
        TestProgramDir dir;
        Former f;
        TFelder_backlist w;
        w.ComboBox1->choose(preset);
        w.Edit1->setText(name);
        click([&] { w.btnQuery->click(); });
        QCOMPARE(sortedColumn(w.grid(), "oldername"), found);
    }

    // A double-click opens the settlements of the row's resident, by the
    // window key the accounts register it under.
    void doubleClickOpensSettlements()
    {
        TestProgramDir dir;
        Former f;
        TFelder_backlist w;
        w.show();
        const int row = rowWhere(w.grid(), "id", f.transferred);
        // Read from the database, so the comparison does not depend on the number given in Former.
        const QString contract =
            DM.scalar(QStringLiteral("select contract from elder_base_info where id=:id"), {{":id", f.transferred}}).toString();
        QString shown;
        // The first function blocks while the modal window is open. The second runs inside it,
        // notes the contract shown and closes the window so that the first can return.
        QVERIFY(runModal<TFelder_balance>([&] { emit w.grid()->rowDoubleClicked(row); },
                         [&](TFelder_balance *b) {
                             shown = b->Edit1->text();
                             b->reject();
                         }));
        QCOMPARE(shown, contract);
    }
};

ARDVALE_TEST_MAIN(TestMoveOut)
#include "test_move_out.moc"
