// Goods receipts through the menu's "入库管理": voucher numbers, the line
// dialog's cost, the receipt window's lines, summary and checks, the save
// into the received lines, the stock and the log (all of it or none), and
// the list's search, detail and export.
#include "StoreTestUtil.h"
#include "codes/StoreCodes.h"
#include "ui/SearchPanel.h"

using namespace st;

namespace {
// The fields run name, category, size, unit, price, quantity, supplier, all as typed text. This
// line costs 5 × 10 = 50.
const TypedLine kTowels{QStringLiteral("毛巾"), QStringLiteral("生活用品"), QStringLiteral("纯棉"),
                        QStringLiteral("条"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("超市")};
// Same goods, size and unit as kTowels but at another price: 6 × 5 = 30. The pair shows that a
// differing price neither splits a stock row nor changes the price it already has.
const TypedLine kTowelsAgain{QStringLiteral("毛巾"), QStringLiteral("生活用品"), QStringLiteral("纯棉"),
                             QStringLiteral("条"), QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("超市")};
// Costs 3.5 × 20 = 70 and shares no name with the towels, so it must land in a stock row of its
// own.
const TypedLine kSoap{QStringLiteral("香皂"), QStringLiteral("清洁用品"), QStringLiteral("100g"),
                      QStringLiteral("块"), QStringLiteral("3.5"), QStringLiteral("20"), QStringLiteral("日用品批发部")};

// Returns the log as "menu|content" strings in the order written, so a test can check both the
// number of entries and their sequence.
QStringList logContents()
{
    QStringList out;
    for (const QSqlRecord &r : DM.rows("select op_menu,content from sys_op_log order by id"))
        out << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString();
    return out;
}

// Opens the receipt window from the list's 入库 and hands it to `act`.
void withReceiptWindow(TFinware &list, const std::function<void(TFn_inware &)> &act)
{
    // The click blocks while the window is open, so everything done to the window has to happen in
    // the second function. A failing QVERIFY inside it leaves just that function, and `act` runs
    // only after the cast has succeeded.
    QVERIFY(runModal([&] { list.toolButton(QStringLiteral("入库"))->click(); },
                     [&](QWidget *m) {
                         auto *w = qobject_cast<TFn_inware *>(m);
                         QVERIFY(w);
                         act(*w);
                     }));
}
} // namespace

// Qt Test runs each private slot as a test of its own, once per row where a slot of the same name
// ending in _data supplies a table. init and cleanup surround each of those runs, so no test may
// count on what another one left behind.
class TestGoodsReceipts : public QObject
{
    Q_OBJECT
private slots:
    // The fixed clock makes the day predictable: voucher numbers start with dx20101115, and the
    // list's 本日 range means 15 November 2010. Dates written out in the tests depend on it.
    void init()
    {
        rt::logInOperator();
        Clock::setFixed(QDateTime(QDate(2010, 11, 15), QTime(9, 30)));
    }
    // Runs after a failed test too, so a fixed time or a statement hook that a test had no chance
    // to remove can't reach the next one.
    void cleanup()
    {
        Clock::setFixed({});
        DM.setStatementHook({});
    }

    // Enter typed in a field presses no button: in the line dialog it leaves
    // what was typed (清空 stays unpressed) and adds nothing; in the receipt
    // window it deletes no chosen line and clears nothing.
    void enterInAFieldPressesNoButton()
    {
        TestProgramDir dir;
        auto list = openTab<TFinware>(QStringLiteral("入库管理"));
        QVERIFY(list);
        withReceiptWindow(*list, [&](TFn_inware &w) {
            // Two lines go in first, so that an Enter which pressed delete or clear would show up
            // in the line count.
            addLines(w, {kTowels, kSoap});
            QVERIFY(runModal([&] { w.sb_add->click(); },
                             [&](QWidget *m) {
                                 auto *d = qobject_cast<TFaddmat *>(m);
                                 QVERIFY(d);
                                 d->e_name->setText(QStringLiteral("浴巾"));
                                 QTest::keyClicks(d->e_cnt, QStringLiteral("3"));
                                 // Qt reports the main Return key and the keypad's Enter as
                                 // different keys, and a dialog's default button answers to both,
                                 // so each field gets both.
                                 for (QLineEdit *e : {d->e_name, d->e_cnt}) {
                                     e->setFocus();
                                     QTest::keyClick(e, Qt::Key_Return);
                                     QTest::keyClick(e, Qt::Key_Enter);
                                 }
                                 QCOMPARE(d->e_name->text(), QStringLiteral("浴巾"));
                                 QCOMPARE(d->e_cnt->text(), QStringLiteral("3"));
                                 QVERIFY(d->isVisible());
                                 // Leaves by the exit button, since 确定 would add a line and blur
                                 // the count checked next.
                                 d->sb_exit->click();
                             }));
            QCOMPARE(w.lineCount(), 2);
            // Deleting does nothing until a row is chosen. Without this line the check after the
            // key presses would hold even if Enter did press 删除物品.
            w.grid->setCurrentRow(0);
            w.e_buyer->setText(QStringLiteral("王采购"));
            for (QLineEdit *e : {w.e_buyer, w.e_delivery, w.e_check}) {
                e->setFocus();
                QTest::keyClick(e, Qt::Key_Return);
            }
            QCOMPARE(w.lineCount(), 2);
            QVERIFY(w.isVisible());
            w.sb_exit->click();
        });
        QCOMPARE(count("select count(*) from bom_in_d"), 0);
    }

    void voucherNumbers_data()
    {
        // A number is the prefix, the date as eight digits and the draw padded with zeros to four:
        // dx, 20101115 and 7 give dx201011150007. The rows cover one to four digits and both
        // prefixes.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("draw");
        QTest::addColumn<QString>("voucher");
        QTest::newRow("7") << "dx" << 7 << "dx201011150007";
        QTest::newRow("42") << "dx" << 42 << "dx201011150042";
        QTest::newRow("815") << "dx" << 815 << "dx201011150815";
        QTest::newRow("1234") << "dx" << 1234 << "dx201011151234";
        QTest::newRow("issue 0") << "ck" << 0 << "ck201011150000";
        QTest::newRow("issue 9998") << "ck" << 9998 << "ck201011159998";
    }
    void voucherNumbers()
    {
        QFETCH(QString, prefix);
        QFETCH(int, draw);
        QFETCH(QString, voucher);
        QCOMPARE(StoreVoucher::make(prefix, QDate(2010, 11, 15), draw), voucher);
    }

    // Quantities are typed with one decimal point at most and two decimals;
    // anything else is no quantity, and sums stay exact.
    void quantities_data()
    {
        // `shown` is the text the parsed quantity gives back and is compared for valid rows only,
        // so the refused ones leave it empty.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "15" << true << "15";
        QTest::newRow("one decimal") << "2.5" << true << "2.5";
        QTest::newRow("two decimals") << "0.05" << true << "0.05";
        QTest::newRow("leading point") << ".5" << true << "0.5";
        QTest::newRow("trailing point") << "3." << true << "3";
        QTest::newRow("trailing zero") << "1.10" << true << "1.1";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("three decimals") << "1.234" << false << "";
        QTest::newRow("sign") << "-1" << false << "";
        QTest::newRow("full-width") << QStringLiteral("１２") << false << "";
        QTest::newRow("separator") << "1,000" << false << "";
        QTest::newRow("point only") << "." << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void quantities()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, shown);
        const auto q = StoreQuantity::parse(typed);
        // Must come before the text comparison: QCOMPARE ends the test on a mismatch, so an empty
        // result is never dereferenced below.
        QCOMPARE(q.has_value(), valid);
        if (valid)
            QCOMPARE(q->toString(), shown);
    }

    void decimalQuantitiesSumExactly()
    {
        // 0.1 + 0.2 is 0.3 here, as on paper.
        StoreQuantity s = *StoreQuantity::parse("0.1") + *StoreQuantity::parse("0.2");
        QCOMPARE(s, *StoreQuantity::parse("0.3"));
        // As doubles, 0.1 + 0.2 is slightly more than 0.3. Reading a value back from SQL therefore
        // has to round to the two decimals a quantity can hold, or such sums would show a long
        // tail of digits.
        QCOMPARE(StoreQuantity::fromSql(QVariant(0.1 + 0.2)).toString(), QStringLiteral("0.3"));
    }

    // The cost follows price × quantity at each key, with separators and two
    // decimals, and keeps them when the focus passes through it.
    void lineCost_data()
    {
        // `cost` is the text in the dialog, with separators and two decimals; `lineCost` is the
        // text in the receipt's grid, without separators. The grid also drops the decimals of the
        // whole amount 1999990, while 37.20 keeps both of its own.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cnt");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("lineCost");
        QTest::newRow("12.4 x 3") << "12.4" << "3" << "37.20" << "37.20";
        QTest::newRow("separators") << "1234.5" << "1" << "1,234.50" << "1234.50";
        QTest::newRow("decimal quantity") << "0.5" << "2.5" << "1.25" << "1.25";
        // 0.05 × 0.5 is exactly 0.025. Rounding halves up gives 0.03; cutting off, or rounding
        // halves to the even digit, would give 0.02.
        QTest::newRow("half fen rounds up") << "0.05" << "0.5" << "0.03" << "0.03";
        QTest::newRow("millions") << "1999.99" << "1000" << "1,999,990.00" << "1999990";
    }
    void lineCost()
    {
        QFETCH(QString, price);
        QFETCH(QString, cnt);
        QFETCH(QString, cost);
        QFETCH(QString, lineCost);
        TestProgramDir dir;
        TFn_inware w;
        QVERIFY(runModal([&] { w.sb_add->click(); },
                         [&](QWidget *m) {
                             auto *d = qobject_cast<TFaddmat *>(m);
                             QVERIFY(d);
                             d->e_name->setText(QStringLiteral("茶叶"));
                             choose(d->cb_cat, QStringLiteral("副食调料"));
                             d->e_spec->setText(QStringLiteral("散装"));
                             d->e_unit->setText(QStringLiteral("斤"));
                             choose(d->cb_supplier, QStringLiteral("超市"));
                             // The beep counter keeps running across dialogs and rows, so the
                             // check compares with its value from just before the typing.
                             const int beeps = NumberKeys::beeps();
                             // Real key events are needed here, because the filter that drops the
                             // letter works on keys. The trailing x must cost one beep and leave
                             // the price as typed.
                             QTest::keyClicks(d->e_price, price + QStringLiteral("x"));
                             QCOMPARE(NumberKeys::beeps(), beeps + 1); // the letter is dropped
                             QCOMPARE(d->e_price->text(), price);
                             QTest::keyClicks(d->e_cnt, cnt);
                             QCOMPARE(d->e_cost->text(), cost);
                             // Through the cost field and out again: the cost stays as it was.
                             d->e_cost->setFocus();
                             d->e_name->setFocus();
                             QCOMPARE(d->e_cost->text(), cost);
                             d->sb_ok->click();
                             // The dialog stays with its fields for the next line.
                             QVERIFY(d->isVisible());
                             QCOMPARE(d->e_name->text(), QStringLiteral("茶叶"));
                             // 清空 empties the five typed fields but leaves the cost and the
                             // category standing, as the next checks pin down. The cost does not
                             // fall back to zero when price and quantity go.
                             d->sb_clear->click();
                             for (QLineEdit *e : {d->e_name, d->e_spec, d->e_unit, d->e_price, d->e_cnt})
                                 QVERIFY(e->text().isEmpty());
                             QCOMPARE(d->e_cost->text(), cost);
                             QCOMPARE(d->cb_cat->currentText(), QStringLiteral("副食调料"));
                             d->sb_exit->click();
                         }));
        // One press of 确定 makes one line; neither clearing the fields nor leaving the dialog adds
        // or removes any.
        QCOMPARE(w.lineCount(), 1);
        QCOMPARE(w.grid->text(0, QStringLiteral("sum")), lineCost);
        // The typed quantity goes through parse and toString, so the expected text has the same
        // form as the grid's.
        QCOMPARE(w.grid->text(0, QStringLiteral("cnt")), StoreQuantity::parse(cnt)->toString());
    }

    // 确定 with a field missing or a number that is none adds no line.
    void lineRefusals_data()
    {
        // `field` names the one input to spoil, `value` is what goes into it, and `message` is the
        // single refusal expected.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "e_name" << "" << "请完成基本信息!";
        // Blanks alone count as a missing field, just as an empty text does.
        QTest::newRow("blank size") << "e_spec" << "  " << "请完成基本信息!";
        QTest::newRow("no unit") << "e_unit" << "" << "请完成基本信息!";
        QTest::newRow("no cost") << "e_cost" << "" << "请完成基本信息!";
        QTest::newRow("two points in the price") << "e_price" << "1.2.3" << "请输入正确的数量和单价!";
        QTest::newRow("three decimals") << "e_cnt" << "1.234" << "请输入正确的数量和单价!";
        QTest::newRow("cost no number") << "e_cost" << "1..5" << "请输入正确的花费!";
        // The value is set as text, not typed, so it gets past the key filter the way a paste
        // would. The check at 确定 has to catch it by itself.
        QTest::newRow("pasted negative price") << "e_price" << "-5" << "请输入正确的数量和单价!";
        QTest::newRow("negative cost") << "e_cost" << "-10" << "请输入正确的花费!";
    }
    void lineRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestProgramDir dir;
        TFn_inware w;
        MessageLog log;
        QVERIFY(runModal([&] { w.sb_add->click(); },
                         [&](QWidget *m) {
                             auto *d = qobject_cast<TFaddmat *>(m);
                             QVERIFY(d);
                             // A complete, valid line comes first (12 × 2 = 24), so the field
                             // spoiled afterwards is the sole reason for a refusal.
                             d->e_name->setText(QStringLiteral("茶叶"));
                             choose(d->cb_cat, QStringLiteral("副食调料"));
                             d->e_spec->setText(QStringLiteral("散装"));
                             d->e_unit->setText(QStringLiteral("斤"));
                             d->e_price->setText(QStringLiteral("12"));
                             d->e_cnt->setText(QStringLiteral("2"));
                             d->e_cost->setText(QStringLiteral("24"));
                             choose(d->cb_supplier, QStringLiteral("超市"));
                             const QHash<QString, QLineEdit *> fields{
                                 {"e_name", d->e_name}, {"e_spec", d->e_spec}, {"e_unit", d->e_unit},
                                 {"e_price", d->e_price}, {"e_cnt", d->e_cnt}, {"e_cost", d->e_cost}};
                             // A field name missing from the table gives a null pointer, which the
                             // next check turns into a plain failure instead of a crash.
                             QLineEdit *e = fields.value(field);
                             QVERIFY(e);
                             e->setText(value);
                             d->sb_ok->click();
                             // The dialog stays open after a refusal, so it has to be closed here
                             // or the modal call would not return.
                             d->sb_exit->click();
                         }));
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(w.lineCount(), 0);
    }

    // 确定入库 checks in order; each refusal names its field and saves nothing.
    void saveChecksInOrder()
    {
        TestProgramDir dir;
        TFn_inware w;
        // The window must be on screen for the visibility check at the end to mean anything.
        w.show();
        MessageLog log;
        const QStringList before = rt::snapshot(storeTables());
        // One stage of the check order: save() must refuse with `message` and put the focus on
        // `focus`, and only then does `fill` supply what was missing, so that the next round
        // reaches the following check. A null `focus` means there is no field to check.
        struct Step
        {
            std::function<void()> fill;
            QString message;
            QWidget *focus;
        };
        const QList<Step> steps{
            {[&] { addLines(w, {kTowels}); }, QStringLiteral("当前没有需要入库的商品!"), nullptr},
            {[&] { w.e_buyer->setText(QStringLiteral(" 王采购 ")); }, QStringLiteral("请输入采购人员!"), w.e_buyer},
            {[&] { w.cb_whse->setEditText(QStringLiteral("总仓库")); }, QStringLiteral("请选择仓库!"), w.cb_whse},
            {[&] { w.e_check->setText(QStringLiteral("李验收")); }, QStringLiteral("请输入验收人员!"), w.e_check},
            {[&] { w.e_audit->setText(QStringLiteral("赵审核")); }, QStringLiteral("请输入审核人员!"), w.e_audit},
        };
        // A buyer of blanks counts as missing. It is set before the loop, so the first round has
        // two faults at once and must still report the missing lines first.
        w.e_buyer->setText(QStringLiteral("   "));
        for (const Step &s : steps) {
            log.clear();
            QVERIFY(!w.save());
            QCOMPARE(log.texts(), QStringList{s.message});
            QCOMPARE(log.boxes.first().caption, QStringLiteral("提示"));
            if (s.focus)
                QCOMPARE(w.focusWidget(), s.focus);
            s.fill();
        }
        // Then the question; No keeps the window and writes nothing.
        log.clear();
        // The answer has to be queued before save() runs, because the question is answered from
        // this queue while save() waits for it.
        log.answers.enqueue(QMessageBox::No);
        QVERIFY(!w.save());
        QCOMPARE(log.texts(), QStringList{QStringLiteral("确定要入库吗(看不到结果请刷新)?")});
        QCOMPARE(log.boxes.first().icon, QMessageBox::Question);
        // The snapshot dates from before the first refusal, so this covers the five refused saves
        // as well as the declined one.
        QCOMPARE(rt::snapshot(storeTables()), before);
        QVERIFY(w.isVisible());
        QCOMPARE(w.lineCount(), 1);
    }

    // Towels 10 at 5 and 5 at 6 into one stock row that keeps the first
    // line's price, cost, voucher and date; soap and the towels of another
    // warehouse or size get rows of their own; one log row per line.
    void receiptIntoStock()
    {
        TestProgramDir dir;
        auto list = openTab<TFinware>(QStringLiteral("入库管理"));
        QVERIFY(list);
        // With no answer queued, the question counts as agreed to: the saves in this test go
        // through without one.
        MessageLog log;
        QString firstVoucher;
        withReceiptWindow(*list, [&](TFn_inware &w) {
            QVERIFY(w.voucherNo().startsWith(QStringLiteral("dx20101115")));
            // Two letters, eight digits of date and four of draw make 14.
            QCOMPARE(w.voucherNo().size(), 14);
            // Kept here because the stock checks need the number after this window is gone.
            firstVoucher = w.voucherNo();
            addLines(w, {kTowels, kTowelsAgain});
            // The summary gives 10 + 5 = 15 pieces and 10 × 5 + 5 × 6 = 80 in cost. 种类 counts
            // lines, not different goods: both lines are the same towels and it still says 2.
            w.sb_sum->click();
            QCOMPARE(w.grid->footerText(0), QStringLiteral("统计"));
            QCOMPARE(w.grid->footerText(1), QStringLiteral("种类:2"));
            QCOMPARE(w.grid->footerText(2), QStringLiteral("数量:15"));
            QCOMPARE(w.grid->footerText(3), QStringLiteral("花费:80"));
            // The receipt is dated a day before the fixed clock, so the stock date checked below
            // can only come from the date entered, not from the day the voucher was numbered.
            fillReceiptHeader(w, QStringLiteral("总仓库"), QDate(2010, 11, 14));
            w.sb_save->click();
        });
        QCOMPARE(log.texts(), QStringList{QStringLiteral("确定要入库吗(看不到结果请刷新)?")});
        // The list now shows the voucher's two lines.
        QCOMPARE(list->grid()->rowCount(), 2);
        QCOMPARE(columnValues(list->grid(), "in_no"), (QStringList{firstVoucher, firstVoucher}));
        QCOMPARE(columnValues(list->grid(), "cnt"), (QStringList{"10", "5"}));
        QCOMPARE(list->grid()->footerText(list->grid()->columnOf("sum")), QStringLiteral("80"));

        const auto stock = DM.rows("select whse_id,in_no,in_date,mat_name,size,price,cnt,sum,input_id from stock_d");
        QCOMPARE(stock.size(), 1);
        // The quantity adds up to 10 + 5 = 15, but price and sum stay those of the first line, 5
        // and 50. The sum is not 80, so it must not be read as the value of the stock held.
        QCOMPARE(stock[0].value("cnt").toDouble(), 15.0);
        QCOMPARE(stock[0].value("price").toDouble(), 5.0);
        QCOMPARE(stock[0].value("sum").toDouble(), 50.0);
        QCOMPARE(stock[0].value("in_no").toString(), firstVoucher);
        QCOMPARE(stock[0].value("in_date").toString(), QStringLiteral("2010-11-14"));
        QCOMPARE(stock[0].value("input_id").toInt(), 1);

        // A second receipt: towels again into the same row, soap, towels of
        // another size, and towels into another warehouse.
        Clock::setFixed(QDateTime(QDate(2010, 11, 16), QTime(9, 30)));
        withReceiptWindow(*list, [&](TFn_inware &w) {
            // 浴巾 is the size here, not the name, so name, unit and price all match kTowels and the
            // size alone has to split the row.
            TypedLine bath = kTowels;
            bath.size = QStringLiteral("浴巾");
            addLines(w, {kTowels, kSoap, bath});
            fillReceiptHeader(w, QStringLiteral("总仓库"), QDate(2010, 11, 16));
            w.sb_save->click();
        });
        withReceiptWindow(*list, [&](TFn_inware &w) {
            addLines(w, {kTowels});
            fillReceiptHeader(w, QStringLiteral("护理用品库"), QDate(2010, 11, 16));
            w.sb_save->click();
        });
        // Two, three and one lines make 6, under three voucher numbers.
        QCOMPARE(count("select count(*) from bom_in_d"), 6);
        QCOMPARE(count("select count(distinct in_no) from bom_in_d"), 3);
        QStringList rows;
        // The drawn digits of a voucher can't be known beforehand, so each row says whether its
        // number is the first receipt's or a later one.
        for (const QSqlRecord &r : DM.rows("select whse_id,mat_name,size,cnt,price,in_no from stock_d order by id"))
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                             StoreQuantity::fromSql(r.value(3)).toString(), Money::fromSql(r.value(4)).toString(),
                             r.value(5).toString() == firstVoucher ? "first" : "later");
        // The shared row holds 10 + 5 + 10 = 25 and still has the first receipt's price and
        // voucher after the second receipt raised it.
        QCOMPARE(rows, (QStringList{QStringLiteral("总仓库 毛巾 纯棉 25 5.00 first"),
                                    QStringLiteral("总仓库 香皂 100g 20 3.50 later"),
                                    QStringLiteral("总仓库 毛巾 浴巾 10 5.00 later"),
                                    QStringLiteral("护理用品库 毛巾 纯棉 10 5.00 later")}));
        const QStringList logged = logContents();
        QCOMPARE(logged.size(), 6);
        // Entries follow the order of the lines across receipts: 0 and 1 are the first receipt, 2
        // to 4 the second, so soap, its second line, is entry 3.
        QCOMPARE(logged.first(), QStringLiteral("入库管理|入库物品:毛巾,采购人:王采购,数量:10"));
        QCOMPARE(logged.at(3), QStringLiteral("入库管理|入库物品:香皂,采购人:王采购,数量:20"));
    }

    // 删除物品 takes the chosen line only (nothing before a row is chosen);
    // 清空物品 takes them all; a line after 统计 clears the stale summary.
    void editingLines()
    {
        TestProgramDir dir;
        TFn_inware w;
        w.show();
        addLines(w, {kTowels, kSoap, kTowelsAgain});
        w.sb_del->click();
        QCOMPARE(w.lineCount(), 3);
        w.grid->setCurrentRow(1);
        w.sb_del->click();
        QCOMPARE(shownColumn(w.grid, 0), (QStringList{"毛巾", "毛巾"}));
        // The quantities tell the two towel lines apart and show that both survived, in their
        // order.
        QCOMPARE(shownColumn(w.grid, 5), (QStringList{"10", "5"}));
        w.sb_del->click(); // the chosen line is gone: nothing more goes
        QCOMPARE(w.lineCount(), 2);
        w.sb_sum->click();
        QCOMPARE(w.grid->footerText(1), QStringLiteral("种类:2"));
        addLines(w, {kSoap});
        QCOMPARE(w.grid->footerText(1), QString());
        w.sb_clear->click();
        QCOMPARE(w.lineCount(), 0);
        // With no lines the summary still appears, with zeros rather than empty cells.
        w.sb_sum->click();
        QCOMPARE(w.grid->footerText(1), QStringLiteral("种类:0"));
        QCOMPARE(w.grid->footerText(2), QStringLiteral("数量:0"));
        QCOMPARE(w.grid->footerText(3), QStringLiteral("花费:0"));
    }

    // A failure at any statement of the save, the last one included, leaves
    // the received lines, the stock and the log as they were and the window
    // with its lines; the save then goes through.
    void failedSaveWritesNothing()
    {
        TestProgramDir dir;
        // A stock row the receipt raises, so the save updates as well as inserts.
        DM.insert("insert into stock_d(whse_id,in_no,in_date,mat_name,cat_id,size,unit,price,cnt,sum) "
                  "values('总仓库','dx201011010001','2010-11-01','毛巾','生活用品','纯棉','条',5,3,15)");
        TFn_inware w;
        w.show();
        addLines(w, {kTowels, kSoap});
        fillReceiptHeader(w, QStringLiteral("总仓库"), QDate(2010, 11, 15));
        // Holds the same voucher, header and lines as the window, so that saving it runs the same
        // statements the window's save will.
        GoodsReceipt dry;
        dry.voucher = w.voucherNo();
        dry.buyer = QStringLiteral("王采购");
        dry.date = QDate(2010, 11, 15);
        dry.warehouse = QStringLiteral("总仓库");
        dry.lines = w.lines();
        // Lists the statements of one whole save to learn how many points of failure there are.
        // The run leaves no rows behind: the totals at the end count the window's save alone.
        const QStringList statements = statementsOf([&] { StoreStore::receive(dry); });
        // Each of the two lines needs a received row, a stock change and a log row, so fewer than
        // six would mean the list missed some.
        QVERIFY2(statements.size() >= 6, qPrintable(statements.join('\n')));
        // With the log row last, failing the final statement tests a save that has already written
        // all its other rows and must take them back.
        QVERIFY(statements.last().contains(QStringLiteral("sys_op_log")));
        const QStringList before = rt::snapshot(storeTables());
        // Tries each statement once as the failing one, from the last to the first, on the same
        // window. It must therefore stay usable after every failure.
        for (int n = statements.size(); n >= 1; --n) {
            MessageLog log;
            failStatement(n);
            w.sb_save->click();
            // The hook goes before the snapshot is taken, so the queries of the check itself can't
            // run into the injected failure.
            DM.setStatementHook({});
            // Two boxes each time: the question, then the error.
            QCOMPARE(log.boxes.size(), 2);
            QVERIFY2(log.lastText().contains(QStringLiteral("injected failure")), qPrintable(log.lastText()));
            QCOMPARE(rt::snapshot(storeTables()), before);
            QVERIFY(w.isVisible());
            QCOMPARE(w.lineCount(), 2);
        }
        MessageLog log;
        w.sb_save->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(count("select count(*) from bom_in_d"), 2);
        // The 3 in stock plus the 10 received. Had any failed attempt left its change behind, this
        // would be higher.
        QCOMPARE(count("select cnt from stock_d where mat_name='毛巾'"), 13);
        QCOMPARE(count("select count(*) from sys_op_log"), 2);
    }

    // A receipt saved under a number another voucher took meanwhile draws
    // a new one, so no two vouchers share a number.
    void takenVoucherIsDrawnAgain()
    {
        TestProgramDir dir;
        TFn_inware w;
        w.show();
        // The window has already proposed its number; these rows then take it both as an issue and
        // as a receipt, before the save.
        DM.insert("insert into bom_out_d(out_no,out_date,mat_name,cnt) values(:n,'2010-11-15','x',1)",
                  {{":n", w.voucherNo()}});
        DM.insert("insert into bom_in_d(in_no,inware_date,mat_name,cnt) values(:n,'2010-11-15','x',1)",
                  {{":n", w.voucherNo()}});
        const QString proposed = w.voucherNo();
        addLines(w, {kTowels, kSoap});
        fillReceiptHeader(w, QStringLiteral("总仓库"), QDate(2010, 11, 15));
        MessageLog log;
        QString shown;
        auto list = openTab<TFinware>(QStringLiteral("入库管理"));
        // This window was not opened from the list, so the signal is connected by hand. It has to
        // carry the number finally saved: the proposed one would bring up the single planted row
        // instead of two.
        connect(&w, &TFn_inware::received, list.get(), &TFinware::showVoucherLines);
        w.sb_save->click();
        QVERIFY(w.voucherNo() != proposed);
        QVERIFY(w.voucherNo().startsWith(QStringLiteral("dx20101115")));
        // Both lines moved to the new number together, and the planted receipt keeps the old one
        // to itself.
        QCOMPARE(count("select count(*) from bom_in_d where in_no=:n", {{":n", w.voucherNo()}}), 2);
        QCOMPARE(count("select count(*) from bom_in_d where in_no=:n", {{":n", proposed}}), 1);
        QCOMPARE(list->grid()->rowCount(), 2);
    }

    // 查询: the date range, the category and the name together; the detail
    // window of a row; 刷新 and the export with its log row.
    void searchDetailAndExport()
    {
        TestProgramDir dir;
        // The sum is always quantity × 5.5, and all rows share one voucher number, which lets
        // showVoucherLines bring them all up later.
        const auto add = [](const char *day, const char *cat, const char *name, double cnt) {
            DM.insert("insert into bom_in_d(buyer,inware_date,whse_id,in_no,mat_name,cat_id,size,unit,price,cnt,sum,"
                      "supplier,payway) values('王采购',:d,'总仓库','dx201011010001',:n,:c,'纯棉','条',5.5,:q,:s,'超市','付现')",
                      {{":d", day}, {":n", name}, {":c", cat}, {":q", cnt}, {":s", cnt * 5.5}});
        };
        // Each condition has a row that fails it alone: 浴巾 lacks the name 毛巾, 毛巾刷 has another
        // category, and 31 October falls outside the month. The two plain towels of November are
        // what the combined search must leave.
        add("2010-11-01", "生活用品", "毛巾", 10);
        add("2010-11-15", "生活用品", "浴巾", 2.5);
        add("2010-11-15", "生活用品", "毛巾", 4);
        add("2010-11-15", "清洁用品", "毛巾刷", 1);
        add("2010-10-31", "生活用品", "毛巾", 3);
        auto list = openTab<TFinware>(QStringLiteral("入库管理"));
        QVERIFY(list);
        // It opens on what its range says: today's receipts under "本日".
        QCOMPARE(list->range->presetText(), QStringLiteral("本日"));
        QCOMPARE(columnValues(list->grid(), "mat_name"), (QStringList{"浴巾", "毛巾", "毛巾刷"}));
        QCOMPARE(comboTexts(list->range->combo()),
                 (QStringList{"本日", "本周", "本月", "本年", "时间段"}));
        list->range->choose(QStringLiteral("本月"));
        choose(list->cb_cat, QStringLiteral("生活用品"));
        list->e_name->setText(QStringLiteral("毛巾"));
        list->sb_search->click();
        QCOMPARE(columnValues(list->grid(), "inware_date"), (QStringList{"2010-11-01", "2010-11-15"}));
        // A percent sign is searched for as a plain character. Taken as a wildcard it would match
        // all three 生活用品 rows of November.
        list->e_name->setText(QStringLiteral("%"));
        list->sb_search->click();
        QCOMPARE(list->grid()->rowCount(), 0);

        list->showVoucherLines(QStringLiteral("dx201011010001"));
        // All five rows, October's included, so showing a voucher sets aside the range, category
        // and name still standing in the search fields.
        QCOMPARE(list->grid()->rowCount(), 5);
        const int row = rt::rowWhere(list->grid(), "mat_name", QStringLiteral("浴巾"));
        QCOMPARE(list->grid()->text(row, list->grid()->columnOf("cnt")), QStringLiteral("2.5"));
        // The signal is sent directly, so the test needs no mouse position within the grid.
        QVERIFY(runModal([&] { emit list->grid()->rowDoubleClicked(row); },
                         [&](QWidget *m) {
                             auto *d = qobject_cast<TStoreDetail *>(m);
                             QVERIFY(d);
                             QCOMPARE(d->windowTitle(), QStringLiteral("入库记录"));
                             QCOMPARE(d->shown(QStringLiteral("物资名称:")), QStringLiteral("浴巾"));
                             QCOMPARE(d->shown(QStringLiteral("数量:")), QStringLiteral("2.5"));
                             // 2.5 × 5.5 = 13.75.
                             QCOMPARE(d->shown(QStringLiteral("总金额:")), QStringLiteral("13.75元"));
                             QCOMPARE(d->shown(QStringLiteral("所在仓库:")), QStringLiteral("总仓库"));
                             QCOMPARE(d->shown(QStringLiteral("入库时间:")), QStringLiteral("2010-11-15"));
                             d->sb_ok->click();
                         }));

        FileAnswers files;
        files.paths.enqueue(QString()); // cancelled: nothing logged
        list->toolButton(QStringLiteral("导出"))->click();
        // The rows above went straight into the table without logging, so zero here shows that a
        // cancelled export writes no entry.
        QCOMPARE(count("select count(*) from sys_op_log"), 0);
        QVERIFY(files.requests.first().proposed.contains(QStringLiteral("入库记录.xlsx")));
        files.paths.enqueue(dir.file(QStringLiteral("入库记录.xlsx")));
        list->toolButton(QStringLiteral("导出"))->click();
        QVERIFY(QFile::exists(dir.file(QStringLiteral("入库记录.xlsx"))));
        // Just one entry for the two clicks, logged under 入库记录 and not under the menu's 入库管理.
        QCOMPARE(logContents(), QStringList{QStringLiteral("入库记录|导出清单成功")});
    }
};

// The class has Q_OBJECT and sits in a .cpp file, so the generated .moc must be included after it,
// or the program would not link.
ARDVALE_TEST_MAIN(TestGoodsReceipts)
#include "test_goods_receipts.moc"
