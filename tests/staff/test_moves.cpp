// The transfer and departure lists of the personnel menu, opened through
// their menu registrations, and what they write into the staff file.
#include "StaffTestUtil.h"
#include "HomeFixture.h"
#include "core/Clock.h"
#include "pickers/CaregiverPicker.h"
#include "pickers/StaffPicker.h"
#include "shell/WindowRegistry.h"
#include "staff/People.h"
#include "staff/Overtime.h"
#include "staff/StaffMoves.h"
#include "ui/Combos.h"
#include "ui/SearchPanel.h"
#include <QAction>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {
// Drives the transfer, departure and leave/overtime windows through their own dialogs, then
// compares what the grid shows with what emp_base_info and emp_leave hold. Tests that need people
// create TestProgramDir, then Staff, then any extra rows, and open the window last, so its first
// load already sees them. runModal takes one function that opens a dialog and one that works
// inside it; pickEmployee nests a second modal in the first. A MessageLog has to exist before the
// step whose message boxes it is asked about.
template <class W> std::unique_ptr<W> openMenu(const QString &caption) { return openTab<W>(caption); }


// Chooses the employee with this id in the staff picker that `button` opens.
void pickEmployee(QPushButton *button, qint64 id, QStringList *offered = nullptr)
{
    // The first function opens the picker and the second acts while it is open, so this can be
    // called from inside another dialog's callback. When it returns, the calling dialog already
    // shows the chosen person.
    QVERIFY(runModal<TFpeople_select>([&] { button->click(); },
                     [&](TFpeople_select *p) {
                         if (offered)
                             *offered = columnValues(p->grid, "name");
                         // The row is looked up by id, so the order of the picker's list does not
                         // matter. The offered names are copied before this, while the list is as
                         // the picker first showed it.
                         const int r = rowOfId(p->grid, id);
                         // A failed QVERIFY returns from the enclosing lambda and not from the
                         // test. An employee missing from the picker is recorded as a failure, and
                         // neither the row nor the OK button is clicked.
                         QVERIFY(r >= 0);
                         clickGridRow(p->grid, r);
                         p->sb_ok->click();
                     }));
}

QSqlRecord employee(qint64 id)
{
    // value(0) on an empty result gives a default record instead of failing, so an unknown id
    // comes back as a record without fields. The delete test relies on this when it checks
    // isEmpty().
    return DM.rows("select * from emp_base_info where id=:id", {{":id", id}}).value(0);
}

// A dialog's button as a person finds it: by its caption.
QPushButton *buttonOf(QWidget *dialog, const QString &caption)
{
    // The search covers nested children and takes the first button whose text is exactly the
    // caption. It lets one test body work with dialogs of different classes, whose button members
    // it does not need to know.
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    // Null tells the caller that no button carries this caption.
    return nullptr;
}

QString shownAt(const ListGrid *g, qint64 id, const char *field)
{
    // Row and column are found by record id and field name, so the checks hold whatever the sort
    // order or column layout. The result is the displayed text, for example 调动 for a movestate
    // stored as a number.
    return g->text(rowOfId(g, id), g->columnOf(field));
}
}

class TestStaffMoves : public HomeTest
{
    Q_OBJECT
public:
    // The clock stands at 09:00 on 17 December 2026, and the expected dates below are counted from
    // it: 17 December as the default transfer and departure day, 18 December as the default leave
    // day, and 1 to 31 December for 本月.
    TestStaffMoves() : HomeTest({.now = QDateTime(QDate(2026, 12, 17), QTime(9, 0)), .operatorIn = false, .freshStaffList = true}) {}

private slots:
    // Both lists share one shape: the menu opens them, they keep tools, search
    // line, columns and export name of their own.
    void menuOpensEachList_data()
    {
        // The values streamed into a row must follow the order and types of these columns. QFETCH
        // later finds them by the same names.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstTool");
        QTest::addColumn<QString>("searchCaption");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("exportName");
        QTest::newRow("transfers") << "员工调动" << "调动" << "调动日期"
                                   << QStringList{"档案编号", "姓名", "性别", "原职务", "原部门", "是否调动", "现任职务",
                                                  "调往部门", "调动原因", "调动日期"}
                                   << "员工调动情况表.xlsx";
        QTest::newRow("departures") << "员工离职" << "离职" << "离职日期"
                                    << QStringList{"档案编号", "姓名", "性别", "职务", "部门", "离职日期", "离职原因"}
                                    << "离职员工表.xlsx";
    }
    // Runs once per data row through the common base TListWindow, so what is checked here is what
    // the two lists share; the differences come in from the table.
    void menuOpensEachList()
    {
        QFETCH(QString, caption);
        QFETCH(QString, firstTool);
        QFETCH(QString, searchCaption);
        QFETCH(QStringList, titles);
        QFETCH(QString, exportName);
        TestProgramDir dir;
        auto w = openMenu<TListWindow>(caption);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        // Only the first tool differs between the two lists; the rest of the bar must be the same,
        // in this order.
        QCOMPARE(w->toolCaptions(), (QStringList{firstTool, "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QStringList menu;
        for (QAction *a : w->gridMenu()->actions())
            menu << a->text();
        // The grid's context menu repeats the four record tools and leaves out printing, export
        // and closing.
        QCOMPARE(menu, (QStringList{firstTool, "修改", "删除", "刷新"}));
        QCOMPARE(w->statusCaption(), QStringLiteral("操作结果："));
        // The caption may be on any label of the window, so the lambda looks through them all and
        // is called on the spot to give QVERIFY one bool.
        QVERIFY(w->findChild<QLabel *>() && [&] {
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->text() == searchCaption)
                    return true;
            return false;
        }());
        auto *range = w->findChild<DateRangeBox *>();
        QVERIFY(range);
        QCOMPARE(range->presetText(), QStringLiteral("不限"));
        // The box holds today's date even while 不限 is chosen, so a start date alone does not mean
        // that the list is being limited.
        QCOMPARE(range->from(), QDate(2026, 12, 17));
        QCOMPARE(visibleTitles(w->grid()), titles);

        FileAnswers files;
        // The answer waiting for the file question is an empty path, because the test wants only
        // the proposed name and not a written workbook.
        files.paths.enqueue(QString());
        click([&] { w->exportGrid(); });
        QCOMPARE(files.requests.size(), 1);
        // Comparing the end of the proposal leaves room for a folder in front of the file name.
        QVERIFY(files.requests.first().proposed.endsWith(exportName));
    }

    // "删除" and "修改" on an empty list do nothing: no question, no success.
    void emptyListDoesNothing_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("transfers") << "员工调动";
        QTest::newRow("departures") << "员工离职";
        QTest::newRow("leave and overtime") << "请假/加班管理";
    }
    void emptyListDoesNothing()
    {
        QFETCH(QString, caption);
        TestProgramDir dir;
        Staff s;
        // The staff fixture contains one employee who has already left and would fill the
        // departure list. Without that record all three windows start empty, and four employees
        // remain for the count at the end.
        DM.execute("delete from emp_base_info where id=:id", {{":id", s.left}});
        auto w = openMenu<TListWindow>(caption);
        QCOMPARE(w->grid()->rowCount(), 0);
        MessageLog log;
        click([&] { w->deleteRecord(); });
        click([&] { w->modifyRecord(); });
        // Neither call may get as far as a question or an information box, since there is no row
        // to act on. The checks after it add that no result text is set and no dialog is left
        // open.
        QVERIFY(log.boxes.isEmpty());
        QCOMPARE(w->result(), QString());
        QVERIFY(!QApplication::activeModalWidget());
        // The four employees outside the list must still be there, so a delete without a row has
        // not fallen through to some other record.
        QCOMPARE(DM.scalar("select count(*) from emp_base_info").toInt(), 4);
    }

    // The dialog's checks in their order, each with its message and focus.
    void transferChecksInOrder()
    {
        TestProgramDir dir;
        Staff s;
        auto w = openMenu<TFpeople_remove>("员工调动");
        MessageLog log;
        QVERIFY(runModal<TFpeople_add>([&] { w->addRecord(); },
                         [&](TFpeople_add *d) {
                             QCOMPARE(d->dt_move->date(), QDate(2026, 12, 17));
                             QCOMPARE(d->e_reason->text(), QString());
                             // save() is called directly to read its return value: false means
                             // that a check refused the input. Each later step supplies just what
                             // the last message asked for, so the next refusal shows which check
                             // comes next: employee, department, position.
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("请选择员工"));
                             pickEmployee(d->sb_pick, s.nurse);
                             // Choosing a person fills in the name, file number and present
                             // department and position, which the dialog shows as the old ones.
                             QCOMPARE(d->e_name->text(), QStringLiteral("王秀兰"));
                             QCOMPARE(d->e_fileno->text(), QStringLiteral("N01"));
                             QCOMPARE(d->e_olddept->text(), QStringLiteral("护理部"));
                             QCOMPARE(d->e_oldpos->text(), QStringLiteral("护士长"));
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("请选择部门"));
                             Combos::selectId(d->cb_dept, dictId("dept", "医务室"));
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("请选择职务"));
                             // Three refusals gave three boxes, so a refused save stops at its
                             // first failing check and does not list the others too.
                             QCOMPARE(log.boxes.size(), 3);
                             QVERIFY(d->isVisible());
                             d->reject();
                         }));
        // The employee had been chosen and a department set before the dialog was rejected, yet
        // movestate is still 0: nothing is written before a save succeeds.
        QCOMPARE(employee(s.nurse).value("movestate").toInt(), 0);
        QCOMPARE(w->grid()->rowCount(), 0);
    }

    // A transfer records the names held before it; a second replaces the
    // first; a change keeps the old names of the transfer it changes.
    void transferRecordsAndReplaces()
    {
        TestProgramDir dir;
        Staff s;
        auto w = openMenu<TFpeople_remove>("员工调动");
        // Runs one whole transfer through the dialog, picker included. The OK button is clicked
        // instead of calling save(), so the dialog also closes and the list reloads as it would
        // for a user.
        auto transfer = [&](qint64 id, const QString &dept, const QString &pos, const QString &reason, QDate date) {
            QVERIFY(runModal([&] { w->addRecord(); },
                             [&](QWidget *wd) {
                                 auto *d = qobject_cast<TFpeople_add *>(wd);
                                 pickEmployee(d->sb_pick, id);
                                 Combos::selectId(d->cb_dept, dictId("dept", dept));
                                 Combos::selectId(d->cb_pos, dictId("pos", pos));
                                 d->e_reason->setText(reason);
                                 d->dt_move->setDate(date);
                                 d->sb_ok->click();
                             }));
        };
        // The spaces around the reason are deliberate: the list must later show it trimmed. The
        // date differs from the default of 17 December, which proves that the chosen day is the
        // one stored.
        transfer(s.nurse2, "护理部", "护士长", "  支援护理部 ", QDate(2026, 12, 1));
        ListGrid *g = w->grid();
        QCOMPARE(g->rowCount(), 1);
        // The old names are those held just before the save, 医务室 and 护士, while the new ones are
        // the dialog's choices.
        QCOMPARE(shownAt(g, s.nurse2, "olddept"), QStringLiteral("医务室"));
        QCOMPARE(shownAt(g, s.nurse2, "oldpos"), QStringLiteral("护士"));
        QCOMPARE(shownAt(g, s.nurse2, "newdept"), QStringLiteral("护理部"));
        QCOMPARE(shownAt(g, s.nurse2, "newpos"), QStringLiteral("护士长"));
        QCOMPARE(shownAt(g, s.nurse2, "movestate"), QStringLiteral("调动"));
        QCOMPARE(shownAt(g, s.nurse2, "movereason"), QStringLiteral("支援护理部"));
        QCOMPARE(shownAt(g, s.nurse2, "movedate"), QStringLiteral("2026-12-01"));
        // The staff file shows the new department.
        QCOMPARE(employee(s.nurse2).value("dept").toLongLong(), dictId("dept", "护理部"));

        // The second transfer starts from where the first ended. After 医务室 to 护理部 to 财务部 the old
        // department is 护理部, and the list still has one row, because a transfer is kept in the
        // employee's own record and not as a history.
        transfer(s.nurse2, "财务部", "会计", "轮岗", QDate(2026, 12, 10));
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(shownAt(g, s.nurse2, "olddept"), QStringLiteral("护理部"));
        QCOMPARE(shownAt(g, s.nurse2, "oldpos"), QStringLiteral("护士长"));
        QCOMPARE(shownAt(g, s.nurse2, "newdept"), QStringLiteral("财务部"));

        // "修改": the name is read-only and the picker off; the old names stay.
        clickGridRow(g, rowOfId(g, s.nurse2));
        // modifyRecord works on the current row, which is why the row is clicked first.
        QVERIFY(runModal([&] { w->modifyRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFpeople_add *>(wd);
                             QCOMPARE(d->edit_flag, 1);
                             QVERIFY(d->e_name->isReadOnly());
                             QVERIFY(!d->sb_pick->isEnabled());
                             QCOMPARE(d->e_name->text(), QStringLiteral("陈静"));
                             QCOMPARE(d->e_olddept->text(), QStringLiteral("护理部"));
                             QCOMPARE(d->cb_dept->currentText(), QStringLiteral("财务部"));
                             QCOMPARE(d->e_reason->text(), QStringLiteral("轮岗"));
                             QCOMPARE(d->dt_move->date(), QDate(2026, 12, 10));
                             // Changing the target from 财务部 to 医务室 corrects the same transfer. If
                             // the dialog took the present department as the old one again,
                             // olddept would turn into 财务部 instead of staying 护理部.
                             Combos::selectId(d->cb_dept, dictId("dept", "医务室"));
                             d->dt_move->setDate(QDate(2026, 12, 11));
                             d->sb_ok->click();
                         }));
        const QSqlRecord e = employee(s.nurse2);
        // The old department and position are stored as text, whereas dept holds a dictionary id;
        // hence the comparison with a name here and with dictId below. The transfer day is kept in
        // update_date.
        QCOMPARE(e.value("olddept").toString(), QStringLiteral("护理部"));
        QCOMPARE(e.value("oldpos").toString(), QStringLiteral("护士长"));
        QCOMPARE(e.value("dept").toLongLong(), dictId("dept", "医务室"));
        QCOMPARE(e.value("update_date").toString(), QStringLiteral("2026-12-11"));
        QCOMPARE(shownAt(g, s.nurse2, "newdept"), QStringLiteral("医务室"));
    }

    // A departure: the picker ticks the present state; the employee leaves
    // every picker of active staff and stays in the staff file.
    void departureLeavesThePickers()
    {
        TestProgramDir dir;
        Staff s;
        auto w = openMenu<TFpeople_leave>("员工离职");
        QCOMPARE(w->grid()->rowCount(), 1); // the fixture's departed employee
        QStringList offered;
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFp_leaveadd *>(wd);
                             QCOMPARE(d->e_name->text(), QString());
                             QCOMPARE(d->dt_leave->date(), QDate(2026, 12, 17));
                             // The names offered are collected on the way, so the same visit to
                             // the picker also shows who could be chosen before the departure.
                             pickEmployee(d->sb_pick, s.trainee, &offered);
                             // The radio button follows the state in the chosen person's record:
                             // the trainee is on probation, so that one is ticked before anything
                             // is saved.
                             QVERIFY(d->rb_probation->isChecked());
                             QCOMPARE(d->e_dept->text(), QStringLiteral("护理部"));
                             QCOMPARE(d->e_pos->text(), QStringLiteral("护理员"));
                             d->dt_leave->setDate(QDate(2026, 12, 16));
                             d->e_cause->setText(" 回老家 ");
                             d->sb_ok->click();
                         }));
        QVERIFY(offered.contains("赵海"));
        // The fixture's departed employee is not offered, so nobody can be given a second
        // departure by way of 离职.
        QVERIFY(!offered.contains("吴晓东"));
        const QSqlRecord e = employee(s.trainee);
        // State 2 is the stored form of 离职. It is set by saving, although the dialog still had the
        // probation button ticked.
        QCOMPARE(e.value("state").toInt(), 2);
        QCOMPARE(e.value("dimission_date").toString(), QStringLiteral("2026-12-16"));
        QCOMPARE(e.value("dimission_cause").toString(), QStringLiteral("回老家"));
        ListGrid *g = w->grid();
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(shownAt(g, s.trainee, "dept"), QStringLiteral("护理部"));
        QCOMPARE(shownAt(g, s.trainee, "dimission_cause"), QStringLiteral("回老家"));

        // Gone from the staff picker and the caregiver picker, kept in the staff file.
        TFpeople_select picker;
        // This picker is created after the departure was saved, so its list reflects the new
        // state.
        picker.show();
        QVERIFY(!columnValues(picker.grid, "name").contains("赵海"));
        // An active employee must be present as well; otherwise an empty list would pass the check
        // for the missing name.
        QVERIFY(columnValues(picker.grid, "name").contains("王秀兰"));
        TFmultpeople_select carers;
        carers.show();
        QStringList carerNames;
        // The caregiver picker is read cell by cell through its name column, as its grid is a
        // different one from the staff picker's.
        for (int r = 0; r < carers.AdvStringGrid1->rowCount(); ++r)
            carerNames << carers.AdvStringGrid1->text(r, TFmultpeople_select::NameColumn);
        QVERIFY(!carerNames.contains("赵海"));
        QVERIFY(carerNames.contains("王秀兰"));
        // The staff file opened in full still lists people who have left, so the row is found by
        // id and its state reads 离职.
        TFpeople people(TFpeople::Opening::Full);
        people.show();
        QCOMPARE(people.grid()->text(rowOfId(people.grid(), s.trainee), people.grid()->columnOf("state")),
                 QStringLiteral("离职"));

        // "修改" shows the departure and ticks 离职; the picker is off.
        clickGridRow(g, rowOfId(g, s.trainee));
        QVERIFY(runModal([&] { w->modifyRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFp_leaveadd *>(wd);
                             // When the departure is opened again the stored state is already 2,
                             // so the button for 离职 is ticked and no longer the one for probation.
                             QVERIFY(d->rb_left->isChecked());
                             QVERIFY(!d->sb_pick->isEnabled());
                             QCOMPARE(d->e_cause->text(), QStringLiteral("回老家"));
                             QCOMPARE(d->dt_leave->date(), QDate(2026, 12, 16));
                             d->e_cause->setText("家中有事");
                             d->sb_ok->click();
                         }));
        QCOMPARE(employee(s.trainee).value("dimission_cause").toString(), QStringLiteral("家中有事"));
        // Changing the cause updates the existing departure; a third row would mean that it had
        // been added anew.
        QCOMPARE(g->rowCount(), 2);
    }

    // A departure with nobody chosen asks for an employee and writes nothing.
    void departureWithoutEmployee()
    {
        TestProgramDir dir;
        Staff s;
        auto w = openMenu<TFpeople_leave>("员工离职");
        MessageLog log;
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFp_leaveadd *>(wd);
                             QVERIFY(!d->save());
                             QCOMPARE(log.texts(), QStringList{"请选择员工"});
                             // Focus can move only once pending events have been handled, so the
                             // comparison is retried for a while instead of being made once.
                             QTRY_COMPARE(QApplication::focusWidget(), d->e_name);
                             // A typed name is not a chosen employee.
                             d->e_name->setText("王秀兰");
                             // The save depends on a choice made in the picker. The typed text
                             // matches a real employee's name and is still refused with the same
                             // message.
                             QVERIFY(!d->save());
                             QCOMPARE(log.texts(), (QStringList{"请选择员工", "请选择员工"}));
                             d->reject();
                         }));
        // The one departed employee is the fixture's own; the two refused saves added none.
        QCOMPARE(DM.scalar("select count(*) from emp_base_info where state=2").toInt(), 1);
    }

    // "删除" deletes the employee's whole record after the question; No leaves all as it was.
    void deleteAsksAndDeletesTheEmployee_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("transfers") << "员工调动";
        QTest::newRow("departures") << "员工离职";
    }
    // Both lists show employee records, so deleting a row in either removes the person from the
    // staff file and not just the transfer or departure.
    void deleteAsksAndDeletesTheEmployee()
    {
        QFETCH(QString, caption);
        TestProgramDir dir;
        Staff s;
        // The departed employee is given a transfer too, so the same person is the single row of
        // both lists and one test body serves them.
        DM.execute("update emp_base_info set movestate=1,update_date='2026-12-01' where id=:id", {{":id", s.left}});
        auto w = openMenu<TListWindow>(caption);
        QCOMPARE(w->grid()->rowCount(), 1);
        clickGridRow(w->grid(), 0);
        MessageLog log;
        // One No is queued for the first question. The second deletion finds no queued answer and
        // is taken as agreed, as the vanished row shows.
        log.answers.enqueue(QMessageBox::No);
        click([&] { w->deleteRecord(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除员工资料吗?"});
        QCOMPARE(log.boxes.first().caption, QStringLiteral("提示"));
        // After No the result text stays empty, so the status line does not report a deletion that
        // did not happen.
        QCOMPARE(w->result(), QString());
        QCOMPARE(w->grid()->rowCount(), 1);
        click([&] { w->deleteRecord(); });
        QCOMPARE(w->result(), QStringLiteral("删除成功"));
        QCOMPARE(w->grid()->rowCount(), 0);
        QVERIFY(employee(s.left).isEmpty());
    }

    // The row a dialog writes deleted meanwhile (by another window or
    // program): nothing is written, the dialog says so and stays open. A change of a row gone, and a transfer or departure of
    // an employee gone, say the standard text; a new leave entry for an
    // employee gone keeps its own words.
    void deletedMeanwhile_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("removal");
        QTest::addColumn<QString>("said");
        // The standard text is taken from StoreResult, so the expected message follows any change
        // of its wording.
        const QString gone = StoreResult::goneText();
        const QString staff = QStringLiteral("delete from emp_base_info");
        QTest::newRow("transfer changed") << "员工调动" << false << staff << gone;
        QTest::newRow("transfer added") << "员工调动" << true << staff << gone;
        QTest::newRow("departure changed") << "员工离职" << false << staff << gone;
        QTest::newRow("departure added") << "员工离职" << true << staff << gone;
        // A change of a leave entry writes to emp_leave, so that is the table emptied here. In the
        // other cases the save depends on the employee's record.
        QTest::newRow("leave entry changed") << "请假/加班管理" << false << "delete from emp_leave" << gone;
        QTest::newRow("leave entry added") << "请假/加班管理" << true << staff << "该员工资料已不存在";
    }
    void deletedMeanwhile()
    {
        QFETCH(QString, caption);
        QFETCH(bool, adding);
        QFETCH(QString, removal);
        QFETCH(QString, said);
        TestProgramDir dir;
        Staff s;
        // One row in each list: the employee who left, transferred before, with a leave entry.
        DM.execute("update emp_base_info set movestate=1,update_date='2026-12-01' where id=:id", {{":id", s.left}});
        DM.insert("insert into emp_leave(emp_id,state,leave_date,resum_date) "
                  "values(:e,0,'2026-12-01 08:00:00','2026-12-01 18:00:00')",
                  {{":e", s.left}});
        auto w = openMenu<TListWindow>(caption);
        QVERIFY(w);
        QCOMPARE(w->grid()->rowCount(), 1);
        // The change cases need a current row; adding does not depend on it.
        clickGridRow(w->grid(), 0);
        MessageLog log;
        QVERIFY(runModal([&] { adding ? w->addRecord() : w->modifyRecord(); },
                         [&](QWidget *wd) {
                             // The picker button is found by its caption because the dialog may be
                             // any of three classes. An active employee is picked, as the one who
                             // left is not offered.
                             if (adding)
                                 pickEmployee(buttonOf(wd, QStringLiteral("....")), s.nurse);
                             // A new transfer also needs a department and a position. Without them
                             // the save would stop at those checks and never reach the missing
                             // record.
                             if (auto *t = qobject_cast<TFpeople_add *>(wd); t && adding) {
                                 Combos::selectId(t->cb_dept, dictId("dept", "财务部"));
                                 Combos::selectId(t->cb_pos, dictId("pos", "会计"));
                             }
                             // The rows go only now, after the dialog has been filled, because the
                             // picker needs them. This is the moment at which another program
                             // would have deleted them.
                             DM.execute(removal);
                             // The snapshot is taken after the removal, so any later difference
                             // can come only from the dialog's own save.
                             const QStringList before = rt::snapshot({"emp_base_info", "emp_leave"});
                             QPushButton *ok = buttonOf(wd, QStringLiteral("确定"));
                             QVERIFY(ok);
                             ok->click();
                             QCOMPARE(log.texts(), QStringList{said});
                             QVERIFY(wd->isVisible());
                             QCOMPARE(rt::snapshot({"emp_base_info", "emp_leave"}), before);
                             // The refused save leaves the dialog open, so it has to be closed by
                             // hand before runModal can return.
                             qobject_cast<QDialog *>(wd)->reject();
                         }));
    }

    // "查找" by date range; "不限" lists every row again.
    void searchByDate_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("column");
        QTest::newRow("transfers") << "员工调动" << "update_date";
        QTest::newRow("departures") << "员工离职" << "dimission_date";
    }
    void searchByDate()
    {
        QFETCH(QString, caption);
        QFETCH(QString, column);
        TestProgramDir dir;
        Staff s;
        // A column name cannot be a bound value, so it is put in with arg() while the date and id
        // are bound. Setting movestate and state together places the person in both lists.
        const QString set = QStringLiteral("update emp_base_info set movestate=1,state=2,%1=:d where id=:id").arg(column);
        // The three dates sit on the edges of December: its last day, the day before it begins,
        // and its first day.
        DM.execute(set, {{":d", "2026-12-31"}, {":id", s.nurse}});
        DM.execute(set, {{":d", "2026-11-30"}, {":id", s.nurse2}});
        DM.execute(set, {{":d", "2026-12-01"}, {":id", s.left}});
        auto w = openMenu<TListWindow>(caption);
        QCOMPARE(w->grid()->rowCount(), 3);
        auto *range = w->findChild<DateRangeBox *>();
        // The lambda is called at once and returns the button. Its last return casts nullptr
        // because both returns must have the same type for the lambda's result to be deduced.
        auto *find = [&] {
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("查找"))
                    return b;
            return static_cast<QPushButton *>(nullptr);
        }();
        QVERIFY(find);
        range->choose("本月");
        click([&] { find->click(); });
        // The range includes both ends: 1 and 31 December are found, 30 November is not. Names are
        // compared sorted, since row order is not the point here.
        QCOMPARE(sortedColumn(w->grid(), "name"), (QStringList{"吴晓东", "王秀兰"}));
        range->choose("本日");
        click([&] { find->click(); });
        // Today is 17 December and none of the three dates falls on it, so an empty result is
        // correct.
        QCOMPARE(w->grid()->rowCount(), 0);
        range->choose("不限");
        click([&] { find->click(); });
        QCOMPARE(w->grid()->rowCount(), 3);
    }
    // The leave dialog's checks in order: an employee chosen in the picker
    // (a typed name is not one), then an end not before the start.
    void leaveChecksInOrder()
    {
        TestProgramDir dir;
        Staff s;
        auto w = openMenu<TFpeople_overtime>("请假/加班管理");
        QVERIFY(w);
        QCOMPARE(w->toolCaptions(), (QStringList{"增加", "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QCOMPARE(visibleTitles(w->grid()), (QStringList{"档案编号", "姓名", "部门", "职务", "请假/加班", "开始日期",
                                                        "结束日期", "原因", "备注", "登记日期"}));
        QCOMPARE(comboTexts(w->cb_state), (QStringList{"请假", "加班"}));
        // The state box offers two entries but starts blank, which means no limit by state.
        QCOMPARE(w->cb_state->currentText(), QString());
        QCOMPARE(w->range->presetText(), QStringLiteral("不限"));
        MessageLog log;
        QVERIFY(runModal<TFp_overtimeadd>([&] { w->addRecord(); },
                         [&](TFp_overtimeadd *d) {
                             QCOMPARE(d->windowTitle(), QStringLiteral("请假/加班管理"));
                             // A new entry is proposed for the next day, 08:00 to 18:00, counted
                             // from the fixed 17 December.
                             QCOMPARE(d->dt_from->dateTime(), QDateTime(QDate(2026, 12, 18), QTime(8, 0)));
                             QCOMPARE(d->dt_to->dateTime(), QDateTime(QDate(2026, 12, 18), QTime(18, 0)));
                             QVERIFY(d->rb_leave->isChecked());
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("请选择员工"));
                             d->e_name->setText("王秀兰");
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("请选择员工"));
                             QTRY_COMPARE(QApplication::focusWidget(), d->e_name);
                             pickEmployee(d->sb_pick, s.nurse);
                             QCOMPARE(d->e_dept->text(), QStringLiteral("护理部"));
                             QCOMPARE(d->e_pos->text(), QStringLiteral("护士长"));
                             // One second before the start of 08:00:00 is the closest end that
                             // must be refused, which fixes the limit exactly.
                             d->dt_to->setDateTime(QDateTime(QDate(2026, 12, 18), QTime(7, 59, 59)));
                             QVERIFY(!d->save());
                             QCOMPARE(log.lastText(), QStringLiteral("结束时间不能早于开始时间"));
                             QCOMPARE(d->focusWidget(), d->dt_to);
                             QCOMPARE(log.boxes.size(), 3);
                             // An end equal to the start is an entry of no length, and stored.
                             d->dt_to->setDateTime(d->dt_from->dateTime());
                             d->e_cause->setText(" 看病 ");
                             d->sb_ok->click();
                         }));
        // Still three boxes: the successful save asks and reports nothing.
        QCOMPARE(log.boxes.size(), 3);
        const QSqlRecord r = DM.rows("select * from emp_leave").value(0);
        QCOMPARE(r.value("emp_id").toLongLong(), s.nurse);
        QCOMPARE(r.value("state").toInt(), 0);
        QCOMPARE(r.value("leave_date").toString(), QStringLiteral("2026-12-18 08:00:00"));
        QCOMPARE(r.value("resum_date").toString(), QStringLiteral("2026-12-18 08:00:00"));
        QCOMPARE(r.value("cause").toString(), QStringLiteral("看病"));
        QCOMPARE(w->grid()->rowCount(), 1);
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("namei")), QStringLiteral("王秀兰"));
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("state")), QStringLiteral("请假"));
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("dept")), QStringLiteral("护理部"));
        // Only the length is checked: a full date and time such as 2026-12-18 08:00:00 has 19
        // characters.
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("input_date")).size(), 19);
    }

    // "修改" (and a double-click) shows the entry; keeping "加班" stores 1; the
    // employee stays; an end moved before the start is refused there too.
    void changingAnOvertimeEntry()
    {
        TestProgramDir dir;
        Staff s;
        // The new row's id is kept to confirm later that the dialog opened this very entry and
        // that the save updated it.
        const qint64 id = DM.insert("insert into emp_leave(emp_id,cause,remark,state,leave_date,resum_date) "
                                    "values(:e,'盘点','库房',1,'2026-12-05 18:00:00','2026-12-05 21:00:00')",
                                    {{":e", s.nurse2}});
        auto w = openMenu<TFpeople_overtime>("请假/加班管理");
        ListGrid *g = w->grid();
        QCOMPARE(g->text(0, g->columnOf("state")), QStringLiteral("加班"));
        MessageLog log;
        QVERIFY(runModal([&] { doubleClickGridRow(g, 0); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFp_overtimeadd *>(wd);
                             QCOMPARE(d->edit_flag, 1);
                             QCOMPARE(d->entry_id, id);
                             QVERIFY(d->rb_overtime->isChecked());
                             QVERIFY(d->e_name->isReadOnly());
                             QVERIFY(!d->sb_pick->isEnabled());
                             QCOMPARE(d->e_name->text(), QStringLiteral("陈静"));
                             QCOMPARE(d->e_dept->text(), QStringLiteral("医务室"));
                             QCOMPARE(d->dt_from->dateTime(), QDateTime(QDate(2026, 12, 5), QTime(18, 0)));
                             QCOMPARE(d->e_remark->text(), QStringLiteral("库房"));
                             // The refused end has a later time of day, 21:00 against 18:00, but
                             // lies a day earlier. It is refused because date and time are
                             // compared as one value.
                             d->dt_to->setDateTime(QDateTime(QDate(2026, 12, 4), QTime(21, 0)));
                             QVERIFY(!d->save());
                             QCOMPARE(log.texts(), QStringList{"结束时间不能早于开始时间"});
                             d->dt_to->setDateTime(QDateTime(QDate(2026, 12, 5), QTime(22, 30)));
                             d->sb_ok->click();
                         }));
        const QSqlRecord r = DM.rows("select * from emp_leave where id=:id", {{":id", id}}).value(0);
        // Neither the radio buttons nor the employee were touched, so the save must write back
        // overtime and the same person along with the new end.
        QCOMPARE(r.value("state").toInt(), 1);
        QCOMPARE(r.value("emp_id").toLongLong(), s.nurse2);
        QCOMPARE(r.value("resum_date").toString(), QStringLiteral("2026-12-05 22:30:00"));
        QCOMPARE(g->text(0, g->columnOf("resum_date")), QStringLiteral("2026-12-05 22:30:00"));
    }

    // Each row gives a date preset, a state text and the causes that should remain. The causes
    // serve as labels for the three entries that the test inserts.
    void leaveSearch_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("causes");
        QTest::newRow("everything") << "不限" << "" << QStringList{"上月", "月末", "本日加班"};
        // A start late on the month's last day is in the month: days are compared.
        QTest::newRow("this month") << "本月" << "" << QStringList{"月末", "本日加班"};
        QTest::newRow("overtime") << "不限" << "加班" << QStringList{"本日加班"};
        QTest::newRow("leave this month") << "本月" << "请假" << QStringList{"月末"};
        // 全部 is not one of the two states, so it sets no limit and only the preset counts. That
        // leaves the entry of 17 December.
        QTest::newRow("other text adds nothing") << "本日" << "全部" << QStringList{"本日加班"};
    }
    void leaveSearch()
    {
        QFETCH(QString, preset);
        QFETCH(QString, state);
        QFETCH(QStringList, causes);
        TestProgramDir dir;
        Staff s;
        // The placeholder :b appears twice, so start and end get the same moment; the search looks
        // at the start.
        const QString ins = "insert into emp_leave(emp_id,cause,state,leave_date,resum_date) values(:e,:c,:s,:b,:b)";
        DM.insert(ins, {{":e", s.nurse}, {":c", "上月"}, {":s", 0}, {":b", "2026-11-30 23:00:00"}});
        DM.insert(ins, {{":e", s.nurse}, {":c", "月末"}, {":s", 0}, {":b", "2026-12-31 23:00:00"}});
        DM.insert(ins, {{":e", s.doctor}, {":c", "本日加班"}, {":s", 1}, {":b", "2026-12-17 18:00:00"}});
        auto w = openMenu<TFpeople_overtime>("请假/加班管理");
        w->range->choose(preset);
        // The text is typed and not selected, because the cases include a blank and a word that
        // the box does not offer.
        w->cb_state->setEditText(state);
        click([&] { w->sb_find->click(); });
        QStringList got = columnValues(w->grid(), "cause");
        got.sort();
        causes.sort();
        QCOMPARE(got, causes);
        // "刷新" lists every entry again.
        click([&] { w->refresh(); });
        // All three entries are back even after a search that had hidden some of them.
        QCOMPARE(w->grid()->rowCount(), 3);
    }

    // "删除" asks; No keeps the entry, Yes deletes it. An employee deleted
    // from the staff file leaves the entries, which drop out of the list.
    void leaveDeleteAndDeletedEmployee()
    {
        TestProgramDir dir;
        Staff s;
        const QString ins = "insert into emp_leave(emp_id,state,leave_date,resum_date) values(:e,0,'2026-12-01 08:00:00','2026-12-01 18:00:00')";
        DM.insert(ins, {{":e", s.nurse}});
        DM.insert(ins, {{":e", s.doctor}});
        auto w = openMenu<TFpeople_overtime>("请假/加班管理");
        ListGrid *g = w->grid();
        clickGridRow(g, 0);
        // The test does not assume which entry comes first. It remembers the name in the top row
        // and checks afterwards that the other one is left.
        const QString first = g->value(0, "namei").toString();
        MessageLog log;
        log.answers.enqueue(QMessageBox::No);
        click([&] { w->deleteRecord(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除此记录么?"});
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(w->result(), QString());
        click([&] { w->deleteRecord(); });
        QCOMPARE(w->result(), QStringLiteral("删除成功"));
        QCOMPARE(g->rowCount(), 1);
        QVERIFY(g->value(0, "namei").toString() != first);
        // One entry remains at this point, so the inner select yields a single employee id, that
        // of the person whose entry is still listed.
        DM.execute("delete from emp_base_info where id=(select emp_id from emp_leave)");
        click([&] { w->refresh(); });
        QCOMPARE(g->rowCount(), 0);
        // The list hides an entry whose employee is gone, but the row itself stays in emp_leave.
        QCOMPARE(DM.scalar("select count(*) from emp_leave").toInt(), 1);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its generated moc code has to be included below,
// after the class is complete.
ARDVALE_TEST_MAIN(TestStaffMoves)
#include "test_moves.moc"
