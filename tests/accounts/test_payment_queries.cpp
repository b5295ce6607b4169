// The payment detail query and the resident payment report, opened as the
// main menu opens them and driven through their buttons and the resident picker.
#include "AccountsTestUtil.h"
#include "PrintTestKit.h"
#include "WindowLooks.h"
#include "accounts/PaymentQueries.h"
#include "pickers/ResidentPicker.h"
#include "shell/WindowRegistry.h"
#include "ui/LineGrid.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
// Writes a payment straight into elder_handin_all, past the payment window, and returns what
// DM.insert returns. Amounts come in fen, so 8050 stands for 80.50. The contract is the fixed text
// 'HT', unlike the residents' own HT-1 and HT-2, so a report showing HT-1 took it from the
// resident and not from the payment. The operator is always 1.
qint64 paid(qint64 elder, const QString &name, int type, const QString &item, qint64 fen, int means, const QString &at,
            const QString &remark = {})
{
    return DM.insert("insert into elder_handin_all(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,cash_type,"
                     "input_id,input_date,remark) values(:e,:n,'HT',:t,:i,:s,:m,1,:d,:r)",
                     {{":e", elder}, {":n", name}, {":t", type}, {":i", item}, {":s", Money::fromFen(fen).toSql()},
                      {":m", means}, {":d", at}, {":r", remark}});
}

// Two residents with paid items over a few days of March 2026 and one of 2025.
struct Payments
{
    qint64 dashan, xiaoshan;
    Payments()
    {
        // The residents come first because their ids go into the payment rows below.
        dashan = rt::addElder(QStringLiteral("张大山"), "HT-1", 0, 1, "2025-06-01");
        xiaoshan = rt::addElder(QStringLiteral("李小山"), "HT-2", 0, 2, "2025-07-01");
        paid(dashan, QStringLiteral("张大山"), 0, QStringLiteral("三月月费"), 300000, 0, "2026-03-01 09:00:00.000");
        // This payment and the next are one millisecond apart, on either side of midnight, so a
        // search by whole days must sort them into 10 and 11 March.
        paid(dashan, QStringLiteral("张大山"), 2, QStringLiteral("鼻饲"), 8050, 2, "2026-03-10 23:59:59.999", "每日");
        paid(dashan, QStringLiteral("张大山"), 5, QStringLiteral("试住交费"), 35000, 1, "2026-03-11 00:00:00.000");
        // The one payment outside 2026. The detail query must list it when it opens, while the
        // report for this year must leave it out of its rows and its total.
        paid(dashan, QStringLiteral("张大山"), 1, QStringLiteral("押金"), 500000, 3, "2025-12-30 10:00:00.000");
        // The second resident's two payments come to 20 + 600 = 620, the total his report has to
        // show.
        paid(xiaoshan, QStringLiteral("李小山"), 2, QStringLiteral("理发"), 2000, 0, "2026-03-10 08:00:00.000");
        paid(xiaoshan, QStringLiteral("李小山"), 3, QStringLiteral("阶段护理"), 60000, 2, "2026-03-12 08:00:00.000");
    }
};

// Sorting makes the comparison independent of the grid's row order. The expected lists must
// therefore be written in QString order, by character code, as in 三月月费, 理发, 试住交费, 阶段护理, 鼻饲.
QStringList items(const ListGrid *g)
{
    QStringList out = at::columnValues(g, QStringLiteral("fee_item"));
    out.sort();
    return out;
}

// Reads the report as plain text, row by row. The width is fixed at eight cells, the width of the
// report, and cells covered by a span are read too, so the expected rows must hold an empty string
// for them.
QList<QStringList> shownRows(const LineGrid *g)
{
    QList<QStringList> out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << g->text(r, c);
        out << cells;
    }
    return out;
}
} // namespace

class TestPaymentQueries : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row. The fixed clock
    // decides what "today" and "this year" mean in both windows: 15 March 2026, a day without
    // payments.
    void init()
    {
        rt::logInOperator();
        Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    }
    // Runs after a failed test too, so the fixed clock does not reach the next one.
    void cleanup() { Clock::setFixed({}); }

    // Opened from the menu the query lists every paid item although its
    // dates read today; "查询" then applies every condition typed.
    void detailSearch_data()
    {
        // An empty name, type or means stands for a condition left open. The found lists are in
        // the order that items() sorts to.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("means");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("found");
        const QDate m1(2026, 3, 1), m31(2026, 3, 31);
        // The same dates the window opens with, now really applied: there is no payment on 15
        // March, so the six rows of the opening list give way to none.
        QTest::newRow("today only") << "" << "" << "" << QDate(2026, 3, 15) << QDate(2026, 3, 15) << QStringList();
        QTest::newRow("a name in the range") << "张大山" << "" << "" << m1 << m31
                                             << QStringList{"三月月费", "试住交费", "鼻饲"};
        // 山 occurs in both residents' names, so the search matches inside the name and returns all
        // five payments of March.
        QTest::newRow("part of a name") << "山" << "" << "" << m1 << m31
                                        << QStringList{"三月月费", "理发", "试住交费", "阶段护理", "鼻饲"};
        QTest::newRow("both ends of the range included") << "" << "" << "" << QDate(2026, 3, 10) << QDate(2026, 3, 11)
                                                         << QStringList{"理发", "试住交费", "鼻饲"};
        // The type shown as 特殊费用 is the number 2 in the rows, which the 鼻饲 and 理发 payments carry.
        QTest::newRow("a fee type") << "" << "特殊费用" << "" << m1 << m31 << QStringList{"理发", "鼻饲"};
        QTest::newRow("a means") << "" << "" << "老人银行" << m1 << m31 << QStringList{"阶段护理", "鼻饲"};
        // Conditions are joined by "and": of the two payments of type 2 only 理发 was made with
        // means 0, 现金.
        QTest::newRow("type and means") << "" << "特殊费用" << "现金" << m1 << m31 << QStringList{"理发"};
        // A text missing from the type list must find nothing. Dropping the condition instead
        // would return all five payments of March.
        QTest::newRow("a typed type that is no item") << "" << "月费" << "" << m1 << m31 << QStringList();
        QTest::newRow("last year") << "" << "" << "" << QDate(2025, 1, 1) << QDate(2025, 12, 31) << QStringList{"押金"};
        // Passed unescaped into a LIKE pattern, the percent sign would match every name and bring
        // back five rows.
        QTest::newRow("a wildcard is a character") << "%" << "" << "" << m1 << m31 << QStringList();
    }
    void detailSearch()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, means);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, found);
        // Order matters: the program directory first, then the payments, then the page, which
        // fills its list as it is created. Destruction runs the other way, so the page goes before
        // the directory.
        TestProgramDir dir;
        Payments p;
        // The page is made by its menu caption through the registry, so a missing or wrong
        // registration fails here as well. The unique_ptr owns the page and w only borrows it.
        std::unique_ptr<QWidget> page(WindowRegistry::tabFactory(QStringLiteral("交费明细查询"))());
        auto *w = qobject_cast<TFhandin_detail *>(page.get());
        QVERIFY(w);
        QCOMPARE(w->dt_from->date(), QDate(2026, 3, 15));
        QCOMPARE(w->dt_to->date(), QDate(2026, 3, 15));
        // Six rows include the payment of 2025, which shows that the dates standing in the window
        // do not filter the opening list.
        QCOMPARE(w->grid()->rowCount(), 6);
        w->dt_from->setDate(from);
        w->dt_to->setDate(to);
        w->e_name->setText(name);
        // setEditText types into the box without selecting an entry, which is how a text outside
        // the list can be tried.
        w->cb_type->setEditText(type);
        w->cb_means->setEditText(means);
        click([&] { w->sb_search->click(); });
        QCOMPARE(items(w->grid()), found);
        // The footer under the type column holds the number of rows found and must read "0" for an
        // empty result.
        QCOMPARE(w->grid()->footerText(w->grid()->columnOf("fee_type")), QString::number(found.size()));
    }

    // What the rows show: types (the trial stay among them), means, the
    // operator by name; "刷新" after a search lists every item again.
    void detailColumns()
    {
        TestProgramDir dir;
        Payments p;
        TFhandin_detail w;
        // Only four types are offered for the search, yet a row of type 5 still gets its own name,
        // 试住交费, in the check further down.
        QCOMPARE(at::comboTexts(w.cb_type), (QStringList{"入住费", "初始费用", "特殊费用", "阶段性费用"}));
        QCOMPARE(at::comboTexts(w.cb_means), (QStringList{"现金", "刷卡", "老人银行", "转账"}));
        const ListGrid *g = w.grid();
        // Rows are looked up by item, so the checks do not depend on the order of the list.
        const int trial = at::rowOf(g, QStringLiteral("fee_item"), QStringLiteral("试住交费"));
        const int special = at::rowOf(g, QStringLiteral("fee_item"), QStringLiteral("鼻饲"));
        QCOMPARE(g->text(trial, g->columnOf("fee_type")), QStringLiteral("试住交费"));
        QCOMPARE(g->text(trial, g->columnOf("cash_type")), QStringLiteral("刷卡"));
        QCOMPARE(g->text(special, g->columnOf("fee_sum")), QStringLiteral("80.50"));
        QCOMPARE(g->text(special, g->columnOf("input_id")), QStringLiteral("系统管理员"));
        QCOMPARE(g->text(special, g->columnOf("input_date")), QStringLiteral("2026-03-10 23:59:59.999"));
        QCOMPARE(g->footerText(g->columnOf("con_code")), QStringLiteral("合计："));
        // Both dates still read 15 March, so this first search empties the list.
        click([&] { w.sb_search->click(); });
        QCOMPARE(g->rowCount(), 0);
        // refresh() leaves the list empty, so the conditions of the last search stay in force.
        w.refresh();
        QCOMPARE(g->rowCount(), 0);
        // Only the start moves. The end stays at 15 March 2026, and the range now takes in all six
        // payments, from 30 December 2025 to 12 March 2026.
        w.dt_from->setDate(QDate(2020, 1, 1));
        click([&] { w.sb_search->click(); });
        QCOMPARE(g->rowCount(), 6);
    }

    // The report of a resident chosen in the picker: the resident's rows,
    // the relatives, this year's payments with their total; the same rows go
    // to the print job.
    void report()
    {
        TestProgramDir dir;
        Payments p;
        at::addRelative(p.dashan, QStringLiteral("张小明"), QStringLiteral("儿子"));
        // addRelative is given only the name and the relation, so the other columns the report
        // prints are filled in here.
        DM.execute("update elder_relation set telephone='13800000000',workunit='水厂',remark='周末来' where elder_id=:e",
                   {{":e", p.dashan}});
        std::unique_ptr<QWidget> page(WindowRegistry::tabFactory(QStringLiteral("老人交费统计"))());
        auto *w = qobject_cast<TFelder_report_hand *>(page.get());
        QVERIFY(w);
        w->show();
        QCOMPARE(w->l_operator->text(), QStringLiteral("系统管理员"));
        QCOMPARE(w->l_date->text(), QStringLiteral("2026-03-15"));
        MessageLog log;
        // Without a resident the count asks for one, and the three rows checked below stand in the
        // grid all the same.
        w->sb_count->click();
        QCOMPARE(log.texts(), QStringList{"请选择要统计的老人"});
        QCOMPARE(w->grid->rowCount(), 3);
        // Before a resident is chosen the resident's cells are empty, the
        // monthly fee among them.
        for (int c : {1, 3, 5, 7})
            QCOMPARE(w->grid->text(1, c), QString());

        // The first lambda opens the picker and the second answers it while it is open. A QVERIFY
        // inside an answer leaves only that lambda, so the result is checked again after the call.
        const bool picked = runModal<TFelder_select>([&] { w->sb_pick->click(); },
                                     [&](TFelder_select *picker) {
                                         const int row = at::rowOf(picker->grid, QStringLiteral("oldername"),
                                                                   QStringLiteral("张大山"));
                                         QVERIFY(row >= 0);
                                         at::clickGridRow(picker->grid, row);
                                         picker->sb_ok->click();
                                     });
        QVERIFY(picked);
        QCOMPARE(w->e_elder->text(), QStringLiteral("张大山"));
        // The total is 3000 + 80.50 + 350 = 3430.50, with the 5000 of 2025 left out. Whole yuan
        // show no decimals, other amounts show two.
        const QList<QStringList> expected{
            {"合同号", "HT-1", "姓名", "张大山", "性别", "男", "身份证号", ""},
            {"房间号", "", "护理级别", "一级护理", "月费用", "2000", "入住日期", "2025-06-01"},
            {"亲属情况", "", "", "", "", "", "", ""},
            {"姓名", "关系", "电话", "工作单位", "", "备注", "", ""},
            {"张小明", "儿子", "13800000000", "水厂", "", "周末来", "", ""},
            {"交费情况", "", "", "", "", "", "", ""},
            {"日期", "类型", "金额", "项目", "", "备注", "", ""},
            {"2026-03-01", "入住费", "3000", "三月月费", "", "", "", ""},
            {"2026-03-10", "特殊费用", "80.50", "鼻饲", "", "每日", "", ""},
            {"2026-03-11", "试住交费", "350", "试住交费", "", "", "", ""},
            {"合计", "", "3430.50", "", "", "", "", ""},
        };
        // sb_count is not clicked between the pick and this comparison: choosing a resident
        // already fills the report.
        QCOMPARE(shownRows(w->grid), expected);
        // The section title covers the full width. In a relative's row the fourth cell covers two
        // columns and the sixth covers three, which is why cells 4, 6 and 7 are empty in the
        // expected rows.
        QCOMPARE(w->grid->view()->columnSpan(2, 0), 8);
        QCOMPARE(w->grid->view()->columnSpan(4, 3), 2);
        QCOMPARE(w->grid->view()->columnSpan(4, 5), 3);
        // The section titles lie on the button-face colour; the other rows do not.
        {
            QTableView *v = w->grid->view();
            // Row 5 is the lowest row sampled. The window is made tall enough and the pending
            // layout is processed first, because a pixel can be read only from a row inside the
            // viewport.
            w->resize(1200, 900);
            QApplication::processEvents();
            QVERIFY2(v->visualRect(v->model()->index(5, 0)).bottom() < v->viewport()->height(),
                     "the section rows are in view");
            const QImage shot = v->viewport()->grab().toImage();
            const QColor face = v->palette().button().color();
            // Takes the colour three pixels in from the left edge of the row's first cell, at half
            // its height.
            auto pixel = [&](int row) {
                const QRect cell = v->visualRect(v->model()->index(row, 0));
                return QColor(shot.pixel(cell.left() + 3, cell.center().y()));
            };
            // Within the rounding of the painter's blending.
            auto near = [](const QColor &a, const QColor &b) {
                // Two steps per channel are allowed: 240 against 238 still counts as equal, 240
                // against 237 does not.
                return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
            };
            QVERIFY2(near(pixel(2), face), qPrintable(pixel(2).name()));
            QVERIFY2(near(pixel(5), face), qPrintable(pixel(5).name()));
            QVERIFY2(!near(pixel(4), face), qPrintable(pixel(4).name()));
            QVERIFY2(!near(pixel(0), face), qPrintable(pixel(0).name()));
        }
        // The print job takes the same rows under field names of their own.
        const QList<QStringList> printed = tableCells(w->printTable());
        // The first line of the print table is the field names, so the report's own rows start at
        // index 1. Used as field names, the report's first row would be missing from the body.
        QCOMPARE(printed.first(), (QStringList{"第1列", "第2列", "第3列", "第4列", "第5列", "第6列", "第7列", "第8列"}));
        QCOMPARE(printed.mid(1), expected);

        // "导出" writes the same rows under the report's title.
        FileAnswers files;
        // The path is queued before the click, because the export asks for its file while the
        // click is still running.
        files.paths.enqueue(dir.file(QStringLiteral("交费.csv")));
        click([&] { w->sb_export->click(); });
        QFile csv(dir.file(QStringLiteral("交费.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        QVERIFY2(text.contains(QStringLiteral("老人交费统计")), qPrintable(text));
        // Empty cells keep their place in the CSV: the blank column between item and remark gives
        // the two commas before 每日.
        QVERIFY2(text.contains(QStringLiteral("2026-03-10,特殊费用,80.50,鼻饲,,每日")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("合计,,3430.50")), qPrintable(text));

        // "退出" hides the page as a list window's "关闭" does.
        QWidget *closed = nullptr;
        TListWindow::setPageCloser([&closed](QWidget *page) { closed = page; });
        w->sb_exit->click();
        // The closer captures a local variable by reference, so it is taken out before the
        // comparison, which returns from the test when it fails.
        TListWindow::setPageCloser({});
        QCOMPARE(closed, static_cast<QWidget *>(w));

        // Without relatives "交费情况" follows "亲属情况" directly.
        ResidentChoice c;
        c.id = p.xiaoshan;
        c.name = QStringLiteral("李小山");
        // setResident hands the resident over without the picker, and the count then replaces the
        // rows of the one before.
        w->setResident(c);
        w->sb_count->click();
        const QList<QStringList> rows = shownRows(w->grid);
        // The heading row 姓名, 关系 goes as well when there are no relatives, so the two section
        // titles stand in rows 2 and 3.
        QCOMPARE(rows.at(2).first(), QStringLiteral("亲属情况"));
        QCOMPARE(rows.at(3).first(), QStringLiteral("交费情况"));
        QCOMPARE(rows.last(), (QStringList{"合计", "", "620", "", "", "", "", ""}));
        QCOMPARE(w->grid->view()->columnSpan(0, 0), 1);

        // An ID number of eighteen characters shows whole.
        c.ident = QStringLiteral("11010519380412033X");
        // The number is put only into the choice and not stored by this test, so the report takes
        // it from the choice.
        w->setResident(c);
        w->sb_count->click();
        QCOMPARE(w->grid->text(0, 7), c.ident);
        const QStringList cut = looks::cutCells(w->grid->view());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // "打印" prints the chosen resident's report on the demo home's layout
    // through the print dialog; the PDF reads back the resident's first row,
    // each of this year's payments and their total, and nothing of last year.
    void reportPrintsOnItsLayout_data()
    {
        // The total has a column of its own because it is compared exactly with the figure printed
        // after 合计, while the other texts need only occur somewhere.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("total");
        QTest::newRow("with a relative and three payments")
            << "张大山" << QStringList{"张小明", "三月月费", "3000", "80.50", "试住交费", "350"} << "3430.50";
        QTest::newRow("without relatives") << "李小山" << QStringList{"理发", "20", "阶段护理", "600"}
                                          << "620";
    }
    void reportPrintsOnItsLayout()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, shown);
        QFETCH(QString, total);
        TestProgramDir dir;
        // Layouts and environment are in place before the page is made: the directory to take
        // layouts from, the PDF to print into, and a CUPS address that leads nowhere, which keeps
        // the machine's real printers out of the test.
        printtest::copyLayouts(QStringLiteral(ARDVALE_DEMO_DB_DIR), dir.path());
        const QString pdf = dir.file(QStringLiteral("report.pdf"));
        qputenv("QVPRINT_HOST_DIR", dir.path().toUtf8());
        qputenv("QVPRINT_PDF_PRINTER", pdf.toUtf8());
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        Payments p;
        // The relative belongs to the first resident in both data rows, so the second row also
        // shows that nobody else's relatives are printed.
        at::addRelative(p.dashan, QStringLiteral("张小明"), QStringLiteral("儿子"));
        std::unique_ptr<QWidget> page(WindowRegistry::tabFactory(QStringLiteral("老人交费统计"))());
        auto *w = qobject_cast<TFelder_report_hand *>(page.get());
        QVERIFY(w);
        w->show();
        QVERIFY(runModal<TFelder_select>([&] { w->sb_pick->click(); },
                         [&](TFelder_select *picker) {
                             at::clickGridRow(picker->grid, at::rowOf(picker->grid, QStringLiteral("oldername"), name));
                             picker->sb_ok->click();
                         }));
        QString dialogTitle;
        QVERIFY(runModal([&] { w->sb_print->click(); },
                         [&](QWidget *d) {
                             dialogTitle = printtest::own(d->windowTitle());
                             printtest::clickChild(d, "BtnOk");
                         },
                         printtest::kModalWaitMs));
        QCOMPARE(dialogTitle, QStringLiteral("打印老人交费统计-[交费统计]"));
        QCOMPARE(printtest::pdfPages(pdf), 1);
        const QString text = printtest::pdfText(pdf);
        // The fixed parts of the report are joined with the data row's own texts, and each failure
        // names the text that was not found.
        for (const QString &s : QStringList{"老人交费统计", "系统管理员", "2026-03-15", name, "亲属情况", "交费情况"} + shown)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in: ") + text));
        // The report's own first row prints as the first line of the grid,
        // not spent as field names.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("合同号\\s+HT-\\S*\\s+姓名\\s+") + name)), qPrintable(text));
        // Captures the first word after 合计. A plain search for 620 would also accept it inside a
        // longer number.
        const auto totalLine = QRegularExpression(QStringLiteral("合计\\s+(\\S+)")).match(text);
        QVERIFY2(totalLine.hasMatch(), qPrintable(text));
        QCOMPARE(totalLine.captured(1), total);
        // For the first resident this guards the limit to the current year, since his 押金 was paid
        // in 2025.
        QVERIFY2(!text.contains(QStringLiteral("押金")), qPrintable(text));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the program does not link.
ARDVALE_TEST_MAIN(TestPaymentQueries)
#include "test_payment_queries.moc"
