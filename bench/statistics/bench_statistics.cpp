// Times the birthday reminder, the resident statistics, the referral charts,
// the period statistics and the change-memo logs at 20,000 residents (or
// --residents N) and 1,000,000 memo rows (or --memos N): opening each window,
// and a search of the memo log. Beside each figure its limit, measured in the
// same run and run in turns with it: the window's statements stepped through
// libsqlite3 alone, plus a bare window of the same shape: a QTableView over a
// minimal model of the same number of rows, shown (opening) or reset and
// repainted (a search); for the resident statistics a toolbar over a tab
// widget of four such views; for the referral charts the same pie and bars
// drawn by Qt Charts alone. The reminder's figure includes its lunar conversions.
// Each line gives the first (cold) run and the best of --repeat runs (5), the
// limit's, the ratios and the peak memory.
//
//   QT_QPA_PLATFORM=offscreen build/bench-bin/bench_statistics [--residents N] [--memos N] [--repeat K]
#include "bench/common/BareShape.h"
#include "bench/common/Processes.h"
#include "core/Clock.h"
#include "residents/Birthdays.h"
#include "residents/ChangeLogs.h"
#include "residents/PeriodStatistics.h"
#include "residents/ReferralStatistics.h"
#include "residents/Statistics.h"
#include "residents/StatisticsStore.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QToolBar>
#include <QValueAxis>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using namespace bench;

void fill(int residents, int memos)
{
    const QStringList surnames = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
    const QStringList levels = {"三级护理", "二级护理", "一级护理", "特级护理"};
    const QStringList channels = {"亲友介绍", "社区宣传", "医院推荐", "网络", "报纸杂志", ""};
    Transaction t;
    for (int z = 1; z <= 5; ++z)
        DM.insert("insert into dict_zone(name,floor_cnt,room_cnt) values(:n,10,100)", {{":n", QStringLiteral("%1号楼").arg(z)}});
    for (int r = 0; r < 500; ++r)
        DM.insert("insert into dict_room(code,zone_id,room_type,floor_cnt,bed_cnt,fdirection,state) values(:c,:z,0,:f,40,'朝南',0)",
                  {{":c", QString::number(100 + r % 100)}, {":z", 1 + r / 100}, {":f", 1 + (r % 100) / 10}});
    QSqlQuery bed(DM.database());
    bed.prepare("insert into dict_bed(name,bed_type,room_id,price,state) values(?,'单人床',?,800,'使用')");
    QSqlQuery elder(DM.database());
    elder.prepare("insert into elder_base_info(contract,oldername,gender,birth_date,care_level,month_fee,bed_id,state,"
                  "instate,introduce,in_date,lunar,lunar_month,update_date,input_date) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    QSqlQuery health(DM.database());
    health.prepare("insert into elder_health_info(elder_id,ill,input_date) values(?,?,?)");
    const QDate first(2015, 1, 1);
    for (int i = 0; i < residents; ++i) {
        bed.addBindValue(QStringLiteral("B%1").arg(i));
        bed.addBindValue(1 + i % 500);
        if (!bed.exec())
            throw DbError(bed.lastError().text());
        const int state = i % 10 < 6 ? 1 : i % 10 < 8 ? 0 : 2 + i % 3;
        const QDate in = first.addDays(i % 3450);
        elder.addBindValue(QStringLiteral("HT%1").arg(i, 6, 10, QLatin1Char('0')));
        elder.addBindValue(surnames.at(i % 10) + QString::number(i));
        elder.addBindValue(i % 2);
        elder.addBindValue(QDate(1930 + i % 30, 1 + i % 12, 1 + i % 28).toString("yyyy-MM-dd"));
        elder.addBindValue(levels.at(i % 4));
        elder.addBindValue(2000 + (i % 20) * 100);
        elder.addBindValue(bed.lastInsertId());
        elder.addBindValue(i % 3);
        elder.addBindValue(state);
        elder.addBindValue(channels.at(i % channels.size()));
        elder.addBindValue(in.toString("yyyy-MM-dd"));
        elder.addBindValue(i % 5 == 0 ? 1 : 0);
        elder.addBindValue(QStringLiteral("%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 29, 2, 10, QLatin1Char('0')));
        elder.addBindValue(state >= 2 ? QVariant(in.addDays(200).toString("yyyy-MM-dd")) : QVariant());
        elder.addBindValue(in.toString("yyyy-MM-dd") + QStringLiteral(" 09:00:00.000"));
        if (!elder.exec())
            throw DbError(elder.lastError().text());
        health.addBindValue(elder.lastInsertId());
        health.addBindValue(QStringLiteral("10010000000001"));
        health.addBindValue(in.toString("yyyy-MM-dd") + QStringLiteral(" 09:00:00.000"));
        health.exec();
    }
    QSqlQuery memo(DM.database());
    memo.prepare("insert into elder_chg(elder_id,elder_con,elder_name,chg_memo,input_id,input_date) values(?,?,?,?,1,?)");
    const QDateTime start(QDate(2016, 1, 1), QTime(8, 0));
    for (int i = 0; i < memos; ++i) {
        const int r = i % std::max(1, residents);
        memo.addBindValue(r + 1);
        memo.addBindValue(QStringLiteral("HT%1").arg(r, 6, 10, QLatin1Char('0')));
        memo.addBindValue(surnames.at(r % 10) + QString::number(r));
        memo.addBindValue(QStringLiteral("电话由1380101%1改变为1390202%1,").arg(i % 10000, 4, 10, QLatin1Char('0')));
        memo.addBindValue(start.addSecs(qint64(i) * 250).toString("yyyy-MM-dd HH:mm:ss.zzz"));
        if (!memo.exec())
            throw DbError(memo.lastError().text());
    }
    t.commit();
}

// A bare window of the charts' shape: the same pie and stacked bars, drawn by
// Qt Charts alone from the counts stepped through libsqlite3 (one bar set per
// channel so each bar has a colour of its own, labels on the slices, the two
// axes), antialiased, one chart above the other.
class BareCharts
{
public:
    BareCharts() = default;
    BareCharts(const BareCharts &) = delete;
    BareCharts &operator=(const BareCharts &) = delete;
    ~BareCharts() { delete m_window; }

    void open(const QString &sql, QSize size)
    {
        close();
        QList<QPair<QString, double>> counts;
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(handle(), text.constData(), int(text.size()), &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            counts.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
                           sqlite3_column_double(st, 0)});
        sqlite3_finalize(st);

        m_window = new QWidget;
        auto *lay = new QVBoxLayout(m_window);
        auto *pieChart = new QChart;
        auto *pie = new QPieSeries(pieChart);
        auto *barChart = new QChart;
        auto *bars = new QStackedBarSeries(barChart);
        QStringList categories;
        double most = 1;
        for (int k = 0; k < counts.size(); ++k) {
            pie->append(counts[k].first, counts[k].second)->setLabelVisible(true);
            auto *set = new QBarSet(counts[k].first);
            for (int i = 0; i < counts.size(); ++i)
                *set << (i == k ? counts[k].second : 0.0);
            bars->append(set);
            categories << counts[k].first;
            most = std::max(most, counts[k].second);
        }
        pieChart->addSeries(pie);
        barChart->addSeries(bars);
        auto *x = new QBarCategoryAxis(barChart);
        x->append(categories);
        auto *y = new QValueAxis(barChart);
        y->setRange(0, most);
        barChart->addAxis(x, Qt::AlignBottom);
        barChart->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(x);
        bars->attachAxis(y);
        for (QChart *c : {pieChart, barChart}) {
            auto *v = new QChartView(c, m_window);
            v->setRenderHint(QPainter::Antialiasing);
            lay->addWidget(v, 1);
        }
        m_window->resize(size);
        showAndWait(m_window);
    }
    void close()
    {
        delete m_window;
        m_window = nullptr;
    }

private:
    QWidget *m_window = nullptr;
};

// A bare window of the resident statistics' shape: a toolbar of five actions
// above a tab widget of four table views over minimal models, the first shown.
class BareTabs
{
public:
    BareTabs() = default;
    BareTabs(const BareTabs &) = delete;
    BareTabs &operator=(const BareTabs &) = delete;
    ~BareTabs() { close(); }

    void open(const QList<int> &rows, const QList<QList<QStringList>> &samples, QSize size)
    {
        close();
        m_window = new QWidget;
        auto *lay = new QVBoxLayout(m_window);
        auto *bar = new QToolBar(m_window);
        for (const char *a : {"刷新", "打印", "预览", "导出", "关闭"})
            bar->addAction(QString::fromUtf8(a));
        lay->addWidget(bar);
        auto *tabs = new QTabWidget(m_window);
        for (int i = 0; i < rows.size(); ++i) {
            auto *model = new MinimalModel;
            m_models.push_back(model);
            const QList<QStringList> &sample = samples.at(i);
            model->set(rows.at(i), sample, sample.isEmpty() ? 2 : int(sample.first().size()));
            auto *view = new QTableView(tabs);
            view->verticalHeader()->hide();
            view->setModel(model);
            tabs->addTab(view, QStringLiteral("第%1页").arg(i + 1));
        }
        lay->addWidget(tabs, 1);
        m_window->resize(size);
        showAndWait(m_window);
    }
    void close()
    {
        delete m_window;
        m_window = nullptr;
        qDeleteAll(m_models);
        m_models.clear();
    }

private:
    QWidget *m_window = nullptr;
    QList<MinimalModel *> m_models;
};
} // namespace

int main(int argc, char **argv)
{
    if (const int code = bench::inProcesses(argc, argv); code >= 0)
        return code;
    const int kResidents = argValue(argc, argv, "--residents", 20000);
    const int kMemos = argValue(argc, argv, "--memos", 1000000);
    const int repeat = std::max(2, argValue(argc, argv, "--repeat", 5));
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    if (answerShape(argc, argv, [](const QString &figure) -> QWidget * {
            if (figure == QStringLiteral("birthdays"))
                return openShown<TFelder_birth>(QSize(1200, 800));
            if (figure == QStringLiteral("period"))
                return openShown<TFnum_stat>(QSize(1200, 800));
            return openShown<TFelder_chg>(QSize(1200, 800), ChangeLogReads::Log::Basic);
        }))
        return 0;
    const QString file = openShippedCopy(dir.path());
    if (file.isEmpty())
        return 1;
    DM.execute("update dict_sysparam set value='30' where name='elder_birth'");
    const Run filled = timed([&] { fill(kResidents, kMemos); }, false);
    const auto mainWindow = warmUpQt();
    std::printf("filled %d residents and %d memo rows in %.0f ms; first run and best of %d\n\n", kResidents, kMemos,
                filled.us / 1000, repeat);
    printHeader();
    BareList bare;
    const QSize size(1200, 800);

    // The birthday reminder: the look-ahead read, two lunar conversions, the list.
    {
        const BirthdayReads::Window w = BirthdayReads::window(Clock::today(), 30);
        const StoreStatement s = BirthdayReads::statement(w);
        TFelder_birth *birth = nullptr;
        // The reminder is a search line over its grid: its limit is a bare
        // window of that shape, shown twice with the window's rows before
        // either side (see warmShaped).
        const QJsonObject shape = shapeOf("birthdays", dir.path());
        warmShaped(bare, sqliteRows(s.sql, s.params), shape);
        print("老人生日提醒: show the reminder (30 days)",
              openInTurns<TFelder_birth>(
                  repeat, bare, [&] { openShaped(bare, sqliteRows(s.sql, s.params), shape); }, birth,
                  [&] { return openShown<TFelder_birth>(size); }),
              "SQLite + bare window");
        std::printf("  rows shown: %d\n", birth->DBGridEh1->rowCount());
        delete birth;
    }

    // The resident statistics: four counts, the first tab shown.
    {
        QList<StoreStatement> statements;
        for (const ResidentStatReads::Tab &t : ResidentStatReads::tabs())
            statements << StoreStatement{t.sql, {}};
        QList<QList<QStringList>> samples;
        for (const StoreStatement &s : statements)
            samples << sampleRows(s.sql, {});
        BareTabs bareTabs;
        TFelder_stat *stat = nullptr;
        print("老人信息统计: open the four counts",
              openInTurns<TFelder_stat>(
                  repeat, bareTabs,
                  [&] {
                      QList<int> rows;
                      for (const StoreStatement &s : statements)
                          rows << sqliteRows(s.sql, s.params);
                      bareTabs.open(rows, samples, size);
                  },
                  stat, [&] { return openShown<TFelder_stat>(size); }),
              "SQLite + bare tabs");
        delete stat;
    }

    // The referral charts over every resident.
    {
        const QString sql = QStringLiteral("select count(1) as num,introduce from elder_base_info group by introduce");
        // Qt Charts' own one-time start (its themes, the first scene) is paid
        // once here, as the bare view paid Qt's, so neither first run carries it.
        BareCharts bareCharts;
        bareCharts.open(sql, size);
        bareCharts.close();
        TFelder_introduce *charts = nullptr;
        print("老人数量渠道统计: open the charts",
              openInTurns<TFelder_introduce>(
                  repeat, bareCharts, [&] { bareCharts.open(sql, size); }, charts,
                  [&] { return openShown<TFelder_introduce>(size); }),
              "SQLite + bare charts");
        delete charts;
    }

    // The period statistics of this month: a period chooser over a grid of
    // counts. Its limit is the counts read alone plus a bare window of the
    // window's shape, shown twice with its rows before either side (see
    // warmShaped), so that neither pays the first drawing of its texts.
    {
        TFnum_stat *period = nullptr;
        const QDate from(2024, 6, 1), to(2024, 6, 30);
        const QJsonObject shape = shapeOf("period", dir.path());
        warmShaped(bare, TFnum_stat::Rows, shape);
        print("老人数综合统计: open on this month",
              openInTurns<TFnum_stat>(
                  repeat, bare,
                  [&] {
                      PeriodStatReads::counts(from, to);
                      openShaped(bare, TFnum_stat::Rows, shape);
                  },
                  period, [&] { return openShown<TFnum_stat>(size); }),
              "its counts + bare window");
        delete period;
    }

    // The basic-data memo log: every row at opening, then a search by name.
    {
        const StoreStatement all = ChangeLogReads::all(ChangeLogReads::Log::Basic);
        const QList<QStringList> sample = sampleRows(all.sql, all.params);
        TFelder_chg *log = nullptr;
        // The log is a search line over its grid: its limit is a bare window
        // of that shape, shown twice with the window's rows before either
        // side (see warmShaped).
        const QJsonObject shape = shapeOf("memo log", dir.path());
        warmShaped(bare, sqliteRows(all.sql), shape);
        print("基础信息变更记录: open (every memo)",
              openInTurns<TFelder_chg>(
                  repeat, bare, [&] { openShaped(bare, sqliteRows(all.sql), shape); }, log,
                  [&] { return openShown<TFelder_chg>(size, ChangeLogReads::Log::Basic); }),
              "SQLite + bare window");
        std::printf("  rows shown: %d\n", log->grid()->rowCount());
        bare.open(log->grid()->rowCount(), sample, 5, size);
        log->range->choose(QStringLiteral("不限"));
        log->e_name->setText(QStringLiteral("张1"));
        print("基础信息变更记录: search by name (\"张1\")",
              inTurns(
                  repeat,
                  [&] {
                      return timed([&] {
                          bare.reset(sqliteRows(log->grid()->statement(), log->grid()->parameters()), sample, 5);
                      });
                  },
                  [&] { return timed([&] { log->search(); }); }, true),
              "SQLite + bare repaint");
        std::printf("  rows shown: %d\n", log->grid()->rowCount());
        delete log;
    }
    bare.close();
    std::printf("\npeak memory of the program's runs: %ld MB\n", programPeakKb() / 1024);
    std::printf("(%llu)\n", static_cast<unsigned long long>(g_sink % 10));
    return 0;
}
