/*
 * Exercises the main window after a login: status bar, tab pages, home page links, exit, about
 * box, help, and backup and restore of the database. A slot makes a program folder, logs in
 * through loginAsAdmin() or an operator of its own, and acts through menu positions, toolbar
 * captions or link addresses. WindowWatch tells which windows were shown, MessageLog which boxes
 * appeared, and FileAnswers supplies the paths a file dialog would return. Answers and paths have
 * to be queued before the action that asks for them. The login object owns the main window, so it
 * is kept for the whole slot.
 */
#include "ShellFixture.h"
#include "shell/About.h"
#include "shell/BackupRestore.h"
#include "shell/MenuTable.h"
#include "shell/WindowRegistry.h"
#include "core/Clock.h"
#include "masterdata/MonthCharge.h"
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QSystemTrayIcon>
#include <QPushButton>
#include <QSqlQuery>
#include <QDir>
#include "WindowWatch.h"


class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each slot and each data row, so a date set by one
    // of them does not carry over into the next.
    void init()
    {
        Clock::setFixed(QDateTime());
    }
    // Runs after a failed check as well, so the slots do not reset the clock themselves.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void statusBarShowsOperatorDateAndClock()
    {
        TestProgramDir dir;
        // The clock is set before the login, so the panels read this time whenever they are
        // filled. Hours, minutes and seconds are padded to two digits (09:03:07), the month and
        // day are not (1月5日).
        Clock::setFixed(QDateTime(QDate(2024, 1, 5), QTime(9, 3, 7)));
        auto w = loginAsAdmin();
        TFmain *m = w->mainWindow();
        QCOMPARE(m->statusText(0), QStringLiteral("用户名："));
        QCOMPARE(m->statusText(1), QStringLiteral("系统管理员"));
        QCOMPARE(m->statusText(3), QStringLiteral("09:03:07"));
        QCOMPARE(m->statusText(5), QStringLiteral("2024年1月5日 星期五"));
        QCOMPARE(m->statusText(6), QStringLiteral("农历："));
        QCOMPARE(m->pages()->tabText(0), QStringLiteral("首页"));
        // The home page loads just after the window's first showing.
        QTRY_VERIFY(m->homePage()->source().toLocalFile().endsWith("page/lc.html"));
        QVERIFY(m->homePage()->toPlainText().contains(QStringLiteral("咨询接待")));
    }

    // The first two rows lie on either side of a lunar new year: 1 February 2003 begins one, while
    // on 16 February 2026 the year is still 乙巳, though the calendar year has changed. Three blanks
    // stand before 正月 and one before 十二月, so the day lines up, a Chinese character being two
    // blanks wide. Dates outside the table give an empty panel.
    void lunarPanel_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("lunar");
        QTest::newRow("first day of a goat year") << QDate(2003, 2, 1) << QStringLiteral("癸未 羊年   正月初一");
        QTest::newRow("twelfth month") << QDate(2026, 2, 16) << QStringLiteral("乙巳 蛇年 十二月廿九");
        QTest::newRow("before the table") << QDate(1921, 2, 7) << QString();
        QTest::newRow("after the table") << QDate(2060, 1, 1) << QString();
    }
    void lunarPanel()
    {
        QFETCH(QDate, today);
        QFETCH(QString, lunar);
        TestProgramDir dir;
        Clock::setFixed(QDateTime(today, QTime(12, 0)));
        auto w = loginAsAdmin();
        QCOMPARE(w->mainWindow()->statusText(7), lunar);
        // The rest of the window works on a day the conversion does not cover.
        QVERIFY(!w->mainWindow()->statusText(5).isEmpty());
    }

    void tabPagesOpenHideAndClose()
    {
        TestProgramDir dir;
        auto w = loginAsAdmin();
        TFmain *m = w->mainWindow();
        // Created after the login, so the login and main windows are not among the windows it
        // reports.
        WindowWatch watch;
        // An empty caption opens nothing and gives false; a caption without a page is answered
        // with -1.
        QCOMPARE(m->OpenTabPage(QString()), false);
        QCOMPARE(m->FindTabPage(QStringLiteral("没有这一页")), -1);

        m->runMenuCaption(QStringLiteral("月收费标准设定"));
        // The menu entry and its page have different captions: 月收费标准设定 opens the page 月收费标准.
        QWidget *first = m->tabWindow(QStringLiteral("月收费标准"));
        QVERIFY(first);
        // The home page at index 0 and the new page at index 1.
        QCOMPARE(m->pages()->count(), 2);
        QCOMPARE(m->pages()->currentIndex(), 1);
        QVERIFY(qobject_cast<TFmonth_charge *>(first));

        // A second opening brings the same page and window back.
        m->pages()->setCurrentIndex(0);
        m->runMenuCaption(QStringLiteral("月收费标准设定"));
        QCOMPARE(m->pages()->count(), 2);
        QCOMPARE(m->tabWindow(QStringLiteral("月收费标准")), first);
        // Still one window seen, so the second opening built nothing.
        QCOMPARE(watch.seen().size(), 1);

        // Double-click on the tabs hides the page and shows the home page; reopening restores it.
        emit m->pages()->tabBar()->tabBarDoubleClicked(1);
        QCOMPARE(m->pages()->currentIndex(), 0);
        QVERIFY(!m->pages()->isTabVisible(1));
        m->runMenuCaption(QStringLiteral("月收费标准设定"));
        QVERIFY(m->pages()->isTabVisible(1));
        QCOMPARE(m->tabWindow(QStringLiteral("月收费标准")), first);

        // A list window's own close hides its page the same way.
        TFmain::hideTabOf(first);
        QVERIFY(!m->pages()->isTabVisible(1));
        QCOMPARE(m->pages()->currentIndex(), 0);

        // The home page cannot be closed; another page closes and is rebuilt fresh.
        emit m->pages()->tabCloseRequested(0);
        QCOMPARE(m->pages()->count(), 2);
        // Closing, unlike hiding, destroys the window. The page count drops at once, but the
        // window may go later from the event loop, hence the QTRY_VERIFY.
        QPointer<QWidget> gone = first;
        emit m->pages()->tabCloseRequested(1);
        QCOMPARE(m->pages()->count(), 1);
        QTRY_VERIFY(!gone);
        m->runMenuCaption(QStringLiteral("月收费标准设定"));
        QVERIFY(m->tabWindow(QStringLiteral("月收费标准")));
        // The second window seen is the one built anew after the close.
        QCOMPARE(watch.seen().size(), 2);
    }

    void homeLinksRunEveryKeywordInTableOrder()
    {
        TestProgramDir dir;
        auto w = loginAsAdmin();
        TFmain *m = w->mainWindow();
        WindowWatch watch;
        // The address names 月收费 first, yet TFmansion opens first: the order comes from the keyword
        // table, not from the address.
        QVERIFY(m->dispatchHomeLink(QUrl(QStringLiteral("x/月收费/楼宇资料"))));
        QCOMPARE(watch.seen(), (QStringList{"TFmansion", "TFmonth_charge"}));
        // A kept dialog is built once and shown each time.
        QVERIFY(m->dispatchHomeLink(QUrl(QStringLiteral("data/楼宇资料"))));
        // The watch records each showing, so the same kept dialog counts twice.
        QCOMPARE(watch.seen().count("TFmansion"), 2);

        // Keywords without an action still cancel the navigation.
        const QUrl before = m->homePage()->source();
        // The result true means that the link was handled and the browser must not follow it, even
        // though this keyword opens nothing.
        QVERIFY(m->dispatchHomeLink(QUrl(QStringLiteral("flow/预定床位"))));
        QCOMPARE(m->homePage()->source(), before);

        // An address without a keyword is followed.
        QFile other(dir.file("page/other.html"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("<html><body>other page</body></html>");
        other.close();
        // The result false means that no keyword matched and the browser went to the page.
        QVERIFY(!m->dispatchHomeLink(QUrl(QStringLiteral("other.html"))));
        QVERIFY(m->homePage()->source().toLocalFile().endsWith("page/other.html"));
    }

    void homePageOpensAfreshOnEachShowing()
    {
        TestProgramDir dir;
        auto w = loginAsAdmin();
        TFmain *m = w->mainWindow();
        QFile other(dir.file("page/other.html"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("<html><body>other page</body></html>");
        other.close();
        QVERIFY(!m->dispatchHomeLink(QUrl(QStringLiteral("other.html"))));
        QVERIFY(m->homePage()->source().toLocalFile().endsWith("page/other.html"));
        // Hidden and shown again, as the tray icon does it: the home page is back.
        m->hide();
        m->showMaximized();
        // Checked without waiting, unlike the first loading after a login: the home page has to be
        // back when showMaximized() returns.
        QVERIFY(m->homePage()->source().toLocalFile().endsWith("page/lc.html"));
        QVERIFY(m->homePage()->toPlainText().contains(QStringLiteral("咨询接待")));
    }

    void boxCaptionsReachTheDesktopAsGiven()
    {
        // A display name set on the application is appended by the desktop
        // platforms to every window title, so the box "提示" would read
        // "提示 — 养老院管理系统". None may be set; the program's own windows
        // carry its name in their titles.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        TestProgramDir dir;
        auto w = loginAsAdmin();
        QCOMPARE(w->windowTitle(), QStringLiteral("养老院管理系统"));
        QCOMPARE(w->mainWindow()->windowTitle(), QStringLiteral("养老院管理系统"));
    }

    void exitAsksFirst()
    {
        TestProgramDir dir;
        MessageLog log;
        auto w = loginAsAdmin();
        QSignalSpy ended(w.get(), &TFlogin::programEnd);
        // Queued ahead of the click, because the question is answered while the click is still
        // being handled.
        log.answers.enqueue(QMessageBox::No);
        w->mainWindow()->toolButton(QStringLiteral("退出"))->click();
        QCOMPARE(log.lastText(), QStringLiteral("确定要退出吗?"));
        QCOMPARE(log.boxes.last().icon, QMessageBox::Question);
        QCOMPARE(ended.count(), 0);
        // The menu entry ends the program this time, with no refusal left in the queue.
        w->mainWindow()->menuAction(9)->trigger();
        QCOMPARE(ended.count(), 1);
    }

    void minimiseWithoutTrayKeepsTheWindowReachable()
    {
        TestProgramDir dir;
        auto w = loginAsAdmin();
        TFmain *m = w->mainWindow();
        // The slot is about a desktop without a tray. Where there is one, it stops here instead of
        // checking the other behaviour.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        m->showMinimized();
        QCoreApplication::processEvents();
        // A minimised window still counts as visible, a hidden one does not. Without a tray icon
        // nothing could bring a hidden window back.
        QVERIFY(m->isVisible());
    }

    void aboutBoxIsKept()
    {
        TestProgramDir dir;
        auto w = loginAsAdmin();
        // QPointer turns null if the box is deleted, so a new box built at the same address could
        // not pass for the kept one.
        QPointer<QWidget> seen[2];
        for (int i = 0; i < 2; ++i) {
            // The timer is started before the trigger because the modal box holds up the code that
            // opened it. The timer fires inside the box's own event loop, notes the box and closes
            // it through its button.
            QTimer::singleShot(0, [&seen, i] {
                QWidget *modal = QApplication::activeModalWidget();
                seen[i] = modal;
                if (modal) {
                    QCOMPARE(modal->windowTitle(), QStringLiteral("关于"));
                    modal->findChild<QPushButton *>()->click();
                }
            });
            w->mainWindow()->menuAction(81)->trigger();
        }
        QVERIFY(qobject_cast<TFabout *>(seen[0].data()));
        // Both openings showed one and the same object.
        QCOMPARE(seen[0].data(), seen[1].data());
    }

    void aboutLinkWithoutABrowserSaysSo()
    {
        TestProgramDir dir;
        MessageLog log;
        auto w = loginAsAdmin();
        // With one of these programs present the link would start a real browser and no message
        // would appear, so the slot is skipped.
        for (const char *browser : {"xdg-open", "google-chrome", "firefox", "mozilla", "opera"})
            if (!QStandardPaths::findExecutable(QString::fromLatin1(browser)).isEmpty())
                QSKIP("this machine has a browser");
        QVERIFY(runModal([&] { w->mainWindow()->menuAction(81)->trigger(); },
                         [&](QWidget *about) {
                             auto *address = about->findChild<QLabel *>(QStringLiteral("address"));
                             QVERIFY(address);
                             // Emitted by hand, as a click on the link would do.
                             emit address->linkActivated(QStringLiteral("https://ardvale.example.org/"));
                             about->findChild<QPushButton *>()->click();
                         }));
        QCOMPARE(log.boxes.size(), 1);
        QVERIFY2(log.lastText().startsWith(QStringLiteral("本机没有可以打开网页的浏览器")), qPrintable(log.lastText()));
        // The message carries the address, so the operator can still open it elsewhere.
        QVERIFY(log.lastText().contains(QStringLiteral("https://ardvale.example.org/")));
    }

    // A link is no menu: a window out of the operator's reach is named
    // instead of nothing happening.
    void homeLinkToAWindowOutOfReachSaysSo()
    {
        TestProgramDir dir;
        MessageLog log;
        QString rights(MenuTable::ItemCount, QLatin1Char('1'));
        // Positions count from 1 and characters from 0, so position 67 is the character at 66.
        rights[67 - 1] = QLatin1Char('0'); // "楼宇管理"
        addOperator(QStringLiteral("hg02"), QStringLiteral("123"), rights);
        TFlogin login;
        login.show();
        typeLogin(login, QStringLiteral("hg02"), QStringLiteral("123"));
        TFmain *m = login.mainWindow();
        QVERIFY(m);
        WindowWatch watch;
        // The link is handled although no window opens, so the home page stays where it is.
        QVERIFY(m->dispatchHomeLink(QUrl(QStringLiteral("go/楼宇资料"))));
        QCOMPARE(watch.seen(), QStringList());
        // The message names the menu entry 楼宇管理, not the link's keyword 楼宇资料.
        QCOMPARE(log.texts(), QStringList{QStringLiteral("您没有使用“楼宇管理”的权限")});
        // A window within reach opens without a word.
        log.clear();
        QVERIFY(m->dispatchHomeLink(QUrl(QStringLiteral("go/月收费"))));
        QCOMPARE(watch.seen(), QStringList{"TFmonth_charge"});
        QCOMPARE(log.texts(), QStringList());
    }

    // The home page and the menu only ever name windows the program has: each
    // link with a menu entry, and each menu entry that opens a window, has a
    // registration, and following it shows the window the entry names.
    void everyHomeLinkAndMenuEntryOpensItsRegisteredWindow()
    {
        TestProgramDir dir;
        MessageLog log;
        auto w = loginAsAdmin();
        TFmain *m = w->mainWindow();
        QVERIFY(m);
        // The class of an entry's window: the one the menu names, but for the
        // windows that are one class built for each of several entries.
        const QHash<QString, QString> sharedClass = {
            {"TFday_switch", "THandoverList"},      {"TFnight_switch", "THandoverList"},
            {"TFchg_bed_item", "TFelder_chg"},      {"TFelder_base_chg", "TFelder_chg"},
            {"TFelder_health_chg", "TFelder_chg"},  {"TFelder_manage_chg", "TFelder_chg"},
        };
        // A class without an entry in the table stands for itself.
        auto windowOf = [&](const MenuItemDef &item) { return sharedClass.value(item.windowClass, item.windowClass); };
        // The windows an entry opens; its tab page is closed again, so that the
        // next entry to the same page builds it anew.
        auto opened = [&](const MenuItemDef &item, const std::function<void()> &follow) {
            WindowWatch watch;
            follow();
            // Copied before the page is closed, so that the list holds what following the entry
            // showed.
            const QStringList seen = watch.seen();
            if (item.kind == MenuKind::Tab)
                m->closeTabAt(m->FindTabPage(item.tabCaption));
            // A window closed through deleteLater() waits for the event loop, which this loop does
            // not return to. Delivering those events here destroys it before the next entry is
            // followed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return seen;
        };

        int links = 0;
        for (const auto &kw : MenuTable::homeKeywords()) {
            // Keywords without a menu caption, which open no window, have nothing to compare.
            if (kw.menuCaption.isEmpty())
                continue;
            const MenuItemDef *item = MenuTable::byCaption(kw.menuCaption);
            QVERIFY2(item, qPrintable(QStringLiteral("link \"%1\" names no menu entry").arg(kw.keyword)));
            QVERIFY2(WindowRegistry::has(item->caption),
                     qPrintable(QStringLiteral("link \"%1\": no window is registered for \"%2\"").arg(kw.keyword, item->caption)));
            const QStringList seen = opened(*item, [&] {
                QVERIFY(m->dispatchHomeLink(QUrl(QStringLiteral("go/") + kw.keyword)));
            });
            // Just the first window is compared, so one that opens a further window of its own
            // still passes.
            QVERIFY2(!seen.isEmpty() && seen.first() == windowOf(*item),
                     qPrintable(QStringLiteral("link \"%1\" showed %2").arg(kw.keyword, seen.join(','))));
            ++links;
        }
        // Guards against an empty table, with which the loop would pass without checking anything.
        QVERIFY(links > 0);

        int entries = 0;
        for (const MenuItemDef &item : MenuTable::items()) {
            // Entries of other kinds open no registered window and are passed over.
            if (item.kind != MenuKind::Tab && item.kind != MenuKind::Modal)
                continue;
            QVERIFY2(WindowRegistry::has(item.caption),
                     qPrintable(QStringLiteral("no window is registered for \"%1\"").arg(item.caption)));
            const QStringList seen = opened(item, [&] { m->menuAction(item.pos)->trigger(); });
            QVERIFY2(!seen.isEmpty() && seen.first() == windowOf(item),
                     qPrintable(QStringLiteral("\"%1\" showed %2").arg(item.caption, seen.join(','))));
            ++entries;
        }
        QVERIFY(entries > 0);
        // Neither the links nor the entries may have raised a message, not even one about rights,
        // since the operator is the administrator.
        QCOMPARE(log.texts(), QStringList());
    }

    void helpWithoutAViewerSaysSo()
    {
        TestProgramDir dir;
        MessageLog log;
        auto w = loginAsAdmin();
        // Makes sure that the help file is there, so the message below is due to the absent viewer
        // and not to an absent file.
        QVERIFY(QFileInfo(dir.file("help.chm")).size() > 1000);
        if (!QStandardPaths::findExecutable("xdg-open").isEmpty())
            QSKIP("this machine has a desktop opener");
        w->mainWindow()->toolButton(QStringLiteral("帮助文档"))->click();
        QCOMPARE(log.boxes.size(), 1);
        QVERIFY(log.lastText().contains(QStringLiteral("帮助")));
    }

    void backupWritesAConsistentCopy()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        // The proposed file name begins with the current date, so 5 January 2024 gives
        // 20240105zadazu.mdb.
        Clock::setFixed(QDateTime(QDate(2024, 1, 5), QTime(8, 0)));
        auto w = loginAsAdmin();
        QTemporaryDir out;
        const QString target = out.filePath("20240105zadazu.mdb");
        // An older file already stands at the target, so the backup has to replace it and not
        // merely create a new one.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
        old.close();
        files.paths.enqueue(target);
        w->mainWindow()->menuAction(78)->trigger();
        QVERIFY(files.requests[0].proposed.endsWith("/20240105zadazu.mdb"));
        QCOMPARE(log.lastText(), QStringLiteral("备份成功"));
        // checkDatabaseFile() returns the reason a file is refused, and an empty string for one it
        // accepts.
        QCOMPARE(BackupRestore::checkDatabaseFile(target), QString());
        // Hidden files are listed too, so a temporary or journal file left beside the backup would
        // be counted.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        // A backup that cannot be written says so and reports no success.
        log.clear();
        // The folder in this path does not exist, so nothing can be written there.
        files.paths.enqueue(out.filePath("no/such/folder/zadazu.mdb"));
        w->mainWindow()->backupDatabase();
        QCOMPARE(log.boxes.size(), 1);
        QVERIFY(log.lastText().startsWith(QStringLiteral("备份失败")));
    }

    // The name is judged before the content. It must end in zadazu.mdb exactly, so a capital B or
    // an added G is refused with the first message. The last two names pass and the file itself is
    // examined: one is a database that lacks a table, the other no database at all. The messages
    // are compared as beginnings, so the table's name may follow.
    void restoreChecksNameAndFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("capital letter") << "20240105zadazu.mdB" << QByteArray() << "请选择zadazu.mdb文件";
        QTest::newRow("capital G") << "20240105zadazu.mdbG" << QByteArray() << "请选择zadazu.mdb文件";
        QTest::newRow("other database") << "oldzadazu.mdb" << QByteArray("other") << "恢复失败：所选文件不是本系统的数据库文件（缺少表";
        QTest::newRow("not a database") << "brokenzadazu.mdb" << QByteArray("garbage") << "恢复失败：所选文件不是本系统的数据库文件";
    }
    void restoreChecksNameAndFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        auto w = loginAsAdmin();
        QTemporaryDir out;
        const QString path = out.filePath(name);
        // Here "other" is a mark and not the content: it asks for a real SQLite file that holds
        // just the table t.
        if (content == "other") {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec("create table t(x)");
            db.close();
            // The handle has to be let go before removeDatabase(), or Qt warns that the connection
            // is still in use.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("other");
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The rows refused by name have no content; one byte is written so that the file
            // exists.
            f.write(content.isEmpty() ? QByteArray("x") : content);
        }
        // Counted after the login, which writes a row of its own.
        const int logRows = DM.scalar("select count(*) from sys_op_log").toInt();
        files.paths.enqueue(path);
        w->mainWindow()->menuAction(79)->trigger();
        QVERIFY2(log.lastText().startsWith(message), qPrintable(log.lastText()));
        // The count still being answered, and unchanged, shows that the refused restore left the
        // database open and logged nothing.
        QCOMPARE(DM.scalar("select count(*) from sys_op_log").toInt(), logRows);
    }

    void restoreSwapsInTheBackupAndKeepsTheReplacedFile()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        auto w = loginAsAdmin();
        QTemporaryDir out;
        const QString backup = out.filePath("20240105zadazu.mdb");
        // The backup is made before the row 后建楼 is added, so that row tells the two states apart:
        // gone after the first restore, back after the second.
        BackupRestore::backupTo(backup);
        DM.execute("insert into dict_zone(name) values('后建楼')");

        files.paths.enqueue(backup);
        w->mainWindow()->menuAction(79)->trigger();
        QCOMPARE(log.lastText(), QStringLiteral("恢复成功"));
        // The restore replaces the file under the connection, so DM has to be open again
        // afterwards.
        QVERIFY(DM.isOpen());
        QCOMPARE(DM.scalar("select count(*) from dict_zone where name='后建楼'").toInt(), 0);

        const QString safety = BackupRestore::lastSafetyCopy();
        // The kept file's name also ends in zadazu.mdb, the ending that the restore asks for.
        QVERIFY(safety.endsWith("还原前zadazu.mdb"));
        // It lies in the program folder, beside the database it was taken from.
        QVERIFY(QFileInfo(safety).absolutePath() == QFileInfo(dir.path()).absoluteFilePath());
        // The kept file is itself restorable and holds what was replaced.
        BackupRestore::restoreFrom(safety);
        QCOMPARE(DM.scalar("select count(*) from dict_zone where name='后建楼'").toInt(), 1);
    }
};

// As the class is declared in this .cpp, its moc output has to be included below it for the
// program to link.
ARDVALE_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
