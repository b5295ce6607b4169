/*
 * Checks two things a start of the program must get right: the Chinese locale of Qt's dates,
 * numbers and stock dialogs, and the verdict on a database file by the schema version stored in
 * it. The locale test reads default-constructed locales and widgets. The database tests set up a
 * program folder, close the shared DM connection and let Startup::openDatabase open the file
 * again, with MessageLog collecting the boxes. The refusal test also compares the file's digest
 * and listens on DM's statement hook, which is shared state and is reset after a test.
 */
#include "ShellFixture.h"
#include "shell/Startup.h"
#include <QCalendarWidget>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <sqlite3.h>

namespace {
// The hash covers the whole content of the file. A file that cannot be opened gives an empty
// array, which differs from a real SHA-1 digest of 20 bytes.
QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}
}

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // The refusal test's hook writes into a list local to that test. QtTest calls this slot after
    // each test function and data row, also after a failed check, so no later test runs its
    // statements into a list that is gone.
    void cleanup() { DM.setStatementHook({}); }

    // The tests run under LC_ALL=C.UTF-8: whatever the machine's language,
    // the program speaks Chinese.
    void theProgramIsChineseWhateverTheMachine()
    {
        // CTest runs the tests under LC_ALL=C.UTF-8: the machine's locale is then C.
        if (qgetenv("LC_ALL") == "C.UTF-8")
            QCOMPARE(QLocale::system().language(), QLocale::C);
        // A default-constructed QLocale takes the application's default, not the machine's, so it
        // can be Chinese while QLocale::system() is C.
        const QLocale l;
        QCOMPARE(l.language(), QLocale::Chinese);
        QCOMPARE(l.territory(), QLocale::China);
        QCOMPARE(l.monthName(1), QStringLiteral("一月"));
        QCOMPARE(l.toString(1234567.5, 'f', 1), QStringLiteral("1,234,567.5"));

        // Calendar pop-ups: "一月", and the days headed 一 二 三 … 日 from Monday.
        QCalendarWidget cal;
        cal.setSelectedDate(QDate(2024, 1, 5));
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        // The button is found by the object name Qt gives it inside the calendar; findChild
        // returns null if that name is not there, hence the check before it is used.
        auto *month = cal.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("一月"));
        auto *view = cal.findChild<QTableView *>();
        QVERIFY(view);
        QStringList header;
        // Column 0 of the calendar's model holds the week numbers and row 0 the day names, so
        // columns 1 to 7 give the seven headings.
        for (int c = 1; c < view->model()->columnCount(); ++c)
            header << view->model()->data(view->model()->index(0, c)).toString();
        QCOMPARE(header, (QStringList{"一", "二", "三", "四", "五", "六", "日"}));

        // The pop-up of a date edit is such a calendar too.
        QDateEdit edit(QDate(2024, 1, 5));
        // calendarWidget() has a calendar to return once the pop-up is switched on, so this comes
        // before it is asked for.
        edit.setCalendarPopup(true);
        edit.show();
        QVERIFY(edit.calendarWidget());
        edit.calendarWidget()->show();
        QCOMPARE(edit.calendarWidget()->horizontalHeaderFormat(), QCalendarWidget::SingleLetterDayNames);

        // Qt's own buttons and file dialogs.
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("x"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        // Qt's Chinese texts may carry a mnemonic behind the word, as in 是(&Y), so the beginning
        // of the text is compared.
        QVERIFY(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("取消")));
        QVERIFY(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
        QVERIFY(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
        QFileDialog files(nullptr, QStringLiteral("还原数据库"));
        // Qt's own dialog is built of child widgets that findChildren can read; a native one would
        // have none to offer.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptOpen);
        QStringList labels;
        for (auto *b : files.findChildren<QPushButton *>())
            labels << b->text();
        for (auto *l : files.findChildren<QLabel *>())
            labels << l->text();
        QVERIFY2(labels.join(' ').contains(QStringLiteral("文件名")), qPrintable(labels.join(' ')));
        QVERIFY2(labels.join(' ').contains(QStringLiteral("打开")), qPrintable(labels.join(' ')));
    }

    // A database of another schema version is refused at start-up, with a
    // box that says so, before any statement of the program touches it.
    void startUpRefusesAnotherSchemaVersion_data()
    {
        QTest::addColumn<int>("version");
        // The versions are counted from the program's own, so these rows stay wrong versions when
        // it is raised. Zero is what SQLite reports for a file whose user_version was not set.
        QTest::newRow("older") << TDM::schemaVersion() - 1;
        QTest::newRow("newer") << TDM::schemaVersion() + 1;
        QTest::newRow("never set") << 0;
    }
    void startUpRefusesAnotherSchemaVersion()
    {
        QFETCH(int, version);
        // Just the row "never set" could meet this, if the program's own version were 0; one below
        // and one above cannot equal it.
        if (version == TDM::schemaVersion())
            QSKIP("the schema version itself");
        TestProgramDir dir;
        DM.close();
        const QString file = dir.file("zadazu.mdb");
        {
            sqlite3 *db = nullptr;
            // The version is written through a separate SQLite connection, past DM. Without the
            // create flag a missing file is an error here instead of a new empty database.
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, QStringLiteral("pragma user_version=%1").arg(version).toUtf8().constData(),
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        QCOMPARE(TDM::fileSchemaVersion(file), version);
        // Taken after the version is written, so a later equal digest means that start-up and
        // login left the content byte for byte as it was.
        const QByteArray before = digest(file);
        QStringList statements;
        DM.setStatementHook([&statements](const QString &sql) { statements << sql; });

        MessageLog log;
        QVERIFY(!Startup::openDatabase());
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, Msg::appTitle());
        QVERIFY2(log.boxes[0].text.startsWith(QStringLiteral("数据库版本不符：文件为第%1版，本程序需要第%2版")
                                                  .arg(version)
                                                  .arg(TDM::schemaVersion())),
                 qPrintable(log.boxes[0].text));
        // An empty list means the version was judged without one statement going through DM's
        // hook.
        QCOMPARE(statements, QStringList());
        QVERIFY(!DM.isOpen());
        QCOMPARE(digest(file), before);

        // The login window still opens; a login fails with the same box and
        // the file stays as it was.
        log.clear();
        TFlogin w;
        w.show();
        typeLogin(w, QStringLiteral("admin"), QStringLiteral("admin"));
        QVERIFY(!w.mainWindow() || !w.mainWindow()->isVisible());
        QCOMPARE(log.boxes.size(), 1);
        QVERIFY(log.lastText().startsWith(QStringLiteral("数据库版本不符")));
        QCOMPARE(digest(file), before);
    }

    // The counterpart of the refusals: the same folder with its version untouched opens without a
    // box, so it is the changed version that the other test sees refused.
    void startUpOpensTheShippedDatabase()
    {
        TestProgramDir dir;
        DM.close();
        MessageLog log;
        QVERIFY(Startup::openDatabase());
        QVERIFY(log.boxes.isEmpty());
        QVERIFY(DM.isOpen());
    }
};

ARDVALE_TEST_MAIN(TestStartup)
#include "test_startup.moc"
