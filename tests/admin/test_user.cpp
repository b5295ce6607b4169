/*
 * Drives the operator window and the password dialog through their own widgets, then checks the
 * widgets, the message boxes caught by a MessageLog, and the database rows read back through DM.
 * The role, parameter and dictionary windows join in where a rule spans them, such as keeping one
 * working administrator. A typical test creates a TestProgramDir, seeds roles and operators, opens
 * a window by its menu text, chooses a role, then a row, and presses a button. That order matters:
 * choosing a role fills the grid, and choosing a row fills the form. Logins share one Session, so
 * the latest login is the current operator.
 */
#include "core/Session.h"
#include "AdminTestUtil.h"
#include "admin/AdminShared.h"
#include "admin/BaseParameter.h"
#include "admin/Dictionary.h"
#include "admin/RightRole.h"
#include "admin/UpdatePswd.h"
#include "admin/User.h"
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// The window is opened through its menu text, 操作员管理, while its own title reads 用户管理. Renaming the
// menu entry therefore breaks these tests even if the window itself is unchanged.
TFuser *openUsers() { return openMenuDialog<TFuser>(QStringLiteral("操作员管理")); }

// Returns the new row's id, which tests pass on as role_id. The default of 82 ones grants every
// right, so a test that needs a limited role must pass its own string. Id 1 already belongs to
// 系统管理员, so the first role added here gets 2.
int addRole(const QString &name, const QString &rights = QString(82, '1'))
{
    return int(DM.insert("insert into dict_role_right(name,allright) values(:n,:r)", {{":n", name}, {":r", rights}}));
}

// A rights string with "1" at the given 1-based positions.
QString grant(const QList<int> &positions)
{
    // Starts with nothing granted. Positions count from 1, as the main window's menu items do, so
    // grant({70, 71}) sets indexes 69 and 70. Positions must lie between 1 and 82.
    QString s(82, QLatin1Char('0'));
    for (int p : positions)
        s[p - 1] = QLatin1Char('1');
    return s;
}

// Gives a zero-based grid row, or -1 if the account is not among the operators of the role now
// listed. The match is exact, including case.
int rowOfAccount(TFuser *w, const QString &account) { return gridColumn(w->sg_user, 1).indexOf(account); }

// Reads one column of one operator by account. An invalid QVariant stands for "no such operator",
// and tests use that to prove a deletion.
QVariant opValue(const QString &account, const char *column)
{
    // A column name cannot be a bound parameter, so it is put into the text and must be a literal
    // from the test; the account is a value and is bound.
    return DM.scalar(QStringLiteral("select %1 from dict_op where op_code=:c").arg(QLatin1String(column)), {{":c", account}});
}

// A right click on a grid, as the window system delivers it: the context-menu event alone.
void rightClick(ListGrid *grid, const QPoint &pos)
{
    // The view's viewport receives the event, since that is the widget under the mouse in a scroll
    // area, and pos is in its coordinates. No mouse press comes first, so a row can become current
    // only through the handling of the context-menu event itself.
    QWidget *vp = grid->view()->viewport();
    QContextMenuEvent e(QContextMenuEvent::Mouse, pos, vp->mapToGlobal(pos));
    QApplication::sendEvent(vp, &e);
}
QPoint rowPoint(ListGrid *grid, int row)
{
    // Uses the first visible column, because a hidden one has no rectangle to click in. The result
    // is in viewport coordinates, as rightClick and QTest::mouseClick expect, and is useful only
    // while the row is scrolled into view.
    return grid->view()->visualRect(grid->model()->index(row, grid->visibleColumns().value(0))).center();
}
// Matches the whole text and returns nullptr if no action has it. Callers trigger the result
// directly, so a renamed menu entry ends in a crash rather than a failed comparison.
QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Writes the row directly, past the window's own checks, so tests can store values the form would
// not offer, such as state 5. Each operator gets the password "pw", stored as a lower-case MD5
// digest, and a name made from the code: "b" becomes 姓名b.
int addOp(const QString &code, int roleId, int state = 0, const QString &remark = QString())
{
    return int(DM.insert("insert into dict_op(op_code,name,passwd,role_id,state,remark) values(:c,:n,:p,:r,:s,:m)",
                         {{":c", code}, {":n", QStringLiteral("姓名") + code}, {":p", MD5Hex("pw").toLower()},
                          {":r", roleId}, {":s", state}, {":m", remark}}));
}

// Selects by making the item current, without a mouse event. The grid of operators then shows that
// role, so this has to come before chooseRow.
void chooseRole(TFuser *w, const QString &name)
{
    for (int i = 0; i < w->Lv_role->topLevelItemCount(); ++i)
        if (w->Lv_role->topLevelItem(i)->text(0) == name) {
            w->Lv_role->setCurrentItem(w->Lv_role->topLevelItem(i));
            return;
        }
    // QFAIL marks the running test as failed and ends this helper, leaving the role selection as
    // it was.
    QFAIL("role not listed");
}

// gridRow counts from 0, whereas TFuser::currentRow() counts from 1 and uses 0 for "nothing
// chosen": chooseRow(w, 0) leads to currentRow() == 1.
void chooseRow(TFuser *w, int gridRow) { clickCell(w->sg_user, gridRow); }

// The whole row for one account, or an empty record if there is none. A field of an empty record
// is an invalid QVariant, so op(code).value("id").isValid() tells whether the operator exists.
QSqlRecord op(const QString &code)
{
    const auto rows = DM.rows("select * from dict_op where op_code=:c", {{":c", code}});
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

// One key that types text, as a keyboard or an input method delivers it.
void typeKey(QWidget *w, int key, const QString &text)
{
    // The events are built by hand because the text need not belong to a key: 停 arrives with key
    // code 0, as from an input method, which QTest::keyClick cannot express from a plain key.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Opens the dialog for whoever is logged in; the tests that use it log in first, since the old
// password is checked against the session.
TFupdatepswd *openPassword() { return openMenuDialog<TFupdatepswd>(QStringLiteral("修改密码")); }

// Fills the three edits and presses OK, but checks nothing itself. A successful change closes the
// dialog, so a caller that wants a second change has to show it again first.
void changePassword(TFupdatepswd *d, const QString &oldPw, const QString &newPw, const QString &confirm)
{
    d->Edit1->setText(oldPw);
    d->Edit2->setText(newPw);
    d->Edit3->setText(confirm);
    click([&] { d->bt_ok->click(); });
}
}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Every test creates its own TestProgramDir before touching the database
// and relies on finding one role, 系统管理员 with id 1, and one operator, admin, so no test depends on
// what another stored.
class TestUser : public QObject
{
    Q_OBJECT
private slots:
    // Shows the window twice. The first showing pins titles, widths and empty choices; the second
    // proves that a role added in between is picked up while half-typed input is dropped.
    void showingResetsTheFieldsAndListsTheRoles()
    {
        TestProgramDir dir;
        const int nurses = addRole(QStringLiteral("护理"));
        addOp("n1", nurses);
        TFuser *w = openUsers();
        QCOMPARE(w->windowTitle(), QStringLiteral("用户管理"));
        QCOMPARE(w->Lv_role->headerItem()->text(0), QStringLiteral("           角色"));
        QStringList titles;
        for (int c = 0; c < 6; ++c)
            titles << gridTitle(w->sg_user, c);
        QCOMPARE(titles, (QStringList{"序号", "账号", "姓名", "状态", "备注", "ID"}));
        const int widths[] = {53, 76, 80, 64, 216, 64};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(w->sg_user->view()->columnWidth(c), widths[c]);
        // The built-in role plus the one just added. The combo holds the same two roles, with the
        // new one at index 1, and neither combo has a choice until a role or a row is picked.
        QCOMPARE(w->Lv_role->topLevelItemCount(), 2);
        QCOMPARE(w->ComboBox1->count(), 2);
        QCOMPARE(w->ComboBox1->itemText(1), QStringLiteral("护理"));
        QCOMPARE(w->ComboBox1->currentIndex(), -1);
        QCOMPARE(w->ComboBox2->currentIndex(), -1);
        QVERIFY(!w->ComboBox1->isEditable() && !w->ComboBox2->isEditable());
        QCOMPARE(w->Edit3->echoMode(), QLineEdit::Password);
        QCOMPARE(w->Edit4->echoMode(), QLineEdit::Password);

        chooseRole(w, QStringLiteral("护理"));
        chooseRow(w, 0);
        // Counted from 1, so this is the first grid row; after the second showing the value is 0,
        // meaning no row.
        QCOMPARE(w->currentRow(), 1);
        w->Edit3->setText("x");
        w->hide();
        // Added while the window is hidden, so only the refill at the next showing can raise the
        // combo from two entries to three.
        addRole(QStringLiteral("后勤"));
        w->show();
        // Fields emptied, combos emptied and refilled, no row chosen; the earlier rows stay.
        QCOMPARE(w->currentRow(), 0);
        QCOMPARE(w->Edit1->text(), QString());
        QCOMPARE(w->Edit3->text(), QString());
        QCOMPARE(w->ComboBox1->count(), 3);
        QCOMPARE(w->ComboBox1->currentIndex(), -1);
        QCOMPARE(w->ComboBox2->currentIndex(), -1);
        QCOMPARE(gridColumn(w->sg_user, 1), QStringList{"n1"});
    }

    // Follows the two steps of choosing. A role fills the grid, presets the role combo and clears
    // the form; a row then fills the form but leaves the role combo alone.
    void choosingARoleListsItsOperators()
    {
        TestProgramDir dir;
        const int nurses = addRole(QStringLiteral("护理"));
        const int a = addOp("a", nurses, 0, QStringLiteral("白班"));
        const int b = addOp("b", nurses, 1);
        const int c = addOp("c", nurses, 5); // neither active nor disabled: an empty state cell
        TFuser *w = openUsers();
        // Typed before the role is chosen, so the empty fields checked below prove that choosing a
        // role clears the form.
        w->Edit1->setText("typed");
        w->Memo1->setPlainText("typed");
        chooseRole(w, QStringLiteral("护理"));
        QCOMPARE(w->currentRoleId(), nurses);
        QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("护理"));
        QCOMPARE(w->Edit1->text(), QString());
        QCOMPARE(w->Memo1->toPlainText(), QString());
        // The first column is a running number and the last the database id, which is why one
        // counts 1, 2, 3 and the other is compared with the ids returned by addOp.
        QCOMPARE(gridColumn(w->sg_user, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(gridColumn(w->sg_user, 1), (QStringList{"a", "b", "c"}));
        QCOMPARE(gridColumn(w->sg_user, 2), (QStringList{QStringLiteral("姓名a"), QStringLiteral("姓名b"), QStringLiteral("姓名c")}));
        QCOMPARE(gridColumn(w->sg_user, 3), (QStringList{QStringLiteral("正常"), QStringLiteral("停用"), QString()}));
        QCOMPARE(gridColumn(w->sg_user, 4), (QStringList{QStringLiteral("白班"), QString(), QString()}));
        QCOMPARE(gridColumn(w->sg_user, 5), (QStringList{QString::number(a), QString::number(b), QString::number(c)}));

        // Choosing a row fills the fields; the password edits stay empty; the role combo keeps its choice.
        w->Edit3->setText("x");
        chooseRow(w, 1);
        QCOMPARE(w->Edit1->text(), QStringLiteral("b"));
        QCOMPARE(w->Edit2->text(), QStringLiteral("姓名b"));
        QCOMPARE(w->ComboBox2->currentText(), QStringLiteral("停用"));
        QCOMPARE(w->Edit3->text(), QString());
        // State 5 has no entry in the state combo. The combo must go to -1 instead of keeping 停用
        // from the row chosen just before.
        chooseRow(w, 2);
        QCOMPARE(w->ComboBox2->currentIndex(), -1);
        chooseRow(w, 0);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("白班"));
        QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("护理"));
    }

    // Each row types a character that begins an entry of the list. A plain QComboBox would jump to
    // that entry, so the rows cover a jump from no choice (-1) and from a choice already made (0).
    void combosTakeOnlyAChoiceFromTheirList_data()
    {
        QTest::addColumn<int>("combo"); // 1: the role combo, 2: the state combo
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        // QTest requires each value to have exactly the column's type, hence the int() around the
        // key constant.
        QTest::newRow("role: a role's first letter") << 1 << -1 << int(Qt::Key_K) << "k";
        QTest::newRow("role: first letter of another role") << 1 << 0 << int(Qt::Key_K) << "K";
        QTest::newRow("state: 停 of 停用") << 2 << -1 << 0 << QStringLiteral("停");
        QTest::newRow("state: 停 over 正常") << 2 << 0 << 0 << QStringLiteral("停");
    }
    void combosTakeOnlyAChoiceFromTheirList()
    {
        QFETCH(int, combo);
        QFETCH(int, startIndex);
        QFETCH(int, key);
        QFETCH(QString, text);
        TestProgramDir dir;
        // The new role sits at index 1, after 系统管理员, so typing K while index 0 is chosen would
        // have somewhere to jump to.
        addRole(QStringLiteral("Kitchen"));
        TFuser *w = openUsers();
        QComboBox *box = combo == 1 ? w->ComboBox1 : w->ComboBox2;
        // Set after opening the window, because a showing resets both combos to -1.
        box->setCurrentIndex(startIndex);
        box->setFocus();
        typeKey(box, key, text);
        QCOMPARE(box->currentIndex(), startIndex);
        QCOMPARE(box->currentText(), startIndex < 0 ? QString() : box->itemText(startIndex));
        // The list itself is still chosen from with the keys that type nothing.
        QTest::keyClick(box, Qt::Key_Down);
        // From -1 the Down key reaches 0, and from 0 it reaches 1; both lists have at least two
        // entries, so there is room to move.
        QCOMPARE(box->currentIndex(), startIndex + 1);
    }

    // stateIndex is the state combo's index, 0 for 正常 and 1 for 停用. systemMenuAgain matters only
    // if loginAgain is true, since a refused login has no main window to look at.
    void roleAndStateChangesApplyAtTheNextLogin_data()
    {
        QTest::addColumn<int>("stateIndex");
        QTest::addColumn<bool>("moveRole");
        QTest::addColumn<bool>("loginAgain");
        QTest::addColumn<bool>("systemMenuAgain");
        QTest::newRow("disabled") << 1 << false << false << false;
        QTest::newRow("moved to a role without 系统") << 0 << true << true << false;
        QTest::newRow("name only") << 0 << false << true << true;
    }
    // Keeps one session of the operator open while an administrator changes that operator, then
    // logs the operator in a second time. The open window must stay as it was, and the new login
    // must see the new name, role or state.
    void roleAndStateChangesApplyAtTheNextLogin()
    {
        QFETCH(int, stateIndex);
        QFETCH(bool, moveRole);
        QFETCH(bool, loginAgain);
        QFETCH(bool, systemMenuAgain);
        TestProgramDir dir;
        MessageLog log;
        QString noSystem(82, '1');
        // Clears positions 70 to 79, which are indexes 69 to 78. Position 70 is the 系统 menu
        // itself, the one asked about through menuAction(70).
        for (int pos = 70; pos <= 79; ++pos)
            noSystem[pos - 1] = '0';
        DM.insert("insert into dict_role_right(name,allright) values(:n,:r)", {{":n", QStringLiteral("护工组")}, {":r", noSystem}});
        addOp("clerk", 1);
        TFlogin session;
        session.show();
        typeLogin(session, "clerk", "pw");
        QVERIFY(session.mainWindow());
        // A starting point for the later checks: the clerk begins with role 1 and sees the system
        // menu, so a hidden menu after the second login can come only from the change.
        QVERIFY(session.mainWindow()->menuAction(70)->isVisible());

        // From here on the current operator is admin and no longer the clerk. This matters because
        // disabling the account one is logged in with is refused.
        auto admin = loginAsAdmin();
        TFuser *w = openUsers();
        chooseRole(w, QStringLiteral("系统管理员"));
        const int row = gridColumn(w->sg_user, 1).indexOf("clerk");
        QVERIFY(row >= 0);
        chooseRow(w, row);
        w->Edit2->setText(QStringLiteral("新名字"));
        if (moveRole)
            w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("护工组")));
        w->ComboBox2->setCurrentIndex(stateIndex);
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("修改成功"));

        // The session already open keeps what it had.
        QVERIFY(session.mainWindow()->menuAction(70)->isVisible());
        QCOMPARE(session.mainWindow()->statusText(1), QStringLiteral("姓名clerk"));

        // Drops what was logged so far, so the list compared below holds only messages from the
        // second login.
        log.clear();
        TFlogin next;
        next.show();
        typeLogin(next, "clerk", "pw");
        QCOMPARE(bool(next.mainWindow()), loginAgain);
        if (!loginAgain) {
            QCOMPARE(log.texts(), QStringList{QStringLiteral("用户名或密码不正确")});
            return;
        }
        QCOMPARE(Session::opName(), QStringLiteral("新名字"));
        QCOMPARE(next.mainWindow()->menuAction(70)->isVisible(), systemMenuAgain);
    }

    // The columns describe two channels: problems with a field go to the status text, a taken
    // account goes to a message box. The first three rows leave later fields wrong too, so they
    // fail if the order account, name, role, passwords changes.
    void addingChecksInOrder_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("role");
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no account, nothing else") << " " << "" << false << "a" << "b" << "账户名不能为空，请填写" << "" << "Edit1";
        QTest::newRow("no name") << "zz" << "  " << false << "a" << "b" << "姓名不能为空，请填写" << "" << "Edit2";
        QTest::newRow("no role") << "zz" << "张" << false << "a" << "b" << "角色不能为空，请选择" << "" << "ComboBox1";
        QTest::newRow("passwords differ") << "zz" << "张" << true << "a" << "b" << "两次输入的秘密不一致，请重新输入" << ""
                                          << "Edit3";
        // Both passwords agree here, so the check for a taken account is reached. The next row
        // shows that this check trims blanks and ignores case: " ADMIN " collides with admin.
        QTest::newRow("account taken") << "admin" << "张" << true << "a" << "a" << "" << "账号重复，请填写其他账号" << "Edit1";
        QTest::newRow("account taken, other case and blanks") << " ADMIN " << "张" << true << "" << "" << ""
                                                              << "账号重复，请填写其他账号" << "Edit1";
        // Blanks around each value are dropped before comparing and storing, so " pw" and "pw  "
        // count as equal and the digest of "pw" is stored.
        QTest::newRow("added") << " zz " << " 张三 " << true << " pw" << "pw  " << "添加成功" << "" << "";
    }
    void addingChecksInOrder()
    {
        QFETCH(QString, account);
        QFETCH(QString, name);
        QFETCH(bool, role);
        QFETCH(QString, pw);
        QFETCH(QString, pw2);
        QFETCH(QString, status);
        QFETCH(QString, box);
        QFETCH(QString, focus);
        TestProgramDir dir;
        MessageLog log;
        TFuser *w = openUsers();
        chooseRole(w, QStringLiteral("系统管理员"));
        // Choosing the role in the list has also preset the role combo, so the rows without a role
        // must clear it again.
        if (!role)
            w->ComboBox1->setCurrentIndex(-1);
        w->Edit1->setText(account);
        w->Edit2->setText(name);
        w->Edit3->setText(pw);
        w->Edit4->setText(pw2);
        w->Memo1->setPlainText(QStringLiteral("  新来的 "));
        // Takes the focus away from the edits first, so that the focus found afterwards was set by
        // the press of the button.
        w->setFocus();
        QVERIFY(click([&] { w->bt_add->click(); }));
        QCOMPARE(w->statusResult(), status);
        QCOMPARE(log.texts(), box.isEmpty() ? QStringList{} : QStringList{box});
        // The data rows are built before a window exists and can only name the widgets; this table
        // turns a name into the widget of the open window.
        const QHash<QString, QWidget *> fields = {
            {"Edit1", w->Edit1}, {"Edit2", w->Edit2}, {"ComboBox1", w->ComboBox1}, {"Edit3", w->Edit3}};
        if (!focus.isEmpty())
            QCOMPARE(w->focusWidget(), fields.value(focus));
        // Starts at 1 for admin. A refused add must leave it there, whatever message was shown.
        const int count = DM.scalar("select count(*) from dict_op").toInt();
        QCOMPARE(count, status == "添加成功" ? 2 : 1);
        if (status == "添加成功") {
            const QSqlRecord r = op("zz");
            QCOMPARE(r.value("name").toString(), QStringLiteral("张三"));
            QCOMPARE(r.value("passwd").toString(), MD5Hex("pw").toLower());
            QCOMPARE(r.value("role_id").toInt(), 1);
            QCOMPARE(r.value("state").toInt(), 0); // no state chosen: active
            QCOMPARE(r.value("remark").toString(), QStringLiteral("新来的"));
            QCOMPARE(gridColumn(w->sg_user, 1), (QStringList{"admin", "zz"}));
        }
    }

    // The role list and the role combo may differ: the list decides what the grid shows, the combo
    // decides where the new operator is stored.
    void addingWithStateAndToAnotherRole()
    {
        TestProgramDir dir;
        MessageLog log;
        const int nurses = addRole(QStringLiteral("护理"));
        TFuser *w = openUsers();
        chooseRole(w, QStringLiteral("系统管理员"));
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("护理")));
        w->ComboBox2->setCurrentIndex(1);
        w->Edit1->setText("off");
        w->Edit2->setText(QStringLiteral("停用者"));
        QVERIFY(click([&] { w->bt_add->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("添加成功"));
        QCOMPARE(op("off").value("state").toInt(), 1);
        QCOMPARE(op("off").value("role_id").toInt(), nurses);
        QCOMPARE(op("off").value("passwd").toString(), QString()); // empty password: the empty text
        // The grid still shows the role chosen in the role list.
        QCOMPARE(gridColumn(w->sg_user, 1), QStringList{"admin"});
        // A disabled operator cannot log in.
        TFlogin login;
        // The empty password matches what is stored, and an active operator can log in with one,
        // as passwordChangedTwiceThenEmptyAndLoggedInWithIt shows. The refusal therefore comes
        // from the disabled state.
        login.show();
        typeLogin(login, "off", "");
        QVERIFY(!login.mainWindow());
        QCOMPARE(log.lastText(), QStringLiteral("用户名或密码不正确"));
    }

    // Walks through the cases in the order in which the delete button decides them: nothing
    // chosen, the own account, the question answered with No, and the question agreed to.
    void deleting()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        // Listed after admin in the same role, so grid row 0 is the logged-in operator and row 1
        // is this one.
        const int other = addOp("other", 1);
        TFuser *w = openUsers();
        chooseRole(w, QStringLiteral("系统管理员"));

        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("没选中项，不能删除"));
        QCOMPARE(log.boxes.size(), 0);

        // The logged-in operator is refused before any question.
        chooseRow(w, 0);
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("不能删除当前登录的操作员")});
        QVERIFY(op("admin").value("id").isValid());

        // Another operator: asked first; No keeps it.
        log.clear();
        chooseRow(w, 1);
        // Answers have to be queued before the press, because the question is asked and answered
        // while the click is still being handled.
        log.answers.enqueue(QMessageBox::No);
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("确定要删除此记录么?")});
        QCOMPARE(log.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(DM.scalar("select count(*) from dict_op where id=:id", {{":id", other}}).toInt(), 1);

        // Pressed again without choosing the row, so answering No must have kept it chosen. No
        // answer is queued either, and the test relies on MessageLog then agreeing to the
        // question.
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(DM.scalar("select count(*) from dict_op where id=:id", {{":id", other}}).toInt(), 0);
        QCOMPARE(w->statusResult(), QStringLiteral("删除成功"));
        QCOMPARE(gridColumn(w->sg_user, 1), QStringList{"admin"});
        QCOMPARE(w->currentRow(), 0); // no row stays chosen after the reload
    }

    // The test always edits operator b, who starts with role 2 and state 1. Combo index 0 is 系统管理员
    // (id 1) and index 1 is 护理 (id 2), so the refused rows expect the stored values b, 2, 1 even
    // though the form held something else.
    void modifying_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("roleIndex"); // -1: no role in the combo
        QTest::addColumn<int>("stateIndex");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<int>("storedRole");
        QTest::addColumn<int>("storedState");
        QTest::newRow("account empty") << " " << "名" << 1 << 0 << "信息不完整，修改失败" << "" << "b" << 2 << 1;
        QTest::newRow("name empty") << "b" << " " << 1 << 0 << "信息不完整，修改失败" << "" << "b" << 2 << 1;
        QTest::newRow("no role") << "b" << "名" << -1 << 0 << "角色不能为空，请选择" << "" << "b" << 2 << 1;
        // Operator a exists, so "A" collides with it despite the different case.
        QTest::newRow("another operator's account") << "A" << "名" << 1 << 0 << "" << "账号重复，请填写其他账号" << "b" << 2 << 1;
        QTest::newRow("changed") << " b2 " << " 新名 " << 0 << 0 << "修改成功" << "" << "b2" << 1 << 0;
        // Two rules in one row: the check for a taken account must not count the operator's own
        // row, and a state combo without a choice keeps the stored state 1 instead of falling back
        // to 0.
        QTest::newRow("own account kept, no state chosen keeps the state") << "b" << "名" << 0 << -1 << "修改成功" << "" << "b"
                                                                          << 1 << 1;
    }
    void modifying()
    {
        QFETCH(QString, account);
        QFETCH(QString, name);
        QFETCH(int, roleIndex);
        QFETCH(int, stateIndex);
        QFETCH(QString, status);
        QFETCH(QString, box);
        QFETCH(QString, storedCode);
        QFETCH(int, storedRole);
        QFETCH(int, storedState);
        TestProgramDir dir;
        MessageLog log;
        const int nurses = addRole(QStringLiteral("护理"));
        // The data rows carry the role id 2 as a constant, so this stops the test early if the id
        // turns out differently.
        QCOMPARE(nurses, 2);
        addOp("a", nurses);
        const int b = addOp("b", nurses, 1);
        const QString pwBefore = DM.scalar("select passwd from dict_op where id=:id", {{":id", b}}).toString();
        TFuser *w = openUsers();
        chooseRole(w, QStringLiteral("护理"));
        chooseRow(w, 1);
        w->Edit1->setText(account);
        w->Edit2->setText(name);
        // Filled in on purpose: modifying ignores both password edits, and the stored digest is
        // compared with pwBefore below.
        w->Edit3->setText("new");
        w->Edit4->setText("new");
        w->ComboBox1->setCurrentIndex(roleIndex);
        w->ComboBox2->setCurrentIndex(stateIndex);
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), status);
        QCOMPARE(log.texts(), box.isEmpty() ? QStringList{} : QStringList{box});
        // Looked up by id because the account itself may have been changed. Fields are read by
        // position: 0 code, 1 name, 2 role, 3 state, 4 digest.
        const auto r = DM.rows("select op_code,name,role_id,state,passwd from dict_op where id=:id", {{":id", b}});
        QCOMPARE(r[0].value(0).toString(), storedCode);
        QCOMPARE(r[0].value(2).toInt(), storedRole);
        QCOMPARE(r[0].value(3).toInt(), storedState);
        QCOMPARE(r[0].value(4).toString(), pwBefore); // the password is never touched here
        if (status == "修改成功") {
            QCOMPARE(r[0].value(1).toString(), name == "名" ? QStringLiteral("名") : QStringLiteral("新名"));
            // The grid is reloaded for the role of the role list.
            QCOMPARE(gridColumn(w->sg_user, 1), storedRole == nurses ? (QStringList{"a", storedCode}) : QStringList{"a"});
        }
    }

    // Covers a press with no row, which does nothing and stays silent, and a press with a row but
    // no role, which is refused with a status text.
    void modifyingNeedsAChosenRow()
    {
        TestProgramDir dir;
        MessageLog log;
        const int nurses = addRole(QStringLiteral("护理"));
        const int a = addOp("a", nurses);
        TFuser *w = openUsers();
        chooseRole(w, QStringLiteral("护理"));
        w->Edit1->setText("changed");
        w->Edit2->setText("changed");
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QString());
        QCOMPARE(log.boxes.size(), 0);
        QCOMPARE(op("a").value("id").toInt(), a);

        // A row left from an earlier showing, picked before a role is chosen again:
        // the role combo is empty, and a role is required.
        w->hide();
        w->show();
        QCOMPARE(gridColumn(w->sg_user, 1), QStringList{"a"});
        chooseRow(w, 0);
        w->Edit2->setText(QStringLiteral("新名"));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("角色不能为空，请选择"));
        QCOMPARE(op("a").value("role_id").toInt(), nurses);
        QCOMPARE(op("a").value("name").toString(), QStringLiteral("姓名a"));
    }

    // Checks the order and texts of the entries, then triggers two of them and recognises the
    // buttons' handlers by the status text each leaves in an empty form.
    void popupMenuPressesTheButtons()
    {
        TestProgramDir dir;
        TFuser *w = openUsers();
        const auto actions = w->PopupMenu1->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("增加"));
        QCOMPARE(actions[1]->text(), QStringLiteral("删除"));
        QCOMPARE(actions[2]->text(), QStringLiteral("修改"));
        actions[1]->trigger();
        QCOMPARE(w->statusResult(), QStringLiteral("没选中项，不能删除"));
        actions[0]->trigger();
        QCOMPARE(w->statusResult(), QStringLiteral("账户名不能为空，请填写"));
    }

    // ---- password change ----

    void passwordChangeChecks_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("focus"); // 1..3: the edit that gets the focus; 0: the dialog closed
        QTest::newRow("wrong old password") << "admin1" << "x" << "x" << "原密码不一致，请重新输入" << 1;
        QTest::newRow("wrong old checked before the new ones") << "" << "x" << "y" << "原密码不一致，请重新输入" << 1;
        QTest::newRow("new and confirmation differ") << " admin " << "x" << "y" << "新密码与确认密码不一致，请重新输入" << 2;
        QTest::newRow("changed, blanks ignored") << "admin" << " 新密码 " << "新密码" << "修改成功" << 0;
    }
    void passwordChangeChecks()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, confirm);
        QFETCH(QString, box);
        QFETCH(int, focus);
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        TFupdatepswd *d = openPassword();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("修改密码"));
        changePassword(d, oldPw, newPw, confirm);
        QCOMPARE(log.texts(), QStringList{box});
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        // Read after the dialog has answered, so a refusal is checked against the database as well
        // as the message. The starting password of admin is "admin".
        const QString stored = op("admin").value("passwd").toString();
        if (focus == 0) {
            QVERIFY(!d->isVisible());
            QCOMPARE(stored, MD5Hex(QStringLiteral("新密码")).toLower());
            // The session has to take over the new digest, since the next change compares the old
            // password with it.
            QCOMPARE(Session::current().passwordDigest, stored);
        } else {
            QVERIFY(d->isVisible());
            QCOMPARE(stored, MD5Hex("admin").toLower());
            QCOMPARE(d->focusWidget(), focus == 1 ? d->Edit1 : d->Edit2);
        }
    }

    // Return steps from edit to edit and acts as OK only in the last one. If a default button
    // reacted to Return earlier, a message box would already have been logged after the second
    // edit.
    void passwordDialogKeysAndShowing()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        TFupdatepswd *d = openPassword();
        d->activateWindow();
        // Waits for the window to become active, so that focus is checked in a settled window and
        // not while it is still being shown.
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(d->focusWidget(), d->Edit1);
        for (QLineEdit *e : {d->Edit1, d->Edit2, d->Edit3})
            QCOMPARE(e->echoMode(), QLineEdit::Password);
        QTest::keyClicks(d->Edit1, "admin");
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        QCOMPARE(d->focusWidget(), d->Edit2);
        QTest::keyClicks(d->Edit2, "abc");
        QTest::keyClick(d->Edit2, Qt::Key_Return);
        QCOMPARE(d->focusWidget(), d->Edit3);
        QVERIFY(log.boxes.isEmpty()); // Enter never pressed a button on the way
        QTest::keyClicks(d->Edit3, "abc");
        click([&] { QTest::keyClick(d->Edit3, Qt::Key_Return); });
        QCOMPARE(log.texts(), QStringList{QStringLiteral("修改成功")});
        QCOMPARE(op("admin").value("passwd").toString(), MD5Hex("abc").toLower());

        // Each showing starts empty; "返回" closes without a change.
        d->show();
        QCOMPARE(d->Edit1->text(), QString());
        QCOMPARE(d->Edit2->text(), QString());
        QCOMPARE(d->Edit3->text(), QString());
        d->Edit1->setText("abc");
        d->bt_back->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(op("admin").value("passwd").toString(), MD5Hex("abc").toLower());
    }

    // Repeats the change within one login. The second change names "first" as the old password, so
    // it works only if the first one updated both the database and the session.
    void passwordChangedTwiceThenEmptyAndLoggedInWithIt()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        TFupdatepswd *d = openPassword();
        changePassword(d, "admin", "first", "first");
        d->show();
        changePassword(d, "first", "second", "second");
        d->show();
        // Blanks count as nothing, so "  " and "" agree. An empty password is stored as empty text
        // and not as the digest of an empty string, and the login below must accept it.
        changePassword(d, "second", "  ", "");
        QCOMPARE(log.texts(), (QStringList{"修改成功", "修改成功", "修改成功"}));
        QCOMPARE(op("admin").value("passwd").toString(), QString());
        TFlogin again;
        again.show();
        typeLogin(again, "admin", "");
        QVERIFY(again.mainWindow());
    }

    // The old password is compared with the session's digest, but the update also requires the
    // stored digest to be that one. Here "admin" passes the first check, no row matches the
    // second, and a report of success would be false.
    void passwordChangeSucceedsOnlyWhenARowChanged()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        // The password was changed elsewhere since this login.
        DM.execute("update dict_op set passwd=:p where op_code='admin'", {{":p", MD5Hex("elsewhere").toLower()}});
        TFupdatepswd *d = openPassword();
        changePassword(d, "admin", "mine", "mine");
        QCOMPARE(log.texts(), QStringList{QStringLiteral("修改失败，当前操作员的账号或密码已被更改")});
        QVERIFY(d->isVisible());
        // The session must keep its old digest, because nothing was stored.
        QCOMPARE(Session::current().passwordDigest, MD5Hex("admin").toLower());
        QCOMPARE(op("admin").value("passwd").toString(), MD5Hex("elsewhere").toLower());
    }

    // ---- an operator changed twice, or changed out of the list ----

    void operatorChangedAgainIsSavedAgain()
    {
        TestProgramDir dir;
        MessageLog log;
        const int nurses = addRole(QStringLiteral("护理"), QString(82, '1'));
        addOp("a", nurses);
        const int b = addOp("b", nurses);
        TFuser *w = openUsers();
        chooseListItem(w->Lv_role, QStringLiteral("护理"));
        clickCell(w->sg_user, 1);
        w->Memo1->setPlainText(QStringLiteral(" 一 "));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("修改成功"));
        // The row stays chosen, and the form shows what was stored.
        QCOMPARE(w->currentRow(), 2);
        QCOMPARE(w->sg_user->currentRow(), 1);
        QCOMPARE(w->Edit1->text(), QStringLiteral("b"));
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("一"));

        w->Memo1->setPlainText(QStringLiteral("二"));
        w->Edit2->setText(QStringLiteral("新名"));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("修改成功"));
        QCOMPARE(opValue("b", "remark").toString(), QStringLiteral("二"));
        QCOMPARE(opValue("b", "name").toString(), QStringLiteral("新名"));
        QCOMPARE(gridColumn(w->sg_user, 2).at(1), QStringLiteral("新名"));

        // Deleted elsewhere meanwhile: the change saves nothing and says so.
        DM.execute("delete from dict_op where id=:id", {{":id", b}});
        w->Memo1->setPlainText(QStringLiteral("三"));
        // The window still holds b as chosen, although its database row is gone. The update
        // matches nothing, so the list is reloaded and the choice dropped.
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("修改失败，该操作员已不存在"));
        QCOMPARE(w->currentRow(), 0);
        QCOMPARE(w->Edit1->text(), QString());
        QCOMPARE(gridColumn(w->sg_user, 1), QStringList{"a"});
        // Another press with nothing chosen saves nothing and claims nothing.
        w->Edit1->setText("a");
        w->Edit2->setText("x");
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QString());
        QCOMPARE(opValue("a", "name").toString(), QStringLiteral("姓名a"));
        QVERIFY(log.boxes.isEmpty());
    }

    // Once moved, the operator is no longer in the list for the chosen role. The choice and the
    // form must be cleared, or a second press would act on a row that is not shown.
    void operatorMovedToAnotherRoleLeavesNothingChosen()
    {
        TestProgramDir dir;
        MessageLog log;
        const int nurses = addRole(QStringLiteral("护理"), QString(82, '1'));
        addOp("a", nurses);
        TFuser *w = openUsers();
        chooseListItem(w->Lv_role, QStringLiteral("护理"));
        clickCell(w->sg_user, 0);
        w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("系统管理员")));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QStringLiteral("修改成功"));
        QCOMPARE(opValue("a", "role_id").toInt(), 1);
        // The operator was the only one in the role, so the reloaded grid is empty.
        QCOMPARE(w->sg_user->rowCount(), 0);
        QCOMPARE(w->currentRow(), 0);
        QCOMPARE(w->Edit1->text(), QString());
        QCOMPARE(w->Edit2->text(), QString());
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(w->statusResult(), QString());
    }

    // Checks in three windows that moving with the keys has the same effect as a click: the form,
    // and the record a button acts on, follow the current row.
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
        // Two steps down from grid row 0 reach row 2, which currentRow() reports as 3.
        QTest::keyClick(w->sg_user->view(), Qt::Key_Down);
        QTest::keyClick(w->sg_user->view(), Qt::Key_Down);
        QCOMPARE(w->currentRow(), 3);
        QCOMPARE(w->Edit1->text(), QStringLiteral("c"));
        w->Memo1->setPlainText(QStringLiteral("键盘"));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(opValue("c", "remark").toString(), QStringLiteral("键盘"));
        QCOMPARE(opValue("a", "remark").toString(), QString());

        // Roles: the role reached with the keys shows its name and rights, and is the one updated.
        const int other = addRole(QStringLiteral("后勤"), grant({1, 2}));
        auto *roles = openMenuDialog<TFright_role>(QStringLiteral("角色权限管理"));
        clickCell(roles->q_role, 0);
        QCOMPARE(roles->currentRoleId(), 1);
        // Ctrl+End goes to the last row, which is the role added a moment ago.
        QTest::keyClick(roles->q_role->view(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(roles->currentRoleId(), other);
        QCOMPARE(roles->rolename->text(), QStringLiteral("后勤"));
        QCOMPARE(roles->rightsFromTree(), grant({1, 2}));
        // A click on the chosen role shows it again as stored.
        roles->node(5)->setCheckState(0, Qt::Checked);
        roles->rolename->setText(QStringLiteral("改了"));
        clickCell(roles->q_role, roles->q_role->currentRow());
        QCOMPARE(roles->rolename->text(), QStringLiteral("后勤"));
        QCOMPARE(roles->rightsFromTree(), grant({1, 2}));
        // Tree nodes count from 0 and rights positions from 1, so ticking node 2 adds position 3
        // and turns grant({1, 2}) into grant({1, 2, 3}).
        roles->node(2)->setCheckState(0, Qt::Checked);
        QVERIFY(click([&] { roles->bt_update->click(); }));
        QCOMPARE(DM.scalar("select allright from dict_role_right where id=:id", {{":id", other}}).toString(), grant({1, 2, 3}));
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
        // A Ctrl+click on a selected row unselects it. The grid then reports -1, and 修改 must ask
        // for a parameter instead of saving to the row whose values are still in the fields.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(params->q_parameters, 1));
        QCOMPARE(params->q_parameters->currentRow(), -1);
        const QString before = DM.scalar("select value from dict_sysparam where id=:id", {{":id", id}}).toString();
        params->edit2->setText("77");
        // The role update above also logs a message box, which must not be counted with the one
        // expected here.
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
        const QString last = Admin::lastAdministratorMessage();
        QTest::newRow("own account disabled") << "admin" << "boss" << "disable" << QStringLiteral("不能停用当前登录的操作员");
        QTest::newRow("own account deleted") << "admin" << "boss" << "delete" << QStringLiteral("不能删除当前登录的操作员");
        QTest::newRow("last administrator disabled") << "helper" << "" << "disable" << last;
        QTest::newRow("last administrator deleted") << "helper" << "" << "delete" << last;
        QTest::newRow("last administrator moved to a lesser role") << "helper" << "" << "demote" << last;
        QTest::newRow("a disabled administrator does not count") << "helper" << "boss-off" << "disable" << last;
        QTest::newRow("another administrator remains") << "helper" << "boss" << "disable" << "";
        QTest::newRow("another administrator remains: delete") << "helper" << "boss" << "delete" << "";
        QTest::newRow("an empty rights string sees everything") << "helper" << "all" << "disable" << "";
        QTest::newRow("a missing role sees everything") << "helper" << "norole" << "delete" << "";
        QTest::newRow("the last administrators' role loses 角色权限管理") << "admin" << "" << "untick-roles" << last;
        QTest::newRow("the last administrators' role loses 系统(&S)") << "admin" << "" << "untick-system" << last;
        QTest::newRow("a role change that leaves another administrator") << "admin" << "all" << "untick-roles" << "";
    }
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
        // State 1 makes the boss disabled. The two special operators differ only in the last
        // argument: an empty string gives a role with empty rights, a null string gives no role
        // row.
        if (others == "boss" || others == "boss-off")
            addOp("boss", 1, others == "boss" ? 0 : 1);
        else if (others == "all")
            addOperator("all", "pw", QString(""));
        else if (others == "norole")
            addOperator("norole", "pw", QString());
        // All role rows joined into one string, to be compared after a refusal: one comparison
        // shows that no role was added, removed, renamed or given other rights.
        const QString rolesBefore = DM.scalar("select group_concat(id||name||allright) from dict_role_right").toString();

        TFlogin session;
        session.show();
        typeLogin(session, login, login == "admin" ? "admin" : "pw");
        QVERIFY(Session::isActive());
        QCOMPARE(Session::current().account, login);

        if (action.startsWith("untick")) {
            auto *w = openMenuDialog<TFright_role>(QStringLiteral("角色权限管理"));
            clickCell(w->q_role, w->rowOfRole(1));
            // Node 71 is position 72, the entry 角色权限管理, and node 69 is position 70, the 系统 menu.
            // Without the menu the entry below it cannot be reached, so both count as losing
            // access.
            w->node(action == "untick-roles" ? 71 : 69)->setCheckState(0, Qt::Unchecked);
            QVERIFY(click([&] { w->bt_update->click(); }));
            QCOMPARE(log.texts(), QStringList{box.isEmpty() ? QStringLiteral("角色更新成功") : box});
            const QString stored = DM.scalar("select allright from dict_role_right where id=1").toString();
            // The stored rights must be unchanged exactly when a refusal is expected, so one
            // comparison covers both outcomes.
            QCOMPARE(stored == QString(82, '1'), !box.isEmpty());
            return;
        }

        TFuser *w = openUsers();
        chooseListItem(w->Lv_role, QStringLiteral("系统管理员"));
        const int row = rowOfAccount(w, "admin");
        QVERIFY(row >= 0);
        clickCell(w->sg_user, row);
        if (action == "disable")
            w->ComboBox2->setCurrentIndex(1);
        // Moves admin to the helper's role, listed as 角色helper, which does not reach the role
        // window.
        if (action == "demote")
            w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("角色helper")));
        QVERIFY(click([&] { (action == "delete" ? w->bt_delete : w->bt_modify)->click(); }));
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
        // The status text is compared only loosely here, because the refusal is given in the
        // message box.
        QVERIFY(w->statusResult() != QStringLiteral("修改成功"));
        QCOMPARE(opValue("admin", "state").toInt(), 0);
        QCOMPARE(opValue("admin", "role_id").toInt(), 1);
        QCOMPARE(DM.scalar("select group_concat(id||name||allright) from dict_role_right").toString(), rolesBefore);
        // The administrator still logs in and reaches both windows.
        TFlogin again;
        again.show();
        typeLogin(again, "admin", "admin");
        QVERIFY(again.mainWindow());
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
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTest::keyClicks(d->Edit1, "admni");
        d->Edit2->setText("neu");
        d->Edit3->setText("neu");
        QVERIFY(click([&] { d->bt_ok->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("原密码不一致，请重新输入")});
        QCOMPARE(d->focusWidget(), d->Edit1);
        QCOMPARE(d->Edit1->selectedText(), QStringLiteral("admni"));
        // What is typed next replaces the wrong password.
        QTest::keyClicks(d->Edit1, "admin");
        QCOMPARE(d->Edit1->text(), QStringLiteral("admin"));
        log.clear();
        // The new password is not typed again: both edits must have kept "neu" through the refusal
        // for this press to succeed.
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
    // Runs the same steps on two windows. Row 0 is chosen by a click and the menu opened on row 2,
    // so a delete that used the earlier choice would remove the wrong row.
    void rightClickChoosesItsRowFirst()
    {
        QFETCH(QString, window);
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        ListGrid *grid = nullptr;
        QMenu *menu = nullptr;
        // The two windows have different classes and fields, so what differs is wrapped in
        // functions and the steps below are written once. The lambdas copy the pointer w, because
        // the variable itself ends with its block.
        std::function<QString()> chosen; // what the window's fields show as chosen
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
            texts = gridColumn(grid, 1);
        } else {
            auto *w = openMenuDialog<TFdictionary>(QStringLiteral("数据字典维护"));
            chooseListItem(w->Lv_cat, QStringLiteral("健康状况"));
            grid = w->sg_list;
            menu = w->PopupMenu1;
            // This window is judged by the grid's current row, so with no current row (-1) the
            // text must come back empty.
            chosen = [w] { return w->sg_list->text(w->sg_list->currentRow(), TFdictionary::ColName); };
            stored = [](const QString &name) {
                return DM.scalar("select 1 from dict_comm where cat_code='health' and name=:n", {{":n", name}}).isValid();
            };
            // Taken before anything is deleted, so that rows can still be named after the grid has
            // been reloaded. Both grids need at least three rows.
            texts = gridColumn(grid, TFdictionary::ColName);
        }
        clickCell(grid, 0);
        QCOMPARE(chosen(), texts[0]);
        rightClick(grid, rowPoint(grid, 2));
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(chosen(), texts[2]);
        // The event was sent synchronously, so this line is reached with the menu open only if the
        // menu is shown without waiting for a choice.
        QVERIFY(menu->isVisible());
        menu->hide();
        // "删除" of the menu deletes the row it was opened on, after its question.
        menuAction(menu, QStringLiteral("删除"))->trigger();
        // One box, the question itself. MessageLog agrees to it without a queued answer, so the
        // deletion goes through.
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
        QVERIFY(!stored(texts[2]));
        QVERIFY(stored(texts[0]) && stored(texts[1]));

        // Opened below the last row, it has no row to act on.
        log.clear();
        // Two pixels above the bottom edge of the viewport, which lies below the last row as long
        // as the rows do not fill it. Opening the menu there must clear the current row, not leave
        // the old one in place.
        rightClick(grid, QPoint(5, grid->view()->viewport()->height() - 2));
        QCOMPARE(grid->currentRow(), -1);
        QCOMPARE(chosen(), QString());
        menu->hide();
        menuAction(menu, QStringLiteral("删除"))->trigger();
        QVERIFY(stored(texts[0]) && stored(texts[1]));
        QVERIFY(log.boxes.isEmpty());
    }
};

// The test class is declared in a source file, so the code moc generates for it has to be included
// after the class, as the line below does.
ARDVALE_TEST_MAIN(TestUser)
#include "test_user.moc"
