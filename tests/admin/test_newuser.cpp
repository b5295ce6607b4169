/*
 * Follows the administration windows from the menu, the toolbar and the home-page links, and
 * checks who may open what. The first case is driven by a table and compares each menu entry's
 * window and rights check for the administrator and for an operator lacking that one right. The
 * second is a single story whose steps build on one another: a role, an operator in it, that
 * operator's login, a changed password and a new dictionary item. Modal windows block the call
 * that opens them, so callbacks are armed beforehand and have to close the window themselves. The
 * message log is cleared after each expected box, so that later checks see only new ones.
 */
#include "core/Session.h"
#include "AdminTestUtil.h"
#include "admin/BaseParameter.h"
#include "admin/CatName.h"
#include "admin/Dictionary.h"
#include "admin/RightRole.h"
#include "admin/UpdatePswd.h"
#include "admin/User.h"
#include "shell/MenuTable.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Runs an action and reports the class of the modal window it opened (closing it), or an empty text.
QString modalOpenedBy(const std::function<void()> &action)
{
    QString seen;
    // The action may block in a modal window's own event loop. Timer events are still delivered
    // there, so the timer can look at the window and close it from inside.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            seen = QString::fromLatin1(w->metaObject()->className());
            // The timer keeps ticking, so a window opened after this one is closed too and seen
            // then holds the class of the later one.
            w->close();
        }
    });
    timer.start(5);
    // When this returns without a window having appeared, seen is still empty, which the callers
    // take as "refused".
    action();
    return seen;
}

}

class TestNewUser : public QObject
{
    Q_OBJECT
private slots:
    void menuOpensTheKeptDialogsWithTheirRights_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("windowClass");
        // Tells whether the handler itself turns away an operator without the right. Rows with
        // false still open when run by caption, even though the item is out of reach in the menu.
        QTest::addColumn<bool>("rightsCheck");
        QTest::newRow("operators") << "操作员管理" << "TFuser" << true;
        QTest::newRow("roles") << "角色权限管理" << "TFright_role" << true;
        QTest::newRow("parameters") << "系统参数维护" << "TFbaseparameter" << true;
        QTest::newRow("password") << "修改密码" << "TFupdatepswd" << false;
        QTest::newRow("dictionary") << "数据字典维护" << "TFdictionary" << false;
        QTest::newRow("statistics upload") << "上报数据" << "TFclient" << true;
    }
    void menuOpensTheKeptDialogsWithTheirRights()
    {
        QFETCH(QString, caption);
        QFETCH(QString, windowClass);
        QFETCH(bool, rightsCheck);
        TestProgramDir dir;
        MessageLog log;
        const MenuItemDef *item = MenuTable::byCaption(caption);
        QCOMPARE(item->windowClass, windowClass);
        QCOMPARE(item->rightsCheck, rightsCheck);

        auto admin = loginAsAdmin();
        TFmain *m = admin->mainWindow();
        QVERIFY(m->menuAction(item->pos)->isEnabled());
        QCOMPARE(modalOpenedBy([&] { m->menuAction(item->pos)->trigger(); }), windowClass);
        // The dialog is still registered after being closed. The same pointer after the second
        // opening shows that it was reused and not built anew.
        QDialog *kept = WindowRegistry::existingModal(caption);
        QVERIFY(kept);
        QCOMPARE(modalOpenedBy([&] { m->runMenuCaption(caption); }), windowClass);
        QCOMPARE(WindowRegistry::existingModal(caption), kept);

        // A role without the item: only the handlers without a rights check still act.
        QString rights(82, '1');
        // Positions count from 1 and the string from 0, so the item at position 70 is governed by
        // character 69. The other 81 flags stay granted, which pins the refusal on this one.
        rights[item->pos - 1] = '0';
        addOperator("clerk", "pw", rights);
        TFlogin clerk;
        clerk.show();
        typeLogin(clerk, "clerk", "pw");
        QVERIFY(clerk.mainWindow());
        QVERIFY(!clerk.mainWindow()->isItemReachable(item->pos));
        // Runs the handler directly, past the menu: a row with a rights check opens nothing, the
        // others still open their window.
        QCOMPARE(modalOpenedBy([&] { clerk.mainWindow()->runMenuCaption(caption); }), rightsCheck ? QString() : windowClass);
        // The refusal is silent: no message box in any of the rows.
        QCOMPARE(log.boxes.size(), 0);
    }

    // The steps share one database and must stay in this order: the operator needs the role, the
    // last login needs the new password, and the dictionary is opened from that login.
    void newOperatorWithARestrictedRole()
    {
        TestProgramDir dir;
        MessageLog log;
        auto admin = loginAsAdmin();
        TFmain *m = admin->mainWindow();

        // 1. The administrator makes a role that sees everything but "系统(&S)" and "楼宇管理".
        whenModal<TFright_role>([&](TFright_role *roles) {
            // Everything is ticked first and the exceptions are cleared afterwards; the other way
            // round, ticking the top-level items would grant them again.
            for (int i = 0; i < roles->RzCheckTree1->topLevelItemCount(); ++i)
                roles->RzCheckTree1->topLevelItem(i)->setCheckState(0, Qt::Checked);
            roles->node(69)->setCheckState(0, Qt::Unchecked); // "系统(&S)"
            roles->node(66)->setCheckState(0, Qt::Unchecked); // "楼宇管理"
            roles->rolename->setText(QStringLiteral("护工组"));
            click([&] { roles->bt_add->click(); });
            // Without leaving the window here, the menu call that opened it would not return.
            roles->bt_exit->click();
        });
        m->runMenuCaption(QStringLiteral("角色权限管理"));
        QCOMPARE(log.boxes.size(), 0);
        const QString rights = DM.scalar("select allright from dict_role_right where name='护工组'").toString();
        QCOMPARE(rights.size(), 82);
        // Characters 69 to 78 are positions 70 to 79: the menu "系统(&S)" and the nine entries under
        // it, cleared by the single untick of node 69.
        QCOMPARE(rights.mid(69, 10), QString(10, '0'));
        QCOMPARE(rights[66], QChar('0'));
        // 10 for the system menu plus 1 for "楼宇管理" makes 11, so no other right was lost.
        QCOMPARE(rights.count('0'), 11);

        // 2. ... and an operator in it, through the toolbar button "操作员".
        QString status;
        whenModal<TFuser>([&](TFuser *users) {
            chooseListItem(users->Lv_role, QStringLiteral("护工组"));
            users->Edit1->setText("hg01");
            users->Edit2->setText(QStringLiteral("王护工"));
            users->Edit3->setText("123");
            users->Edit4->setText("123");
            click([&] { users->bt_add->click(); });
            // Copied while the window is open; the check follows after the toolbar click has
            // returned.
            status = users->statusResult();
            users->bt_exit->click();
        });
        m->toolButton(QStringLiteral("操作员"))->click();
        QCOMPARE(status, QStringLiteral("添加成功"));

        // 3. The new operator logs in and cannot reach the system items by any way.
        TFlogin nurseLogin;
        nurseLogin.show();
        typeLogin(nurseLogin, "hg01", "123");
        TFmain *n = nurseLogin.mainWindow();
        QVERIFY(n);
        QCOMPARE(Session::opName(), QStringLiteral("王护工"));
        QVERIFY(!n->menuAction(70)->isVisible());
        for (int pos = 71; pos <= 79; ++pos)
            QVERIFY2(!n->isItemReachable(pos), qPrintable(QString::number(pos)));
        // isVisibleTo() asks whether the button would show if the main window did, so the answer
        // does not depend on that window being on screen.
        QVERIFY(!n->toolButton(QStringLiteral("上报数据"))->isVisibleTo(n));
        QVERIFY(!n->toolButton(QStringLiteral("操作员"))->isVisibleTo(n));
        QVERIFY(n->toolButton(QStringLiteral("帮助文档"))->isVisibleTo(n));
        for (const char *caption : {"操作员管理", "角色权限管理", "系统参数维护"})
            QCOMPARE(modalOpenedBy([&] { n->runMenuCaption(QString::fromUtf8(caption)); }), QString());
        // click() also works on a hidden button, so hiding it is not enough; the handler has to
        // refuse as well.
        QCOMPARE(modalOpenedBy([&] { n->toolButton(QStringLiteral("操作员"))->click(); }), QString());
        // No home-page link leads into "系统(&S)"; the hidden "楼宇管理" link does nothing, a granted one works.
        for (const auto &kw : MenuTable::homeKeywords())
            if (const MenuItemDef *it = MenuTable::byCaption(kw.menuCaption))
                QVERIFY(it->parentPos != 70);
        QCOMPARE(modalOpenedBy([&] { n->dispatchHomeLink(QUrl(QStringLiteral("go/楼宇资料"))); }), QString());
        // Unlike the menu handlers, a refused home-page link tells the operator which right is
        // lacking.
        QCOMPARE(log.lastText(), QStringLiteral("您没有使用“楼宇管理”的权限"));
        log.clear();
        QCOMPARE(modalOpenedBy([&] { n->dispatchHomeLink(QUrl(QStringLiteral("go/房间资料"))); }), QStringLiteral("TFroom"));
        // The dictionary stays in reach: its menu is shown.
        QVERIFY(n->isItemReachable(61));

        // 4. The administrator changes the own password and logs in with the new one.
        TFlogin adminAgain;
        adminAgain.show();
        typeLogin(adminAgain, "admin", "admin");
        QVERIFY(adminAgain.mainWindow());
        whenModal<TFupdatepswd>([&](TFupdatepswd *pswd) {
            pswd->Edit1->setText("admin");
            pswd->Edit2->setText("Ardvale#2024");
            pswd->Edit3->setText("Ardvale#2024");
            click([&] { pswd->bt_ok->click(); });
            // A refused change leaves the window open, and the menu call below would then never
            // return.
            if (pswd->isVisible())
                pswd->close();
        });
        adminAgain.mainWindow()->runMenuCaption(QStringLiteral("修改密码"));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("修改成功")});
        log.clear();
        TFlogin oldPw;
        oldPw.show();
        typeLogin(oldPw, "admin", "admin");
        // No main window means that the login failed, so the old password has stopped working.
        QVERIFY(!oldPw.mainWindow());
        QCOMPARE(log.texts(), QStringList{QStringLiteral("用户名或密码不正确")});
        TFlogin newPw;
        newPw.show();
        typeLogin(newPw, "admin", "Ardvale#2024");
        QVERIFY(newPw.mainWindow());
        log.clear();

        // 5. A dictionary item added is in the list at once, and in what the other windows read.
        QStringList listed;
        whenModal<TFdictionary>([&](TFdictionary *dict) {
            chooseListItem(dict->Lv_cat, QStringLiteral("媒介渠道"));
            // Armed inside the outer callback and before bt_add is pressed, because the item
            // dialog opens on top of the dictionary window and blocks that click.
            whenModal([](QWidget *w2) {
                auto *item = qobject_cast<TFcatname *>(w2);
                QVERIFY(item);
                item->Edit1->setText(QStringLiteral("老年大学"));
                click([&] { item->bt_ok->click(); });
                if (item->isVisible())
                    item->close();
            });
            click([&] { dict->bt_add->click(); });
            // Read after the item dialog has closed and before the window does, so it shows the
            // list as the user would see it right after adding.
            listed = gridColumn(dict->sg_list, TFdictionary::ColName);
            dict->bt_exit->click();
        });
        newPw.mainWindow()->runMenuCaption(QStringLiteral("数据字典维护"));
        QVERIFY(listed.contains(QStringLiteral("老年大学")));
        QCOMPARE(listed.last(), QStringLiteral("老年大学"));
        // The highest ordernum in the category belongs to the new item, so sorting by that number
        // puts it last.
        QCOMPARE(DM.scalar("select name from dict_comm where cat_code='medium' order by ordernum desc limit 1").toString(),
                 QStringLiteral("老年大学"));
        QCOMPARE(log.boxes.size(), 0);
    }
};

// The macro supplies the program's entry point for this class; the moc include has to follow the
// class definition.
ARDVALE_TEST_MAIN(TestNewUser)
#include "test_newuser.moc"
