/*
 * Runs data-driven Qt tests on how a print item's text is worked out and on the number and font
 * text helpers beside it. Most tests fill an in-memory grid whose row 0 holds the column headers,
 * set an item's source, grid, field and row or page settings, and compare what ItemText returns.
 * Others call the capital-amount, condition, fixed-point and font functions directly. Each test
 * builds its own grids and items, so no state passes between tests and their order does not
 * matter.
 */
#include "ItemValues.h"
#include "NumberText.h"
#include "PrintFont.h"
#include "ttext.h"

#include <QSqlDatabase>
#include <QTest>

using namespace qvprint;

namespace {
// A grid with the given header row and data rows.
void fill(TGridList &grids, const QString &name, const QList<QStringList> &rows)
{
    // The grid takes its size as rows then columns, while SetCells takes column then row. The
    // column count comes from the first row, so no later row may be longer than the header row.
    TTextGrid &g = grids.Add(name, int(rows.size()), rows.isEmpty() ? 0 : int(rows.first().size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            g.SetCells(c, r, rows.at(r).at(c));
}

QList<QStringList> amountRows(const QStringList &cells)
{
    // Row 0 is the header pair, so the cell at index i of the input lands in grid row i + 1, in
    // the second column. The first column only holds filler.
    QList<QStringList> rows{{QStringLiteral("项目"), QStringLiteral("金额")}};
    for (const QString &c : cells)
        rows << QStringList{QStringLiteral("x"), c};
    return rows;
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class TestItemValues : public QObject {
    Q_OBJECT
private slots:
    void capitalAmount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // Zero is written out in full down to the fen, while a nonzero amount drops the places
        // above its first nonzero digit: 0.5 starts at the jiao and 0.05 at the fen. Places below
        // the first digit are all written, even when they are zero.
        QTest::newRow("zero") << 0.0 << "零元零角零分";
        QTest::newRow("every place written") << 100.0 << "壹佰零拾零元零角零分";
        QTest::newRow("half a yuan") << 0.5 << "伍角零分";
        // In binary floating point 0.29 * 100 comes out just under 29, so cutting off the fraction
        // would give 28 fen. This row and the 19.99 row hold the conversion to rounding.
        QTest::newRow("0.29 whole fen") << 0.29 << "贰角玖分";
        QTest::newRow("19.99 whole fen") << 19.99 << "壹拾玖元玖角玖分";
        QTest::newRow("negative") << -12.3 << "负壹拾贰元叁角零分";
        QTest::newRow("five fen") << 0.05 << "伍分";
        QTest::newRow("rounds up to a fen") << 0.125 << "壹角叁分";
        QTest::newRow("below half a fen") << 0.004 << "零元零角零分";
        // The sign is decided after rounding: -0.004 becomes zero fen, so no minus character may
        // appear.
        QTest::newRow("negative below half a fen") << -0.004 << "零元零角零分";
        QTest::newRow("ten thousand") << 10000.0 << "壹万零仟零佰零拾零元零角零分";
        QTest::newRow("largest") << 999999999999.99 << "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";
        QTest::newRow("10^12 refused") << 1e12 << CapitalRefusal();
        QTest::newRow("-10^12 refused") << -1e12 << CapitalRefusal();
        // The limit applies to the rounded amount. 999999999999.996 is below 10^12 but rounds up
        // to it, so it is refused, while 999999999999.99 is still written.
        QTest::newRow("rounds to 10^12, refused") << 999999999999.996 << CapitalRefusal();
        // Rounding first to six decimals would give 5455.355000, and a second rounding would then
        // give 36 fen. A single rounding of the original value gives 35.
        QTest::newRow("rounded once, not again from six decimals") << 5455.35499999999 << "伍仟肆佰伍拾伍元叁角伍分";
    }
    void capitalAmount()
    {
        // QFETCH looks a column up by the variable's name and type, so both must match the
        // addColumn call in the data slot.
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(CapitalAmount(amount), text);
    }

    void capitalDigit_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("power");
        QTest::addColumn<QString>("text");
        // The power counts places from the yuan: 0 is yuan, -1 jiao, -2 fen, 4 ten-thousands. A
        // place above the amount's first digit gives the currency sign as a filler, whereas a zero
        // inside the number gives the zero character, as the tens of 105 do.
        QTest::newRow("yuan of 1234.56") << 1234.56 << 0 << "肆";
        QTest::newRow("ten-thousands of 1234.56") << 1234.56 << 4 << "¤";
        QTest::newRow("thousands of 1234.56") << 1234.56 << 3 << "壹";
        QTest::newRow("fen of 1234.56") << 1234.56 << -2 << "陆";
        QTest::newRow("fen of 0.29") << 0.29 << -2 << "玖";
        QTest::newRow("jiao of 0.29") << 0.29 << -1 << "贰";
        QTest::newRow("yuan of 0.29") << 0.29 << 0 << "¤";
        QTest::newRow("fen of 19.99") << 19.99 << -2 << "玖";
        QTest::newRow("inner zero") << 105.0 << 1 << "零";
        QTest::newRow("negative uses absolute value") << -1234.56 << 0 << "肆";
        QTest::newRow("hundred-thousand-millions") << 123456789012.0 << 11 << "壹";
        QTest::newRow("10^12 refused") << 1e12 << 0 << CapitalRefusal();
    }
    void capitalDigit()
    {
        QFETCH(double, amount);
        QFETCH(int, power);
        QFETCH(QString, text);
        QCOMPARE(CapitalDigit(amount, power), text);
    }

    void sums_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("sumType");
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QString>("text");
        const QStringList fiveRows{"1.5", "2.25", "3", "10", "100"};
        // The result has as many decimals as the cell with the most: 1.5 + 2.25 + 3 is written
        // 6.75. Whole-number cells give a sum without a decimal point.
        QTest::newRow("most decimals") << QStringList{"1.5", "2.25", "3"} << 0 << 10 << 1 << 1 << "6.75";
        QTest::newRow("whole numbers") << QStringList{"1", "2"} << 0 << 10 << 1 << 1 << "3";
        // Pages count from 1 and each covers the next pageRows data rows. With pages of 2, page 1
        // adds 1.5 and 2.25, page 2 adds 3 and 10, and page 3 has only 100 left. A page wholly
        // past the data sums to 0, not to empty text.
        QTest::newRow("page 1 of pages of 2") << fiveRows << 0 << 2 << 1 << 3 << "3.75";
        QTest::newRow("page 2 of pages of 2") << fiveRows << 0 << 2 << 2 << 3 << "13";
        QTest::newRow("last page stops at the data") << fiveRows << 0 << 2 << 3 << 3 << "100";
        QTest::newRow("page past the data") << fiveRows << 0 << 2 << 4 << 4 << "0";
        // In these digit rows the place is the sum type minus 4: type 4 gives power 0 (yuan), type
        // 8 gives power 4 (ten-thousands) and type 2 gives power -2 (fen).
        QTest::newRow("yuan digit") << QStringList{"1234.56"} << 4 << 1 << 1 << 1 << "肆";
        QTest::newRow("ten-thousands digit") << QStringList{"1234.56"} << 8 << 1 << 1 << 1 << "¤";
        QTest::newRow("fen digit") << QStringList{"0.29"} << 2 << 1 << 1 << 1 << "玖";
        QTest::newRow("capital of the page") << QStringList{"0.29", "19.7"} << 1 << 5 << 1 << 1 << "壹拾玖元玖角玖分";
        // Type 17 is 16 + 1: 16 widens the sum to all rows and 1 asks for capitals. Page 2 alone
        // holds -2.3, but the text is for -12.3. The next row shows that the total stays empty
        // until the last page.
        QTest::newRow("total on the last page") << QStringList{"-10", "-2.3"} << 17 << 1 << 2 << 2 << "负壹拾贰元叁角零分";
        QTest::newRow("total not before it") << QStringList{"-10", "-2.3"} << 17 << 1 << 1 << 2 << "";
        QTest::newRow("all rows as number") << fiveRows << 16 << 1 << 5 << 5 << "116.75";
        // 32 halves the total of all rows: (3 + 4) / 2 is 3.5. These cells have no decimals, so it
        // is rounded to 4; with 3.0 and 4.0 one decimal is kept and the text is 3.5.
        QTest::newRow("all rows halved") << QStringList{"3", "4"} << 32 << 1 << 1 << 1 << "4";
        QTest::newRow("all rows halved, decimals") << QStringList{"3.0", "4.0"} << 32 << 1 << 1 << 1 << "3.5";
        QTest::newRow("halved capital") << QStringList{"3", "4"} << 33 << 1 << 1 << 1 << "叁元伍角零分";
        // Zero rows per page gives empty text, even for a total over all rows, which needs no page
        // range.
        QTest::newRow("page rows 0") << fiveRows << 0 << 0 << 1 << 1 << "";
        QTest::newRow("page rows 0, all rows") << fiveRows << 16 << 0 << 1 << 1 << "";
        QTest::newRow("sum type above 47") << fiveRows << 48 << 1 << 1 << 1 << "";
        // Cells that are not numbers, and empty cells, add 0 instead of spoiling the sum. Exponent
        // form is read as a number, so 2.5 + 1e1 gives 12.5.
        QTest::newRow("texts count 0") << QStringList{"abc", "2.5", "", "1e1"} << 0 << 10 << 1 << 1 << "12.5";
        QTest::newRow("capital over the limit") << QStringList{"999999999999", "1"} << 1 << 10 << 1 << 1 << CapitalRefusal();
    }
    void sums()
    {
        QFETCH(QStringList, cells);
        QFETCH(int, sumType);
        QFETCH(int, pageRows);
        QFETCH(int, page);
        QFETCH(int, pageCount);
        QFETCH(QString, text);
        TGridList grids;
        fill(grids, QStringLiteral("收据"), amountRows(cells));
        TptText item;
        item.SetTextSource(tsSum);
        item.SetGrid(QStringLiteral("收据"));
        item.SetField(QStringLiteral("金额"));
        item.SetSumType(sumType);
        item.SetPageRows(pageRows);
        QCOMPARE(ItemText(item, page, TItemTextContext{&grids, pageCount, {}}), text);
    }

    void sumsNeedTheGridAndColumn()
    {
        TGridList grids;
        fill(grids, QStringLiteral("收据"), amountRows({"1"}));
        TptText item;
        item.SetTextSource(tsSum);
        item.SetPageRows(1);
        item.SetGrid(QStringLiteral("收据"));
        // Only one lookup fails at a time: first the column is missing from a registered grid,
        // then the column name is good but the grid is not registered. Both give empty text, not
        // 0.
        item.SetField(QStringLiteral("没有"));
        QCOMPARE(ItemText(item, 1, {&grids, 1, {}}), QString());
        item.SetField(QStringLiteral("金额"));
        item.SetGrid(QStringLiteral("其他"));
        QCOMPARE(ItemText(item, 1, {&grids, 1, {}}), QString());
    }

    void dataCells_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("displayMode");
        QTest::addColumn<int>("curRow");
        QTest::addColumn<QString>("text");
        // Mode 0 shows the first data row whatever the current row is, here 4. Mode 1 shows the
        // current row, counted from 1 because row 0 is the header; row 0 must give empty text and
        // not the header itself.
        QTest::newRow("first row") << "收据" << "金额" << 0 << 4 << "r1";
        QTest::newRow("running row 3") << "收据" << "金额" << 1 << 3 << "r3";
        QTest::newRow("running past the data") << "收据" << "金额" << 1 << 6 << "";
        QTest::newRow("running before the data") << "收据" << "金额" << 1 << 0 << "";
        QTest::newRow("other display mode") << "收据" << "金额" << 2 << 1 << "";
        QTest::newRow("missing column") << "收据" << "没有" << 0 << 1 << "";
        QTest::newRow("unregistered grid") << "其他" << "金额" << 0 << 1 << "";
        QTest::newRow("first of two equal names") << "重名" << "金额" << 0 << 1 << "first";
    }
    void dataCells()
    {
        QFETCH(QString, grid);
        QFETCH(QString, field);
        QFETCH(int, displayMode);
        QFETCH(int, curRow);
        QFETCH(QString, text);
        TGridList grids;
        fill(grids, QStringLiteral("收据"), amountRows({"r1", "r2", "r3", "r4", "r5"}));
        // Two grids are registered under one name, so the lookup must return the one added first.
        fill(grids, QStringLiteral("重名"), amountRows({"first"}));
        fill(grids, QStringLiteral("重名"), amountRows({"second"}));
        TptText item;
        item.SetTextSource(tsData);
        item.SetGrid(grid);
        item.SetField(field);
        item.SetDisplayMode(displayMode);
        item.SetCurRow(curRow);
        QCOMPARE(ItemText(item, 1, {&grids, 6, {}}), text);
    }

    void constantIsTheCaption()
    {
        TptBarCode item;
        // The page marker in the caption must come back unreplaced, even though a page number is
        // passed in. No text source is set, so this also pins the default source.
        item.SetCaption(QStringLiteral("第%p页"));
        QCOMPARE(ItemText(item, 2, {}), QStringLiteral("第%p页"));
    }

    void conditions_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("numeric comparison true") << "金额 > 100" << 1 << "1";
        QTest::newRow("numeric comparison false") << "金额 > 100" << 2 << "0";
        QTest::newRow("text and number cells") << "姓名 || '交费' || 金额" << 1 << "张三交费150";
        QTest::newRow("case") << "CASE WHEN 金额 > 100 THEN '超额' ELSE '正常' END" << 2 << "正常";
        QTest::newRow("three-argument iif") << "iif(金额 > 100, '超额', '正常')" << 1 << "超额";
        QTest::newRow("decimal result") << "金额 / 4.0" << 2 << "12.5";
        QTest::newRow("column named a") << "a || '!'" << 1 << "x!";
        // The header occurs in the condition (inside a literal) and is quoted
        // as an identifier; the cell comes back as plain text.
        QTest::newRow("header with a quote") << "length('备\"注') + length(\"备\"\"注\")" << 1 << "23";
        // The substr call takes zero characters, so it puts the raw header into the condition
        // without changing the result. The cell holds quotes and SQL words and must come back
        // character for character.
        QTest::newRow("cell text is a value") << "\"备\"\"注\" || substr('备\"注', 1, 0)" << 1
                                             << "'); DROP TABLE t; --";
        // An SQL comment runs to the end of its line, so nothing the evaluator needs may follow
        // the condition on that line.
        QTest::newRow("trailing comment") << "金额 -- the amount" << 1 << "150";
        // A null result is empty text, which keeps it apart from the error text that a condition
        // that cannot be evaluated gives.
        QTest::newRow("null") << "NULL" << 1 << "";
        QTest::newRow("syntax error") << "金额 >" << 1 << "条件错误";
        QTest::newRow("empty condition") << "" << 1 << "条件错误";
        QTest::newRow("unknown column") << "没有 > 1" << 1 << "条件错误";
        // A second statement makes the whole condition an error; the result of the first one is
        // not returned.
        QTest::newRow("two statements") << "1; DELETE FROM x" << 1 << "条件错误";
        // The grid has two data rows, so row 5 has no cells. The condition is still evaluated,
        // with the column null or empty.
        QTest::newRow("past the data") << "金额 IS NULL OR 金额 = ''" << 5 << "1";
    }
    void conditions()
    {
        QFETCH(QString, condition);
        QFETCH(int, row);
        QFETCH(QString, text);
        TTextGrid g(3, 4);
        const QStringList head{"姓名", "金额", "a", "备\"注"};
        const QStringList r1{"张三", "150", "x", "'); DROP TABLE t; --"};
        const QStringList r2{"李四", "50", "y", ""};
        for (int c = 0; c < 4; ++c) {
            g.SetCells(c, 0, head.at(c));
            g.SetCells(c, 1, r1.at(c));
            g.SetCells(c, 2, r2.at(c));
        }
        // The names are taken before the call so that the later comparison holds whatever
        // connections are already open.
        const QStringList before = QSqlDatabase::connectionNames();
        QCOMPARE(EvaluateCondition(g, condition, row), text);
        // The scratch connection is gone again.
        QCOMPARE(QSqlDatabase::connectionNames(), before);
    }

    void conditionCellKinds_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("text");
        // A leading zero marks the cell as a code, kept as text. Read as a number, 0101 would lose
        // its zero when shown and joined.
        QTest::newRow("code keeps its leading zero") << "0101" << "编号" << "0101";
        QTest::newRow("code compares as text") << "0101" << "编号 = '0101'" << "1";
        QTest::newRow("code joins as typed") << "007" << "'床' || 编号" << "床007";
        // Twenty digits do not fit a 64-bit integer, and a double would lose the last ones, so the
        // cell must stay text.
        QTest::newRow("long digit string keeps its text") << "12345678901234567890" << "编号"
                                                         << "12345678901234567890";
        // Compared as text, 99 would sort after 100 and the answer would be 1; the 0 shows that
        // the cell is bound as a number.
        QTest::newRow("whole number compares as number") << "99" << "编号 > 100" << "0";
        QTest::newRow("whole number shows as typed") << "150" << "编号" << "150";
        QTest::newRow("decimal compares as number") << "99.5" << "编号 < 100" << "1";
        QTest::newRow("negative compares as number") << "-5" << "编号 < 0" << "1";
        QTest::newRow("text stays text") << "12a" << "编号 || '!'" << "12a!";
        // A code is text, yet SQLite turns it into a number for arithmetic: 0101 + 1 gives 102.
        QTest::newRow("arithmetic on a code") << "0101" << "编号 + 1" << "102";
    }
    void conditionCellKinds()
    {
        QFETCH(QString, cell);
        QFETCH(QString, condition);
        QFETCH(QString, text);
        TTextGrid g(2, 1);
        g.SetCells(0, 0, QStringLiteral("编号"));
        g.SetCells(0, 1, cell);
        QCOMPARE(EvaluateCondition(g, condition, 1), text);
    }

    void conditionNeedsARegisteredGrid()
    {
        TGridList grids;
        TptText item;
        item.SetTextSource(tsCondition);
        item.SetGrid(QStringLiteral("收据"));
        item.SetCondition(QStringLiteral("1"));
        // A condition without its grid gives a message, unlike sum and data items, which give
        // empty text. The constant condition needs no column, so only the missing grid can cause
        // it.
        QCOMPARE(ItemText(item, 1, {&grids, 1, {}}), QStringLiteral("没有找到数据表"));
        fill(grids, QStringLiteral("收据"), amountRows({"7"}));
        item.SetCondition(QStringLiteral("金额 * 2"));
        item.SetCurRow(1);
        QCOMPARE(ItemText(item, 1, {&grids, 1, {}}), QStringLiteral("14"));
    }

    void dateTimeFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << "YYYY-MM-DD" << "2024-02-29";
        // The same letters mean month or minute by position: after the hours mm gives 05, while in
        // a date it gives 02. The nn form gives minutes too.
        QTest::newRow("time, mm after hh is minutes") << "hh:mm:ss" << "13:05:09";
        QTest::newRow("date and time") << "YYYY-MM-DD hh:mm:ss" << "2024-02-29 13:05:09";
        QTest::newRow("month first") << "MM/DD/YYYY" << "02/29/2024";
        QTest::newRow("day first") << "DD/MM/YYYY" << "29/02/2024";
        QTest::newRow("short forms") << "yy-m-d h:n:s" << "24-2-29 13:5:9";
        QTest::newRow("twelve hours") << "h:nn am/pm" << "1:05 pm";
        QTest::newRow("milliseconds") << "ss.zzz" << "09.007";
        QTest::newRow("quoted text") << "yyyy'年'm'月'd'日'" << "2024年2月29日";
        QTest::newRow("day name") << "dddd" << "星期四";
        // An empty pattern falls back to the full date and time instead of giving empty text.
        QTest::newRow("empty pattern") << "" << "2024-02-29 13:05:09";
    }
    void dateTimeFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        TptText item;
        item.SetTextSource(tsDateTime);
        item.SetDateFormat(pattern);
        // The parts of this moment differ, so swapped fields show up, and single digits test the
        // padding. An afternoon hour tests the twelve-hour form, and the 7 milliseconds test zzz.
        const QDateTime moment(QDate(2024, 2, 29), QTime(13, 5, 9, 7));
        QCOMPARE(ItemText(item, 1, {nullptr, 1, moment}), text);
    }

    // Fixed-point texts keep every digit of huge values.
    void fixedPointOfHugeValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        // The value is rounded as decimal text, since a double holds only about 17 significant
        // digits and this has 18. It also matters for 1.005, whose nearest double lies just below
        // it and would round to 1.00.
        QTest::newRow("beyond a double's digits") << "123456789012345678" << 2 << "123456789012345678.00";
        QTest::newRow("rounding carries") << "-99.995" << 2 << "-100.00";
        QTest::newRow("half away from zero") << "1.005" << 2 << "1.01";
        // A value that rounds to zero loses its minus sign.
        QTest::newRow("negative zero") << "-0.001" << 2 << "0.00";
        QTest::newRow("no decimals") << "2.5" << 0 << "3";
    }
    void fixedPointOfHugeValues()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(FormatFixedText(text, decimals), expected);
        QVERIFY(!FormatFixed(1e300, 2).contains(QLatin1String("inf")));
        // Scaling 1e300 by 10^15 would overflow a double, so the digits cannot come from a plain
        // multiplication. The expected digits are those of the exact binary value nearest to
        // 1e300.
        QVERIFY(FormatFixed(1e300, 15).startsWith(QLatin1String("1000000000000000052504760255204420248704468")));
        QCOMPARE(FormatFixed(1.0e16, 2), QStringLiteral("10000000000000000.00"));
    }

    // A system colour (high byte set) survives a load and a save; a changed
    // colour is written as itself.
    void fontColourHighByteSurvives()
    {
        const QString stored = QStringLiteral("宋体,9,-2147483640,134,0,0,0,0,");
        // As a 32-bit value -2147483640 is 0x80000008. Its high byte does not fit in a red, green
        // and blue triple, so the font must carry it apart from the visible colour for the text to
        // round-trip.
        TItemFont f = TextToFont(stored);
        QCOMPARE(FontToText(f), stored);
        // Red is stored as 255, in the lowest byte. The high byte of the loaded colour must not
        // leak into the new one.
        f.Color = Qt::red;
        QCOMPARE(FontToText(f), QStringLiteral("宋体,9,255,134,0,0,0,0,"));
    }
};

// This macro supplies main. The moc include after it is needed because the Q_OBJECT class is
// defined in a source file, not in a header.
QTEST_MAIN(TestItemValues)
#include "test_values.moc"
