/*
 * Runs the fee payment window against a test database and checks both what the window shows and
 * what the tables hold afterwards. A test sets up a resident with fee items, opens TFhandin_fee in
 * a numbered mode, switches item flags in the grid, sets the received amount and clicks save. It
 * then compares the message boxes, the due amount, the receipt tables and the rows in
 * elder_handin_fee, elder_handin_all and elder_bank. Setup rows have to be written before the
 * window is constructed, because the window lists what it finds at that point. Refusal tests
 * compare a snapshot of the money tables from just before the save with one from after it.
 */
#include "FeeTestUtil.h"
#include "accounts/ElderBankStore.h"
#include "accounts/FeePayment.h"
#include "accounts/FeeStore.h"
#include "accounts/MoneyToCapital.h"
#include "core/Clock.h"
#include "shell/WindowRegistry.h"
#include <QTableView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace ft;

namespace {
QStringList items(const TFhandin_fee &w)
{
    return shownColumn(w.grid, TFhandin_fee::ColItem);
}

// Finds the row by item id at the moment of the call, since sorting and appending a month can move
// or reload rows. Flag 0 is "交付", 1 "免除" and 2 "挂账". A failed QVERIFY returns from this helper
// only: the test is marked failed, but the caller carries on with its next line.
void choose(TFhandin_fee &w, qint64 itemId, int flag)
{
    const int row = w.rowOf(itemId);
    QVERIFY(row >= 0);
    w.setFlag(row, flag);
}

// The column name is pasted into the SQL text because a bound parameter can stand for a value but
// not for a column. Pass literal column names only; the id goes in as a bound value.
QVariant stored(qint64 itemId, const char *col)
{
    return DM.scalar(QStringLiteral("select %1 from elder_handin_fee where id=:id").arg(col), {{":id", itemId}});
}

// The query must use the placeholder :e for the resident, as that is the one name bound here.
int count(const QString &sql, qint64 elder)
{
    return DM.scalar(sql, {{":e", elder}}).toInt();
}
} // namespace

// Qt Test runs the private slots as tests. A slot named like another with "_data" added fills the
// table for it, and the test then runs once per row, reading its columns with QFETCH. In the tests
// that use the database, TestProgramDir is the first local, so it is destroyed last, after any
// window declared below it.
class TestFeePayment : public HomeTest
{
    Q_OBJECT
private slots:
    // The rows fix the rules of the capital form. "整" closes an amount that has no fen, so 1010.5
    // ends in "伍角整" while 58.29 ends in "玖分". A gap between digits gives a single "零", as in
    // 1010.5 (empty hundreds) and 1200.05 (no jiao). With no yuan the "元" is left out, so 0.5 is
    // "伍角整", and zero or empty input leaves just "整". A third decimal is cut, not rounded: 58.299
    // reads like 58.29.
    void capital_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("capital");
        QTest::newRow("100") << "100" << "壹佰元整";
        QTest::newRow("1010.5") << "1010.5" << "壹仟零壹拾元伍角整";
        QTest::newRow("1200.05") << "1200.05" << "壹仟贰佰元零伍分";
        QTest::newRow("58.29") << "58.29" << "伍拾捌元贰角玖分";
        QTest::newRow("100000") << "100000" << "壹拾万元整";
        QTest::newRow("1010000") << "1010000" << "壹佰零壹万元整";
        QTest::newRow("100000000") << "100000000" << "壹亿元整";
        QTest::newRow("0.5") << "0.5" << "伍角整";
        QTest::newRow("0") << "0" << "整";
        QTest::newRow("empty") << "" << "整";
        QTest::newRow("9") << "9" << "玖元整";
        QTest::newRow("10") << "10" << "壹拾元整";
        QTest::newRow("blanks") << " 9 " << "玖元整";
        QTest::newRow("two decimals zero") << "100.00" << "壹佰元整";
        QTest::newRow("third decimal dropped") << "58.299" << "伍拾捌元贰角玖分";
        QTest::newRow("a ten-thousand in the middle") << "120000000" << "壹亿贰仟万元整";
        QTest::newRow("empty hundred-million digit") << "1000000000" << "壹拾亿元整";
        QTest::newRow("leading zeros") << "0009" << "玖元整";
        QTest::newRow("leading zeros hundred") << "00100" << "壹佰元整";
        QTest::newRow("leading zeros fraction") << "00.50" << "伍角整";
        QTest::newRow("zeros only") << "000" << "整";
    }
    void capital()
    {
        QFETCH(QString, amount);
        QFETCH(QString, capital);
        QCOMPARE(MoneyToCapital(amount), capital);
    }

    // Each entry lists its kind of item (the admission entry all), with its
    // caption and, for the monthly entries, "追加月费用".
    void listing_data()
    {
        // The totals follow from the same five items: 129.03, 1000, 120.50, 300 and 80. Mode 1
        // lists the deposit and the goods, 1000 + 120.50 = 1120.50, and mode 2 lists all five,
        // 1629.53. A change to the amounts in Payer has to be carried into these strings.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("total");
        QTest::newRow("1") << 1 << "备用金交费" << QStringList{"押金", "生活用品"} << false << "1120.50";
        QTest::newRow("2") << 2 << "入住交费" << QStringList{"入住月费用", "押金", "生活用品", "阶段护理", "鼻饲"} << true
                           << "1629.53";
        QTest::newRow("4") << 4 << "续费管理" << QStringList{"入住月费用"} << true << "129.03";
        QTest::newRow("5") << 5 << "阶段性交费" << QStringList{"阶段护理"} << false << "300";
        QTest::newRow("6") << 6 << "特殊护理交费" << QStringList{"鼻饲"} << false << "80";
    }
    void listing()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QStringList, listed);
        QFETCH(bool, append);
        QFETCH(QString, total);
        TestProgramDir dir;
        Payer p;
        // Booked before the window opens so that the balance field has something to show: 50050
        // fen appears as 500.50.
        ElderBankStore::book(p.elder, BankMoveKind::Deposit, Money::fromFen(50050));
        TFhandin_fee w(mode, p.elder);
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(items(w), listed);
        QCOMPARE(w.btnAppend->isVisibleTo(&w), append);
        QCOMPARE(w.Etotal->text(), total);
        // The footer under the grid sums the rows listed.
        QCOMPARE(w.grid->footerText(TFhandin_fee::ColType), QStringLiteral("合计金额"));
        QCOMPARE(w.grid->footerText(TFhandin_fee::ColSum), total);
        QCOMPARE(w.Econtract->text(), QStringLiteral("HT-2"));
        QCOMPARE(w.Ename->text(), QStringLiteral("李入住"));
        QCOMPARE(w.Eoperator->text(), QStringLiteral("系统管理员"));
        QCOMPARE(w.Ebalance->text(), QStringLiteral("500.50"));
        QCOMPARE(w.Edue->text(), QStringLiteral("0"));
        QVERIFY(w.rbCash->isChecked());
        QVERIFY(w.btnSave->isEnabled());
        // Printing needs a saved payment, so these four buttons start disabled;
        // savingMovesThePaidItems checks that a successful save enables them.
        for (QPushButton *b : {w.btnDesign, w.btnPreview, w.btnPrint, w.btnPrintNow})
            QVERIFY(!b->isEnabled());
        // Undecided items show a blank status.
        QVERIFY(shownColumn(w.grid, TFhandin_fee::ColFlag).join(QString()).isEmpty());
    }

    // The grid's amounts stand right; a fee with no cycle fee shows nothing
    // there, one with a cycle fee shows it; the footer follows the grid's
    // columns and stays out of its rows (sorting leaves it at the bottom).
    void gridAmountsAndFooter()
    {
        TestProgramDir dir;
        Payer p;
        // One item gets a cycle fee and another an explicit null, so the column check covers a
        // filled cell and a null one. The cell must come out as an empty string, not as "0".
        DM.execute("update elder_handin_fee set cycle_fee=2000 where id=:id", {{":id", p.month}});
        DM.execute("update elder_handin_fee set cycle_fee=null where id=:id", {{":id", p.goods}});
        TFhandin_fee w(2, p.elder);
        QCOMPARE(shownColumn(w.grid, TFhandin_fee::ColCycle), (QStringList{"2000", "", "", "", ""}));
        QCOMPARE(shownColumn(w.grid, TFhandin_fee::ColSum),
                 (QStringList{"129.03", "1000", "120.50", "300", "80"}));
        for (int column : {int(TFhandin_fee::ColSum), int(TFhandin_fee::ColCycle)}) {
            const QVariant a = w.grid->model()->index(0, column).data(Qt::TextAlignmentRole);
            // The role returns horizontal and vertical alignment bits in one number; the mask
            // drops the vertical ones so that only the horizontal side is compared.
            QCOMPARE(Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
        QCOMPARE(w.grid->rowCount(), 5);
        // The model is counted as well as the grid: a footer kept as an extra model row would give
        // 6 here and would be sorted in among the items.
        QCOMPARE(w.grid->model()->rowCount(), 5);
        w.grid->titleClicked(TFhandin_fee::ColSum);
        QCOMPARE(w.grid->footerText(TFhandin_fee::ColSum), QStringLiteral("1629.53"));
        QCOMPARE(w.grid->model()->rowCount(), 5);
        // Nothing is built only to be printed: the window has one grid.
        QCOMPARE(w.findChildren<QTableView *>().size(), 1);
    }

    // The window opens on its first field that takes typing, not on the
    // read-only contract number.
    void opensOnTheFirstEditableField()
    {
        TestProgramDir dir;
        Payer p;
        TFhandin_fee w(2, p.elder);
        w.show();
        w.activateWindow();
        // Keyboard focus is only given to an active window, so the test waits for activation
        // before it asks for the focus widget. QTRY_COMPARE then allows for focus that arrives
        // through the event loop.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_COMPARE(QApplication::focusWidget(), w.Edue);
        QVERIFY(!w.Edue->isReadOnly());
    }

    // A title click sorts by its column, ascending and then descending; the
    // decisions follow their rows.
    void sortingByATitle()
    {
        TestProgramDir dir;
        Payer p;
        TFhandin_fee w(2, p.elder);
        // One decision is made before sorting, so that the end of the test can tell whether the
        // flag and the due amount stayed with the item or with the row number.
        choose(w, p.goods, 0);
        // The position is the left edge of the amount column in the header's viewport, and 5
        // pixels more puts the click inside that section. The click goes to the viewport because
        // that is the widget in which an item view receives mouse events.
        const int x = w.grid->view()->horizontalHeader()->sectionViewportPosition(TFhandin_fee::ColSum) + 5;
        QTest::mouseClick(w.grid->view()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        // The order is numeric: 80, 120.50, 129.03, 300, 1000. Sorted as text, "1000" would come
        // before "120.50" and "80" would come last.
        QCOMPARE(items(w), (QStringList{"鼻饲", "生活用品", "入住月费用", "阶段护理", "押金"}));
        QTest::mouseClick(w.grid->view()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(items(w), (QStringList{"押金", "阶段护理", "入住月费用", "生活用品", "鼻饲"}));
        QCOMPARE(w.grid->text(w.rowOf(p.goods), TFhandin_fee::ColFlag), QStringLiteral("交付"));
        QCOMPARE(w.Edue->text(), QStringLiteral("120.50"));
    }

    // The amounts take digits, "." and backspace; other keys are dropped.
    void amountKeys()
    {
        TestProgramDir dir;
        Payer p;
        TFhandin_fee w(2, p.elder);
        // The field opens with "0" in it, so it is cleared first; otherwise the typed characters
        // would join that text. Of "1a2-.5 " the letter, the minus sign and the blank are dropped,
        // which leaves "12.5".
        w.Edue->clear();
        QTest::keyClicks(w.Edue, QStringLiteral("1a2-.5 "));
        QCOMPARE(w.Edue->text(), QStringLiteral("12.5"));
        QTest::keyClick(w.Edue, Qt::Key_Backspace);
        QCOMPARE(w.Edue->text(), QStringLiteral("12."));
        w.Ereceived->clear();
        QTest::keyClicks(w.Ereceived, QStringLiteral("x9,0"));
        QCOMPARE(w.Ereceived->text(), QStringLiteral("90"));
    }

    // The resident list's fee menu reaches the window by its class name.
    void openedThroughTheRegistry()
    {
        TestProgramDir dir;
        Payer p;
        QString title;
        QStringList listed;
        bool opened = false;
        // The first lambda opens the window through the registry and the second works on it while
        // it is open. The second copies out the caption and the items, since the window pointer is
        // not used after the call, and then closes the window with its cancel button.
        QVERIFY(runModal<TFhandin_fee>([&] { opened = WindowRegistry::viewRecord(WindowKeys::payment(5), p.elder); },
                                       [&](TFhandin_fee *w) {
                                           title = w->windowTitle();
                                           listed = items(*w);
                                           w->btnCancel->click();
                                       }));
        QVERIFY(opened);
        QCOMPARE(title, QStringLiteral("阶段性交费"));
        QCOMPARE(listed, QStringList{"阶段护理"});
    }

    // The due amount counts the items switched to "交付" here, whatever
    // order the switches come in, plus what was typed on top.
    void dueFollowsTheDecisions()
    {
        TestProgramDir dir;
        Payer p;
        TFhandin_fee w(2, p.elder);
        choose(w, p.deposit, 0);
        QCOMPARE(w.Edue->text(), QStringLiteral("1000"));
        choose(w, p.goods, 0);
        QCOMPARE(w.Edue->text(), QStringLiteral("1120.50"));
        // Switching away from "交付" takes the item's amount off again: 1120.50 - 1000 = 120.50. The
        // moves that follow, between "免除" and "挂账", touch neither side of "交付", so the due amount
        // must stay put. Subtracting on any change of flag would drive it negative here.
        choose(w, p.deposit, 1);
        QCOMPARE(w.Edue->text(), QStringLiteral("120.50"));
        choose(w, p.deposit, 2);
        QCOMPARE(w.Edue->text(), QStringLiteral("120.50"));
        choose(w, p.deposit, 1);
        QCOMPARE(w.Edue->text(), QStringLiteral("120.50"));
        QCOMPARE(w.grid->text(w.rowOf(p.deposit), TFhandin_fee::ColFlag), QStringLiteral("免除"));
        // Typed on top: later decisions move from the typed value.
        w.Edue->setText(QStringLiteral("150.50"));
        // setText does not emit textEdited, which Qt reserves for typing by the user, so the test
        // emits it to make the window take 150.50 as a typed value. From there the 80 of the
        // special item gives 230.50, and switching it away returns to 150.50.
        emit w.Edue->textEdited(w.Edue->text());
        choose(w, p.special, 0);
        QCOMPARE(w.Edue->text(), QStringLiteral("230.50"));
        choose(w, p.special, 2);
        QCOMPARE(w.Edue->text(), QStringLiteral("150.50"));
    }

    // The operator opens the status cell's list and picks: the decision and
    // the due amount follow at once, and the cell's editor closes.
    void statusPickedFromTheListAppliesAtOnce()
    {
        TestProgramDir dir;
        Payer p;
        TFhandin_fee w(2, p.elder);
        w.show();
        // The combo box must pass isVisible below, and a child widget is only visible when its
        // window is shown, so the window has to be on screen before the cell is edited.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int row = w.rowOf(p.deposit);
        const QModelIndex cell = w.grid->model()->index(row, TFhandin_fee::ColFlag);
        w.grid->view()->setCurrentIndex(cell);
        w.grid->view()->edit(cell);
        // The editor exists only while the cell is being edited, so it is looked up after edit()
        // and would not be found before.
        auto *box = w.grid->findChild<QComboBox *>();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        box->setCurrentIndex(0);
        // Setting the index from code does not emit activated, which Qt sends only for a choice
        // made by the user. The test emits it by hand to stand for the operator's pick; entry 0 of
        // the list is "交付".
        emit box->activated(0);
        QCOMPARE(w.Edue->text(), QStringLiteral("1000"));
        QCOMPARE(w.grid->text(row, TFhandin_fee::ColFlag), QStringLiteral("交付"));
        // The editor may be hidden first and deleted later by the event loop, so either state
        // counts as closed and the check is retried for a while.
        QTRY_VERIFY(!w.grid->findChild<QComboBox *>() || !w.grid->findChild<QComboBox *>()->isVisible());
    }

    // An item stored as paid (left so by a save that never finished in an
    // older program) is not in the due amount until it is switched away.
    void storedPaidItemCountsOnlyWhenSwitched()
    {
        TestProgramDir dir;
        Payer p;
        // Stored with flag 0, so the item is already "交付" when the window opens. The due amount
        // records changes made in this window: it starts at 0, drops to -500 when the 500 yuan
        // item is waived and returns to 0 when it is switched back. A sum over the rows marked
        // "交付" would start at 500 instead.
        const qint64 trial = addItem(p.elder, 3, QStringLiteral("阶段护理"), 50000, 0);
        TFhandin_fee w(2, p.elder);
        QCOMPARE(w.grid->text(w.rowOf(trial), TFhandin_fee::ColFlag), QStringLiteral("交付"));
        QCOMPARE(FeeKind::label(FeeKind::TrialStay), QString()); // no label of its own
        QCOMPARE(w.Edue->text(), QStringLiteral("0"));
        choose(w, trial, 1);
        QCOMPARE(w.Edue->text(), QStringLiteral("-500"));
        choose(w, trial, 0);
        QCOMPARE(w.Edue->text(), QStringLiteral("0"));
    }

    // "追加月费用": the month after the latest monthly item of either table,
    // undecided, at the resident's monthly fee, by the operator; the
    // decisions made so far and the due amount stay.
    void appendingAMonthKeepsTheDecisions()
    {
        TestProgramDir dir;
        Payer p;
        // This April item is in the table of paid fees and is later than the March item still
        // unpaid. The next month must therefore be May; looking at elder_handin_fee alone would
        // give April, which is already paid.
        DM.insert("insert into elder_handin_all(elder_id,fee_type,fee_item,fee_sum,start_date) "
                  "values(:e,0,'入住月费用',2000,'2024-04-01')",
                  {{":e", p.elder}});
        TFhandin_fee w(2, p.elder);
        choose(w, p.deposit, 0);
        choose(w, p.goods, 1);
        // The remark and the two flags exist only in the grid at this point. Appending adds rows
        // to the table and to the list, so the checks below prove that these unsaved entries
        // survive it.
        editLine(w.grid, w.rowOf(p.goods), TFhandin_fee::ColRemark, QStringLiteral("院方承担"));
        // Called twice so that the second call has to count from the row the first one added: May,
        // then June. The total grows by two monthly fees of 2000, from 1629.53 to 5629.53, while
        // the due amount keeps the 1000 of the deposit because the new rows are undecided.
        w.appendMonth();
        w.appendMonth();
        QCOMPARE(w.Edue->text(), QStringLiteral("1000"));
        QCOMPARE(w.grid->text(w.rowOf(p.deposit), TFhandin_fee::ColFlag), QStringLiteral("交付"));
        QCOMPARE(w.grid->text(w.rowOf(p.goods), TFhandin_fee::ColFlag), QStringLiteral("免除"));
        QCOMPARE(w.grid->text(w.rowOf(p.goods), TFhandin_fee::ColRemark), QStringLiteral("院方承担"));
        QCOMPARE(w.grid->rowCount(), 7);
        QCOMPARE(w.Etotal->text(), QStringLiteral("5629.53"));
        // Appended rows are stored with flag 3, whereas the undecided items from Payer hold null.
        // Code that looks for undecided items has to accept both.
        const auto rows = DM.rows("select fee_item,fee_sum,hand_flag,start_date,end_date,remark,cycle_fee,input_id,"
                                  "elder_name,con_code from elder_handin_fee where elder_id=:e and hand_flag=3 order by id",
                                  {{":e", p.elder}});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("start_date").toString(), QStringLiteral("2024-05-01"));
        // The period ends at the last millisecond of the month, and the day follows the length of
        // the month: 31 for May, 30 for June.
        QCOMPARE(rows[0].value("end_date").toString(), QStringLiteral("2024-05-31 23:59:59.999"));
        QCOMPARE(rows[0].value("remark").toString(), QStringLiteral("2024-05月份入住费"));
        QCOMPARE(rows[1].value("start_date").toString(), QStringLiteral("2024-06-01"));
        QCOMPARE(rows[1].value("end_date").toString(), QStringLiteral("2024-06-30 23:59:59.999"));
        QCOMPARE(Money::fromSql(rows[0].value("fee_sum")), Money::fromYuan(2000));
        QCOMPARE(Money::fromSql(rows[0].value("cycle_fee")), Money::fromYuan(2000));
        QCOMPARE(rows[0].value("input_id").toInt(), 1);
        QCOMPARE(rows[0].value("elder_name").toString(), QStringLiteral("李入住"));
        QCOMPARE(rows[0].value("con_code").toString(), QStringLiteral("HT-2"));
        // Nothing decided was written by the appending.
        QVERIFY(stored(p.deposit, "hand_flag").isNull());
    }

    // A resident without any monthly item gets the admission month, not one
    // counted from the year 1900.
    void firstAppendedMonthIsTheAdmissionMonth()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("王新"), "HT-7", 9999, 1, "2024-02-20");
        TFhandin_fee w(4, elder);
        QCOMPARE(w.grid->rowCount(), 0);
        w.appendMonth();
        QCOMPARE(items(w), QStringList{"入住月费用"});
        // The admission was on 2024-02-20, but the item starts on the first day of that month.
        QCOMPARE(DM.scalar("select start_date from elder_handin_fee where elder_id=:e", {{":e", elder}}).toString(),
                 QStringLiteral("2024-02-01"));
    }

    // The rows fix how the two amounts are read. An empty, blank, zero or negative due amount
    // counts as nothing to pay, while text such as "1.2.3" is reported as no amount at all. The
    // received amount may not be empty or above the due amount, so 100.01 against 100 fails by one
    // fen. The last row has valid amounts, so the missing items are the only reason left to stop.
    void checks_data()
    {
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("message");
        QTest::newRow("due 0") << true << "0" << "0" << "应收金额为零，不需要交费";
        QTest::newRow("due empty") << true << "" << "0" << "应收金额为零，不需要交费";
        QTest::newRow("due 0.00") << true << "0.00" << "0" << "应收金额为零，不需要交费";
        QTest::newRow("due blanks") << true << "  " << "0" << "应收金额为零，不需要交费";
        QTest::newRow("due negative") << true << "-5" << "0" << "应收金额为零，不需要交费";
        QTest::newRow("due two points") << true << "1.2.3" << "0" << "“1.2.3”不是有效的金额";
        QTest::newRow("received empty") << true << "100" << "" << "实收金额无效";
        QTest::newRow("received above due") << true << "100" << "100.01" << "实收金额无效";
        QTest::newRow("received two points") << true << "100" << "1..2" << "“1..2”不是有效的金额";
        QTest::newRow("no items") << false << "100" << "100" << "无交费项目";
    }
    void checks()
    {
        QFETCH(bool, withItems);
        QFETCH(QString, due);
        QFETCH(QString, received);
        QFETCH(QString, message);
        TestProgramDir dir;
        const qint64 elder = withItems ? Payer().elder : addElder(QStringLiteral("王新"), "HT-7", 9999, 1);
        TFhandin_fee w(2, elder);
        w.Edue->setText(due);
        w.Ereceived->setText(received);
        const QStringList before = snapshot(moneyTables());
        MessageLog log;
        w.btnSave->click();
        // Exactly one message is expected, which also shows that the window stopped before asking
        // the operator to confirm the save.
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(log.boxes.first().caption, QStringLiteral("提示"));
        QCOMPARE(snapshot(moneyTables()), before);
        QVERIFY(w.btnSave->isEnabled());
    }

    void answeringNoWritesNothing()
    {
        TestProgramDir dir;
        Payer p;
        TFhandin_fee w(2, p.elder);
        choose(w, p.deposit, 0);
        w.Ereceived->setText(QStringLiteral("1000"));
        const QStringList before = snapshot(moneyTables());
        MessageLog log;
        // The queued answer goes to the confirmation question. The saving tests queue nothing and
        // still get past that question, so a test that wants a refusal has to queue it before the
        // click.
        log.answers.enqueue(QMessageBox::No);
        w.btnSave->click();
        QCOMPARE(log.texts(), QStringList{"确定要交费保存吗?"});
        QCOMPARE(log.boxes.first().icon, QMessageBox::Question);
        QCOMPARE(snapshot(moneyTables()), before);
    }

    // Paid items move with the means of payment, waived and on-account ones
    // stay with their flag, and the receipt lists the items marked for printing.
    void savingMovesThePaidItems()
    {
        TestProgramDir dir;
        Payer p;
        TFhandin_fee w(2, p.elder);
        // The five items cover the possible outcomes: two paid, one waived, one on account and the
        // special item left undecided. Only the paid ones enter the due amount, 129.03 + 1000 =
        // 1129.03.
        choose(w, p.month, 0);
        choose(w, p.deposit, 0);
        choose(w, p.goods, 1);
        choose(w, p.phase, 2);
        // The print mark is separate from the decision. The waived goods are ticked and must
        // appear on the receipt, while the item on account is not ticked and must be missing from
        // it.
        for (qint64 id : {p.month, p.deposit, p.goods})
            tickLine(w.grid, w.rowOf(id), TFhandin_fee::ColPrint, true);
        editLine(w.grid, w.rowOf(p.goods), TFhandin_fee::ColRemark, QStringLiteral("院方承担"));
        QCOMPARE(w.Edue->text(), QStringLiteral("1129.03"));
        w.Ereceived->setText(QStringLiteral("1129.03"));
        w.rbCard->setChecked(true);
        MessageLog log;
        w.btnSave->click();
        QCOMPARE(log.texts(), (QStringList{"确定要交费保存吗?", "交费成功"}));
        QCOMPARE(w.findChildren<QTableView *>().size(), 1);
        QVERIFY(!w.btnSave->isEnabled());
        for (QPushButton *b : {w.btnDesign, w.btnPreview, w.btnPrint, w.btnPrintNow})
            QVERIFY(b->isEnabled());

        const auto paid = DM.rows("select fee_item,fee_sum,cash_type,input_id,elder_name,con_code,start_date from "
                                  "elder_handin_all where elder_id=:e order by id",
                                  {{":e", p.elder}});
        // The two paid items are moved, not copied: they appear here and three of the original
        // five stay in elder_handin_fee. Card payment is stored as cash_type 1 and must leave
        // elder_bank without a row.
        QCOMPARE(paid.size(), 2);
        QCOMPARE(paid[0].value("fee_item").toString(), QStringLiteral("入住月费用"));
        QCOMPARE(Money::fromSql(paid[0].value("fee_sum")), Money::fromFen(12903));
        QCOMPARE(paid[0].value("start_date").toString(), QStringLiteral("2024-03-30"));
        QCOMPARE(paid[1].value("fee_item").toString(), QStringLiteral("押金"));
        for (const auto &r : paid) {
            QCOMPARE(r.value("cash_type").toInt(), 1);
            QCOMPARE(r.value("input_id").toInt(), 1);
            QCOMPARE(r.value("con_code").toString(), QStringLiteral("HT-2"));
        }
        QCOMPARE(count("select count(*) from elder_handin_fee where elder_id=:e", p.elder), 3);
        QCOMPARE(stored(p.goods, "hand_flag").toInt(), 1);
        QCOMPARE(stored(p.goods, "remark").toString(), QStringLiteral("院方承担"));
        QCOMPARE(stored(p.phase, "hand_flag").toInt(), 2);
        QVERIFY(stored(p.special, "hand_flag").isNull());
        QCOMPARE(count("select count(*) from elder_bank where elder_id=:e", p.elder), 0);

        // The receipt is read before the window is closed. Table 0 holds the item lines and table
        // 1 the single line about the resident; in both, row 0 is the header.
        const QList<ardvale::PrintTable> tables = w.printTables();
        QCOMPARE(tables.size(), 2);
        QCOMPARE(tables.at(1).name, QStringLiteral("基本信息"));
        QCOMPARE(tableCells(tables.at(1)),
                 (QList<QStringList>{{"老人姓名", "合同号", "应收金额", "实收金额", "收款人", "大写"},
                                     {"李入住", "HT-2", "1129.03", "1129.03", "系统管理员", "壹仟壹佰贰拾玖元零叁分"}}));
        QCOMPARE(tables.at(0).name, QStringLiteral("打印单"));
        QCOMPARE(tableCells(tables.at(0)), (QList<QStringList>{{"序号", "交费项目", "交费金额", "交费状态", "备注"},
                                                         {"1", "入住月费用", "129.03", "交付", ""},
                                                         {"2", "押金", "1000", "交付", ""},
                                                         {"3", "生活用品", "120.50", "免除", "院方承担"}}));
        // Closing clears the print marks; the waived item is listed again with its flag.
        w.btnCancel->click();
        QCOMPARE(count("select count(*) from elder_handin_fee where elder_id=:e and print_flag<>0", p.elder), 0);
        // A second window reads the tables afresh, so it proves that the flags were stored. The
        // item never decided comes back with a blank status.
        TFhandin_fee again(2, p.elder);
        QCOMPARE(items(again), (QStringList{"生活用品", "阶段护理", "鼻饲"}));
        QCOMPARE(shownColumn(again.grid, TFhandin_fee::ColFlag), (QStringList{"免除", "挂账", ""}));
    }

    // The initial-fee entry lists its own kind but pays every item of the
    // resident marked "交付", and its receipt lists every marked item.
    void narrowEntryMovesEveryPaidItem()
    {
        TestProgramDir dir;
        Payer p;
        // The phase item is marked paid and for printing directly in the table, because mode 1
        // does not list it and the test could not switch it in the grid.
        DM.execute("update elder_handin_fee set hand_flag=0, print_flag=1 where id=:id", {{":id", p.phase}});
        TFhandin_fee w(1, p.elder);
        choose(w, p.deposit, 0);
        // Less than the due 1000 is accepted. The due amount contains the deposit alone, although
        // the 300 yuan phase item is paid by the same save.
        w.Ereceived->setText(QStringLiteral("800"));
        MessageLog log;
        w.btnSave->click();
        QCOMPARE(log.lastText(), QStringLiteral("交费成功"));
        QCOMPARE(count("select count(*) from elder_handin_all where elder_id=:e", p.elder), 2);
        const QList<ardvale::PrintTable> tables = w.printTables();
        // One header row and one item: the phase item carries a print mark, and the deposit was
        // paid without being ticked.
        QCOMPARE(tableCells(tables.at(0)).size(), 2);
        QCOMPARE(tables.at(0).cell(0, 1), QStringLiteral("交费项目"));
        QCOMPARE(tables.at(0).cell(1, 1), QStringLiteral("阶段护理"));
        QCOMPARE(tableCells(tables.at(1))[1].mid(2, 3), (QStringList{"1000", "800", "系统管理员"}));
    }

    // From the elder bank: the movement keeps the due and the received
    // amount, and the balance falls by the received amount only.
    void payingFromTheBank()
    {
        TestProgramDir dir;
        Payer p;
        ElderBankStore::book(p.elder, BankMoveKind::Deposit, Money::fromYuan(300));
        TFhandin_fee w(1, p.elder);
        choose(w, p.deposit, 0);
        w.Ereceived->setText(QStringLiteral("900"));
        w.rbBank->setChecked(true);
        MessageLog log;
        w.btnSave->click();
        QCOMPARE(log.lastText(), QStringLiteral("交费成功"));
        // 300 in the bank less the 900 received gives -600, so a payment may overdraw the balance.
        // Using the due 1000 would give -700.
        QCOMPARE(ElderBankStore::balance(p.elder), Money::fromYuan(-600));
        QCOMPARE(w.Ebalance->text(), QStringLiteral("-600"));
        // The deposit booked at the start is also a row in elder_bank, so the newest row is taken
        // to get the movement of this payment.
        const auto row = DM.rows("select fee_sum,real_fee,hand_flag,cash_type,else_fee,input_id from elder_bank "
                                 "where elder_id=:e order by id desc limit 1",
                                 {{":e", p.elder}})
                             .first();
        QCOMPARE(Money::fromSql(row.value("fee_sum")), Money::fromYuan(1000));
        QCOMPARE(Money::fromSql(row.value("real_fee")), Money::fromYuan(900));
        QCOMPARE(row.value("hand_flag").toInt(), 0);
        QCOMPARE(row.value("cash_type").toInt(), 2);
        QCOMPARE(row.value("input_id").toInt(), 1);
        QCOMPARE(DM.scalar("select cash_type from elder_handin_all where elder_id=:e", {{":e", p.elder}}).toInt(), 2);
    }

    // A payment the store refuses writes nothing and takes no money: the
    // window shows the store's words in a warning box and can save again.
    // An item deleted meanwhile refuses the whole payment; so does a bank
    // payment that would take the balance past the money range.
    void refusedPaymentWritesNothing_data()
    {
        QTest::addColumn<bool>("fromBank");
        QTest::addColumn<QString>("message");
        QTest::newRow("item deleted meanwhile")
            << false << "有1个交费项目已被其他程序交费或删除，本次交费没有保存，没有收取任何费用。\n"
                        "请关闭交费窗口后重新打开，再按最新的项目交费。";
        QTest::newRow("bank balance out of range") << true << "余款将超出金额范围，没有保存";
    }
    void refusedPaymentWritesNothing()
    {
        QFETCH(bool, fromBank);
        QFETCH(QString, message);
        TestProgramDir dir;
        Payer p;
        // A balance 1 yuan above the lowest the money range holds.
        ElderBankStore::book(p.elder, BankMoveKind::Withdrawal, Money::fromFen(Money::MaxFen - 100));
        TFhandin_fee w(2, p.elder);
        choose(w, p.deposit, 0);
        choose(w, p.goods, 1);
        w.Ereceived->setText(QStringLiteral("1000"));
        w.rbBank->setChecked(fromBank);
        // Deleted after the window has loaded its list and before the snapshot. The window still
        // holds the item, and the deletion itself does not count as a change. The item is only
        // waived, yet its absence must stop the paid deposit too.
        if (!fromBank)
            DM.execute("delete from elder_handin_fee where id=:id", {{":id", p.goods}});
        const QStringList before = snapshot(moneyTables());
        MessageLog log;
        w.btnSave->click();
        QCOMPARE(log.texts(), (QStringList{"确定要交费保存吗?", message}));
        QCOMPARE(log.boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(log.boxes.last().caption, QStringLiteral("提示"));
        QCOMPARE(snapshot(moneyTables()), before);
        // The bank row starts at 100 - MaxFen fen, and taking 1000 yuan, or 100000 fen, would go
        // below -MaxFen. Both rows must end on the starting balance.
        QCOMPARE(ElderBankStore::balance(p.elder), Money::fromFen(100 - Money::MaxFen));
        QVERIFY(w.btnSave->isEnabled());
        QVERIFY(!w.btnPrint->isEnabled());
        QVERIFY(w.receipt().items.isEmpty());
    }

    // Amounts past the money range never reach the tables: the store refuses
    // them before its transaction, naming the amount, with no receipt.
    void storeRefusesAmountsOutOfRange_data()
    {
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // The values are fen. The columns are declared as qint64 and Qt checks the type of what is
        // streamed into them, so the small literals need the explicit cast; a plain int would fail
        // the row.
        QTest::newRow("due past the range") << Money::MaxFen + 1 << qint64(100) << "“应收金额”超出范围，交费没有保存" << "应收金额";
        QTest::newRow("due negative") << qint64(-1) << qint64(0) << "“应收金额”超出范围，交费没有保存" << "应收金额";
        QTest::newRow("received past the range") << qint64(100) << Money::MaxFen + 1 << "“实收”超出范围，交费没有保存" << "实收";
        QTest::newRow("received negative") << qint64(100) << qint64(-1) << "“实收”超出范围，交费没有保存" << "实收";
    }
    void storeRefusesAmountsOutOfRange()
    {
        QFETCH(qint64, due);
        QFETCH(qint64, received);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestProgramDir dir;
        Payer p;
        // The payment is built by hand and given to FeeStore directly, since the window's own
        // checks would stop a negative due amount or a received amount above the due one before
        // the store saw them.
        FeePayment pay;
        pay.elderId = p.elder;
        pay.elderName = QStringLiteral("李入住");
        pay.due = Money::fromFen(due);
        pay.received = Money::fromFen(received);
        pay.decisions = {FeeDecision{p.deposit, 0, {}, true}};
        const QStringList before = snapshot(moneyTables());
        const FeePaid paid = FeeStore::pay(pay, QStringLiteral("系统管理员"));
        QVERIFY(paid.result.isRefused());
        QCOMPARE(paid.result.message(), message);
        // The refusal also carries the name of the field, so a caller can tell the due amount from
        // the received one without parsing the message.
        QCOMPARE(paid.result.field(), field);
        QVERIFY(paid.receipt.items.isEmpty());
        QVERIFY(paid.receipt.info.isEmpty());
        QCOMPARE(snapshot(moneyTables()), before);
    }

    // A failure at the save's last statement leaves every table as it was,
    // the bank balance included; the window says so and the save repeats.
    void failedSaveWritesNothing()
    {
        TestProgramDir dir;
        Payer p;
        ElderBankStore::book(p.elder, BankMoveKind::Deposit, Money::fromYuan(2000));
        TFhandin_fee w(2, p.elder);
        choose(w, p.deposit, 0);
        choose(w, p.goods, 1);
        tickLine(w.grid, w.rowOf(p.deposit), TFhandin_fee::ColPrint, true);
        w.Ereceived->setText(QStringLiteral("1000"));
        w.rbBank->setChecked(true);
        const QStringList before = snapshot(moneyTables());
        // The hook sees the statement text, and throwing from it makes the delete fail as a
        // database error would. By then the save has other writes behind it, and the snapshot
        // shows whether they were undone. The match is on the start of the SQL, so rewording that
        // delete in the store would stop this test from causing a failure.
        DM.setStatementHook([](const QString &sql) {
            if (sql.startsWith(QStringLiteral("delete from elder_handin_fee")))
                throw DbError(QStringLiteral("disk I/O error"));
        });
        {
            MessageLog log;
            w.btnSave->click();
            // Two boxes: the confirmation question and then the error, which must both say that
            // nothing was written and pass on the database's own words.
            QCOMPARE(log.boxes.size(), 2);
            QVERIFY(log.lastText().contains(QStringLiteral("没有写入任何数据")));
            QVERIFY(log.lastText().contains(QStringLiteral("disk I/O error")));
        }
        QCOMPARE(snapshot(moneyTables()), before);
        QCOMPARE(ElderBankStore::balance(p.elder), Money::fromYuan(2000));
        QVERIFY(w.btnSave->isEnabled());
        QVERIFY(!w.btnPreview->isEnabled());

        // Without removing the hook the second save would fail at the same delete.
        DM.setStatementHook({});
        MessageLog log;
        w.btnSave->click();
        QCOMPARE(log.lastText(), QStringLiteral("交费成功"));
        QCOMPARE(ElderBankStore::balance(p.elder), Money::fromYuan(1000));
        QCOMPARE(count("select count(*) from elder_handin_all where elder_id=:e", p.elder), 1);
        // One row from the deposit and one from the successful payment. A third would mean that
        // the failed attempt had left its movement behind.
        QCOMPARE(count("select count(*) from elder_bank where elder_id=:e", p.elder), 2);
        QCOMPARE(stored(p.goods, "hand_flag").toInt(), 1);
    }

    // Amounts stored past the money range (a file written by another tool)
    // are read without overflowing the money type: nothing wraps into a
    // negative total, and a month is not appended from such a monthly fee.
    void storedAmountsOutOfRangeReadSafely()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("李入住"), "HT-2", 9999, 1, "2024-03-30");
        // 92233720368547759 yuan is 9223372036854775900 fen, just past the largest 64-bit value of
        // 9223372036854775807. It is the smallest whole number of yuan that no longer fits, so an
        // unchecked conversion would wrap.
        DM.execute("update elder_base_info set month_fee=92233720368547759 where id=:e", {{":e", elder}});
        addItem(elder, 0, QStringLiteral("入住月费用"), 10000, QVariant(), QStringLiteral("2024-03-01"));
        const qint64 huge = addItem(elder, 0, QStringLiteral("入住月费用"), 0, QVariant(), QStringLiteral("2024-02-01"));
        DM.execute("update elder_handin_fee set fee_sum=92233720368547759 where id=:id", {{":id", huge}});
        TFhandin_fee w(4, elder);
        QCOMPARE(w.grid->rowCount(), 2);
        // Only the normal item of 10000 fen adds to the total; the oversized one is still listed
        // as a row but contributes nothing.
        QCOMPARE(w.Etotal->text(), QStringLiteral("100"));
        const QStringList before = snapshot(moneyTables());
        MessageLog log;
        click([&] { w.btnAppend->click(); });
        QVERIFY2(log.lastText().contains(QStringLiteral("“月费用”超出金额范围")), qPrintable(log.lastText()));
        QCOMPARE(snapshot(moneyTables()), before);
        QCOMPARE(w.grid->rowCount(), 2);
    }

    // Any payment of a special-care item marks its service paid: the
    // special-care entry and "入住交费", which lists every kind. Paid and
    // waived items count, items on account do not.
    void specialCareServicesMarkedPaid_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("特殊护理交费") << 6;
        QTest::newRow("入住交费") << 2;
    }
    void specialCareServicesMarkedPaid()
    {
        QFETCH(int, mode);
        TestProgramDir dir;
        Payer p;
        // Three services start with valid_flag 0 and are tied through spec_id to a paid, a waived
        // and an on-account item in turn. Giving each outcome its own service lets the final
        // checks tell them apart.
        const qint64 s1 = DM.insert("insert into elder_spec_service(elder_id,valid_flag) values(:e,0)", {{":e", p.elder}});
        const qint64 s2 = DM.insert("insert into elder_spec_service(elder_id,valid_flag) values(:e,0)", {{":e", p.elder}});
        const qint64 s3 = DM.insert("insert into elder_spec_service(elder_id,valid_flag) values(:e,0)", {{":e", p.elder}});
        DM.execute("update elder_handin_fee set spec_id=:s where id=:id", {{":s", s1}, {":id", p.special}});
        const qint64 waived = addItem(p.elder, 2, QStringLiteral("陪护"), 5000);
        const qint64 onAccount = addItem(p.elder, 2, QStringLiteral("理发"), 1000);
        DM.execute("update elder_handin_fee set spec_id=:s where id=:id", {{":s", s2}, {":id", waived}});
        DM.execute("update elder_handin_fee set spec_id=:s where id=:id", {{":s", s3}, {":id", onAccount}});
        TFhandin_fee w(mode, p.elder);
        choose(w, p.special, 0);
        choose(w, waived, 1);
        choose(w, onAccount, 2);
        w.Ereceived->setText(QStringLiteral("80"));
        MessageLog log;
        w.btnSave->click();
        QCOMPARE(log.lastText(), QStringLiteral("交费成功"));
        auto valid = [](qint64 id) {
            return DM.scalar("select valid_flag from elder_spec_service where id=:id", {{":id", id}}).toInt();
        };
        QCOMPARE(valid(s1), 1);
        QCOMPARE(valid(s2), 1);
        // An item on account is still owed, so its service keeps the flag it had.
        QCOMPARE(valid(s3), 0);
    }
};

// A Q_OBJECT class declared in a .cpp file needs its moc output included in that same file, after
// the class; without the include below, the test's meta-object code would be missing at link time.
ARDVALE_TEST_MAIN(TestFeePayment)
#include "test_fee_payment.moc"
