// Times the elder bank of a resident with 10,000 movements (among 30,000 of
// 100 residents): the account detail that lists them, the movement list and
// its search by the resident's name, the balance read, and one deposit booked
// through the dialog. Beside each figure its limit, measured in the same run
// and run in turns with it:
//   - a window or a search: its statement stepped through libsqlite3 alone
//     (every column of every row read), plus a bare window holding a
//     QTableView over a minimal model of the same number of rows, shown or
//     repainted;
//   - the balance read: the same statement kept prepared in libsqlite3 and
//     bound, stepped and reset per read (the cheapest way to the same row).
// Each line gives the first (cold) run and the best of --repeat runs (5), the
// limit's, the ratios and the peak memory; the balance per read.
//
//   QT_QPA_PLATFORM=offscreen build/bench-bin/bench_bank [--repeat K]
#include "bench/common/BareShape.h"
#include "bench/common/Processes.h"
#include "accounts/ElderBank.h"
#include "accounts/ElderBankStore.h"
#include "core/Money.h"
#include "core/Session.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using namespace bench;
constexpr int kResidents = 100;
constexpr int kMine = 10000;   // movements of the resident looked at
constexpr int kOthers = 20000; // movements of the others
constexpr int kReads = 1000;   // balance reads per run

// Per read: a run of kReads reads, divided.
Run perRead(Run r)
{
    r.us /= kReads;
    return r;
}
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
    if (answerShape(argc, argv, [&op](const QString &figure) -> QWidget * {
            Session::begin(op);
            if (figure == QStringLiteral("movement list"))
                return openShown<TFelder_bank_menu>({1200, 800});
            return openShown<TFq_elder_bank>({900, 600}, figure.toLongLong());
        }))
        return 0;
    const QString file = openShippedCopy(dir.path(), {QStringLiteral("操作成功"), QStringLiteral("确定此操作吗?")}, true);
    if (file.isEmpty())
        return 1;
    Session::begin(op);

    qint64 mine = 0;
    const Run fill = timed(
        [&] {
        Transaction t;
        QList<qint64> ids;
        for (int i = 0; i < kResidents; ++i)
            ids << DM.insert("insert into elder_base_info(contract,oldername,gender,instate,in_date) values(:c,:n,0,1,'2020-01-01')",
                             {{":c", QStringLiteral("HT%1").arg(i, 4, 10, QLatin1Char('0'))},
                              {":n", QStringLiteral("老人%1号").arg(i)}});
        mine = ids.at(7);
        QSqlQuery q(DM.database());
        q.prepare("insert into elder_bank(elder_id,elder_name,con_code,fee_sum,real_fee,hand_flag,else_fee,cash_type,"
                  "act_man,act_date,relation,input_id,input_date) values(?,?,?,?,?,?,?,?,?,?,?,1,?)");
        auto add = [&](qint64 elder, int n, qint64 balanceFen) {
            const qint64 amount = 100 + n % 5000;
            const bool deposit = n % 3 != 1;
            balanceFen += deposit ? amount : -amount;
            q.addBindValue(elder);
            q.addBindValue(QStringLiteral("老人%1号").arg(ids.indexOf(elder)));
            q.addBindValue(QStringLiteral("HT%1").arg(ids.indexOf(elder), 4, 10, QLatin1Char('0')));
            q.addBindValue(Money::fromFen(amount).toSql());
            q.addBindValue(Money::fromFen(amount).toSql());
            q.addBindValue(deposit ? 2 : 1);
            q.addBindValue(Money::fromFen(balanceFen).toSql());
            q.addBindValue(n % 4 == 2 ? 3 : n % 2);
            q.addBindValue(QStringLiteral("亲属"));
            q.addBindValue(QDate(2015, 1, 1).addDays(n / 4).toString("yyyy-MM-dd"));
            q.addBindValue(QStringLiteral("儿子"));
            q.addBindValue(QDateTime(QDate(2015, 1, 1).addDays(n / 4), QTime(9, 0)).addSecs(n % 4).toString("yyyy-MM-dd HH:mm:ss.zzz"));
            if (!q.exec())
                throw DbError(q.lastError().text());
            return balanceFen;
        };
        qint64 b = 0;
        for (int n = 0; n < kMine; ++n)
            b = add(mine, n, b);
        QList<qint64> others = ids;
        others.removeAll(mine);
        for (int n = 0; n < kOthers; ++n)
            add(others.at(n % others.size()), n, 0);
        t.commit();
        },
        false);
    const auto mainWindow = warmUpQt();
    std::printf("filled %d movements of one resident and %d of %d others in %.0f ms; first run and best of %d\n\n",
                kMine, kOthers, kResidents - 1, fill.us / 1000, repeat);
    printHeader();
    BareList bare;

    // The account detail: every movement of the resident.
    QString detailSql;
    SqlParams detailParams;
    {
        TFq_elder_bank probe(mine);
        detailSql = probe.grid->statement();
        detailParams = probe.grid->parameters();
    }
    TFq_elder_bank *d = nullptr;
    // Both windows are more than their grids (a resident's header and
    // totals; a search line): their limits are bare windows of their shapes,
    // each shown twice with the window's rows before either side (see
    // warmShaped).
    const QJsonObject detailShape = shapeOf(QByteArray::number(mine).constData(), dir.path());
    warmShaped(bare, sqliteRows(detailSql, detailParams), detailShape);
    print("老人银行: open the account detail (10,000 rows)",
          openInTurns<TFq_elder_bank>(
              repeat, bare, [&] { openShaped(bare, sqliteRows(detailSql, detailParams), detailShape); }, d,
              [&] { return openShown<TFq_elder_bank>({900, 600}, mine); }),
          "SQLite + bare window");
    const int detailRows = d->grid->rowCount();
    delete d;
    if (detailRows != kMine)
        std::fprintf(stderr, "detail shows %d rows\n", detailRows);

    // The movement list, then searched by the resident's name.
    TFelder_bank_menu *list = nullptr;
    const QString listSql = QStringLiteral("select * from elder_bank");
    const QList<QStringList> listSample = sampleRows(listSql, {});
    const int listColumns = listSample.isEmpty() ? 15 : int(listSample.first().size());
    const QJsonObject listShape = shapeOf("movement list", dir.path());
    warmShaped(bare, sqliteRows(listSql), listShape);
    print("老人银行: open the movement list (30,000 rows)",
          openInTurns<TFelder_bank_menu>(
              repeat, bare, [&] { openShaped(bare, sqliteRows(listSql), listShape); }, list,
              [] { return openShown<TFelder_bank_menu>({1200, 800}); }),
          "SQLite + bare window");
    std::printf("  rows shown: %d (statement alone: %d)\n", list->grid()->rowCount(), sqliteRows(list->grid()->statement(),
                                                                                              list->grid()->parameters()));
    bare.open(list->grid()->rowCount(), listSample, listColumns, {1200, 800});
    list->e_name->setText(QStringLiteral("老人7号"));
    print("老人银行: search the list by the resident's name",
          inTurns(
              repeat,
              [&] {
                  return timed([&] {
                      bare.reset(sqliteRows(list->grid()->statement(), list->grid()->parameters()), listSample, listColumns);
                  });
              },
              [&] { return timed([&] { list->sb_search->click(); }); }, true),
          "SQLite + bare repaint");
    std::printf("  rows shown: %d\n", list->grid()->rowCount());
    bare.close();

    // The balance rule, read kReads times a run.
    const QByteArray balanceSql =
        "select else_fee from elder_bank where elder_id=? order by input_date desc, id desc limit 1";
    sqlite3_stmt *kept = nullptr;
    long long sum = 0;
    print("老人银行: read the balance (per read)",
          inTurns(
              repeat,
              [&] {
                  return perRead(timed(
                      [&] {
                          sqlite3 *db = handle();
                          if (!kept)
                              sqlite3_prepare_v3(db, balanceSql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr);
                          for (int i = 0; i < kReads; ++i) {
                              sqlite3_bind_int64(kept, 1, mine);
                              if (sqlite3_step(kept) == SQLITE_ROW)
                                  sum += qint64(sqlite3_column_double(kept, 0) * 100);
                              sqlite3_reset(kept);
                          }
                      },
                      false));
              },
              [&] {
                  return perRead(timed(
                      [&] {
                          for (int i = 0; i < kReads; ++i)
                              sum += ElderBankStore::balance(mine).fen();
                      },
                      false));
              }),
          "libsqlite3, kept prepared");
    sqlite3_finalize(kept);
    g_sink = g_sink + quint64(sum);

    // One deposit through the dialog, as the operator saves it.
    TFelder_bank dialog;
    const Money before = ElderBankStore::balance(mine);
    printPlain("老人银行: book one deposit through the dialog",
               inTurns(
                   repeat, [] { return Run(); },
                   [&] {
                       dialog.show();
                       dialog.elderChosen(dialog.cb_elder->findData(mine));
                       dialog.rb_deposit->setChecked(true);
                       dialog.rb_cash->setChecked(true);
                       dialog.Edit5->setText(QStringLiteral("100"));
                       return timed([&] { dialog.sb_ok->click(); });
                   }));
    if (ElderBankStore::balance(mine) != before + Money::fromYuan(100) * repeat)
        std::fprintf(stderr, "the deposits were not all booked\n");

    delete list;
    std::printf("\npeak memory of the program's runs: %ld MB\n(%llu)\n", programPeakKb() / 1024,
                static_cast<unsigned long long>(g_sink % 10));
    return 0;
}
