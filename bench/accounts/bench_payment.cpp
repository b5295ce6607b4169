// Times the payment window for a resident with 10,000 elder-bank movements,
// 10,000 paid items and 200 outstanding ones: opening the window (balance,
// latest month, items) and saving a payment of 100 items from the elder bank.
// Beside each figure its limit, measured in the same run: the same statements
// through libsqlite3 alone on a copy of the same file, plus a bare window
// holding a QTableView over a minimal model of the same rows, shown (for the
// opening) or repainted (for the save).
// Each runs --repeat times (5) in turns with its limit: first (cold) run and
// best; before each save (untimed) the outstanding items are put back in both
// files and a new window lists them.
//
//   QT_QPA_PLATFORM=offscreen build/bench-bin/bench_payment [--repeat K]
#include "bench/common/BareShape.h"
#include "bench/common/Processes.h"
#include "Registration.h"
#include "accounts/ElderBankStore.h"
#include "accounts/FeePayment.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "ui/LineGrid.h"
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>
#include <sqlite3.h>

namespace {
constexpr int kMovements = 10000;
constexpr int kPaid = 10000;
constexpr int kOutstanding = 200;
long long g_sink = 0;

using bench::Run;
using bench::timed;

// The statements run through libsqlite3 alone, every row's cells read.
bench::Run raw(sqlite3 *db, const QStringList &statements)
{
    QElapsedTimer t;
    t.start();
    for (const QString &sql : statements) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        g_sink += bench::stepAll(st);
        sqlite3_finalize(st);
    }
    bench::Run r;
    r.us = double(t.nsecsElapsed()) / 1e3;
    r.peakKb = bench::statusKb("VmHWM:");
    return r;
}
} // namespace

int main(int argc, char **argv)
{
    if (const int code = bench::inProcesses(argc, argv); code >= 0)
        return code;
    const int repeat = std::max(2, bench::argValue(argc, argv, "--repeat", 5));
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    Operator op;
    op.id = 1;
    op.name = QStringLiteral("系统管理员");
    if (bench::answerShape(argc, argv, [&op](const QString &elder) -> QWidget * {
            Session::begin(op);
            auto *w = new TFhandin_fee(2, elder.toLongLong());
            w->resize(1000, 700);
            bench::showAndWait(w);
            return w;
        }))
        return 0;
    const QString file =
        bench::openShippedCopy(dir.path(), {QStringLiteral("交费成功"), QStringLiteral("确定要交费保存吗?")}, true);
    if (file.isEmpty())
        return 1;
    Session::begin(op);

    qint64 elder = 0;
    const Run fill = timed(
        [&] {
        Transaction t;
        elder = DM.insert("insert into elder_base_info(contract,oldername,instate,month_fee,in_date) "
                          "values('HT-1','李入住',1,2000,'2010-01-05')");
        QSqlQuery bank(DM.database());
        bank.prepare("insert into elder_bank(elder_id,elder_name,fee_sum,real_fee,hand_flag,else_fee,input_id,input_date) "
                     "values(?,'李入住',100,100,2,?,1,?)");
        for (int i = 0; i < kMovements; ++i) {
            bank.addBindValue(elder);
            bank.addBindValue(100.0 * (i + 1));
            bank.addBindValue(QDateTime(QDate(2010, 1, 5), QTime(8, 0)).addSecs(3600LL * i).toString("yyyy-MM-dd HH:mm:ss.zzz"));
            bank.exec();
        }
        QSqlQuery paid(DM.database());
        paid.prepare("insert into elder_handin_all(elder_id,elder_name,fee_type,fee_item,fee_sum,start_date,cash_type) "
                     "values(?,'李入住',0,'入住月费用',2000,?,0)");
        for (int i = 0; i < kPaid; ++i) {
            paid.addBindValue(elder);
            paid.addBindValue(QDate(1200, 1, 1).addMonths(i).toString("yyyy-MM-dd"));
            paid.exec();
        }
        QSqlQuery fee(DM.database());
        fee.prepare("insert into elder_handin_fee(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,print_flag) "
                    "values(?,'李入住','HT-1',1,?,10,1)");
        for (int i = 0; i < kOutstanding; ++i) {
            fee.addBindValue(elder);
            fee.addBindValue(QStringLiteral("项目%1").arg(i));
            fee.exec();
        }
        t.commit();
        },
        false);
    const auto mainWindow = bench::warmUpQt();
    std::printf("filled %d bank movements, %d paid and %d outstanding items in %.0f ms; first run and best of %d\n\n",
                kMovements, kPaid, kOutstanding, fill.us / 1000, repeat);
    bench::printHeader();

    // The same reads through libsqlite3 alone, on a copy of the file.
    const QString copy = dir.filePath(QStringLiteral("raw.mdb"));
    QFile::copy(file, copy);
    const QString e = QString::number(elder);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QStringList openStatements{
        "select else_fee from elder_bank where elder_id=" + e + " order by input_date desc,id desc limit 1",
        "select max(d) from (select max(start_date) d from elder_handin_fee where elder_id=" + e +
            " and fee_type=0 union all select max(start_date) from elder_handin_all where elder_id=" + e +
            " and fee_type=0)",
        "select id,fee_type,fee_item,fee_sum,hand_flag,start_date,end_date,cycle_fee,remark,print_flag,spec_id from "
        "elder_handin_fee where elder_id=" + e + " order by id"};
    const QList<QStringList> sample = bench::sampleRows(openStatements.last(), {});
    // The program's connection has read the schema and its pages already;
    // this one does so once before the figure too.
    raw(db, openStatements);
    bench::BareList bare;
    TFhandin_fee *w = nullptr;
    // The window is a resident's header, the items' grid and the payment's
    // fields and buttons: its limit is a bare window of that shape, shown
    // once with the window's rows before either side, so that neither pays
    // Qt's first build of its widgets nor the first drawing of its texts.
    const QJsonObject shape = bench::shapeOf(QByteArray::number(elder).constData(), dir.path());
    bench::warmShaped(bare, kOutstanding, shape);
    bench::print("交费: open the payment window",
                 bench::inTurns(
                     repeat,
                     [&] {
                         delete w;
                         w = nullptr;
                         bare.close();
                         Run r = raw(db, openStatements);
                         const Run shown = timed([&] { bench::openShaped(bare, kOutstanding, shape); });
                         r.us += shown.us;
                         r.peakKb = std::max(r.peakKb, shown.peakKb);
                         return r;
                     },
                     [&] {
                         bare.close();
                         delete w;
                         w = nullptr;
                         return timed([&] {
                             w = new TFhandin_fee(2, elder);
                             w->resize(1000, 700);
                             bench::showAndWait(w);
                         });
                     }),
                 "SQLite + bare window");
    std::printf("  items listed: %d, balance %s\n", w->grid->rowCount(), qPrintable(w->Ebalance->text()));

    // The save changes the data: before each run (untimed) the resident's
    // outstanding items are put back as they were, in both files, and a new
    // window lists them with the first half marked paid from the elder bank.
    const QString emptied = "delete from elder_handin_fee where elder_id=" + e;
    const QString refill = "insert into elder_handin_fee(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,"
                           "print_flag) select " + e + ",'李入住','HT-1',1,'项目'||i,10,1 from (with recursive n(i) as "
                           "(select 0 union all select i+1 from n where i<" + QString::number(kOutstanding - 1) +
                           ") select i from n)";
    // The save's own work through libsqlite3 alone: each decision written by
    // one kept update stepped per item (the first half paid, the rest left
    // outstanding, every item marked for the receipt), the balance read and
    // the bank row, the special-care marks, the receipt's rows read, the paid
    // items moved, all in one transaction; then a bare view of the items
    // repainted, as the window repaints what the save changed.
    const QStringList beforeDecisions{"begin"};
    const QStringList afterDecisions{
        "select else_fee from elder_bank where elder_id=" + e + " order by input_date desc,id desc limit 1",
        "insert into elder_bank(elder_id,fee_sum,real_fee,hand_flag,else_fee,cash_type) values(" + e + ",1000,1000,0,0,2)",
        "update elder_spec_service set valid_flag=1 where id in (select spec_id from elder_handin_fee where elder_id=" +
            e + " and fee_type=2 and hand_flag in (0,1))",
        "select fee_item,fee_sum,hand_flag,remark from elder_handin_fee where elder_id=" + e +
            " and print_flag=1 order by id",
        "insert into elder_handin_all(elder_id,fee_type,fee_item,fee_sum) select elder_id,fee_type,fee_item,"
        "fee_sum from elder_handin_fee where elder_id=" + e + " and hand_flag=0",
        "delete from elder_handin_fee where elder_id=" + e + " and hand_flag=0", "commit"};
    const auto decide = [&] {
        std::vector<sqlite3_int64> ids;
        sqlite3_stmt *list = nullptr;
        sqlite3_prepare_v2(db, ("select id from elder_handin_fee where elder_id=" + e + " order by id").toUtf8().constData(),
                           -1, &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(list, 0));
        sqlite3_finalize(list);
        // Listing the items is not timed: the window has them already.
        Run r = raw(db, beforeDecisions);
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "update elder_handin_fee set hand_flag=?1,remark=?2,print_flag=?3 where id=?4 and "
                               "elder_id=?5 and fee_type<>5",
                           -1, &st, nullptr);
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i < ids.size() / 2)
                sqlite3_bind_int(st, 1, 0);
            else
                sqlite3_bind_null(st, 1);
            sqlite3_bind_text(st, 2, "", 0, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, 1);
            sqlite3_bind_int64(st, 4, ids[i]);
            sqlite3_bind_int64(st, 5, elder);
            sqlite3_step(st);
            g_sink += sqlite3_changes(db);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        r.us += double(t.nsecsElapsed()) / 1e3;
        const Run rest = raw(db, afterDecisions);
        r.us += rest.us;
        r.peakKb = std::max(r.peakKb, rest.peakKb);
        return r;
    };
    int saved = 0;
    bare.open(kOutstanding, sample, 11, {1000, 700});
    bench::print("交费: save a payment of 100 items",
                 bench::inTurns(
                     repeat,
                     [&] {
                         for (const QString &sql : {emptied, refill})
                             sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
                         Run r = decide();
                         const Run shown = timed([&] { bare.reset(kOutstanding, sample, 11); });
                         r.us += shown.us;
                         r.peakKb = std::max(r.peakKb, shown.peakKb);
                         return r;
                     },
                     [&] {
                         DM.execute(emptied);
                         DM.execute(refill);
                         delete w;
                         w = new TFhandin_fee(2, elder);
                         w->resize(1000, 700);
                         bench::showAndWait(w);
                         for (int r = 0; r < kOutstanding / 2; ++r)
                             w->setFlag(r, 0);
                         w->Ereceived->setText(w->Edue->text());
                         w->rbBank->setChecked(true);
                         const Run r = timed([&] { w->btnSave->click(); });
                         saved += w->btnSave->isEnabled() ? 0 : 1;
                         return r;
                     }),
                 "SQLite + bare repaint");
    bare.close();
    std::printf("  payments saved %d of %d; the last: due %s, balance after %s, receipt rows %d\n", saved, repeat,
                qPrintable(w->Edue->text()), qPrintable(w->Ebalance->text()), int(w->receipt().items.size()));
    sqlite3_close(db);
    delete w;
    return g_sink < 0 ? 1 : 0;
}
