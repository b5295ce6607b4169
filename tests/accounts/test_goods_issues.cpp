// Goods issues through the menu's "出库管理": the department's staff, the
// stock picker's quantities and refusals, the summary, the checks, and the
// save that takes a whole voucher from the stock as it is at the save or
// nothing at all; the list's search and detail.
#include "StoreTestUtil.h"
#include "accounts/GoodsIssues.h"
#include "ui/SearchPanel.h"
#include <QInputDialog>

using namespace st;

namespace {
// Staff rows refer to their department by its dict_comm id, while the issue rows in these tests
// hold the department's name as text. This lookup lets the tests write names and still link staff
// correctly.
qint64 deptId(const QString &name)
{
    return DM.scalar("select id from dict_comm where cat_code='dept' and name=:n", {{":n", name}}).toLongLong();
}

qint64 addStaff(const QString &name, const QString &dept, int state)
{
    return DM.insert("insert into emp_base_info(name,dept,state) values(:n,:d,:s)",
                     {{":n", name}, {":d", deptId(dept)}, {":s", state}});
}

// Writes a receipt line straight into stock_d, with sum kept equal to price times cnt. Rows made
// here share one in_no, so the returned id is what pick and shownCnt use to tell them apart. The
// default day lies before the clock's fixed 2010-11-15, so such a row is in stock but is not one
// of today's receipts.
qint64 addStock(const QString &whse, const QString &name, const QString &size, double cnt, double price = 5,
                const QString &day = QStringLiteral("2010-11-10"))
{
    return DM.insert("insert into stock_d(whse_id,in_no,in_date,mat_name,cat_id,size,unit,price,cnt,sum,supplier,input_id) "
                     "values(:w,'dx201011100001',:d,:n,'生活用品',:s,'条',:p,:q,:sum,'超市',1)",
                     {{":w", whse}, {":d", day}, {":n", name}, {":s", size}, {":p", price}, {":q", cnt},
                      {":sum", price * cnt}});
}

// In the picker: the row of a stock id clicked, 确定, the quantity answered.
void pick(TFdelmat &p, qint64 stockId, const QString &answer, bool accept = true)
{
    // The row is found by stock id, since its position depends on what the picker currently lists.
    // A failed QVERIFY here leaves only pick, not the test that called it.
    const int row = rt::rowWhere(p.grid, "id", stockId);
    QVERIFY(row >= 0);
    clickGridRow(p.grid, row);
    // The click blocks inside the quantity box, so the box has to be answered from the second
    // callback, which receives the open modal widget.
    QVERIFY(runModal([&] { p.sb_ok->click(); },
                     [&](QWidget *m) {
                         auto *box = qobject_cast<QInputDialog *>(m);
                         QVERIFY(box);
                         QCOMPARE(box->windowTitle(), QStringLiteral("请选择出库数量"));
                         // The box must open on 0, the answer that adds nothing, so confirming it
                         // unchanged issues nothing.
                         QCOMPARE(box->textValue(), QStringLiteral("0"));
                         box->setTextValue(answer);
                         // The text is set before a rejection too, so a cancelled box holds a
                         // usable quantity that must be dropped.
                         accept ? box->accept() : box->reject();
                     }));
}

// Opens the picker of an issue window and hands it to `act`.
void withPicker(TFn_outware &w, const std::function<void(TFdelmat &)> &act)
{
    // Runs `act` while the picker is open, then leaves through its exit button. The lines picked
    // stay in the issue window, which is where callers count them. A check failing inside `act`
    // returns from `act` alone, so the exit click still happens and the modal loop can end.
    QVERIFY(runModal([&] { w.sb_add->click(); },
                     [&](QWidget *m) {
                         auto *p = qobject_cast<TFdelmat *>(m);
                         QVERIFY(p);
                         act(*p);
                         p->sb_exit->click();
                     }));
}

// The department has to be chosen before the person, because choosing it fills cb_name. The test
// must already have added 张桂芳 to 护理部 with addStaff, or there is no such name to choose.
void fillIssueHeader(TFn_outware &w)
{
    choose(w.cb_dept, QStringLiteral("护理部"));
    choose(w.cb_name, QStringLiteral("张桂芳"));
    w.e_superior->setText(QStringLiteral("王秀兰"));
    w.e_audit->setText(QStringLiteral("周建国"));
    w.e_keeper->setText(QStringLiteral("刘德胜"));
}

// Returns "gone" for a row the grid does not list, so a row still listed with 0 left cannot be
// mistaken for one that has vanished.
QString shownCnt(const TFdelmat &p, qint64 id)
{
    const int r = rt::rowWhere(p.grid, "id", id);
    return r < 0 ? QStringLiteral("gone") : p.grid->text(r, p.grid->columnOf("cnt"));
}
} // namespace

// Qt Test calls the private slots as tests, with init before and cleanup after each run, and
// repeats a test for every row of its _data function. The tests put stock in by SQL, drive the
// windows as a user would, and then judge the result by reading the tables back.
class TestGoodsIssues : public QObject
{
    Q_OBJECT
private slots:
    // The fixed clock is what makes the expected values constant: the ck20101115 voucher prefix,
    // the 2010-11-15 issue date, and the days covered by 本日 and 本月.
    void init()
    {
        rt::logInOperator();
        Clock::setFixed(QDateTime(QDate(2010, 11, 15), QTime(9, 30)));
    }
    // Runs even when a test stopped at a failed check, so a fixed time or a statement hook left
    // behind cannot disturb the next test.
    void cleanup()
    {
        Clock::setFixed({});
        DM.setStatementHook({});
    }

    // 部门 lists every staff member of the department (of every state) under
    // 姓名; the picker shows what the window's lines leave of each row and
    // refuses more; two lines of one stock row that take it all delete the
    // row; each line gets its issue row and its log row.
    void issueThroughPicker()
    {
        TestProgramDir dir;
        addStaff(QStringLiteral("张桂芳"), QStringLiteral("护理部"), 0);
        addStaff(QStringLiteral("刘小燕"), QStringLiteral("护理部"), 2);
        addStaff(QStringLiteral("李慧敏"), QStringLiteral("医务室"), 0);
        const qint64 towels = addStock(QStringLiteral("总仓库"), QStringLiteral("毛巾"), QStringLiteral("纯棉"), 10, 5);
        const qint64 soap = addStock(QStringLiteral("总仓库"), QStringLiteral("香皂"), QStringLiteral("100g"), 20, 3.5);
        auto list = openTab<TFoutware>(QStringLiteral("出库管理"));
        QVERIFY(list);
        MessageLog log;
        QVERIFY(runModal([&] { list->toolButton(QStringLiteral("出库"))->click(); },
                         [&](QWidget *m) {
                             auto *w = qobject_cast<TFn_outware *>(m);
                             QVERIFY(w);
                             // The voucher number carries the fixed day after its ck prefix. Only
                             // the start is compared, leaving the rest of the number open.
                             QVERIFY(w->voucherNo().startsWith(QStringLiteral("ck20101115")));
                             choose(w->cb_dept, QStringLiteral("护理部"));
                             QCOMPARE(comboTexts(w->cb_name), (QStringList{"张桂芳", "刘小燕"}));
                             // Changing the department must replace the names, not add to them:
                             // the two from 护理部 have to disappear.
                             choose(w->cb_dept, QStringLiteral("医务室"));
                             QCOMPARE(comboTexts(w->cb_name), QStringList{"李慧敏"});
                             withPicker(*w, [&](TFdelmat &p) {
                                 // The rows are there before any search is clicked, so the picker
                                 // loads the stock as it opens.
                                 QCOMPARE(p.grid->rowCount(), 2);
                                 // Every stock row, and the range says so: from the first receipt in stock to today.
                                 QCOMPARE(p.range->presetText(), QStringLiteral("时间段"));
                                 // 2010-11-10 is the default receipt day of addStock, and the
                                 // range ends on the fixed today. Searching with this untouched
                                 // range must therefore keep both rows.
                                 QCOMPARE(p.range->from(), QDate(2010, 11, 10));
                                 QCOMPARE(p.range->to(), QDate(2010, 11, 15));
                                 p.sb_search->click();
                                 QCOMPARE(p.grid->rowCount(), 2);
                                 pick(p, towels, QStringLiteral("4"));
                                 QCOMPARE(shownCnt(p, towels), QStringLiteral("6"));
                                 // The stock row still holds 10, but the first line has claimed 4,
                                 // so 7 is measured against the remaining 6 and refused. The 6
                                 // picked next fits exactly and leaves a listed row showing 0.
                                 pick(p, towels, QStringLiteral("7"));
                                 QCOMPARE(log.lastText(), QStringLiteral("库存不足无法出库!"));
                                 pick(p, towels, QStringLiteral("6"));
                                 QCOMPARE(shownCnt(p, towels), QStringLiteral("0"));
                                 pick(p, soap, QStringLiteral("5"));
                             });
                             // The lines are 4 and 6 towels and 5 soaps. Two picks of one stock
                             // row stay separate lines, and the refused 7 added none.
                             QCOMPARE(w->lineCount(), 3);
                             // A new opening still counts the window's lines.
                             withPicker(*w, [&](TFdelmat &p) {
                                 QCOMPARE(shownCnt(p, towels), QStringLiteral("0"));
                                 QCOMPARE(shownCnt(p, soap), QStringLiteral("15"));
                             });
                             w->sb_sum->click();
                             QCOMPARE(w->grid->footerText(1), QStringLiteral("统计"));
                             // 种类 counts lines, not different goods: towels appear twice, so two
                             // goods give 3.
                             QCOMPARE(w->grid->footerText(2), QStringLiteral("种类:3"));
                             QCOMPARE(w->grid->footerText(3), QStringLiteral("数量:15"));
                             // Each line is valued at its own stock price: 4 × 5 + 6 × 5 + 5 × 3.5
                             // = 20 + 30 + 17.5 = 67.5.
                             QCOMPARE(w->grid->footerText(4), QStringLiteral("价值:67.5"));
                             fillIssueHeader(*w);
                             log.clear();
                             w->sb_save->click();
                             // The confirmation is the sole message of a successful save. No
                             // answer was queued in the log, and the save goes ahead, so an
                             // unqueued question counts as agreed.
                             QCOMPARE(log.texts(), QStringList{QStringLiteral("确定要出库吗(看不到结果请刷新)?")});
                         }));
        // 10 − 4 − 6 leaves nothing, so the towel row is deleted and not kept at 0, while soap
        // goes from 20 to 15.
        QCOMPARE(count("select count(*) from stock_d where id=:id", {{":id", towels}}), 0);
        QCOMPARE(DM.scalar("select cnt from stock_d where id=:id", {{":id", soap}}).toDouble(), 15.0);
        QStringList issued;
        // Ordering by id gives the order of writing, which must be the order of the window's
        // lines.
        for (const QSqlRecord &r : DM.rows("select receiptor,dept,superior,audit_name,out_name,whse_id,mat_name,cat_id,"
                                           "size,unit,supplier,cnt,out_date,input_id from bom_out_d order by id")) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            issued << cells.join(' ');
        }
        // The first five values come from the window's header, 总仓库 to 超市 are copied from the stock
        // row, and the quantity, the fixed day and input_id follow.
        QCOMPARE(issued, (QStringList{"张桂芳 护理部 王秀兰 周建国 刘德胜 总仓库 毛巾 生活用品 纯棉 条 超市 4 2010-11-15 1",
                                      "张桂芳 护理部 王秀兰 周建国 刘德胜 总仓库 毛巾 生活用品 纯棉 条 超市 6 2010-11-15 1",
                                      "张桂芳 护理部 王秀兰 周建国 刘德胜 总仓库 香皂 生活用品 100g 条 超市 5 2010-11-15 1"}));
        // The three lines belong to one voucher, so they must share a single number.
        QCOMPARE(count("select count(distinct out_no) from bom_out_d"), 1);
        QCOMPARE(DM.scalar("select group_concat(content,'/') from sys_op_log where op_menu='出库管理'").toString(),
                 QStringLiteral("出库物品:毛巾,领物人:张桂芳,数量:4/出库物品:毛巾,领物人:张桂芳,数量:6/"
                                "出库物品:香皂,领物人:张桂芳,数量:5"));
        // The list shows the new voucher's lines.
        QCOMPARE(list->grid()->rowCount(), 3);
        // No search was clicked after the save, so the list must have reloaded by itself once the
        // issue window closed.
        QCOMPARE(columnValues(list->grid(), "cnt"), (QStringList{"4", "6", "5"}));
    }

    // The quantity answered in the picker: whole numbers of at least 1 and
    // no more than the row holds; 0 and Cancel add nothing, silently.
    void pickerAnswers_data()
    {
        // Each row gives one answer to a stock row of 10. `lines` is the number of lines the
        // window holds afterwards, and an empty message means that no message may appear.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("message");
        // Together with "more than held" this pins the limit: 10 of 10 is accepted, 11 is refused.
        QTest::newRow("all of it") << "10" << true << 1 << "";
        QTest::newRow("zero") << "0" << true << 0 << "";
        // 3 would be a valid quantity, so only the cancelling can explain that no line is added.
        QTest::newRow("cancel") << "3" << false << 0 << "";
        QTest::newRow("more than held") << "11" << true << 0 << "库存不足无法出库!";
        QTest::newRow("negative") << "-3" << true << 0 << "出库数量必须是大于0的整数!";
        QTest::newRow("decimal") << "2.5" << true << 0 << "出库数量必须是大于0的整数!";
        QTest::newRow("no number") << "三" << true << 0 << "出库数量必须是大于0的整数!";
        // An empty answer is reported as an error and not read as 0, which would pass silently.
        QTest::newRow("empty") << "" << true << 0 << "出库数量必须是大于0的整数!";
    }
    void pickerAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, accept);
        QFETCH(int, lines);
        QFETCH(QString, message);
        TestProgramDir dir;
        const qint64 towels = addStock(QStringLiteral("总仓库"), QStringLiteral("毛巾"), QStringLiteral("纯棉"), 10);
        TFn_outware w;
        MessageLog log;
        withPicker(w, [&](TFdelmat &p) { pick(p, towels, answer, accept); });
        QCOMPARE(w.lineCount(), lines);
        // An empty message has to become an empty list, because a list holding one empty string
        // would not equal a log without messages.
        QCOMPARE(log.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Part of a row leaves the rest in it; a decimal stock keeps its decimals.
    void partOfARow_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("take");
        QTest::addColumn<double>("left");
        QTest::newRow("4 of 10") << 10.0 << "4" << 6.0;
        // Only whole quantities can be picked, so 2 is the most this row can give. The 0.5 left
        // over must stay in stock: a row is removed when nothing remains, not when less than 1
        // does.
        QTest::newRow("2 of 2.5") << 2.5 << "2" << 0.5;
    }
    void partOfARow()
    {
        QFETCH(double, stock);
        QFETCH(QString, take);
        QFETCH(double, left);
        TestProgramDir dir;
        addStaff(QStringLiteral("张桂芳"), QStringLiteral("护理部"), 0);
        const qint64 id = addStock(QStringLiteral("总仓库"), QStringLiteral("毛巾"), QStringLiteral("纯棉"), stock);
        TFn_outware w;
        w.show();
        withPicker(w, [&](TFdelmat &p) { pick(p, id, take); });
        fillIssueHeader(w);
        MessageLog log;
        QVERIFY(w.save());
        QCOMPARE(DM.scalar("select cnt from stock_d where id=:id", {{":id", id}}).toDouble(), left);
        // The comparison is made on text, so the issued quantity must read back as "4" or "2",
        // without decimals.
        QCOMPARE(DM.scalar("select cnt from bom_out_d").toString(), take);
    }

    // 确定 checks in order; each refusal names its field and writes nothing.
    void saveChecksInOrder()
    {
        TestProgramDir dir;
        addStaff(QStringLiteral("张桂芳"), QStringLiteral("护理部"), 0);
        const qint64 id = addStock(QStringLiteral("总仓库"), QStringLiteral("毛巾"), QStringLiteral("纯棉"), 10);
        TFn_outware w;
        w.show();
        MessageLog log;
        // Taken once, before the first attempt, and compared at the very end, so it covers the
        // five refusals and the declined confirmation together.
        const QStringList before = rt::snapshot(storeTables());
        struct Step
        {
            // `fill` mends what `message` complains about and runs after that refusal has been
            // checked, so the next save gets exactly one check further.
            std::function<void()> fill;
            QString message;
            // Null where the refusal concerns the missing lines and no input field is expected to
            // take the focus.
            QWidget *focus;
        };
        // The order of this list is the order of the checks under test. The superior is never
        // filled in here, yet the confirmation is reached, so that field is not required.
        const QList<Step> steps{
            {[&] { withPicker(w, [&](TFdelmat &p) { pick(p, id, "3"); }); }, QStringLiteral("当前没有出库的物资!"), nullptr},
            {[&] { choose(w.cb_dept, QStringLiteral("护理部")); }, QStringLiteral("请选择部门!"), w.cb_dept},
            {[&] { choose(w.cb_name, QStringLiteral("张桂芳")); }, QStringLiteral("请选择领物人!"), w.cb_name},
            {[&] { w.e_audit->setText(QStringLiteral("周建国")); }, QStringLiteral("请输入审核人员!"), w.e_audit},
            {[&] { w.e_keeper->setText(QStringLiteral("刘德胜")); }, QStringLiteral("请选择出库员!"), w.e_keeper},
        };
        // A single blank must count as no auditor. It is set before the loop so that it is already
        // in place when the save reaches that check.
        w.e_audit->setText(QStringLiteral(" "));
        for (const Step &s : steps) {
            log.clear();
            QVERIFY(!w.save());
            QCOMPARE(log.texts(), QStringList{s.message});
            if (s.focus)
                QCOMPARE(w.focusWidget(), s.focus);
            s.fill();
        }
        log.clear();
        // Every check passes now, so only the No stops the save, which must return false and write
        // nothing.
        log.answers.enqueue(QMessageBox::No);
        QVERIFY(!w.save());
        QCOMPARE(log.texts(), QStringList{QStringLiteral("确定要出库吗(看不到结果请刷新)?")});
        QCOMPARE(rt::snapshot(storeTables()), before);
    }

    // The stock is checked at the save, every line of a row together, before
    // anything is written: ten then five from a row another program has
    // brought down to ten is refused whole, and the window keeps its lines.
    void shortStockRefusedBeforeAnyWrite()
    {
        TestProgramDir dir;
        addStaff(QStringLiteral("张桂芳"), QStringLiteral("护理部"), 0);
        // 15 in stock lets the picker accept both 10 and 5. Once the row is lowered to 10, either
        // line would still fit alone, and only their sum of 15 is too much.
        const qint64 towels = addStock(QStringLiteral("总仓库"), QStringLiteral("毛巾"), QStringLiteral("纯棉"), 15);
        const qint64 soap = addStock(QStringLiteral("总仓库"), QStringLiteral("香皂"), QStringLiteral("100g"), 20);
        TFn_outware w;
        w.show();
        withPicker(w, [&](TFdelmat &p) {
            pick(p, soap, "5"); // a line before the short ones, on another row
            pick(p, towels, "10");
            pick(p, towels, "5");
        });
        QCOMPARE(w.lineCount(), 3);
        fillIssueHeader(w);
        // Changes the table behind the window's back, so the lines already picked now rest on an
        // outdated quantity.
        DM.execute("update stock_d set cnt=10 where id=:id", {{":id", towels}});
        const QStringList before = rt::snapshot(storeTables());
        QStringList statements;
        // The hook is set just for the save, which keeps the snapshot's reading and the update
        // above out of the recorded statements.
        DM.setStatementHook([&statements](const QString &sql) { statements << sql; });
        MessageLog log;
        QVERIFY(!w.save());
        DM.setStatementHook({});
        // The question comes first, so the stock is judged after the user has agreed, as late as
        // possible before writing.
        QCOMPARE(log.texts(), (QStringList{QStringLiteral("确定要出库吗(看不到结果请刷新)?"),
                                           QStringLiteral("库存不足,部分物资没有被出库")}));
        QCOMPARE(rt::snapshot(storeTables()), before);
        // Equal snapshots alone would also result from writes that were rolled back. Requiring
        // every statement to be a select proves that no write was even tried.
        for (const QString &sql : statements)
            QVERIFY2(sql.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive), qPrintable(sql));
        QVERIFY(w.isVisible());
        QCOMPARE(w.lineCount(), 3);
        // A row deleted meanwhile is refused the same way.
        DM.execute("delete from stock_d where id=:id", {{":id", towels}});
        log.clear();
        QVERIFY(!w.save());
        // The stock row can no longer supply the name, so the message has to take it from the
        // window's own line.
        QVERIFY2(log.lastText().contains(QStringLiteral("毛巾")), qPrintable(log.lastText()));
        QCOMPARE(count("select count(*) from bom_out_d"), 0);
    }

    // The store refuses a quantity below 1 however the line was made.
    void quantityBelowOneRefused_data()
    {
        QTest::addColumn<qint64>("cnt");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("negative") << qint64(-4);
    }
    // Calls the store directly, since the picker would never produce such a line.
    void quantityBelowOneRefused()
    {
        QFETCH(qint64, cnt);
        TestProgramDir dir;
        const qint64 id = addStock(QStringLiteral("总仓库"), QStringLiteral("毛巾"), QStringLiteral("纯棉"), 10);
        const QStringList before = rt::snapshot(storeTables());
        GoodsIssue is;
        is.date = QDate(2010, 11, 15);
        // The first line is valid and the bad one draws on the same row. With 0 the total is 2 and
        // with −4 it is −2, both within the 10 in stock, so the check must look at each line and
        // then refuse the whole voucher.
        is.lines = {IssueLine{id, QStringLiteral("毛巾"), QStringLiteral("条"), 2}, IssueLine{id, {}, {}, cnt}};
        const StoreResult r = StoreStore::issue(is);
        QVERIFY(r.isRefused());
        QCOMPARE(r.message(), QStringLiteral("出库数量必须是大于0的整数!"));
        QCOMPARE(rt::snapshot(storeTables()), before);
    }

    // A failure at any statement of the save, the last one included, leaves
    // the stock, the issued lines and the log as they were.
    void failedSaveWritesNothing()
    {
        TestProgramDir dir;
        addStaff(QStringLiteral("张桂芳"), QStringLiteral("护理部"), 0);
        const qint64 towels = addStock(QStringLiteral("总仓库"), QStringLiteral("毛巾"), QStringLiteral("纯棉"), 10);
        const qint64 soap = addStock(QStringLiteral("总仓库"), QStringLiteral("香皂"), QStringLiteral("100g"), 20);
        TFn_outware w;
        w.show();
        withPicker(w, [&](TFdelmat &p) {
            pick(p, towels, "10"); // the row goes
            pick(p, soap, "5");    // the row is lowered
        });
        fillIssueHeader(w);
        // A trial issue of the same lines, used to learn how many statements a save runs. The
        // final counts of two issued lines and one stock row show that this run leaves nothing
        // behind.
        GoodsIssue dry;
        dry.voucher = w.voucherNo();
        dry.date = QDate(2010, 11, 15);
        dry.lines = w.lines();
        const QStringList statements = statementsOf([&] { QVERIFY(StoreStore::issue(dry)); });
        // Makes sure that the last statement counted concerns the issued lines, so the first round
        // of the loop fails at the very end of the work.
        QVERIFY(statements.last().contains(QStringLiteral("bom_out_d")));
        const QStringList before = rt::snapshot(storeTables());
        // Counts down from the last statement to the first. At n = statements.size() everything
        // earlier has already succeeded and must be undone. The same window is used throughout, so
        // each failure must also leave its two lines ready for another try.
        for (int n = statements.size(); n >= 1; --n) {
            MessageLog log;
            failStatement(n);
            w.sb_save->click();
            // Removed before the snapshot is read, so the injected failure cannot touch the
            // comparison.
            DM.setStatementHook({});
            QVERIFY2(log.lastText().contains(QStringLiteral("injected failure")), qPrintable(log.lastText()));
            QCOMPARE(rt::snapshot(storeTables()), before);
            QCOMPARE(w.lineCount(), 2);
        }
        // After all those failures the unchanged window must still save normally and close. Towels
        // go from 10 to 0 and their row disappears, which leaves soap as the one stock row.
        MessageLog log;
        w.sb_save->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(count("select count(*) from bom_out_d"), 2);
        QCOMPARE(count("select count(*) from stock_d"), 1);
    }

    // The list's search (date range, category and name together), the
    // picker's search, and the detail of a row.
    void searchesAndDetail()
    {
        TestProgramDir dir;
        // Puts issue rows in directly, without touching the stock, so day, category and name can
        // be varied freely.
        const auto add = [](const char *day, const char *cat, const char *name) {
            DM.insert("insert into bom_out_d(receiptor,dept,whse_id,out_no,out_date,mat_name,cat_id,size,unit,supplier,cnt) "
                      "values('张桂芳','护理部','总仓库','ck201011010001',:d,:n,:c,'纯棉','条','超市',3)",
                      {{":d", day}, {":n", name}, {":c", cat}});
        };
        add("2010-11-01", "生活用品", "毛巾");
        add("2010-11-14", "生活用品", "浴巾");
        // This row has 巾 in its name and a day in the month searched below, so only its category
        // keeps it out. The next row has the right category and is kept out only by its October
        // date.
        add("2010-11-15", "清洁用品", "毛巾刷");
        add("2010-10-31", "生活用品", "毛巾");
        auto list = openTab<TFoutware>(QStringLiteral("出库管理"));
        QVERIFY(list);
        // It opens on what its range says: today's issues under "本日".
        QCOMPARE(list->range->presetText(), QStringLiteral("本日"));
        QCOMPARE(columnValues(list->grid(), "mat_name"), QStringList{"毛巾刷"});
        list->range->choose(QStringLiteral("本月"));
        choose(list->cb_cat, QStringLiteral("生活用品"));
        list->e_name->setText(QStringLiteral("巾"));
        list->sb_search->click();
        // The name matches on a part, as 巾 finds both 毛巾 and 浴巾, and the first day of the month
        // belongs to the range.
        QCOMPARE(columnValues(list->grid(), "out_date"), (QStringList{"2010-11-01", "2010-11-14"}));
        // Emitting the signal stands in for a double click. Rows count from 0, so row 1 is the
        // issue of 2010-11-14, the 浴巾 checked below.
        QVERIFY(runModal([&] { emit list->grid()->rowDoubleClicked(1); },
                         [&](QWidget *m) {
                             auto *d = qobject_cast<TStoreDetail *>(m);
                             QVERIFY(d);
                             QCOMPARE(d->windowTitle(), QStringLiteral("出库记录"));
                             QCOMPARE(d->shown(QStringLiteral("领物人:")), QStringLiteral("张桂芳"));
                             QCOMPARE(d->shown(QStringLiteral("物资名称:")), QStringLiteral("浴巾"));
                             QCOMPARE(d->shown(QStringLiteral("部门:")), QStringLiteral("护理部"));
                             QCOMPARE(d->shown(QStringLiteral("出库时间:")), QStringLiteral("2010-11-14"));
                             d->sb_ok->click();
                         }));

        const qint64 a = addStock(QStringLiteral("总仓库"), QStringLiteral("毛巾"), QStringLiteral("纯棉"), 10, 5,
                                  QStringLiteral("2010-11-15"));
        // Differs from the row before it only in its warehouse, so the warehouse filter alone can
        // separate the two.
        const qint64 b = addStock(QStringLiteral("护理用品库"), QStringLiteral("毛巾"), QStringLiteral("纯棉"), 10, 5,
                                  QStringLiteral("2010-11-15"));
        addStock(QStringLiteral("总仓库"), QStringLiteral("毛毯"), QStringLiteral("单人"), 2, 80, QStringLiteral("2010-10-02"));
        TFn_outware w;
        withPicker(w, [&](TFdelmat &p) {
            QCOMPARE(p.grid->rowCount(), 3);
            // 毛 occurs in 毛巾 and 毛毯, so the name excludes none of the three rows. It stays set
            // during the next searches, where range and warehouse narrow the result further.
            p.e_name->setText(QStringLiteral("毛"));
            p.sb_search->click(); // the range it opened on holds every stock row
            QCOMPARE(p.grid->rowCount(), 3);
            p.range->choose(QStringLiteral("本日"));
            p.sb_search->click(); // today's receipts only
            QCOMPARE(columnValues(p.grid, "id"), (QStringList{QString::number(a), QString::number(b)}));
            choose(p.cb_whse, QStringLiteral("护理用品库"));
            p.sb_search->click();
            QCOMPARE(columnValues(p.grid, "id"), QStringList{QString::number(b)});
            // Brings back all three rows although a name, a day and a warehouse had just been
            // chosen.
            p.sb_all->click();
            QCOMPARE(p.grid->rowCount(), 3);
        });
    }
};

// The test class is declared in a .cpp file and carries Q_OBJECT, so the generated .moc must be
// included after it for the program to link.
ARDVALE_TEST_MAIN(TestGoodsIssues)
#include "test_goods_issues.moc"
