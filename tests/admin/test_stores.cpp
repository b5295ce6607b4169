// Every save of the administration windows is all or nothing: a failure at
// the save's last statement leaves every table as it was and announces
// nothing; the same save then succeeds.
#include "AdminTestUtil.h"
#include "GridHands.h"
#include "admin/BaseParameter.h"
#include "admin/CatName.h"
#include "admin/Dictionary.h"
#include "admin/OperatorStore.h"
#include "admin/ParameterStore.h"
#include "admin/RightRole.h"
#include "admin/UpdatePswd.h"
#include "admin/User.h"
#include "core/DataBus.h"
#include "core/Session.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

namespace {
// A rollback is only checked for the tables named here. A table that a save starts to write must
// be added, and it needs an id column because snapshot() sorts by it.
const QStringList kTables = {"dict_op", "dict_role_right", "dict_sysparam", "dict_comm", "sys_op_log"};

// Every row of every table the administration writes, as text.
QString snapshot()
{
    QString out;
    for (const QString &t : kTables) {
        out += t + QLatin1Char('\n');
        // The fixed order by id makes two snapshots comparable as plain text; without it,
        // unchanged tables could still give different strings.
        for (const QSqlRecord &r : DM.rows(QStringLiteral("select * from %1 order by id").arg(t))) {
            // Takes the columns by index, so new ones are covered without a change here. A null
            // and an empty string read the same in this text.
            for (int c = 0; c < r.count(); ++c)
                out += r.value(c).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}


// One save through its window: prepare() sets the window up (run once),
// save() presses the button, saved() checks the successful result.
struct Case
{
    std::function<void()> prepare;
    // Runs twice, first into the injected failure and then for real, so it must be repeatable
    // without running prepare() again.
    std::function<void()> save;
    // A failed check inside this function leaves only the function; the test is marked failed and
    // its remaining lines still run.
    std::function<void()> saved;
};
}

// One test body serves every window. The text in "which" chooses a Case by its prefix, and the
// steps after that are the same for all rows.
class TestAdminStores : public QObject
{
    Q_OBJECT
private slots:
    void saveIsAllOrNothing_data()
    {
        // The prefixes param, op and role choose the window; password stands alone, and anything
        // else goes to the dictionary. A new name must not begin with another window's prefix.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("armOn");  // the save's write
        QTest::addColumn<QString>("marker"); // the save's last statement, after its write
        QTest::addColumn<QString>("changedTable"); // the table the save announces
        // These saves write two tables. Failing the log insert shows whether the parameter written
        // just before it is taken back as well.
        QTest::newRow("parameter added, with its log row") << "param-add" << "insert into dict_sysparam" << "insert into sys_op_log" << "dict_sysparam";
        QTest::newRow("parameter changed, with its log row") << "param-modify" << "update dict_sysparam" << "insert into sys_op_log" << "dict_sysparam";
        QTest::newRow("parameter deleted, with its log row") << "param-delete" << "delete from dict_sysparam" << "insert into sys_op_log" << "dict_sysparam";
        // An operator's change is checked against the administrators after it is written.
        QTest::newRow("operator changed") << "op-modify" << "update dict_op" << "left join dict_role_right" << "dict_op";
        QTest::newRow("operator deleted") << "op-delete" << "delete from dict_op" << "left join dict_role_right" << "dict_op";
        // armOn is empty where the marker is itself the write to be failed, so there is no earlier
        // write to wait for.
        QTest::newRow("operator added") << "op-add" << "" << "insert into dict_op" << "dict_op";
        // The marker here is a query that runs after the update. Its failure must still undo the
        // rights already written.
        QTest::newRow("role rights updated") << "role-update" << "update dict_role_right" << "left join dict_role_right" << "dict_role_right";
        QTest::newRow("role added") << "role-add" << "" << "insert into dict_role_right" << "dict_role_right";
        QTest::newRow("role deleted") << "role-delete" << "" << "delete from dict_role_right" << "dict_role_right";
        QTest::newRow("password changed") << "password" << "" << "update dict_op set passwd" << "dict_op";
        QTest::newRow("dictionary item added") << "dict-add" << "" << "insert into dict_comm" << "dict_comm";
        QTest::newRow("dictionary item changed") << "dict-modify" << "" << "update dict_comm set [name]" << "dict_comm";
        QTest::newRow("dictionary item deleted") << "dict-delete" << "" << "delete from dict_comm" << "dict_comm";
        QTest::newRow("dictionary item moved") << "dict-move" << "" << "set ordernum" << "dict_comm";
    }
    void saveIsAllOrNothing()
    {
        QFETCH(QString, which);
        QFETCH(QString, armOn);
        QFETCH(QString, marker);
        QFETCH(QString, changedTable);
        TestProgramDir dir;
        MessageLog log;
        // The login supplies the operator for the log rows and the session whose password digest
        // the password case checks.
        auto admin = loginAsAdmin();
        const int nurses = int(DM.insert("insert into dict_role_right(name,allright) values('护理',:r)", {{":r", QString(82, '1')}}));
        // Gives the 护理 role an operator, whom the operator cases change or delete. The account n1
        // also differs from the n2 that op-add creates.
        const int other = int(DM.insert("insert into dict_op(op_code,name,passwd,role_id,state,remark) values('n1','护士甲','',:r,0,'旧')",
                                        {{":r", nurses}}));
        // No operator has this role, so the dialog's refusal to delete a role in use does not get
        // in the way of role-delete.
        const int spare = int(DM.insert("insert into dict_role_right(name,allright) values('临时','1')"));
        // cat_id 2 marks a user's own parameter. Built-in rows have 1, and the window refuses to
        // delete those.
        const int userParam = int(DM.insert("insert into dict_sysparam(name,value,remark,comment,cat_id) values('r_x','30','夜班补贴','',2)"));

        Case c;
        if (which.startsWith("param")) {
            auto *w = openMenuDialog<TFbaseparameter>(QStringLiteral("系统参数维护"));
            if (which == "param-add") {
                // The lambdas here capture by value because they run after this block has ended
                // and the local window pointer has gone out of scope.
                c.prepare = [=] {
                    w->edit1->setText(QStringLiteral("新参数"));
                    w->edit2->setText("5");
                    // With an explanation filled in, the window does not stop to ask whether it
                    // may be left empty.
                    w->Memo1->setPlainText(QStringLiteral("说明"));
                };
                c.save = [=] { w->bt_add->click(); };
                c.saved = [=] {
                    QVERIFY(ParameterStore::remarkTaken(QStringLiteral("新参数")));
                    QCOMPARE(DM.scalar("select content from sys_op_log order by id desc limit 1").toString(),
                             QStringLiteral("添加系统参数新参数"));
                };
            } else if (which == "param-modify") {
                c.prepare = [=] {
                    // The click comes first because it fills the edits from the row; text set
                    // before it would be overwritten.
                    clickCell(w->q_parameters, w->rowOfId(userParam));
                    w->edit2->setText("45");
                    w->Memo1->setPlainText(QStringLiteral("每班"));
                };
                c.save = [=] { w->bt_modify->click(); };
                c.saved = [=] {
                    QCOMPARE(DM.scalar("select value from dict_sysparam where id=:id", {{":id", userParam}}).toString(), "45");
                    // The log names the parameter by its remark, 夜班补贴, and not by its key r_x.
                    QCOMPARE(DM.scalar("select content from sys_op_log order by id desc limit 1").toString(),
                             QStringLiteral("修改系统参数夜班补贴"));
                };
            } else {
                c.prepare = [=] { clickCell(w->q_parameters, w->rowOfId(userParam)); };
                c.save = [=] { w->bt_delete->click(); };
                c.saved = [=] {
                    QVERIFY(!ParameterStore::load(userParam));
                    QCOMPARE(w->rowOfId(userParam), -1);
                };
            }
        } else if (which.startsWith("op")) {
            auto *w = openMenuDialog<TFuser>(QStringLiteral("操作员管理"));
            // Choosing the role lists its operators. 护士甲 is then in row 0, which the modify and
            // delete cases click.
            chooseListItem(w->Lv_role, QStringLiteral("护理"));
            if (which == "op-modify") {
                c.prepare = [=] {
                    clickCell(w->sg_user, 0);
                    w->Memo1->setPlainText(QStringLiteral("新备注"));
                    w->ComboBox2->setCurrentIndex(1);
                };
                c.save = [=] { w->bt_modify->click(); };
                c.saved = [=] {
                    // Joins both changed columns, so one comparison covers them: remark 新备注 and
                    // state 1 give 新备注1. The state was 0 before.
                    QCOMPARE(DM.scalar("select remark||state from dict_op where id=:id", {{":id", other}}).toString(),
                             QStringLiteral("新备注1"));
                    QCOMPARE(w->statusResult(), QStringLiteral("修改成功"));
                };
            } else if (which == "op-delete") {
                c.prepare = [=] { clickCell(w->sg_user, 0); };
                c.save = [=] { w->bt_delete->click(); };
                c.saved = [=] {
                    QVERIFY(!DM.scalar("select 1 from dict_op where id=:id", {{":id", other}}).isValid());
                    QCOMPARE(w->statusResult(), QStringLiteral("删除成功"));
                };
            } else {
                c.prepare = [=] {
                    w->Edit1->setText("n2");
                    w->Edit2->setText(QStringLiteral("护士乙"));
                };
                c.save = [=] { w->bt_add->click(); };
                c.saved = [=] {
                    QVERIFY(OperatorStore::accountTaken("n2"));
                    QCOMPARE(w->statusResult(), QStringLiteral("添加成功"));
                };
            }
        } else if (which.startsWith("role")) {
            auto *w = openMenuDialog<TFright_role>(QStringLiteral("角色权限管理"));
            if (which == "role-update") {
                c.prepare = [=] {
                    clickCell(w->q_role, w->rowOfRole(nurses));
                    // The role began with all 82 rights. Unticking the first top-level node also
                    // clears its eight children, hence the nine zeros expected at the start of the
                    // string.
                    w->node(0)->setCheckState(0, Qt::Unchecked);
                };
                c.save = [=] { w->bt_update->click(); };
                c.saved = [=] {
                    QCOMPARE(DM.scalar("select substr(allright,1,9) from dict_role_right where id=:id", {{":id", nurses}}).toString(),
                             QString(9, '0'));
                };
            } else if (which == "role-add") {
                c.prepare = [=] { w->rolename->setText(QStringLiteral("后勤")); };
                c.save = [=] { w->bt_add->click(); };
                c.saved = [=] { QVERIFY(OperatorStore::roleNameTaken(QStringLiteral("后勤"))); };
            } else {
                c.prepare = [=] { clickCell(w->q_role, w->rowOfRole(spare)); };
                c.save = [=] { w->bt_delete->click(); };
                c.saved = [=] { QCOMPARE(w->rowOfRole(spare), -1); };
            }
        } else if (which == "password") {
            auto *d = openMenuDialog<TFupdatepswd>(QStringLiteral("修改密码"));
            c.prepare = [=] {
                d->Edit1->setText("admin");
                d->Edit2->setText("neu");
                d->Edit3->setText("neu");
            };
            c.save = [=] { d->bt_ok->click(); };
            c.saved = [=] {
                QCOMPARE(DM.scalar("select passwd from dict_op where op_code='admin'").toString(), MD5Hex("neu").toLower());
                // The running session keeps its own copy of the digest, which has to change
                // together with the stored row.
                QCOMPARE(Session::current().passwordDigest, MD5Hex("neu").toLower());
            };
        } else {
            auto *w = openMenuDialog<TFdictionary>(QStringLiteral("数据字典维护"));
            chooseListItem(w->Lv_cat, QStringLiteral("健康状况"));
            // Row 1 is the second item. Its id is read now because a move or a delete changes
            // which item stands in that row.
            const int id = w->sg_list->value(1, "id").toInt();
            if (which == "dict-add" || which == "dict-modify") {
                c.prepare = [] {};
                c.save = [=] {
                    // Registered before the button is pressed, because the click opens a modal
                    // dialog and does not return until that dialog has closed.
                    whenModal([](QWidget *m) {
                        auto *d = qobject_cast<TFcatname *>(m);
                        if (!d)
                            return;
                        d->Edit1->setText(QStringLiteral("极差"));
                        click([&] { d->bt_ok->click(); });
                        // After the injected failure the name dialog is still open and must be
                        // cancelled, or the click would not return. After a successful save it has
                        // closed itself.
                        if (d->isVisible())
                            d->bt_cancel->click();
                    });
                    clickCell(w->sg_list, 1);
                    (which == "dict-add" ? w->bt_add : w->bt_modify)->click();
                };
                c.saved = [=] {
                    QVERIFY(gridColumn(w->sg_list, TFdictionary::ColName).contains(QStringLiteral("极差")));
                    // A count of exactly 1 also shows that the failed first attempt left no second
                    // row behind.
                    QCOMPARE(DM.scalar("select count(*) from dict_comm where name='极差'").toInt(), 1);
                };
            } else if (which == "dict-delete") {
                c.prepare = [=] { clickCell(w->sg_list, 1); };
                c.save = [=] { w->bt_delete->click(); };
                c.saved = [=] { QCOMPARE(rowWhere(w->sg_list, "id", id), -1); };
            } else {
                c.prepare = [] {};
                // Clicking the cell in the down column is the save itself, so this case has
                // nothing to prepare. The item goes from second to third place.
                c.save = [=] { clickCell(w->sg_list, 1, TFdictionary::ColDown); };
                c.saved = [=] {
                    QCOMPARE(DM.scalar("select ordernum from dict_comm where id=:id", {{":id", id}}).toInt(), 3);
                };
            }
        }

        // Runs once for both attempts, so what it typed or selected has to survive the failure for
        // the second attempt to succeed.
        c.prepare();
        const QString before = snapshot();
        // Created after prepare(), so that it counts only what the save itself announces.
        QSignalSpy announced(&DataBus::instance(), &DataBus::tableChanged);
        {
            // The first statement with the marker after the save's write fails.
            FailAt fail(marker, {.armOn = armOn, .once = true});
            click(c.save);
            // Without this check, a marker that matches no statement would show up below only as
            // an unexplained difference between snapshots.
            QVERIFY2(fail.fired, qPrintable(QStringLiteral("no statement with: ") + marker));
            // It was the last statement of the save: nothing but reading followed it.
            for (const QString &sql : fail.afterFailure)
                QVERIFY2(sql.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive), qPrintable(sql));
        }
        QCOMPARE(snapshot(), before);
        QCOMPARE(announced.count(), 0);
        // The failure must reach the user as a message box, not just be rolled back in silence.
        QVERIFY(log.texts().contains(QStringLiteral("injected failure")));

        // The same save, without the failure, goes through.
        log.clear();
        QVERIFY(click(c.save));
        c.saved();
        QVERIFY(snapshot() != before);
        QVERIFY(!announced.isEmpty());
        // Only the first announcement is compared; a save may announce further tables after it.
        QCOMPARE(announced.first().first().toString(), changedTable);
    }
};

ARDVALE_TEST_MAIN(TestAdminStores)
#include "test_stores.moc"
