#include "ShellFixture.h"
#include "WindowWatch.h"
#include "shell/MenuTable.h"
#include "shell/WindowRegistry.h"
#include "core/Database.h"
#include <QAction>
#include <QMenu>

// A popup menu item whose work fails (a statement the engine refuses) shows
// the error in the program's box at the item and the window goes on: the
// error never leaves the menu's action, and the same item works again once
// the database answers.
class TestPopupGuard : public QObject
{
    Q_OBJECT
private slots:
    void failedPopupItemShowsTheErrorAndTheWindowGoesOn_data()
    {
        QTest::addColumn<QString>("menuCaption");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("opensDialog");
        // A window's own item that searches, one whose dialog reads as it is
        // built, a list tool the popup mirrors, and a dialog's popup that
        // presses one of its buttons.
        QTest::newRow("payment details: search") << QStringLiteral("交费明细查询") << QStringLiteral("查询") << false;
        QTest::newRow("cashier journal: statistics") << QStringLiteral("财务出纳") << QStringLiteral("查看统计") << true;
        QTest::newRow("monthly fees: refresh") << QStringLiteral("月收费标准设定") << QStringLiteral("刷新") << false;
        QTest::newRow("buildings: add") << QStringLiteral("楼宇管理") << QStringLiteral("增加") << false;
    }

    void failedPopupItemShowsTheErrorAndTheWindowGoesOn()
    {
        QFETCH(QString, menuCaption);
        QFETCH(QString, item);
        QFETCH(bool, opensDialog);
        TestProgramDir dir;
        MessageLog log;
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);
        const MenuItemDef *entry = MenuTable::byCaption(menuCaption);
        QVERIFY(entry);
        // A tab page's window as the menu opens it; a kept dialog shown without
        // its modal loop, so that the test can reach its popup.
        QPointer<QWidget> window;
        if (entry->kind == MenuKind::Modal) {
            window = WindowRegistry::modalInstance(menuCaption);
            QVERIFY(window);
            window->show();
        } else {
            m->runMenuCaption(menuCaption);
            window = m->tabWindow(entry->tabCaption);
        }
        QVERIFY(window);

        QAction *action = nullptr;
        for (QMenu *menu : window->findChildren<QMenu *>())
            for (QAction *a : menu->actions())
                if (a->text() == item)
                    action = a;
        QVERIFY2(action, qPrintable(QStringLiteral("no popup item \"%1\"").arg(item)));

        int failed = 0;
        DM.setStatementHook([&failed](const QString &) {
            ++failed;
            throw DbError(QStringLiteral("injected failure"));
        });
        {
            WindowWatch watch;
            action->trigger(); // as the menu does: nothing may escape
        }
        DM.setStatementHook({});
        QVERIFY(failed > 0);
        QCOMPARE(log.texts(), QStringList{QStringLiteral("injected failure")});
        QVERIFY(window);
        if (entry->kind == MenuKind::Modal)
            QVERIFY(window->isVisible());
        else
            QCOMPARE(m->tabWindow(entry->tabCaption), window.data());

        // The database answers again: the same item does its work without a word.
        log.clear();
        WindowWatch watch;
        action->trigger();
        QCOMPARE(log.texts(), QStringList());
        QCOMPARE(watch.seen().size(), opensDialog ? 1 : 0);
    }
};

ARDVALE_TEST_MAIN(TestPopupGuard)
#include "test_popup_guard.moc"
