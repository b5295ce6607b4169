// The stock list and the store reports through their menu registrations:
// the periods by month and ISO week, the figures and rows of a period (its
// first and last day inside, exact sums of decimal quantities and values),
// the whole stock, and the exports.
#include "StoreTestUtil.h"
#include "ListTestUtil.h"
#include "accounts/StockReports.h"
#include "ui/GridPrinter.h"
#include "ui/PeriodChooser.h"
#include "ui/SearchPanel.h"
#include <QJsonArray>
#include <QLabel>
#include <QJsonObject>

using namespace st;

namespace {
void received(const char *day, const char *voucher, const char *name, double price, double cnt)
{
    DM.insert("insert into bom_in_d(buyer,inware_date,whse_id,in_no,mat_name,cat_id,size,unit,price,cnt,sum,supplier) "
              "values('王采购',:d,'总仓库',:v,:n,'生活用品','纯棉','条',:p,:q,:s,'超市')",
              {{":d", day}, {":v", voucher}, {":n", name}, {":p", price}, {":q", cnt}, {":s", price * cnt}});
}

void issued(const char *day, const char *voucher, const char *name, int cnt)
{
    DM.insert("insert into bom_out_d(receiptor,dept,whse_id,out_no,out_date,mat_name,cat_id,size,unit,supplier,cnt) "
              "values('张桂芳','护理部','总仓库',:v,:d,:n,'生活用品','纯棉','条','超市',:q)",
              {{":d", day}, {":v", voucher}, {":n", name}, {":q", cnt}});
}

// "月" or "周" chosen in "周期" as the operator does.
void choosePeriodKind(PeriodChooser *p, const QString &kind)
{
    const int i = p->kindCombo()->findText(kind);
    p->kindCombo()->setCurrentIndex(i);
    emit p->kindCombo()->activated(i);
}
} // namespace

class TestStoreReports : public QObject
{
    Q_OBJECT
private slots:
    void init() { rt::logInOperator(); }
    void cleanup()
    {
        Clock::setFixed({});
        GridPrinter::setPdfOutput({});
    }

    // On showing: this month of this year; "周" lists the ISO weeks up to
    // today's and sets today's week; a period chosen sets its range.
    void periods_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("monthRange");
        QTest::addColumn<QString>("weekYear");
        QTest::addColumn<QString>("lastWeek");
        QTest::addColumn<QString>("weekRange");
        QTest::newRow("2011-03-15") << QDate(2011, 3, 15) << "2011年3月" << "2011-03-01 2011-03-31" << "2011"
                                    << "11周" << "2011-03-14 2011-03-20";
        QTest::newRow("new year's day in week 53") << QDate(2027, 1, 1) << "2027年1月" << "2027-01-01 2027-01-31"
                                                   << "2026" << "53周" << "2026-12-28 2027-01-03";
        QTest::newRow("december in week 1") << QDate(2025, 12, 29) << "2025年12月" << "2025-12-01 2025-12-31"
                                            << "2026" << "1周" << "2025-12-29 2026-01-04";
    }
    void periods()
    {
        QFETCH(QDate, today);
        QFETCH(QString, subtitle);
        QFETCH(QString, monthRange);
        QFETCH(QString, weekYear);
        QFETCH(QString, lastWeek);
        QFETCH(QString, weekRange);
        Clock::setFixed(QDateTime(today, QTime(10, 0)));
        TestProgramDir dir;
        for (const char *caption : {"入库报表", "出库报表"}) {
            auto w = openTab<TStoreReport>(QString::fromUtf8(caption));
            QVERIFY(w);
            const auto range = [&] {
                return w->period->from().toString("yyyy-MM-dd") + ' ' + w->period->to().toString("yyyy-MM-dd");
            };
            QCOMPARE(w->l_subtitle->text(), subtitle);
            QCOMPARE(w->period->kindCombo()->currentText(), QStringLiteral("月"));
            QCOMPARE(w->period->periodCombo()->count(), today.month());
            QCOMPARE(range(), monthRange);
            QCOMPARE(w->l_from->text() + ' ' + w->l_to->text(), monthRange);
            choosePeriodKind(w->period, QStringLiteral("周"));
            QCOMPARE(w->period->yearEdit()->text(), weekYear);
            QCOMPARE(w->period->periodCombo()->currentText(), lastWeek);
            QCOMPARE(range(), weekRange);
            // The labels and the subtitle follow only 统计, and then name the week counted.
            QCOMPARE(w->l_from->text() + ' ' + w->l_to->text(), monthRange);
            QCOMPARE(w->l_subtitle->text(), subtitle);
            w->sb_count->click();
            QCOMPARE(w->l_from->text() + ' ' + w->l_to->text(), weekRange);
            QCOMPARE(w->l_subtitle->text(), weekYear + QStringLiteral("年") + lastWeek);
        }
    }

    // Two vouchers of three lines each in March, one line on its last day;
    // lines of February and April stay out. Decimal quantities and values add up exactly.
    void receiptReport()
    {
        Clock::setFixed(QDateTime(QDate(2011, 4, 20), QTime(10, 0)));
        TestProgramDir dir;
        received("2011-03-01", "dx201103010001", "毛巾", 5, 10);
        received("2011-03-01", "dx201103010001", "香皂", 3.5, 0.1);
        received("2011-03-01", "dx201103010001", "茶叶", 0.1, 0.2);
        received("2011-03-31", "dx201103310042", "浴巾", 12.4, 3);
        received("2011-03-31", "dx201103310042", "床单", 40, 2);
        received("2011-03-31", "dx201103310042", "被套", 55.5, 1);
        received("2011-02-28", "dx201102280001", "毛巾", 5, 100);
        received("2011-04-01", "dx201104010001", "毛巾", 5, 100);
        auto w = openTab<TFreport_inware>(QStringLiteral("入库报表"));
        QVERIFY(w);
        QCOMPARE(w->figure("物品类型总数:"), QStringLiteral("1种")); // April: one line so far
        w->period->choosePeriod(3);
        w->sb_count->click();
        QCOMPARE(w->figure("入库次数:"), QStringLiteral("2次"));
        QCOMPARE(w->figure("物品类型总数:"), QStringLiteral("6种"));
        QCOMPARE(w->figure("物品总数:"), QStringLiteral("16.3件"));
        // 50 + 0.35 + 0.02 + 37.2 + 80 + 55.5
        QCOMPARE(w->figure("入库物品价值:"), QStringLiteral("223.07元"));
        QCOMPARE(w->grid->rowCount(), 6);
        QCOMPARE(columnValues(w->grid, "inware_date").last(), QStringLiteral("2011-03-31"));
        QCOMPARE(w->grid->text(1, w->grid->columnOf("cnt")), QStringLiteral("0.1"));

        w->period->choosePeriod(1);
        w->sb_count->click();
        for (const char *c : {"入库次数:", "物品类型总数:", "物品总数:", "入库物品价值:"})
            QVERIFY2(w->figure(QString::fromUtf8(c)).startsWith('0'), c);
        QCOMPARE(w->grid->rowCount(), 0);

        // 导出 writes the grid under the report's name.
        w->period->choosePeriod(3);
        w->sb_count->click();
        FileAnswers files;
        files.paths.enqueue(dir.file(QStringLiteral("入库统计.xlsx")));
        w->sb_export->click();
        QVERIFY(files.requests.first().proposed.contains(QStringLiteral("入库统计.xlsx")));
        const QJsonArray rows = readXlsx(dir.file(QStringLiteral("入库统计.xlsx"))).value("rows").toArray();
        QVERIFY(rows.size() >= 7);
        QVERIFY(QJsonDocument(rows.first().toArray()).toJson().contains("入库日期"));
        QVERIFY(QJsonDocument(rows.last().toArray()).toJson().contains("被套"));
        QCOMPARE(count("select count(*) from sys_op_log"), 0);
    }

    // A period holding few of the lines is read through the date index, one
    // holding most of them straight through the table; either way the lines
    // come by day and then as entered (a line entered late for an early day
    // among them), with the same figures.
    void reportLinesComeByDayWhicheverWayTheyAreRead_data()
    {
        QTest::addColumn<bool>("receipts");
        QTest::newRow("receipt report") << true;
        QTest::newRow("issue report") << false;
    }
    void reportLinesComeByDayWhicheverWayTheyAreRead()
    {
        QFETCH(bool, receipts);
        Clock::setFixed(QDateTime(QDate(2011, 4, 20), QTime(10, 0)));
        TestProgramDir dir;
        // March: five lines, the last entered for its first day; April: one;
        // February: one. March holds most of the table, April little of it.
        const QList<std::pair<const char *, const char *>> lines{
            {"2011-03-31", "床单"}, {"2011-03-01", "毛巾"}, {"2011-03-15", "香皂"}, {"2011-02-28", "茶叶"},
            {"2011-03-31", "被套"}, {"2011-04-02", "浴巾"}, {"2011-03-01", "枕巾"}};
        for (const auto &[day, name] : lines) {
            const QByteArray voucher = QByteArray(receipts ? "dx" : "ck") + QByteArray(day).replace("-", "") + "0001";
            if (receipts)
                received(day, voucher.constData(), name, 2, 1);
            else
                issued(day, voucher.constData(), name, 1);
        }
        std::unique_ptr<TStoreReport> w;
        if (receipts)
            w.reset(openTab<TFreport_inware>(QStringLiteral("入库报表")).release());
        else
            w.reset(openTab<TFreport_outware>(QStringLiteral("出库报表")).release());
        QVERIFY(w);
        const QString day = receipts ? QStringLiteral("inware_date") : QStringLiteral("out_date");
        const QString plan = [&] {
            QString text;
            for (const QSqlRecord &r :
                 DM.rows(QStringLiteral("explain query plan ") + w->grid->statement(), w->grid->parameters()))
                text += r.value(3).toString() + QLatin1Char('\n');
            return text;
        }();
        // April: one line of seven, through the index, which gives the order itself.
        QCOMPARE(columnValues(w->grid, "mat_name"), QStringList{"浴巾"});
        QVERIFY2(plan.contains(QStringLiteral("INDEX")) && !plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));

        w->period->choosePeriod(3);
        w->sb_count->click();
        QString scanPlan;
        for (const QSqlRecord &r :
             DM.rows(QStringLiteral("explain query plan ") + w->grid->statement(), w->grid->parameters()))
            scanPlan += r.value(3).toString() + QLatin1Char('\n');
        QVERIFY2(!scanPlan.contains(QStringLiteral("INDEX")), qPrintable(scanPlan));
        QCOMPARE(columnValues(w->grid, "mat_name"), (QStringList{"毛巾", "枕巾", "香皂", "床单", "被套"}));
        QCOMPARE(columnValues(w->grid, day),
                 (QStringList{"2011-03-01", "2011-03-01", "2011-03-15", "2011-03-31", "2011-03-31"}));
        QCOMPARE(w->figure(receipts ? "入库次数:" : "出库次数:"), QStringLiteral("3次"));
        QCOMPARE(w->figure("物品类型总数:"), QStringLiteral("5种"));
        QCOMPARE(w->figure("物品总数:"), QStringLiteral("5件"));
        if (receipts)
            QCOMPARE(w->figure("入库物品价值:"), QStringLiteral("10元"));
    }

    void issueReport()
    {
        Clock::setFixed(QDateTime(QDate(2011, 3, 15), QTime(10, 0)));
        TestProgramDir dir;
        issued("2011-03-14", "ck201103140001", "毛巾", 4);
        issued("2011-03-14", "ck201103140001", "香皂", 6);
        issued("2011-03-20", "ck201103200002", "毛巾", 1);
        issued("2011-03-21", "ck201103210003", "毛巾", 100);
        auto w = openTab<TFreport_outware>(QStringLiteral("出库报表"));
        QVERIFY(w);
        QCOMPARE(w->figure("出库次数:"), QStringLiteral("3次"));
        choosePeriodKind(w->period, QStringLiteral("周"));
        w->sb_count->click();
        QCOMPARE(w->figure("出库次数:"), QStringLiteral("2次"));
        QCOMPARE(w->figure("物品类型总数:"), QStringLiteral("3种"));
        QCOMPARE(w->figure("物品总数:"), QStringLiteral("11件"));
        QCOMPARE(columnValues(w->grid, "receiptor"), (QStringList{"张桂芳", "张桂芳", "张桂芳"}));
    }

    // The stock report shows the whole stock, with no period to choose.
    void stockReport()
    {
        TestProgramDir dir;
        DM.execute("insert into stock_d(whse_id,mat_name,size,cnt,in_date) values"
                   "('总仓库','毛巾','纯棉',38,'2009-01-01'),('护理用品库','纸尿裤','L号',2.5,'2011-01-01')");
        auto w = openTab<TFreport_stock>(QStringLiteral("库存报表"));
        QVERIFY(w);
        QVERIFY(!w->period->isEnabled());
        QVERIFY(!w->sb_count->isEnabled());
        const int stores = count("select count(*) from dict_comm where cat_code='warename'");
        QCOMPARE(w->figure("仓库个数:"), QString::number(stores) + QStringLiteral("个"));
        QCOMPARE(w->figure("物资类型:"), QStringLiteral("2种"));
        QCOMPARE(w->figure("物品总数:"), QStringLiteral("40.5件"));
        QCOMPARE(columnValues(w->grid, "whse_id"), (QStringList{"总仓库", "护理用品库"}));
        QCOMPARE(w->grid->text(1, w->grid->columnOf("cnt")), QStringLiteral("2.5"));
    }

    // The stock list: it opens on "全部" with the stock of every date, "本日"
    // narrows it to today's receipts; category and name; the detail; print
    // and export with their log rows.
    void stockList()
    {
        Clock::setFixed(QDateTime(QDate(2011, 3, 15), QTime(10, 0)));
        TestProgramDir dir;
        DM.execute("insert into stock_d(whse_id,mat_name,cat_id,size,unit,price,cnt,in_date,supplier) values"
                   "('总仓库','毛巾','生活用品','纯棉','条',5,38,'2009-01-01','超市'),"
                   "('总仓库','毛巾刷','清洁用品','大','把',8,3,'2011-03-15','超市'),"
                   "('护理用品库','纸尿裤','护理用品','L号','包',65,2.5,'2011-03-15','医药公司')");
        auto w = openTab<TFstock>(QStringLiteral("库存管理"));
        QVERIFY(w);
        QCOMPARE(w->grid()->rowCount(), 3);
        QCOMPARE(w->range->presetText(), QStringLiteral("全部"));
        QCOMPARE(comboTexts(w->range->combo()), (QStringList{"本日", "本周", "本月", "本年", "全部"}));
        w->sb_search->click();
        QCOMPARE(w->grid()->rowCount(), 3);
        w->range->choose(QStringLiteral("本日"));
        w->sb_search->click();
        QCOMPARE(columnValues(w->grid(), "mat_name"), (QStringList{"毛巾刷", "纸尿裤"}));
        w->range->choose(QStringLiteral("全部"));
        w->e_name->setText(QStringLiteral("毛巾"));
        w->sb_search->click();
        QCOMPARE(columnValues(w->grid(), "mat_name"), (QStringList{"毛巾", "毛巾刷"}));
        choose(w->cb_cat, QStringLiteral("生活用品"));
        w->sb_search->click();
        QCOMPARE(columnValues(w->grid(), "in_date"), QStringList{"2009-01-01"});
        QVERIFY(runModal<TStoreDetail>([&] { emit w->grid()->rowDoubleClicked(0); },
                         [&](TStoreDetail *d) {
                             QCOMPARE(d->windowTitle(), QStringLiteral("库存记录"));
                             QCOMPARE(d->shown(QStringLiteral("数量:")), QStringLiteral("38"));
                             QCOMPARE(d->shown(QStringLiteral("单价:")), QStringLiteral("5元"));
                             QCOMPARE(d->shown(QStringLiteral("所在仓库:")), QStringLiteral("总仓库"));
                             d->sb_ok->click();
                         }));
        w->toolButton(QStringLiteral("刷新"))->click();
        QCOMPARE(w->grid()->rowCount(), 1);

        GridPrinter::setPdfOutput(dir.file(QStringLiteral("stock.pdf")));
        w->toolButton(QStringLiteral("打印"))->click();
        // The CJK font maps some glyphs to radicals: compared in compatibility form.
        QVERIFY(pdfText(dir.file(QStringLiteral("stock.pdf")))
                    .normalized(QString::NormalizationForm_KC)
                    .contains(QStringLiteral("毛巾").normalized(QString::NormalizationForm_KC)));
        FileAnswers files;
        files.paths.enqueue(dir.file(QStringLiteral("库存记录.xlsx")));
        w->toolButton(QStringLiteral("导出"))->click();
        QVERIFY(files.requests.first().proposed.contains(QStringLiteral("库存记录.xlsx")));
        QStringList logged;
        for (const QSqlRecord &r : DM.rows("select op_menu,content from sys_op_log order by id"))
            logged << r.value(0).toString() + '|' + r.value(1).toString();
        QCOMPARE(logged, (QStringList{"库存记录|打印库存清单成功", "库存记录|导出库存清单成功"}));
    }
};

ARDVALE_TEST_MAIN(TestStoreReports)
#include "test_store_reports.moc"
