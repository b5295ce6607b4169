// Times the resident list and the record at 20,000 residents (each with a bed,
// a health row and a relative): opening the list, searching it by name and by
// admission month, sorting it by a title, and opening one record for editing.
// Each list figure is printed beside the same statement stepped through
// libsqlite3 alone on the same file, and the ratio of the two.
#include "bench/common/BenchKit.h"
#include "Registration.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "residents/ResidentList.h"
#include "residents/ResidentRecord.h"
#include "ui/SearchPanel.h"
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {
constexpr int kResidents = 20000;
long long g_sink = 0;

using bench::timed;

// Every row of a statement stepped through libsqlite3 alone, its text columns read.
qint64 raw(const QString &file, const QString &sql, const QStringList &binds = {})
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < binds.size(); ++i) {
        const QByteArray b = binds.at(i).toUtf8();
        sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    long long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            n += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 0 : 1);
    sqlite3_finalize(st);
    const qint64 ms = t.elapsed();
    sqlite3_close(db);
    g_sink += n; // the cells were really read
    return ms;
}

using bench::report;
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    const QString file = bench::openShippedCopy(dir.path());
    if (file.isEmpty())
        return 1;
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));

    const QStringList surnames = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
    const QStringList levels = {"三级护理", "二级护理", "一级护理", "特级护理"};
    const qint64 fill = timed([&] {
        Transaction t;
        for (int z = 1; z <= 5; ++z)
            DM.insert("insert into dict_zone(name,floor_cnt,room_cnt) values(:n,10,100)", {{":n", QStringLiteral("%1号楼").arg(z)}});
        for (int r = 0; r < 500; ++r)
            DM.insert("insert into dict_room(code,zone_id,room_type,floor_cnt,bed_cnt,fdirection,state) values(:c,:z,0,:f,40,'朝南',0)",
                      {{":c", QString::number(100 + r % 100)}, {":z", 1 + r / 100}, {":f", 1 + (r % 100) / 10}});
        QSqlQuery bed(DM.database());
        bed.prepare("insert into dict_bed(name,bed_type,room_id,price,state) values(?,'单人床',?,800,?)");
        QSqlQuery elder(DM.database());
        elder.prepare("insert into elder_base_info(contract,oldername,gender,birth_date,ident,care_level,month_fee,bed_id,"
                      "state,care_people,instate,introduce,in_date,remark,lunar_month) values(?,?,?,?,?,?,?,?,0,?,?,'网络',?,'',?)");
        QSqlQuery health(DM.database());
        health.prepare("insert into elder_health_info(elder_id,height,ill) values(?,'165','00000000000000')");
        QSqlQuery relative(DM.database());
        relative.prepare("insert into elder_relation(elder_id,name,telephone) values(?,?,?)");
        const QDate first(2015, 1, 1);
        for (int i = 0; i < kResidents; ++i) {
            const int state = i % 10 < 6 ? 1 : i % 10 < 8 ? 0 : 2 + i % 3;
            bed.addBindValue(QStringLiteral("B%1").arg(i));
            bed.addBindValue(1 + i % 500);
            bed.addBindValue(state == 0 ? QStringLiteral("试住") : state == 1 ? QStringLiteral("使用") : QStringLiteral("空闲"));
            if (!bed.exec())
                throw DbError(bed.lastError().text());
            elder.addBindValue(QStringLiteral("HT%1").arg(i, 6, 10, QLatin1Char('0')));
            elder.addBindValue(surnames.at(i % 10) + QString::number(i));
            elder.addBindValue(i % 2);
            elder.addBindValue(QDate(1930 + i % 30, 1 + i % 12, 1 + i % 28).toString("yyyy-MM-dd"));
            elder.addBindValue(QStringLiteral("1101051940010100%1").arg(i % 100, 2, 10, QLatin1Char('0')));
            elder.addBindValue(levels.at(i % 4));
            elder.addBindValue(2000 + (i % 20) * 100);
            elder.addBindValue(bed.lastInsertId());
            elder.addBindValue(QStringLiteral("护理员%1").arg(i % 40));
            elder.addBindValue(state);
            elder.addBindValue(first.addDays(i % 3450).toString("yyyy-MM-dd"));
            elder.addBindValue(QStringLiteral("%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            if (!elder.exec())
                throw DbError(elder.lastError().text());
            const QVariant id = elder.lastInsertId();
            health.addBindValue(id);
            health.exec();
            relative.addBindValue(id);
            relative.addBindValue(QStringLiteral("亲属%1").arg(i));
            relative.addBindValue(QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
            relative.exec();
        }
        t.commit();
    });
    std::printf("filled %d residents with beds, health rows and relatives in %lld ms\n\n", kResidents,
                static_cast<long long>(fill));

    const QString base = TFolder_manage::baseStatement();
    TFolder_manage *list = nullptr;
    const qint64 open = timed([&] {
        list = new TFolder_manage(TFolder_manage::Records);
        list->resize(1200, 800);
        list->show();
    });
    report("open the resident list", open, raw(file, base));
    std::printf("  rows shown: %d\n", list->grid()->rowCount());

    const qint64 byName = timed([&] {
        list->editname->setText(QStringLiteral("张1"));
        list->search();
    });
    report("search by name (\"张1\")", byName,
           raw(file, base + " where oldername like ? escape '\\'", {QStringLiteral("%张1%")}));
    std::printf("  rows shown: %d\n", list->grid()->rowCount());

    const qint64 byMonth = timed([&] {
        list->editname->clear();
        list->ComboBox1->choose(QStringLiteral("本年"));
        list->search();
    });
    report("search by admission year (\"本年\")", byMonth,
           raw(file, base + " where date(in_date)>=? and date(in_date)<=?", {"2024-01-01", "2024-12-31"}));
    std::printf("  rows shown: %d\n", list->grid()->rowCount());

    list->ComboBox1->choose(QStringLiteral("不限"));
    list->search();
    const int nameColumn = list->grid()->columnOf(QStringLiteral("oldername"));
    const qint64 sortName = timed([&] { emit list->grid()->view()->horizontalHeader()->sectionClicked(nameColumn); });
    report("sort all rows by name", sortName, raw(file, base + " order by oldername"));
    const qint64 sortBack = timed([&] { emit list->grid()->view()->horizontalHeader()->sectionClicked(nameColumn); });
    report("sort all rows by name, descending", sortBack, raw(file, base + " order by oldername desc"));

    const qint64 id = DM.scalar("select id from elder_base_info where contract='HT010000'").toLongLong();
    TFelder *record = nullptr;
    const qint64 rec = timed([&] {
        record = ResidentRecord::openForEdit(id, list);
    });
    report("open a record for editing", rec, -1);
    std::printf("  record of %s, bed %s\n", qPrintable(record->e_name->text()), qPrintable(record->e_bed->text()));
    delete list;
    return 0;
}
