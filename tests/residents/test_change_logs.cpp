/*
 * Opens the change log windows through their menu captions, as a click on the menu would, and
 * checks what they list, search, export and clear. Three logs of memos share one set of rows and
 * most of their tests, while the bed log has a table, search fields and footer of its own. Rows
 * are written straight into the tables before a window is built, and the results are read back
 * from its grid. Apart from the preset tests, the expected values need today to be Wednesday 17
 * April 2024.
 */
#include "ListTestUtil.h"
#include "HomeFixture.h"
#include "ShellFixture.h"
#include "WindowLooks.h"
#include "core/Clock.h"
#include "residents/ChangeLogs.h"
#include "shell/WindowRegistry.h"
#include "ui/SearchPanel.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace rt;
using Log = ChangeLogReads::Log;

// Lets the enum travel as a column of test data. The macro has to stand at global scope, before
// the type is first used in addColumn or QFETCH.
Q_DECLARE_METATYPE(ChangeLogReads::Log)

namespace {
// The window a click on the menu item builds.
std::unique_ptr<TFelder_chg> openLog(const QString &menuCaption)
{
    // An unknown caption gives no factory, and a window of another class fails the cast. Both end
    // as a null pointer, which the callers check before they go on.
    auto factory = WindowRegistry::tabFactory(menuCaption);
    if (!factory)
        return nullptr;
    // The caller owns the window. The tests declare it after their TestProgramDir, so it is
    // destroyed before the directory and database it works on.
    return std::unique_ptr<TFelder_chg>(qobject_cast<TFelder_chg *>(factory()));
}

// The captions of the menu items, which are not always the window titles: the basic log is
// 基础信息变更记录 in the menu and 老人基本信息变更记录 in its title.
QString menuCaptionOf(Log log)
{
    switch (log) {
    case Log::Basic:
        return QStringLiteral("基础信息变更记录");
    case Log::Health:
        return QStringLiteral("健康档案变更记录");
    case Log::Manage:
        return QStringLiteral("管理信息变更记录");
    case Log::Bed:
        return QStringLiteral("床位变更记录");
    }
    return {};
}

// Writes one memo past the program's own forms. The resident id is 7 in each row, so the tests
// tell rows apart by contract number.
void addMemo(Log log, const QString &contract, const QString &name, qint64 op, const QString &at)
{
    // A table name cannot be a bound value, so it is put into the text, while the other values are
    // bound.
    DM.insert(QStringLiteral("insert into %1(elder_id,elder_con,elder_name,chg_memo,input_id,input_date) "
                             "values(7,:c,:n,:m,:o,:d)")
                  .arg(ChangeLogReads::table(log)),
              {{":c", contract}, {":n", name}, {":m", QStringLiteral("姓名由甲改变为") + name}, {":o", op}, {":d", at}});
}

// Sorted by character, so HT-12 comes before HT-2, and the lower-case ht_% comes after XY-3.
QStringList contracts(const TFelder_chg &w) { return sortedColumn(w.grid(), QStringLiteral("elder_con")); }

// Five memos around Wednesday 17 April 2024, by two operators.
qint64 fillMemos(Log log)
{
    // The clerk's id is returned so that a test can pick this operator in the list by id and not
    // by position.
    const qint64 clerk = addOperator(QStringLiteral("clerk"), QStringLiteral("x"), QStringLiteral("1"));
    addMemo(log, QStringLiteral("HT-1"), QStringLiteral("张三"), 1, QStringLiteral("2024-04-17 09:15:00.000"));
    // The last millisecond of the day, so a search for today that stopped at midnight or at a
    // whole second would lose this row.
    addMemo(log, QStringLiteral("HT-2"), QStringLiteral("李四"), clerk, QStringLiteral("2024-04-17 23:59:59.999"));
    // Monday of the same week. Contract and name contain those of the first memo (HT-1, 张三), so a
    // search by part of a text has to find both rows.
    addMemo(log, QStringLiteral("HT-12"), QStringLiteral("张三丰"), clerk, QStringLiteral("2024-04-15 08:00:00.000"));
    addMemo(log, QStringLiteral("XY-3"), QStringLiteral("王五"), 1, QStringLiteral("2024-04-01 10:00:00.000"));
    // The last day of the year before falls outside 本年. The contract holds the two SQL wildcard
    // characters and is in lower case.
    addMemo(log, QStringLiteral("ht_%"), QStringLiteral("赵六"), 1, QStringLiteral("2023-12-31 10:00:00.000"));
    return clerk;
}
} // namespace

// A slot whose name ends in _data fills the table for the slot without that ending, which then
// runs once for each row.
class TestChangeLogs : public HomeTest
{
    Q_OBJECT
private slots:
    void memoLogs_data()
    {
        QTest::addColumn<Log>("log");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("exportName");
        QTest::newRow("basic") << Log::Basic << "老人基本信息变更记录" << "老人基本信息变更记录.xlsx";
        // The health log's workbook is not named after its window title, so the file name has a
        // column of its own.
        QTest::newRow("health") << Log::Health << "老人健康档案变更记录" << "健康变更记录.xlsx";
        QTest::newRow("manage") << Log::Manage << "老人管理信息变更记录" << "老人管理信息变更记录.xlsx";
    }

    // The window as it opens: its fields, every row of its own log and none
    // of the other logs, the operator by name, the footer.
    void memoLogs()
    {
        QFETCH(Log, log);
        QFETCH(QString, caption);
        TestProgramDir dir;
        fillMemos(log);
        // A memo of another log never shows here.
        addMemo(log == Log::Basic ? Log::Health : Log::Basic, QStringLiteral("OTHER"), QStringLiteral("别处"), 1,
                QStringLiteral("2024-04-17 11:00:00.000"));
        auto w = openLog(menuCaptionOf(log));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        // No preset is chosen at first, yet both date pickers stand at today.
        QCOMPARE(w->range->presetText(), QString());
        QCOMPARE(w->range->fromEdit()->date(), QDate(2024, 4, 17));
        QCOMPARE(w->range->toEdit()->date(), QDate(2024, 4, 17));
        QCOMPARE(w->range->toLabel()->text(), QStringLiteral("至"));
        QStringList presets;
        for (int i = 0; i < w->range->combo()->count(); ++i)
            presets << w->range->combo()->itemText(i);
        QCOMPARE(presets, (QStringList{"本日", "本周", "本月", "本年", "不限"}));
        // The two entries are the operator already there and the clerk added by fillMemos. Neither
        // is chosen at the start, so a search is not limited to one of them.
        QCOMPARE(w->cb_op->count(), 2);
        QCOMPARE(w->cb_op->currentIndex(), -1);

        // All five rows show although the pickers stand at today: the dates take effect only with
        // the first 查找, as the first case of memoSearch shows.
        QCOMPARE(contracts(*w), (QStringList{"HT-1", "HT-12", "HT-2", "XY-3", "ht_%"}));
        ListGrid *g = w->grid();
        QStringList titles;
        for (int c : g->visibleColumns())
            titles << g->columns().at(c).title;
        QCOMPARE(titles, (QStringList{"合同编号", "老人姓名", "变更记录", "操作员", "操作时间"}));
        // The moments of entry show to the millisecond, whole.
        QStringList cut = looks::cutCells(g->view());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        const int li = rowWhere(g, "elder_con", "HT-2");
        // The row stores the operator's id, and the grid shows the name that belongs to it.
        QCOMPARE(g->text(li, g->columnOf("input_id")), QStringLiteral("操作员clerk"));
        QCOMPARE(g->text(li, g->columnOf("chg_memo")), QStringLiteral("姓名由甲改变为李四"));
        QCOMPARE(g->footerText(g->columnOf("elder_con")), QStringLiteral("合计"));
        QCOMPARE(g->footerText(g->columnOf("elder_name")), QStringLiteral("5"));
        // A memo written while the window is open shows without a search.
        addMemo(log, QStringLiteral("NEW-1"), QStringLiteral("新来"), 1, QStringLiteral("2024-04-17 12:00:00.000"));
        // The test asks for no refresh, so this keeps events running until the sixth row appears
        // or the wait runs out.
        QTRY_COMPARE(g->rowCount(), 6);
    }

    // The popup menu's one item writes the grid to a workbook under the log's name.
    void memoExport()
    {
        QFETCH(Log, log);
        QFETCH(QString, exportName);
        TestProgramDir dir;
        fillMemos(log);
        auto w = openLog(menuCaptionOf(log));
        QVERIFY(w);
        QStringList items;
        for (QAction *a : w->gridMenu()->actions())
            items << a->text();
        QCOMPARE(items, QStringList{"导出"});
        MessageLog msgs;
        FileAnswers files;
        const QString path = dir.file("memo.xlsx");
        // The answer has to be queued before the action is triggered, because the export asks for
        // a file name while it runs.
        files.paths.enqueue(path);
        w->gridMenu()->actions().first()->trigger();
        QCOMPARE(files.requests.size(), 1);
        // The proposed name and the file written are checked apart: the log proposes its own name,
        // and the answer sends the workbook to memo.xlsx.
        QCOMPARE(files.requests.first().proposed, exportName);
        const QJsonObject x = readXlsx(path);
        const QJsonArray rows = x.value("rows").toArray();
        // Each cell is itself an array with its text at index 1, so this reads the first title of
        // the first row.
        QCOMPARE(rows.at(0).toArray().at(0).toArray().at(1).toString(), QStringLiteral("合同编号"));
        // Titles, five memos, the footer.
        QCOMPARE(rows.size(), 7);
        QStringList exported;
        // Row 0 holds the titles and row 6 the footer, so the memos are rows 1 to 5. They are
        // sorted because their order in the sheet is not what is tested.
        for (int r = 1; r <= 5; ++r)
            exported << rows.at(r).toArray().at(0).toArray().at(1).toString();
        exported.sort();
        QCOMPARE(exported, (QStringList{"HT-1", "HT-12", "HT-2", "XY-3", "ht_%"}));
    }
    // The export runs over the same three logs, so it borrows their table and leaves the caption
    // column unused.
    void memoExport_data() { memoLogs_data(); }

    void memoSearch_data()
    {
        // An empty preset means that none is chosen, which leaves the window as it opened.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byClerk");
        QTest::addColumn<QStringList>("expected");
        // Right after opening the empty preset list is today's range.
        QTest::newRow("nothing typed: today only") << "" << "" << "" << false << QStringList{"HT-1", "HT-2"};
        QTest::newRow("不限: every row") << "不限" << "" << "" << false
                                       << QStringList{"HT-1", "HT-12", "HT-2", "XY-3", "ht_%"};
        // The week runs from Monday 15 to Sunday 21 April. HT-12, written on the 15th, is in, and
        // XY-3 of 1 April is not.
        QTest::newRow("本周 from Monday") << "本周" << "" << "" << false << QStringList{"HT-1", "HT-12", "HT-2"};
        QTest::newRow("本月") << "本月" << "" << "" << false << QStringList{"HT-1", "HT-12", "HT-2", "XY-3"};
        QTest::newRow("本年 leaves last year out") << "本年" << "" << "" << false
                                                 << QStringList{"HT-1", "HT-12", "HT-2", "XY-3"};
        // The blanks around the text are dropped and case is ignored, so "  ht-1 " is found in
        // both HT-1 and HT-12.
        QTest::newRow("contract contained, any case") << "不限" << "  ht-1 " << "" << false << QStringList{"HT-1", "HT-12"};
        QTest::newRow("name contained") << "不限" << "" << "张三" << false << QStringList{"HT-1", "HT-12"};
        // The fields narrow each other: HT-1 alone matches two rows, and 张三丰 leaves only HT-12.
        QTest::newRow("contract and name both match") << "不限" << "HT-1" << "张三丰" << false << QStringList{"HT-12"};
        QTest::newRow("contract and another's name") << "不限" << "XY" << "张三" << false << QStringList{};
        QTest::newRow("operator") << "不限" << "" << "" << true << QStringList{"HT-12", "HT-2"};
        // The clerk wrote HT-2 and HT-12. HT-12 dates from the 15th, so only HT-2 is left for
        // today.
        QTest::newRow("operator and today") << "本日" << "" << "" << true << QStringList{"HT-2"};
        // Read as SQL wildcards, "_%" would match any contract that is not empty. Taken as plain
        // characters, it is found only in ht_%.
        QTest::newRow("wildcards are characters") << "不限" << "_%" << "" << false << QStringList{"ht_%"};
    }
    void memoSearch()
    {
        QFETCH(QString, preset);
        QFETCH(QString, contract);
        QFETCH(QString, name);
        QFETCH(bool, byClerk);
        QFETCH(QStringList, expected);
        TestProgramDir dir;
        const qint64 clerk = fillMemos(Log::Manage);
        auto w = openLog(menuCaptionOf(Log::Manage));
        QVERIFY(w);
        // For an empty preset choose() is not called at all, so the case tests the state right
        // after opening.
        if (!preset.isEmpty())
            w->range->choose(preset);
        w->e_contract->setText(contract);
        w->e_name->setText(name);
        if (byClerk)
            w->cb_op->setCurrentIndex(w->cb_op->findData(clerk));
        w->bt_find->click();
        QCOMPARE(contracts(*w), expected);
        // The footer counts the rows found and not those in the table, so a search without a match
        // shows 0.
        QCOMPARE(w->grid()->footerText(w->grid()->columnOf("elder_name")), QString::number(expected.size()));
    }

    // "清空" empties the fields and drops the date condition for the next "查找".
    void clearThenFindShowsEveryRow()
    {
        TestProgramDir dir;
        const qint64 clerk = fillMemos(Log::Basic);
        auto w = openLog(menuCaptionOf(Log::Basic));
        QVERIFY(w);
        // HT fits four contracts when case is ignored, 李 leaves one of them, and the operator and
        // today's range agree with it. The four conditions together give HT-2.
        w->e_contract->setText(QStringLiteral("HT"));
        w->e_name->setText(QStringLiteral("李"));
        w->cb_op->setCurrentIndex(w->cb_op->findData(clerk));
        w->bt_find->click();
        QCOMPARE(contracts(*w), QStringList{"HT-2"});
        w->bt_clear->click();
        QCOMPARE(w->e_contract->text(), QString());
        QCOMPARE(w->e_name->text(), QString());
        QCOMPARE(w->cb_op->currentIndex(), -1);
        // Clearing chooses 不限, unlike the empty preset of a new window. The pickers still stand at
        // 17 April but no longer limit the search, so the next 查找 finds all five rows.
        QCOMPARE(w->range->presetText(), QStringLiteral("不限"));
        QCOMPARE(w->range->fromEdit()->date(), QDate(2024, 4, 17));
        w->bt_find->click();
        QCOMPARE(w->grid()->rowCount(), 5);
    }

    void presets_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // Sunday closes the week that began on Monday the 15th; it does not open a new one.
        QTest::newRow("本周 on a Sunday") << QDate(2024, 4, 21) << "本周" << QDate(2024, 4, 15) << QDate(2024, 4, 21);
        QTest::newRow("本周 on a Monday") << QDate(2024, 4, 15) << "本周" << QDate(2024, 4, 15) << QDate(2024, 4, 21);
        // 1 January 2025 is a Wednesday, so its week starts on 30 December of the year before and
        // ends on 5 January.
        QTest::newRow("本周 across a year's end") << QDate(2025, 1, 1) << "本周" << QDate(2024, 12, 30) << QDate(2025, 1, 5);
        // The last day depends on the month and year: February 2024 ends on the 29th.
        QTest::newRow("本月 of a leap February") << QDate(2024, 2, 10) << "本月" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("本年") << QDate(2024, 7, 3) << "本年" << QDate(2024, 1, 1) << QDate(2024, 12, 31);
        QTest::newRow("本日") << QDate(2024, 7, 3) << "本日" << QDate(2024, 7, 3) << QDate(2024, 7, 3);
    }
    void presets()
    {
        QFETCH(QDate, today);
        QFETCH(QString, preset);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // Set before the window is built, so that the window and its presets reckon from the same
        // day.
        Clock::setFixed(QDateTime(today, QTime(8, 0)));
        TestProgramDir dir;
        auto w = openLog(menuCaptionOf(Log::Health));
        QVERIFY(w);
        // The operator's choice from the list, as the combo reports it.
        QComboBox *c = w->range->combo();
        const int i = c->findText(preset);
        // Setting the index from code does not send activated(), which Qt keeps for a choice by
        // the user. The test sends the signal itself, or a handler tied to it would not run.
        c->setCurrentIndex(i);
        emit c->activated(i);
        QCOMPARE(w->range->from(), from);
        QCOMPARE(w->range->to(), to);
        // "不限" leaves the pickers where the last preset put them.
        const int u = c->findText(QStringLiteral("不限"));
        c->setCurrentIndex(u);
        emit c->activated(u);
        // The pickers keep the dates of the preset, so from() and to() alone do not tell whether a
        // date limit applies.
        QCOMPARE(w->range->from(), from);
        QCOMPARE(w->range->to(), to);
    }

    void bedLogSearch_data()
    {
        // Building, room and bed are each compared with the place before and the place after the
        // move. One row can therefore match on its old side and another on its new side.
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("bed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every change") << "" << "" << "" << "" << "" << QStringList{"HT-1", "HT-2", "HT-3"};
        // Moved out of the building, or into it.
        QTest::newRow("building, either side") << "1号楼" << "" << "" << "" << "" << QStringList{"HT-1", "HT-2"};
        QTest::newRow("room, either side") << "" << "201" << "" << "" << "" << QStringList{"HT-1", "HT-3"};
        QTest::newRow("bed, either side") << "" << "" << "B-1" << "" << "" << QStringList{"HT-2", "HT-3"};
        // The text typed is what is searched for, even if the list has no such entry. The result
        // is empty and not the full list.
        QTest::newRow("typed building no list holds") << "3号楼" << "" << "" << "" << "" << QStringList{};
        QTest::newRow("name") << "" << "" << "" << "李" << "" << QStringList{"HT-2"};
        // A contract number searches alone: the name is not asked.
        QTest::newRow("contract and another's name") << "" << "" << "" << "李" << "ht-1" << QStringList{"HT-1"};
        // The building leaves HT-1 and HT-2, the room leaves HT-1 and HT-3. HT-1 matches the
        // building on its old side and the room on its new side, so the two need not fit the same
        // side.
        QTest::newRow("building and room") << "1号楼" << "201" << "" << "" << "" << QStringList{"HT-1"};
    }
    void bedLogSearch()
    {
        QFETCH(QString, zone);
        QFETCH(QString, room);
        QFETCH(QString, bed);
        QFETCH(QString, name);
        QFETCH(QString, contract);
        QFETCH(QStringList, expected);
        TestProgramDir dir;
        auto change = [](const char *contract, const char *name, const char *oldBed, const char *newBed,
                         const char *oldRoom, const char *newRoom, const char *oldZone, const char *newZone) {
            // Floors, operator and time are the same in each row, since no case here searches by
            // them. The contract number goes into elder_code, where the memo logs have elder_con.
            DM.insert("insert into chg_bed(elder_id,elder_name,elder_code,oldbedcode,newbedcode,oldroom,newroom,oldfloor,"
                      "newfloor,oldzone,newzone,input_id,input_date) values(7,:n,:c,:ob,:nb,:or,:nr,1,2,:oz,:nz,1,"
                      "'2024-04-17 09:00:00.000')",
                      {{":n", QString::fromUtf8(name)}, {":c", QString::fromUtf8(contract)}, {":ob", QString::fromUtf8(oldBed)},
                       {":nb", QString::fromUtf8(newBed)}, {":or", QString::fromUtf8(oldRoom)}, {":nr", QString::fromUtf8(newRoom)},
                       {":oz", QString::fromUtf8(oldZone)}, {":nz", QString::fromUtf8(newZone)}});
        };
        change("HT-1", "张三", "A-1", "A-2", "101", "201", "1号楼", "2号楼"); // moved out of 1号楼
        change("HT-2", "李四", "B-2", "B-1", "301", "302", "2号楼", "1号楼"); // moved into 1号楼
        // Stays inside 2号楼, so the search for 1号楼 must leave it out, while its old bed B-1 and old
        // room 201 are found.
        change("HT-3", "王五", "B-1", "C-1", "201", "401", "2号楼", "2号楼");
        auto w = openLog(menuCaptionOf(Log::Bed));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("床位变更记录"));
        // Unlike the memo logs, this one has no export item in its popup menu.
        QVERIFY(w->gridMenu()->actions().isEmpty());
        QStringList titles;
        for (int c : w->grid()->visibleColumns())
            titles << w->grid()->columns().at(c).title;
        QCOMPARE(titles, (QStringList{"合同编号", "老人姓名", "原床位号", "新床位号", "原房间", "新房间", "原楼层", "新楼层", "原楼宇",
                                      "新楼宇", "操作员", "操作时间"}));
        const QStringList cut = looks::cutCells(w->grid()->view());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // The combos must take typed text, because setEditText() has no effect on one that is not
        // editable.
        QVERIFY(w->cb_zone->isEditable());
        w->range->choose(QStringLiteral("不限"));
        w->cb_zone->setEditText(zone);
        w->cb_room->setEditText(room);
        w->cb_bed->setEditText(bed);
        w->e_name->setText(name);
        w->e_contract->setText(contract);
        w->bt_find->click();
        QCOMPARE(sortedColumn(w->grid(), QStringLiteral("elder_code")), expected);
        // The label stands under the name and the count under the old bed, one column further
        // right than in the memo logs.
        QCOMPARE(w->grid()->footerText(w->grid()->columnOf("elder_name")), QStringLiteral("合计："));
        QCOMPARE(w->grid()->footerText(w->grid()->columnOf("oldbedcode")), QString::number(expected.size()));
        w->bt_clear->click();
        QCOMPARE(w->cb_zone->currentText(), QString());
        QCOMPARE(w->cb_bed->currentText(), QString());
        QCOMPARE(w->range->presetText(), QStringLiteral("不限"));
    }

    // "关闭" hides the page through the main window's page closer.
    void closeButtonClosesThePage()
    {
        TestProgramDir dir;
        auto w = openLog(menuCaptionOf(Log::Basic));
        QVERIFY(w);
        QWidget *closed = nullptr;
        // The closer is shared by all list windows and holds a reference to the local variable, so
        // it is replaced by an empty one before the test ends.
        TListWindow::setPageCloser([&closed](QWidget *page) { closed = page; });
        w->bt_close->click();
        TListWindow::setPageCloser({});
        // The button only hands its own page to the closer. The window itself still belongs to the
        // test, which destroys it at the end.
        QCOMPARE(closed, static_cast<QWidget *>(w.get()));
    }
};

// Supplies the entry point that runs the slots above. The include below it brings in the
// meta-object code of the class.
ARDVALE_TEST_MAIN(TestChangeLogs)
#include "test_change_logs.moc"
