// Times the payment detail query over 100,000 paid items of 100 residents:
// opening it (every paid item listed) and a search by name within a month.
// Beside each figure its limit, measured in the same run and run in turns
// with it: the window's statement stepped through libsqlite3 alone (every
// column of every row read) plus a bare window holding a QTableView over a
// minimal model of the same number of rows, shown (opening) or reset and
// repainted (search). Each line gives the first (cold) run and the best of
// --repeat runs (5), the limit's, the ratios and the peak memory.
//
//   QT_QPA_PLATFORM=offscreen build/bench-bin/bench_payment_queries [--repeat K]
#include "bench/common/BareShape.h"
#include "bench/common/Processes.h"
#include "accounts/PaymentQueries.h"
#include "core/Money.h"
#include "core/Session.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using namespace bench;
constexpr int kResidents = 100;
constexpr int kItems = 100000;
} // namespace

int main(int argc, char **argv)
{
    if (const int code = bench::inProcesses(argc, argv); code >= 0)
        return code;
    const int repeat = std::max(2, argValue(argc, argv, "--repeat", 5));
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    Operator op;
    op.id = 1;
    op.name = QStringLiteral("系统管理员");
    if (answerShape(argc, argv, [&op](const QString &) -> QWidget * {
            Session::begin(op);
            return openShown<TFhandin_detail>({1200, 800});
        }))
        return 0;
    const QString file = openShippedCopy(dir.path());
    if (file.isEmpty())
        return 1;
    Session::begin(op);

    const Run fill = timed(
        [&] {
            Transaction t;
            QList<qint64> ids;
            for (int i = 0; i < kResidents; ++i)
                ids << DM.insert("insert into elder_base_info(contract,oldername,gender,instate,in_date) "
                                 "values(:c,:n,0,1,'2020-01-01')",
                                 {{":c", QStringLiteral("HT%1").arg(i, 4, 10, QLatin1Char('0'))},
                                  {":n", QStringLiteral("老人%1号").arg(i)}});
            QSqlQuery q(DM.database());
            q.prepare("insert into elder_handin_all(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,remark,"
                      "input_id,start_date,end_date,cycle_fee,cash_type,input_date) values(?,?,?,?,?,?,?,1,?,?,?,?,?)");
            for (int n = 0; n < kItems; ++n) {
                const int who = n % kResidents;
                const QDate day = QDate(2020, 1, 1).addDays(n / 50);
                const int type = n % 7 == 6 ? 5 : n % 4;
                q.addBindValue(ids.at(who));
                q.addBindValue(QStringLiteral("老人%1号").arg(who));
                q.addBindValue(QStringLiteral("HT%1").arg(who, 4, 10, QLatin1Char('0')));
                q.addBindValue(type);
                q.addBindValue(type == 0 ? QStringLiteral("入住月费用") : QStringLiteral("项目%1").arg(n % 40));
                q.addBindValue(Money::fromFen(10000 + n % 300000).toSql());
                q.addBindValue(n % 3 ? QString() : QStringLiteral("备注%1").arg(n));
                q.addBindValue(day.toString("yyyy-MM-dd"));
                q.addBindValue(day.addMonths(1).toString("yyyy-MM-dd"));
                q.addBindValue(Money::fromFen(10000 + n % 300000).toSql());
                q.addBindValue(n % 4);
                q.addBindValue(QDateTime(day, QTime(9, 0)).addSecs(n % 50).toString("yyyy-MM-dd HH:mm:ss.zzz"));
                if (!q.exec())
                    throw DbError(q.lastError().text());
            }
            t.commit();
        },
        false);
    const auto mainWindow = warmUpQt();
    std::printf("filled %d paid items of %d residents in %.0f ms; first run and best of %d\n\n", kItems, kResidents,
                fill.us / 1000, repeat);
    printHeader();
    BareList bare;

    const QString openSql = PaymentReads::detailStatement();
    const QList<QStringList> sample = sampleRows(openSql, {});
    const int columns = sample.isEmpty() ? 11 : int(sample.first().size());
    TFhandin_detail *w = nullptr;
    // The window is a search panel over its grid: its limit is a bare
    // window of that shape, shown twice with the window's rows before either
    // side (see warmShaped).
    const QJsonObject shape = shapeOf("payment detail", dir.path());
    warmShaped(bare, sqliteRows(openSql), shape);
    print("交费明细查询: open (100,000 paid items)",
          openInTurns<TFhandin_detail>(
              repeat, bare, [&] { openShaped(bare, sqliteRows(openSql), shape); }, w,
              [] { return openShown<TFhandin_detail>({1200, 800}); }),
          "SQLite + bare window");
    std::printf("  rows shown: %d (statement alone: %d)\n", w->grid()->rowCount(), sqliteRows(openSql));

    // A resident's items over the whole period, then every item of one month.
    struct Search
    {
        const char *what;
        QString name;
        QDate from, to;
    };
    const QList<Search> searches{
        {"交费明细查询: search a name over every year", QStringLiteral("老人7号"), QDate(2020, 1, 1), QDate(2030, 1, 1)},
        {"交费明细查询: search one month", QString(), QDate(2022, 3, 1), QDate(2022, 3, 31)},
    };
    for (const Search &s : searches) {
        w->e_name->setText(s.name);
        w->dt_from->setDate(s.from);
        w->dt_to->setDate(s.to);
        bare.open(w->grid()->rowCount(), sample, columns, {1200, 800});
        print(s.what,
              inTurns(
                  repeat,
                  [&] {
                      return timed([&] {
                          bare.reset(sqliteRows(w->grid()->statement(), w->grid()->parameters()), sample, columns);
                      });
                  },
                  [&] { return timed([&] { w->sb_search->click(); }); }, true),
              "SQLite + bare repaint");
        std::printf("  rows shown: %d\n", w->grid()->rowCount());
        bare.close();
    }
    delete w;
    std::printf("\npeak memory of the program's runs: %ld MB\n(%llu)\n", programPeakKb() / 1024,
                static_cast<unsigned long long>(g_sink % 10));
    return 0;
}
