// Care records and accident records, opened through their menu
// registrations: the resident checked first when adding, the name and
// contract number kept with each record, the operator who last saved it, the
// accident's log rows inside each write, the searches, and the accident
// list's export that is logged only when its file was written.
#include "HomeFixture.h"
#include "StaffTestUtil.h"
#include "WindowLooks.h"
#include "core/Clock.h"
#include "pickers/ResidentPicker.h"
#include "shell/WindowRegistry.h"
#include "staff/NursingRecords.h"
#include "ui/SearchPanel.h"
#include <QAction>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// The caller names the concrete list class, which gives it the fields of that list such as range,
// sb_find and cb_op; the caption selects the window.
template <class W> std::unique_ptr<W> openList(const QString &caption) { return openTab<W>(caption); }
// For the tests that run the same steps over several lists and need only what TListWindow offers.
std::unique_ptr<TListWindow> openAny(const QString &caption) { return openList<TListWindow>(caption); }

// The world most tests start from: three residents, a second operator and a logged-in one, but no
// care or accident record. A test adds the records it needs, so its row counts start from zero.
struct Ward
{
    // Must stay the first member: it is built before the constructor body runs, and the residents
    // below need its beds.
    rt::Home home;
    // Row ids that the tests pass to the insert helpers and compare with what was stored.
    qint64 zhang, li, gone, clerk;
    Ward()
    {
        // The two names at the end are the caregivers; picking this resident for an accident must
        // put them in the duty field.
        zhang = rt::addElder(QStringLiteral("张德明"), QStringLiteral("HT001"), home.bedUsed, 1, "2024-01-05",
                             QStringLiteral("王秀兰,陈静"));
        // The contract number is in lower case on purpose: a search for HT002 has to find it,
        // which an exact comparison would not.
        li = rt::addElder(QStringLiteral("李桂芝"), QStringLiteral("ht002"), home.bedB, 1, "2024-01-05", QString());
        // Status 2, where the others have 1, marks the resident who has moved out; records of this
        // resident must still open and save.
        gone = rt::addElder(QStringLiteral("周文华"), QStringLiteral("HT003"), home.bedFree, 2);
        // An operator other than the one logged in, so that an edit can be seen to replace
        // input_id and a search by operator has something to tell apart.
        clerk = DM.insert("insert into dict_op(op_code,name) values('nurse','护士站')");
        // From here on, whatever a dialog saves is expected to carry input_id 1, shown in the list
        // as 系统管理员.
        rt::logInOperator();
    }
};

// Writes the row straight to the table, past the dialog, so a test can choose any operator, day or
// stored name and no log row arises. Returns the id of the new row. The name is kept in the record
// itself and may differ from the resident's own.
qint64 addCare(qint64 elder, const QString &name, const QString &contract, const QString &day, qint64 op)
{
    return DM.insert("insert into tend_record(elder_id,elder_name,con_code,tend_date,health_memo,tend_memo,input_id) "
                     "values(:e,:n,:c,:d,'平稳','按时服药',:op)",
                     {{":e", elder}, {":n", name}, {":c", contract}, {":d", day}, {":op", op}});
}

// Like addCare, for accidents. The type is the index in the dialog's type box, for example 1 for
// 骨折 and 3 for 碰伤. The entry time defaults to 2026-12-17 whatever the accident's own time, so a
// search that filtered by the wrong date column would show.
qint64 addAccident(qint64 elder, const QString &name, const QString &contract, const QString &when, int type,
                   const QString &duty = QStringLiteral("王秀兰"), const QString &entered = QStringLiteral("2026-12-17 10:00:00.000"))
{
    // The accident table uses the care table's column names for other things: health_memo holds
    // the type number and tend_memo the cause.
    return DM.insert("insert into accident_record(elder_id,elder_name,con_code,tend_date,health_memo,tend_memo,duty_man,"
                     "input_id,input_date) values(:e,:n,:c,:d,:t,'起身时碰伤',:m,1,:i)",
                     {{":e", elder}, {":n", name}, {":c", contract}, {":d", when}, {":t", type}, {":m", duty}, {":i", entered}});
}

using rt::logContents;

// Goes through the dialog's own pick button instead of setting fields, so the dialog itself fills
// in the resident's text, name, contract number and, for an accident, the duty names.
void pickResident(TResidentNoteEntry *d, qint64 id)
{
    rt::chooseResident(d->sb_pick, id, ResidentNeeds()); // the row alone
}

}

// Qt Test runs a slot once for each row its _data partner adds, with init and cleanup around each
// run. The tests build their own TestProgramDir first and then, where they need residents, a Ward;
// declared in that order, the directory outlives the database users and windows made after it.
class TestNursingRecords : public QObject
{
    Q_OBJECT
private slots:
    // The date presets and the dialogs' default dates come from this clock, so the expected days
    // in the tables below hold whatever the real date is.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(9, 30))); }
    // An invalid time ends the fixed one, so it does not carry over into the next test.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // A "|" among the tools stands for a separator. The two lists differ in more than their
    // titles: only care offers the preset 其他, and only accidents have a duty and a type column.
    void listShape_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("presets");
        QTest::addColumn<QString>("exportName");
        QTest::addColumn<QString>("dialogTitle");
        QTest::newRow("care") << "护理记录" << QStringList{"护理", "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}
                              << QStringList{"老人姓名", "合同号", "护理日期", "健康情况", "护理及用药情况", "操作员", "登记日期"}
                              << QStringList{"本日", "本周", "本月", "本年", "不限", "其他"} << "护理记录表.xlsx" << "护理记录管理";
        QTest::newRow("accident") << "事故记录" << QStringList{"事故", "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}
                                  << QStringList{"老人姓名", "合同号", "事故时间", "责任人", "事故类型", "事故原因", "操作员", "登记日期"}
                                  << QStringList{"本日", "本周", "本月", "本年", "不限"} << "事故记录表.xlsx" << "事故记录管理";
    }
    // Checks the window's fixed parts without a Ward, then the two things that open from it: the
    // export's file dialog and the entry dialog, each cancelled.
    void listShape()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, tools);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, presets);
        QFETCH(QString, exportName);
        QFETCH(QString, dialogTitle);
        TestProgramDir dir;
        auto w = openAny(caption);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->toolCaptions(), tools);
        QCOMPARE(w->gridMenu()->actions().size(), 4);
        ListGrid *g = w->grid();
        QCOMPARE(visibleTitles(g), titles);
        // The label sits under the contract number and the count under the date to its right, so
        // the footer reads as one phrase, the total and then the number of records.
        QCOMPARE(g->columns().at(g->columnOf("con_code")).footer.text, QStringLiteral("合计："));
        QCOMPARE(g->columns().at(g->columnOf("tend_date")).footer.kind, FooterKind::Count);
        auto *range = w->findChild<DateRangeBox *>();
        QCOMPARE(comboTexts(range->combo()), presets);
        // A freshly opened list is not limited by date.
        QCOMPARE(range->presetText(), QStringLiteral("不限"));
        FileAnswers files;
        // An empty path plays the operator cancelling the file dialog. The request is still
        // recorded, so the proposed name can be checked without writing a file.
        files.paths.enqueue(QString());
        click([&] { w->exportGrid(); });
        // value(0) yields an empty request when no dialog was opened, so the check fails instead
        // of reading past the end.
        QVERIFY(files.requests.value(0).proposed.endsWith(exportName));
        QVERIFY(logContents().isEmpty());
        // runModal opens the dialog with the first function and runs the second inside it. The
        // second has to close the dialog, here with the cancel button, or the call would not
        // return.
        QVERIFY(runModal<TResidentNoteEntry>([&] { w->addRecord(); },
                         [&](TResidentNoteEntry *d) {
                             QCOMPARE(d->windowTitle(), dialogTitle);
                             QCOMPARE(d->sb_ok->text(), QStringLiteral("保存返回"));
                             QCOMPARE(d->sb_cancel->text(), QStringLiteral("放弃返回"));
                             d->sb_cancel->click();
                         }));
    }

    // Each nurses' list opens its entry dialog over itself, whole, wherever
    // the list stands on the screen (never where the screen's middle is).
    void entryDialogOpensOverItsList_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dialogTitle");
        QTest::newRow("care") << "护理记录" << "护理记录管理";
        QTest::newRow("accident") << "事故记录" << "事故记录管理";
        QTest::newRow("day handover") << "白班交班记录表" << "白班交班记录";
        QTest::newRow("night handover") << "夜班交班记录表" << "夜班交班记录";
    }
    // Triggers the toolbar action, as an operator would, and measures the dialog while it is open.
    void entryDialogOpensOverItsList()
    {
        QFETCH(QString, caption);
        QFETCH(QString, dialogTitle);
        TestProgramDir dir;
        auto w = openAny(caption);
        QVERIFY(w);
        // The list in the screen's top left corner, so its middle is not the screen's.
        w->setGeometry(0, 0, 640, 560);
        // Frame geometry is reliable only once the window system has shown the window, and the
        // centres compared below depend on it.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(runModal([&] { click([&] { w->toolAction(ListTool::Add)->trigger(); }); },
                         [&](QWidget *d) {
                             QCOMPARE(d->windowTitle(), dialogTitle);
                             // Both centres are taken from the frames, title bar included, so the
                             // two are measured alike.
                             const QPoint off = d->frameGeometry().center() - w->frameGeometry().center();
                             // The horizontal and vertical distances are added, leaving a little
                             // room for rounding: an offset of 2 and 1 gives 3 and passes, 3 and 2
                             // gives 5 and fails.
                             QVERIFY2(off.manhattanLength() <= 4,
                                      qPrintable(QStringLiteral("dialog %1,%2 %3x%4 over a list centred at %5,%6")
                                                     .arg(d->x()).arg(d->y()).arg(d->width()).arg(d->height())
                                                     .arg(w->frameGeometry().center().x())
                                                     .arg(w->frameGeometry().center().y())));
                             // Being centred is not enough: a dialog squeezed to the list's size
                             // would be centred too, so its size is held against its hint and its
                             // texts are checked for cuts.
                             QVERIFY(d->width() >= d->sizeHint().width());
                             QVERIFY(d->height() >= d->sizeHint().height());
                             QCOMPARE(looks::cutTexts(d), QStringList());
                             static_cast<QDialog *>(d)->reject();
                         }));
    }

    // A free text (the cause, the health and care notes) takes the room the
    // list has beside its other columns, so it shows whole while there is
    // room; in a window too narrow for the list it never gets narrower than
    // its own width, and widens to its text (the list scrolls anyway).
    void freeTextTakesTheSpareRoom_data()
    {
        // The last column says whether the columns are expected to be wider than the view. At 1400
        // pixels the long text fits beside the others; at 700 even the two-character text does not
        // bring the columns within the view.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scrolls");
        const QString longCause = QStringLiteral("起身时不慎碰到床头柜，左小腿轻微淤青，已涂药观察，通知家属");
        const QString cause = QStringLiteral("左小腿淤青处每日观察，注意防跌倒");
        QTest::newRow("accident, wide window") << "事故记录" << 1400 << longCause << false;
        QTest::newRow("accident, narrow window") << "事故记录" << 700 << cause << true;
        QTest::newRow("accident, narrow window, short text") << "事故记录" << 700 << QStringLiteral("碰伤") << true;
        QTest::newRow("care, wide window") << "护理记录" << 1400 << longCause << false;
        QTest::newRow("care, narrow window") << "护理记录" << 700 << cause << true;
    }
    // Measures the real column widths of a one-row list after it is shown, first for the rules
    // common to both sizes and then for the wide window alone.
    void freeTextTakesTheSpareRoom()
    {
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
        TestProgramDir dir;
        Ward ward;
        // Both tables get a row whichever list is under test, so the list holds exactly one row in
        // either case.
        DM.execute("insert into accident_record(elder_id,elder_name,con_code,tend_date,health_memo,tend_memo,duty_man,input_id) "
                   "values(:e,'张德明','HT001','2026-12-15 09:40:00',3,:t,'王秀兰',1)",
                   {{":e", ward.zhang}, {":t", text}});
        // The care list has two free-text columns, so the same text goes into both and they
        // compete for the room.
        DM.execute("insert into tend_record(elder_id,elder_name,con_code,tend_date,health_memo,tend_memo,input_id) "
                   "values(:e,'张德明','HT001','2026-12-15',:t,:t,1)",
                   {{":e", ward.zhang}, {":t", text}});
        auto w = openAny(caption);
        QVERIFY(w);
        w->resize(width, 500);
        // The viewport has its final width only after the window is shown; the widths below are
        // compared with it.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTableView *v = w->grid()->view();
        QCOMPARE(w->grid()->rowCount(), 1);
        // In the accident list health_memo is the type, a short name, so only the cause counts as
        // free text there.
        const QStringList memos = caption == QStringLiteral("事故记录") ? QStringList{"tend_memo"}
                                                                         : QStringList{"health_memo", "tend_memo"};
        // Gives the width of the visible columns together and of the free-text columns alone. It
        // measures afresh on each call, so it can be used before and after a resize.
        auto widths = [&] {
            int used = 0, given = 0;
            for (int c : w->grid()->visibleColumns())
                used += v->columnWidth(c);
            for (const QString &m : memos)
                given += v->columnWidth(w->grid()->columnOf(m));
            return qMakePair(used, given);
        };
        // Holds for wide and narrow windows alike: no cell may show its text cut off.
        QCOMPARE(looks::cutCells(v), QStringList());
        for (const QString &m : memos) {
            const int c = w->grid()->columnOf(m);
            // The width in the column's definition is the lower limit, even when the window has no
            // room for it.
            QVERIFY(v->columnWidth(c) >= w->grid()->columns().at(c).width);
        }
        // In a narrow window the columns run past the viewport and there is no spare room to
        // share, so the remaining checks do not apply.
        if (scrolls) {
            QVERIFY(widths().first > v->viewport()->width());
            return;
        }
        // The row ends at the view's edge: no room is left beside the text.
        QCOMPARE(widths().first, v->viewport()->width());
        // A column the operator widens takes its room from the free text.
        const int other = w->grid()->columnOf(QStringLiteral("con_code"));
        const int before = widths().second;
        // Resizing the section through the header stands in for the operator dragging its edge.
        v->horizontalHeader()->resizeSection(other, v->columnWidth(other) + 50);
        // The sum is compared, not a single column: with two free texts in the care list the 50
        // pixels may be split between them, but together they must give up exactly 50.
        QCOMPARE(widths().second, before - 50);
        QCOMPARE(widths().first, v->viewport()->width());
    }

    // Adding asks for a resident first; the record keeps the resident's name
    // and contract number, the day, the memos trimmed and the operator; no log row.
    void careAddsWithTheResident()
    {
        TestProgramDir dir;
        Ward ward;
        auto w = openList<TFtend_record>("护理记录");
        MessageLog box;
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFtend_recordadd *>(wd);
                             QCOMPARE(d->dt_tend->date(), QDate(2026, 12, 17));
                             // The outer spaces here and in the next memo must be gone once
                             // stored, while the line break inside the second memo must stay.
                             d->m_health->setPlainText(" 血压偏高 ");
                             // The refusal returns false and leaves the dialog open, with the
                             // health note typed so far still in place for the second attempt.
                             QVERIFY(!d->confirm());
                             QCOMPARE(box.texts(), QStringList{"请选择老人"});
                             // The focus goes to the field that was missing, so the operator can
                             // go on from there.
                             QCOMPARE(d->focusWidget(), d->e_elder);
                             pickResident(d, ward.zhang);
                             QCOMPARE(d->e_elder->text(), QStringLiteral("HT001 张德明"));
                             // The name and contract number are held by the dialog separately from
                             // the displayed text, because they are written to the record as
                             // columns of their own.
                             QCOMPARE(d->cur_elder_name, QStringLiteral("张德明"));
                             QCOMPARE(d->cur_contract, QStringLiteral("HT001"));
                             d->dt_tend->setDate(QDate(2026, 12, 15));
                             d->m_tend->setPlainText("测血压两次\n按时服药 ");
                             d->sb_ok->click();
                         }));
        // Still only the refusal from before: the successful save shows no message.
        QCOMPARE(box.boxes.size(), 1);
        const QSqlRecord r = DM.rows("select * from tend_record").value(0);
        QCOMPARE(r.value("elder_id").toLongLong(), ward.zhang);
        QCOMPARE(r.value("elder_name").toString(), QStringLiteral("张德明"));
        QCOMPARE(r.value("con_code").toString(), QStringLiteral("HT001"));
        QCOMPARE(r.value("tend_date").toString(), QStringLiteral("2026-12-15"));
        QCOMPARE(r.value("health_memo").toString(), QStringLiteral("血压偏高"));
        QCOMPARE(r.value("tend_memo").toString(), QStringLiteral("测血压两次\n按时服药"));
        QCOMPARE(r.value("input_id").toInt(), 1);
        QVERIFY(logContents().isEmpty());
        QCOMPARE(w->grid()->rowCount(), 1);
        // The table stores the operator's number and the list shows the name. It also proves that
        // the list reloaded after the save, since it was opened empty.
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("input_id")), QStringLiteral("系统管理员"));
    }

    // Editing another operator's record makes the saving operator its
    // operator; saved twice it stays one row; the name written with it stays.
    void careEditTakesTheSavingOperator()
    {
        TestProgramDir dir;
        Ward ward;
        // The stored name differs from the resident's present one, so a save that copied the name
        // afresh from the resident would be noticed.
        const qint64 id = addCare(ward.zhang, "张德明(旧)", "HT001", "2026-12-10", ward.clerk);
        auto w = openList<TFtend_record>("护理记录");
        // The second round opens the row the first one saved; a save that inserted instead of
        // updating would leave two rows.
        for (const char *memo : {"好转", "痊愈"})
            QVERIFY(runModal([&] { clickGridRow(w->grid(), 0); w->modifyRecord(); },
                             [&](QWidget *wd) {
                                 auto *d = qobject_cast<TFtend_recordadd *>(wd);
                                 QCOMPARE(d->mode(), EntryMode::Edit);
                                 // The dialog shows the name from the record, not the one in the
                                 // resident's own data.
                                 QCOMPARE(d->e_elder->text(), QStringLiteral("HT001 张德明(旧)"));
                                 QCOMPARE(d->dt_tend->date(), QDate(2026, 12, 10));
                                 d->m_health->setPlainText(memo);
                                 d->sb_ok->click();
                             }));
        const QList<QSqlRecord> rows = DM.rows("select * from tend_record");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("id").toLongLong(), id);
        QCOMPARE(rows.first().value("health_memo").toString(), QStringLiteral("痊愈"));
        // The record began with the clerk's number; 1 is the operator logged in now.
        QCOMPARE(rows.first().value("input_id").toInt(), 1);
        QCOMPARE(rows.first().value("elder_name").toString(), QStringLiteral("张德明(旧)"));
        // A double click does nothing on the care list.
        clickGridRow(w->grid(), 0);
        MessageLog box;
        doubleClickGridRow(w->grid(), 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The expected days are in ascending order, because the test compares them with the sorted
    // column. Of the three records, the clerk entered those of 2025-03-01 and 2026-12-17, and the
    // one of 2026-12-10 belongs to 李桂芝.
    void careSearch_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<bool>("clerk");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("nothing: every row") << "不限" << "" << "" << false << QStringList{"2025-03-01", "2026-12-10", "2026-12-17"};
        // Reaches back to 2025, which shows that choosing an operator does not bring in a date
        // limit.
        QTest::newRow("only the operator, any date") << "不限" << "" << "" << true << QStringList{"2025-03-01", "2026-12-17"};
        QTest::newRow("this month") << "本月" << "" << "" << false << QStringList{"2026-12-10", "2026-12-17"};
        QTest::newRow("name contains") << "不限" << "桂" << "" << false << QStringList{"2026-12-10"};
        QTest::newRow("contract, case ignored") << "不限" << "" << "HT002" << false << QStringList{"2026-12-10"};
        // Conditions are combined: a record must meet both the day and the operator.
        QTest::newRow("today and the operator") << "本日" << "" << "" << true << QStringList{"2026-12-17"};
    }
    // Fills the search panel from the data row, searches, and compares the days left in the list.
    void careSearch()
    {
        QFETCH(QString, preset);
        QFETCH(QString, name);
        QFETCH(QString, contract);
        QFETCH(bool, clerk);
        QFETCH(QStringList, days);
        TestProgramDir dir;
        Ward ward;
        addCare(ward.zhang, "张德明", "HT001", "2025-03-01", ward.clerk);
        addCare(ward.li, "李桂芝", "ht002", "2026-12-10", 1);
        addCare(ward.zhang, "张德明", "HT001", "2026-12-17", ward.clerk);
        auto w = openList<TFtend_record>("护理记录");
        w->range->choose(preset);
        w->e_name->setText(name);
        w->e_contract->setText(contract);
        // Left untouched, the operator box does not narrow the search, and the record entered by
        // operator 1 appears too.
        if (clerk)
            w->cb_op->setCurrentIndex(w->cb_op->findText("护士站"));
        QVERIFY(click([&] { w->sb_find->click(); }));
        QCOMPARE(sortedColumn(w->grid(), "tend_date"), days);
        // Backspace gives the operator back; the search then lists every operator's.
        w->cb_op->setFocus();
        QTest::keyClick(w->cb_op, Qt::Key_Backspace);
        QCOMPARE(w->cb_op->currentIndex(), -1);
    }

    // The picker hands the caregivers over as those responsible; a type left
    // unchosen is stored as -1 and shows no name; each write logs inside it.
    void accidentAddAndChange()
    {
        TestProgramDir dir;
        Ward ward;
        auto w = openList<TFaccident_record>("事故记录");
        MessageLog box;
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFaccident_recordadd *>(wd);
                             QCOMPARE(d->dt_time->dateTime(), QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
                             // The order matters, since the index is what gets stored: 0 is 突发病
                             // and 1 is 骨折. Moving an entry would rename the accidents already
                             // recorded.
                             QCOMPARE(comboTexts(d->cb_type), (QStringList{"突发病", "骨折", "烫伤", "碰伤", "褥疮", "其他"}));
                             // Nothing is preselected, so a type the operator did not choose
                             // cannot pass for a chosen one.
                             QCOMPARE(d->cb_type->currentIndex(), -1);
                             QVERIFY(!d->confirm());
                             QCOMPARE(box.lastText(), QStringLiteral("请选择老人"));
                             pickResident(d, ward.zhang);
                             // Filled from the resident's caregivers on picking, and still
                             // editable, as the change further down shows.
                             QCOMPARE(d->e_duty->text(), QStringLiteral("王秀兰,陈静"));
                             d->dt_time->setDateTime(QDateTime(QDate(2026, 12, 16), QTime(21, 5)));
                             d->m_cause->setPlainText(" 夜间起身滑倒 ");
                             d->sb_ok->click();
                         }));
        QSqlRecord r = DM.rows("select * from accident_record").value(0);
        QCOMPARE(r.value("health_memo").toInt(), -1);
        // Stored as text with seconds, so 21:05 becomes 21:05:00.
        QCOMPARE(r.value("tend_date").toString(), QStringLiteral("2026-12-16 21:05:00"));
        QCOMPARE(r.value("tend_memo").toString(), QStringLiteral("夜间起身滑倒"));
        QCOMPARE(r.value("duty_man").toString(), QStringLiteral("王秀兰,陈静"));
        QCOMPARE(r.value("con_code").toString(), QStringLiteral("HT001"));
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("health_memo")), QString());
        // Opening the record again must bring back the unchosen type as -1, not as the first
        // entry.
        QVERIFY(runModal([&] { clickGridRow(w->grid(), 0); w->modifyRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TFaccident_recordadd *>(wd);
                             QCOMPARE(d->e_elder->text(), QStringLiteral("HT001 张德明"));
                             QCOMPARE(d->dt_time->dateTime(), QDateTime(QDate(2026, 12, 16), QTime(21, 5)));
                             QCOMPARE(d->cb_type->currentIndex(), -1);
                             d->cb_type->setCurrentIndex(1);
                             d->e_duty->setText(" 陈静 ");
                             d->sb_ok->click();
                         }));
        r = DM.rows("select * from accident_record").value(0);
        QCOMPARE(r.value("health_memo").toInt(), 1);
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("health_memo")), QStringLiteral("骨折"));
        // The log names those responsible as saved each time: both caregivers after adding, then
        // 陈静 alone, without the typed spaces, after the change.
        QCOMPARE(logContents(), (QStringList{"事故记录:添加老人张德明责任人王秀兰,陈静的事故", "事故记录:修改老人张德明责任人陈静的事故"}));
    }

    // Records of a resident who has moved out keep the name and open.
    void movedOutResidentStaysNamed_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("care") << "护理记录";
        QTest::newRow("accident") << "事故记录";
    }
    // Opens the record and saves it unchanged.
    void movedOutResidentStaysNamed()
    {
        QFETCH(QString, caption);
        TestProgramDir dir;
        Ward ward;
        if (caption == QStringLiteral("护理记录"))
            addCare(ward.gone, "周文华", "HT003", "2026-10-01", 1);
        else
            addAccident(ward.gone, "周文华", "HT003", "2026-10-01 08:00:00", 2);
        auto w = openAny(caption);
        QCOMPARE(rt::columnValues(w->grid(), "elder_name"), QStringList{"周文华"});
        QVERIFY(runModal([&] { clickGridRow(w->grid(), 0); w->modifyRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TResidentNoteEntry *>(wd);
                             QCOMPARE(d->e_elder->text(), QStringLiteral("HT003 周文华"));
                             // The resident's id is taken from the record on opening, so saving
                             // needs no new pick.
                             QCOMPARE(d->cur_elder_id, ward.gone);
                             // A resident who has moved out is accepted here; the dialog must
                             // close on its own, as nothing else in this test closes it.
                             d->sb_ok->click();
                         }));
        QCOMPARE(w->grid()->rowCount(), 1);
        QCOMPARE(rt::columnValues(w->grid(), "elder_name"), QStringList{"周文华"});
    }

    // "删除" and "修改" on an empty list do nothing and report nothing.
    void emptyListDoesNothing_data() { movedOutResidentStaysNamed_data(); }
    // Ward brings residents but no records, so there is no row to act on. Neither call may ask for
    // confirmation, open a dialog or write to the log.
    void emptyListDoesNothing()
    {
        QFETCH(QString, caption);
        TestProgramDir dir;
        Ward ward;
        auto w = openAny(caption);
        MessageLog box;
        click([&] { w->deleteRecord(); });
        click([&] { w->modifyRecord(); });
        QVERIFY(box.boxes.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(w->result() != QStringLiteral("删除成功"));
        QVERIFY(logContents().isEmpty());
    }

    // A delete asks first; the accident's log row goes with the delete or not at all.
    void deletes_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("care") << "护理记录" << "tend_record" << QStringList{};
        QTest::newRow("accident") << "事故记录" << "accident_record" << QStringList{"事故记录:删除老人张德明责任人王秀兰的事故"};
    }
    // Tries the same delete three times: declined, refused by the database, and carried out.
    void deletes()
    {
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(QStringList, log);
        TestProgramDir dir;
        Ward ward;
        // Both tables get a record so that the steps are the same for either list; the checks look
        // only at the table named in the data row.
        addCare(ward.zhang, "张德明", "HT001", "2026-12-10", 1);
        addAccident(ward.zhang, "张德明", "HT001", "2026-12-10 08:00:00", 3);
        auto w = openAny(caption);
        // The row is clicked once for the three attempts, so the selection has to survive a
        // declined and a failed delete.
        clickGridRow(w->grid(), 0);
        MessageLog box;
        // Only the first question is answered with no; the later deletes go ahead without a queued
        // answer.
        box.answers.enqueue(QMessageBox::No);
        click([&] { w->deleteRecord(); });
        QCOMPARE(box.texts(), QStringList{"确定要删除此记录么?"});
        // Table and log are compared together, so a log row written for a delete that failed would
        // show.
        const QStringList before = rt::snapshot({table, "sys_op_log"});
        // The trigger makes SQLite abort the delete statement itself, which brings about a
        // database error at just that point.
        DM.execute(QStringLiteral("create trigger no_delete before delete on %1 begin select raise(abort,'删除被拒绝'); end").arg(table));
        QVERIFY(!click([&] { w->deleteRecord(); }));
        QCOMPARE(rt::snapshot({table, "sys_op_log"}), before);
        // With the trigger gone the same selected row can be deleted, which shows that the failed
        // attempt left the window usable.
        DM.execute("drop trigger no_delete");
        click([&] { w->deleteRecord(); });
        QCOMPARE(w->grid()->rowCount(), 0);
        QCOMPARE(logContents(), log);
    }

    // The save's last statement failing leaves every table as it was and the
    // dialog open; the same save then goes through. A resident removed
    // meanwhile by another program is refused.
    void saveIsOneTransaction_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("lastStatement");
        QTest::newRow("care: the record") << "护理记录" << "tend_record" << "insert on tend_record";
        QTest::newRow("accident: the log row") << "事故记录" << "accident_record" << "insert on sys_op_log";
    }
    // Runs two dialogs: one whose first save fails and whose second succeeds, and one whose
    // resident disappears before the save.
    void saveIsOneTransaction()
    {
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(QString, lastStatement);
        TestProgramDir dir;
        Ward ward;
        auto w = openAny(caption);
        const QStringList before = rt::snapshot({table, "sys_op_log"});
        // For the accident row this becomes a trigger before insert on sys_op_log. It fires only
        // for that statement, so earlier statements of the save still run.
        DM.execute(QStringLiteral("create trigger fail_last before %1 begin select raise(abort,'写入失败'); end").arg(lastStatement));
        MessageLog box;
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TResidentNoteEntry *>(wd);
                             pickResident(d, ward.zhang);
                             // A database error makes click return false and its text reaches the
                             // message box. The refusals elsewhere differ: there confirm itself
                             // returns false.
                             QVERIFY(!click([&] { d->confirm(); }));
                             QVERIFY(box.lastText().contains("写入失败"));
                             QCOMPARE(rt::snapshot({table, "sys_op_log"}), before);
                             QVERIFY(d->isVisible());
                             // Dropped while the dialog is still open, so the next confirm repeats
                             // the save with the same resident and entries.
                             DM.execute("drop trigger fail_last");
                             QVERIFY(d->confirm());
                         }));
        // One row and not two: the failed attempt left nothing behind.
        QCOMPARE(DM.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 1);
        const QStringList saved = rt::snapshot({table, "sys_op_log"});
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<TResidentNoteEntry *>(wd);
                             pickResident(d, ward.li);
                             // Removes the resident between picking and saving. The dialog still
                             // holds the id and name, so only a fresh look at the table during the
                             // save can notice.
                             DM.execute("delete from elder_base_info where id=:id", {{":id", ward.li}});
                             QVERIFY(!d->confirm());
                             QCOMPARE(box.lastText(), QStringLiteral("该老人资料已不存在，请重新选择老人"));
                             // The refusal leaves the dialog open, so it has to be closed here.
                             d->sb_cancel->click();
                         }));
        QCOMPARE(rt::snapshot({table, "sys_op_log"}), saved);
    }

    // Type -1 means no type chosen. Two of the accidents lie twenty minutes apart across the end
    // of November, to test the edge of the month.
    void accidentSearch_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("moments");
        QTest::newRow("nothing: every row") << "不限" << "" << -1
                                            << QStringList{"2026-11-30 23:50:00", "2026-12-01 00:10:00", "2026-12-17 08:00:00"};
        // The three records were all entered on 2026-12-17, so filtering by entry date would
        // wrongly include the accident of 30 November.
        QTest::newRow("this month by the accident's day") << "本月" << "" << -1
                                                          << QStringList{"2026-12-01 00:10:00", "2026-12-17 08:00:00"};
        QTest::newRow("a type") << "不限" << "" << 1 << QStringList{"2026-11-30 23:50:00", "2026-12-17 08:00:00"};
        // Typed in lower case against a stored HT001. The type then drops the accident of 1
        // December, which has type 4.
        QTest::newRow("contract and type") << "不限" << "ht001" << 1 << QStringList{"2026-12-17 08:00:00"};
        QTest::newRow("today") << "本日" << "" << -1 << QStringList{"2026-12-17 08:00:00"};
    }
    // The search narrows the list; 刷新 drops it again.
    void accidentSearch()
    {
        QFETCH(QString, preset);
        QFETCH(QString, contract);
        QFETCH(int, type);
        QFETCH(QStringList, moments);
        TestProgramDir dir;
        Ward ward;
        addAccident(ward.li, "李桂芝", "ht002", "2026-11-30 23:50:00", 1);
        addAccident(ward.zhang, "张德明", "HT001", "2026-12-01 00:10:00", 4);
        addAccident(ward.zhang, "张德明", "HT001", "2026-12-17 08:00:00", 1);
        auto w = openList<TFaccident_record>("事故记录");
        w->range->choose(preset);
        w->e_contract->setText(contract);
        w->cb_type->setCurrentIndex(type);
        QVERIFY(click([&] { w->sb_find->click(); }));
        QCOMPARE(sortedColumn(w->grid(), "tend_date"), moments);
        click([&] { w->refresh(); });
        // Three rows again for each data row, including those that had narrowed the list to one.
        QCOMPARE(w->grid()->rowCount(), 3);
    }

    // The accident list's export: a cancelled dialog and a file that could not
    // be written log nothing (and leave an earlier file whole); a written file logs once.
    void accidentExportIsLoggedWhenWritten()
    {
        TestProgramDir dir;
        Ward ward;
        addAccident(ward.zhang, "张德明", "HT001", "2026-12-17 08:00:00", 1);
        auto w = openList<TFaccident_record>("事故记录");
        const QString path = dir.file("事故记录表.xlsx");
        FileAnswers files;
        MessageLog box;
        files.paths.enqueue(QString());
        click([&] { w->exportGrid(); });
        QVERIFY(logContents().isEmpty());
        // The folder in this path does not exist, so the file cannot be created and the export
        // ends in an error.
        files.paths.enqueue(dir.file("missing/事故记录表.xlsx"));
        QVERIFY(!click([&] { w->exportGrid(); }));
        QVERIFY(logContents().isEmpty());
        files.paths.enqueue(path);
        // Uses the toolbar action this time, so the button's connection to the export is covered
        // as well.
        QVERIFY(click([&] { w->toolAction(ListTool::Export)->trigger(); }));
        QVERIFY(QFile::exists(path));
        // One row for three attempts, so neither of the first two left a trace.
        QCOMPARE(logContents(), QStringList{"事故记录:导出事故记录"});
        // Reads the file back and looks for the cause set by addAccident, since a file that merely
        // exists could still lack the records.
        const QJsonObject book = readXlsx(path);
        QVERIFY(QJsonDocument(book).toJson().contains("起身时碰伤"));
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so the .moc include that
// follows has to supply its meta-object code; without it the program does not link.
ARDVALE_TEST_MAIN(TestNursingRecords)
#include "test_nursing_records.moc"
