/*
 * Drives the leave list and its two dialogs, one that adds, edits, returns or shows a leave and
 * one that refunds its food fee, and checks what reaches the database, the operator log, the
 * message boxes and the grid. A test first builds its program directory, then the residents, then
 * any starting rows by direct SQL, and only then the list window. Expected values count on 17
 * April 2024, 10:00 as the present moment and on operator 1. The refund tests follow one path: the
 * gate before the dialog opens, the proposed amounts, the payment, its refusals, and a failure
 * halfway through.
 */
#include "GridHands.h"
#include "WindowLooks.h"
#include "HomeFixture.h"
#include "accounts/ElderBankStore.h"
#include "accounts/LeaveRefund.h"
#include "core/Text.h"
#include "core/Clock.h"
#include "pickers/ResidentPicker.h"
#include "residents/LeaveEntry.h"
#include "residents/LeaveList.h"
#include "shell/WindowRegistry.h"
#include "ui/OptionalDateEdit.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace rt;

namespace {

// The tables a refund writes. Snapshots of them taken before and after show whether a refused or
// failed refund left a trace, so a table that the refund begins to write has to be added here to
// be watched.
QStringList leaveTables()
{
    return {QStringLiteral("elder_leave"), QStringLiteral("elder_bank"), QStringLiteral("sys_op_log")};
}

// Writes a leave directly, past the dialog's checks, and returns its id. Flag 0 is away and 1 is
// returned; backFlag 1 is refunded. The return date stays null even for a returned leave, so a
// test that needs one sets it with its own update.
qint64 addLeave(qint64 elder, const QString &from, int days, int flag, int backFlag = 0, const QString &cause = {})
{
    return DM.insert("insert into elder_leave(elder_id,leave_flag,cause,leave_date,resum_date,leave_num,remark,input_id,back_flag) "
                     "values(:e,:f,:c,:d,null,:n,'',1,:b)",
                     {{":e", elder}, {":f", flag}, {":c", cause}, {":d", from}, {":n", days}, {":b", backFlag}});
}

// Empties the fee standards first, so that at most one row can be found. An invalid QVariant
// leaves the table empty, which is the "no fee standard" case. The fixed total of 1700 adds up
// only for a food fee of 300; the expected refunds follow food_fee alone.
void setFoodFee(const QVariant &fee)
{
    DM.execute("delete from fix_charge");
    if (fee.isValid())
        DM.insert("insert into fix_charge(tend_level,room_type,bed_fee,food_fee,tend_fee,manage_fee,total_fee) "
                  "values('一级护理','单人间',800,:f,500,100,1700)",
                  {{":f", fee}});
}

// Replaces the threshold parameter. An invalid QVariant leaves it missing, and any other value is
// bound as given, so a test can also store a text that is no number.
void setRefundDays(const QVariant &days)
{
    DM.execute("delete from dict_sysparam where name='leave_refund_day'");
    if (days.isValid())
        DM.insert("insert into dict_sysparam(name,value) values('leave_refund_day',:v)", {{":v", days}});
}

// Returns the columns in the order of the select, which the expected lists in the tests repeat, so
// a column added here shifts them all. A missing row gives an empty list, which is how the
// deletion test sees that the leave is gone.
QVariantList leaveRow(qint64 id)
{
    const auto rows = DM.rows("select elder_id,leave_flag,cause,leave_date,resum_date,leave_num,remark,input_id,back_flag "
                              "from elder_leave where id=:id",
                              {{":id", id}});
    if (rows.isEmpty())
        return {};
    QVariantList out;
    // A null column comes from the driver as a typed null, which is not equal to a plain
    // QVariant(). It is turned into one here, so that expected rows can write QVariant() for "no
    // date".
    for (int i = 0; i < rows.first().count(); ++i)
        out << (rows.first().value(i).isNull() ? QVariant() : rows.first().value(i));
    return out;
}

// Each row becomes "menu:content", oldest first, so last() is the newest entry and an empty list
// means that nothing was logged.
QStringList opLog()
{
    QStringList out;
    for (const QSqlRecord &r : DM.rows("select op_menu,content from sys_op_log order by id"))
        out << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
    return out;
}

// QVERIFY returns only from the function it stands in. When the row is missing the test is marked
// failed, but the calling test runs on without a selection.
void select(TFelder_leave &w, qint64 id)
{
    const int row = rowWhere(w.grid(), "id", id);
    QVERIFY(row >= 0);
    clickGridRow(w.grid(), row);
}

void pickResident(TFelderleave_add *d, qint64 id)
{
    chooseResident(d->btnElder, id, ResidentNeeds()); // the row alone
}

// Three residents for the bed rule of the list: one admitted, one on trial (state 0), and one
// admitted (state 1) to bed 9999, which has no bed row, so that his leaves have to stay out of the
// list.
struct Residents
{
    Home h;
    qint64 li, zhao, gone;
    Residents()
    {
        li = h.admitLi();
        zhao = addElder(QStringLiteral("赵试住"), "HT-3", h.bedTrial, 0);
        gone = addElder(QStringLiteral("王无床"), "HT-4", 9999, 1);
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data runs before
// its namesake and fills the table, and the namesake then runs once per row, building directory,
// residents and window afresh each time.
class TestLeave : public HomeTest
{
    Q_OBJECT
private slots:
    // The list as it opens: every leave of a resident with a bed, those away
    // shaded, the operators by name, its tools and menu.
    void listOpening()
    {
        TestProgramDir dir;
        Residents r;
        const qint64 away = addLeave(r.li, "2024-04-10", 10, 0);
        const qint64 back = addLeave(r.zhao, "2024-03-01", 8, 1);
        // This third leave is there to be left out: the grid and its footer below must count 2,
        // not 3.
        addLeave(r.gone, "2024-04-01", 3, 0);
        // Moments as the program stores them, to the millisecond.
        DM.execute("update elder_leave set back_flag=1,back_sum=96.77,back_id=1,back_time='2024-03-10 16:45:12.345',"
                   "input_date='2024-02-28 18:30:59.999' where id=:id",
                   {{":id", back}});
        TFelder_leave w;
        QCOMPARE(w.windowTitle(), QStringLiteral("老人请假外出"));
        const QStringList cut = looks::cutCells(w.grid()->view());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QCOMPARE(w.grid()->rowCount(), 2);
        QStringList titles = visibleTitles(w.grid());
        QCOMPARE(titles, (QStringList{"合同号", "姓名", "楼宇名称", "楼层", "房间号", "状态", "请假日期", "销假日期", "请假天数",
                                      "请假原因", "备注", "录入操作员", "录入日期", "是否退款", "退款金额", "退款操作员",
                                      "退款时间"}));
        // Rows are found by id, so the checks hold whatever order the list sorts in.
        const int a = rowWhere(w.grid(), "id", away), b = rowWhere(w.grid(), "id", back);
        auto shown = [&](int row, const char *field) { return w.grid()->text(row, w.grid()->columnOf(field)); };
        // Delphi colours are ordered blue, green, red: 0x00FFFF00 is blue FF, green FF, red 00,
        // which is cyan. A returned leave has no colour of its own, hence the invalid colour
        // expected on the next line.
        QCOMPARE(w.grid()->rowColour(a), delphiColor(0x00FFFF00));
        QVERIFY(!w.grid()->rowColour(b).isValid());
        QCOMPARE(shown(a, "leave_flag"), QStringLiteral("请假"));
        QCOMPARE(shown(b, "leave_flag"), QStringLiteral("已销假"));
        QCOMPARE(shown(a, "back_flag"), QStringLiteral("未退"));
        QCOMPARE(shown(b, "back_flag"), QStringLiteral("已退"));
        QCOMPARE(shown(b, "back_sum"), QStringLiteral("96.77"));
        const QString admin = DM.scalar("select name from dict_op where id=1").toString();
        // Without this check an empty name in the dictionary would let the comparisons below pass
        // on blank cells.
        QVERIFY(!admin.isEmpty());
        QCOMPARE(shown(a, "input_id"), admin);
        QCOMPARE(shown(b, "back_id"), admin);
        QCOMPARE(shown(a, "back_id"), QString());
        QCOMPARE(shown(a, "zone_name"), QStringLiteral("颐康楼"));
        QCOMPARE(w.grid()->footerText(w.grid()->columnOf("oldername")), QStringLiteral("合计(人)"));
        // The footer puts its caption under the name column and the count under the column beside
        // it.
        QCOMPARE(w.grid()->footerText(w.grid()->columnOf("zone_name")), QStringLiteral("2"));
        QCOMPARE(w.toolCaptions(), (QStringList{"请假", "修改", "删除", "销假", "退费", "刷新", "|", "打印", "预览", "导出", "|",
                                                "关闭"}));
        QCOMPARE(w.toolButton(QStringLiteral("退费"))->toolTip(), QStringLiteral("退伙食费"));
        QStringList menu;
        for (QAction *act : w.gridMenu()->actions())
            menu << act->text();
        // The menu calls the refund "退伙食费", while the tool button says "退费" and carries the longer
        // name only as its tool tip. Tests have to use the caption that belongs to the route they
        // take.
        QCOMPARE(menu, (QStringList{"请假", "修改", "销假", "退伙食费", "刷新", "删除"}));
        QCOMPARE(w.ComboBox1->presetText(), QStringLiteral("不限"));
        QCOMPARE(w.ComboBox2->currentIndex(), -1);
    }

    // The dates differ from leave to leave, so a date is enough to tell which ones were found. 17
    // April 2024 is a Wednesday, so "本周" leaves out 10 April whichever day the week starts on.
    // State -1 is no choice, 0 away, 1 returned.
    void search_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("nothing chosen") << "" << -1 << "不限" << QStringList{"2024-03-01", "2024-04-10", "2024-04-17"};
        QTest::newRow("name") << "赵" << -1 << "不限" << QStringList{"2024-03-01"};
        QTest::newRow("away") << "" << 0 << "不限" << QStringList{"2024-04-10", "2024-04-17"};
        QTest::newRow("returned") << "" << 1 << "不限" << QStringList{"2024-03-01"};
        QTest::newRow("this month") << "" << -1 << "本月" << QStringList{"2024-04-10", "2024-04-17"};
        QTest::newRow("today") << "" << -1 << "本日" << QStringList{"2024-04-17"};
        // Each filter alone would let more through: the name and the state both keep 10 April as
        // well, and only the week removes it.
        QTest::newRow("all three") << "李" << 0 << "本周" << QStringList{"2024-04-17"};
    }
    // The same three leaves are searched for each row. The filter is filled in first and applied
    // by the query button, and the dates are compared sorted, so the found lists in the data must
    // be ascending.
    void search()
    {
        QFETCH(QString, name);
        QFETCH(int, state);
        QFETCH(QString, preset);
        QFETCH(QStringList, found);
        TestProgramDir dir;
        Residents r;
        addLeave(r.li, "2024-04-10", 10, 0);
        addLeave(r.zhao, "2024-03-01", 8, 1);
        addLeave(r.li, "2024-04-17", 2, 0);
        TFelder_leave w;
        w.Edit1->setText(name);
        w.ComboBox2->setCurrentIndex(state);
        w.ComboBox1->choose(preset);
        click([&] { w.btnQuery->click(); });
        QCOMPARE(sortedColumn(w.grid(), "leave_date"), found);
    }

    // "请假": the resident from the picker, the days required; the new leave
    // is away, stamped with the operator, logged, and listed.
    void addLeaveThroughTheDialog()
    {
        TestProgramDir dir;
        Residents r;
        MessageLog log;
        TFelder_leave w;
        // The first lambda opens the dialog and the second works in it while it is open. A failed
        // check inside the second lambda leaves only that lambda, so checks after runModal still
        // run.
        QVERIFY(runModal<TFelderleave_add>([&] { w.toolButton(QStringLiteral("请假"))->click(); }, [&](TFelderleave_add *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("老人请假管理"));
            QCOMPARE(d->edit_mode, 1);
            // A new leave can only be away: the state box is fixed on "请假" and the return date is
            // off until the leave is returned.
            QVERIFY(!d->ComboBox1->isEnabled());
            QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("请假"));
            QVERIFY(!d->dteh->isEnabled());
            QCOMPARE(d->DateTimePicker1->date(), QDate(2024, 4, 17));
            // The shown name is passed by: the focus starts on the resident button.
            QTRY_COMPARE(d->focusWidget(), static_cast<QWidget *>(d->btnElder));
            // Pressing OK on the empty form shows the order of the checks: the resident is asked
            // for first, and the days only once a resident is chosen. Both refusals leave the
            // dialog open.
            click([&] { d->btnOk->click(); });
            QCOMPARE(log.lastText(), QStringLiteral("请选择老人"));
            pickResident(d, r.li);
            QCOMPARE(d->cur_elder_id, r.li);
            QCOMPARE(d->Edit1->text(), QStringLiteral("李入住"));
            QCOMPARE(d->Edit2->text(), QStringLiteral("HT-2"));
            QCOMPARE(d->Edit3->text(), QStringLiteral("101"));
            click([&] { d->btnOk->click(); });
            QCOMPARE(log.lastText(), QStringLiteral("请假天数不能为空"));
            QCOMPARE(d->focusWidget(), d->Edit4);
            // Typed key by key, because setText would pass by the field's input filter. The letter
            // and the point are dropped, so "1a0." leaves "10".
            QTest::keyClicks(d->Edit4, QStringLiteral("1a0."));
            QCOMPARE(d->Edit4->text(), QStringLiteral("10"));
            // The blanks around the cause are there to be trimmed: the stored row below has the
            // text without them.
            d->Edit6->setText(QStringLiteral(" 回家探亲 "));
            d->Edit5->setText(QStringLiteral("儿子接送"));
            // A day other than the preset 17 April, so the stored date shows that the chosen one
            // was taken and not today's.
            d->DateTimePicker1->setDate(QDate(2024, 4, 18));
            click([&] { d->btnOk->click(); });
        }));
        QCOMPARE(log.texts(), (QStringList{"请选择老人", "请假天数不能为空"}));
        const qint64 id = DM.scalar("select max(id) from elder_leave").toLongLong();
        // In order: resident, away, cause, leave date, no return date, 10 days, remark, operator
        // 1, not refunded.
        QCOMPARE(leaveRow(id), (QVariantList{r.li, 0, "回家探亲", "2024-04-18", QVariant(), 10, "儿子接送", 1, 0}));
        QCOMPARE(opLog().last(), QStringLiteral("老人请假管理:增加老人李入住的记录"));
        // No refresh is pressed here; the list has to reload by itself once the dialog has saved.
        QVERIFY(rowWhere(w.grid(), "id", id) >= 0);
    }

    // A typed text the database cannot keep as it is: said, with the focus
    // on its field, and no leave written.
    void typedTextsRefused_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        // 4001 characters is one more than the 4000 the test takes as the limit. Each row makes
        // one field too long and leaves the other acceptable, so the message and the focus can
        // point to one field only.
        QTest::newRow("remark too long") << QString(4001, QChar(0x5468)) << "探亲" << "“备注”太长";
        QTest::newRow("cause too long") << "" << QString(4001, QChar(0x5BB6)) << "“原因”太长";
    }
    void typedTextsRefused()
    {
        QFETCH(QString, remark);
        QFETCH(QString, cause);
        QFETCH(QString, message);
        TestProgramDir dir;
        Residents r;
        MessageLog log;
        TFelder_leave w;
        QVERIFY(runModal<TFelderleave_add>([&] { w.toolButton(QStringLiteral("请假"))->click(); }, [&](TFelderleave_add *d) {
            pickResident(d, r.li);
            d->Edit4->setText(QStringLiteral("3"));
            d->Edit5->setText(remark);
            d->Edit6->setText(cause);
            click([&] { d->btnOk->click(); });
            // Exactly one message: the refusal must not be followed by a second complaint about
            // the same save.
            QCOMPARE(log.texts().size(), 1);
            QVERIFY2(log.lastText().startsWith(message), qPrintable(log.lastText()));
            QTRY_COMPARE(d->focusWidget(), static_cast<QWidget *>(remark.size() > 4000 ? d->Edit5 : d->Edit6));
            // The refusal keeps the dialog open, so the test has to close it itself for runModal
            // to come back.
            d->reject();
        }));
        // The whole table can be counted, because this test adds no leave of its own.
        QCOMPARE(DM.scalar("select count(*) from elder_leave").toInt(), 0);
    }

    // "修改" changes the leave and sets it away again; a double-click only
    // shows it; "销假" presets the return date from the leave's days.
    void editViewAndReturn()
    {
        TestProgramDir dir;
        Residents r;
        const qint64 id = addLeave(r.li, "2024-01-28", 5, 1, 0, QStringLiteral("住院"));
        // Operator 7 is not the one logged in. The two saves below are told apart by it: the
        // return keeps the 7, while "修改" writes operator 1 over it.
        DM.execute("update elder_leave set resum_date='2024-02-02',input_id=7 where id=:id", {{":id", id}});
        MessageLog log;
        TFelder_leave w;
        select(w, id);

        // Looking at it.
        QVERIFY(runModal<TFelderleave_add>([&] { emit w.grid()->rowDoubleClicked(rowWhere(w.grid(), "id", id)); },
                                           [&](TFelderleave_add *d) {
                                               // A double-click opens the same dialog class without
                                               // its OK button, with the stored return date and
                                               // cause filled in.
                                               QVERIFY(d->isViewOnly());
                                               QVERIFY(d->btnOk->isHidden());
                                               QVERIFY(!d->ComboBox1->isEnabled());
                                               QCOMPARE(d->dteh->optionalDate(), QDate(2024, 2, 2));
                                               QCOMPARE(d->Edit6->text(), QStringLiteral("住院"));
                                               d->reject();
                                           }));

        // The return: 28 January and 5 days come back on 2 February.
        QVERIFY(runModal<TFelderleave_add>([&] { w.toolButton(QStringLiteral("销假"))->click(); }, [&](TFelderleave_add *d) {
            // The modes seen in these tests are 1 for a new leave, 2 for "修改" and 3 for "销假".
            QCOMPARE(d->edit_mode, 3);
            QCOMPARE(d->cur_leave_id, id);
            QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("销假"));
            // What identifies the leave is fixed while it is being returned. The days and the
            // return date stay open, since the resident may come back earlier or later than
            // planned.
            for (QWidget *off : {static_cast<QWidget *>(d->ComboBox1), static_cast<QWidget *>(d->btnElder),
                                 static_cast<QWidget *>(d->Edit6), static_cast<QWidget *>(d->DateTimePicker1)})
                QVERIFY(!off->isEnabled());
            QVERIFY(d->dteh->isEnabled());
            // A date edit may hand the focus to the line edit inside it, so a focused child counts
            // as well.
            QTRY_VERIFY(d->focusWidget() == d->dteh || d->dteh->isAncestorOf(d->focusWidget()));
            QCOMPARE(d->dteh->optionalDate(), QDate(2024, 2, 2));
            // Both preset values are changed together, one day longer and one day later, so the
            // row below shows that each was saved: 6 days and 3 February in place of 5 days and 2
            // February.
            d->Edit4->setText(QStringLiteral("6"));
            d->dteh->setDate(QDate(2024, 2, 3));
            click([&] { d->btnOk->click(); });
        }));
        // Flag 1 with the new date and days; the cause, the leave date and operator 7 are
        // untouched.
        QCOMPARE(leaveRow(id), (QVariantList{r.li, 1, "住院", "2024-01-28", "2024-02-03", 6, "", 7, 0}));
        QCOMPARE(opLog(), QStringList{}); // the return writes no log row

        // "修改": another resident and days; the leave is away again.
        select(w, id);
        QVERIFY(runModal<TFelderleave_add>([&] { w.toolButton(QStringLiteral("修改"))->click(); }, [&](TFelderleave_add *d) {
            QCOMPARE(d->edit_mode, 2);
            // The return date cannot be edited here and is not cleared either: after the save the
            // leave is away again, flag 0, while 2024-02-03 from the earlier return is still in
            // its row.
            QVERIFY(!d->dteh->isEnabled());
            QCOMPARE(d->Edit4->text(), QStringLiteral("6"));
            pickResident(d, r.zhao);
            d->Edit4->setText(QStringLiteral("9"));
            click([&] { d->btnOk->click(); });
        }));
        QCOMPARE(leaveRow(id), (QVariantList{r.zhao, 0, "住院", "2024-01-28", "2024-02-03", 9, "", 1, 0}));
        // One entry for two saves. It names the resident chosen in this edit, not the one the
        // leave belonged to before.
        QCOMPARE(opLog(), QStringList{"老人请假管理:修改老人赵试住的记录"});
        QCOMPARE(log.texts(), QStringList{});
    }

    // "删除" asks, writes its log row first, then deletes the leave.
    void deleteLogsFirst()
    {
        TestProgramDir dir;
        Residents r;
        const qint64 id = addLeave(r.li, "2024-04-10", 10, 0);
        MessageLog log;
        TFelder_leave w;
        select(w, id);
        QStringList writes;
        // Records the writes in the order they are issued, cut to their first three words. The
        // column list of the log insert has no blanks, so it counts as part of the third word.
        // Reads are left out.
        DM.setStatementHook([&](const QString &sql) {
            if (sql.startsWith("insert") || sql.startsWith("delete"))
                writes << sql.section(' ', 0, 2);
        });
        // No answer is queued, and the question is taken as accepted.
        click([&] { w.toolButton(QStringLiteral("删除"))->click(); });
        // The hook holds a reference to the local list, so it has to be removed before the test
        // ends; it also should not see the queries below.
        DM.setStatementHook({});
        QCOMPARE(log.boxes.first().text, QStringLiteral("确定要删除此记录么?"));
        QCOMPARE(log.boxes.first().icon, QMessageBox::Question);
        QCOMPARE(writes, (QStringList{"insert into sys_op_log(input_id,input_name,op_menu,content)", "delete from elder_leave"}));
        QCOMPARE(leaveRow(id), QVariantList{});
        // The deletion is logged under the list's title, "老人请假外出", whereas adding and editing are
        // logged under the dialog's, "老人请假管理".
        QCOMPARE(opLog(), QStringList{"老人请假外出:删除老人李入住的记录"});
        QCOMPARE(w.grid()->rowCount(), 0);
    }

    // When "退费" refuses, and the threshold it holds the days against.
    void refundGate_data()
    {
        // The threshold is a QVariant so that a row can give a number, no parameter at all, or a
        // text that is no number.
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("backFlag");
        QTest::addColumn<int>("days");
        QTest::addColumn<QVariant>("threshold");
        QTest::addColumn<QString>("message"); // empty: the refund opens
        QTest::newRow("still away") << 0 << 0 << 10 << QVariant("7") << "老人还没有销假!";
        QTest::newRow("refunded") << 1 << 1 << 10 << QVariant("7") << "已经退过款了!";
        QTest::newRow("one day short") << 1 << 0 << 6 << QVariant("7") << "没有达到退款标准!";
        // The threshold itself is enough: with 7 required, 6 days are refused and 7 days open the
        // refund.
        QTest::newRow("exactly the threshold") << 1 << 0 << 7 << QVariant("7") << "";
        QTest::newRow("no parameter: 7 days") << 1 << 0 << 6 << QVariant() << "没有达到退款标准!";
        QTest::newRow("no parameter, 7 days") << 1 << 0 << 7 << QVariant() << "";
        // Three days would fail the default of 7, so this row passes only if the stored parameter
        // is really read.
        QTest::newRow("parameter 3") << 1 << 0 << 3 << QVariant("3") << "";
        // Read as zero, the text would let 6 days through. The refusal shows that an unreadable
        // parameter falls back to the default as a missing one does.
        QTest::newRow("parameter not a number: 7 days") << 1 << 0 << 6 << QVariant("七") << "没有达到退款标准!";
    }
    // The allowed cases go through the tool button and the refused ones through the context menu,
    // so both routes meet the gate. A refused case opens no dialog and cannot use runModal.
    void refundGate()
    {
        QFETCH(int, flag);
        QFETCH(int, backFlag);
        QFETCH(int, days);
        QFETCH(QVariant, threshold);
        QFETCH(QString, message);
        TestProgramDir dir;
        Residents r;
        setRefundDays(threshold);
        const qint64 id = addLeave(r.li, "2024-04-01", days, flag, backFlag);
        MessageLog log;
        TFelder_leave w;
        select(w, id);
        bool opened = false;
        if (message.isEmpty()) {
            QVERIFY(runModal<TFleave_refund>([&] { w.toolButton(QStringLiteral("退费"))->click(); }, [&](TFleave_refund *d) {
                opened = true;
                QCOMPARE(d->cur_leave_id, id);
                d->reject();
            }));
        } else {
            click([&] { w.menuAction(QStringLiteral("退伙食费"))->trigger(); });
        }
        QCOMPARE(opened, message.isEmpty());
        QCOMPARE(log.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    }

    // The refund proposed: the month's food fee × days ÷ the days of the
    // leave date's month, to one decimal; the balance as the bank holds it.
    void refundAmounts_data()
    {
        QTest::addColumn<QVariant>("foodFee");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("refund");
        QTest::newRow("300 for 10 of 30 days") << QVariant(300.0) << "2024-04-01" << 10 << "100.0";
        // 300 × 10 ÷ 31 is 96.77…, shown as 96.8. May has 31 days, so the same fee and days give
        // less than in April.
        QTest::newRow("300 for 10 of 31 days") << QVariant(300.0) << "2024-05-20" << 10 << "96.8";
        QTest::newRow("no fee standard") << QVariant() << "2024-04-01" << 10 << "0.0";
        // 290 × 7 ÷ 29 is exactly 70. Counting 28 days for February would give 72.5, so the row
        // fails if the leap year is ignored.
        QTest::newRow("29 days of a leap February") << QVariant(290.0) << "2024-02-10" << 7 << "70.0";
    }
    void refundAmounts()
    {
        QFETCH(QVariant, foodFee);
        QFETCH(QString, from);
        QFETCH(int, days);
        QFETCH(QString, refund);
        TestProgramDir dir;
        Residents r;
        setFoodFee(foodFee);
        // The leave has to be returned (flag 1) and long enough, or the gate would refuse before
        // the dialog opens.
        const qint64 id = addLeave(r.li, from, days, 1);
        ElderBankStore::book(r.li, BankMoveKind::Deposit, Money::fromFen(20050));
        TFelder_leave w;
        select(w, id);
        QVERIFY(runModal<TFleave_refund>([&] { w.toolButton(QStringLiteral("退费"))->click(); }, [&](TFleave_refund *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("长假退伙食费"));
            QCOMPARE(d->Label1->text(), QStringLiteral("李入住"));
            QCOMPARE(d->Edit1->text(), QString::number(days));
            // The refund needed and the refund actually paid start out equal; the operator may
            // then lower or raise the second.
            QCOMPARE(d->Edit2->text(), refund);
            QCOMPARE(d->Edit3->text(), refund);
            QCOMPARE(d->Edit4->text(), QStringLiteral("200.50"));
            QCOMPARE(d->cur_elder_id, r.li);
            QCOMPARE(d->cur_contract, QStringLiteral("HT-2"));
            QVERIFY(d->rbCash->isChecked());
            // The days away are shown, not typed: the focus starts on the amount.
            QTRY_COMPARE(d->focusWidget(), static_cast<QWidget *>(d->Edit2));
            d->reject();
        }));
    }

    // The refund marks the leave and books the bank row together; only a
    // refund into the bank raises the balance.
    void refundPaid_data()
    {
        QTest::addColumn<QString>("means");
        // The deposit booked first is 200 yuan, 20000 fen. Only "老人银行" adds the 95.50 paid: 20000
        // + 9550 = 29550. The other three means write a bank row too, but leave the balance alone.
        QTest::addColumn<int>("cashType");
        QTest::addColumn<qint64>("balanceFen");
        QTest::newRow("cash") << "现金" << 0 << qint64(20000);
        QTest::newRow("card") << "刷卡" << 1 << qint64(20000);
        QTest::newRow("into the elder bank") << "老人银行" << 2 << qint64(29550);
        QTest::newRow("transfer") << "转账" << 3 << qint64(20000);
    }
    void refundPaid()
    {
        QFETCH(QString, means);
        QFETCH(int, cashType);
        QFETCH(qint64, balanceFen);
        TestProgramDir dir;
        Residents r;
        setFoodFee(300.0);
        const qint64 id = addLeave(r.li, "2024-05-20", 10, 1);
        ElderBankStore::book(r.li, BankMoveKind::Deposit, Money::fromYuan(200));
        MessageLog log;
        TFelder_leave w;
        select(w, id);
        QVERIFY(runModal<TFleave_refund>([&] { w.toolButton(QStringLiteral("退费"))->click(); }, [&](TFleave_refund *d) {
            // The means is found by the caption of its button, so the data also pins the captions.
            // If none matched, cash would stay checked.
            for (QRadioButton *b : {d->rbCash, d->rbCard, d->rbBank, d->rbTransfer})
                if (b->text() == means)
                    b->setChecked(true);
            d->Edit3->clear();
            // Typed over the proposed 96.8 so that the two amounts differ, and the checks below
            // can tell which column holds which. The letter is dropped by the field.
            QTest::keyClicks(d->Edit3, QStringLiteral("95.5y"));
            QCOMPARE(d->Edit3->text(), QStringLiteral("95.5"));
            click([&] { d->btnRefund->click(); });
        }));
        QCOMPARE(log.texts(), QStringList{});
        const QSqlRecord l = DM.rows("select back_flag,back_sum,back_id,back_time from elder_leave where id=:id", {{":id", id}}).first();
        QCOMPARE(l.value(0).toInt(), 1);
        // The leave keeps the amount actually paid, 95.50, not the one proposed.
        QCOMPARE(Money::fromSql(l.value(1)), Money::fromFen(9550));
        QCOMPARE(l.value(2).toInt(), 1);
        QCOMPARE(l.value(3).toString(), QStringLiteral("2024-04-17 10:00:00"));
        // The deposit made at the start is in the same table, so the newest row is the refund's.
        const QSqlRecord b = DM.rows("select elder_id,elder_name,con_code,fee_sum,real_fee,hand_flag,else_fee,cash_type,act_date,"
                                     "input_id from elder_bank order by id desc limit 1")
                                 .first();
        QCOMPARE(b.value("elder_id").toLongLong(), r.li);
        QCOMPARE(b.value("elder_name").toString(), QStringLiteral("李入住"));
        QCOMPARE(b.value("con_code").toString(), QStringLiteral("HT-2"));
        // fee_sum is the refund needed, 300 × 10 ÷ 31 rounded to 96.80, and real_fee the amount
        // paid.
        QCOMPARE(Money::fromSql(b.value("fee_sum")), Money::fromFen(9680));
        QCOMPARE(Money::fromSql(b.value("real_fee")), Money::fromFen(9550));
        QCOMPARE(b.value("hand_flag").toInt(), 4);
        // else_fee holds the balance after the booking, so it must agree with what
        // ElderBankStore::balance gives below.
        QCOMPARE(Money::fromSql(b.value("else_fee")), Money::fromFen(balanceFen));
        QCOMPARE(b.value("cash_type").toInt(), cashType);
        QCOMPARE(b.value("act_date").toString(), QStringLiteral("2024-04-17"));
        QCOMPARE(b.value("input_id").toInt(), 1);
        QCOMPARE(ElderBankStore::balance(r.li), Money::fromFen(balanceFen));
        // The list reloaded: the leave shows refunded, and "退费" again refuses.
        const int row = rowWhere(w.grid(), "id", id);
        QCOMPARE(w.grid()->text(row, w.grid()->columnOf("back_flag")), QStringLiteral("已退"));
        clickGridRow(w.grid(), row);
        click([&] { w.toolButton(QStringLiteral("退费"))->click(); });
        QCOMPARE(log.texts(), QStringList{"已经退过款了!"});
    }

    // Amounts that cannot be paid, and a leave refunded or changed by another
    // program while the dialog was open: nothing is written.
    void refundRefused_data()
    {
        QTest::addColumn<QString>("needed");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("no actual refund") << "100.0" << "  " << "" << "金额不对!";
        QTest::newRow("actual refund unreadable") << "100.0" << "1.2.3" << "" << "金额不对!";
        QTest::newRow("needed refund unreadable") << "一百" << "100" << "" << "金额不对!";
        QTest::newRow("needed refund negative") << "-5" << "100" << "" << "金额不对!";
        // The update needs no where clause, as the test has a single leave.
        QTest::newRow("refunded meanwhile") << "100.0" << "100" << "update elder_leave set back_flag=1" << "已经退过款了!";
        QTest::newRow("edited back to away meanwhile") << "100.0" << "100" << "update elder_leave set leave_flag=0"
                                                       << "老人还没有销假!";
        // The dialog has already proposed 100.0 for 10 days; at 2 days the leave no longer
        // qualifies, so the amount must not be paid.
        QTest::newRow("shortened meanwhile") << "100.0" << "100" << "update elder_leave set leave_num=2" << "没有达到退款标准!";
    }
    void refundRefused()
    {
        QFETCH(QString, needed);
        QFETCH(QString, actual);
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        TestProgramDir dir;
        Residents r;
        setFoodFee(300.0);
        const qint64 id = addLeave(r.li, "2024-04-01", 10, 1);
        MessageLog log;
        TFelder_leave w;
        select(w, id);
        QStringList before;
        QVERIFY(runModal<TFleave_refund>([&] { w.toolButton(QStringLiteral("退费"))->click(); }, [&](TFleave_refund *d) {
            d->Edit2->setText(needed);
            d->Edit3->setText(actual);
            // Runs after the gate has let the dialog open. The refusal can therefore only come
            // from the gate being asked again, on the current row, when the refund is pressed.
            if (!meanwhile.isEmpty())
                DM.execute(meanwhile);
            // Taken after the other program's change, so any difference found later was written by
            // the dialog itself.
            before = snapshot(leaveTables());
            click([&] { d->btnRefund->click(); });
            QVERIFY(d->isVisible());
            d->reject();
        }));
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(snapshot(leaveTables()), before);
    }

    // The operator-log row is the refund's last statement: failing it leaves
    // the leave and the bank as they were, and "退款" again then pays once.
    void refundFailureAtTheLastStatement()
    {
        TestProgramDir dir;
        Residents r;
        setFoodFee(300.0);
        const qint64 id = addLeave(r.li, "2024-04-01", 10, 1);
        ElderBankStore::book(r.li, BankMoveKind::Deposit, Money::fromYuan(200));
        MessageLog log;
        TFelder_leave w;
        select(w, id);
        const QStringList before = snapshot(leaveTables());
        QVERIFY(runModal<TFleave_refund>([&] { w.toolButton(QStringLiteral("退费"))->click(); }, [&](TFleave_refund *d) {
            d->rbBank->setChecked(true);
            FailAt fail(QStringLiteral("insert into sys_op_log"));
            // The injected failure comes back through click, which then reports false; the dialog
            // has to survive it for the second try.
            QVERIFY(!click([&] { d->btnRefund->click(); }));
            fail.stop();
            // The bank row and the leave's mark were both written before the log row failed. Only
            // with these two checks does the unchanged snapshot mean that they were rolled back
            // and not merely unreached.
            QVERIFY(fail.seen.filter("insert into elder_bank").size() == 1);
            QVERIFY(fail.seen.filter("update elder_leave").size() == 1);
            QCOMPARE(snapshot(leaveTables()), before);
            QVERIFY(d->isVisible());
            click([&] { d->btnRefund->click(); });
        }));
        QCOMPARE(log.texts(), QStringList{"injected failure"});
        QCOMPARE(DM.scalar("select count(*) from elder_bank where hand_flag=4").toInt(), 1);
        // The deposit of 200 and one refund of 100 (300 × 10 ÷ 30). A first try that had stuck
        // would give 400.
        QCOMPARE(ElderBankStore::balance(r.li), Money::fromYuan(300));
        QCOMPARE(DM.scalar("select back_flag from elder_leave where id=:id", {{":id", id}}).toInt(), 1);
        QCOMPARE(opLog().last(), QStringLiteral("长假退伙食费:给老人李入住退伙食费100.00元"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included after it; without
// that the meta-object would be missing at link time.
ARDVALE_TEST_MAIN(TestLeave)
#include "test_leave.moc"
