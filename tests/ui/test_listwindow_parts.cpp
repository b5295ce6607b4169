// The parts of the list-window building block on their own: date presets,
// the condition builder, number fields, entry checks and the grid.
#include "ListTestUtil.h"
#include "TestSupport.h"
#include "core/Clock.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Types key by key; characters beyond Latin-1 arrive as key events carrying their text.
void typeKeys(QWidget *w, const QString &text)
{
    // The loop goes by UTF-16 unit, so a character outside the basic plane would arrive as two
    // separate events.
    for (QChar c : text) {
        // The split is at 0x80: keyClick takes a plain char and works out the key code itself,
        // which suits ASCII only. Everything from 0x80 up is built by hand below.
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            // Key_unknown leaves the text as the only thing that identifies the key, so the
            // receiver has to judge the character and not the key code. sendEvent delivers before
            // it returns, which is why the event may live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
}
}

// Each private slot is one test that QtTest finds by name, and a slot ending in _data supplies the
// rows for the slot of the same name without that ending. The tests build their own widgets and
// share only process-wide state: the clock, the beep count and the database.
class TestListWindowParts : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after each data row, even when a failed check has left the test function
    // early, so a date fixed for one row does not carry over into the next.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void presetsFillThePickers_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("本日 on 29 February") << QDate(2024, 2, 29) << "本日" << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        // Weeks run from Monday to Sunday: 10 March 2024 is a Sunday and still belongs to the week
        // that began on 4 March.
        QTest::newRow("本周 on a Sunday") << QDate(2024, 3, 10) << "本周" << QDate(2024, 3, 4) << QDate(2024, 3, 10);
        QTest::newRow("本周 on a Monday") << QDate(2024, 3, 4) << "本周" << QDate(2024, 3, 4) << QDate(2024, 3, 10);
        // The week is not cut at the year end: 1 January 2025 is a Wednesday, so its Monday is 30
        // December 2024.
        QTest::newRow("本周 across the year end") << QDate(2025, 1, 1) << "本周" << QDate(2024, 12, 30) << QDate(2025, 1, 5);
        QTest::newRow("本月 in a leap February") << QDate(2024, 2, 10) << "本月" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("本月 in a common February") << QDate(2023, 2, 10) << "本月" << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("本月 in December") << QDate(2023, 12, 31) << "本月" << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        // 本周, 本月 and 本年 cover the whole period, including days after today; this row and the
        // December one have today as the last day itself.
        QTest::newRow("本年 on 31 December") << QDate(2024, 12, 31) << "本年" << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    }
    void presetsFillThePickers()
    {
        QFETCH(QDate, today);
        QFETCH(QString, item);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // The clock must be fixed before the box is built, because the pickers open on its date.
        // The last second of the day would expose any shift of the time into the next day.
        Clock::setFixed(QDateTime(today, QTime(23, 59, 59)));
        DateRangeBox box;
        QCOMPARE(box.presetText(), QStringLiteral("不限"));
        // Both pickers already show today while the preset is 不限, although no range applies yet.
        QCOMPARE(box.from(), today);
        QCOMPARE(box.to(), today);
        // Moves the pickers away from today first. Without this the 本日 row would pass even if
        // choosing the preset did nothing.
        box.setRange(QDate(2000, 1, 1), QDate(2000, 1, 2));
        // As the operator chooses it in the combo.
        const int i = box.combo()->findText(item);
        QVERIFY(i >= 0);
        box.combo()->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it itself.
        emit box.combo()->activated(i);
        QCOMPARE(box.from(), from);
        QCOMPARE(box.to(), to);
        QVERIFY(!box.unrestricted());
        QCOMPARE(box.fromEdit()->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    }

    // A click on a part of a date (year, month, day) and the digits typed
    // next replace that part, as the operator expects of a date field.
    void typedDigitsReplaceTheClickedPart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("年") << "2026" << "2025" << QDate(2025, 12, 17);
        QTest::newRow("月") << "12" << "03" << QDate(2026, 3, 17);
        QTest::newRow("日") << "17" << "05" << QDate(2026, 12, 5);
    }
    void typedDigitsReplaceTheClickedPart()
    {
        QFETCH(QString, part);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        // The fixed date gives the text 2026-12-17, in which year, month and day all read
        // differently, so the search for a part finds the right place.
        Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        DateRangeBox box;
        box.choose(QStringLiteral("时间段"));
        box.show();
        // The click below is aimed by pixel, so the window must be on screen and laid out before
        // positions are measured.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // QDateEdit keeps its line edit behind a protected accessor, so the test reaches it as a
        // child object.
        QLineEdit *line = box.fromEdit()->findChild<QLineEdit *>();
        QVERIFY(line);
        const QString text = line->text();
        QCOMPARE(text, QStringLiteral("2026-12-17"));
        // The middle of the part: the text starts after the edit's frame and
        // margin, a few pixels, which is well inside a part two digits wide.
        const int at = part == QLatin1String("17") ? text.lastIndexOf(part) : text.indexOf(part);
        const QFontMetrics fm(line->font());
        // For the month, "at" is 5: x is the width of "2026-" plus half the width of "12", counted
        // from where the text starts.
        const int x = line->contentsRect().left() + line->textMargins().left() + 2 + fm.horizontalAdvance(text.left(at))
                      + fm.horizontalAdvance(part) / 2;
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
        QTest::keyClicks(line, typed);
        // The date is read with no Enter and no change of focus, so the typed digits must take
        // effect at once.
        QCOMPARE(box.from(), date);
        Clock::setFixed({});
    }

    void otherItemsLeaveThePickers_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("withOther");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("unrestricted");
        // The last column tells whether the item means no date condition at all: 不限 and 全部 do,
        // while 时间段 and 其他 apply whatever the pickers hold.
        QTest::newRow("不限") << int(DateRangeBox::Unlimited) << false << "不限" << true;
        QTest::newRow("全部") << int(DateRangeBox::All) << false << "全部" << true;
        QTest::newRow("时间段") << int(DateRangeBox::Period) << false << "时间段" << false;
        QTest::newRow("其他") << int(DateRangeBox::Unlimited) << true << "其他" << false;
    }
    void otherItemsLeaveThePickers()
    {
        QFETCH(int, last);
        QFETCH(bool, withOther);
        QFETCH(QString, item);
        QFETCH(bool, unrestricted);
        DateRangeBox box(DateRangeBox::Last(last), QStringLiteral("本日"), withOther);
        QCOMPARE(box.presetText(), QStringLiteral("本日"));
        // The list has five items whichever of the three endings is asked for, and 其他 comes on top
        // of them as a sixth.
        QCOMPARE(box.combo()->count(), withOther ? 6 : 5);
        // The range is deliberately back to front. The checks below expect both dates unchanged,
        // so neither setRange nor choose may swap or correct them.
        box.setRange(QDate(2021, 5, 6), QDate(2020, 1, 1));
        box.choose(item);
        QCOMPARE(box.presetText(), item);
        QCOMPARE(box.from(), QDate(2021, 5, 6));
        QCOMPARE(box.to(), QDate(2020, 1, 1));
        QCOMPARE(box.unrestricted(), unrestricted);
        SqlFilter f(QStringLiteral("select * from t"));
        f.addDateRange(QStringLiteral("d"), box);
        // An unrestricted box adds nothing to the filter. A restricted one adds its condition even
        // for a range that runs backwards, as here.
        QCOMPARE(f.isEmpty(), unrestricted);
    }

    void filterJoinsConditionsWithParameters()
    {
        SqlFilter a(QStringLiteral("select * from t "));
        // With no conditions the base statement comes back untouched, including its trailing
        // space. Once conditions follow, that space must not be doubled before "where", as the
        // next check on sql() shows.
        QCOMPARE(a.sql(), QStringLiteral("select * from t "));
        // The quotes in this value would change the statement if it were pasted in. It has to
        // travel as a parameter, so the SQL shows only :f1.
        a.addEquals(QStringLiteral("name"), QStringLiteral("x' or '1'='1"));
        a.addDateRange(QStringLiteral("input_date"), QDate(2024, 1, 2), QDate(2024, 1, 3));
        // Whole days as a half-open range on the stored text: up to the start of the day after.
        QCOMPARE(a.sql(), QStringLiteral("select * from t where name=:f1 and input_date>=:f2 and input_date<:f3"));
        QCOMPARE(a.params().size(), 3);
        QCOMPARE(a.params()[0].value.toString(), QStringLiteral("x' or '1'='1"));
        QCOMPARE(a.params()[1].value.toString(), QStringLiteral("2024-01-02"));
        // The end date 3 January is bound as 4 January with "<". A stored text such as "2024-01-03
        // 18:00:00" sorts before "2024-01-04" and is kept, whereas "<= 2024-01-03" would drop it.
        QCOMPARE(a.params()[2].value.toString(), QStringLiteral("2024-01-04"));

        // BaseWithWhere says the base already has a where clause, so the first condition is joined
        // with "and". Parameter numbers start again at :f1 in each filter.
        SqlFilter b(QStringLiteral("select * from t where state<2"), SqlFilter::BaseWithWhere);
        b.addContains(QStringLiteral("name"), QStringLiteral("张"));
        // The doubled backslash is C++ spelling; the SQL itself holds a single one as the escape
        // character.
        QCOMPARE(b.sql(), QStringLiteral("select * from t where state<2 and name like :f1 escape '\\'"));
        QCOMPARE(b.params()[0].value.toString(), QStringLiteral("%张%"));
    }

    void containsMatchesTypedTextLiterally_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // Unescaped, the pattern would be %50%% and would find 打50元 as well.
        QTest::newRow("percent") << "50%" << QStringList{"打50%折"};
        // An unescaped underscore stands for any one character and would also bring in axb.
        QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
        // The typed text holds one backslash. The stored name cd is there to show that the
        // backslash is matched and not swallowed as an escape.
        QTest::newRow("backslash") << "c\\d" << QStringList{"c\\d"};
        QTest::newRow("plain") << "a" << QStringList{"a_b", "axb"};
        QTest::newRow("apostrophe") << "'" << QStringList{"o'k"};
    }
    void containsMatchesTypedTextLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestProgramDir dir;
        for (const char *n : {"打50%折", "打50元", "a_b", "axb", "c\\d", "cd", "o'k"})
            addDictItem(QStringLiteral("test"), QString::fromUtf8(n), 1);
        SqlFilter f(QStringLiteral("select name from dict_comm where cat_code='test'"), SqlFilter::BaseWithWhere);
        f.addContains(QStringLiteral("name"), typed);
        QStringList got;
        // The order clause has to come after the filter's conditions, so it is appended to the
        // finished SQL. It also makes the result comparable with the expected list, which follows
        // the order of insertion.
        for (const auto &r : DM.rows(f.sql() + QStringLiteral(" order by id"), f.params()))
            got << r.value(0).toString();
        QCOMPARE(got, found);
    }

    void numberFieldsTakeOnlyTheirKeys_data()
    {
        QTest::addColumn<int>("extras");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        // The refused letter costs one beep and the digits around it go in: 1, 2 and 3 remain.
        QTest::newRow("digits") << 0 << "12a3" << "123" << 1;
        QTest::newRow("point refused") << 0 << "1.5" << "15" << 1;
        QTest::newRow("point taken") << int(NumberKeys::Point) << "1.5" << "1.5" << 0;
        QTest::newRow("minus refused") << int(NumberKeys::Point) << "-2" << "2" << 1;
        QTest::newRow("minus taken") << int(NumberKeys::Point | NumberKeys::Minus) << "-2.5" << "-2.5" << 0;
        // The full-width １ counts as a digit in Unicode, so a check by QChar::isDigit would let it
        // through; only ASCII digits are accepted.
        QTest::newRow("full-width digit") << 0 << QStringLiteral("１2") << "2" << 1;
        QTest::newRow("space and letters") << 0 << " x7" << "7" << 2;
    }
    void numberFieldsTakeOnlyTheirKeys()
    {
        QFETCH(int, extras);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        QLineEdit e;
        NumberKeys::install(&e, NumberKeys::Extras(extras));
        // The beep count runs on across fields and tests, so only the difference from this point
        // means anything.
        const int before = NumberKeys::beeps();
        typeKeys(&e, typed);
        QCOMPARE(e.text(), text);
        QCOMPARE(NumberKeys::beeps() - before, beeps);
        // Backspace and the keys that type nothing still work.
        QTest::keyClick(&e, Qt::Key_Backspace);
        // The expected text is one character shorter, for example "1." after "1.5".
        QCOMPARE(e.text(), text.chopped(1));
        QTest::keyClick(&e, Qt::Key_Home);
        QCOMPARE(NumberKeys::beeps() - before, beeps);
    }

    // Editing keys carry a control character as their text on X11 (Delete
    // brings 0x7f); they edit the field and are never refused.
    void numberFieldsKeepTheirEditingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("text");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << QStringLiteral("\x7f") << "23";
        // With the cursor at the start Backspace has nothing to remove, so the text stays as it
        // is. What this row tests is that "\b" causes no beep.
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QStringLiteral("\b") << "123";
        QTest::newRow("Right") << int(Qt::Key_Right) << QString() << "123";
    }
    void numberFieldsKeepTheirEditingKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(QString, text);
        QLineEdit e(QStringLiteral("123"));
        NumberKeys::install(&e, NumberKeys::Point);
        e.setCursorPosition(0);
        const int before = NumberKeys::beeps();
        // The event is built by hand so that it carries the control character as its text on every
        // platform.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(&e, &press);
        QCOMPARE(e.text(), text);
        QCOMPARE(NumberKeys::beeps() - before, 0);
    }

    void numberFieldsRefuseInputMethodText()
    {
        QLineEdit e;
        NumberKeys::install(&e);
        const int before = NumberKeys::beeps();
        QInputMethodEvent wide;
        // An input method delivers its text without key presses, so a filter on key events alone
        // would miss it. The commit is refused as a whole: two characters, one beep.
        wide.setCommitString(QStringLiteral("１２"));
        QApplication::sendEvent(&e, &wide);
        QCOMPARE(e.text(), QString());
        QCOMPARE(NumberKeys::beeps() - before, 1);
        QInputMethodEvent plain;
        // The route is not blocked as such: ASCII digits committed the same way are accepted.
        plain.setCommitString(QStringLiteral("12"));
        QApplication::sendEvent(&e, &plain);
        QCOMPARE(e.text(), QStringLiteral("12"));
    }

    void entryDialogChecksFieldsInOrder()
    {
        MessageLog log;
        TEntryForm dlg;
        auto *a = new QLineEdit(&dlg);
        auto *b = new QComboBox(&dlg);
        b->setEditable(true);
        auto *ok = new QPushButton(QStringLiteral("确定"), &dlg);
        auto *lay = new QVBoxLayout(&dlg);
        lay->addWidget(a);
        lay->addWidget(b);
        lay->addWidget(ok);
        dlg.setConfirmButton(ok, QStringLiteral("确定修改"));
        dlg.show();
        // hasFocus is true only in the active window, so the focus checks below depend on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // The && stops at the first empty field, so the operator sees one message at a time, in
        // field order.
        auto check = [&] {
            return TEntryDialog::requireText(a, QStringLiteral("请输入A")) && TEntryDialog::requireText(b, QStringLiteral("请输入B"));
        };
        // Focus starts on the other field, so finding it on the first one afterwards proves that
        // the failed check moved it.
        b->setFocus();
        a->setText(QStringLiteral(" \t"));
        QVERIFY(!check());
        QCOMPARE(log.texts(), QStringList{"请输入A"});
        QCOMPARE(log.boxes.last().caption, QStringLiteral("提示"));
        QVERIFY(a->hasFocus());
        // The full-width space is not trimmed away: it counts as typed text.
        a->setText(QStringLiteral("\u3000"));
        QVERIFY(!check());
        QCOMPARE(log.lastText(), QStringLiteral("请输入B"));
        QVERIFY(b->hasFocus());
        b->setEditText(QStringLiteral("x"));
        QVERIFY(check());
        // Two boxes in all, one for each failed check; the check that passed showed none.
        QCOMPARE(log.boxes.size(), 2);

        dlg.setMode(EntryMode::Edit);
        QCOMPARE(ok->text(), QStringLiteral("确定修改"));
        dlg.setMode(EntryMode::View);
        QVERIFY(ok->isHidden());
        // Going back to Add must undo both earlier modes: the button is shown again and carries
        // its first caption, not the one given to setConfirmButton.
        dlg.setMode(EntryMode::Add);
        QVERIFY(!ok->isHidden());
        QCOMPARE(ok->text(), QStringLiteral("确定"));
    }

    // Footers total amounts: every cell counts to the fen, so a whole total
    // reads as whole however the stored REALs drift.
    void sumFootersAreExactToTheFen_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("total");
        // Added as doubles, ten times 0.1 gives 0.9999999999999999. Counted in fen it is 10 × 10 =
        // 100, and a whole total is written without decimals.
        QTest::newRow("ten dimes") << "0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1" << "1";
        // In doubles the sum is 0.30000000000000004. A total that is not whole is written with two
        // decimals, hence "0.30" and not "0.3".
        QTest::newRow("fen that do not add up in binary") << "0.1,0.2" << "0.30";
        QTest::newRow("whole and fen") << "1500,0.05" << "1500.05";
        QTest::newRow("refund") << "100,-20.5" << "79.50";
        // Splitting at the comma leaves an empty second entry, which is stored as a null price and
        // must not disturb the total.
        QTest::newRow("empty cells count nothing") << "12.34," << "12.34";
    }
    void sumFootersAreExactToTheFen()
    {
        QFETCH(QString, values);
        QFETCH(QString, total);
        TestProgramDir dir;
        for (const QString &v : values.split(','))
            DM.insert("insert into dict_bed(name,price) values('b',:p)", {{":p", v.isEmpty() ? QVariant() : QVariant(v.toDouble())}});
        ListGrid g;
        g.setColumns({{.field = "price", .title = "价格", .footer = {FooterKind::Sum}}});
        g.setStatement("select price from dict_bed");
        QCOMPARE(g.footerText(0), total);
    }

    void gridShadesSortsAndKeepsFootersOut()
    {
        TestProgramDir dir;
        // More rows than a lazy model would fetch in one go.
        {
            Transaction t;
            // The ids repeat as 2, 3, 1, so each code gets 200 rows and the stored order is not
            // already sorted by code.
            for (int i = 1; i <= 600; ++i)
                DM.insert(QStringLiteral("insert into sys_op_log(input_id,input_name,op_menu,content) values(:i,:n,:m,:c)"),
                          {{":i", i % 3 + 1}, {":n", QStringLiteral("员%1").arg(i % 7)}, {":m", QStringLiteral("m")},
                           {":c", QString::number(i)}});
            t.commit();
        }
        ListGrid g;
        // Column numbers in the calls below are positions in this list, with the hidden first
        // column counted as 0. The field id appears twice: hidden at 0 and shown with a sum at 3.
        g.setColumns({
            {.field = "id", .title = "id", .visible = false},
            {.field = "input_name", .title = "操作员", .footer = {FooterKind::Text, "合计："}},
            {.field = "input_id", .title = "账号", .footer = {FooterKind::Count}},
            {.field = "id", .title = "编号", .footer = {FooterKind::Sum}},
            {.field = "content", .title = "内容", .sortable = false},
        });
        // Codes shown as texts, in an order unlike the codes' order.
        g.setPickList(QStringLiteral("input_id"), {{1, QStringLiteral("丙")}, {2, QStringLiteral("乙")}, {3, QStringLiteral("甲")}});
        g.setStatement(QStringLiteral("select id,input_name,input_id,content from sys_op_log"));
        QCOMPARE(g.rowCount(), 600);
        // The model must hold all rows at once. One that fetches in batches would report fewer
        // here, and totals taken from it would cover only part of the data.
        QCOMPARE(g.model()->rowCount(), 600);
        QCOMPARE(g.footerText(1), QStringLiteral("合计："));
        QCOMPARE(g.footerText(2), QStringLiteral("600"));
        // The sum of 1 to 600 is 180300, which relies on the table being empty beforehand so that
        // the ids start at 1.
        QCOMPARE(g.footerText(3), QString::number(600 * 601 / 2));
        QCOMPARE(g.footerText(4), QString());
        QCOMPARE(g.visibleColumns(), (QList<int>{1, 2, 3, 4}));

        // Even records (the 2nd, 4th, ... counted from 1) are shaded RGB(AC,FD,EB).
        const QColor shade(0xAC, 0xFD, 0xEB);
        // Model rows count from 0, so the shaded even records sit at odd row numbers: row 1 is the
        // 2nd record and row 599 the 600th.
        QVERIFY(!g.model()->index(0, 1).data(Qt::BackgroundRole).isValid());
        QCOMPARE(g.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), shade);
        QVERIFY(!g.model()->index(598, 1).data(Qt::BackgroundRole).isValid());
        QCOMPARE(g.model()->index(599, 1).data(Qt::BackgroundRole).value<QColor>(), shade);

        // A title click sorts by the stored code, not by the text shown.
        g.titleClicked(2);
        QVERIFY(g.sortAscending());
        QCOMPARE(g.value(0, 2).toInt(), 1);
        QCOMPARE(g.text(0, 2), QStringLiteral("丙"));
        // Both ends are checked: code 1 in the first row and code 3 in the last show that the sort
        // covered all 600 rows.
        QCOMPARE(g.value(599, 2).toInt(), 3);
        QVERIFY(g.view()->horizontalHeader()->isSortIndicatorShown());
        // A second click on the same title reverses the direction.
        g.titleClicked(2);
        QVERIFY(!g.sortAscending());
        QCOMPARE(g.value(0, 2).toInt(), 3);
        // Another column starts ascending; the footer row never joins the sort.
        g.titleClicked(3);
        QVERIFY(g.sortAscending());
        QCOMPARE(g.value(0, 3).toInt(), 1);
        QCOMPARE(g.value(599, 3).toInt(), 600);
        QCOMPARE(g.footerText(1), QStringLiteral("合计："));
        // A column without a title button keeps the order as it was.
        g.titleClicked(4);
        // The click is ignored altogether: the sort column stays 3 instead of moving to 4.
        QCOMPARE(g.sortColumn(), 3);
        QCOMPARE(g.value(0, 3).toInt(), 1);
        // Reloading keeps the order.
        g.reload();
        QCOMPARE(g.value(0, 3).toInt(), 1);
        // The sort is done by the database: the grid adds an order clause with the quoted field
        // name to the statement it runs, so a reload returns the rows already sorted.
        QVERIFY(g.executedStatement().endsWith(QStringLiteral("order by \"id\"")));

        // Export cells: codes as their texts, numbers as numbers.
        QCOMPARE(g.exportValue(0, 2).toString(), g.text(0, 2));
        // The number must keep its integer type; turned into text it would reach the export as a
        // string.
        QCOMPARE(g.exportValue(0, 3).typeId(), int(QMetaType::LongLong));

        // A rule by value replaces the shading.
        g.setRowColourRule([&g](int row) -> std::optional<QColor> {
            if (g.value(row, QStringLiteral("input_id")).toInt() == 3)
                return QColor(0, 255, 255);
            // No colour from the rule means a plain row; the alternate shading does not come back
            // for it.
            return std::nullopt;
        });
        // Sorted by id, the first six rows have input_id 2, 3, 1, 2, 3, 1, so only rows 1 and 4
        // are coloured. Under the alternate shading it would have been rows 1, 3 and 5.
        for (int r = 0; r < 6; ++r) {
            const QVariant bg = g.model()->index(r, 1).data(Qt::BackgroundRole);
            QCOMPARE(bg.isValid(), g.value(r, 2).toInt() == 3);
        }

        // A failing statement is an error, and the grid keeps its rows and statement.
        const QString before = g.statement();
        // The new statement has to prove itself before anything old is given up: afterwards the
        // row count, the statement and the footer are all as before.
        QVERIFY_THROWS_EXCEPTION(DbError, g.setStatement(QStringLiteral("select nothing from nowhere")));
        QCOMPARE(g.rowCount(), 600);
        QCOMPARE(g.statement(), before);
        QCOMPARE(g.footerText(2), QStringLiteral("600"));
    }
};

// The macro supplies the program's main. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file and not in a header.
ARDVALE_TEST_MAIN(TestListWindowParts)
#include "test_listwindow_parts.moc"
