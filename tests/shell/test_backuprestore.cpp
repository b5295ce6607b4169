/*
 * Runs backup and restore of the live database, partly through the main window's menu and partly
 * by calling BackupRestore directly, with a program folder made for each test. Where a file dialog
 * would ask, a path queued in FileAnswers beforehand is the user's choice, and MessageLog collects
 * the boxes that follow. A refused or failed operation is judged by the live file's digest, its
 * row counts and the files left in the folders; a successful one by the rows then found in the
 * database. The fixed clock and the statement hook outlive a test, so cleanup() resets both.
 */
#include "ShellFixture.h"
#include "shell/BackupRestore.h"
#include "shell/MenuTable.h"
#include "core/Session.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/DataBus.h"
#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// A full disk, as the engine reports it.
FailOptions diskFull()
{
    // Matching by the beginning lets FailAt stop a statement such as VACUUM whatever follows the
    // word. The text is SQLite's own for a full disk, so the message under test has to be worked
    // out from it.
    return {.match = FailAt::StartingWith, .error = QStringLiteral("database or disk is full")};
}

// Runs statements on a database file through SQLite itself, as a hand-made
// (or hostile) file would be written.
bool sqliteExec(const QString &path, const QString &sql, int flags = SQLITE_OPEN_READWRITE)
{
    // Uses a connection of its own, so DM and its statement hook play no part. The default flags
    // lack SQLITE_OPEN_CREATE: a wrong path fails instead of leaving a new empty database behind.
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) == SQLITE_OK;
    char *err = nullptr;
    // sqlite3_exec runs all statements of a text separated by semicolons and stops at the first
    // that fails. Its error text is allocated by SQLite and must go back through sqlite3_free.
    ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) == SQLITE_OK;
    if (err) {
        qWarning("%s", err);
        sqlite3_free(err);
    }
    // Reached after a failed open too, since sqlite3_open_v2 usually hands out a handle even then,
    // and closing a null one does nothing.
    sqlite3_close(db);
    return ok;
}

// Hashes the whole file, so a changed byte shows even where the rows read the same. An empty
// result means the file could not be opened.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Files a backup or restore may leave in a folder: temporary ones and safety copies.
QStringList strayFiles(const QString &folder)
{
    // Temporary names start with a dot, so the listing needs QDir::Hidden. The name is searched
    // for ".part" rather than tested at its end, which also finds a journal such as
    // "x.part-journal".
    QStringList out;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.contains(QLatin1String(".part")) || name.contains(QStringLiteral("还原前")))
            out << name;
    return out;
}

// A quick mark of which data is live. A query without a result gives 0 as well, so a test
// comparing counts should start from more than 0.
int zones() { return DM.scalar("select count(*) from dict_zone").toInt(); }

// A tmpfs of the given size, mounted for the test's lifetime (root only).
struct TinyDisk
{
    // The mount point. As a member it is destroyed after the destructor's body, so the folder is
    // removed only once the disk has been taken off it.
    QTemporaryDir dir;
    bool mounted = false;
    explicit TinyDisk(qint64 bytes)
    {
        // Without root nothing is mounted and dir stays an ordinary folder with no size limit, so
        // a test must look at mounted before it relies on the space.
        if (::geteuid() != 0)
            return;
        // execute() waits for the command and returns its exit code; a mount that cannot be
        // started gives a negative number, which also leaves mounted false.
        mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(bytes), "tmpfs", dir.path()}) == 0;
    }
    ~TinyDisk()
    {
        // -l detaches the disk at once even if a file on it is still open, where a plain umount
        // would report it busy.
        if (mounted)
            QProcess::execute("umount", {"-l", dir.path()});
    }
    QString path() const { return dir.path(); }
};

} // namespace

// A slot whose name ends in _data fills a table for the slot of the same name, which Qt Test then
// runs once for each row.
class TestBackupRestore : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Qt Test calls this after each test and each data row, also when a failed check has left
        // the test early, so the next one starts without a fixed time or a hook.
        Clock::setFixed(QDateTime());
        DM.setStatementHook({});
    }

    // Files that are databases of this system in name only are refused, and
    // nothing of the live database changes.
    void restoreRefusesAFileThatIsNotExactlyOurs_data()
    {
        // The sql is applied to a good backup, and message is the beginning of the box expected,
        // so a row may leave out the end of the text.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("trigger that empties the buildings at the next login")
            << "create trigger wipe after insert on sys_op_log begin delete from dict_zone; end"
            << QStringLiteral("恢复失败：所选文件含有本系统数据库没有的触发器“wipe”，不能用于恢复");
        // The name is one the system knows, so a check by name alone would let it pass; the body
        // has to be compared as well.
        QTest::newRow("a trigger of ours with another body")
            << "drop trigger dict_comm_ordernum; create trigger dict_comm_ordernum after insert on dict_comm "
               "begin delete from dict_zone; end"
            << QStringLiteral("恢复失败：所选文件中的触发器“dict_comm_ordernum”与本系统的不同，不能用于恢复");
        QTest::newRow("a view of its own") << "create view v_other as select * from dict_op"
                                           << QStringLiteral("恢复失败：所选文件含有本系统数据库没有的视图“v_other”");
        QTest::newRow("our view redefined") << "drop view v_bed; create view v_bed as select 1 as bed_id"
                                            << QStringLiteral("恢复失败：所选文件中的视图“v_bed”与本系统的不同");
        QTest::newRow("an index of its own") << "create index i_other on dict_zone(name)"
                                             << QStringLiteral("恢复失败：所选文件含有本系统数据库没有的索引“i_other”");
        QTest::newRow("a table of its own") << "create table t_other(x)"
                                            << QStringLiteral("恢复失败：所选文件含有本系统数据库没有的表“t_other”");
        // analyze makes SQLite create sqlite_stat1, an ordinary entry in the schema, so even a
        // table the engine itself added counts as foreign.
        QTest::newRow("statistics tables") << "analyze"
                                           << QStringLiteral("恢复失败：所选文件含有本系统数据库没有的表“sqlite_stat1”");
        QTest::newRow("a column added") << "alter table dict_zone add column extra text"
                                        << QStringLiteral("恢复失败：所选文件不是本系统的数据库文件（表 dict_zone 的列与本系统不符）");
        QTest::newRow("our trigger missing") << "drop trigger dict_comm_ordernum"
                                             << QStringLiteral("恢复失败：所选文件不是本系统的数据库文件（缺少触发器“dict_comm_ordernum”）");
        // Only the number differs and all tables still fit. The needed version is taken from TDM,
        // so the row stays right when the schema moves on.
        QTest::newRow("another schema version") << "pragma user_version=99"
                                                << QStringLiteral("恢复失败：所选文件的数据库版本不符：文件为第99版，本程序需要第%1版")
                                                       .arg(TDM::schemaVersion());
        // Amounts no window could read back as money.
        QTest::newRow("an outstanding amount past the money range")
            << "insert into elder_handin_fee(elder_id,fee_type,fee_item,fee_sum) values(1,1,'押金',92233720368547759)"
            << QStringLiteral("恢复失败：所选文件中表“elder_handin_fee”的“fee_sum”列有1行金额超出范围");
        // The amount itself fits a 64-bit integer, so SQLite stores it without complaint, but a
        // hundred times it, 9223372036854775900, is above the largest one, 9223372036854775807.
        QTest::newRow("a monthly fee past the money range")
            << "insert into elder_base_info(oldername,month_fee) values('甲',92233720368547759)"
            << QStringLiteral("恢复失败：所选文件中表“elder_base_info”的“month_fee”列有1行金额超出范围");
        // The other end of the range, and a floating-point value instead of an integer.
        QTest::newRow("a balance below the money range")
            << "insert into elder_bank(elder_id,else_fee) values(1,-1e300)"
            << QStringLiteral("恢复失败：所选文件中表“elder_bank”的“else_fee”列有1行金额超出范围");
        // "new" is no SQL but a mark for the test to build the file from nothing. The message
        // stops before the table's name, so the row does not depend on which table is reported
        // first.
        QTest::newRow("right table names, other columns") << "new"
                                                          << QStringLiteral("恢复失败：所选文件不是本系统的数据库文件（表 ");
    }
    void restoreRefusesAFileThatIsNotExactlyOurs()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        auto w = loginAsAdmin();
        // Gives the live database at least one building, so the count compared later cannot be 0
        // on both sides.
        DM.execute("insert into dict_zone(name,floor_cnt) values('一号楼',3)");
        QTemporaryDir out;
        const QString candidate = out.filePath("20240105zadazu.mdb");
        if (sql == QLatin1String("new")) {
            // Every table of the system by name, each with columns of its own.
            QStringList create;
            for (const QString &t : BackupRestore::requiredTables()) {
                // SQLite reserves names beginning with sqlite_ and makes this table itself, as
                // soon as a table with autoincrement is created, which is why the ones below have
                // it.
                if (t == QLatin1String("sqlite_sequence"))
                    continue;
                create << QStringLiteral("create table %1(id integer primary key autoincrement, other text)").arg(t);
            }
            // With the right version the file cannot be turned down for its number, so the columns
            // have to be what gives it away.
            create << QStringLiteral("pragma user_version=%1").arg(TDM::schemaVersion());
            QVERIFY(sqliteExec(candidate, create.join(';'), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
        } else {
            // Starting from a real backup leaves the row's own change as the single difference, so
            // the refusal can be put down to it.
            BackupRestore::backupTo(candidate);
            QVERIFY(sqliteExec(candidate, sql));
        }
        const QString live = DM.databasePath();
        // Taken after the backup and just before the restore, so only the refused restore lies
        // between the two digests.
        const QByteArray before = digest(live);
        const int zonesBefore = zones();
        QVERIFY(zonesBefore > 0);

        files.paths.enqueue(candidate);
        w->mainWindow()->menuAction(79)->trigger();
        // Exactly one box: a refusal must not be followed by a second message or by a report of
        // success.
        QCOMPARE(log.boxes.size(), 1);
        QVERIFY2(log.lastText().startsWith(message), qPrintable(log.lastText()));
        QCOMPARE(log.boxes.last().caption, Msg::appTitle());

        // Nothing changed: the live file, its rows, no kept copy, no temporary file.
        QCOMPARE(digest(live), before);
        QVERIFY(DM.isOpen());
        QCOMPARE(zones(), zonesBefore);
        QCOMPARE(strayFiles(dir.path()), QStringList());
        // The file as it came from a backup, untouched, is taken.
        log.clear();
        // The counterpart to the refusal: it shows that the change was what got the file refused,
        // and that a refusal leaves restore usable. The path may be queued before the file exists,
        // as it is read only when restoreDatabase() asks.
        files.paths.enqueue(out.filePath("clean-zadazu.mdb"));
        BackupRestore::backupTo(out.filePath("clean-zadazu.mdb"));
        w->mainWindow()->restoreDatabase();
        QCOMPARE(log.lastText(), QStringLiteral("恢复成功"));
    }

    void restoreClosesEveryWindowOfTheReplacedData()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        auto w = loginAsAdmin();
        TFmain *m = w->mainWindow();
        QTemporaryDir out;
        const QString backup = out.filePath("20240105zadazu.mdb");
        BackupRestore::backupTo(backup);

        m->runMenuCaption(QStringLiteral("床位管理"));
        m->runMenuCaption(QStringLiteral("月收费标准设定"));
        // QPointers, because the test must see the windows deleted and not merely hidden or taken
        // off the tab bar.
        QPointer<QWidget> beds = m->tabWindow(QStringLiteral("床位管理"));
        QPointer<QWidget> monthly = m->tabWindow(QStringLiteral("月收费标准"));
        QVERIFY(beds && monthly);
        m->hideTabAt(2); // a hidden page still holds its window
        QPointer<QDialog> buildings = WindowRegistry::modalInstance(QStringLiteral("楼宇管理"));
        QVERIFY(buildings);
        // Connected before the restore, since a spy records only the signals sent after it was
        // made.
        QSignalSpy announced(&DataBus::instance(), &DataBus::tableChanged);

        files.paths.enqueue(backup);
        m->menuAction(79)->trigger();
        QCOMPARE(log.lastText(), QStringLiteral("恢复成功"));
        QCOMPARE(m->pages()->count(), 1);
        QCOMPARE(m->pages()->tabText(0), QStringLiteral("首页"));
        // Checked without waiting: the windows have to be gone by the time the menu action
        // returns, not at some later turn of the event loop.
        QVERIFY(!beds);
        QVERIFY(!monthly);
        QVERIFY(!buildings);
        QVERIFY(!WindowRegistry::existingModal(QStringLiteral("楼宇管理")));
        QStringList tables;
        for (const auto &args : announced)
            tables << args.at(0).toString();
        // Only these tables are asked for; announcements of others do no harm.
        for (const char *t : {"dict_bed", "dict_zone", "dict_room", "fix_charge", "dict_op"})
            QVERIFY2(tables.contains(QLatin1String(t)), t);

        // A later opening builds a fresh window on the restored data.
        m->runMenuCaption(QStringLiteral("床位管理"));
        QVERIFY(m->tabWindow(QStringLiteral("床位管理")));
    }

    // The operator and the rights come from the restored data too.
    void restoreTakesTheOperatorFromTheRestoredData()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        auto w = loginAsAdmin();
        TFmain *m = w->mainWindow();
        QTemporaryDir out;
        const QString narrower = out.filePath("1zadazu.mdb");
        BackupRestore::backupTo(narrower);
        // One character for each menu item, with item n at index n - 1, so item 69 is switched off
        // at index 68.
        QString rights(MenuTable::ItemCount, QLatin1Char('1'));
        rights[69 - 1] = QLatin1Char('0'); // "床位管理"
        QVERIFY(sqliteExec(narrower, QStringLiteral("update dict_role_right set allright='%1' where id=1").arg(rights)));
        const QString withoutAdmin = out.filePath("2zadazu.mdb");
        // Made before the first restore, so this file still has the rights in full and differs
        // only in its operators.
        BackupRestore::backupTo(withoutAdmin);
        // Another operator with state 0 is added as admin is set to 1, so what the file lacks is
        // the logged-in operator, not operators altogether.
        QVERIFY(sqliteExec(withoutAdmin, "insert into dict_op(op_code,name,passwd,role_id,state) values('x','某人','',1,0);"
                                         "update dict_op set state=1 where op_code='admin'"));

        // Without this check the refusal after the restore would prove nothing, as the item might
        // have been out of reach all along.
        QVERIFY(m->isItemReachable(69));
        files.paths.enqueue(narrower);
        m->restoreDatabase();
        QCOMPARE(log.lastText(), QStringLiteral("恢复成功"));
        QVERIFY(!m->isItemReachable(69));
        // The neighbouring item stays reachable, which would catch rights read one place off.
        QVERIFY(m->isItemReachable(68));
        QCOMPARE(Session::opId(), 1);

        QSignalSpy exit(m, &TFmain::exitRequested);
        log.clear();
        files.paths.enqueue(withoutAdmin);
        m->restoreDatabase();
        // The restore itself counts as done, so its success is reported first; only then is the
        // operator found missing, the session ended and the exit asked for once.
        QCOMPARE(log.texts(), (QStringList{QStringLiteral("恢复成功"), QStringLiteral("恢复的数据库中没有操作员“系统管理员”，请重新登录")}));
        QCOMPARE(exit.count(), 1);
        QVERIFY(!Session::isActive());
    }

    void backupOntoTheLiveFileIsRefused_data()
    {
        // Each row reaches the live file by a path spelled differently from DM.databasePath(), so
        // comparing the two texts would miss all of them.
        QTest::addColumn<QString>("how");
        QTest::newRow("through a symbolic link to the folder") << "folder link";
        QTest::newRow("through a symbolic link to the file") << "file link";
        QTest::newRow("a hard link of the file") << "hard link";
        QTest::newRow("the path itself with dots") << "dots";
    }
    void backupOntoTheLiveFileIsRefused()
    {
        QFETCH(QString, how);
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        auto w = loginAsAdmin();
        const QString live = DM.databasePath();
        QTemporaryDir out;
        QString target;
        if (how == "folder link") {
            QVERIFY(QFile::link(dir.path(), out.filePath("linked")));
            target = out.filePath("linked/zadazu.mdb");
        } else if (how == "file link") {
            QVERIFY(QFile::link(live, out.filePath("20240105zadazu.mdb")));
            target = out.filePath("20240105zadazu.mdb");
        } else if (how == "hard link") {
            // QFile::link makes symbolic links on Unix, so the system call is used. A hard link
            // has no target to resolve: only the file's identity shows that both names are one
            // file. It also needs both folders on the same file system.
            QCOMPARE(::link(QFile::encodeName(live).constData(), QFile::encodeName(out.filePath("z.mdb")).constData()), 0);
            target = out.filePath("z.mdb");
        } else {
            // The system follows page/.. only if the folder page exists in the program folder.
            target = dir.path() + "/page/../zadazu.mdb";
        }
        const QByteArray before = digest(live);
        files.paths.enqueue(target);
        w->mainWindow()->menuAction(78)->trigger();
        QCOMPARE(log.texts(), QStringList{QStringLiteral("备份失败：不能把数据库备份到它自己上面")});
        QCOMPARE(digest(live), before);
        // The program goes on writing to its database.
        DM.execute("insert into dict_zone(name) values('备份后')");
        QCOMPARE(DM.scalar("select count(*) from dict_zone where name='备份后'").toInt(), 1);
    }

    void everyRestoreKeepsItsOwnSafetyCopy()
    {
        TestProgramDir dir;
        MessageLog log;
        auto w = loginAsAdmin();
        // The clock stands still from here on, so all the safety copies want the same time in
        // their names, 20240105083000.
        Clock::setFixed(QDateTime(QDate(2024, 1, 5), QTime(8, 30, 0)));
        QTemporaryDir out;
        const QString backup = out.filePath("20240105zadazu.mdb");
        BackupRestore::backupTo(backup);

        // Written after the backup, so this row is in the live data alone and the first safety
        // copy is the one place it survives.
        DM.execute("insert into dict_zone(name) values('第一次还原前')");
        BackupRestore::restoreFrom(backup);
        const QString first = BackupRestore::lastSafetyCopy();
        // The restore before this took the first row away, so the second copy holds this row
        // without the other.
        DM.execute("insert into dict_zone(name) values('第二次还原前')");
        BackupRestore::restoreFrom(backup); // within the same second
        const QString second = BackupRestore::lastSafetyCopy();
        // Nothing was written since the last restore, yet a third copy is still expected, with its
        // own name.
        BackupRestore::restoreFrom(backup);
        const QString third = BackupRestore::lastSafetyCopy();

        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("20240105083000还原前zadazu.mdb"));
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("20240105083000-2还原前zadazu.mdb"));
        QCOMPARE(QFileInfo(third).fileName(), QStringLiteral("20240105083000-3还原前zadazu.mdb"));
        // Each holds what it replaced, and restore takes it back.
        BackupRestore::restoreFrom(first);
        QCOMPARE(DM.scalar("select count(*) from dict_zone where name='第一次还原前'").toInt(), 1);
        QCOMPARE(DM.scalar("select count(*) from dict_zone where name='第二次还原前'").toInt(), 0);
        BackupRestore::restoreFrom(second);
        QCOMPARE(DM.scalar("select count(*) from dict_zone where name='第二次还原前'").toInt(), 1);
    }

    // A "-wal" lying beside the chosen file may be another copy's (a file
    // of that name was there before): restore reads the chosen file alone,
    // so the data restored is that file's and nothing else's.
    void restoreReadsTheChosenFileAlone()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        auto w = loginAsAdmin();
        // Two folders keep the files apart: out holds the backup and the other copy, copied holds
        // the chosen file and the foreign log.
        QTemporaryDir out, copied;
        const QString original = out.filePath("zadazu.mdb");
        DM.execute("insert into dict_zone(name) values('所选文件里')");
        BackupRestore::backupTo(original);
        const QString candidate = copied.filePath("20240105zadazu.mdb");
        QVERIFY(QFile::copy(original, candidate));

        // Another copy of the database, in WAL mode with rows of its own
        // still in its log; its log is left beside the chosen file.
        const QString other = out.filePath("other.mdb");
        QVERIFY(QFile::copy(original, other));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(other).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // With automatic checkpoints off, the committed changes stay in the log. Reading it along
        // with the chosen file would remove the row 所选文件里 and add 另一个副本的日志里, so both counts below
        // would turn.
        QCOMPARE(sqlite3_exec(db, "pragma journal_mode=wal; pragma wal_autocheckpoint=0;"
                                  "delete from dict_zone where name='所选文件里';"
                                  "insert into dict_zone(name) values('另一个副本的日志里');", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Copied while the connection is open, because closing the last one writes the log into
        // the database and deletes it.
        QVERIFY(QFile::copy(other + "-wal", candidate + "-wal"));
        sqlite3_close(db);
        // An empty log would make the test pass without testing anything.
        QVERIFY(QFileInfo(candidate + "-wal").size() > 0);
        const QByteArray chosenBefore = digest(candidate);

        files.paths.enqueue(candidate);
        w->mainWindow()->menuAction(79)->trigger();
        QCOMPARE(log.lastText(), QStringLiteral("恢复成功"));
        QCOMPARE(DM.scalar("select count(*) from dict_zone where name='另一个副本的日志里'").toInt(), 0);
        QCOMPARE(DM.scalar("select count(*) from dict_zone where name='所选文件里'").toInt(), 1);
        QVERIFY(QFileInfo(candidate + "-wal").size() > 0); // the log beside it is left alone
        // The live database must not have taken over WAL mode either, which would bring a log file
        // of its own into the program folder.
        QCOMPARE(DM.scalar("pragma journal_mode").toString(), QStringLiteral("delete"));
        QVERIFY(!QFileInfo::exists(DM.databasePath() + "-wal"));
        // The chosen file is left as it was.
        QCOMPARE(digest(candidate), chosenBefore);
        QCOMPARE(strayFiles(dir.path()).size(), 1); // the safety copy only
    }

    void leftoversOfAKilledBackupOrRestoreGoAtTheNextStart()
    {
        TestProgramDir dir;
        // Closed so that Startup::openDatabase() opens it again as a program start does.
        DM.close();
        // A process id no process has, and this process's own.
        const QString dead = QStringLiteral(".zadazu.mdb.999999999-0a1b2c3d.part");
        // A journal goes with its temporary file, though its name no longer ends in ".part".
        const QString deadJournal = dead + "-journal";
        // The process id in the name decides: this process is running, so the file may belong to
        // work in progress and stays. 999999999 lies above the highest id Linux gives out. The
        // notes file shares the beginning but has no id, and stays too.
        const QString own = QStringLiteral(".zadazu.mdb.%1-0a1b2c3d.part").arg(::getpid());
        const QString unrelated = QStringLiteral(".zadazu.mdb.notes");
        for (const QString &name : {dead, deadJournal, own, unrelated}) {
            QFile f(dir.file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half");
        }
        MessageLog log;
        QVERIFY(Startup::openDatabase());
        // The clearing is silent; the user is shown no box.
        QVERIFY(log.boxes.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.file(dead)));
        QVERIFY(!QFileInfo::exists(dir.file(deadJournal)));
        QVERIFY(QFileInfo::exists(dir.file(own)));
        QVERIFY(QFileInfo::exists(dir.file(unrelated)));

        // A backup clears what an earlier killed one left in its folder too.
        QTemporaryDir out;
        // The name is built from the backup's own file name, so here it begins with
        // ".20240105zadazu.mdb".
        QFile f(out.filePath(".20240105zadazu.mdb.999999999-00000000.part"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        BackupRestore::backupTo(out.filePath("20240105zadazu.mdb"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"20240105zadazu.mdb"});
    }

    void aFullDiskIsNamed()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        auto w = loginAsAdmin();
        QTemporaryDir out;
        // The engine's own report of a full disk, at the snapshot.
        FailAt fail(QStringLiteral("VACUUM"), diskFull());
        files.paths.enqueue(out.filePath("20240105zadazu.mdb"));
        w->mainWindow()->backupDatabase();
        // Lifted before backupTo() runs further down, or that backup would meet the same failure.
        fail.stop();
        QCOMPARE(log.boxes.size(), 1);
        QVERIFY2(log.lastText().startsWith(QStringLiteral("备份失败：磁盘空间不足")), qPrintable(log.lastText()));
        // Hidden files are listed too, so a half-written temporary file would show.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // The same for a restore whose safety copy does not fit.
        log.clear();
        const QString backup = out.filePath("20240105zadazu.mdb");
        BackupRestore::backupTo(backup);
        const QByteArray before = digest(DM.databasePath());
        FailAt safetyCopyFails(QStringLiteral("VACUUM"), diskFull());
        files.paths.enqueue(backup);
        w->mainWindow()->restoreDatabase();
        safetyCopyFails.stop();
        QVERIFY2(log.lastText().startsWith(QStringLiteral("恢复失败：磁盘空间不足")), qPrintable(log.lastText()));
        // The safety copy has to succeed before the live file is touched, so a failure there
        // leaves every byte as it was.
        QCOMPARE(digest(DM.databasePath()), before);
        QCOMPARE(strayFiles(dir.path()), QStringList());
    }

    void aReallyFullDiskIsNamed()
    {
        // Both small disks are sized from the shipped database, so the test keeps its meaning as
        // that file grows.
        const qint64 size = QFileInfo(TestProgramDir::shippedDir() + "/zadazu.mdb").size();
        QVERIFY(size > 0);
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        auto w = loginAsAdmin();

        // A backup onto a disk with room for a part of the file.
        {
            // Half the size cannot take the copy. For a file of 1,000,000 bytes this is 500,000,
            // and the second disk below gets 1,250,000: enough for the live file, not for a second
            // whole one.
            TinyDisk disk(size / 2);
            if (!disk.mounted)
                QSKIP("a small disk cannot be mounted here (needs root)");
            files.paths.enqueue(disk.path() + "/20240105zadazu.mdb");
            w->mainWindow()->backupDatabase();
            QVERIFY2(log.lastText().startsWith(QStringLiteral("备份失败：磁盘空间不足")), qPrintable(log.lastText()));
            QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }

        // A restore in a program folder with room for the live file and little more.
        QTemporaryDir out;
        const QString backup = out.filePath("20240105zadazu.mdb");
        BackupRestore::backupTo(backup);
        TinyDisk disk(size + size / 4);
        QVERIFY(disk.mounted);
        // Closed first, so the copy is taken of a file nobody is writing to.
        DM.close();
        QVERIFY(QFile::copy(dir.file("zadazu.mdb"), disk.path() + "/zadazu.mdb"));
        // Set before connect(), so that the database is opened from the small disk.
        AppPaths::setProgramDir(disk.path());
        DM.connect();
        const QByteArray before = digest(DM.databasePath());
        const int zonesBefore = zones();
        log.clear();
        files.paths.enqueue(backup);
        w->mainWindow()->restoreDatabase();
        QVERIFY2(log.lastText().startsWith(QStringLiteral("恢复失败：磁盘空间不足")), qPrintable(log.lastText()));
        QCOMPARE(digest(DM.databasePath()), before);
        QCOMPARE(zones(), zonesBefore);
        QCOMPARE(strayFiles(disk.path()), QStringList());
        // The disk is unmounted when the test ends, before the login is destroyed. The connection
        // is therefore moved back to the first folder while both still exist.
        DM.close();
        AppPaths::setProgramDir(dir.path());
        DM.connect();
    }

    void dialogsOpenInTheFolderLastUsed()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        // The proposed backup name carries this date, which the last check relies on.
        Clock::setFixed(QDateTime(QDate(2024, 1, 5), QTime(8, 0)));
        auto w = loginAsAdmin();
        QTemporaryDir a, b;
        files.paths.enqueue(a.filePath("20240105zadazu.mdb"));
        w->mainWindow()->backupDatabase();
        QCOMPARE(log.lastText(), QStringLiteral("备份成功"));
        // An empty path stands for a cancelled dialog: the request is still recorded, but nothing
        // is restored.
        files.paths.enqueue(QString()); // cancelled
        w->mainWindow()->restoreDatabase();
        // Restore proposes just the folder, here the one the backup used: the two share what they
        // remember.
        QCOMPARE(files.requests.last().proposed, a.path());

        BackupRestore::backupTo(b.filePath("zadazu.mdb"));
        files.paths.enqueue(b.filePath("zadazu.mdb"));
        w->mainWindow()->restoreDatabase();
        QCOMPARE(log.lastText(), QStringLiteral("恢复成功"));
        files.paths.enqueue(QString());
        w->mainWindow()->backupDatabase();
        // The restore moved the remembered folder from a to b. A backup adds a file name to it,
        // 20240105 for 5 January 2024, and not the name last chosen there.
        QCOMPARE(files.requests.last().proposed, b.filePath("20240105zadazu.mdb"));
    }
};

ARDVALE_TEST_MAIN(TestBackupRestore)
#include "test_backuprestore.moc"
