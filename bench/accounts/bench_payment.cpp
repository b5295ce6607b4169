// Times the payment window for a resident with 10,000 elder-bank movements,
// 10,000 paid items and 200 outstanding ones: opening the window (balance,
// latest month, items) and saving a payment of 100 items from the elder bank.
// Each figure is printed beside the same statements run through libsqlite3
// alone on a copy of the same file, and the ratio of the two.
#include "bench/common/BenchKit.h"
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
#include <sqlite3.h>

namespace {
constexpr int kMovements = 10000;
constexpr int kPaid = 10000;
constexpr int kOutstanding = 200;
long long g_sink = 0;

using bench::timed;

// The statements run through libsqlite3 alone, every row's cells read.
qint64 raw(const QString &file, const QStringList &statements)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QElapsedTimer t;
    t.start();
    for (const QString &sql : statements) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        long long n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                n += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 0 : 1);
        sqlite3_finalize(st);
        g_sink += n;
    }
    const qint64 ms = t.elapsed();
    sqlite3_close(db);
    return ms;
}

using bench::report;
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    const QString file =
        bench::openShippedCopy(dir.path(), {QStringLiteral("交费成功"), QStringLiteral("确定要交费保存吗?")}, true);
    if (file.isEmpty())
        return 1;
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    Operator op;
    op.id = 1;
    op.name = QStringLiteral("系统管理员");
    Session::begin(op);

    qint64 elder = 0;
    const qint64 fill = timed([&] {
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
    });
    std::printf("filled %d bank movements, %d paid and %d outstanding items in %lld ms\n\n", kMovements, kPaid,
                kOutstanding, static_cast<long long>(fill));

    // The same reads through libsqlite3 alone, on a copy of the file.
    const QString copy = dir.filePath(QStringLiteral("raw.mdb"));
    QFile::copy(file, copy);
    const QString e = QString::number(elder);
    const qint64 openRaw = raw(copy, {"select else_fee from elder_bank where elder_id=" + e +
                                          " order by input_date desc,id desc limit 1",
                                      "select max(d) from (select max(start_date) d from elder_handin_fee where elder_id=" + e +
                                          " and fee_type=0 union all select max(start_date) from elder_handin_all where "
                                          "elder_id=" + e + " and fee_type=0)",
                                      "select id,fee_type,fee_item,fee_sum,hand_flag,start_date,end_date,cycle_fee,remark,"
                                      "print_flag,spec_id from elder_handin_fee where elder_id=" + e + " order by id"});
    TFhandin_fee *w = nullptr;
    const qint64 open = timed([&] {
        w = new TFhandin_fee(2, elder);
        w->show();
    });
    std::printf("  items listed: %d, balance %s\n", w->grid->rowCount(), qPrintable(w->Ebalance->text()));
    report("open the payment window", open, openRaw);

    for (int r = 0; r < kOutstanding / 2; ++r)
        w->setFlag(r, 0);
    w->Ereceived->setText(w->Edue->text());
    w->rbBank->setChecked(true);
    const qint64 saveRaw =
        raw(copy, {"begin", "update elder_handin_fee set hand_flag=0 where elder_id=" + e + " and id in (select id from "
                            "elder_handin_fee where elder_id=" + e + " order by id limit 100)",
                   "select else_fee from elder_bank where elder_id=" + e + " order by input_date desc,id desc limit 1",
                   "insert into elder_bank(elder_id,fee_sum,real_fee,hand_flag,else_fee,cash_type) values(" + e +
                       ",1000,1000,0,0,2)",
                   "select fee_item,fee_sum,hand_flag,remark from elder_handin_fee where elder_id=" + e + " and print_flag=1",
                   "insert into elder_handin_all(elder_id,fee_type,fee_item,fee_sum) select elder_id,fee_type,fee_item,"
                   "fee_sum from elder_handin_fee where elder_id=" + e + " and hand_flag=0",
                   "delete from elder_handin_fee where elder_id=" + e + " and hand_flag=0", "commit"});
    const qint64 save = timed([&] { w->btnSave->click(); });
    std::printf("  due %s, balance after %s, receipt rows %d\n", qPrintable(w->Edue->text()),
                qPrintable(w->Ebalance->text()), int(w->receipt().items.size()));
    report("save a payment of 100 items", save, saveRaw);
    delete w;
    return g_sink < 0 ? 1 : 0;
}
