// The day and night shift handovers, opened through their menu registrations.
// The two windows share one shape, so most behaviours run as a table over
// both shifts: the checks and their order, the caregivers handed over by the
// resident picker, editing and viewing, deleting, the log rows inside each
// save, moved-out residents, and the search.
#include "HomeFixture.h"
#include "StaffTestUtil.h"
#include "core/Clock.h"
#include "pickers/ResidentPicker.h"
#include "shell/WindowRegistry.h"
#include "staff/Handovers.h"
#include <QAction>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// Works the day and night handover windows from the menu down to the database rows. A test sets up
// its program directory, usually adds a Ward of residents and staff and perhaps some handovers,
// and only then opens the list, so that the window loads finished data. Entry dialogs are modal,
// so runModal takes one lambda that opens the dialog and a second that works it while it is up.
// The results are then read from the grid, the shift's table and the operation log. The Shift
// travels through the test data as a metatype and picks the table, captions and expectations.
Q_DECLARE_METATYPE(Shift)

namespace {
// These are the menu captions, which end in 表. The window titles checked in listShape lack that
// character, so the two sets of strings are not interchangeable.
QString menuCaption(Shift s) { return s == Shift::Day ? QStringLiteral("白班交班记录表") : QStringLiteral("夜班交班记录表"); }

// The caller owns the window. Tests declare it after the program directory and the Ward, so it is
// destroyed before both of them when the test ends.
std::unique_ptr<THandoverList> openList(Shift s) { return openTab<THandoverList>(menuCaption(s)); }

// Two current residents (the first with two caregivers, the second with
// none), one who has moved out, and the nursing staff.
struct Ward
{
    // The home is declared first because members are built in that order: its beds must be there
    // when the constructor body places the residents in them.
    rt::Home home;
    Staff staff;
    qint64 zhang, li, gone;
    Ward()
    {
        // The caregivers are one string with a plain comma between the names. The dialog is
        // expected to split it, so this resident offers two entries, 王秀兰 and 陈静, in both name
        // boxes.
        zhang = rt::addElder(QStringLiteral("张德明"), QStringLiteral("HT001"), home.bedUsed, 1, "2024-01-05",
                             QStringLiteral("王秀兰,陈静"));
        li = rt::addElder(QStringLiteral("李桂芝"), QStringLiteral("HT002"), home.bedB, 1, "2024-01-05", QString());
        gone = rt::addElder(QStringLiteral("周文华"), QStringLiteral("HT003"), home.bedFree, 2);
        // Gives the staff predictable card numbers, for example D01 becomes KD01. The day shift's
        // name list is compared with these as prefixes, as in KD01李慧敏.
        DM.execute("update emp_base_info set card_no='K'||file_no");
        rt::logInOperator();
    }
};

// A handover written straight into the table: the first care item, the names and the moment.
qint64 addHandover(Shift s, qint64 elder, const QString &when, const QString &off, const QString &on,
                   const QString &item = QStringLiteral("正常"))
{
    // Goes around the entry dialog, so no log row is written and tests can still expect an exact
    // log afterwards. The table and column names are put into the text because SQL cannot bind
    // identifiers, while the values are bound. The count num is fixed at 2, which
    // editAndDoubleClick relies on.
    const QString column = s == Shift::Day ? QStringLiteral("food_A") : QStringLiteral("wash_body");
    return DM.insert(QStringLiteral("insert into %1(elder_id,ser_date,%2,off_man,on_man,num) values(:e,:d,:i,:off,:on,2)")
                         .arg(HandoverStore::table(s), column),
                     {{":e", elder}, {":d", when}, {":i", item}, {":off", off}, {":on", on}});
}

// Must name the same column that addHandover fills for the shift, because tests seed a value there
// and then look for it in the dialog through this name.
QString firstItem(Shift s) { return s == Shift::Day ? QStringLiteral("food_A") : QStringLiteral("wash_body"); }

using rt::logContents;

// Goes through the dialog's own pick button instead of setting cur_elder_id, so that the refilling
// of the two caregiver lists is exercised as well. The Caregivers need is passed along for the
// picker.
void pickResident(THandoverEntry *d, qint64 id)
{
    rt::chooseResident(d->sb_pick, id, ResidentNeeds(ResidentNeed::Caregivers));
}

// Care items are single-line or multi-line fields depending on the item, so callers need not know
// which. A widget of another kind is left as it is, without an error.
void setText(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setPlainText(text);
}

// The reading partner of setText. A widget of another kind, or a null one, gives an empty string,
// so a comparison with real text fails instead of crashing.
QString widgetText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    return {};
}

// Shared data for tests whose expectations can be worked out from the shift alone. Tests with
// further expectations per shift fill their own columns.
void shifts()
{
    QTest::addColumn<Shift>("shift");
    QTest::newRow("day") << Shift::Day;
    QTest::newRow("night") << Shift::Night;
}
}

// Qt Test finds the private slots by name: a slot ending in _data supplies the rows for the slot
// without that ending, and init and cleanup run around each row. Renaming one of a pair means
// renaming the other.
class TestHandovers : public QObject
{
    Q_OBJECT
private slots:
    // Several expectations hang on this moment: the time a new entry starts with, the start of the
    // search range, and the presets 本日 and 本年 in the search test. Moving it means moving the dates
    // of the seeded handovers too.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(16, 45))); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // A tab is written as its title, a colon and its labels joined by commas. Labels hold colons
    // themselves, as in 服药:早, so the strings are only ever compared whole. In the column titles
    // the bar parts a group from the column below it.
    void listShape_data()
    {
        QTest::addColumn<Shift>("shift");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("exportName");
        QTest::newRow("day") << Shift::Day << "白班交班记录"
                             << QStringList{"老人", "交班时间", "饮食情况|早", "饮食情况|中", "饮食情况|晚", "午休", "服药|早",
                                            "服药|中", "服药|晚", "个人卫生|理发", "个人卫生|洗澡", "个人卫生|剪指甲",
                                            "个人卫生|洗脚", "个人卫生|更衣", "加餐|上午", "加餐|下午", "活动|户外",
                                            "活动|其他", "大小便次数", "便盆消毒", "交班人", "接班人", "注意事项"}
                             << QStringList{"饮食情况:早餐,中餐,晚餐,上午加餐,下午加餐",
                                            "个人卫生:理发,洗澡,剪指甲,洗脚,更衣,大小便数,便盆消毒",
                                            "服药及其它:服药:早,服药:中,服药:晚,午休,活动:户外,活动:其它,注意事项"}
                             << "护理部白班交班记录.xlsx";
        // The space in 晨护: 更衣 belongs to the expected label. The comparison is exact, so tidying
        // it here would fail the test.
        QTest::newRow("night") << Shift::Night << "夜班交班记录"
                               << QStringList{"老人", "交班时间", "休息状况", "晨护|擦身", "晨护|洗漱", "晨护|更衣", "情绪",
                                              "大小便次数", "交班人", "接班人", "注意事项"}
                               << QStringList{"个人卫生:晨护:擦身,晨护:洗漱,晨护: 更衣,大小便次数", "其它:休息状况,情绪,注意事项"}
                               << "护理部夜班交班记录.xlsx";
    }
    // The columns, tools, search row and the entry dialog's tabs of each shift.
    void listShape()
    {
        QFETCH(Shift, shift);
        QFETCH(QString, title);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, tabs);
        QFETCH(QString, exportName);
        TestProgramDir dir;
        auto w = openList(shift);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), title);
        // The bars in the list stand for the separators between groups of tools, so their places
        // are checked along with the captions.
        QCOMPARE(w->toolCaptions(), (QStringList{"交班", "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QCOMPARE(w->gridMenu()->actions().size(), 4);
        ListGrid *g = w->grid();
        QStringList titles = visibleTitles(g);
        QCOMPARE(titles, columns);
        QVERIFY(!g->columns().at(g->columnOf("id")).visible);
        // The preset starts as 不限, which sets no limit, although the from date already holds
        // today.
        QCOMPARE(comboTexts(w->range->combo()), (QStringList{"本日", "本周", "本月", "本年", "不限"}));
        QCOMPARE(w->range->presetText(), QStringLiteral("不限"));
        QCOMPARE(w->range->from(), QDate(2026, 12, 17));
        if (shift == Shift::Day) {
            QCOMPARE(g->columns().at(g->columnOf("food_M")).footer.text, QStringLiteral("合计："));
            QCOMPARE(g->columns().at(g->columnOf("food_N")).footer.kind, FooterKind::Count);
        }
        // The empty path answers the file question without choosing a file. The request is still
        // recorded, so the proposed name can be checked without writing a workbook, and the log
        // must stay empty.
        FileAnswers files;
        files.paths.enqueue(QString());
        MessageLog log;
        click([&] { w->exportGrid(); });
        QVERIFY(files.requests.value(0).proposed.endsWith(exportName));
        QVERIFY(logContents().isEmpty());

        // A failed check inside this lambda by default returns from the lambda only. The test is
        // marked as failed, but the statements after runModal still run.
        QVERIFY(runModal<THandoverEntry>([&] { w->addRecord(); },
                         [&](THandoverEntry *d) {
                             QCOMPARE(d->windowTitle(), title);
                             QCOMPARE(d->sb_ok->text(), QStringLiteral("确定交班"));
                             QCOMPARE(d->sb_cancel->text(), QStringLiteral("取消退出"));
                             QCOMPARE(d->dt_switch->dateTime(), QDateTime(QDate(2026, 12, 17), QTime(16, 45)));
                             QStringList shown;
                             for (int i = 0; i < d->tabs->count(); ++i) {
                                 QStringList labels;
                                 for (const HandoverItem &it : d->shape.tabs.at(i).items) {
                                     // Looks the field up by its column and checks that it really
                                     // sits on page i, so a field built on the wrong tab is caught
                                     // even when the labels are right.
                                     QVERIFY(d->tabs->widget(i)->isAncestorOf(d->item(it.column)));
                                     labels << it.label;
                                 }
                                 shown << d->tabs->tabText(i) + QLatin1Char(':') + labels.join(QLatin1Char(','));
                             }
                             QCOMPARE(shown, tabs);
                             QVERIFY(qobject_cast<QPlainTextEdit *>(d->item("remark")));
                             d->sb_cancel->click();
                         }));
    }

    // The names offered at first are the nursing staff of every state (the day
    // shift with the card number before the name); a chosen resident's
    // caregivers replace them; a resident without caregivers leaves both empty.
    void caregiversReplaceTheStaffList_data() { shifts(); }
    void caregiversReplaceTheStaffList()
    {
        QFETCH(Shift, shift);
        TestProgramDir dir;
        Ward ward;
        auto w = openList(shift);
        const QStringList staff = shift == Shift::Day ? QStringList{"KD01李慧敏", "KN01王秀兰", "KN02陈静", "KC01赵海"}
                                                      : QStringList{"李慧敏", "王秀兰", "陈静", "赵海"};
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<THandoverEntry *>(wd);
                             QCOMPARE(comboTexts(d->cb_off), staff);
                             QCOMPARE(comboTexts(d->cb_on), staff);
                             // Typed before a resident is picked, this name must outlive the
                             // refilling of the list. It is in neither the staff list nor the
                             // caregivers, and it is still what ends up in off_man, so the box
                             // accepts free text.
                             d->cb_off->setEditText("夜班护工");
                             pickResident(d, ward.zhang);
                             QCOMPARE(d->cur_elder_id, ward.zhang);
                             QCOMPARE(d->e_elder->text(), QStringLiteral("HT001张德明"));
                             QCOMPARE(comboTexts(d->cb_off), (QStringList{"王秀兰", "陈静"}));
                             QCOMPARE(comboTexts(d->cb_on), (QStringList{"王秀兰", "陈静"}));
                             QCOMPARE(d->cb_off->currentText(), QStringLiteral("夜班护工"));
                             // The second pick must clear what the first one filled in: 李桂芝 has no
                             // caregivers, so both lists go from two names to none instead of
                             // keeping the old ones or falling back to the staff.
                             pickResident(d, ward.li);
                             QCOMPARE(d->cb_off->count(), 0);
                             QCOMPARE(d->cb_on->count(), 0);
                             d->cb_on->setEditText("陈静");
                             d->sb_ok->click();
                         }));
        const QSqlRecord r = DM.rows(QStringLiteral("select * from %1").arg(HandoverStore::table(shift))).value(0);
        QCOMPARE(r.value("elder_id").toLongLong(), ward.li);
        QCOMPARE(r.value("off_man").toString(), QStringLiteral("夜班护工"));
        QCOMPARE(r.value("on_man").toString(), QStringLiteral("陈静"));
    }

    // 确定交班 checks the resident first, then the moment and both names, each
    // with its message, leaving everything typed; then it writes every item
    // and (the day shift only) its log row.
    void checksAndSave_data()
    {
        // Only the day shift expects a log row for a save. The empty list for the night is a real
        // expectation, since the whole log is compared with it.
        QTest::addColumn<Shift>("shift");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("day") << Shift::Day << QStringList{"交班记录:交班人:王秀兰. 接班人:陈静"};
        QTest::newRow("night") << Shift::Night << QStringList{};
    }
    void checksAndSave()
    {
        QFETCH(Shift, shift);
        QFETCH(QStringList, log);
        TestProgramDir dir;
        Ward ward;
        auto w = openList(shift);
        MessageLog box;
        // Maps a column to the text expected in the table. It lives outside the dialog lambda
        // because it is filled while the dialog is open and read after the save has closed it.
        QHash<QString, QString> typed;
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<THandoverEntry *>(wd);
                             d->cb_off->setEditText("王秀兰");
                             d->cb_on->setEditText("陈静");
                             // A typed name is no chosen resident; nothing chosen either.
                             QVERIFY(!d->confirm());
                             QCOMPARE(box.lastText(), QStringLiteral("请选择老人!"));
                             QCOMPARE(d->focusWidget(), d->e_elder);
                             pickResident(d, ward.zhang);
                             // Two spaces count as no name. With the resident and 交班人 in order,
                             // the focus has to land on 接班人.
                             d->cb_on->setEditText("  ");
                             QVERIFY(!d->confirm());
                             QCOMPARE(box.lastText(), QStringLiteral("请填写必要信息!"));
                             QCOMPARE(d->focusWidget(), d->cb_on);
                             // Now both names are blank and the focus goes to 交班人, which shows
                             // that it is checked before 接班人.
                             d->cb_off->setEditText("");
                             QVERIFY(!d->confirm());
                             QCOMPARE(box.lastText(), QStringLiteral("请填写必要信息!"));
                             QCOMPARE(d->focusWidget(), d->cb_off);
                             QCOMPARE(box.boxes.size(), 3);
                             QCOMPARE(d->e_elder->text(), QStringLiteral("HT001张德明"));
                             QCOMPARE(DM.scalar(QStringLiteral("select count(*) from %1").arg(HandoverStore::table(shift))).toInt(), 0);
                             // Every care item, the count typed through the keys (letters never reach it).
                             int n = 0;
                             for (const HandoverTab &t : d->shape.tabs)
                                 for (const HandoverItem &it : t.items) {
                                     if (it.kind == HandoverItem::Count) {
                                         // Real key presses are needed here because setText on a
                                         // line edit is not held back by a validator. Typing 1x2
                                         // must leave 12.
                                         d->item(it.column)->setFocus();
                                         QTest::keyClicks(d->item(it.column), "1x2");
                                         typed.insert(it.column, "12");
                                     } else {
                                         // The running number makes each text different, so two
                                         // columns swapped in the insert would show. The spaces
                                         // around it must be trimmed: " 项1 " is stored as 项1.
                                         setText(d->item(it.column), QStringLiteral(" 项%1 ").arg(++n));
                                         typed.insert(it.column, QStringLiteral("项%1").arg(n));
                                     }
                                 }
                             d->cb_off->setEditText(" 王秀兰 ");
                             d->cb_on->setEditText("陈静");
                             // The odd 30 seconds must reach ser_date, so neither the field nor
                             // the save may cut the moment to whole minutes.
                             d->dt_switch->setDateTime(QDateTime(QDate(2026, 12, 17), QTime(17, 5, 30)));
                             d->sb_ok->click();
                         }));
        QCOMPARE(box.boxes.size(), 3);
        const QSqlRecord r = DM.rows(QStringLiteral("select * from %1").arg(HandoverStore::table(shift))).value(0);
        QCOMPARE(r.value("elder_id").toLongLong(), ward.zhang);
        QCOMPARE(r.value("ser_date").toString(), QStringLiteral("2026-12-17 17:05:30"));
        QCOMPARE(r.value("off_man").toString(), QStringLiteral("王秀兰"));
        QCOMPARE(r.value("on_man").toString(), QStringLiteral("陈静"));
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            QCOMPARE(r.value(it.key()).toString(), it.value());
        // The loop above compares as text and would also accept the string "12". This line makes
        // sure the count is stored as an integer.
        QCOMPARE(r.value("num").metaType().id(), QMetaType::LongLong);
        QCOMPARE(logContents(), log);
        QCOMPARE(w->grid()->rowCount(), 1);
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("elder_text")), QStringLiteral("HT001张德明"));
    }

    // 修改 opens the row to change it ("确定修改") and saves an update, never an
    // insert; a double click changes the day row but only shows the night row.
    void editAndDoubleClick_data()
    {
        QTest::addColumn<Shift>("shift");
        QTest::addColumn<bool>("doubleClickEdits");
        QTest::addColumn<QStringList>("log");
        // Two equal rows, because the test saves twice. The second save changes no value and is
        // logged all the same.
        QTest::newRow("day") << Shift::Day << true
                             << QStringList{"交班记录:修改交班记录 交班人:王秀兰. 接班人:赵海",
                                            "交班记录:修改交班记录 交班人:王秀兰. 接班人:赵海"};
        QTest::newRow("night") << Shift::Night << false << QStringList{};
    }
    void editAndDoubleClick()
    {
        QFETCH(Shift, shift);
        QFETCH(bool, doubleClickEdits);
        QFETCH(QStringList, log);
        TestProgramDir dir;
        Ward ward;
        const qint64 id = addHandover(shift, ward.zhang, "2026-12-16 17:00:00", "王秀兰", "陈静", "稀饭");
        auto w = openList(shift);
        // The first pass finds 稀饭 and saves 面条; the second must find 面条. A list or dialog that
        // kept the old values after a save would fail on the second pass.
        for (int pass = 0; pass < 2; ++pass)
            QVERIFY(runModal([&] { clickGridRow(w->grid(), 0); w->modifyRecord(); },
                             [&](QWidget *wd) {
                                 auto *d = qobject_cast<THandoverEntry *>(wd);
                                 QCOMPARE(d->mode(), EntryMode::Edit);
                                 QCOMPARE(d->sb_ok->text(), QStringLiteral("确定修改"));
                                 QCOMPARE(d->cur_elder_id, ward.zhang);
                                 QCOMPARE(d->e_elder->text(), QStringLiteral("HT001张德明"));
                                 QCOMPARE(d->dt_switch->dateTime(), QDateTime(QDate(2026, 12, 16), QTime(17, 0)));
                                 QCOMPARE(widgetText(d->item(firstItem(shift))), pass ? QStringLiteral("面条") : QStringLiteral("稀饭"));
                                 QCOMPARE(widgetText(d->item("num")), QStringLiteral("2"));
                                 QCOMPARE(d->cb_off->currentText(), QStringLiteral("王秀兰"));
                                 setText(d->item(firstItem(shift)), "面条");
                                 d->cb_on->setEditText("赵海");
                                 d->sb_ok->click();
                             }));
        // Still one row after two saves, so both were updates of the seeded handover.
        QCOMPARE(DM.scalar(QStringLiteral("select count(*) from %1").arg(HandoverStore::table(shift))).toInt(), 1);
        QCOMPARE(DM.scalar(QStringLiteral("select %1 from %2 where id=:id").arg(firstItem(shift), HandoverStore::table(shift)),
                           {{":id", id}})
                     .toString(),
                 QStringLiteral("面条"));
        QCOMPARE(logContents(), log);

        const QStringList before = rt::snapshot({HandoverStore::table(shift), "sys_op_log"});
        QVERIFY(runModal([&] { doubleClickGridRow(w->grid(), 0); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<THandoverEntry *>(wd);
                             QCOMPARE(d->mode(), doubleClickEdits ? EntryMode::Edit : EntryMode::View);
                             QCOMPARE(d->sb_ok->isVisible(), doubleClickEdits);
                             QCOMPARE(d->sb_pick->isEnabled(), doubleClickEdits);
                             QCOMPARE(d->e_elder->text(), QStringLiteral("HT001张德明"));
                             QCOMPARE(widgetText(d->item(firstItem(shift))), QStringLiteral("面条"));
                             // Hiding the button is not enough: confirm itself must refuse in view
                             // mode, however it is called.
                             if (!doubleClickEdits)
                                 QVERIFY(!d->confirm());
                             d->sb_cancel->click();
                         }));
        QCOMPARE(rt::snapshot({HandoverStore::table(shift), "sys_op_log"}), before);
    }

    // Handovers of a resident who has moved out keep his or her name, open,
    // and the search offers the resident; backspace takes the choice back.
    void movedOutResidentStaysNamed_data() { shifts(); }
    void movedOutResidentStaysNamed()
    {
        QFETCH(Shift, shift);
        TestProgramDir dir;
        Ward ward;
        addHandover(shift, ward.gone, "2026-11-02 17:00:00", "王秀兰", "陈静");
        addHandover(shift, ward.zhang, "2026-12-16 17:00:00", "王秀兰", "陈静");
        auto w = openList(shift);
        QCOMPARE(rt::columnValues(w->grid(), "elder_text"), (QStringList{"HT003周文华", "HT001张德明"}));
        // The box offers residents, not just those with handovers: 李桂芝 has none here and is still
        // listed. 周文华 comes last, which is why index 2 is chosen further down.
        QCOMPARE(comboTexts(w->cb_elder), (QStringList{"HT001张德明", "HT002李桂芝", "HT003周文华"}));
        clickGridRow(w->grid(), 0);
        QVERIFY(runModal([&] { w->modifyRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<THandoverEntry *>(wd);
                             QCOMPARE(d->e_elder->text(), QStringLiteral("HT003周文华"));
                             QCOMPARE(d->cur_elder_id, ward.gone);
                             d->sb_cancel->click();
                         }));
        w->cb_elder->setCurrentIndex(2);
        click([&] { w->find(); });
        QCOMPARE(rt::columnValues(w->grid(), "elder_text"), QStringList{"HT003周文华"});
        w->cb_elder->setFocus();
        // One key press drops the whole choice instead of one character. The index returns to -1,
        // and the next search shows both rows again.
        QTest::keyClick(w->cb_elder, Qt::Key_Backspace);
        QCOMPARE(w->cb_elder->currentIndex(), -1);
        click([&] { w->find(); });
        QCOMPARE(w->grid()->rowCount(), 2);
    }

    // "删除" and "修改" on an empty list do nothing and report nothing.
    void emptyListDoesNothing_data() { shifts(); }
    void emptyListDoesNothing()
    {
        QFETCH(Shift, shift);
        TestProgramDir dir;
        Ward ward;
        auto w = openList(shift);
        MessageLog box;
        click([&] { w->deleteRecord(); });
        click([&] { w->modifyRecord(); });
        // Runs the grid menu's remaining actions with no row to act on. 交班 and 刷新 are left out
        // because they need no row.
        for (QAction *a : w->gridMenu()->actions())
            if (a->text() != QStringLiteral("交班") && a->text() != QStringLiteral("刷新"))
                a->trigger();
        QVERIFY(box.boxes.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(w->result() != QStringLiteral("删除成功"));
        QVERIFY(logContents().isEmpty());
    }

    // The delete asks; its log row names the resident and the one handing
    // over, and is written with the delete or not at all.
    void deleteWithItsLogRow_data()
    {
        // Unlike a save, a delete is logged for both shifts, and the text begins with the shift's
        // own title.
        QTest::addColumn<Shift>("shift");
        QTest::addColumn<QString>("logged");
        QTest::newRow("day") << Shift::Day << "白班交班记录:删除老人HT003周文华交班人王秀兰的记录";
        QTest::newRow("night") << Shift::Night << "夜班交班记录:删除老人HT003周文华交班人王秀兰的记录";
    }
    void deleteWithItsLogRow()
    {
        QFETCH(Shift, shift);
        QFETCH(QString, logged);
        TestProgramDir dir;
        Ward ward;
        // Uses the resident who has moved out, so the log text also shows that the name is still
        // found for such a resident.
        addHandover(shift, ward.gone, "2026-11-02 17:00:00", "王秀兰", "陈静");
        auto w = openList(shift);
        clickGridRow(w->grid(), 0);
        MessageLog box;
        // Only the first delete gets this No. It must ask once and leave the row in the grid.
        box.answers.enqueue(QMessageBox::No);
        click([&] { w->deleteRecord(); });
        QCOMPARE(box.texts(), QStringList{"确定要删除此记录么?"});
        QCOMPARE(box.boxes.first().caption, QStringLiteral("提示"));
        QCOMPARE(w->grid()->rowCount(), 1);

        const QString table = HandoverStore::table(shift);
        const QStringList before = rt::snapshot({table, "sys_op_log"});
        // The trigger makes the database refuse the delete. Both tables must then equal the
        // snapshot, so a log row written before the refusal has to be rolled back with it.
        DM.execute(QStringLiteral("create trigger no_delete before delete on %1 begin select raise(abort,'删除被拒绝'); end").arg(table));
        box.clear();
        QVERIFY(!click([&] { w->deleteRecord(); }));
        QVERIFY(box.lastText().contains("删除被拒绝"));
        QCOMPARE(rt::snapshot({table, "sys_op_log"}), before);
        DM.execute("drop trigger no_delete");
        click([&] { w->deleteRecord(); });
        QCOMPARE(w->grid()->rowCount(), 0);
        // Exactly one row after three attempts: neither the declined delete nor the refused one
        // left a trace.
        QCOMPARE(logContents(), QStringList{logged});
    }

    // A save's last statement failing leaves every table as it was, the
    // dialog open with what was typed; the same save then goes through. The
    // resident is read again inside the save: one removed meanwhile by another
    // program is refused, nothing written.
    void saveIsOneTransaction_data()
    {
        // The trigger is set on the last statement of a save. For the day that is the log row, so
        // the handover already inserted has to be undone; the night writes no log row, so the
        // handover itself fails.
        QTest::addColumn<Shift>("shift");
        QTest::addColumn<QString>("lastStatement");
        QTest::newRow("day: the log row") << Shift::Day << "insert on sys_op_log";
        QTest::newRow("night: the handover") << Shift::Night << "insert on night_switch";
    }
    void saveIsOneTransaction()
    {
        QFETCH(Shift, shift);
        QFETCH(QString, lastStatement);
        TestProgramDir dir;
        Ward ward;
        const QString table = HandoverStore::table(shift);
        // A row of another resident gives the snapshot something to compare, so a failed save that
        // damaged existing rows would show too.
        addHandover(shift, ward.li, "2026-12-16 17:00:00", "王秀兰", "陈静");
        auto w = openList(shift);
        const QStringList before = rt::snapshot({table, "sys_op_log"});
        DM.execute(QStringLiteral("create trigger fail_last before %1 begin select raise(abort,'写入失败'); end").arg(lastStatement));
        MessageLog box;
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<THandoverEntry *>(wd);
                             pickResident(d, ward.zhang);
                             d->cb_off->setEditText("王秀兰");
                             d->cb_on->setEditText("陈静");
                             setText(d->item(firstItem(shift)), "正常");
                             QVERIFY(!click([&] { d->confirm(); }));
                             QVERIFY(box.lastText().contains("写入失败"));
                             QCOMPARE(rt::snapshot({table, "sys_op_log"}), before);
                             QVERIFY(d->isVisible());
                             DM.execute("drop trigger fail_last");
                             // Nothing is typed again before this call, so it succeeds only if the
                             // dialog kept the resident, the names and the item through the
                             // failure.
                             QVERIFY(d->confirm());
                         }));
        // One row for 张德明 means the failed attempt left nothing behind and the second saved once.
        QCOMPARE(DM.scalar(QStringLiteral("select count(*) from %1 where elder_id=:e").arg(table), {{":e", ward.zhang}}).toInt(), 1);
        QCOMPARE(logContents().size(), shift == Shift::Day ? 1 : 0);

        const QStringList saved = rt::snapshot({table, "sys_op_log"});
        box.clear();
        QVERIFY(runModal([&] { w->addRecord(); },
                         [&](QWidget *wd) {
                             auto *d = qobject_cast<THandoverEntry *>(wd);
                             pickResident(d, ward.li);
                             d->cb_off->setEditText("王秀兰");
                             d->cb_on->setEditText("陈静");
                             // The resident goes after being picked and before the save, so the
                             // dialog still holds a valid-looking id. A check made only at picking
                             // time would miss this.
                             DM.execute("delete from elder_base_info where id=:id", {{":id", ward.li}});
                             QVERIFY(!d->confirm());
                             QCOMPARE(box.lastText(), QStringLiteral("该老人资料已不存在，请重新选择老人"));
                             d->sb_cancel->click();
                         }));
        QCOMPARE(rt::snapshot({table, "sys_op_log"}), saved);
    }

    void search_data()
    {
        QTest::addColumn<Shift>("shift");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("off");
        QTest::addColumn<QString>("on");
        QTest::addColumn<int>("elder"); // 0 none, 1 张德明, 2 李桂芝
        QTest::addColumn<QStringList>("moments");
        // Builds the same six cases for both shifts, with the shift at the front of the row name
        // so that a failure tells them apart.
        for (Shift s : {Shift::Day, Shift::Night}) {
            const char *n = s == Shift::Day ? "day" : "night";
            QTest::addRow("%s: nothing lists every row", n) << s << "不限" << "" << "" << 0
                << QStringList{"2026-01-05 17:00:00", "2026-12-16 17:00:00", "2026-12-17 17:00:00"};
            // 秀 stands in the middle of 王秀兰, so a match from the start of the name would find
            // nothing. The row of 2026-12-16 was handed over by 陈静 and stays out.
            QTest::addRow("%s: off_man contains, any date", n) << s << "不限" << "秀" << "" << 0
                << QStringList{"2026-01-05 17:00:00", "2026-12-17 17:00:00"};
            QTest::addRow("%s: on_man contains", n) << s << "不限" << "" << "赵" << 0 << QStringList{"2026-12-16 17:00:00"};
            QTest::addRow("%s: today", n) << s << "本日" << "" << "" << 0 << QStringList{"2026-12-17 17:00:00"};
            QTest::addRow("%s: this year and a resident", n) << s << "本年" << "" << "" << 1
                << QStringList{"2026-01-05 17:00:00", "2026-12-17 17:00:00"};
            // Taken as an SQL wildcard the sign would match the three rows. No name contains it,
            // so the result must be empty.
            QTest::addRow("%s: a percent sign is a character", n) << s << "不限" << "%" << "" << 0 << QStringList{};
        }
    }
    void search()
    {
        QFETCH(Shift, shift);
        QFETCH(QString, preset);
        QFETCH(QString, off);
        QFETCH(QString, on);
        QFETCH(int, elder);
        QFETCH(QStringList, moments);
        TestProgramDir dir;
        Ward ward;
        addHandover(shift, ward.zhang, "2026-01-05 17:00:00", "王秀兰", "陈静");
        addHandover(shift, ward.li, "2026-12-16 17:00:00", "陈静", "赵海");
        addHandover(shift, ward.zhang, "2026-12-17 17:00:00", "王秀兰", "李慧敏");
        auto w = openList(shift);
        w->range->choose(preset);
        w->cb_off->setEditText(off);
        w->cb_on->setEditText(on);
        // Turns the data column into a combo index: 0 becomes -1, no resident chosen, and 1
        // becomes 0, the first entry 张德明.
        w->cb_elder->setCurrentIndex(elder - 1);
        QVERIFY(click([&] { w->find(); }));
        // The moments are sorted before the comparison, so this test says nothing about the order
        // in which the grid shows the rows.
        QCOMPARE(sortedColumn(w->grid(), "ser_date"), moments);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it; without that the meta object would be undefined at link time.
ARDVALE_TEST_MAIN(TestHandovers)
#include "test_handovers.moc"
