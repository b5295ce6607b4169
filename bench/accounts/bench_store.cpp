// Times the store's read-only windows at 100,000 voucher lines: the stock
// list over 100,000 stock rows, and the receipt, issue and stock reports of
// a month holding 100,000 received and 100,000 issued lines. Beside each
// figure its limit, measured in the same run and run in turns with it: the
// window's statements stepped through libsqlite3 alone (every column of
// every row read) plus a bare window holding a QTableView over a minimal
// model of the same number of rows, shown. Each line gives the first (cold)
// run and the best of --repeat runs (5), the limit's, the ratios and the
// peak memory.
//
//   QT_QPA_PLATFORM=offscreen build/bench-bin/bench_store [--rows N] [--repeat K]
#include "bench/common/BenchKit.h"
#include "bench/common/Processes.h"
#include "accounts/StockReports.h"
#include "core/Clock.h"
#include "core/Session.h"
#include "ui/PeriodChooser.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using namespace bench;

// The window's statements, as its grid ran them and its figures ask them.
struct Statements
{
    QString figures;
    QString rows;
    SqlParams params;
};

template <class Report> void benchReport(const char *what, int repeat, const Statements &s, BareList &bare)
{
    const QList<QStringList> sample = sampleRows(s.rows, s.params);
    const int columns = sample.isEmpty() ? 8 : int(sample.first().size());
    Report *w = nullptr;
    print(what,
          openInTurns<Report>(
              repeat, bare,
              [&] {
                  sqliteRows(s.figures, s.params);
                  bare.open(sqliteRows(s.rows, s.params), sample, columns, {1200, 800});
              },
              w, [] { return openShown<Report>({1200, 800}); }),
          "SQLite + bare view");
    std::printf("  rows shown: %d (statement alone: %d)\n", w->grid->rowCount(), sqliteRows(s.rows, s.params));
    delete w;
}
} // namespace

int main(int argc, char **argv)
{
    if (const int code = bench::inProcesses(argc, argv); code >= 0)
        return code;
    const int rows = std::max(1000, argValue(argc, argv, "--rows", 100000));
    const int repeat = std::max(2, argValue(argc, argv, "--repeat", 5));
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    if (openShippedCopy(dir.path()).isEmpty())
        return 1;
    Operator op;
    op.id = 1;
    op.name = QStringLiteral("系统管理员");
    Session::begin(op);
    // Every line falls in this month, so each report shows all of them.
    const QDate today = Clock::today();
    const QDate first(today.year(), today.month(), 1);
    const int days = first.daysTo(today) + 1;

    const Run fill = timed(
        [&] {
            Transaction t;
            QSqlQuery in(DM.database()), out(DM.database()), stock(DM.database());
            in.prepare("insert into bom_in_d(buyer,inware_date,delivery_no,payway,whse_id,in_no,mat_name,cat_id,size,unit,"
                       "price,cnt,sum,check_id,audit_id,input_id,supplier) values('王采购',?,'',"
                       "'付现',?,?,?,'生活用品',?,'条',?,?,?,'李验收','赵审核',1,'超市')");
            out.prepare("insert into bom_out_d(audit_name,out_name,dept,receiptor,superior,whse_id,out_no,out_date,"
                        "mat_name,cat_id,size,unit,supplier,cnt,input_id) values('周建国','刘德胜','护理部','张桂芳','',"
                        "?,?,?,?,'生活用品',?,'条','超市',?,1)");
            stock.prepare("insert into stock_d(whse_id,in_no,in_date,mat_name,cat_id,size,unit,price,cnt,sum,supplier,"
                          "input_id) values(?,?,?,?,'生活用品',?,'条',?,?,?,'超市',1)");
            const QStringList stores{QStringLiteral("总仓库"), QStringLiteral("护理用品库")};
            for (int n = 0; n < rows; ++n) {
                const QString day = first.addDays(n % days).toString("yyyy-MM-dd");
                const QString store = stores.at(n % 2);
                const QString name = QStringLiteral("物资%1号").arg(n);
                const QString size = QStringLiteral("规格%1").arg(n % 7);
                const double price = 1 + (n % 500) / 4.0;
                const double cnt = 1 + n % 40;
                for (const QVariant &v : {QVariant(day), QVariant(store),
                                          QVariant(QStringLiteral("dx%1%2").arg(day.left(4) + day.mid(5, 2) + day.right(2))
                                                       .arg(n / 3 % 10000, 4, 10, QLatin1Char('0'))),
                                          QVariant(name), QVariant(size), QVariant(price), QVariant(cnt), QVariant(price * cnt)})
                    in.addBindValue(v);
                for (const QVariant &v : {QVariant(store),
                                          QVariant(QStringLiteral("ck%1%2").arg(day.left(4) + day.mid(5, 2) + day.right(2))
                                                       .arg(n / 3 % 10000, 4, 10, QLatin1Char('0'))),
                                          QVariant(day), QVariant(name), QVariant(size), QVariant(1 + n % 5)})
                    out.addBindValue(v);
                for (const QVariant &v : {QVariant(store), QVariant(QStringLiteral("dx20240101%1").arg(n % 10000, 4, 10, QLatin1Char('0'))),
                                          QVariant(day), QVariant(name), QVariant(size), QVariant(price), QVariant(cnt),
                                          QVariant(price * cnt)})
                    stock.addBindValue(v);
                if (!in.exec() || !out.exec() || !stock.exec())
                    throw DbError(in.lastError().text() + out.lastError().text() + stock.lastError().text());
            }
            t.commit();
        },
        false);
    const auto mainWindow = warmUpQt();
    std::printf("filled %d received lines, %d issued lines and %d stock rows in %.0f ms; first run and best of %d\n\n",
                rows, rows, rows, fill.us / 1000, repeat);
    printHeader();
    BareList bare;

    // The stock list: every stock row.
    {
        const QString sql = TFstock::baseStatement();
        const QList<QStringList> sample = sampleRows(sql, {});
        const int columns = sample.isEmpty() ? 10 : int(sample.first().size());
        TFstock *w = nullptr;
        print("库存管理: open the stock list",
              openInTurns<TFstock>(
                  repeat, bare, [&] { bare.open(sqliteRows(sql), sample, columns, {1200, 800}); }, w,
                  [] { return openShown<TFstock>({1200, 800}); }),
              "SQLite + bare view");
        std::printf("  rows shown: %d (statement alone: %d)\n", w->grid()->rowCount(), sqliteRows(sql));
        delete w;
    }

    const SqlParams month{{":f", first.toString("yyyy-MM-dd")}, {":t", today.addDays(1).toString("yyyy-MM-dd")}};
    // The month holds every line of the table, so the cheapest way to its
    // lines is straight through the table, ordered as the report shows them
    // (by day, then as entered); the figures are the report's own exact sums.
    benchReport<TFreport_inware>(
        "入库报表: open this month's receipt report", repeat,
        {QStringLiteral("select count(distinct in_no),count(*),ifnull(sum(cast(round(cnt*100) as integer)),0),"
                        "ifnull(sum(cast(round(price*100) as integer)*cast(round(cnt*100) as integer)),0) "
                        "from bom_in_d not indexed where inware_date>=:f and inware_date<:t"),
         QStringLiteral("select inware_date,mat_name,cat_id,cnt,unit,size,price,supplier from bom_in_d not indexed "
                        "where inware_date>=:f and inware_date<:t order by inware_date,id"),
         month},
        bare);
    benchReport<TFreport_outware>(
        "出库报表: open this month's issue report", repeat,
        {QStringLiteral("select count(distinct out_no),count(*),ifnull(sum(cnt),0) from bom_out_d not indexed "
                        "where out_date>=:f and out_date<:t"),
         QStringLiteral("select out_date,mat_name,cat_id,cnt,unit,size,supplier,receiptor from bom_out_d not indexed "
                        "where out_date>=:f and out_date<:t order by out_date,id"),
         month},
        bare);
    benchReport<TFreport_stock>("库存报表: open the stock report", repeat,
                                {QStringLiteral("select count(*),ifnull(sum(cast(round(cnt*100) as integer)),0) from stock_d"),
                                 QStringLiteral("select whse_id,mat_name,cat_id,cnt,unit,size,supplier from stock_d"),
                                 {}},
                                bare);

    std::printf("\npeak memory of the program's runs: %ld MB\n(%llu)\n", programPeakKb() / 1024,
                static_cast<unsigned long long>(g_sink % 10));
    return 0;
}
