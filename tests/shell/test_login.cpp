/*
 * Drives the login window as an operator would and checks what follows: where typing starts, who
 * is admitted, what is logged and which entries the opened main window offers. The usual path is a
 * fresh program folder, an operator with a password and a rights string, the login window shown,
 * typeLogin() for the attempt, and then a look at the message boxes, Session and the main window.
 * Locals go in reverse order, so the login window is destroyed before the folder it works in.
 * Session and DM are shared between slots, so state left in them can reach the next one.
 */
#include "core/Session.h"
#include "ShellFixture.h"
#include "shell/WindowRegistry.h"
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

namespace {
// The main window the login builds while it waits for input, if any.
TFmain *builtMain()
{
    // The search goes through the application's top-level windows because the login's own
    // mainWindow() stays null until a login is accepted.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<TFmain *>(w))
            return m;
    return nullptr;
}
} // namespace

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    // Shown with an empty account, typing starts there; shown again with an
    // account typed, it starts at the password.
    void focusStartsWhereTypingIsNeeded()
    {
        TestProgramDir dir;
        TFlogin w;
        w.show();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // check has to wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_COMPARE(QApplication::focusWidget(), w.Euser);
        w.Euser->setText(QStringLiteral("admin"));
        w.hide();
        w.show();
        // This asks the window for its own focus child, which does not depend on the window being
        // active again after the second show().
        QTRY_COMPARE(w.focusWidget(), w.Epswd);
    }

    // The loop counts from 1 so that i is also the number of boxes expected so far. After the
    // second attempt there are two boxes and no programEnd; the third brings the third box and the
    // single signal.
    void threeFailuresEndTheProgram()
    {
        TestProgramDir dir;
        MessageLog log;
        TFlogin w;
        QSignalSpy ended(&w, &TFlogin::programEnd);
        w.show();
        for (int i = 1; i <= 3; ++i) {
            typeLogin(w, "admin", "wrong");
            QCOMPARE(log.boxes.size(), i);
            QCOMPARE(log.boxes.last().text, QStringLiteral("用户名或密码不正确"));
            QCOMPARE(log.boxes.last().caption, QStringLiteral("提示"));
            QCOMPARE(ended.count(), i == 3 ? 1 : 0);
        }
        QVERIFY(!w.mainWindow());
    }

    // While the login waits for input the main window is built and laid
    // out, reading nothing from the database; an accepted login shows that
    // very window, and a login window closed without a login takes it along.
    void mainWindowIsBuiltWhileTheLoginWaits()
    {
        TestProgramDir dir;
        MessageLog log;
        QStringList statements;
        // The hook is set before the login window exists, so statements run by its constructor
        // would be recorded too.
        DM.setStatementHook([&](const QString &sql) { statements << sql; });
        // QPointer turns null when the window is destroyed, which is how the end of its life is
        // seen after the block.
        QPointer<TFmain> ready;
        {
            TFlogin w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_VERIFY(builtMain());
            ready = builtMain();
            // The main window has been found by now, so an empty list shows that building it ran
            // no statement through DM.
            QCOMPARE(statements, QStringList());
            QVERIFY(!ready->isVisible());
            QVERIFY(!w.mainWindow());
            // The hidden window already has the size of the usable screen area, so its layout is
            // done before it is shown.
            QCOMPARE(ready->size(), QGuiApplication::primaryScreen()->availableGeometry().size());
            // A failed login leaves it waiting; the accepted one shows it.
            typeLogin(w, "admin", "wrong");
            QVERIFY(!w.mainWindow());
            QCOMPARE(builtMain(), ready.data());
            typeLogin(w, "admin", "admin");
            // The hook refers to a local list, so it has to be removed before that list goes. It
            // is not needed any more, since an accepted login does read the database.
            DM.setStatementHook({});
            QCOMPARE(w.mainWindow(), ready.data());
            QVERIFY(ready->isVisible());
            QCOMPARE(ready->statusText(1), QStringLiteral("系统管理员"));
        }
        // The login window went with the block, and the main window it had shown went with it.
        QVERIFY(!ready);
        TFlogin closed;
        closed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&closed));
        QTRY_VERIFY(builtMain());
        ready = builtMain();
        closed.close();
        QVERIFY(closed.programEnded());
        QVERIFY(!closed.mainWindow());
        QVERIFY(ready); // kept until the login window itself goes
    }

    // The login window opens by growing from its centre; building the main
    // window meanwhile would stall that animation, so the build waits until
    // the window is whole, and is still done while the login waits.
    void mainWindowWaitsForTheOpeningAnimation()
    {
        TestProgramDir dir;
        TFlogin::setAnimated(true);
        // The switch is static and would reach the slots that follow. The guard turns it off even
        // when a failed check returns early.
        const auto flat = qScopeGuard([] { TFlogin::setAnimated(false); });
        TFlogin w;
        // Taken before show(), while the window still has its full size.
        const QSize whole = w.size();
        w.show();
        // Waits for a moment in the middle of the growth: visible, not yet whole, and wider than
        // the single pixel it may start from.
        QTRY_VERIFY(w.isVisible() && w.size() != whole && w.size().width() > 1);
        QVERIFY(!builtMain());
        QTRY_VERIFY(builtMain());
        // Compared as soon as the main window is found, so a build begun during the growth would
        // show up here as a smaller size.
        QCOMPARE(w.size(), whole);
        QVERIFY(!builtMain()->isVisible());
    }

    void successAfterTwoFailuresOpensMainWindowAndLogs()
    {
        TestProgramDir dir;
        MessageLog log;
        TFlogin w;
        QSignalSpy ended(&w, &TFlogin::programEnd);
        w.show();
        typeLogin(w, "admin", "x");
        typeLogin(w, "admin", "y");
        // A second of slack on either side keeps the comparison with the logged time from failing
        // on rounding.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // Blanks around the account and the password do not count; Enter in the
        // account moves on, Enter in the password logs in.
        w.Euser->clear();
        // keyClicks() adds to the text already in a field, so whatever the failed attempts left
        // has to go first.
        w.Epswd->clear();
        QTest::keyClicks(w.Euser, "  admin ");
        w.Euser->setFocus();
        QTest::keyClick(w.Euser, Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.Epswd);
        QTest::keyClicks(w.Epswd, " admin  ");
        click([&] { QTest::keyClick(w.Epswd, Qt::Key_Return); });
        // Two failures followed by a success stay below the limit of three, so the program goes
        // on.
        QCOMPARE(ended.count(), 0);
        QVERIFY(w.mainWindow());
        QVERIFY(w.mainWindow()->isVisible());
        QVERIFY(!w.isVisible());
        QCOMPARE(Session::opId(), 1);
        QCOMPARE(Session::opName(), QStringLiteral("系统管理员"));
        QCOMPARE(Session::current().roleId, 1);
        QCOMPARE(w.mainWindow()->statusText(1), QStringLiteral("系统管理员"));
        QCOMPARE(Session::current().account, QStringLiteral("admin"));
        // The password was typed with blanks around it, yet the digest is that of the bare
        // "admin", in lower case.
        QCOMPARE(Session::current().passwordDigest, MD5Hex("admin").toLower());

        const auto rows = DM.rows("select input_id,input_name,op_menu,content,input_date from sys_op_log");
        // One row in all: the two failed attempts before it wrote nothing to this log.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("input_id").toInt(), 1);
        QCOMPARE(rows[0].value("input_name").toString(), QStringLiteral("系统管理员"));
        QCOMPARE(rows[0].value("op_menu").toString(), QStringLiteral("登录"));
        QCOMPARE(rows[0].value("content").toString(), QStringLiteral("登录成功"));
        const QDateTime at = QDateTime::fromString(rows[0].value("input_date").toString(), "yyyy-MM-dd HH:mm:ss.zzz");
        QVERIFY(at >= before && at <= QDateTime::currentDateTime().addSecs(1));

        // Closing the main window ends the program.
        w.mainWindow()->close();
        QCOMPARE(ended.count(), 1);
    }

    // The log says "登录成功" only for a login that happened: when the role's
    // rights cannot be read, no session starts and no success is logged.
    void failedRightsReadLogsNoSuccess()
    {
        TestProgramDir dir;
        // An earlier slot may have left a session active, which would make the isActive() check
        // below fail for the wrong reason.
        Session::end();
        MessageLog log;
        FailAt fail(QStringLiteral("dict_role_right"),
                    FailOptions{.error = QStringLiteral("database disk image is malformed")});
        TFlogin w;
        w.show();
        typeLogin(w, "admin", "admin");
        fail.stop();
        QCOMPARE(log.texts(), QStringList{QStringLiteral("database disk image is malformed")});
        QVERIFY(!Session::isActive());
        // The window may have been built without being shown, so either no window or a hidden one
        // is accepted.
        QVERIFY(!w.mainWindow() || !w.mainWindow()->isVisible());
        QCOMPARE(DM.scalar("select count(*) from sys_op_log where content='登录成功'").toInt(), 0);
        // The same login goes through once the rights can be read.
        typeLogin(w, "admin", "admin");
        QVERIFY(Session::isActive());
        QCOMPARE(DM.scalar("select count(*) from sys_op_log where content='登录成功'").toInt(), 1);
    }

    // Each row creates an operator with the stored password and state, then types a password for
    // it. State 0 admits and state 1 refuses even the right password.
    void whoMayLogIn_data()
    {
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("empty password matches empty") << "" << 0 << "" << true;
        QTest::newRow("empty typed, stored set") << "pw" << 0 << "" << false;
        // Three blanks are trimmed to nothing, which equals the empty stored password.
        QTest::newRow("typed blanks only count as empty") << "" << 0 << "   " << true;
        QTest::newRow("disabled operator") << "pw" << 1 << "pw" << false;
        QTest::newRow("chinese password") << QStringLiteral("张三") << 0 << QStringLiteral("张三") << true;
        // QString::trimmed() also strips U+3000, so a login that relied on it would turn this text
        // into "pw" and admit the operator.
        QTest::newRow("full-width space is not a blank") << "pw" << 0 << QStringLiteral("pw\u3000") << false;
    }
    void whoMayLogIn()
    {
        QFETCH(QString, storedPassword);
        QFETCH(int, state);
        QFETCH(QString, typed);
        QFETCH(bool, admitted);
        TestProgramDir dir;
        MessageLog log;
        addOperator("nurse", storedPassword, QString(82, '1'), state);
        TFlogin w;
        w.show();
        typeLogin(w, "nurse", typed);
        QCOMPARE(bool(w.mainWindow()), admitted);
        QCOMPARE(log.boxes.size(), admitted ? 0 : 1);
        if (!admitted)
            QCOMPARE(log.lastText(), QStringLiteral("用户名或密码不正确"));
    }

    // An empty fileContent means that no file is written; the second row puts 4096 bytes there
    // that are not an SQLite database.
    void unusableDatabaseFailsEveryLoginWithoutEnding_data()
    {
        QTest::addColumn<QByteArray>("fileContent");
        QTest::newRow("no zadazu.mdb") << QByteArray();
        QTest::newRow("damaged zadazu.mdb") << QByteArray(4096, 'x');
    }
    void unusableDatabaseFailsEveryLoginWithoutEnding()
    {
        QFETCH(QByteArray, fileContent);
        TestProgramDir dir(false);
        if (!fileContent.isEmpty()) {
            QFile f(dir.file("zadazu.mdb"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fileContent);
        }
        MessageLog log;
        // Connecting reports its failure in one box. Each of the four logins below adds another,
        // which makes five.
        QVERIFY(!click([] { DM.connect(); }));
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, QStringLiteral("养老院管理系统"));
        TFlogin w;
        QSignalSpy ended(&w, &TFlogin::programEnd);
        w.show();
        for (int i = 0; i < 4; ++i)
            typeLogin(w, "admin", "admin");
        QCOMPARE(log.boxes.size(), 5);
        for (const auto &b : log.boxes)
            QCOMPARE(b.caption, QStringLiteral("养老院管理系统"));
        // Four attempts exceed the limit of three wrong passwords, but a database that cannot be
        // read is not counted as a wrong password.
        QCOMPARE(w.failures(), 0);
        QCOMPARE(ended.count(), 0);
        // Nothing was created or written in place of the file.
        QCOMPARE(QFileInfo::exists(dir.file("zadazu.mdb")), !fileContent.isEmpty());
        if (!fileContent.isEmpty())
            QCOMPARE(QFileInfo(dir.file("zadazu.mdb")).size(), qint64(fileContent.size()));
    }

    // Positions in the lists count from 1 and the characters of the string from 0, so hide62[61]
    // hides position 62. A null or empty string hides nothing, while a string of 40 characters
    // hides position 41 and up. Each row names 31 and 62 in one of its lists, because the toolbar
    // and home page checks are derived from them.
    void rightsStrings_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("hidden");
        QString hide62(82, '1');
        hide62[61] = '0';
        QString hide31(82, '1');
        hide31[30] = 'x'; // anything but "1" hides
        QTest::newRow("no rights row") << QString() << QList<int>{1, 31, 62, 82} << QList<int>{};
        QTest::newRow("empty string") << QString("") << QList<int>{1, 31, 62, 82} << QList<int>{};
        QTest::newRow("shorter than the menu") << QString(40, '1') << QList<int>{1, 31, 40} << QList<int>{41, 62, 82};
        QTest::newRow("longer than the menu") << QString(120, '1') << QList<int>{1, 31, 62, 82} << QList<int>{};
        QTest::newRow("one item hidden") << hide62 << QList<int>{31, 60, 61, 63} << QList<int>{62};
        QTest::newRow("any other character hides") << hide31 << QList<int>{30, 32, 62} << QList<int>{31};
    }
    void rightsStrings()
    {
        QFETCH(QString, rights);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, hidden);
        TestProgramDir dir;
        MessageLog log;
        addOperator("clerk", "pw", rights);
        TFlogin w;
        w.show();
        typeLogin(w, "clerk", "pw");
        TFmain *m = w.mainWindow();
        QVERIFY(m);
        for (int pos : shown)
            QVERIFY2(m->menuAction(pos)->isVisible(), qPrintable(QString::number(pos)));
        for (int pos : hidden)
            QVERIFY2(!m->menuAction(pos)->isVisible(), qPrintable(QString::number(pos)));

        // The same rule through the menu, the toolbar and the home page.
        const bool feesShown = shown.contains(31);
        // isVisibleTo() leaves the state of the main window itself out of the answer and tells
        // whether the button was hidden.
        QCOMPARE(m->toolButton("交费管理")->isVisibleTo(m), feesShown);
        // click() works on a hidden button too, as long as it is enabled, so hiding the button is
        // not enough to pass the next check.
        m->toolButton("交费管理")->click();
        QCOMPARE(bool(m->tabWindow("交费")), feesShown);

        const bool monthlyShown = !hidden.contains(62);
        m->dispatchHomeLink(QUrl("data/月收费"));
        QCOMPARE(bool(m->tabWindow("月收费标准")), monthlyShown);
        m->menuAction(62)->trigger();
        QCOMPARE(bool(m->tabWindow("月收费标准")), monthlyShown);
    }

    // Position 70 is a top-level entry. Items 71 and 76 keep their own "1" and are still out of
    // reach, because the entry above them is hidden; their toolbar buttons go as well.
    void hiddenTopLevelMakesItsItemsUnreachable()
    {
        TestProgramDir dir;
        MessageLog log;
        QString rights(82, '1');
        rights[69] = '0'; // "系统(&S)"
        addOperator("clerk", "pw", rights);
        TFlogin w;
        w.show();
        typeLogin(w, "clerk", "pw");
        TFmain *m = w.mainWindow();
        QVERIFY(!m->menuAction(70)->isVisible());
        QVERIFY(!m->isItemReachable(71));
        QVERIFY(!m->isItemReachable(76));
        QVERIFY(!m->toolButton("上报数据")->isVisibleTo(m));
        QVERIFY(!m->toolButton("操作员")->isVisibleTo(m));
        // The help button stays, so the rule takes away single buttons and not the whole toolbar.
        QVERIFY(m->toolButton("帮助文档")->isVisibleTo(m));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after it or
// the program does not link.
ARDVALE_TEST_MAIN(TestLogin)
#include "test_login.moc"
