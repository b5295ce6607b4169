// Times the resident list and its picker at 20,000 residents (or
// --residents N), each with a bed, a health row and a relative: opening the
// list, searching it by name, by admission year and by both, sorting it by a
// title, opening one record for editing, and opening and searching the
// resident picker. Beside each figure its limit, measured in the same run and
// run in turns with it:
//   - opening: the window's statement stepped through libsqlite3 alone, plus
//     a bare window holding a QTableView over a minimal model of the same
//     number of rows, shown;
//   - a search: the statement alone, plus the bare view reset and repainted;
//   - a title sort: an in-memory stable sort of the same keys, plus the repaint.
// Each line gives the first (cold) run and the best of --repeat runs (5), the
// limit's, the ratios and the peak memory.
//
//   QT_QPA_PLATFORM=offscreen build/bench-bin/bench_residents [--residents N] [--repeat K]
#include "bench/common/BareShape.h"
#include "bench/common/Processes.h"
#include "pickers/ResidentPicker.h"
#include "core/Clock.h"
#include "residents/ResidentList.h"
#include "residents/ResidentRecord.h"
#include "ui/GridExport.h"
#include "ui/SearchPanel.h"
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using namespace bench;

} // namespace

int main(int argc, char **argv)
{
    if (const int code = bench::inProcesses(argc, argv); code >= 0)
        return code;
    const int kResidents = argValue(argc, argv, "--residents", 20000);
    const int repeat = std::max(2, argValue(argc, argv, "--repeat", 5));
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    if (answerShape(argc, argv, [](const QString &) -> QWidget * {
            return openShown<TFolder_manage>(QSize(1200, 800), TFolder_manage::Records);
        }))
        return 0;
    const QString file = openShippedCopy(dir.path());
    if (file.isEmpty())
        return 1;

    const QStringList surnames = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
    const QStringList levels = {"三级护理", "二级护理", "一级护理", "特级护理"};
    const Run fill = timed(
        [&] {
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
        },
        false);
    const auto mainWindow = warmUpQt();
    std::printf("filled %d residents with beds, health rows and relatives in %.0f ms; first run and best of %d\n\n",
                kResidents, fill.us / 1000, repeat);
    printHeader();

    BareList bare;
    const QSize size(1200, 800);
    TFolder_manage *list = nullptr;
    const QString base = TFolder_manage::baseStatement();
    const QList<QStringList> sample = sampleRows(base, {});
    const int columns = sample.isEmpty() ? 21 : int(sample.first().size());
    // The list is a tool bar and a search line over its grid and a result
    // bar: its limit is a bare window of that shape, shown once with the
    // list's rows before either side, so that neither pays Qt's first build
    // of its widgets nor the first drawing of its texts.
    const QJsonObject listShape = shapeOf("resident list", dir.path());
    warmShaped(bare, sqliteRows(base), listShape);
    print("老人管理: open the resident list",
          openInTurns<TFolder_manage>(
              repeat, bare, [&] { openShaped(bare, sqliteRows(base), listShape); }, list,
              [&] { return openShown<TFolder_manage>(size, TFolder_manage::Records); }),
          "SQLite + bare window");
    std::printf("  rows shown: %d\n", list->grid()->rowCount());
    bare.open(list->grid()->rowCount(), sample, columns, size);

    auto search = [&](const char *what, const std::function<void()> &choose) {
        choose();
        print(what,
              inTurns(
                  repeat,
                  [&] {
                      return timed([&] {
                          bare.reset(sqliteRows(list->grid()->statement(), list->grid()->parameters()), sample, columns);
                      });
                  },
                  [&] { return timed([&] { list->search(); }); }, true),
              "SQLite + bare repaint");
        std::printf("  rows shown: %d\n", list->grid()->rowCount());
    };
    search("老人管理: search by name (\"张1\")", [&] { list->editname->setText(QStringLiteral("张1")); });
    search("老人管理: search by admission year (本年)", [&] {
        list->editname->clear();
        list->ComboBox1->choose(QStringLiteral("本年"));
    });
    search("老人管理: search by name and year", [&] { list->editname->setText(QStringLiteral("张")); });
    search("老人管理: search 不限 (all rows)", [&] {
        list->editname->clear();
        list->ComboBox1->choose(QStringLiteral("不限"));
    });

    ListGrid *g = list->grid();
    const int nameColumn = g->columnOf(QStringLiteral("oldername"));
    const SortKeys names = sortKeys(g, nameColumn);
    std::vector<int> order;
    for (bool ascending : {true, false}) {
        print(ascending ? "老人管理: sort all rows by name" : "老人管理: sort all rows by name, descending",
              inTurns(
                  repeat,
                  [&] {
                      return timed([&] {
                          sortAlone(names, ascending, order);
                          bare.reset(int(order.size()), sample, columns);
                      });
                  },
                  [&] {
                      g->titleClicked(0);
                      if (!ascending) {
                          g->titleClicked(nameColumn);
                          if (!g->sortAscending())
                              g->titleClicked(nameColumn);
                      }
                      return timed([&] { g->titleClicked(nameColumn); });
                  }),
              "stable sort + repaint");
    }

    const qint64 id = DM.scalar("select id from elder_base_info where contract='HT010000'").toLongLong();
    TFelder *record = nullptr;
    printPlain("老人档案: open a record for editing", inTurns(
                                                        repeat, [] { return Run(); },
                                                        [&] {
                                                            delete record;
                                                            record = nullptr;
                                                            return timed([&] { record = ResidentRecord::openForEdit(id, list); });
                                                        }));
    if (record)
        std::printf("  record of %s, bed %s\n", qPrintable(record->e_name->text()), qPrintable(record->e_bed->text()));
    delete record;
    delete list;
    bare.close();

    // The resident picker: every current resident, then a search by name.
    TFelder_select *picker = nullptr;
    QString pickerSql;
    SqlParams pickerParams;
    {
        TFelder_select probe;
        probe.search();
        pickerSql = probe.grid->statement();
        pickerParams = probe.grid->parameters();
    }
    const QList<QStringList> pickerSample = sampleRows(pickerSql, pickerParams);
    const int pickerColumns = 12;
    print("选择老人: open the resident picker",
          openInTurns<TFelder_select>(
              repeat, bare, [&] { bare.open(sqliteRows(pickerSql, pickerParams), pickerSample, pickerColumns, {900, 600}); },
              picker, [] { return openShown<TFelder_select>({900, 600}); }),
          "SQLite + bare view");
    std::printf("  rows shown: %d\n", picker->grid->rowCount());
    bare.open(picker->grid->rowCount(), pickerSample, pickerColumns, {900, 600});
    picker->Edit2->setText(QStringLiteral("王1"));
    print("选择老人: search by name (\"王1\")",
          inTurns(
              repeat,
              [&] {
                  return timed([&] {
                      bare.reset(sqliteRows(picker->grid->statement(), picker->grid->parameters()), pickerSample, pickerColumns);
                  });
              },
              [&] { return timed([&] { picker->search(); }); }, true),
          "SQLite + bare repaint");
    std::printf("  rows shown: %d\n", picker->grid->rowCount());
    delete picker;
    bare.close();

    std::printf("\npeak memory of the program's runs: %ld MB (at %d residents)\n", programPeakKb() / 1024, kResidents);
    std::printf("(%llu)\n", static_cast<unsigned long long>(g_sink % 10));
    return 0;
}
