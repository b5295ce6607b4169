/*
 * Runs the birthday reminder dialog against a filled test database with the clock set to a chosen
 * day, and checks which residents it lists. Data flows from one-line resident texts through
 * addResident into elder_base_info, from setParameter into dict_sysparam, and back out through the
 * dialog's grid and its note. Clock, database and the registry that keeps the dialog are shared by
 * the tests, so a test writes its rows before it shows the dialog. The look-ahead cases come as a
 * data table; the other tests cover re-reading, columns, the double click and the demo home.
 */
#include "HomeFixture.h"
#include "calendar/LunarEngine.h"
#include "calendar/SolarLunar.h"
#include "core/Clock.h"
#include "residents/Birthdays.h"
#include "residents/ResidentRecord.h"
#include "shell/WindowRegistry.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace rt;

namespace {
// The kept dialog the menu item and the toolbar button show.
TFelder_birth *reminder()
{
    // The registry hands back the same dialog at each call, so a pointer taken earlier stays the
    // one on show. A window of another class under this caption would give null.
    return qobject_cast<TFelder_birth *>(WindowRegistry::modalInstance(QStringLiteral("老人生日提醒")));
}

// Writes one row for each value. An empty list leaves the parameter unset and two values make it
// ambiguous, and both are cases the reminder has to handle.
void setParameter(const QStringList &values)
{
    // Old rows go first, so that the number of rows equals the size of the list. A row left over
    // would turn the one-value cases into the two-row case.
    DM.execute("delete from dict_sysparam where name='elder_birth'");
    for (const QString &v : values)
        DM.insert("insert into dict_sysparam(name,value,remark,comment,cat_id) values('elder_birth',:v,'生日提醒天数','',1)",
                  {{":v", v}});
}

// One resident in a line: "name|birth date|lunar birthday|instate|bed". An empty
// lunar birthday is a solar one; "=MM-DD" a solar one with a lunar text kept.
// The bed is "used", "trial" or "none" (a bed id no bed has).
qint64 addResident(const Home &h, const QString &line)
{
    // The fields are read by position up to f[4], so a line needs all four bars even when the
    // lunar birthday is empty.
    const QStringList f = line.split(QLatin1Char('|'));
    // Any bed word other than "none" and "trial" gets the used bed.
    const qint64 bed = f[4] == "none" ? 9999 : f[4] == "trial" ? h.bedTrial : h.bedUsed;
    const qint64 id = addElder(f[0], QStringLiteral("HT-") + f[0], bed, f[3].toInt());
    // Stores the calendar flag apart from the lunar text. "03-09" gives lunar=1 with "03-09",
    // "=03-10" gives lunar=0 with "03-10", and an empty field gives lunar=0 with an empty text.
    DM.execute("update elder_base_info set birth_date=:b,lunar=:l,lunar_month=:m where id=:id",
               {{":b", f[1]}, {":l", f[2].isEmpty() || f[2].startsWith('=') ? 0 : 1}, {":m", f[2].mid(f[2].startsWith('=') ? 1 : 0)},
                {":id", id}});
    return id;
}

// The names come back sorted, so the expected lists below stand in character order and not by
// birthday: 七天后 comes before 今天, although it is seven days later.
QStringList listed(const TFelder_birth &w) { return sortedColumn(w.DBGridEh1, QStringLiteral("oldername")); }

// The lunar month-day by the calendar control's own table, independent of
// the conversion the reminder uses.
QString engineMonthDay(const QDate &d)
{
    // The code holds month * 100 + day, so 309 becomes "03-09". The sign is dropped first, because
    // a negative code would print a negative month and day. Zero means no lunar date and gives an
    // empty text.
    const int code = qAbs(LunarDateCode(d));
    return code == 0 ? QString() : QString::asprintf("%02d-%02d", code / 100, code % 100);
}
} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it. For a slot
// with a data table this happens around each row, so no row sees the dialog or the clock of the
// row before.
class TestBirthdays : public QObject
{
    Q_OBJECT
private slots:
    void init() { logInOperator(); }
    void cleanup()
    {
        // The fixed clock and the kept dialog would outlive the test function, so both are dropped
        // here, also after a failed check.
        Clock::setFixed({});
        WindowRegistry::destroyModals();
    }

    void window_data()
    {
        // The columns must have the names and types that window() fetches. "expected" is in sorted
        // order, and "days" is the look-ahead the dialog should settle on, which can differ from
        // the parameter text.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("parameter");
        QTest::addColumn<QStringList>("residents");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("days");

        // Seen from 17 April the birthdays lie 0, 3, 4, -1, 7 and 8 days away, so each look-ahead
        // cuts the list at a different place. The differing birth years show that only month and
        // day count.
        const QStringList april = {"今天|1940-04-17||1|used", "第三天|1938-04-20||1|used", "第四天|1941-04-21||1|used",
                                   "昨天|1939-04-16||1|used", "七天后|1945-04-24||1|used", "八天后|1945-04-25||1|used"};
        // Both ends belong to the window: 17 April plus 7 is 24 April, so 七天后 is in and 八天后, on
        // the 25th, is out.
        QTest::newRow("shipped parameter: 7 days") << QDate(2024, 4, 17) << QStringList{"7"} << april
                                                   << QStringList{"七天后", "今天", "第三天", "第四天"} << 7;
        QTest::newRow("no parameter: 3 days") << QDate(2024, 4, 17) << QStringList{} << april
                                              << QStringList{"今天", "第三天"} << 3;
        // If either 10 were used, the window would run to 27 April and list five names. The result
        // of 3 days shows that two rows count as no setting, even when they agree.
        QTest::newRow("two parameter rows: 3 days") << QDate(2024, 4, 17) << QStringList{"10", "10"} << april
                                                    << QStringList{"今天", "第三天"} << 3;
        QTest::newRow("0: today only") << QDate(2024, 4, 17) << QStringList{"0"} << april << QStringList{"今天"} << 0;
        // A single value that is no whole number falls back to 7 days, not to the 3 days of a
        // missing parameter. Cutting 2.5 down to 2 would list 今天 alone.
        QTest::newRow("not a whole number: 7 days") << QDate(2024, 4, 17) << QStringList{"2.5"} << april
                                                    << QStringList{"七天后", "今天", "第三天", "第四天"} << 7;
        QTest::newRow("text: 7 days") << QDate(2024, 4, 17) << QStringList{"一周"} << april
                                      << QStringList{"七天后", "今天", "第三天", "第四天"} << 7;
        QTest::newRow("blanks around the number") << QDate(2024, 4, 17) << QStringList{" 4 "} << april
                                                  << QStringList{"今天", "第三天", "第四天"} << 4;

        // These birthdays all lie inside the window, so only the state or the bed can keep a
        // resident out. States 0 and 1 are listed; 2, 3 and 4 are not, nor is state 1 with a bed
        // id that does not exist.
        const QStringList states = {"入住|1940-04-17||1|used", "试住|1940-04-18||0|trial", "退住|1940-04-17||2|used",
                                    "转院|1940-04-17||3|used", "死亡|1940-04-17||4|used", "无床|1940-04-17||1|none"};
        QTest::newRow("current residents with a bed only") << QDate(2024, 4, 17) << QStringList{"3"} << states
                                                           << QStringList{"入住", "试住"} << 3;

        const QStringList leapDay = {"闰日|1944-02-29||1|used"};
        // In 2023 there is no 29 February, yet 02-29 lies between 02-28 and 03-01, so a window
        // that reaches over the month's end lists it.
        QTest::newRow("29 Feb in a common year: 28 Feb to 1 Mar") << QDate(2023, 2, 28) << QStringList{"1"} << leapDay
                                                                  << QStringList{"闰日"} << 1;
        QTest::newRow("29 Feb in a common year: 27 Feb to 2 Mar") << QDate(2023, 2, 27) << QStringList{"3"} << leapDay
                                                                  << QStringList{"闰日"} << 3;
        // From 26 February, two days end on 02-28, which is before 02-29. The birthday is
        // therefore not moved forward to the 28th.
        QTest::newRow("29 Feb: a window ending on 28 Feb") << QDate(2023, 2, 26) << QStringList{"2"} << leapDay
                                                           << QStringList{} << 2;
        QTest::newRow("29 Feb in a leap year") << QDate(2024, 2, 29) << QStringList{"0"} << leapDay
                                               << QStringList{"闰日"} << 0;

        const QStringList yearEnd = {"廿九|1940-12-29||1|used", "除夕|1940-12-31||1|used", "元旦|1940-01-01||1|used",
                                     "初二|1940-01-02||1|used", "初三|1940-01-03||1|used"};
        // The window runs from 12-30 to 01-02, so its end is smaller than its start as a
        // month-day. 12-31, 01-01 and 01-02 are inside; 12-29 and 01-03 miss it by one day at
        // either end.
        QTest::newRow("solar year's end") << QDate(2024, 12, 30) << QStringList{"3"} << yearEnd
                                          << QStringList{"元旦", "初二", "除夕"} << 3;

        // 17 April 2024 is lunar 03-09; 20 April is 03-12.
        const QStringList lunar = {"农历今天|1950-10-01|03-09|1|used", "农历第三天|1950-10-01|03-12|1|used",
                                   "农历第四天|1950-10-01|03-13|1|used",
                                   // Solar date of birth today, but a lunar birthday elsewhere in the year.
                                   "阳历今天过农历|1950-04-17|08-15|1|used",
                                   // A solar birthday whose stored lunar text would match.
                                   "阳历生日|1950-10-01|=03-10|1|used"};
        // The window is 03-09 to 03-12 in lunar terms, so 03-13 misses it by a day. The last two
        // residents show that the lunar flag, not the stored texts, picks the calendar to compare
        // by.
        QTest::newRow("lunar birthdays by today's lunar date") << QDate(2024, 4, 17) << QStringList{"3"} << lunar
                                                               << QStringList{"农历今天", "农历第三天"} << 3;

        // 27 January 2025 is lunar 2024-12-28; 30 January is lunar 2025-01-02.
        const QStringList newYear = {"腊月廿七|1950-06-01|12-27|1|used", "腊月廿九|1950-06-01|12-29|1|used",
                                     "正月初一|1950-06-01|01-01|1|used", "正月初二|1950-06-01|01-02|1|used",
                                     "正月初三|1950-06-01|01-03|1|used"};
        // Lunar 12-28 to 01-02 wraps round the year's end as the solar window does. 12-27 and
        // 01-03 lie just outside.
        QTest::newRow("across the lunar new year") << QDate(2025, 1, 27) << QStringList{"3"} << newYear
                                                   << QStringList{"正月初一", "正月初二", "腊月廿九"} << 3;

        // 1 June 2050 is lunar 04-12: late years of the table work too.
        const QStringList late = {"二〇五〇|1950-06-01|04-12|1|used", "不在|1950-06-01|04-20|1|used"};
        QTest::newRow("lunar 2050") << QDate(2050, 6, 1) << QStringList{"3"} << late << QStringList{"二〇五〇"} << 3;
        // In a leap month the month's own number is compared.
        const QStringList leapMonth = {"闰四月|1950-06-01|04-03|1|used", "四月初五|1950-06-01|04-05|1|used"};
        // 25 May 2020 is the third day of the leap fourth month, so the window is 04-03 to 04-04.
        // It lists 04-03 just as the ordinary fourth month would, and 04-05 is a day too late.
        QTest::newRow("lunar leap month") << QDate(2020, 5, 25) << QStringList{"1"} << leapMonth
                                          << QStringList{"闰四月"} << 1;

        // Past the lunar table's last day the lunar birthdays cannot be told.
        const QStringList beyond = {"阳历|1950-02-09||1|used", "农历|1950-06-01|01-01|1|used"};
        // The window ends on 11 February 2051, one day past the table. The solar birthday on 9
        // February is still listed, so a failed lunar conversion does not empty the whole list.
        QTest::newRow("past the lunar table") << QDate(2051, 2, 8) << QStringList{"3"} << beyond << QStringList{"阳历"} << 3;
    }

    // The reminder as the menu shows it: from today, the look-ahead of the
    // parameter, the residents it lists and the notes on what it could not use.
    void window()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, parameter);
        QFETCH(QStringList, residents);
        QFETCH(QStringList, expected);
        QFETCH(int, days);
        // The clock is set before the dialog is fetched and shown, because the window of days is
        // counted from it.
        Clock::setFixed(QDateTime(today, QTime(9, 30)));
        TestProgramDir dir;
        Home h;
        for (const QString &r : residents)
            addResident(h, r);
        setParameter(parameter);
        TFelder_birth *w = reminder();
        QVERIFY(w);
        // exec() blocks until the dialog closes, so the checks run in the second function while
        // the dialog is open.
        QVERIFY(runModal([w] { w->exec(); },
                         [&](QWidget *top) {
                             QCOMPARE(top, static_cast<QWidget *>(w));
                             QCOMPARE(listed(*w).join(","), expected.join(","));
                             QCOMPARE(w->lookAhead().days, days);
                             // The last day is today plus the look-ahead, so a look-ahead of 0
                             // gives a window of one day.
                             QCOMPARE(w->window().to, today.addDays(days));
                             const QString note = w->l_window->text();
                             QVERIFY2(note.contains(QStringLiteral("（%1天）").arg(days)), qPrintable(note));
                             // toInt() gives 0 for text it cannot read, so "2.5" and "一周" count as
                             // not whole, while a genuine "0" has to be excepted by name. " 4 "
                             // reads as 4 once trimmed.
                             const bool notWhole = parameter.size() == 1 && parameter.first().trimmed().toInt() == 0 &&
                                                   parameter.first() != QStringLiteral("0");
                             QCOMPARE(note.contains(QStringLiteral("不是整数")), notWhole);
                             if (notWhole)
                                 QVERIFY(note.contains(QStringLiteral("“%1”").arg(parameter.first())));
                             QCOMPARE(note.contains(QStringLiteral("未设置或不唯一")), parameter.size() != 1);
                             // The lunar texts agree with the calendar control's own table (to 2050).
                             if (today.addDays(days).year() <= 2050) {
                                 // Both ends are checked by a second conversion. For 17 April 2024
                                 // with 3 days the texts are "03-09" and "03-12".
                                 QCOMPARE(w->window().lunarFrom, engineMonthDay(today));
                                 QCOMPARE(w->window().lunarTo, engineMonthDay(today.addDays(days)));
                             }
                             // The lunar table ends with 10 February 2051.
                             QCOMPARE(note.contains(QStringLiteral("无法计算")), today.addDays(days) > QDate(2051, 2, 10));
                             // Closing the dialog lets exec() return, so this comes after the last
                             // check.
                             static_cast<QDialog *>(top)->accept();
                         }));
    }

    // Each showing reads the list again, from the day it is shown on.
    void readAgainAtEachShowing()
    {
        Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(9, 0)));
        TestProgramDir dir;
        Home h;
        addResident(h, "甲|1940-04-17||1|used");
        addResident(h, "乙|1940-04-25||1|used");
        // One day ahead of 17 April reaches the 18th, so 乙 on the 25th is not listed yet.
        setParameter({"1"});
        TFelder_birth *w = reminder();
        w->show();
        QCOMPARE(listed(*w), QStringList{"甲"});
        w->hide();
        // Clock, residents and parameter change while the dialog is hidden. The new window is 24
        // to 26 April, which brings in 丙 and 乙 and drops 甲.
        Clock::setFixed(QDateTime(QDate(2024, 4, 24), QTime(9, 0)));
        addResident(h, "丙|1940-04-24||1|used");
        setParameter({"2"});
        w->show();
        // It is still the same dialog, so the new list can only come from showing it again, not
        // from building it anew.
        QCOMPARE(reminder(), w);
        QCOMPARE(listed(*w), (QStringList{"丙", "乙"}));
        w->hide();
    }

    void columns()
    {
        Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(9, 0)));
        TestProgramDir dir;
        Home h;
        const qint64 id = addResident(h, "张三|1940-04-18|03-10|0|trial");
        addResident(h, "李四|1940-04-19||1|used");
        // Sets values that the grid shows in another form or that need a column of their own. The
        // checks below expect gender 1 as 女 and state 0 as 试住.
        DM.execute("update elder_base_info set gender=1,introduce='报纸',month_fee=2500 where id=:id", {{":id", id}});
        TFelder_birth *w = reminder();
        w->show();
        ListGrid *g = w->DBGridEh1;
        QStringList titles;
        for (int c : g->visibleColumns())
            titles << g->columns().at(c).title;
        QCOMPARE(titles, (QStringList{"合同编号", "老人姓名", "性别", "出生日期", "阴历生日", "身份证号", "护理员", "护理级别",
                                      "月费用", "入住状态", "媒介渠道", "大厦", "楼层", "房间", "备注", "入住日期"}));
        const int r = rowWhere(g, "id", id);
        QVERIFY(r >= 0);
        QCOMPARE(g->text(r, g->columnOf("gender")), QStringLiteral("女"));
        QCOMPARE(g->text(r, g->columnOf("instate")), QStringLiteral("试住"));
        QCOMPARE(g->text(r, g->columnOf("zone_name")), QStringLiteral("颐康楼"));
        QCOMPARE(g->text(r, g->columnOf("room_code")), QStringLiteral("201"));
        // The bed code has no title among the visible columns above, so it is read from the row by
        // field name.
        QCOMPARE(g->value(r, "bed_code").toString(), QStringLiteral("A3"));
        QCOMPARE(g->text(r, g->columnOf("month_fee")), QStringLiteral("2500"));
        // The footer's label stands under the name and the count of residents under the gender.
        QCOMPARE(g->footerText(g->columnOf("oldername")), QStringLiteral("合计："));
        QCOMPARE(g->footerText(g->columnOf("gender")), QStringLiteral("2"));
        w->hide();
    }

    // A double click opens the resident's record for viewing: nothing in it saves.
    void doubleClickViewsTheRecord()
    {
        Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(9, 0)));
        TestProgramDir dir;
        Home h;
        const qint64 id = addResident(h, "张三|1940-04-17||1|used");
        TFelder_birth *w = reminder();
        w->show();
        QTableView *v = w->DBGridEh1->view();
        // A set size gives the name cell a place in the viewport, so that its centre can be
        // clicked.
        v->resize(900, 300);
        const QRect cell = v->visualRect(v->model()->index(0, w->DBGridEh1->columnOf("oldername")));
        QVERIFY(cell.isValid());
        // Taken before the click and compared after the record has closed, to show that opening
        // and leaving it changes neither table.
        const QStringList before = snapshot({"elder_base_info", "elder_chg"});
        MessageLog log;
        bool seen = false;
        // An item view reports a double click only for the cell it last saw pressed, so a plain
        // click on the same cell goes first.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(runModal<TFelder>([&] { QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center()); },
                         [&](TFelder *rec) {
                             QCOMPARE(rec->edit_mode, 2);
                             QCOMPARE(rec->cur_elder_id, id);
                             QVERIFY(rec->isViewOnly());
                             // Hidden or disabled is enough: either way the operator cannot press
                             // the button.
                             QVERIFY(!rec->sb_save->isVisible() || !rec->sb_save->isEnabled());
                             QVERIFY(!rec->sb_select->isVisible() || !rec->sb_select->isEnabled());
                             QVERIFY(!rec->cb_elderstate->isEnabled());
                             seen = true;
                             rec->done(QDialog::Rejected);
                         }));
        // A failed check leaves only the inner function, so this flag tells whether the record
        // opened and its checks ran to the end.
        QVERIFY(seen);
        QCOMPARE(snapshot({"elder_base_info", "elder_chg"}), before);
        w->hide();
    }

    // The demo home's residents who keep their birthday by the lunar
    // calendar were born on that lunar date, and the reminder lists each of
    // them on the day the lunar date comes round.
    void demoHomeLunarBirthdays()
    {
        TestProgramDir dir;
        QVERIFY(dir.useDatabase(QStringLiteral(ARDVALE_DEMO_DB_DIR "/zadazu.mdb")));
        const auto rows = DM.rows("select oldername,birth_date,lunar_month from elder_base_info where lunar=1 and instate<=1");
        // With no rows the loop would check nothing and the test would still pass.
        QVERIFY(!rows.isEmpty());
        for (const QSqlRecord &r : rows) {
            const QString name = r.value(0).toString(), lunarBirthday = r.value(2).toString();
            // Only the first ten characters are the date. A time behind them would not fit the
            // pattern and would give an invalid date.
            const QDate born = QDate::fromString(r.value(1).toString().left(10), QStringLiteral("yyyy-MM-dd"));
            int ly = 0, lm = 0, ld = 0, leap = 0;
            QVERIFY2(SolarToLunar(born.year(), born.month(), born.day(), ly, lm, ld, leap), qPrintable(name));
            QCOMPARE(QString::asprintf("%02d-%02d", lm, ld), lunarBirthday);
            // The first day of 2027 on which the lunar date comes round.
            QDate day(2027, 1, 1);
            // The search covers 425 days, more than a lunar year of twelve or thirteen months, so
            // it also meets dates that first come round early in 2028.
            for (; day < QDate(2028, 3, 1); day = day.addDays(1)) {
                QVERIFY(SolarToLunar(day.year(), day.month(), day.day(), ly, lm, ld, leap));
                // Days in a leap month are passed over, so the day found lies in the ordinary
                // month of that number.
                if (!leap && QString::asprintf("%02d-%02d", lm, ld) == lunarBirthday)
                    break;
            }
            Clock::setFixed(QDateTime(day, QTime(9, 0)));
            // With no look-ahead the window is the found day alone, so a lunar date that is off by
            // one day would leave the resident out.
            setParameter({QStringLiteral("0")});
            TFelder_birth *w = reminder();
            w->show();
            // Others may share the birthday, so the name only has to be among those listed.
            QVERIFY2(columnValues(w->DBGridEh1, QStringLiteral("oldername")).contains(name), qPrintable(name));
            w->hide();
        }
    }
};

// Supplies the program's entry point for this class. The class is declared in a .cpp file, so its
// meta-object code has to be included below it.
ARDVALE_TEST_MAIN(TestBirthdays)
#include "test_birthdays.moc"
