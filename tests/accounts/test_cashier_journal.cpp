// The cashier journal opened through its menu registration: the entry
// dialog's checks in order, the balances each entry moves, the balance row
// kept equal to the opening balances plus every entry (through deletes too),
// every save all or nothing, the correction, the count, the search, the
// journal's print and export with their log rows, and the period report.
#include "AccountsTestUtil.h"
#include "WindowLooks.h"
#include "accounts/CashierJournal.h"
#include "accounts/CashierReport.h"
#include "accounts/CashierStore.h"
#include "shell/WindowRegistry.h"
#include "ui/GridPrinter.h"
#include "ui/PeriodChooser.h"
#include "ui/SearchPanel.h"
#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
std::unique_ptr<TFrecivepay> openJournal() { return openTab<TFrecivepay>(QStringLiteral("财务出纳")); }

// Sets the opening balances in whole yuan. The row with id 21 in z_recivepay holds the current
// balances and is no entry, which is why the queries for entries leave it out. No log row is
// written here, so the tests' counts of log rows start clean.
void setBalance(int cashYuan, int bankYuan)
{
    DM.execute("update z_recivepay set c_blance=:c,b_blance=:b where id=21", {{":c", cashYuan}, {":b", bankYuan}});
}

// The amounts of one entry as the operator types them ("" leaves a field empty).
struct Typed
{
    // Initializers go by this order, so {"", "200", "", ""} is a cash credit of 200.
    QString cashDebit, cashCredit, bankDebit, bankCredit;
};

// Takes the form class and not the add dialog, as it needs nothing beyond the shared fields.
void fill(TCashierForm *d, int payway, const QString &project, const Typed &t, const QString &remark = {})
{
    // The payway is found by the number stored with the entry, not by its position. A number that
    // is not in the list, such as the 0 in entryChecks, gives -1 and leaves the box without a
    // choice.
    d->cb_payway->setCurrentIndex(d->cb_payway->findData(payway));
    d->e_project->setText(project);
    d->e_remark->setText(remark);
    d->e_cdebit->setText(t.cashDebit);
    d->e_ccredit->setText(t.cashCredit);
    d->e_bdebit->setText(t.bankDebit);
    d->e_bcredit->setText(t.bankCredit);
}

// Books one entry through the journal's "增加" and its dialog's "确定".
bool book(TFrecivepay &w, int payway, const QString &project, const Typed &t, const QDate &day = {})
{
    // The result needs both flags: the dialog has to have run and its save to have succeeded.
    // saved is set from inside the handler, so it must outlive the modal call.
    bool saved = false;
    const bool ran = runModal<TFaddrecivepay>([&] { click([&] { w.toolAction(ListTool::Add)->trigger(); }); },
                              [&](TFaddrecivepay *d) {
                                  // An invalid day, the default, leaves the date the dialog opened
                                  // with, which is today.
                                  if (day.isValid())
                                      d->dt_date->setDate(day);
                                  fill(d, payway, project, t);
                                  click([&] { saved = d->saveRecord(); });
                                  // A refused save leaves the dialog open, and without this the
                                  // modal call would not return.
                                  if (!saved)
                                      d->reject();
                              });
    return ran && saved;
}

// Gives an empty record if the entry does not exist, which the delete test uses to see that it is
// gone.
QSqlRecord entry(qint64 id)
{
    const auto rows = DM.rows("select * from z_recivepay where id=:id", {{":id", id}});
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

// The balance row is left out, as it could otherwise be taken for the newest entry while few
// entries exist. With no entry at all the maximum is NULL and the result 0.
qint64 lastEntry() { return DM.scalar("select max(id) from z_recivepay where id<>21").toLongLong(); }

// Turns a stored amount into Money, so amounts are compared exactly and not as floating-point
// numbers.
Money fen(const QVariant &v) { return Money::fromSql(v); }

// The balance row against what it held before the first entry plus every entry.
void balanceRowHolds(Money openingCash, Money openingBank)
{
    // Recomputes both balances from nothing but the opening values and the entries: a debit adds,
    // a credit takes away. Cash 1000 with a credit of 200 gives 800; bank 500 with a debit of
    // 300.50 gives 800.50. The order of the rows does not matter to the sum. A failed QCOMPARE
    // leaves this helper only, but still marks the running test as failed.
    Money cash = openingCash, bank = openingBank;
    for (const QSqlRecord &r : DM.rows("select c_debit,c_credit,b_debit,b_credit from z_recivepay where id<>21")) {
        cash += fen(r.value(0)) - fen(r.value(1));
        bank += fen(r.value(2)) - fen(r.value(3));
    }
    const CashierBalance b = CashierStore::balance();
    QCOMPARE(b.cash, cash);
    QCOMPARE(b.bank, bank);
}

// Joins menu and text as "menu:content", oldest first, so last() is the row written most recently.
QStringList logRows()
{
    QStringList out;
    for (const QSqlRecord &r : DM.rows("select op_menu,content from sys_op_log order by id"))
        out << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
    return out;
}


// The tables a journal save writes to. Entries and balance row share the first one, so a snapshot
// of the two shows any half-finished save.
const QStringList kTables{QStringLiteral("z_recivepay"), QStringLiteral("sys_op_log")};
} // namespace

// The journal, its dialogs and the report are opened as windows and worked through their controls,
// while results are read back from the tables. The recurring check is balanceRowHolds: whatever
// was added, corrected or deleted, the balance row must equal the opening balances plus the
// entries still there. Failing saves are compared by snapshots of kTables taken before and after.
class TestCashierJournal : public HomeTest
{
    Q_OBJECT
public:
    // Today is Tuesday 2011-03-15 throughout, and the expected ranges depend on it: this week is
    // 14 to 20 March, ISO week 11, and the report offers the months 1 to 3.
    TestCashierJournal() : HomeTest({.now = QDateTime(QDate(2011, 3, 15), QTime(10, 0)), .ownFolder = true}) {}

private slots:
    void cleanup()
    {
        // The PDF output is a static setting and would stay in force for the next test. This slot
        // takes the place of the base class's cleanup, so it has to call that one itself.
        GridPrinter::setPdfOutput(QString());
        HomeTest::cleanup();
    }

    // The shipped database holds the balance row and no entry: the journal
    // opens empty, the count says 0 entries, and the window has its shape.
    void shape()
    {
        // The one row is the balance row, which must exist from the start because the entries
        // update it.
        QCOMPARE(DM.scalar("select count(*) from z_recivepay").toInt(), 1);
        QCOMPARE(CashierStore::balance().cash, Money());
        auto w = openJournal();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("出纳日记帐"));
        QCOMPARE(w->toolCaptions(), (QStringList{"增加", "删除", "修改", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QStringList menu;
        for (QAction *a : w->gridMenu()->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"增加", "修改", "删除", "查看统计"}));
        QCOMPARE(w->range->presetText(), QStringLiteral("本日"));
        QCOMPARE(comboTexts(w->range->combo()), (QStringList{"本日", "本周", "本月", "本年", "全部"}));
        QCOMPARE(w->range->fromEdit()->date(), QDate(2011, 3, 15));
        // 全部 comes first, so the position in this box equals the payway number: 0 for no filter, 1
        // to 4 for the payways.
        QCOMPARE(comboTexts(w->cb_payway), (QStringList{"全部", "现金", "刷卡", "支票", "银行转账"}));
        QCOMPARE(visibleTitles(w->grid()), (QStringList{"日期", "项目", "付款方式", "现金借方", "现金贷方", "现金余额", "银行借方",
                                                 "银行贷方", "银行余额", "备注"}));
        for (const ListColumn &c : w->grid()->columns())
            QVERIFY2(!c.sortable, qPrintable(c.field));
        QCOMPARE(w->grid()->rowCount(), 0);
        // 修改 and 删除 on the empty journal do nothing.
        MessageLog log;
        click([&] { w->toolAction(ListTool::Modify)->trigger(); });
        click([&] { w->toolAction(ListTool::Delete)->trigger(); });
        // Without a selected row neither button may ask or complain; the question would have no
        // entry to refer to.
        QCOMPARE(log.boxes.size(), 0);
        QVERIFY(runModal<TFcountrecivepay>([&] { w->showCount(); },
                         [&](TFcountrecivepay *d) {
                             QCOMPARE(d->windowTitle(), QStringLiteral("统计"));
                             QCOMPARE(d->l_entries->text(), QStringLiteral("0"));
                             QCOMPARE(d->l_cash->text(), QStringLiteral("0"));
                             d->sb_ok->click();
                         }));
    }

    // Cash 1000 and bank 500: a cash credit of 200 stores 200 with the
    // balances 800 and 500 and moves the balance row there; a bank debit of
    // 300 then leaves the cash alone. Each entry logs, the grid shows both
    // with the journal's words, and the count dialog agrees.
    void entriesMoveTheBalances()
    {
        setBalance(1000, 500);
        auto w = openJournal();
        QVERIFY(runModal<TFaddrecivepay>([&] { click([&] { w->toolAction(ListTool::Add)->trigger(); }); },
                         [&](TFaddrecivepay *d) {
                             QCOMPARE(d->windowTitle(), QStringLiteral("出纳记帐"));
                             QCOMPARE(comboTexts(d->cb_payway), (QStringList{"现金", "刷卡", "支票", "银行转帐"}));
                             // No payway is preselected, so the operator has to choose one and the
                             // first check of the save has something to catch.
                             QCOMPARE(d->cb_payway->currentIndex(), -1);
                             QCOMPARE(d->dt_date->date(), QDate(2011, 3, 15));
                             QCOMPARE(d->dt_date->displayFormat(), QStringLiteral("yyyy-MM-dd"));
                             QCOMPARE(d->sb_cancel->text(), QStringLiteral("退出"));
                             // The project is typed with spaces around it and must be stored
                             // without them, as 买菜.
                             fill(d, CashierPayway::Cash, QStringLiteral(" 买菜 "), {"", "200", "", ""}, QStringLiteral("早市"));
                             d->sb_ok->click();
                         }));
        const qint64 first = lastEntry();
        QSqlRecord r = entry(first);
        QCOMPARE(r.value("in_date").toString(), QStringLiteral("2011-03-15"));
        QCOMPARE(r.value("project").toString(), QStringLiteral("买菜"));
        QCOMPARE(r.value("remark").toString(), QStringLiteral("早市"));
        QCOMPARE(r.value("payway").toInt(), 1);
        QCOMPARE(fen(r.value("c_credit")), Money::fromYuan(200));
        QCOMPARE(fen(r.value("c_debit")), Money());
        // An entry stores both balances as they stand after it, including the one it did not move:
        // cash 1000 - 200 = 800, bank still 500.
        QCOMPARE(fen(r.value("c_blance")), Money::fromYuan(800));
        QCOMPARE(fen(r.value("b_blance")), Money::fromYuan(500));
        QCOMPARE(r.value("input_id").toInt(), 1);
        QCOMPARE(CashierStore::balance().cash, Money::fromYuan(800));
        QCOMPARE(CashierStore::balance().bank, Money::fromYuan(500));

        // Bank 500 + 300.50 = 800.50, with cash staying at 800. The odd half yuan shows that
        // amounts are not cut to whole yuan.
        QVERIFY(book(*w, CashierPayway::BankTransfer, QStringLiteral("收住养费"), {"", "", "300.5", ""}));
        r = entry(lastEntry());
        QCOMPARE(fen(r.value("b_debit")), Money::fromFen(30050));
        QCOMPARE(fen(r.value("c_blance")), Money::fromYuan(800));
        QCOMPARE(fen(r.value("b_blance")), Money::fromFen(80050));
        QCOMPARE(CashierStore::balance().bank, Money::fromFen(80050));
        // One log row for each entry, so a save that logged twice would show up here.
        QCOMPARE(logRows(), (QStringList{"出纳记账:出纳记账成功", "出纳记账:出纳记账成功"}));
        balanceRowHolds(Money::fromYuan(1000), Money::fromYuan(500));

        // The journal reloaded: both entries, never the balance row.
        ListGrid *g = w->grid();
        QCOMPARE(g->rowCount(), 2);
        // Payway 4 is worded differently from place to place: 转账 in this grid and in the
        // correction dialog, 银行转帐 in the entry dialog and the report, 银行转账 in the search box. The
        // tests hold each wording as it is.
        QCOMPARE(g->text(1, g->columnOf("payway")), QStringLiteral("转账"));
        QCOMPARE(g->text(1, g->columnOf("b_blance")), QStringLiteral("800.50"));
        QVERIFY(!columnValues(g, "id").contains(QStringLiteral("21")));
        QVERIFY(runModal<TFcountrecivepay>([&] { w->showCount(); },
                         [&](TFcountrecivepay *d) {
                             // The count dialog leaves out the decimals of a whole amount, 800,
                             // but writes two when there are fen, 800.50.
                             QCOMPARE(d->l_cash->text(), QStringLiteral("800"));
                             QCOMPARE(d->l_bank->text(), QStringLiteral("800.50"));
                             QCOMPARE(d->l_entries->text(), QStringLiteral("2"));
                             d->sb_ok->click();
                         }));
    }

    // The entry dialog opens over the journal with a project and a remark of
    // a few words shown whole.
    void entryShowsItsTextsWhole()
    {
        auto w = openJournal();
        // The journal is given its place and size and must be on screen before the dialog opens,
        // because it is the reference for the opensOver check.
        w->setGeometry(0, 0, 900, 560);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(runModal<TFaddrecivepay>([&] { click([&] { w->toolAction(ListTool::Add)->trigger(); }); },
                         [&](TFaddrecivepay *d) {
                             // Both texts are long enough to be cut in a field that is too narrow;
                             // an empty list from cutTexts means that each is shown whole.
                             fill(d, CashierPayway::Cash, QStringLiteral("支付入库物品款（毛巾、香皂）"), {"", "495", "", ""},
                                  QStringLiteral("送货单CS-30112，两张入库单"));
                             QCOMPARE(looks::cutTexts(d), QStringList());
                             QVERIFY(looks::opensOver(d, w.get()));
                             d->reject();
                         }));
    }

    // The dialog's checks, in their order: each stops the save with its
    // message, the dialog stays open and nothing is written.
    void entryChecks_data()
    {
        QTest::addColumn<int>("payway");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The amounts are in the order of Typed: cash debit, cash credit, bank debit, bank credit.
        const QStringList none{"", "", "", ""};
        // Everything is missing here, yet only the payway is complained about, which shows that
        // its check comes first and stops the others.
        QTest::newRow("no payway, nothing else either") << 0 << "" << none << "请选择付款方式!" << "cb_payway";
        // Spaces alone do not count as a project.
        QTest::newRow("no project") << 1 << "   " << QStringList{"5", "", "", ""} << "请输入项目名称!" << "e_project";
        QTest::newRow("cash debit and credit") << 1 << "x" << QStringList{"5", "6", "", ""} << "输入有误!" << "e_cdebit";
        // A valid bank amount beside them does not excuse a cash debit and credit in the same
        // entry.
        QTest::newRow("cash debit and credit with a bank amount")
            << 1 << "x" << QStringList{"5", "6", "7", ""} << "输入有误!" << "e_cdebit";
        QTest::newRow("bank debit and credit") << 1 << "x" << QStringList{"", "", "5", "6"} << "输入有误!" << "e_bdebit";
        QTest::newRow("no amount") << 1 << "x" << none << "请输入有效数据!" << "e_cdebit";
        // Neither side has both amounts filled, so the previous check lets this pass; the
        // combination of a debit on one side and a credit on the other is then refused with the
        // message for missing data.
        QTest::newRow("cash debit and bank credit") << 1 << "x" << QStringList{"5", "", "", "6"} << "请输入有效数据!"
                                                    << "e_cdebit";
        // This message names the field concerned, and the focus goes to that field and not to the
        // first amount.
        QTest::newRow("three decimals") << 1 << "x" << QStringList{"", "1.234", "", ""}
                                        << "现金贷方须为0到9999999999.99之间的金额（最多两位小数）" << "e_ccredit";
    }
    void entryChecks()
    {
        QFETCH(int, payway);
        QFETCH(QString, project);
        QFETCH(QStringList, amounts);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        setBalance(1000, 500);
        auto w = openJournal();
        const QStringList before = rt::snapshot(kTables);
        MessageLog log;
        QVERIFY(runModal<TFaddrecivepay>([&] { click([&] { w->toolAction(ListTool::Add)->trigger(); }); },
                         [&](TFaddrecivepay *d) {
                             fill(d, payway, project, {amounts[0], amounts[1], amounts[2], amounts[3]});
                             d->sb_ok->click();
                             // The refused dialog stays open with what was typed, so the operator
                             // can correct it.
                             QVERIFY(d->isVisible());
                             // Compares the full list: one message, even when several inputs are
                             // wrong.
                             QCOMPARE(log.texts(), QStringList{message});
                             QCOMPARE(log.boxes.first().caption, QStringLiteral("提示"));
                             QVERIFY(d->focusWidget());
                             // The data rows are made before any dialog exists, so they can carry
                             // only the names of the widgets; this table turns a name into the
                             // widget of the dialog now open. An unknown name gives a null pointer
                             // and fails the comparison, as the focus was just checked not to be
                             // null.
                             const QHash<QString, QWidget *> fields{{"cb_payway", d->cb_payway},
                                                                    {"e_project", d->e_project},
                                                                    {"e_cdebit", d->e_cdebit},
                                                                    {"e_ccredit", d->e_ccredit},
                                                                    {"e_bdebit", d->e_bdebit}};
                             QWidget *expected = fields.value(focus);
                             QCOMPARE(d->focusWidget(), expected);
                             // Closes the dialog, since the refused save did not.
                             d->reject();
                         }));
        QCOMPARE(rt::snapshot(kTables), before);
    }

    // The amounts take digits, "." and backspace; any other key is dropped with a beep.
    void amountKeys()
    {
        TFaddrecivepay d;
        d.show();
        // The counter runs on across dialogs, so the test compares the difference. Of the six keys
        // "a" and "-" are dropped, giving two beeps and the text 12.5.
        const int beeps = NumberKeys::beeps();
        QTest::keyClicks(d.e_cdebit, QStringLiteral("1a2.5-"));
        QCOMPARE(d.e_cdebit->text(), QStringLiteral("12.5"));
        QCOMPARE(NumberKeys::beeps() - beeps, 2);
        QTest::keyClick(d.e_cdebit, Qt::Key_Backspace);
        // Backspace takes off the 5 and leaves the point standing; an unfinished number is allowed
        // while typing.
        QCOMPARE(d.e_cdebit->text(), QStringLiteral("12."));
    }

    // Every save is all or nothing: with the log row failing (the last
    // statement of each), the entry, the balance row and the log are as they
    // were and the error is shown; without the failure the same save goes through.
    void lastStatementFails_data()
    {
        QTest::addColumn<QString>("action");
        // The row is named after the button, while the column holds the word the test branches on.
        QTest::newRow("增加") << "add";
        QTest::newRow("修改") << "correct";
        QTest::newRow("删除") << "delete";
    }
    void lastStatementFails()
    {
        QFETCH(QString, action);
        setBalance(1000, 500);
        auto w = openJournal();
        QVERIFY(book(*w, CashierPayway::Cash, QStringLiteral("买菜"), {"", "200", "", ""}));
        QVERIFY(book(*w, CashierPayway::Card, QStringLiteral("收费"), {"", "", "90", ""}));
        // Relies on the two bookings getting consecutive ids. Using the older entry means that a
        // delete also has to correct the balances stored with the later one.
        const qint64 first = lastEntry() - 1;
        // Taken after both bookings, so that it contains their entries and log rows and any
        // difference later comes from the action under test.
        const QStringList before = rt::snapshot(kTables);
        MessageLog log;
        // Runs the chosen action once and tells whether it was saved. It is called first with the
        // failure and then without, and selects the row by its id each time because the list may
        // have been reloaded in between.
        auto run = [&] {
            if (action == "add")
                return book(*w, CashierPayway::Cash, QStringLiteral("交电费"), {"", "55", "", ""});
            w->grid()->setCurrentRow(at::rowOf(w->grid(), "id", first));
            if (action == "delete") {
                click([&] { w->toolAction(ListTool::Delete)->trigger(); });
                return w->result() == QStringLiteral("删除成功");
            }
            bool saved = false;
            runModal<TFeditrecivepay>([&] { click([&] { w->toolAction(ListTool::Modify)->trigger(); }); },
                     [&](TFeditrecivepay *d) {
                         d->e_project->setText(QStringLiteral("买菜和肉"));
                         click([&] { saved = d->saveRecord(); });
                         // As in book, a refused save must be followed by closing the dialog.
                         if (!saved)
                             d->reject();
                     });
            return saved;
        };
        {
            // The log row is written after the entry and the balance row, so failing here leaves
            // both to be undone.
            at::FailAt fail(QStringLiteral("insert into sys_op_log"));
            QVERIFY(!run());
        }
        QVERIFY2(log.lastText().contains(QStringLiteral("injected failure")), qPrintable(log.lastText()));
        QCOMPARE(rt::snapshot(kTables), before);
        QVERIFY(run());
        // Guards against a run that reports success without writing anything.
        QVERIFY(rt::snapshot(kTables) != before);
        // Holds for all three actions. From 800 cash and 590 bank after the two bookings, the add
        // goes to 745 cash, the delete of the first entry back to 1000, and the correction changes
        // neither.
        balanceRowHolds(Money::fromYuan(1000), Money::fromYuan(500));
    }

    // A delete takes the entry's amount off the balance row and off the
    // balances stored with every later entry; "No" keeps everything.
    void deleteTakesTheEntryOff()
    {
        // The three entries lead from 1000 and 500 to 1100 and 500, then 1100 and 459.75, then
        // 1070 and 459.75. Deleting the middle one tests the entry before it and the one after it
        // at the same time.
        setBalance(1000, 500);
        auto w = openJournal();
        QVERIFY(book(*w, CashierPayway::Cash, QStringLiteral("一"), {"100", "", "", ""}));
        QVERIFY(book(*w, CashierPayway::Card, QStringLiteral("二"), {"", "", "", "40.25"}));
        QVERIFY(book(*w, CashierPayway::Cash, QStringLiteral("三"), {"", "30", "", ""}));
        // The ids are counted back from the newest entry, which relies on the three getting
        // consecutive ids.
        const qint64 third = lastEntry(), second = third - 1, first = third - 2;
        QCOMPARE(fen(entry(third).value("c_blance")), Money::fromYuan(1070));
        QCOMPARE(fen(entry(third).value("b_blance")), Money::fromFen(45975));
        const QStringList before = rt::snapshot(kTables);

        MessageLog log;
        // The one queued answer is for the first delete; the second finds none and goes ahead.
        log.answers.enqueue(QMessageBox::No);
        w->grid()->setCurrentRow(at::rowOf(w->grid(), "id", second));
        click([&] { w->toolAction(ListTool::Delete)->trigger(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除吗?"});
        QCOMPARE(log.boxes.first().icon, QMessageBox::Question);
        QCOMPARE(rt::snapshot(kTables), before);

        w->grid()->setCurrentRow(at::rowOf(w->grid(), "id", second));
        click([&] { w->toolAction(ListTool::Delete)->trigger(); });
        QCOMPARE(w->result(), QStringLiteral("删除成功"));
        QVERIFY(entry(second).isEmpty());
        // Entries before the deleted one keep their stored balances, as it never took part in
        // them.
        QCOMPARE(fen(entry(first).value("b_blance")), Money::fromYuan(500));
        QCOMPARE(fen(entry(third).value("c_blance")), Money::fromYuan(1070));
        // The later entry gets the bank credit back, 459.75 + 40.25 = 500, while its cash balance
        // stays at 1070 because the deleted entry moved no cash.
        QCOMPARE(fen(entry(third).value("b_blance")), Money::fromYuan(500));
        QCOMPARE(CashierStore::balance().bank, Money::fromYuan(500));
        QCOMPARE(logRows().last(), QStringLiteral("出纳记账:删除出纳记录:%1成功").arg(second));
        balanceRowHolds(Money::fromYuan(1000), Money::fromYuan(500));

        w->grid()->setCurrentRow(at::rowOf(w->grid(), "id", first));
        click([&] { w->toolAction(ListTool::Delete)->trigger(); });
        // Deleting the cash debit of 100 takes it off the remaining entry as well: 1070 - 100 =
        // 970.
        QCOMPARE(fen(entry(third).value("c_blance")), Money::fromYuan(970));
        QCOMPARE(CashierStore::balance().cash, Money::fromYuan(970));
        balanceRowHolds(Money::fromYuan(1000), Money::fromYuan(500));
        QCOMPARE(w->grid()->rowCount(), 1);

        // Gone meanwhile (deleted by another program): nothing else changes.
        DM.execute("delete from z_recivepay where id=:id", {{":id", third}});
        const QStringList gone = rt::snapshot(kTables);
        // A missing entry is reported as a result of its own, and nothing may be subtracted a
        // second time.
        QVERIFY(CashierStore::remove(third).isGone());
        QCOMPARE(rt::snapshot(kTables), gone);
    }

    // The correction dialog shows the current entry and saves only its
    // project, remark and payway; its own messages come as plain messages.
    void correction()
    {
        setBalance(1000, 500);
        auto w = openJournal();
        // The amount is on the bank side and the day is two weeks back, so the dialog has to show
        // the entry's own date and not today's.
        QVERIFY(book(*w, CashierPayway::Card, QStringLiteral("收费"), {"", "", "90", ""}, QDate(2011, 3, 2)));
        const qint64 id = lastEntry();
        // Kept whole, to show later that refused saves changed no field and that the accepted one
        // left the amounts alone.
        const QSqlRecord was = entry(id);
        // Booked on an earlier day: today's journal leaves it out until the range takes it in.
        QCOMPARE(w->grid()->rowCount(), 0);
        w->range->choose(QStringLiteral("本月"));
        click([&] { w->sb_search->click(); });
        QCOMPARE(w->grid()->rowCount(), 1);
        w->grid()->setCurrentRow(0);
        MessageLog log;
        QVERIFY(runModal<TFeditrecivepay>([&] { click([&] { w->toolAction(ListTool::Modify)->trigger(); }); },
                         [&](TFeditrecivepay *d) {
                             QCOMPARE(d->windowTitle(), QStringLiteral("出纳信息修改"));
                             QCOMPARE(comboTexts(d->cb_payway), (QStringList{"现金", "刷卡", "支票", "转账"}));
                             QVERIFY(!d->cb_payway->isEditable());
                             // The position is one less than the payway number: 刷卡 is stored as 2
                             // and stands at position 1.
                             QCOMPARE(d->cb_payway->currentIndex(), 1);
                             QCOMPARE(d->e_project->text(), QStringLiteral("收费"));
                             QCOMPARE(d->dt_date->date(), QDate(2011, 3, 2));
                             QCOMPARE(d->e_bdebit->text(), QStringLiteral("90"));
                             // Date and amounts can be read but not typed over, because changing
                             // them would require moving the balances of all later entries.
                             QVERIFY(d->e_bdebit->isReadOnly());
                             QVERIFY(d->dt_date->isReadOnly());
                             d->e_project->setText(QStringLiteral("  "));
                             // Both inputs are now wrong and the project is named first. The entry
                             // dialog checks the other way round, payway before project.
                             d->cb_payway->setCurrentIndex(-1);
                             d->sb_ok->click();
                             QCOMPARE(log.texts(), QStringList{"请输入项目名称!!"});
                             // The caption is the application's title here, while the entry dialog
                             // uses 提示.
                             QCOMPARE(log.boxes.last().caption, Msg::appTitle());
                             QCOMPARE(d->focusWidget(), d->e_project);
                             d->e_project->setText(QStringLiteral("收护理费"));
                             d->sb_ok->click();
                             QCOMPARE(log.texts().last(), QStringLiteral("请选择付款方式!!"));
                             QCOMPARE(d->focusWidget(), d->cb_payway);
                             QCOMPARE(entry(id), was);
                             // Position 3 is stored as payway 4.
                             d->cb_payway->setCurrentIndex(3);
                             d->e_remark->setText(QStringLiteral("十二月"));
                             d->sb_ok->click();
                         }));
        const QSqlRecord now = entry(id);
        QCOMPARE(now.value("project").toString(), QStringLiteral("收护理费"));
        QCOMPARE(now.value("remark").toString(), QStringLiteral("十二月"));
        QCOMPARE(now.value("payway").toInt(), 4);
        // The balances and the original time of input have to stay as they were, since a
        // correction is no new booking.
        for (const char *kept : {"in_date", "c_debit", "c_credit", "c_blance", "b_debit", "b_credit", "b_blance", "input_date"})
            QCOMPARE(now.value(kept), was.value(kept));
        QCOMPARE(logRows().last(), QStringLiteral("出纳记账:修改出纳记录:%1成功").arg(id));
        // The corrected wording appears without a new search, and the entry of 2 March is still
        // listed, so the reload kept the range 本月.
        QCOMPARE(w->grid()->text(0, w->grid()->columnOf("payway")), QStringLiteral("转账"));
    }

    // "查询": the payway by its position, the project taken literally, the
    // day range unless "全部"; "刷新" keeps the filter.
    void search_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("payway");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QStringList>("projects");
        // The expected projects are listed in the order of the grid: by day, and within a day in
        // the order of booking.
        QTest::newRow("本日 at start") << "本日" << 0 << "" << QStringList{"今天50%", "今天500"};
        // The range includes both of its ends, Monday the 14th and Sunday the 20th.
        QTest::newRow("本周: Monday to Sunday") << "本周" << 0 << "" << QStringList{"周一", "今天50%", "今天500", "周日"};
        // 今天500 lies in the month too but was paid by card, payway 2, so it is left out.
        QTest::newRow("本月, cash") << "本月" << 1 << "" << QStringList{"月初", "周一", "今天50%"};
        QTest::newRow("全部, 银行转账") << "全部" << 4 << "" << QStringList{"上月", "周日"};
        // Taken as a wildcard, the percent sign would also find 今天500.
        QTest::newRow("全部, a literal percent sign") << "全部" << 0 << "50%" << QStringList{"今天50%"};
        QTest::newRow("本年, a part of the project") << "本年" << 0 << "周" << QStringList{"周一", "周日"};
    }
    void search()
    {
        QFETCH(QString, preset);
        QFETCH(int, payway);
        QFETCH(QString, project);
        QFETCH(QStringList, projects);
        setBalance(1000, 500);
        struct E { const char *day; const char *project; int payway; };
        // The last entry is dated before the one booked ahead of it, so a list in order of booking
        // would put 今天500 after 周日 and fail.
        const E entries[] = {{"2011-02-27", "上月", 4}, {"2011-03-01", "月初", 1}, {"2011-03-14", "周一", 1},
                             {"2011-03-15", "今天50%", 1}, {"2011-03-20", "周日", 4}, {"2011-03-15", "今天500", 2}};
        for (const E &e : entries) {
            CashierEntry c;
            c.day = QDate::fromString(e.day, "yyyy-MM-dd");
            c.project = e.project;
            c.payway = e.payway;
            // The amount is a cash debit whatever the payway, so the filter can go only by the
            // payway number and not by the columns filled.
            c.cashDebit = Money::fromYuan(10);
            QVERIFY(CashierStore::add(c).isDone());
        }
        auto w = openJournal();
        // It opens on what its range says: today's entries under "本日".
        QCOMPARE(w->range->presetText(), QStringLiteral("本日"));
        QCOMPARE(columnValues(w->grid(), "project"), (QStringList{"今天50%", "今天500"}));
        w->range->choose(preset);
        // The number can be used as the position because 全部 takes position 0.
        w->cb_payway->setCurrentIndex(payway);
        w->e_project->setText(project);
        click([&] { w->sb_search->click(); });
        QStringList shown = columnValues(w->grid(), "project");
        QCOMPARE(shown, projects);
        // Booked through the store while the window is open, so the window learns of it only by
        // the refresh below.
        CashierEntry late;
        late.day = QDate(2011, 3, 15);
        late.project = QStringLiteral("周后50%");
        late.payway = 4;
        late.bankDebit = Money::fromYuan(1);
        QVERIFY(CashierStore::add(late).isDone()); // reloads the journal with its filter
        click([&] { w->toolAction(ListTool::Refresh)->trigger(); });
        // The new entry lies in every preset's range.
        const bool matches = (payway == 0 || payway == 4)
            && (project.isEmpty() || QStringLiteral("周后50%").contains(project));
        QCOMPARE(w->grid()->rowCount(), shown.size() + (matches ? 1 : 0));
    }

    // "打印" and "导出" write their log rows once the list is printed or
    // written; a cancelled export writes no file and no log row.
    void printAndExport()
    {
        setBalance(1000, 500);
        auto w = openJournal();
        QVERIFY(book(*w, CashierPayway::Cash, QStringLiteral("买菜"), {"", "200", "", ""}));
        const QString pdf = dir->file("journal.pdf");
        // Sends the print to a file, so the test needs no printer and can check that something was
        // written.
        GridPrinter::setPdfOutput(pdf);
        click([&] { w->toolButton(QStringLiteral("打印"))->click(); });
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(logRows().last(), QStringLiteral("出纳记录:打印出纳清单成功"));

        FileAnswers files;
        MessageLog log;
        // An empty path is what the file dialog returns when the operator cancels.
        files.paths.enqueue(QString());
        const int logged = logRows().size();
        click([&] { w->toolButton(QStringLiteral("导出"))->click(); });
        QCOMPARE(logRows().size(), logged);
        const QString xlsx = dir->file("journal.xlsx");
        files.paths.enqueue(xlsx);
        click([&] { w->toolButton(QStringLiteral("导出"))->click(); });
        QVERIFY(files.requests.last().proposed.startsWith(QStringLiteral("出纳记录_")));
        QVERIFY(QFile::exists(xlsx));
        QCOMPARE(logRows().last(), QStringLiteral("出纳记录:导出出纳清单成功"));
        // Two export attempts have added one log row, the one that wrote a file.
        QCOMPARE(logRows().size(), logged + 1);
    }

    // The period report opens on this month and counts it: the year, the
    // months to this one, the subtitle, the range, the entries of the range
    // with the operator's name, their number, and the balances.
    void periodReport()
    {
        setBalance(1000, 500);
        struct E { const char *day; const char *project; int payway; int cashCredit; };
        // All five are cash credits, 150 in total, placed so that one lies outside the month and
        // 三月初 and 下周一 lie outside the current week.
        for (const E &e : {E{"2011-01-12", "一月", 1, 10}, E{"2011-03-01", "三月初", 4, 20}, E{"2011-03-14", "周一", 3, 30},
                           E{"2011-03-20", "周日", 1, 40}, E{"2011-03-21", "下周一", 1, 50}}) {
            CashierEntry c;
            c.day = QDate::fromString(e.day, "yyyy-MM-dd");
            c.project = e.project;
            c.payway = e.payway;
            c.cashCredit = Money::fromYuan(e.cashCredit);
            QVERIFY(CashierStore::add(c).isDone());
        }
        // Opened after the entries are booked, so its first count already includes them.
        auto w = openTab<TFreport_cashier>(QStringLiteral("出纳报表"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("财物出纳报表"));
        QCOMPARE(w->l_title->text(), QStringLiteral("财物出纳统计"));
        PeriodChooser *p = w->period;
        QCOMPARE(p->yearEdit()->text(), QStringLiteral("2011"));
        QVERIFY(p->yearEdit()->isReadOnly());
        // The list ends with the current month, so a period that has not begun cannot be chosen.
        QCOMPARE(comboTexts(p->periodCombo()), (QStringList{"1月", "2月", "3月"}));
        QCOMPARE(p->periodCombo()->currentText(), QStringLiteral("3月"));
        QCOMPARE(w->l_subtitle->text(), QStringLiteral("2011年3月"));
        QCOMPARE(w->l_from->text(), QStringLiteral("2011-03-01"));
        QCOMPARE(w->l_to->text(), QStringLiteral("2011-03-31"));
        ListGrid *g = w->grid();
        QCOMPARE(columnValues(g, "project"), (QStringList{"三月初", "周一", "周日", "下周一"}));
        QCOMPARE(w->l_entries->text(), QStringLiteral("4"));
        // This is the current balance and not a sum of the range: 1000 - 150 = 850 includes the
        // January entry, while the four entries shown would give 860.
        QCOMPARE(w->l_cash->text(), QStringLiteral("850"));
        QCOMPARE(w->l_bank->text(), QStringLiteral("500"));
        QCOMPARE(visibleTitles(g), (QStringList{"操作时间", "操作人", "项目", "付款方式", "现金(元)|借方", "现金(元)|贷方",
                                         "银行(元)|借方", "银行(元)|贷方", "备注"}));
        QCOMPARE(g->text(0, g->columnOf("input_id")), QStringLiteral("系统管理员"));
        QCOMPARE(g->text(0, g->columnOf("payway")), QStringLiteral("银行转帐"));

        // 周: the ISO weeks to this one, this week chosen; then week 2 of 2011.
        p->kindCombo()->setCurrentIndex(1);
        // setCurrentIndex does not send activated, which Qt emits only for a choice made by the
        // user, so the test sends it itself.
        emit p->kindCombo()->activated(1);
        // Week 1 of 2011 begins on 3 January, so week 11 begins ten weeks later, on 14 March, and
        // is the one that contains today.
        QCOMPARE(p->periodCombo()->count(), 11);
        QCOMPARE(p->periodCombo()->currentText(), QStringLiteral("11周"));
        QCOMPARE(p->from(), QDate(2011, 3, 14));
        QCOMPARE(p->to(), QDate(2011, 3, 20));
        // The subtitle names what is counted: the month until 统计 counts the week.
        QCOMPARE(w->l_subtitle->text(), QStringLiteral("2011年3月"));
        click([&] { w->sb_count->click(); });
        QCOMPARE(w->l_subtitle->text(), QStringLiteral("2011年11周"));
        // Both ends of the week count, the 14th and the 20th; the entry of the 21st drops out.
        QCOMPARE(columnValues(g, "project"), (QStringList{"周一", "周日"}));
        QCOMPARE(w->l_entries->text(), QStringLiteral("2"));
        // Position 1 is week 2, which runs from 10 to 16 January and holds the entry of the 12th.
        p->periodCombo()->setCurrentIndex(1);
        emit p->periodCombo()->activated(1);
        QCOMPARE(p->from(), QDate(2011, 1, 10));
        QCOMPARE(p->to(), QDate(2011, 1, 16));
        click([&] { w->sb_count->click(); });
        QCOMPARE(columnValues(g, "project"), QStringList{"一月"});
        QCOMPARE(w->l_from->text(), QStringLiteral("2011-01-10"));

        FileAnswers files;
        files.paths.enqueue(dir->file("report.xlsx"));
        click([&] { w->sb_export->click(); });
        QVERIFY(files.requests.value(0).proposed.endsWith(QStringLiteral("出纳统计.xlsx")));
        QVERIFY(QFile::exists(dir->file("report.xlsx")));
    }

    // On the first of January the weeks are those of the ISO week-year the
    // day lies in: 2027-01-01 is in week 53 of 2026.
    void periodReportAtTheYearEnd()
    {
        // Replaces the class's fixed date before the window is opened, as the report takes its
        // first period from today.
        Clock::setFixed(QDateTime(QDate(2027, 1, 1), QTime(9, 0)));
        auto w = openTab<TFreport_cashier>(QStringLiteral("出纳报表"));
        QVERIFY(w);
        PeriodChooser *p = w->period;
        // The choice of weeks is passed on by the signal's argument alone; the index of the box is
        // not set here.
        emit p->kindCombo()->activated(1);
        QCOMPARE(p->yearEdit()->text(), QStringLiteral("2026"));
        QCOMPARE(p->periodCombo()->currentText(), QStringLiteral("53周"));
        // The week runs from Monday 28 December to Sunday 3 January and so reaches across the turn
        // of the year, although the year field says 2026.
        QCOMPARE(p->from(), QDate(2026, 12, 28));
        QCOMPARE(p->to(), QDate(2027, 1, 3));
    }
};

ARDVALE_TEST_MAIN(TestCashierJournal)
#include "test_cashier_journal.moc"
