// Faults found by trying the administration windows, each driven through the
// real window: repeated changes of an operator, locking every administrator
// out, retyping a wrong old password, the row a popup menu or a key acts on,
// and numbers that arrive pasted.
#include "AdminTestUtil.h"
#include "admin/AdminShared.h"
#include "admin/BaseParameter.h"
#include "admin/Dictionary.h"
#include "admin/RightRole.h"
#include "admin/UpdatePswd.h"
#include "admin/User.h"
#include "core/Session.h"
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// Drives the operator, role, parameter, password and dictionary windows through their real widgets
// and compares what they show with what the database holds. The helpers at the top insert roles
// and operators, find rows and menu entries, and deliver right clicks. A test creates its program
// directory and message log first, seeds rows next, and opens the window after that, so the lists
// load the seeded data. Refusals are read from the recorded message boxes or, in the operator
// window, also from its status text.
TFuser *openUsers() { return openMenuDialog<TFuser>(QStringLiteral("操作员管理")); }

// Returns the id of the new row, which the callers pass on as an operator's role_id. The rights
// are stored as given, without a check of their length.
int addRole(const QString &name, const QString &rights)
{
    return int(DM.insert("insert into dict_role_right(name,allright) values(:n,:r)", {{":n", name}, {":r", rights}}));
}

// The name is derived from the code, so "a" becomes "姓名a", and the password is "pw", stored as
// lower-case MD5 hex. State 0 is an enabled operator and 1 a disabled one.
int addOp(const QString &code, int roleId, int state = 0)
{
    return int(DM.insert("insert into dict_op(op_code,name,passwd,role_id,state) values(:c,:n,:p,:r,:s)",
                         {{":c", code}, {":n", QStringLiteral("姓名") + code}, {":p", MD5Hex("pw").toLower()},
                          {":r", roleId}, {":s", state}}));
}

// A rights string with "1" at the given 1-based positions.
QString grant(const QList<int> &positions)
{
    // Position p lands at index p - 1, so grant({1, 2}) is "11" followed by 80 zeros. Positions
    // must lie between 1 and 82; 0 would index before the string.
    QString s(82, QLatin1Char('0'));
    for (int p : positions)
        s[p - 1] = QLatin1Char('1');
    return s;
}

// Gives the zero-based grid row, or -1 when the account is not in the role now listed. Column 1
// holds the account, and the whole text has to match.
int rowOfAccount(TFuser *w, const QString &account) { return gridColumn(w->sg_user, 1).indexOf(account); }

// A column name cannot be bound as a parameter, so it is put into the statement text, while the
// account is bound. Callers take an invalid result to mean that the operator no longer exists.
QVariant opValue(const QString &account, const char *column)
{
    return DM.scalar(QStringLiteral("select %1 from dict_op where op_code=:c").arg(QLatin1String(column)), {{":c", account}});
}

// A right click on a grid, as the window system delivers it: the context-menu event alone.
void rightClick(ListGrid *grid, const QPoint &pos)
{
    // No mouse press is sent, so a row can become chosen only through the handling of this event.
    // The position is in viewport coordinates, and sendEvent returns after the event has been
    // handled.
    QWidget *vp = grid->view()->viewport();
    QContextMenuEvent e(QContextMenuEvent::Mouse, pos, vp->mapToGlobal(pos));
    QApplication::sendEvent(vp, &e);
}
// The centre of the row's first visible cell, in the viewport coordinates that the click helpers
// expect. The row must be laid out in the view, or the rectangle is empty.
QPoint rowPoint(ListGrid *grid, int row)
{
    return grid->view()->visualRect(grid->model()->index(row, grid->visibleColumns().value(0))).center();
}
QAction *menuAction(QMenu *menu, const QString &text)
{
    // Entries are matched by their exact text, and the first match wins.
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
}

// Every test starts with its own TestProgramDir and builds its own rows, so none depends on
// another having run. Slots ending in _data fill the table for the slot of the same name, which Qt
// Test then runs once per row.
class TestAdminMends : public QObject
{
    Q_OBJECT
private slots:
    // ---- an operator changed twice, or changed out of the list ----

    void operatorChangedAgainIsSavedAgain()
    {
        TestProgramDir dir;
        MessageLog log;
        const int nurses = addRole(QStringLiteral("护理"), QString(82, '1'));
        addOp("a", nurses);
        // The id is kept because the row is later deleted directly in the database, without the
        // window knowing.
        const int b = addOp("b", nurses);
        TFuser *w = openUsers();
        chooseListItem(w->Lv_role, QStringLiteral("护理"));
        clickCell(w->sg_user, 1);
        // The blanks around the text are deliberate: the form must come back with the trimmed
        // text, which shows that it was reloaded after saving.
        w->Memo1->setPlainText(QStringLiteral(" 一 "));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("修改成功"));
        // The row stays chosen, and the form shows what was stored.
        QCOMPARE(w->currentRow(), 2);
        QCOMPARE(w->sg_user->currentRow(), 1);
        QCOMPARE(w->Edit1->text(), QStringLiteral("b"));
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("一"));

        // The row is not clicked again, so this second change works only if the first save left b
        // chosen.
        w->Memo1->setPlainText(QStringLiteral("二"));
        w->Edit2->setText(QStringLiteral("新名"));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("修改成功"));
        QCOMPARE(opValue("b", "remark").toString(), QStringLiteral("二"));
        QCOMPARE(opValue("b", "name").toString(), QStringLiteral("新名"));
        QCOMPARE(gridColumn(w->sg_user, 2).at(1), QStringLiteral("新名"));

        // Deleted elsewhere meanwhile: the change saves nothing and says so.
        DM.execute("delete from dict_op where id=:id", {{":id", b}});
        // The grid still lists b at this point; the window learns that the row is gone when it
        // tries to save.
        w->Memo1->setPlainText(QStringLiteral("三"));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("修改失败，该操作员已不存在"));
        // After the failed save the choice is dropped, the form emptied and the list reloaded,
        // leaving just a.
        QCOMPARE(w->currentRow(), 0);
        QCOMPARE(w->Edit1->text(), QString());
        QCOMPARE(gridColumn(w->sg_user, 1), QStringList{"a"});
        // Another press with nothing chosen saves nothing and claims nothing.
        w->Edit1->setText("a");
        // The form now names an existing account although no row is chosen. A save that went by
        // the account text instead of the chosen row would rename a to "x".
        w->Edit2->setText("x");
        QVERIFY(click([&] { w->bt_modify->click(); }));
        // The text of the previous failure must be cleared too, or it would seem to belong to this
        // press.
        QCOMPARE(w->statusResult(), QString());
        QCOMPARE(opValue("a", "name").toString(), QStringLiteral("姓名a"));
        // All outcomes in this test are reported in the status text, so no box may have appeared.
        QVERIFY(log.boxes.isEmpty());
    }

    void operatorMovedToAnotherRoleLeavesNothingChosen()
    {
        TestProgramDir dir;
        MessageLog log;
        const int nurses = addRole(QStringLiteral("护理"), QString(82, '1'));
        addOp("a", nurses);
        TFuser *w = openUsers();
        chooseListItem(w->Lv_role, QStringLiteral("护理"));
        clickCell(w->sg_user, 0);
        // The list keeps showing the old role, so the operator drops out of it once the change is
        // saved.
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("系统管理员")));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("修改成功"));
        // Role 1 is the administrators' role that a new program directory already contains.
        QCOMPARE(opValue("a", "role_id").toInt(), 1);
        QCOMPARE(w->sg_user->rowCount(), 0);
        // With the row gone, the choice and the form must be empty, or the next press would act on
        // an operator who is not in the list.
        QCOMPARE(w->currentRow(), 0);
        QCOMPARE(w->Edit1->text(), QString());
        QCOMPARE(w->Edit2->text(), QString());
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QString());
    }

    void keysChooseTheRowActedOn()
    {
        TestProgramDir dir;
        MessageLog log;
        const int nurses = addRole(QStringLiteral("护理"), QString(82, '1'));
        addOp("a", nurses);
        addOp("b", nurses);
        addOp("c", nurses);
        // Operators: the row reached with the keys fills the form and is the one changed.
        TFuser *w = openUsers();
        chooseListItem(w->Lv_role, QStringLiteral("护理"));
        clickCell(w->sg_user, 0);
        QTest::keyClick(w->sg_user->view(), Qt::Key_Down);
        QTest::keyClick(w->sg_user->view(), Qt::Key_Down);
        // Two steps down from grid row 0 reach grid row 2, which the window counts as 3.
        QCOMPARE(w->currentRow(), 3);
        QCOMPARE(w->Edit1->text(), QStringLiteral("c"));
        w->Memo1->setPlainText(QStringLiteral("键盘"));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(opValue("c", "remark").toString(), QStringLiteral("键盘"));
        // Operator a was the one clicked with the mouse, so a remark here would mean that the keys
        // moved the highlight but not the choice.
        QCOMPARE(opValue("a", "remark").toString(), QString());

        // Roles: the role reached with the keys shows its name and rights, and is the one updated.
        const int other = addRole(QStringLiteral("后勤"), grant({1, 2}));
        auto *roles = openMenuDialog<TFright_role>(QStringLiteral("角色权限管理"));
        clickCell(roles->q_role, 0);
        QCOMPARE(roles->currentRoleId(), 1);
        // Ctrl+End jumps to the last row, where the newly added role is expected.
        QTest::keyClick(roles->q_role->view(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(roles->currentRoleId(), other);
        QCOMPARE(roles->rolename->text(), QStringLiteral("后勤"));
        QCOMPARE(roles->rightsFromTree(), grant({1, 2}));
        // A click on the chosen role shows it again as stored.
        roles->node(5)->setCheckState(0, Qt::Checked);
        roles->rolename->setText(QStringLiteral("改了"));
        // The row is already current, so the click brings no change of row; the reload has to come
        // from the click itself.
        clickCell(roles->q_role, roles->q_role->currentRow());
        QCOMPARE(roles->rolename->text(), QStringLiteral("后勤"));
        QCOMPARE(roles->rightsFromTree(), grant({1, 2}));
        // Nodes count from 0 and rights positions from 1, so node 2 is position 3 and the stored
        // rights become grant({1, 2, 3}). The discarded tick on node 5 would have shown up as
        // position 6.
        roles->node(2)->setCheckState(0, Qt::Checked);
        QVERIFY(click([&] { roles->bt_update->click(); }));
        QCOMPARE(DM.scalar("select allright from dict_role_right where id=:id", {{":id", other}}).toString(), grant({1, 2, 3}));
        // Role 1 was clicked first and must keep its full rights.
        QCOMPARE(DM.scalar("select allright from dict_role_right where id=1").toString(), QString(82, '1'));

        // Parameters: the row reached with the keys fills the fields.
        auto *params = openMenuDialog<TFbaseparameter>(QStringLiteral("系统参数维护"));
        clickCell(params->q_parameters, 0);
        QTest::keyClick(params->q_parameters->view(), Qt::Key_Down);
        const int id = params->q_parameters->value(1, "id").toInt();
        QCOMPARE(params->currentId(), id);
        QCOMPARE(params->edit1->text(), params->q_parameters->value(1, "remark").toString());
        // Unselected (Ctrl and a click), the row is no longer what "修改" acts on.
        QTableView *v = params->q_parameters->view();
        // A Ctrl click on a selected row takes it out of the selection, after which the grid
        // reports -1 as its current row.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(params->q_parameters, 1));
        QCOMPARE(params->q_parameters->currentRow(), -1);
        const QString before = DM.scalar("select value from dict_sysparam where id=:id", {{":id", id}}).toString();
        // The fields can still be edited with no row selected, so the value must be compared with
        // the one read just before.
        params->edit2->setText("77");
        log.clear();
        QVERIFY(click([&] { params->bt_modify->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("请先选择参数")});
        QCOMPARE(DM.scalar("select value from dict_sysparam where id=:id", {{":id", id}}).toString(), before);
    }

    // ---- nobody may lock the administrators out ----

    void administratorsCannotBeLockedOut_data()
    {
        QTest::addColumn<QString>("login");   // who is at the keyboard: "admin" or "helper"
        QTest::addColumn<QString>("others");  // further operators: "boss" (administrator), "boss-off" (disabled
                                              // administrator), "all" (empty rights), "norole" (no role row)
        QTest::addColumn<QString>("action");  // "disable", "delete", "demote", "untick-roles", "untick-system"
        QTest::addColumn<QString>("box");     // the refusal; empty: the change is made
        // Taken from the program's own function, so the rows below follow any change of its
        // wording.
        const QString last = Admin::lastAdministratorMessage();
        QTest::newRow("own account disabled") << "admin" << "boss" << "disable" << QStringLiteral("不能停用当前登录的操作员");
        QTest::newRow("own account deleted") << "admin" << "boss" << "delete" << QStringLiteral("不能删除当前登录的操作员");
        QTest::newRow("last administrator disabled") << "helper" << "" << "disable" << last;
        QTest::newRow("last administrator deleted") << "helper" << "" << "delete" << last;
        QTest::newRow("last administrator moved to a lesser role") << "helper" << "" << "demote" << last;
        // The second administrator exists but is disabled, so admin is still the last one who
        // counts.
        QTest::newRow("a disabled administrator does not count") << "helper" << "boss-off" << "disable" << last;
        // From here on the same actions go through, because someone else with full access remains.
        QTest::newRow("another administrator remains") << "helper" << "boss" << "disable" << "";
        QTest::newRow("another administrator remains: delete") << "helper" << "boss" << "delete" << "";
        QTest::newRow("an empty rights string sees everything") << "helper" << "all" << "disable" << "";
        QTest::newRow("a missing role sees everything") << "helper" << "norole" << "delete" << "";
        // Taking a right from the role affects all its members at once, so this guard has to work
        // in the role window as well as in the operator window.
        QTest::newRow("the last administrators' role loses 角色权限管理") << "admin" << "" << "untick-roles" << last;
        QTest::newRow("the last administrators' role loses 系统(&S)") << "admin" << "" << "untick-system" << last;
        QTest::newRow("a role change that leaves another administrator") << "admin" << "all" << "untick-roles" << "";
    }
    // Logs in as the row's user, tries the action on admin or on role 1, and expects either the
    // change or the single refusal box. Role changes finish in the first branch; the operator
    // window handles the rest.
    void administratorsCannotBeLockedOut()
    {
        QFETCH(QString, login);
        QFETCH(QString, others);
        QFETCH(QString, action);
        QFETCH(QString, box);
        TestProgramDir dir;
        MessageLog log;
        // The helper manages operators but not roles.
        addOperator("helper", "pw", grant({70, 71}));
        if (others == "boss" || others == "boss-off")
            addOp("boss", 1, others == "boss" ? 0 : 1);
        else if (others == "all")
            addOperator("all", "pw", QString(""));
        else if (others == "norole")
            addOperator("norole", "pw", QString());
        // Joins the id, name and rights of the roles into one string, so a change to any of them
        // shows up in a single comparison.
        const QString rolesBefore = DM.scalar("select group_concat(id||name||allright) from dict_role_right").toString();

        TFlogin session;
        session.show();
        // A real login is needed because the refusals about one's own account depend on who the
        // session belongs to.
        typeLogin(session, login, login == "admin" ? "admin" : "pw");
        QVERIFY(Session::isActive());
        QCOMPARE(Session::current().account, login);

        if (action.startsWith("untick")) {
            auto *w = openMenuDialog<TFright_role>(QStringLiteral("角色权限管理"));
            clickCell(w->q_role, w->rowOfRole(1));
            // Node 71 is position 72, role management, and node 69 is position 70, the system menu
            // above it. Losing either one closes the way to the role window.
            w->node(action == "untick-roles" ? 71 : 69)->setCheckState(0, Qt::Unchecked);
            QVERIFY(click([&] { w->bt_update->click(); }));
            QCOMPARE(log.texts(), QStringList{box.isEmpty() ? QStringLiteral("角色更新成功") : box});
            const QString stored = DM.scalar("select allright from dict_role_right where id=1").toString();
            // The rights must still be all ones exactly when a refusal was expected, so one
            // comparison covers both outcomes.
            QCOMPARE(stored == QString(82, '1'), !box.isEmpty());
            return;
        }

        TFuser *w = openUsers();
        chooseListItem(w->Lv_role, QStringLiteral("系统管理员"));
        const int row = rowOfAccount(w, "admin");
        QVERIFY(row >= 0);
        clickCell(w->sg_user, row);
        // Entry 1 of the box is the disabled state, stored as 1.
        if (action == "disable")
            w->ComboBox2->setCurrentIndex(1);
        // The helper's role lacks role management, so moving there would take admin out of the
        // administrators.
        if (action == "demote")
            w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("角色helper")));
        QVERIFY(click([&] { (action == "delete" ? w->bt_delete : w->bt_modify)->click(); }));
        // The rows that allow a change in this window either disable or delete, so a successful
        // modification is checked by state 1.
        if (box.isEmpty()) {
            QCOMPARE(w->statusResult(), action == "delete" ? QStringLiteral("删除成功") : QStringLiteral("修改成功"));
            if (action == "delete")
                QVERIFY(!opValue("admin", "id").isValid());
            else
                QCOMPARE(opValue("admin", "state").toInt(), 1);
            return;
        }
        // Refused before any question, and nothing changed.
        QCOMPARE(log.texts(), QStringList{box});
        QVERIFY(w->statusResult() != QStringLiteral("修改成功"));
        QCOMPARE(opValue("admin", "state").toInt(), 0);
        QCOMPARE(opValue("admin", "role_id").toInt(), 1);
        QCOMPARE(DM.scalar("select group_concat(id||name||allright) from dict_role_right").toString(), rolesBefore);
        // The administrator still logs in and reaches both windows.
        TFlogin again;
        again.show();
        typeLogin(again, "admin", "admin");
        QVERIFY(again.mainWindow());
        // These numbers are rights positions counted from 1: 71 is operator management and 72 role
        // management.
        QVERIFY(again.mainWindow()->isItemReachable(71));
        QVERIFY(again.mainWindow()->isItemReachable(72));
    }

    // ---- a wrong old password is ready to be typed over ----

    void wrongOldPasswordIsSelectedForRetyping()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        auto *d = openMenuDialog<TFupdatepswd>(QStringLiteral("修改密码"));
        d->activateWindow();
        // The focus and the selection are checked below, so the dialog has to be the active window
        // first.
        QVERIFY(QTest::qWaitForWindowActive(d));
        // Two letters of "admin" are swapped, as in a typing slip.
        QTest::keyClicks(d->Edit1, "admni");
        d->Edit2->setText("neu");
        d->Edit3->setText("neu");
        QVERIFY(click([&] { d->bt_ok->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("原密码不一致，请重新输入")});
        // Focus and selection are both needed: without the selection, the next keys would add to
        // the wrong password instead of replacing it.
        QCOMPARE(d->focusWidget(), d->Edit1);
        QCOMPARE(d->Edit1->selectedText(), QStringLiteral("admni"));
        // What is typed next replaces the wrong password.
        QTest::keyClicks(d->Edit1, "admin");
        QCOMPARE(d->Edit1->text(), QStringLiteral("admin"));
        log.clear();
        // The new password is not typed again, so success also shows that the refusal left both of
        // its fields filled.
        QVERIFY(click([&] { d->bt_ok->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("修改成功")});
    }

    // ---- a popup menu acts on the row it was opened on ----

    void rightClickChoosesItsRowFirst_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("operators") << "users";
        QTest::newRow("dictionary") << "dictionary";
    }
    // The branches below reduce both windows to a grid, a menu and two functions, so the same
    // steps then run on either. The grid needs at least three rows, since rows 0, 1 and 2 are
    // used.
    void rightClickChoosesItsRowFirst()
    {
        QFETCH(QString, window);
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        ListGrid *grid = nullptr;
        QMenu *menu = nullptr;
        std::function<QString()> chosen; // what the window's fields show as chosen
        // Asks the database, not the grid, whether the entry with this text still exists.
        std::function<bool(const QString &)> stored;
        QStringList texts;
        if (window == "users") {
            const int nurses = addRole(QStringLiteral("护理"), QString(82, '1'));
            for (const char *c : {"a", "b", "c"})
                addOp(QString::fromLatin1(c), nurses);
            TFuser *w = openUsers();
            chooseListItem(w->Lv_role, QStringLiteral("护理"));
            grid = w->sg_user;
            menu = w->PopupMenu1;
            chosen = [w] { return w->Edit1->text(); };
            stored = [](const QString &code) { return opValue(code, "id").isValid(); };
            // Read before anything is deleted, so the text of the removed row is still known
            // afterwards.
            texts = gridColumn(grid, 1);
        } else {
            auto *w = openMenuDialog<TFdictionary>(QStringLiteral("数据字典维护"));
            chooseListItem(w->Lv_cat, QStringLiteral("健康状况"));
            grid = w->sg_list;
            menu = w->PopupMenu1;
            // With no current row the grid is asked for the text of row -1, and the check further
            // down expects an empty string from that.
            chosen = [w] { return w->sg_list->text(w->sg_list->currentRow(), TFdictionary::ColName); };
            stored = [](const QString &name) {
                return DM.scalar("select 1 from dict_comm where cat_code='health' and name=:n", {{":n", name}}).isValid();
            };
            texts = gridColumn(grid, TFdictionary::ColName);
        }
        // Another row is chosen first. If the right click failed to move the choice to row 2, the
        // delete below would remove row 0.
        clickCell(grid, 0);
        QCOMPARE(chosen(), texts[0]);
        rightClick(grid, rowPoint(grid, 2));
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(chosen(), texts[2]);
        QVERIFY(menu->isVisible());
        // The menu is hidden and its action triggered directly, which must still act on the row
        // chosen when the menu opened.
        menu->hide();
        // "删除" of the menu deletes the row it was opened on, after its question.
        menuAction(menu, QStringLiteral("删除"))->trigger();
        // One box, and it is the question; the entry is gone afterwards, so the question was
        // answered with consent.
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
        QVERIFY(!stored(texts[2]));
        QVERIFY(stored(texts[0]) && stored(texts[1]));

        // Opened below the last row, it has no row to act on.
        log.clear();
        // Two pixels above the lower edge of the viewport, which is empty space as long as the
        // rows do not fill the grid.
        rightClick(grid, QPoint(5, grid->view()->viewport()->height() - 2));
        QCOMPARE(grid->currentRow(), -1);
        QCOMPARE(chosen(), QString());
        menu->hide();
        // With nothing chosen the delete must stop before its question, so the log stays empty.
        menuAction(menu, QStringLiteral("删除"))->trigger();
        QVERIFY(stored(texts[0]) && stored(texts[1]));
        QVERIFY(log.boxes.isEmpty());
    }

    // ---- numbers that arrive pasted ----

    void pastedNumbersAreCheckedWhole_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("saved");
        QTest::newRow("digits") << "elder_birth" << "15" << true;
        // The blanks do not make the number invalid, and they are stored along with it: the saved
        // value is compared with the pasted text as it stands.
        QTest::newRow("digits between blanks") << "elder_birth" << " 15 " << true;
        QTest::newRow("a letter after digits") << "elder_birth" << "12a" << false;
        // Unicode counts these characters as digits too, so a check by character class would let
        // them through.
        QTest::newRow("full-width digits") << "elder_birth" << QStringLiteral("１５") << false;
        QTest::newRow("a minus sign") << "leave_refund_day" << "-3" << false;
        // A floating-point conversion would read this as 1000, yet the text is not a plain whole
        // number.
        QTest::newRow("an exponent") << "area" << "1e3" << false;
        QTest::newRow("a fraction") << "building_area" << "1.5" << false;
        QTest::newRow("a thousands separator") << "fixed_property" << "1,000" << false;
        // The rule for numbers depends on the parameter: the same "12a" that is refused for
        // elder_birth is accepted here.
        QTest::newRow("a text parameter takes any text") << "company_name" << "12a" << true;
        QTest::newRow("a user's parameter takes any text") << "r_note" << "12a" << true;
    }
    void pastedNumbersAreCheckedWhole()
    {
        QFETCH(QString, key);
        QFETCH(QString, pasted);
        QFETCH(bool, saved);
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        // Stands for a parameter added by a user. It is inserted before the window opens, so that
        // the list contains it.
        DM.insert("insert into dict_sysparam(name,value,remark,comment,cat_id) values('r_note','x','备注项','c',2)");
        const QString before = DM.scalar("select value from dict_sysparam where name=:n", {{":n", key}}).toString();
        auto *w = openMenuDialog<TFbaseparameter>(QStringLiteral("系统参数维护"));
        const int id = DM.scalar("select id from dict_sysparam where name=:n", {{":n", key}}).toInt();
        clickCell(w->q_parameters, w->rowOfId(id));
        QCOMPARE(w->currentId(), id);
        w->Memo1->setPlainText(QStringLiteral("说明"));
        // Pasting delivers the text in one piece, past any filter that looks at single key
        // presses.
        QGuiApplication::clipboard()->setText(pasted);
        w->edit2->selectAll();
        w->edit2->paste();
        // The field takes the text unchanged, so the refusal has to come from the check made on
        // saving.
        QCOMPARE(w->edit2->text(), pasted);
        QVERIFY(click([&] { w->bt_modify->click(); }));
        const QString now = DM.scalar("select value from dict_sysparam where name=:n", {{":n", key}}).toString();
        // A saved change leaves one entry in the operation log and a refused one leaves none.
        const int logs = DM.scalar("select count(*) from sys_op_log where op_menu='系统参数'").toInt();
        if (saved) {
            // Success is silent in this window, so an empty log is the expected sign of it.
            QCOMPARE(log.texts(), QStringList{});
            QCOMPARE(now, pasted);
            QCOMPARE(logs, 1);
        } else {
            QCOMPARE(log.texts(), QStringList{QStringLiteral("值须为0到999999999之间的整数")});
            // The focus goes to the value field, ready for a correction, and the stored value is
            // untouched.
            QCOMPARE(w->focusWidget(), w->edit2);
            QCOMPARE(now, before);
            QCOMPARE(logs, 0);
        }
    }
};

ARDVALE_TEST_MAIN(TestAdminMends)
#include "test_admin_mends.moc"
