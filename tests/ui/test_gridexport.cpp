// The grid export: what the workbook holds, read back by openpyxl, and the
// questions, the progress window and the safety of the file it replaces.
#include "ListTestUtil.h"
#include "TestSupport.h"
#include "core/Clock.h"
#include "ui/GridExport.h"
#include "ui/ListGrid.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {
// Looks up one cell of the JSON that readXlsx returns. A row past the end gives a null value and a
// column past the end gives an undefined one, so a wrong position fails the caller's comparison
// and does not crash.
QJsonValue cell(const QJsonObject &book, int row, int col) // 1-based, as Excel counts
{
    const QJsonArray rows = book.value("rows").toArray();
    // The row count is tested by hand because the caller must be able to use isNull() on the
    // result: an empty cell inside the sheet is JSON null, and a missing row is reported the same
    // way. A check for an empty cell therefore needs another check that the row exists.
    if (row - 1 >= rows.size())
        return {};
    return rows.at(row - 1).toArray().at(col - 1);
}
// A filled cell is a pair, the Python type name first and the value second. For an empty cell
// toArray() gives an empty array, so type() returns an empty string and val() an undefined value.
QString type(const QJsonObject &b, int r, int c) { return cell(b, r, c).toArray().at(0).toString(); }
QJsonValue val(const QJsonObject &b, int r, int c) { return cell(b, r, c).toArray().at(1); }
// openpyxl gives int or float depending on the number stored, so both count: the tests care that a
// cell is numeric, not which of the two it is.
bool isNumber(const QString &pythonType) { return pythonType == QLatin1String("int") || pythonType == QLatin1String("float"); }

// Inserts one row whose total is worked out here from the two fees, with the other two fees zero.
// For example 1200 and 450 store a total of 1650, which the titled export test reads back.
void addCharge(const QString &level, int bed, int food, const QString &memo)
{
    DM.insert("insert into fix_charge(tend_level,room_type,bed_fee,food_fee,tend_fee,manage_fee,total_fee,memo) "
              "values(:l,'单人间',:b,:f,0,0,:t,:m)",
              {{":l", level}, {":b", bed}, {":f", food}, {":t", bed + food}, {":m", memo}});
}

// Sets up a hidden id and five visible columns, so sheet column 1 is tend_level and not id. The
// "|" in two titles splits them into a group and a name below it, which makes the title area two
// rows deep. Changing the order or visibility here shifts the cell positions in every test that
// uses it.
void twoLevelColumns(ListGrid &g)
{
    g.setColumns({
        {.field = "id", .title = "id", .visible = false},
        {.field = "tend_level", .title = "护理级别", .footer = {FooterKind::Text, "合计："}},
        {.field = "bed_fee", .title = "费用|床位费", .footer = {FooterKind::Sum}},
        {.field = "food_fee", .title = "费用|伙食费"},
        {.field = "total_fee", .title = "合计", .footer = {FooterKind::Count}},
        {.field = "memo", .title = "说明"},
    });
}
}

// Most tests follow one order: set the columns, set the statement, queue the dialog and message
// answers, run the export, then read the workbook back. Answers have to be queued before the
// export starts, because it asks for them while it runs. Each test makes its own TestProgramDir,
// and the row numbers expected rest on just the charges added in that test.
class TestGridExport : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after each test function, even a failed one, so a time fixed by one test
    // does not carry over into the next.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void titledExportWithTwoLevelTitles()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        // The fixed time makes the proposed file name predictable: 2024-01-05 09:30:07 becomes the
        // suffix 240105093007, two digits for each part from year to second.
        Clock::setFixed(QDateTime(QDate(2024, 1, 5), QTime(9, 30, 7)));
        addCharge(QStringLiteral("0123"), 1200, 450, QStringLiteral("含空调"));
        addCharge(QStringLiteral("全护理"), 1500, 500, QString());
        ListGrid g;
        twoLevelColumns(g);
        g.setStatement("select * from fix_charge");

        const QString out = dir.file("book.xlsx");
        // The path queued here is the save dialog's answer; the dialog's proposed name and filter
        // are checked afterwards through files.requests.
        files.paths << out;
        TDBGridEhToExcel x;
        x.DBGridEh = &g;
        x.TitleName = QStringLiteral("月收费标准");
        QVERIFY(click([&] { x.ExportToExcel(); }));
        // The chosen file does not exist yet, so neither an overwrite question nor any other box
        // may appear.
        QCOMPARE(log.boxes.size(), 0);
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(files.requests[0].proposed, QStringLiteral("月收费标准_240105093007.xlsx"));
        QVERIFY(files.requests[0].filter.contains("*.xlsx"));

        const QJsonObject b = readXlsx(out);
        QCOMPARE(b.value("sheet").toString(), QStringLiteral("月收费标准"));
        QCOMPARE(val(b, 1, 1).toString(), QStringLiteral("月收费标准"));
        const QJsonArray merged = b.value("merged").toArray();
        QStringList m;
        for (const auto &v : merged)
            m << v.toString();
        // Title across the five visible columns; one group cell over its two names;
        // single-level titles reach down over the name row.
        QCOMPARE(m, (QStringList{"A1:E1", "A2:A3", "B2:C2", "D2:D3", "E2:E3"}));
        QCOMPARE(val(b, 2, 1).toString(), QStringLiteral("护理级别"));
        QCOMPARE(val(b, 2, 2).toString(), QStringLiteral("费用"));
        QCOMPARE(val(b, 3, 2).toString(), QStringLiteral("床位费"));
        QCOMPARE(val(b, 3, 3).toString(), QStringLiteral("伙食费"));
        QCOMPARE(val(b, 2, 4).toString(), QStringLiteral("合计"));
        QCOMPARE(val(b, 2, 5).toString(), QStringLiteral("说明"));
        // Data from row 4: a text of digits stays text (leading zero kept), numbers are numbers.
        QCOMPARE(type(b, 4, 1), QStringLiteral("str"));
        QCOMPARE(val(b, 4, 1).toString(), QStringLiteral("0123"));
        QVERIFY(isNumber(type(b, 4, 2)));
        QCOMPARE(val(b, 4, 2).toDouble(), 1200.0);
        QVERIFY(isNumber(type(b, 4, 4)));
        // This is the stored total, 1200 + 450, read through toInt(), which would give 0 if the
        // cell held text.
        QCOMPARE(val(b, 4, 4).toInt(), 1650);
        QCOMPARE(val(b, 4, 5).toString(), QStringLiteral("含空调"));
        QCOMPARE(val(b, 5, 1).toString(), QStringLiteral("全护理"));
        // The second charge was added with a null memo and must leave an empty cell, not an empty
        // string. The row itself is known to exist from the check before this one.
        QVERIFY(cell(b, 5, 5).isNull());
        // The footer row follows the data.
        QCOMPARE(val(b, 6, 1).toString(), QStringLiteral("合计："));
        // The sum is 1200 + 1500 = 2700 and the count is 2. QJsonValue::toString() returns an
        // empty string for a number, so these checks also require both footers to be text cells; a
        // change that writes them as numbers would fail here.
        QCOMPARE(val(b, 6, 2).toString(), QStringLiteral("2700"));
        QCOMPARE(val(b, 6, 4).toString(), QStringLiteral("2"));
        // One title row, two rows of column titles, two data rows and one footer row make 6; a
        // stray row after the footer would show up here.
        QCOMPARE(b.value("max_row").toInt(), 6);
    }

    void emptyGridGivesTitlesAndFootersOnly()
    {
        TestProgramDir dir;
        FileAnswers files;
        ListGrid g;
        // Neither title has a "|", so the column titles take one row and the footer lands directly
        // below them, in row 3.
        g.setColumns({{.field = "tend_level", .title = "护理级别", .footer = {FooterKind::Text, "合计："}},
                      {.field = "room_type", .title = "房间类型", .footer = {FooterKind::Count}}});
        // Not opened yet: nothing happens, not even the dialog.
        TDBGridEhToExcel x;
        x.DBGridEh = &g;
        // The title holds characters that a sheet name may not contain. Each becomes one "_" in
        // the sheet name: "[1]/2:*?" turns into "_1__2___", while the title cell keeps the text
        // unchanged.
        x.TitleName = QStringLiteral("标准[1]/2:*?");
        x.ShowProgress = false;
        // The grid has columns but no statement yet. The export must return before it reaches the
        // save dialog, which is why no path has been queued.
        x.ExportToExcel();
        QCOMPARE(files.requests.size(), 0);

        // With the statement set the same grid can be exported, although the query returns no
        // rows.
        g.setStatement("select * from fix_charge");
        files.paths << dir.file("empty"); // no suffix: ".xlsx" is added
        QVERIFY(click([&] { x.ExportToExcel(); }));
        const QJsonObject b = readXlsx(dir.file("empty.xlsx"));
        QCOMPARE(b.value("sheet").toString(), QStringLiteral("标准_1__2___"));
        QCOMPARE(val(b, 1, 1).toString(), x.TitleName);
        QCOMPARE(val(b, 2, 2).toString(), QStringLiteral("房间类型"));
        QCOMPARE(val(b, 3, 1).toString(), QStringLiteral("合计："));
        // Counting no rows still gives the text "0", not an empty cell.
        QCOMPARE(val(b, 3, 2).toString(), QStringLiteral("0"));
        QCOMPARE(b.value("max_row").toInt(), 3);
    }

    // Amounts kept as text ("1500.00", as money is stored) and the footers of
    // amount columns reach the workbook as numbers a spreadsheet can sum;
    // codes keep their leading zeros and long numbers stay whole as text.
    void amountsStoredAsTextExportAsNumbers()
    {
        TestProgramDir dir;
        FileAnswers files;
        ListGrid g;
        // Two columns are right-aligned like amounts and the code column is not. The third column
        // shows that alignment alone does not make a number: its values must stay text because
        // converting them would lose a leading zero or digits.
        g.setColumns({{.field = "code", .title = "编号", .footer = {FooterKind::Text, "合计："}},
                      {.field = "amount", .title = "金额", .align = Qt::AlignRight | Qt::AlignVCenter,
                       .footer = {FooterKind::Text, "1496.50"}},
                      {.field = "other", .title = "其他", .align = Qt::AlignRight | Qt::AlignVCenter}});
        // All values are text literals, so a numeric cell can only come from a conversion in the
        // export. The 18-digit value is beyond the range in which a double represents every whole
        // number (2^53, 16 digits), so as a number its last digits could change.
        g.setStatement("select '0123' as code,'1500.00' as amount,'0012' as other "
                       "union all select '0124','-3.5','110105193804120339'");
        TDBGridEhToExcel x;
        x.DBGridEh = &g;
        x.TitleName = QStringLiteral("金额");
        x.ShowProgress = false;
        files.paths << dir.file("amounts.xlsx");
        QVERIFY(click([&] { x.ExportToExcel(); }));
        const QJsonObject b = readXlsx(dir.file("amounts.xlsx"));
        // Row 1 is the title and row 2 the column titles, so the data is in rows 3 and 4 and the
        // footer in row 5.
        QCOMPARE(type(b, 3, 1), QStringLiteral("str"));
        QCOMPARE(val(b, 3, 1).toString(), QStringLiteral("0123"));
        QVERIFY(isNumber(type(b, 3, 2)));
        QCOMPARE(val(b, 3, 2).toDouble(), 1500.0);
        QCOMPARE(type(b, 3, 3), QStringLiteral("str"));
        QCOMPARE(val(b, 3, 3).toString(), QStringLiteral("0012"));
        QVERIFY(isNumber(type(b, 4, 2)));
        QCOMPARE(val(b, 4, 2).toDouble(), -3.5);
        QCOMPARE(val(b, 4, 3).toString(), QStringLiteral("110105193804120339"));
        QCOMPARE(val(b, 5, 1).toString(), QStringLiteral("合计："));
        // This footer was given as the fixed text "1496.50", not as a computed sum, and still has
        // to arrive as a number.
        QVERIFY(isNumber(type(b, 5, 2)));
        QCOMPARE(val(b, 5, 2).toDouble(), 1496.5);
    }

    void questionsBeforeReplacingAFile()
    {
        TestProgramDir dir;
        FileAnswers files;
        addCharge(QStringLiteral("半护理"), 900, 400, QString());
        ListGrid g;
        twoLevelColumns(g);
        g.setStatement("select * from fix_charge");
        TDBGridEhToExcel x;
        x.DBGridEh = &g;
        x.TitleName = QStringLiteral("月收费");
        x.ShowProgress = false;
        const QString out = dir.file("old.xlsx");
        // The presence of this file beside old.xlsx is what marks the workbook as in use; nothing
        // in the test holds old.xlsx itself open.
        const QString lock = dir.file(".~lock.old.xlsx#");
        // The old contents are deliberately no workbook, so a replaced file cannot be mistaken for
        // the old one. A QVERIFY that fails inside a lambda leaves only the lambda, so the test
        // function would run on after recording the failure.
        auto writeOld = [&] {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("old contents");
        };
        auto oldIntact = [&] {
            QFile f(out);
            return f.open(QIODevice::ReadOnly) && f.readAll() == "old contents";
        };
        writeOld();

        {   // The overwrite question: No is the default, and No keeps the file.
            // Each block has a log of its own, so boxes[0] is the first box of this export and not
            // one from an earlier block.
            MessageLog log;
            log.answers << QMessageBox::No;
            files.paths << out;
            QVERIFY(click([&] { x.ExportToExcel(); }));
            QCOMPARE(log.boxes.size(), 1);
            QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
            QCOMPARE(log.boxes[0].text, QStringLiteral("已存在文件（") + out + QStringLiteral("），是否覆盖？"));
            QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
            QCOMPARE(log.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(log.boxes[0].defaultButton, QMessageBox::No);
            QVERIFY(oldIntact());
        }
        {   // A file in use: Cancel ends the export before the overwrite question.
            // The temporary QFile creates an empty file and closes it at the end of the statement.
            // The file stays on disk, into the next block too.
            QFile(lock).open(QIODevice::WriteOnly);
            MessageLog log;
            log.answers << QMessageBox::Cancel;
            files.paths << out;
            QVERIFY(click([&] { x.ExportToExcel(); }));
            // Exactly one text is expected: an overwrite question shown before or after the
            // warning would make the list longer.
            QCOMPARE(log.texts(), QStringList{"目标文件使用中，请退出目标文件后点击确定继续！"});
            QCOMPARE(log.boxes[0].caption, QStringLiteral("注意"));
            QCOMPARE(log.boxes[0].icon, QMessageBox::Warning);
            QCOMPARE(log.boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
            QVERIFY(oldIntact());
        }
        {   // OK tests again: still in use asks again; released, the overwrite question follows.
            QStringList seen;
            // Counts the in-use warnings. The first is answered OK with the lock file still there,
            // so the warning must come back; the second removes the file before answering OK, so
            // the next test passes and the overwrite question follows. That makes three boxes.
            int inUse = 0;
            Msg::setInterceptor([&](const Msg::Box &b) {
                seen << b.text;
                if (b.caption == QStringLiteral("注意")) {
                    if (++inUse == 2)
                        QFile::remove(lock);
                    return QMessageBox::Ok;
                }
                return QMessageBox::Yes;
            });
            files.paths << out;
            QVERIFY(click([&] { x.ExportToExcel(); }));
            // The interceptor refers to local variables of this block, so it is taken out before
            // they go out of scope.
            Msg::setInterceptor({});
            QCOMPARE(seen.size(), 3);
            QCOMPARE(seen[0], seen[1]);
            QVERIFY(seen[2].startsWith(QStringLiteral("已存在文件（")));
            const QJsonObject b = readXlsx(out);
            // Data starts in row 4, below the title and the two rows of column titles; finding the
            // charge there proves that the old bytes were replaced.
            QCOMPARE(val(b, 4, 1).toString(), QStringLiteral("半护理"));
        }
        // The second pattern and the Hidden flag bring in names starting with a dot, so a leftover
        // lock file or hidden temporary file would be listed as well.
        QCOMPARE(QDir(dir.path()).entryList({"*.xlsx*", ".*.xlsx*"}, QDir::Files | QDir::Hidden), QStringList{"old.xlsx"});
    }

    // The save dialog asks about the name as typed; when ".xlsx" is added to
    // it, the file actually written is asked about too, and nothing is asked twice.
    void listExportAsksAboutTheFileItWrites()
    {
        TestProgramDir dir;
        FileAnswers files;
        addCharge(QStringLiteral("半护理"), 900, 400, QString());
        ListGrid g;
        twoLevelColumns(g);
        g.setStatement("select * from fix_charge");
        const QString out = dir.file("fees.xlsx");
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old contents");
        f.close();

        MessageLog log;
        log.answers << QMessageBox::No;
        // The answer has no suffix and no file called "fees" exists, so a check of the typed name
        // alone would find nothing to ask about. The file at risk is fees.xlsx.
        files.paths << dir.file("fees");
        // Declining the question makes exportGrid return false. The inner QVERIFY leaves only the
        // lambda, and the outer one checks what click reports.
        QVERIFY(click([&] { QVERIFY(!GridExport::exportGrid(g, QStringLiteral("月收费标准"))); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("已存在文件（") + out + QStringLiteral("），是否覆盖？")});
        QVERIFY(files.requests.last().confirmOverwrite);
        QFile back(out);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("old contents"));
        back.close();

        // Clearing the log makes the box count below belong to the second export alone.
        log.clear();
        log.answers << QMessageBox::Yes;
        files.paths << dir.file("fees");
        QVERIFY(click([&] { QVERIFY(GridExport::exportGrid(g, QStringLiteral("月收费标准"))); }));
        QCOMPARE(log.boxes.size(), 1);
        // This export writes no title row, so the data follows the two rows of column titles in
        // row 3, one row higher than in the titled export.
        QCOMPARE(val(readXlsx(out), 3, 1).toString(), QStringLiteral("半护理"));

        // The titled export asks its own question, so its dialog must not ask as well.
        TDBGridEhToExcel x;
        x.DBGridEh = &g;
        x.TitleName = QStringLiteral("月收费");
        x.ShowProgress = false;
        // An empty path stands for a cancelled dialog. Only the request is of interest here, so
        // the export need not go further.
        files.paths << QString();
        x.ExportToExcel();
        QVERIFY(!files.requests.last().confirmOverwrite);
    }

    void failedExportLeavesTheOldFileAndNoHalfState()
    {
        TestProgramDir dir;
        FileAnswers files;
        MessageLog log;
        // A sheet holds 1,048,576 rows: after the title row and two title
        // rows, the grid's rows beyond 1,048,573 cannot be written.
        ListGrid g;
        twoLevelColumns(g);
        // Grid row i lands in sheet row i + 3, so row 1048574 needs sheet row 1048577, the first
        // that does not exist. Only rows above 1048570 carry text: the first unwritable row then
        // has a value in column 1, which is the cell the error must name.
        g.setStatement("with recursive n(i) as (select 1 union all select i+1 from n where i<1048580) "
                       "select i as id, case when i>1048570 then 'x' end as tend_level from n");
        const QString out = dir.file("keep.xlsx");
        {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("previous workbook");
        }
        TDBGridEhToExcel x;
        x.DBGridEh = &g;
        x.TitleName = QStringLiteral("月收费");
        x.ShowProgress = true;
        bool progressSeen = false;
        // A zero-interval timer fires only when events are processed. Seeing the window from it
        // therefore also shows that the export handles events while it works.
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("ExportProgress") && w->isVisible())
                    progressSeen = true;
        });
        watch.start();
        files.paths << out;
        // A failed export makes click return false, unlike a declined question, after which it
        // still returns true.
        QVERIFY(!click([&] { x.ExportToExcel(); }));
        watch.stop();
        QVERIFY(progressSeen);
        QCOMPARE(log.boxes.size(), 2); // the overwrite question, then the error
        QCOMPARE(log.boxes[1].caption, QStringLiteral("养老院管理系统"));
        QVERIFY(log.boxes[1].text.contains(QStringLiteral("导出失败")));
        // The error names the cell that could not be written.
        QVERIFY2(log.boxes[1].text.contains(QStringLiteral("第1048577行第1列")), qPrintable(log.boxes[1].text));
        // The old file is as it was, no temporary file is left, and nothing stays busy.
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("previous workbook"));
        QCOMPARE(QDir(dir.path()).entryList({"*keep*"}, QDir::Files | QDir::Hidden), QStringList{"keep.xlsx"});
        // The busy cursor and the disabled grid have to be undone on the failure path too;
        // otherwise the user could not go on working after the message.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(g.isEnabled());
        // Objects passed to deleteLater() go away only when their DeferredDelete event is
        // delivered. Delivering those events here means that a progress window found below was
        // really left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("ExportProgress"));
    }

    // The workbook is written under a private temporary name; once in place it
    // is as readable as the file it replaced, or as any new file of the user's.
    void exportedFileKeepsOrdinaryPermissions_data()
    {
        // The permissions travel as int because that is the column's declared type; the test turns
        // them back into flags.
        QTest::addColumn<int>("oldPermissions"); // 0: no old file
        QTest::newRow("new file") << 0;
        QTest::newRow("replaced, group may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QTest::newRow("replaced, everyone may read")
            << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    void exportedFileKeepsOrdinaryPermissions()
    {
        QFETCH(int, oldPermissions);
        TestProgramDir dir;
        FileAnswers files;
        MessageLog log;
        // Only the rows with an old file reach the overwrite question; for a new file this answer
        // stays unused.
        log.answers << QMessageBox::Yes;
        addCharge(QStringLiteral("自理"), 800, 300, QString());
        ListGrid g;
        twoLevelColumns(g);
        g.setStatement("select * from fix_charge");
        const QString out = dir.file("perm.xlsx");
        QFile::Permissions expected;
        if (oldPermissions) {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            expected = QFile::Permissions(oldPermissions);
            // Permissions are set after the file is closed and by an explicit call, so the umask
            // has no part in them.
            QVERIFY(QFile::setPermissions(out, expected));
        } else {
            // What the user's umask gives any new file.
            QFile probe(dir.file("probe"));
            // A file opened the ordinary way in the same directory shows what the umask allows.
            // With umask 022, for example, it gets read and write for the owner and read for the
            // others.
            QVERIFY(probe.open(QIODevice::WriteOnly));
            expected = probe.permissions();
        }
        // permissions() also reports the rights of the current user in separate flags, which the
        // expected values above do not contain. The mask limits the comparison to owner, group and
        // other.
        const QFile::Permissions mask = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                        | QFile::ReadOther | QFile::WriteOther;
        TDBGridEhToExcel x;
        x.DBGridEh = &g;
        x.TitleName = QStringLiteral("月收费");
        x.ShowProgress = false;
        files.paths << out;
        QVERIFY(click([&] { x.ExportToExcel(); }));
        QCOMPARE(val(readXlsx(out), 4, 1).toString(), QStringLiteral("自理"));
        QCOMPARE(QFileInfo(out).permissions() & mask, expected & mask);
    }

    // A text longer than a cell holds is written cut, ending in "…", and the
    // export goes on; shorter texts, and one of exactly the limit, are whole.
    void longTextsAreCutToACell()
    {
        TestProgramDir dir;
        FileAnswers files;
        // 32767 characters is the most an Excel cell holds, so this text must pass through
        // unchanged.
        const QString limit(32767, QLatin1Char('y'));
        // At three bytes each, 40000 characters are 120000 bytes. The expected result keeps 32766
        // of them before the "…", so the limit must be counted in characters and not in bytes.
        const QString wide(40000, QChar(0x5E8A)); // 床, three bytes in UTF-8
        // A character outside the BMP straddling the cut is not split.
        const QString astral = QString(32765, QLatin1Char('z')) + QString::fromUcs4(U"\U0001F600") + QStringLiteral("tail");
        addCharge(QStringLiteral("过长"), 1, 1, QString(40000, QLatin1Char('x')));
        addCharge(QStringLiteral("正好"), 2, 2, limit);
        addCharge(QStringLiteral("汉字"), 3, 3, wide);
        addCharge(QStringLiteral("表情"), 4, 4, astral);
        ListGrid g;
        twoLevelColumns(g);
        // The order by id ties each text to a fixed row: there is no title row, so the four
        // charges are in rows 3 to 6.
        g.setStatement("select * from fix_charge order by id");
        const QString out = dir.file("long.xlsx");
        files.paths << out;
        QVERIFY(click([&] { QVERIFY(GridExport::exportGrid(g, QStringLiteral("长文本"))); }));
        const QJsonObject b = readXlsx(out);
        const QString cut = val(b, 3, 5).toString();
        // 32766 letters and the one-character "…" fill the cell exactly.
        QCOMPARE(cut.size(), 32767);
        QVERIFY(cut.endsWith(QStringLiteral("x…")));
        QCOMPARE(val(b, 4, 5).toString(), limit);
        QCOMPARE(val(b, 5, 5).toString(), wide.left(32766) + QStringLiteral("…"));
        QCOMPARE(val(b, 6, 5).toString(), QString(32765, QLatin1Char('z')) + QStringLiteral("…"));
        // The rows after them are all there.
        QCOMPARE(val(b, 6, 1).toString(), QStringLiteral("表情"));
        QCOMPARE(GridExport::fitCell(QStringLiteral("短")), QStringLiteral("短"));
    }

    // Three title levels: each group merges over its columns on its own row,
    // shorter titles reach down, and the data starts below the deepest row.
    void deeperTitlesMergeInOrder()
    {
        TestProgramDir dir;
        addCharge(QStringLiteral("自理"), 800, 300, QStringLiteral("备注"));
        ListGrid g;
        g.setColumns({
            {.field = "bed_fee", .title = "费用|月费|床位费"},
            {.field = "food_fee", .title = "费用|月费|伙食费"},
            {.field = "total_fee", .title = "费用|合计"},
            {.field = "memo", .title = "说明"},
        });
        g.setStatement("select * from fix_charge");
        // The sheet is built and written directly, with no dialog or question, so the title that
        // the titled export would supply is set by hand.
        GridSheet sheet = GridExport::fromGrid(g);
        sheet.titleRow = QStringLiteral("标准");
        const QString out = dir.file("deep.xlsx");
        GridExport::writeXlsx(out, sheet);
        const QJsonObject b = readXlsx(out);
        QStringList m;
        for (const auto &v : b.value("merged").toArray())
            m << v.toString();
        // Row 1 is the title and rows 2 to 4 hold the column titles. 费用 spans its three columns,
        // 月费 its two; 合计 is one level short and covers rows 3 and 4, and 说明 has a single level and
        // covers all three rows.
        QCOMPARE(m, (QStringList{"A1:D1", "A2:C2", "A3:B3", "C3:C4", "D2:D4"}));
        QCOMPARE(val(b, 2, 1).toString(), QStringLiteral("费用"));
        QCOMPARE(val(b, 3, 1).toString(), QStringLiteral("月费"));
        QCOMPARE(val(b, 4, 1).toString(), QStringLiteral("床位费"));
        QCOMPARE(val(b, 4, 2).toString(), QStringLiteral("伙食费"));
        QCOMPARE(val(b, 3, 3).toString(), QStringLiteral("合计"));
        QCOMPARE(val(b, 2, 4).toString(), QStringLiteral("说明"));
        QCOMPARE(val(b, 5, 1).toDouble(), 800.0);
        QCOMPARE(val(b, 5, 4).toString(), QStringLiteral("备注"));
        // With four rows above it the single data row is row 5, and no column has a footer, so
        // nothing may follow.
        QCOMPARE(b.value("max_row").toInt(), 5);
    }

    void fileNamesAndSheetNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("xlsx");
        QTest::newRow("xls") << "员工资料.xls" << "员工资料.xlsx";
        QTest::newRow("bare stem") << "月收费标准" << "月收费标准.xlsx";
        // The dot in the folder name must not be taken for the start of a suffix.
        QTest::newRow("folder") << "/tmp/a.b/报表.xls" << "/tmp/a.b/报表.xlsx";
        // Only the last suffix is replaced; the earlier dots belong to the name.
        QTest::newRow("dotted stem") << "2024.01.报表.xls" << "2024.01.报表.xlsx";
    }
    void fileNamesAndSheetNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, xlsx);
        QCOMPARE(GridExport::xlsxName(given), xlsx);
        // A sheet name may have at most 31 characters, so 40 are cut to 31, and an empty name gets
        // a default because a sheet must have one. Both checks need no data and simply repeat for
        // each row.
        QCOMPARE(GridExport::validSheetName(QString(40, QChar(0x5E8A))).size(), 31);
        QCOMPARE(GridExport::validSheetName(QString()), QStringLiteral("Sheet1"));
    }
};

ARDVALE_TEST_MAIN(TestGridExport)
#include "test_gridexport.moc"
