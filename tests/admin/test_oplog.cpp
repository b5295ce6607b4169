// The operator log viewer: its opening from the menu, the date presets and
// the operator condition, the account column, and sorting.
#include "ListTestUtil.h"
#include "ShellFixture.h"
#include "admin/Log.h"
#include "shell/WindowRegistry.h"
#include "core/Clock.h"
#include "core/OpLog.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QScreen>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Sunday 10 March 2024, in a leap year.
const QDateTime kNow(QDate(2024, 3, 10), QTime(10, 0, 0));

// Needs a TestProgramDir made before it, since the constructor writes to the database. The five
// rows sit on both sides of the preset limits around kNow: the day itself, Monday of that week,
// the Sunday before it, the previous month and the previous year.
struct Fixture
{
    // Ids of the two operators. ls keeps its value after the account is deleted, as the log row
    // still refers to it.
    int zs = 0, ls = 0;
    Fixture()
    {
        zs = addOperator("zs", "pw", QString(82, QLatin1Char('1')));
        ls = addOperator("ls", "pw", QString(82, QLatin1Char('1')));
        // Operator id and name are given separately, so a row can carry a name that differs from
        // the account's, as the "王五" row does with the id of zs.
        auto row = [](int op, const char *name, const char *content, const char *when) {
            DM.insert("insert into sys_op_log(input_id,input_name,op_menu,content,input_date) values(:i,:n,'登录',:c,:d)",
                      {{":i", op}, {":n", QString::fromUtf8(name)}, {":c", QString::fromUtf8(content)}, {":d", QString::fromUtf8(when)}});
        };
        row(zs, "张三", "today", "2024-03-10 09:00:00.000");
        row(ls, "李四", "monday", "2024-03-04 08:00:00.000");
        // The last millisecond of Sunday 3 March: just outside the week that starts on the 4th,
        // and just inside a typed period that ends on the 3rd.
        row(zs, "张三", "last sunday", "2024-03-03 23:59:59.999");
        row(zs, "王五", "leap day", "2024-02-29 12:00:00.000");
        row(zs, "张三", "last year", "2023-12-31 18:00:00.000");
        // The operator "ls" has since been deleted.
        DM.execute("delete from dict_op where id=:id", {{":id", ls}});
    }
};

// Finds the column by its field name and reads the rows as shown, so a comparison checks the sort
// order along with the hits.
QStringList contents(const TFlog *log)
{
    QStringList out;
    const int c = log->DBGridEh1->columnOf("content");
    for (int r = 0; r < log->DBGridEh1->rowCount(); ++r)
        out << log->DBGridEh1->text(r, c);
    return out;
}

// Takes the dialog from the registry without running it modally, so the cases can work on it line
// by line. The result is null if the instance is of another class.
TFlog *theLog() { return qobject_cast<TFlog *>(WindowRegistry::modalInstance(QStringLiteral("系统日志"))); }
}

class TestOpLog : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each case and each data row, so the day is fixed before a dialog works out its
    // dates.
    void init() { Clock::setFixed(kNow); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void opensFromTheMenuAndKeepsTheLastSearch()
    {
        TestProgramDir dir;
        Fixture f;
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        // Filled inside the callbacks and compared afterwards, once the menu call has returned.
        QStringList first, second;
        QString secondPreset;
        whenModal<TFlog>([&](TFlog *log) {
            QCOMPARE(log->windowTitle(), QStringLiteral("系统日志"));
            // Room for the five columns and a page of rows (as far as the screen
            // allows), centred on the screen.
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // The smaller value wins in each direction: with 800 x 600 available, the expected
            // size is 800 x 520.
            QCOMPARE(log->size(), QSize(860, 520).boundedTo(screen.size()));
            // The sum of the horizontal and vertical distance may reach 4 pixels, which leaves
            // room for rounding when the dialog is centred.
            QVERIFY((log->geometry().center() - screen.center()).manhattanLength() <= 4);
            QCOMPARE(log->ComboBox3->currentText(), QStringLiteral("本日"));
            QCOMPARE(log->DateTimePicker1->date(), kNow.date());
            QCOMPARE(log->DateTimePicker2->date(), kNow.date());
            QStringList titles;
            for (const ListColumn &c : log->DBGridEh1->columns())
                titles << c.title;
            QCOMPARE(titles, (QStringList{"操作员", "登录名", "操作模块", "操作内容", "操作时间"}));
            // Read before any search is pressed: opening the dialog has to list the rows of the
            // day by itself.
            first = contents(log);
            log->range->choose(QStringLiteral("本周"));
            log->bt_query->click();
            log->reject();
        });
        m->runMenuCaption(QStringLiteral("系统日志"));
        QCOMPARE(first, QStringList{"today"});
        // This callback only reads and closes. The preset and the rows of the first visit must
        // still be there, which shows that the dialog was kept.
        whenModal([&](QWidget *w) {
            auto *log = qobject_cast<TFlog *>(w);
            secondPreset = log->ComboBox3->currentText();
            second = contents(log);
            log->reject();
        });
        m->runMenuCaption(QStringLiteral("系统日志"));
        QCOMPARE(secondPreset, QStringLiteral("本周"));
        QCOMPARE(second, (QStringList{"today", "monday"}));
    }

    void searches_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDate>("from"); // set after the preset when valid, as typed into the pickers
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("found");
        // An invalid date; searches() then leaves the pickers as the preset set them.
        const QDate none;
        const QDate today = kNow.date();
        QTest::newRow("本日") << today << "本日" << none << none << "" << QStringList{"today"};
        // The week starts on Monday, so Sunday the 10th still belongs to the week of 4 March, and
        // Sunday the 3rd does not.
        QTest::newRow("本周 on a Sunday") << today << "本周" << none << none << "" << QStringList{"today", "monday"};
        QTest::newRow("本月") << today << "本月" << none << none << "" << QStringList{"today", "monday", "last sunday"};
        QTest::newRow("本年") << today << "本年" << none << none << "" << QStringList{"today", "monday", "last sunday", "leap day"};
        // The blanks around the name are trimmed. "leap day" is missing although it has the id of
        // zs, because the search goes by the name written in the log.
        QTest::newRow("本年 for one operator") << today << "本年" << none << none << " 张三 " << QStringList{"today", "last sunday"};
        QTest::newRow("不限 for one operator") << today << "不限" << none << none << "张三" << QStringList{"today", "last sunday", "last year"};
        QTest::newRow("不限 ignores the pickers") << today << "不限" << QDate(2030, 1, 1) << QDate(2030, 1, 2) << "王五"
                                                << QStringList{"leap day"};
        // Both end days count in full: 29 February at 12:00 and 3 March at 23:59:59.999 are found.
        QTest::newRow("typed period") << today << "本年" << QDate(2024, 2, 29) << QDate(2024, 3, 3) << "" << QStringList{"last sunday", "leap day"};
        // A reversed period finds nothing; the two dates are not swapped.
        QTest::newRow("first picker after the second") << today << "本月" << QDate(2024, 3, 10) << QDate(2024, 3, 4) << "" << QStringList{};
        // The name has to match as a whole; its first character alone finds nothing.
        QTest::newRow("partial name") << today << "不限" << none << none << "张" << QStringList{};
        QTest::newRow("unknown name") << today << "不限" << none << none << "赵六" << QStringList{};
        // A day in February of a leap year: the month runs to the 29th.
        QTest::newRow("本月 in a leap February") << QDate(2024, 2, 10) << "本月" << none << none << ""
                                               << QStringList{"leap day"};
        QTest::newRow("wildcard is not a wildcard") << today << "不限" << none << none << "%" << QStringList{};
    }
    void searches()
    {
        QFETCH(QDate, today);
        QFETCH(QString, preset);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, name);
        QFETCH(QStringList, found);
        TestProgramDir dir;
        Fixture f;
        // Replaces the time set by init() and must come before the preset is chosen, whose period
        // is counted from this day. The leap February row depends on it.
        Clock::setFixed(QDateTime(today, kNow.time()));
        TFlog *log = theLog();
        QVERIFY(log);
        // The preset comes first, since choosing it sets the pickers and would overwrite a typed
        // period.
        log->range->choose(preset);
        if (from.isValid())
            log->range->setRange(from, to);
        log->Edit1->setText(name);
        QVERIFY(click([&] { log->bt_query->click(); }));
        QCOMPARE(contents(log), found);
    }

    void unlimitedWithoutOperatorListsTheWholeLog()
    {
        TestProgramDir dir;
        Fixture f;
        WriteOpLog(f.zs, QStringLiteral("张三"), QStringLiteral("系统"), QStringLiteral("written now"));
        TFlog *log = theLog();
        log->range->choose(QStringLiteral("不限"));
        log->bt_query->click();
        // Compared with the table's own count and not with a fixed number, so rows written by
        // other code do not upset the check.
        QCOMPARE(log->DBGridEh1->rowCount(), DM.scalar("select count(*) from sys_op_log").toInt());
        QVERIFY(contents(log).contains(QStringLiteral("written now")));
    }

    void accountColumnShowsTheOperatorsLogin()
    {
        TestProgramDir dir;
        Fixture f;
        TFlog *log = theLog();
        log->range->choose(QStringLiteral("本周"));
        log->bt_query->click();
        ListGrid *g = log->DBGridEh1;
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->text(0, 0), QStringLiteral("张三"));
        QCOMPARE(g->text(0, 1), QStringLiteral("zs"));
        // The cell shows the login name, while its value remains the operator's id.
        QCOMPARE(g->value(0, 1).toInt(), f.zs);
        // The deleted operator: no account, the name as it was written.
        QCOMPARE(g->text(1, 0), QStringLiteral("李四"));
        QCOMPARE(g->text(1, 1), QString());
        // An operator added while the dialog is kept shows up at the next search.
        const int ww = addOperator("ww", "pw", QString());
        // Moves the row to an account created after the first search, so the login name can appear
        // only if the next search looks the accounts up again.
        DM.execute("update sys_op_log set input_id=:i where content='monday'", {{":i", ww}});
        log->bt_query->click();
        QCOMPARE(g->text(1, 1), QStringLiteral("ww"));
    }

    void titlesSortTheLog()
    {
        TestProgramDir dir;
        Fixture f;
        TFlog *log = theLog();
        log->range->choose(QStringLiteral("本年"));
        log->bt_query->click();
        ListGrid *g = log->DBGridEh1;
        const int when = g->columnOf("input_date");
        // The first click on a title sorts upwards, oldest row first, and the second click on the
        // same title turns the order round.
        g->titleClicked(when);
        QCOMPARE(contents(log), (QStringList{"leap day", "last sunday", "monday", "today"}));
        g->titleClicked(when);
        QCOMPARE(contents(log), (QStringList{"today", "monday", "last sunday", "leap day"}));
        // A new search keeps the order the titles set.
        log->Edit1->setText(QStringLiteral("张三"));
        log->bt_query->click();
        // The downward order from the second click still holds. "last year" also belongs to 张三 but
        // falls outside the preset "本年".
        QCOMPARE(contents(log), (QStringList{"today", "last sunday"}));
        // The second row shown has to carry this background even after the search has cut the list
        // from four rows to two.
        QCOMPARE(g->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xAC, 0xFD, 0xEB));
    }
};

ARDVALE_TEST_MAIN(TestOpLog)
#include "test_oplog.moc"
