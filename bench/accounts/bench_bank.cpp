// Times the elder bank of a resident with 10,000 movements (among 30,000 of
// 100 residents): the account detail that lists them, the movement list
// searched by the resident's name, the balance read, and one deposit booked.
// Each read is printed beside the same statement stepped through libsqlite3
// alone on the same file, and the ratio of the two.
#include "bench/common/BenchKit.h"
#include "Registration.h"
#include "accounts/ElderBank.h"
#include "accounts/ElderBankStore.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Session.h"
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {
constexpr int kResidents = 100;
constexpr int kMine = 10000;  // movements of the resident looked at
constexpr int kOthers = 20000; // movements of the others
long long g_sink = 0;

using bench::timed;

// Every row of a statement stepped through libsqlite3 alone, each column read
// as text; `times` runs of it on one connection.
qint64 raw(const QString &file, const QString &sql, const QList<QVariant> &binds = {}, int times = 1)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    long long n = 0;
    for (int run = 0; run < times; ++run) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        for (int i = 0; i < binds.size(); ++i) {
            if (binds.at(i).typeId() == QMetaType::QString) {
                const QByteArray b = binds.at(i).toString().toUtf8();
                sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i + 1, binds.at(i).toLongLong());
            }
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                n += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 0 : 1);
        sqlite3_finalize(st);
    }
    const qint64 ms = t.elapsed();
    sqlite3_close(db);
    g_sink += n;
    return ms;
}

// Reads of a few milliseconds are repeated so the figure means something.
qint64 repeated(int times, const std::function<void()> &f)
{
    return timed([&] {
        for (int i = 0; i < times; ++i)
            f();
    });
}

// The longer captions of these figures take a wider column.
void report(const char *what, qint64 ms, qint64 limit) { bench::report(what, ms, limit, 48); }
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    const QString file =
        bench::openShippedCopy(dir.path(), {QStringLiteral("操作成功"), QStringLiteral("确定此操作吗?")}, true);
    if (file.isEmpty())
        return 1;
    Operator op;
    op.id = 1;
    op.name = QStringLiteral("系统管理员");
    Session::begin(op);

    qint64 mine = 0;
    const qint64 fill = timed([&] {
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
    });
    std::printf("filled %d movements of one resident and %d of %d others in %lld ms\n\n", kMine, kOthers,
                kResidents - 1, static_cast<long long>(fill));

    // The account detail: every movement of the resident.
    const qint64 detail = timed([&] {
        TFq_elder_bank d(mine);
        d.show();
        QCoreApplication::processEvents();
        if (d.grid->rowCount() != kMine)
            std::fprintf(stderr, "detail shows %d rows\n", d.grid->rowCount());
    });
    report("open the account detail (10,000 rows)", detail,
           raw(file, QStringLiteral("select * from elder_bank where elder_id=?1 and ?1>0"), {mine}));

    // The movement list, then searched by the resident's name.
    TFelder_bank_menu *list = nullptr;
    const qint64 open = timed([&] {
        list = new TFelder_bank_menu;
        list->resize(1200, 800);
        list->show();
    });
    report("open the movement list (30,000 rows)", open, raw(file, QStringLiteral("select * from elder_bank")));
    list->e_name->setText(QStringLiteral("老人7号"));
    const qint64 search = timed([&] { list->sb_search->click(); });
    report("search the list by the resident's name", search,
           raw(file, QStringLiteral("select * from elder_bank where elder_name like ? escape '\\'"),
               {QStringLiteral("%老人7号%")}));

    // The balance rule, read 1,000 times.
    const qint64 balance = repeated(1000, [&] { g_sink += ElderBankStore::balance(mine).fen(); });
    report("read the balance 1,000 times", balance,
           raw(file, QStringLiteral("select else_fee from elder_bank where elder_id=? order by input_date desc, id desc limit 1"),
               {mine}, 1000));

    // One deposit through the dialog, as the operator saves it.
    TFelder_bank dialog;
    dialog.show();
    dialog.elderChosen(dialog.cb_elder->findData(mine));
    dialog.rb_deposit->setChecked(true);
    dialog.rb_cash->setChecked(true);
    dialog.Edit5->setText(QStringLiteral("100"));
    const Money before = ElderBankStore::balance(mine);
    const qint64 deposit = timed([&] { dialog.sb_ok->click(); });
    report("book one deposit through the dialog", deposit, -1);
    if (ElderBankStore::balance(mine) != before + Money::fromYuan(100))
        std::fprintf(stderr, "the deposit was not booked\n");

    delete list;
    std::printf("\n(%lld)\n", g_sink % 10);
    return 0;
}
