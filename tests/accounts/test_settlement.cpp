// The move-out settlement and the list of a saved settlement, driven through
// the real windows: the drafts drawn, the actions per item and the amount to
// refund, appending a month, the save with its bank row, and what the save
// re-reads before it writes.
#include "AccountsTestUtil.h"
#include "WindowLooks.h"
#include "accounts/Settlement.h"
#include "residents/ResidentList.h"
#include "shell/WindowRegistry.h"
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The tables a settlement might touch, for the snapshots before and after a save that must write
// nothing. The drafts' table is added to the usual money tables.
QStringList backTables()
{
    return at::moneyTables() << QStringLiteral("elder_handin_back");
}

// Inserts a payment in whole yuan, with the same amount as sum and as cycle fee. An empty date is
// stored as NULL, which makes the item one that cannot be refunded in part. Name and contract are
// fixed, even for the neighbour's row, so rows are told apart by elder_id alone.
qint64 paidItem(qint64 elder, int type, const QString &item, qint64 yuan, const QString &start = {},
                const QString &end = {})
{
    return DM.insert("insert into elder_handin_all(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,start_date,"
                     "end_date,cycle_fee,cash_type,input_id,remark) values(:e,'郑退住','HT-7',:t,:i,:s,:sd,:ed,:s,0,1,'')",
                     {{":e", elder}, {":t", type}, {":i", item}, {":s", Money::fromYuan(yuan).toSql()},
                      {":sd", start.isEmpty() ? QVariant() : QVariant(start)},
                      {":ed", end.isEmpty() ? QVariant() : QVariant(end)}});
}

// The outstanding counterpart of paidItem. The flag is 1 for waived, 2 for on account, and a null
// QVariant for an item nobody has decided on yet.
qint64 dueItem(qint64 elder, int type, const QString &item, qint64 yuan, const QVariant &flag, const QString &start = {},
               const QString &end = {})
{
    return DM.insert("insert into elder_handin_fee(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,hand_flag,"
                     "start_date,end_date,cycle_fee,remark,input_id) values(:e,'郑退住','HT-7',:t,:i,:s,:f,:sd,:ed,:s,'',1)",
                     {{":e", elder}, {":t", type}, {":i", item}, {":s", Money::fromYuan(yuan).toSql()}, {":f", flag},
                      {":sd", start.isEmpty() ? QVariant() : QVariant(start)},
                      {":ed", end.isEmpty() ? QVariant() : QVariant(end)}});
}

// A resident who moved out in March 2026 with 200 in the bank; the clock
// stands at 15 March 2026, 10:00.
struct Leaver
{
    qint64 elder, neighbour;
    qint64 march, deposit, oldMonth, trial;         // paid
    qint64 waivedMarch, onAccount, undecided;      // outstanding
    Leaver()
    {
        elder = rt::addElder(QStringLiteral("郑退住"), "HT-7", 0, 2, "2025-06-01");
        neighbour = rt::addElder(QStringLiteral("王在住"), "HT-8", 0, 1, "2025-06-01");
        // The opening balance. Amounts to refund in this class start from these 200: with 1500
        // refunded the window must show 1700.
        ElderBankStore::book(elder, BankMoveKind::Deposit, Money::fromYuan(200));
        // Covers the current month, so it can still be refunded, in whole or by days.
        march = paidItem(elder, 0, QStringLiteral("入住月费用"), 1500, "2026-03-01", "2026-03-31 23:59:59.999");
        deposit = paidItem(elder, 1, QStringLiteral("押金"), 3000);
        // Ended before March began, so the settlement must leave it out, as it must the trial stay
        // below.
        oldMonth = paidItem(elder, 0, QStringLiteral("二月月费"), 1500, "2026-02-01", "2026-02-28 23:59:59.999");
        trial = paidItem(elder, 5, QStringLiteral("试住交费"), 350, "2025-05-20", "2025-05-31");
        // Waived, but with the same sum and dates as the paid March, so a partial deduction can be
        // tried on it.
        waivedMarch = dueItem(elder, 3, QStringLiteral("阶段护理"), 1500, 1, "2026-03-01", "2026-03-31 23:59:59.999");
        onAccount = dueItem(elder, 2, QStringLiteral("鼻饲"), 80, 2);
        // The null flag allows neither refund nor deduction.
        undecided = dueItem(elder, 1, QStringLiteral("生活用品"), 120, QVariant());
        // The neighbour's two items exist only to show up if a query forgets to filter by
        // resident.
        dueItem(neighbour, 1, QStringLiteral("邻居押金"), 999, 2);
        paidItem(neighbour, 1, QStringLiteral("邻居押金"), 999);
    }
};

// Finds the first row with this item, or -1. Callers ask again after a sort, since a row number
// taken earlier may then point at another item.
int rowOfItem(const TFback_fee &w, const QString &item)
{
    for (int r = 0; r < w.grid->rowCount(); ++r)
        if (w.grid->text(r, TFback_fee::ColItem) == item)
            return r;
    return -1;
}

// A failed check here marks the test as failed but returns only from this helper, so the caller
// carries on.
void choose(TFback_fee &w, const QString &item, int action)
{
    const int row = rowOfItem(w, item);
    QVERIFY2(row >= 0, qPrintable(item));
    w.chooseAction(row, action);
}

// Counts the resident's rows that still have delete_flag 0. A save turns the flag to 1, so this is
// 0 both after a settlement and after closing the window.
int drafts(qint64 elder)
{
    return DM.scalar("select count(*) from elder_handin_back where elder_id=:e and delete_flag=0", {{":e", elder}}).toInt();
}
} // namespace

// Most tests create a program directory, then a Leaver, then the window, which writes its drafts
// into elder_handin_back as it is built. Actions change those drafts and the amount to refund; the
// save turns them into a settlement with its bank row, and closing without a save deletes them.
class TestSettlement : public QObject
{
    Q_OBJECT
private slots:
    // The partial refunds depend on the time of day as well as the date, so the clock is fixed to
    // the hour.
    void init()
    {
        rt::logInOperator();
        Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    }
    // The statement hook is cleared too, so that a hook left behind by a test that stopped early
    // cannot break statements in the next one.
    void cleanup()
    {
        Clock::setFixed({});
        DM.setStatementHook({});
    }

    // The window draws the outstanding items and the paid ones still
    // refundable: never the trial stay (paid, among the paid items only),
    // never a month that ended before this one, never another resident's.
    // Drafts an interrupted settlement left are cleared, so no item shows twice.
    void drawsTheItemsOnce()
    {
        TestProgramDir dir;
        Leaver l;
        // Outstanding items come first, then the paid ones.
        const QStringList expected{"阶段护理", "鼻饲", "生活用品", "入住月费用", "押金"};
        {
            // The inner scope destroys the window without a click on its close button. The five
            // drafts stay behind on purpose, as an interrupted settlement leaves them.
            TFback_fee first(l.elder);
            QCOMPARE(shownColumn(first.grid, TFback_fee::ColItem), expected);
            QCOMPARE(drafts(l.elder), 5);
            // The window went away without closing (a crash, the power cut).
        }
        QCOMPARE(drafts(l.elder), 5);
        TFback_fee w(l.elder);
        QCOMPARE(shownColumn(w.grid, TFback_fee::ColItem), expected);
        // Still five and not ten: the second window removed the old drafts before writing its own.
        QCOMPARE(drafts(l.elder), 5);
        QCOMPARE(shownColumn(w.grid, TFback_fee::ColType),
                 (QStringList{"阶段性费用", "特殊费用", "初始费用", "入住费用", "初始费用"}));
        // The blank third status is the undecided item, whose flag is NULL.
        QCOMPARE(shownColumn(w.grid, TFback_fee::ColStatus), (QStringList{"免除", "挂账", "", "交付", "交付"}));
        QCOMPARE(shownColumn(w.grid, TFback_fee::ColAction), (QStringList{"", "", "", "", ""}));
        QCOMPARE(w.Econtract->text(), QStringLiteral("HT-7"));
        QCOMPARE(w.Ename->text(), QStringLiteral("郑退住"));
        // With no action chosen the amount to refund is just the balance of 200.
        QCOMPARE(w.Edue->text(), QStringLiteral("200"));
        QCOMPARE(w.Epaid->text(), QStringLiteral("0"));
        QCOMPARE(w.Ebalance->text(), QStringLiteral("200"));
        // 1500 + 80 + 120 + 1500 + 3000 = 6200, the sum of the five items drawn. February, the
        // trial stay and the neighbour's 999 are not in it.
        QCOMPARE(w.grid->footerText(TFback_fee::ColSum), QStringLiteral("6200"));
        QCOMPARE(DM.scalar("select count(*) from elder_handin_back where elder_id<>:e", {{":e", l.elder}}).toInt(), 0);
        // Closing drops the drafts; nothing else changes.
        w.btnCancel->click();
        QCOMPARE(drafts(l.elder), 0);
    }

    // The amount to refund is the balance plus the refunds as they stand.
    // Each case chooses actions on one row in turn.
    void actions_data()
    {
        // The due column can be worked out for each row as 200 plus the refund, where a deduction
        // counts as a negative refund: 200 + 1500 = 1700, 200 - 80 = 120.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QString>("shown");   // the action the row shows at the end
        QTest::addColumn<QString>("backFee"); // the row's refund
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("message");
        using A = SettleAction::Value;
        QTest::newRow("全部退 a paid month") << "入住月费用" << QList<int>{A::RefundAll} << "全部退" << "1500.00" << "1700" << "";
        QTest::newRow("全部退, 不退, 全部退 counts once")
            << "入住月费用" << QList<int>{A::RefundAll, A::Keep, A::RefundAll} << "全部退" << "1500.00" << "1700" << "";
        QTest::newRow("不退 takes the refund back")
            << "入住月费用" << QList<int>{A::RefundAll, A::Keep} << "不退" << "0.00" << "200" << "";
        // 200 + 843 = 1043. A partial refund comes out in whole yuan.
        QTest::newRow("部分退 the days after today")
            << "入住月费用" << QList<int>{A::RefundPart} << "部分退" << "843.00" << "1043" << "";
        QTest::newRow("部分退 then 全部退") << "入住月费用" << QList<int>{A::RefundPart, A::RefundAll} << "全部退"
                                           << "1500.00" << "1700" << "";
        // The waived item has the same 1500 and the same month as the paid one, yet its part is
        // 750 against 843, so neither can be checked as 1500 less the other. The amount falls
        // below zero: 200 - 750 = -550.
        QTest::newRow("部分扣 the days up to today")
            << "阶段护理" << QList<int>{A::DeductPart} << "部分扣" << "-750.00" << "-550" << "";
        QTest::newRow("全部扣 an item on account") << "鼻饲" << QList<int>{A::DeductAll} << "全部扣" << "-80.00" << "120" << "";
        // A deduction is meant for what was not paid. On a paid item it is ignored without a
        // message, and the action cell stays blank.
        QTest::newRow("全部扣 on a paid item changes nothing")
            << "入住月费用" << QList<int>{A::DeductAll} << "" << "0.00" << "200" << "";
        // A refused action also leaves the earlier choice and its refund alone, rather than
        // clearing them.
        QTest::newRow("全部扣 after 全部退 keeps the refund")
            << "入住月费用" << QList<int>{A::RefundAll, A::DeductAll} << "全部退" << "1500.00" << "1700" << "";
        QTest::newRow("全部退 on a waived item changes nothing")
            << "阶段护理" << QList<int>{A::RefundAll} << "" << "0.00" << "200" << "";
        QTest::newRow("an undecided item is neither refunded")
            << "生活用品" << QList<int>{A::RefundAll} << "" << "0.00" << "200" << "";
        QTest::newRow("nor deducted") << "生活用品" << QList<int>{A::DeductAll} << "" << "0.00" << "200" << "";
        // Without a start and an end there are no days to count, so the action is refused, this
        // time with a message.
        QTest::newRow("部分退 without dates") << "押金" << QList<int>{A::RefundPart} << "" << "0.00" << "200" << "不能部分退";
        QTest::newRow("部分扣 without dates") << "鼻饲" << QList<int>{A::DeductPart} << "" << "0.00" << "200" << "不能部分扣";
    }
    void actions()
    {
        QFETCH(QString, item);
        QFETCH(QList<int>, actions);
        QFETCH(QString, shown);
        QFETCH(QString, backFee);
        QFETCH(QString, due);
        QFETCH(QString, message);
        TestProgramDir dir;
        Leaver l;
        TFback_fee w(l.elder);
        // The log is set up before the first action, since a refused partial action shows its
        // message at once.
        MessageLog log;
        for (int a : actions)
            choose(w, item, a);
        const int row = rowOfItem(w, item);
        QCOMPARE(w.grid->text(row, TFback_fee::ColAction), shown);
        // The refund is compared as Money text, which keeps two decimals, while the amount field
        // drops them for whole yuan. Hence 1500.00 here and 1700 there.
        QCOMPARE(w.grid->money(row, QStringLiteral("back_fee")).toString(), backFee);
        QCOMPARE(w.Edue->text(), due);
        // A row without a message demands that no box appeared at all.
        QCOMPARE(log.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The pick list of the "退款操作" column and a refund typed into
    // "退还金额" reach the same rules as the window's own calls.
    void gridEditsRunTheRules()
    {
        TestProgramDir dir;
        Leaver l;
        TFback_fee w(l.elder);
        const int month = rowOfItem(w, QStringLiteral("入住月费用"));
        const int deposit = rowOfItem(w, QStringLiteral("押金"));
        // The edit goes through the grid's own column, so the cell has to pass the choice on to
        // the same rule that chooseAction runs.
        QVERIFY(editLine(w.grid, month, TFback_fee::ColAction, int(SettleAction::RefundAll)));
        QCOMPARE(w.Edue->text(), QStringLiteral("1700"));
        // The edit itself is accepted, but the rule rejects it for a paid item, and the cell must
        // go back to 全部退.
        QVERIFY(editLine(w.grid, month, TFback_fee::ColAction, int(SettleAction::DeductAll)));
        QCOMPARE(w.grid->text(month, TFback_fee::ColAction), QStringLiteral("全部退"));
        QVERIFY(editLine(w.grid, deposit, TFback_fee::ColBackFee, QVariant::fromValue(Money::fromFen(250050))));
        // 200 + 1500 + 2500.50 = 4200.50: a typed refund counts just like one from an action.
        QCOMPARE(w.Edue->text(), QStringLiteral("4200.50"));
        // A title click sorts; the refunds stay with their rows.
        w.grid->titleClicked(TFback_fee::ColSum);
        // The row is looked up anew because month and deposit were taken before the sort. The
        // deduction then gives 4200.50 - 80 = 4120.50.
        w.chooseAction(rowOfItem(w, QStringLiteral("鼻饲")), SettleAction::DeductAll);
        QCOMPARE(w.Edue->text(), QStringLiteral("4120.50"));
        QCOMPARE(w.grid->money(rowOfItem(w, QStringLiteral("入住月费用")), QStringLiteral("back_fee")),
                 Money::fromYuan(1500));
    }

    // "追加月费用" appends the month after the latest monthly item, at the
    // resident's monthly fee; the actions already chosen stay; the month can
    // be deducted; closing without a save takes it away again.
    void appendedMonths()
    {
        TestProgramDir dir;
        Leaver l;
        TFback_fee w(l.elder);
        // Chosen before the months are appended, to show that appending keeps the action and its
        // refund.
        choose(w, QStringLiteral("入住月费用"), SettleAction::RefundAll);
        w.btnAppend->click();
        w.btnAppend->click();
        // Appended months go to the end of the grid. The latest monthly item is March, so the two
        // clicks give April and then May.
        const int april = w.grid->rowCount() - 2, may = w.grid->rowCount() - 1;
        QCOMPARE(w.grid->text(april, TFback_fee::ColStart), QStringLiteral("2026-04-01"));
        QCOMPARE(w.grid->text(april, TFback_fee::ColEnd), QStringLiteral("2026-04-30 23:59:59"));
        QCOMPARE(w.grid->text(may, TFback_fee::ColRemark), QStringLiteral("2026-05月份入住费"));
        // The new month costs 2000, the resident's current monthly fee, and not the 1500 of the
        // March item.
        QCOMPARE(w.grid->money(april, QStringLiteral("fee_sum")), Money::fromYuan(2000));
        QCOMPARE(w.grid->text(rowOfItem(w, QStringLiteral("入住月费用")), TFback_fee::ColAction), QStringLiteral("全部退"));
        // Appending alone does not change the amount; a month counts only once it is deducted.
        QCOMPARE(w.Edue->text(), QStringLiteral("1700"));
        w.chooseAction(april, SettleAction::DeductAll);
        // 1700 - 2000 = -300, so the resident would owe money.
        QCOMPARE(w.Edue->text(), QStringLiteral("-300"));
        // Flag 3 marks an appended month in the drafts, apart from the paid, waived and on-account
        // items.
        QCOMPARE(DM.scalar("select hand_flag from elder_handin_back where elder_id=:e and start_date='2026-04-01'",
                           {{":e", l.elder}}).toInt(), 3);
        // The five items drawn at first plus two appended months.
        QCOMPARE(drafts(l.elder), 7);
        w.btnCancel->click();
        QCOMPARE(drafts(l.elder), 0);
        QCOMPARE(DM.scalar("select count(*) from elder_handin_back").toInt(), 0);
    }

    // The settlement as the resident list's fee menu opens it: refused for a
    // resident still living here, then saved for one who moved out; the bank
    // row carries the amount to refund, the balance reads 0 from then on, the
    // rows are settled and listed, and a second settlement is refused.
    void settlesOnce()
    {
        TestProgramDir dir;
        Leaver l;
        MessageLog log;
        TFolder_manage list(TFolder_manage::Fees);
        // The menu action works on the list's current row, so the neighbour, who still lives here,
        // is made current first.
        list.grid()->setCurrentRow(at::rowOf(list.grid(), QStringLiteral("id"), l.neighbour));
        list.menuAction(QStringLiteral("退住结款"))->trigger();
        QCOMPARE(log.texts(), QStringList{"没办理退住手续，不能结算"});
        // Emptied so that the later comparison sees only the messages of the settlement itself.
        log.clear();

        const bool ran = runModal<TFback_fee>([&] { WindowRegistry::viewRecord(WindowKeys::moveOutSettlement(), l.elder, &list); },
                                  [&](TFback_fee *w) {
                                      QCOMPARE(w->windowTitle(), QStringLiteral("退住结算"));
                                      // The resident is shown, not typed: the focus starts on the amount.
                                      QTRY_COMPARE(w->focusWidget(), static_cast<QWidget *>(w->Edue));
                                      // Refund, take back, refund again: counted twice, the 1500
                                      // would give 3200 in place of 1700 before the deduction. The
                                      // query for 3200 after the save looks for exactly that.
                                      choose(*w, QStringLiteral("入住月费用"), SettleAction::RefundAll);
                                      choose(*w, QStringLiteral("入住月费用"), SettleAction::Keep);
                                      choose(*w, QStringLiteral("入住月费用"), SettleAction::RefundAll);
                                      choose(*w, QStringLiteral("鼻饲"), SettleAction::DeductAll);
                                      const int row = rowOfItem(*w, QStringLiteral("押金"));
                                      QVERIFY(editLine(w->grid, row, TFback_fee::ColRemark, QStringLiteral("押金原路退回")));
                                      // 200 + 1500 - 80 = 1620. The remark typed into the
                                      // deposit's row changes no amount.
                                      QCOMPARE(w->Edue->text(), QStringLiteral("1620"));
                                      w->Epaid->setText(QStringLiteral("1620"));
                                      w->btnSave->click();
                                      // The window stays open after the save, and the disabled
                                      // button keeps the same settlement from being written twice.
                                      QVERIFY(!w->btnSave->isEnabled());
                                      QCOMPARE(w->Ebalance->text(), QStringLiteral("0"));
                                      w->btnCancel->click();
                                  });
        QVERIFY(ran);
        QCOMPARE(log.texts(), (QStringList{"确定要结算保存吗?", "结算成功"}));
        // Ordered by id, the first row is the deposit of 200 and the second is the settlement.
        const auto bank = DM.rows("select fee_sum,real_fee,hand_flag,else_fee,elder_name,con_code from elder_bank "
                                  "where elder_id=:e order by id", {{":e", l.elder}});
        QCOMPARE(bank.size(), 2);
        QCOMPARE(Money::fromSql(bank[1].value(0)), Money::fromYuan(1620));
        QCOMPARE(Money::fromSql(bank[1].value(1)), Money::fromYuan(1620));
        QCOMPARE(bank[1].value(2).toInt(), 3);
        // The settlement leaves else_fee NULL, yet the store must report a balance of zero from
        // then on.
        QVERIFY(bank[1].isNull(3));
        QCOMPARE(bank[1].value(4).toString(), QStringLiteral("郑退住"));
        QCOMPARE(ElderBankStore::balance(l.elder), Money());
        QCOMPARE(DM.scalar("select count(*) from elder_bank where fee_sum=3200").toInt(), 0);
        // All five drafts are kept as the settled record, including those no action was chosen
        // for, so the close after the save may not delete them.
        QCOMPARE(DM.scalar("select count(*) from elder_handin_back where elder_id=:e and delete_flag=1",
                           {{":e", l.elder}}).toInt(), 5);
        QCOMPARE(drafts(l.elder), 0);
        QCOMPARE(DM.scalar("select content from sys_op_log where op_menu='退住结算'").toString(),
                 QStringLiteral("退住老人郑退住"));

        // The list of the saved settlement, as the moved-out list opens it.
        const bool listed = runModal<TFelder_balance>([&] { WindowRegistry::viewRecord(WindowKeys::settlement(), l.elder, &list); },
                                     [&](TFelder_balance *b) {
                                         QCOMPARE(b->windowTitle(), QStringLiteral("退住老人结算清单"));
                                         QCOMPARE(b->Edit1->text(), QStringLiteral("HT-7"));
                                         QCOMPARE(b->Edit2->text(), QStringLiteral("郑退住"));
                                         const ListGrid *g = b->grid;
                                         // Items without an action are listed too, so the list has
                                         // as many rows as the settlement window had.
                                         QCOMPARE(g->rowCount(), 5);
                                         const int month = at::rowOf(g, QStringLiteral("fee_item"), QStringLiteral("入住月费用"));
                                         const int special = at::rowOf(g, QStringLiteral("fee_item"), QStringLiteral("鼻饲"));
                                         const int deposit = at::rowOf(g, QStringLiteral("fee_item"), QStringLiteral("押金"));
                                         // The list has wording of its own: an action shown as 全部退
                                         // in the settlement window reads 全部退还 here.
                                         QCOMPARE(g->text(month, g->columnOf("back_flag")), QStringLiteral("全部退还"));
                                         QCOMPARE(g->text(month, g->columnOf("back_fee")), QStringLiteral("1500"));
                                         QCOMPARE(g->text(month, g->columnOf("fee_type")), QStringLiteral("入住费"));
                                         QCOMPARE(g->text(special, g->columnOf("back_flag")), QStringLiteral("全部扣"));
                                         // A deduction is stored as a negative refund.
                                         QCOMPARE(g->text(special, g->columnOf("back_fee")), QStringLiteral("-80"));
                                         QCOMPARE(g->text(special, g->columnOf("hand_flag")), QStringLiteral("挂账"));
                                         QCOMPARE(g->text(deposit, g->columnOf("remark")), QStringLiteral("押金原路退回"));
                                         QCOMPARE(g->text(deposit, g->columnOf("input_id")), QStringLiteral("系统管理员"));
                                         // The settlement date shows to the millisecond, whole.
                                         const QStringList cut = looks::cutCells(g->view());
                                         QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
                                         // The shown resident is passed by: the focus is on the list.
                                         QTRY_VERIFY(b->focusWidget() && !qobject_cast<QLineEdit *>(b->focusWidget()));
                                         b->btnOk->click();
                                     });
        QVERIFY(listed);

        log.clear();
        list.refresh();
        // Refused before any window opens, so there is no dialog to answer here, only the message.
        WindowRegistry::viewRecord(WindowKeys::moveOutSettlement(), l.elder, &list);
        QCOMPARE(log.texts(), QStringList{"已经结算过了，不能重复结算"});
    }

    // The demo home: 郑宝山's settlement lists his settled items, whose
    // refunds make up his settlement movement; 马秀英 moved out unsettled and
    // can be settled.
    void demoHome()
    {
        TestProgramDir dir;
        QVERIFY(dir.useDatabase(QStringLiteral(ARDVALE_DEMO_DB_DIR "/zadazu.mdb")));
        // The ids are looked up by contract number. A contract that is not there would give 0,
        // which the check below catches.
        const qint64 settled = DM.scalar("select id from elder_base_info where contract='HT2021005'").toLongLong();
        const qint64 open = DM.scalar("select id from elder_base_info where contract='HT2022008'").toLongLong();
        QVERIFY(settled > 0 && open > 0);
        const bool listed = runModal<TFelder_balance>([&] { WindowRegistry::viewRecord(WindowKeys::settlement(), settled); },
                                     [&](TFelder_balance *b) {
                                         QCOMPARE(b->Edit2->text(), QStringLiteral("郑宝山"));
                                         QCOMPARE(b->Edit3->text(), QStringLiteral("2024-02-18"));
                                         QCOMPARE(b->grid->rowCount(), 3);
                                         // Adds up the refunds of the listed rows, to be compared
                                         // with the amount booked in elder_bank under flag 3.
                                         Money sum;
                                         for (int r = 0; r < b->grid->rowCount(); ++r)
                                             sum += Money::fromSql(b->grid->value(r, QStringLiteral("back_fee")));
                                         QCOMPARE(sum, Money::fromSql(DM.scalar(
                                                           "select fee_sum from elder_bank where hand_flag=3 and elder_id=:e",
                                                           {{":e", settled}})));
                                         b->btnOk->click();
                                     });
        QVERIFY(listed);
        // openRefusal returns the reason why a settlement may not be opened, or an empty string
        // when it may.
        QCOMPARE(SettlementStore::openRefusal(settled), QStringLiteral("已经结算过了，不能重复结算"));
        QCOMPARE(SettlementStore::openRefusal(open), QString());
    }

    // A failure at the save's last statement leaves every table as it was
    // and the window as it was; the same save then goes through.
    void failedSaveWritesNothing()
    {
        TestProgramDir dir;
        Leaver l;
        TFback_fee w(l.elder);
        choose(w, QStringLiteral("入住月费用"), SettleAction::RefundPart);
        w.Epaid->setText(QStringLiteral("1000"));
        // Taken after the action was chosen, because choosing already writes to the drafts.
        const QStringList before = rt::snapshot(backTables());
        MessageLog log;
        {
            // The failure lasts only for this scope. The log entry is the save's last statement,
            // so everything written before it has to be rolled back.
            at::FailAt fail(QStringLiteral("insert into sys_op_log"));
            click([&] { w.save(); });
        }
        QVERIFY2(log.lastText().contains(QStringLiteral("没有写入任何数据")), qPrintable(log.lastText()));
        QCOMPARE(rt::snapshot(backTables()), before);
        // The button stays enabled and the amount stays at 1043, so the user can simply save
        // again.
        QVERIFY(w.btnSave->isEnabled());
        QCOMPARE(w.Edue->text(), QStringLiteral("1043"));
        log.clear();
        click([&] { w.save(); });
        QCOMPARE(log.lastText(), QStringLiteral("结算成功"));
        // The bank row carries the amount to refund, 200 + 843 = 1043, and not the 1000 typed as
        // paid.
        QCOMPARE(Money::fromSql(DM.scalar("select fee_sum from elder_bank where elder_id=:e and hand_flag=3",
                                          {{":e", l.elder}})), Money::fromYuan(1043));
        // Flag 2 in back_flag is the partial refund, stored with its 843.
        QCOMPARE(DM.scalar("select back_fee from elder_handin_back where elder_id=:e and back_flag=2",
                           {{":e", l.elder}}).toDouble(), 843.0);
    }

    // The save decides on what is on disk: a change since the window drew
    // its drafts refuses it with a message and writes nothing.
    void saveRereads_data()
    {
        // Each change is an SQL statement in which %1 is replaced by the resident's id.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // Dated in 2999, the row comes after any movement made under the fixed clock, so its
        // else_fee of 250 is the newest balance.
        QTest::newRow("deposit meanwhile")
            << "insert into elder_bank(elder_id,fee_sum,real_fee,hand_flag,else_fee,input_date) values(%1,50,50,2,250,"
               "'2999-01-01 00:00:00.000')"
            << "老人银行余额已由200变为250";
        // The item of type 2 was on account when it was drawn and now counts as paid.
        QTest::newRow("an item paid meanwhile") << "update elder_handin_fee set hand_flag=0 where elder_id=%1 and fee_type=2"
                                                << "费用项目已被其他程序改变";
        QTest::newRow("a paid item added meanwhile")
            << "insert into elder_handin_all(elder_id,fee_type,fee_item,fee_sum) values(%1,1,'床垫',300)"
            << "费用项目已被其他程序改变";
        QTest::newRow("settled meanwhile") << "insert into elder_bank(elder_id,fee_sum,real_fee,hand_flag) values(%1,9,9,3)"
                                           << "已经结算过了，不能重复结算";
        QTest::newRow("moved back in") << "update elder_base_info set instate=1 where id=%1" << "没办理退住手续，不能结算";
        // Shows that the save needs its drafts on disk and does not write them again from the
        // grid.
        QTest::newRow("drafts cleared by another window")
            << "delete from elder_handin_back where elder_id=%1" << "结算项目已被另一个结算窗口清除";
    }
    void saveRereads()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        TestProgramDir dir;
        Leaver l;
        TFback_fee w(l.elder);
        choose(w, QStringLiteral("入住月费用"), SettleAction::RefundAll);
        // Changes the database behind the open window, after the drafts were written and an action
        // was chosen.
        DM.execute(change.arg(l.elder));
        // Taken after the change, so a difference later on can only come from the save.
        const QStringList before = rt::snapshot(backTables());
        MessageLog log;
        click([&] { w.save(); });
        // Two boxes, the question and then the refusal: the data is checked again only after the
        // user has confirmed.
        QCOMPARE(log.boxes.size(), 2);
        QVERIFY2(log.lastText().contains(message), qPrintable(log.lastText()));
        QCOMPARE(rt::snapshot(backTables()), before);
        QVERIFY(w.btnSave->isEnabled());
    }

    // Amounts that do not read as money stop the save before its question.
    void amountsMustBeMoney_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("message");
        QTest::newRow("due") << "12.5.1" << "0" << "“12.5.1”不是有效的金额";
        // An empty amount is refused and not read as zero.
        QTest::newRow("paid empty") << "200" << "" << "“”不是有效的金额";
        // Money has two decimals at most; a third one is refused, not rounded away.
        QTest::newRow("paid three decimals") << "200" << "1.005" << "“1.005”不是有效的金额";
    }
    void amountsMustBeMoney()
    {
        QFETCH(QString, due);
        QFETCH(QString, paid);
        QFETCH(QString, message);
        TestProgramDir dir;
        Leaver l;
        TFback_fee w(l.elder);
        w.Edue->setText(due);
        w.Epaid->setText(paid);
        const QStringList before = rt::snapshot(backTables());
        MessageLog log;
        w.btnSave->click();
        // Exactly one message means the question was never asked, so the amounts are read before
        // it.
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(rt::snapshot(backTables()), before);
    }

    // The whole days of the partial actions: the fraction dropped, halves of
    // a yuan to the even neighbour, a part outside the item none.
    void partialAmounts_data()
    {
        QTest::addColumn<qint64>("fen");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("expectedFen");
        const QDateTime mid(QDate(2026, 3, 15), QTime(10, 0));
        // The same case as in the window test above, 1500 giving 843, here without window or
        // database.
        QTest::newRow("refund 1500 on 15 March") << qint64(150000) << mid << int(SettleAction::RefundPart) << qint64(84300);
        QTest::newRow("deduct 1500 on 15 March") << qint64(150000) << mid << int(SettleAction::DeductPart) << qint64(-75000);
        // Halves go to the even yuan: 1500.50 counts as 1500 and gives 843 again, while 1501.50
        // counts as 1502 and gives 844.
        QTest::newRow("1500.50 rounds to 1500") << qint64(150050) << mid << int(SettleAction::RefundPart) << qint64(84300);
        QTest::newRow("1501.50 rounds to 1502") << qint64(150150) << mid << int(SettleAction::RefundPart) << qint64(84400);
        // On 2 April nothing of March is left to refund, and on 20 February none of it has been
        // used. The result is zero in both cases, not an amount with the wrong sign.
        QTest::newRow("refund after the end") << qint64(150000) << QDateTime(QDate(2026, 4, 2), QTime(8, 0))
                                              << int(SettleAction::RefundPart) << qint64(0);
        QTest::newRow("deduct before the start") << qint64(150000) << QDateTime(QDate(2026, 2, 20), QTime(8, 0))
                                                 << int(SettleAction::DeductPart) << qint64(0);
    }
    void partialAmounts()
    {
        QFETCH(qint64, fen);
        QFETCH(QDateTime, now);
        QFETCH(int, action);
        QFETCH(qint64, expectedFen);
        // The item is filled in by hand and the time is passed as an argument, so the fixed clock
        // plays no part in the result.
        SettlementItem it;
        it.sum = Money::fromFen(fen);
        // The status has to suit the action, since refunds apply to paid items, status 0, and
        // deductions to unpaid ones. Status 3 is the appended month.
        it.status = action == SettleAction::RefundPart ? 0 : 3;
        it.startDate = QStringLiteral("2026-03-01");
        it.endDate = QStringLiteral("2026-03-31 23:59:59.999");
        const SettleOutcome o = SettlementStore::outcome(it, action, now);
        // The action still applies when its part is zero, unlike the cases where an action does
        // not suit the item.
        QVERIFY(o.applies);
        QCOMPARE(o.backFee.fen(), expectedFen);
    }
};

ARDVALE_TEST_MAIN(TestSettlement)
#include "test_settlement.moc"
