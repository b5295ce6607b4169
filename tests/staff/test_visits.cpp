// The visit register opened through its menu registration: its checks, the
// resident picker's hand-over, the log rows inside each save, and its search.
#include "HomeFixture.h"
#include "GridHands.h"
#include "PeerProgram.h"
#include "core/Clock.h"
#include "pickers/ResidentPicker.h"
#include "shell/WindowRegistry.h"
#include "staff/Visits.h"
#include "ui/EntryDialog.h"
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Opens the list by its menu caption and hands ownership to the test. Each test declares the
// window after its program directory and any residents, so C++ destroys the window first, while
// what it reads from still exists.
std::unique_ptr<TFcall_in> openVisits() { return openTab<TFcall_in>(QStringLiteral("来访登记")); }

// Two residents in two buildings; the first has two relatives.
struct Visited
{
    // As a member, the home is built before the constructor body runs, so the beds used below
    // already exist when the residents are added.
    rt::Home home;
    qint64 zhang, li;
    Visited()
    {
        zhang = rt::addElder(QStringLiteral("张德明"), QStringLiteral("HT001"), home.bedUsed, 1);
        li = rt::addElder(QStringLiteral("李桂芝"), QStringLiteral("HT002"), home.bedB, 1);
        // Only the first resident gets relatives, so a test can tell a filled visitor list from an
        // emptied one. The insertion order matters too: addChecksAndSave expects 张伟 before 张丽.
        for (const char *n : {"张伟", "张丽"})
            DM.insert("insert into elder_relation(elder_id,name,relation) values(:e,:n,'子女')", {{":e", zhang}, {":n", n}});
        // A saved visit records who entered it, so an operator has to be logged in before any
        // dialog is used. addChecksAndSave finds input_id 1 on its visit, shown in the list as
        // 系统管理员.
        rt::logInOperator();
    }
};

// Goes through the dialog's own pick button instead of filling Edit1, because a name that was
// merely typed does not count as a chosen resident.
void pickResident(TFcall_add *d, qint64 id)
{
    rt::chooseResident(d->sb_pick, id);
}

using rt::logContents;

// Writes a visit straight into the table, past the dialog's checks and its log row, so
// logContents() holds only what the window under test did. Name, building and room are stored as
// passed and need not agree with the resident's bed. The visit time is always 2026-12-10 10:00:00
// and no departure is given. Returns the id the tests later search for or delete.
qint64 addVisit(qint64 elder, const QString &name, const QString &zone, const QString &room, int op = 1)
{
    return DM.insert("insert into rec_visit_reg(elder_id,eldername,zone_name,visit_room,visitor,id_code,head_count,"
                     "visit_date,input_id) values(:e,:n,:z,:r,'访客','110101',2,'2026-12-10 10:00:00',:op)",
                     {{":e", elder}, {":n", name}, {":z", zone}, {":r", room}, {":op", op}});
}
}

class TestVisits : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and before each row of search_data. The fixed
    // 09:30 is the value expected both as the visit time of a new entry and as the departure
    // proposed when editing.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(9, 30))); }
    // Runs after a failed test as well, so the fixed time does not carry over into whatever runs
    // next.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void listShape()
    {
        TestProgramDir dir;
        auto w = openVisits();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("来访登记"));
        QCOMPARE(w->toolCaptions(), (QStringList{"来访", "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QCOMPARE(w->toolAction(ListTool::Add)->toolTip(), QStringLiteral("来访登记"));
        QCOMPARE(comboTexts(w->cb_field), (QStringList{"受访老人", "楼宇名称", "房间号", "操作员"}));
        ListGrid *g = w->grid();
        QStringList titles = visibleTitles(g);
        // The list is compared as a whole, so a column that is added, hidden, renamed or moved
        // makes this fail.
        QCOMPARE(titles, (QStringList{"受访老人", "楼宇名称", "房间号", "来访人", "证件号", "联系方式", "来访人数", "来访时间",
                                      "离开时间", "备注", "操作员", "录入日期"}));
        QCOMPARE(g->columns().at(g->columnOf("eldername")).footer.text, QStringLiteral("合计(人)"));
        QCOMPARE(g->columns().at(g->columnOf("zone_name")).footer.kind, FooterKind::Count);
        FileAnswers files;
        // The empty path answers the file box as a cancel would. Only the proposed name is of
        // interest here, and endsWith leaves room for a folder in front of it.
        files.paths.enqueue(QString());
        click([&] { w->exportGrid(); });
        QVERIFY(files.requests.value(0).proposed.endsWith(QStringLiteral("来访登记情况.xlsx")));
    }

    // Adding: the checks in order, each with its message and focus; the save
    // writes the visit and its log row; the departure stays empty.
    void addChecksAndSave()
    {
        TestProgramDir dir;
        Visited v;
        auto w = openVisits();
        MessageLog log;
        QVERIFY(runModal<TFcall_add>([&] { w->addRecord(); },
                         [&](TFcall_add *d) {
                             QCOMPARE(d->windowTitle(), QStringLiteral("来访管理"));
                             // A visitor who is just arriving has no departure yet: the field is
                             // locked while adding, and the stored leave_time is checked to be
                             // NULL further down.
                             QVERIFY(!d->dt_leave->isEnabled());
                             QCOMPARE(d->dt_visit->dateTime(), QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
                             QCOMPARE(d->Edit10->text(), QStringLiteral("1"));
                             // A typed name is not a chosen resident.
                             d->Edit1->setText("张德明");
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("请选择老人"));
                             QCOMPARE(d->focusWidget(), d->Edit1);
                             // One pick fills the name, building, room and visitor list together.
                             // The values come from the bed and relatives that Visited set up.
                             pickResident(d, v.zhang);
                             QCOMPARE(d->Edit1->text(), QStringLiteral("张德明"));
                             QCOMPARE(d->Edit7->text(), QStringLiteral("颐康楼"));
                             QCOMPARE(d->Edit3->text(), QStringLiteral("101"));
                             QCOMPARE(comboTexts(d->Edit2), (QStringList{"张伟", "张丽"}));
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("证件号不能为空"));
                             QCOMPARE(d->focusWidget(), d->Edit8);
                             // The blanks on both sides are deliberate: the stored id_code is
                             // compared without them below, so the save has to trim.
                             d->Edit8->setText(" 110101198001010011 ");
                             // A single blank must count as empty, so the check has to look at the
                             // trimmed text.
                             d->Edit10->setText(" ");
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("来访人数不能为空"));
                             QCOMPARE(d->focusWidget(), d->Edit10);
                             // Three refused saves give exactly one box each, and the table is
                             // still empty, so no check comes after a write.
                             QCOMPARE(log.boxes.size(), 3);
                             QCOMPARE(DM.scalar("select count(*) from rec_visit_reg").toInt(), 0);
                             // Letters never reach the head count.
                             d->Edit10->setFocus();
                             // The blank set above is still in the field. The 3 is appended to it
                             // and the letter is dropped, which gives " 3"; the save then stores
                             // the number 3.
                             QTest::keyClicks(d->Edit10, "3a");
                             QCOMPARE(d->Edit10->text(), QStringLiteral(" 3"));
                             d->Edit2->setEditText("张伟");
                             d->Edit9->setText("13900001111");
                             d->m_remark->setPlainText("送水果");
                             // The button is used here instead of save() because the dialog must
                             // also close for runModal to return. The box count stays at 3
                             // afterwards, so this save raised no message.
                             d->sb_ok->click();
                         }));
        QCOMPARE(log.boxes.size(), 3);
        // value(0) gives an empty record when nothing was saved, so the comparisons fail normally
        // instead of reading past the end of the list.
        const QSqlRecord r = DM.rows("select * from rec_visit_reg").value(0);
        QCOMPARE(r.value("elder_id").toLongLong(), v.zhang);
        QCOMPARE(r.value("zone_name").toString(), QStringLiteral("颐康楼"));
        QCOMPARE(r.value("id_code").toString(), QStringLiteral("110101198001010011"));
        QCOMPARE(r.value("head_count").toInt(), 3);
        QCOMPARE(r.value("visit_date").toString(), QStringLiteral("2026-12-17 09:30:00"));
        QVERIFY(r.value("leave_time").isNull());
        QCOMPARE(r.value("input_id").toInt(), 1);
        // Comparing the whole log shows that the successful save wrote one row and that the three
        // refusals wrote none.
        QCOMPARE(logContents(), QStringList{"来访登记:拜访老人张德明"});
        // No refresh is called here, so the list must have re-read itself after the save. It shows
        // the operator's name in place of the stored number, and a NULL departure as empty text.
        QCOMPARE(w->grid()->rowCount(), 1);
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("input_id")), QStringLiteral("系统管理员"));
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("leave_time")), QString());
    }

    // Choosing another resident replaces the visitor list; none leaves it empty.
    void residentWithoutRelatives()
    {
        TestProgramDir dir;
        Visited v;
        auto w = openVisits();
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFcall_add *>(wd);
                             pickResident(d, v.zhang);
                             QCOMPARE(d->Edit2->count(), 2);
                             pickResident(d, v.li);
                             // Going from 2 entries to 0 proves that the list is cleared on each
                             // pick; if names were only appended, the first resident's relatives
                             // would still be offered.
                             QCOMPARE(d->Edit2->count(), 0);
                             QCOMPARE(d->Edit7->text(), QStringLiteral("松鹤楼"));
                             // Leaves without saving. Until the dialog closes, runModal cannot
                             // return.
                             d->reject();
                         }));
    }

    // Editing applies the add's checks: an emptied head count is refused with
    // its message and nothing is written; a kept visit proposes now as departure.
    void editChecksAndDeparture()
    {
        TestProgramDir dir;
        Visited v;
        const qint64 id = addVisit(v.zhang, "张德明", "颐康楼", "101");
        auto w = openVisits();
        MessageLog log;
        // The click makes the row current, and the signal is then emitted with that index, so the
        // edit is reached by double click here and not through the tool button.
        QVERIFY(runModal([&] { clickGridRow(w->grid(), 0); emit w->grid()->view()->doubleClicked(w->grid()->view()->currentIndex()); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFcall_add *>(wd);
                             // 2 marks a dialog opened on an existing visit. The visit and
                             // resident ids must be loaded with it, since the save needs to know
                             // which row to change.
                             QCOMPARE(d->edit_mode, 2);
                             QCOMPARE(d->visit_id, id);
                             QCOMPARE(d->cur_elder_id, v.zhang);
                             QVERIFY(d->dt_leave->isEnabled());
                             // The stored visit has no departure, so the fixed current time is
                             // proposed, while the visit time comes from the row itself.
                             QCOMPARE(d->dt_leave->dateTime(), QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
                             QCOMPARE(d->dt_visit->dateTime(), QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
                             // 访客 is not one of the resident's relatives, so the stored visitor
                             // has to show as free text in the box and not as one of its items.
                             QCOMPARE(d->Edit2->currentText(), QStringLiteral("访客"));
                             d->Edit10->clear();
                             QVERIFY(!d->save());
                             QCOMPARE(log.texts(), QStringList{"来访人数不能为空"});
                             // The head count is still empty at this point. With both fields empty
                             // the message changes to the ID number, which shows that the ID is
                             // checked first, in the same order as when adding.
                             d->Edit8->clear();
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("证件号不能为空"));
                             d->Edit8->setText("110101");
                             d->Edit10->setText("4");
                             // Replaces the proposed 2026-12-17 09:30, so the comparison below
                             // shows that the entered departure is saved and not the proposal.
                             d->dt_leave->setDateTime(QDateTime(QDate(2026, 12, 10), QTime(11, 15)));
                             d->sb_ok->click();
                         }));
        const QSqlRecord r = DM.rows("select * from rec_visit_reg").value(0);
        QCOMPARE(r.value("head_count").toInt(), 4);
        QCOMPARE(r.value("leave_time").toString(), QStringLiteral("2026-12-10 11:15:00"));
        QCOMPARE(logContents(), QStringList{"来访登记:修改拜访老人张德明的记录"});
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("leave_time")), QStringLiteral("2026-12-10 11:15:00"));
    }

    // Another program deletes the visit while this one shows it: the change
    // from the dialog opened before answers gone (the standard text, the
    // dialog open with what was typed, nothing written, nothing logged), and
    // "修改" on the row still listed says the same and re-reads the list.
    void deletedByAnotherProgram()
    {
        TestProgramDir dir;
        Visited v;
        const qint64 id = addVisit(v.zhang, "张德明", "颐康楼", "101");
        // This visit is never deleted. It gives the list a second row, so the counts at the end
        // can tell a re-read list from an emptied one.
        addVisit(v.li, "李桂芝", "康宁楼", "201");
        const QString removal = QStringLiteral("delete from rec_visit_reg where id=%1").arg(id);
        auto w = openVisits();
        clickGridRow(w->grid(), rt::rowWhere(w->grid(), "id", id));
        MessageLog log;
        QVERIFY(runModal([&] { w->modifyRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFcall_add *>(wd);
                             QVERIFY(d);
                             // The row has to disappear after the dialog has loaded it and before
                             // OK is pressed; deleting it earlier would test the list's own check
                             // instead.
                             QCOMPARE(Peer::run({"sql", removal}), QStringLiteral("ok"));
                             // Taken after the other program's delete, so any difference found
                             // later can only come from this dialog's save.
                             const QStringList before = rt::snapshot({"rec_visit_reg", "sys_op_log"});
                             d->Edit10->setText("9");
                             d->sb_ok->click();
                             QCOMPARE(log.texts(), QStringList{StoreResult::goneText()});
                             QVERIFY(d->isVisible());
                             QCOMPARE(d->Edit10->text(), QStringLiteral("9"));
                             QCOMPARE(rt::snapshot({"rec_visit_reg", "sys_op_log"}), before);
                             d->reject();
                         }));
        QVERIFY(logContents().isEmpty());

        // The list, told nothing by the other program, still shows the row.
        const qint64 other = addVisit(v.zhang, "张德明", "颐康楼", "102");
        // The first visit is gone and a new one was added, so the refreshed list has two rows
        // again: this one and the visit of 李桂芝.
        click([&] { w->refresh(); });
        QCOMPARE(w->grid()->rowCount(), 2);
        clickGridRow(w->grid(), rt::rowWhere(w->grid(), "id", other));
        QCOMPARE(Peer::run({"sql", QStringLiteral("delete from rec_visit_reg where id=%1").arg(other)}), QStringLiteral("ok"));
        // Drops the message from the first half, so the comparison below sees only what this click
        // brings up.
        log.clear();
        click([&] { w->modifyRecord(); });
        // The missing row must be noticed before an edit dialog opens. The list then re-reads
        // itself, and of its two rows only the visit of 李桂芝 is left.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(log.texts(), QStringList{StoreResult::goneText()});
        QCOMPARE(w->grid()->rowCount(), 1);
    }

    // "删除" and "修改" on an empty list do nothing.
    void emptyListDoesNothing()
    {
        TestProgramDir dir;
        Visited v;
        auto w = openVisits();
        MessageLog log;
        // Residents exist but no visits, so there is no current row. Neither the delete question
        // nor the edit dialog may appear.
        click([&] { w->deleteRecord(); });
        click([&] { w->modifyRecord(); });
        QVERIFY(log.boxes.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(logContents().isEmpty());
    }

    // The delete asks; its log row follows the delete in one transaction, so a
    // refused delete logs nothing.
    void deleteLogsAfterTheDelete()
    {
        TestProgramDir dir;
        Visited v;
        addVisit(v.zhang, "张德明", "颐康楼", "101");
        auto w = openVisits();
        clickGridRow(w->grid(), 0);
        MessageLog log;
        // Only this one answer is queued. The later deletes get the question too, but there the
        // default answer of MessageLog lets them go ahead.
        log.answers.enqueue(QMessageBox::No);
        click([&] { w->deleteRecord(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除此记录么?"});
        QCOMPARE(w->grid()->rowCount(), 1);
        QVERIFY(logContents().isEmpty());

        // The trigger makes the database itself refuse the delete, after the question has been
        // answered. This is the case in which a log row written too early would be left behind.
        DM.execute("create trigger no_delete before delete on rec_visit_reg begin select raise(abort,'删除被拒绝'); end");
        log.clear();
        QVERIFY(!click([&] { w->deleteRecord(); }));
        QCOMPARE(log.boxes.size(), 2); // the question, then the database's error
        QVERIFY(log.lastText().contains("删除被拒绝"));
        QCOMPARE(DM.scalar("select count(*) from rec_visit_reg").toInt(), 1);
        QVERIFY(logContents().isEmpty());

        DM.execute("drop trigger no_delete");
        click([&] { w->deleteRecord(); });
        QCOMPARE(w->grid()->rowCount(), 0);
        // Of three attempts (declined, refused, carried out) only the last has left a log row.
        QCOMPARE(logContents(), QStringList{"来访登记:删除拜访老人张德明的记录"});
    }

    // The log row is the save's last statement: when it fails, the visit is
    // not written either; once it works the same save goes through.
    void saveAndLogAreOneTransaction()
    {
        TestProgramDir dir;
        Visited v;
        const qint64 id = addVisit(v.zhang, "张德明", "颐康楼", "101");
        auto w = openVisits();
        // Both tables are captured before any save is tried, so one comparison covers the failed
        // add and the failed change together.
        const QStringList before = rt::snapshot({"rec_visit_reg", "sys_op_log"});
        // Blocks the log table only. The visit statement itself succeeds, so the table can stay
        // unchanged only if the whole transaction is rolled back.
        DM.execute("create trigger no_log before insert on sys_op_log begin select raise(abort,'日志写入失败'); end");
        MessageLog log;
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFcall_add *>(wd);
                             pickResident(d, v.li);
                             // Together with the default head count of 1 this satisfies the
                             // dialog's checks, so the failure that follows comes from the log row
                             // and not from a missing field.
                             d->Edit8->setText("220101");
                             QVERIFY(!click([&] { d->save(); }));
                             QVERIFY(d->isVisible());
                             d->reject();
                         }));
        clickGridRow(w->grid(), 0);
        QVERIFY(runModal([&] { w->modifyRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFcall_add *>(wd);
                             d->Edit10->setText("9");
                             QVERIFY(!click([&] { d->save(); }));
                             d->reject();
                         }));
        QCOMPARE(rt::snapshot({"rec_visit_reg", "sys_op_log"}), before);
        // One database error for each of the two failed saves.
        QCOMPARE(log.boxes.size(), 2);
        DM.execute("drop trigger no_log");
        // The row clicked earlier is still current after the failed change, so the same visit
        // opens again without another click.
        QVERIFY(runModal([&] { w->modifyRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFcall_add *>(wd);
                             d->Edit10->setText("9");
                             d->sb_ok->click();
                         }));
        QCOMPARE(DM.scalar("select head_count from rec_visit_reg where id=:id", {{":id", id}}).toInt(), 9);
        // Three saves were tried, and only the one that also changed the visit is logged.
        QCOMPARE(logContents().size(), 1);
    }

    // Each row gives the search field, the value, whether the value is picked from the list or
    // typed, and the resident names expected. The order of the names is free, because search()
    // sorts both sides.
    void search_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("chooseItem");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("resident contains") << "受访老人" << "德" << false << QStringList{"张德明"};
        QTest::newRow("resident empty lists all") << "受访老人" << "" << false << QStringList{"张德明", "李桂芝", "王淑芬"};
        QTest::newRow("building") << "楼宇名称" << "松鹤楼" << true << QStringList{"李桂芝"};
        QTest::newRow("building empty lists all") << "楼宇名称" << "" << false << QStringList{"张德明", "李桂芝", "王淑芬"};
        QTest::newRow("room") << "房间号" << "201" << false << QStringList{"王淑芬"};
        QTest::newRow("operator chosen") << "操作员" << "系统管理员" << true << QStringList{"张德明", "李桂芝"};
        // Same text as the row above, but typed. An operator counts only when chosen from the
        // list, so no condition is added and all three visits appear.
        QTest::newRow("operator typed adds nothing") << "操作员" << "系统管理员" << false << QStringList{"张德明", "李桂芝", "王淑芬"};
        // As an unescaped LIKE wildcard the sign would match all three visits; taken literally it
        // matches none.
        QTest::newRow("a percent sign is a character") << "受访老人" << "%" << false << QStringList{};
    }
    void search()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, chooseItem);
        QFETCH(QStringList, names);
        TestProgramDir dir;
        Visited v;
        // A second operator is needed so that a search by operator has a visit to leave out.
        const int other = DM.insert("insert into dict_op(op_code,name) values('clerk','前台')");
        addVisit(v.zhang, "张德明", "颐康楼", "101");
        addVisit(v.li, "李桂芝", "松鹤楼", "101");
        // Stored under the id of 李桂芝 but with another name. The expected results show that the
        // list shows and searches the name kept with the visit.
        addVisit(v.li, "王淑芬", "颐康楼", "201", other);
        auto w = openVisits();
        // Must come before the value is set, since choosing the field fills the value box; for
        // buildings that is checked right below. findText can only find an item that is already
        // there.
        w->fieldChosen(w->cb_field->findText(field));
        if (field == QStringLiteral("楼宇名称"))
            QCOMPARE(comboTexts(w->cb_value), (QStringList{"颐康楼", "松鹤楼"}));
        if (chooseItem)
            w->cb_value->setCurrentIndex(w->cb_value->findText(value));
        else
            w->cb_value->setEditText(value);
        click([&] { w->sb_find->click(); });
        QStringList got = columnValues(w->grid(), "eldername");
        got.sort();
        names.sort();
        QCOMPARE(got, names);
        // "刷新" keeps the search in force.
        addVisit(v.zhang, "张德明", "颐康楼", "101");
        click([&] { w->refresh(); });
        // The added visit matches exactly when 张德明 was among the results. For example "resident
        // contains" goes from 1 row to 2, while "building" stays at 1.
        QCOMPARE(w->grid()->rowCount(), names.size() + (names.contains("张德明") ? 1 : 0));
    }
};

ARDVALE_TEST_MAIN(TestVisits)
#include "test_visits.moc"
