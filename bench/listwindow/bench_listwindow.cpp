// Times two list windows at the size of years of use — the monthly fee
// standards and the operator log, 100,000 rows each (or --rows N) — and beside
// every figure the limit measured in the same run on the same data:
//   - opening, refreshing and searching: the same statement with the same
//     parameters stepped through libsqlite3 alone, every column read;
//   - a title sort: the statement the grid used to run for it (the statement
//     wrapped in "order by" the field), stepped the same way;
//   - the export: the same cells written by libxlsxwriter alone in its
//     constant-memory mode.
// Each line gives the figure, the limit, their ratio and the peak memory
// (VmHWM, reset before each phase) with what the phase added to the memory
// held before it. Runs on a copy of the shipped database in a temporary folder.
//
//   QT_QPA_PLATFORM=offscreen build/bench-bin/bench_listwindow [--rows N] [--repeat K]
#include "bench/common/BenchKit.h"
#include "Registration.h"
#include "admin/Log.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "masterdata/MonthCharge.h"
#include "ui/FileDialogs.h"
#include "ui/GridExport.h"
#include "ui/ListWindow.h"
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace {

// ---- memory ----

using bench::statusKb;

// Starts a phase: the peak (VmHWM) is set back to what is resident now.
long beginPhase()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return statusKb("VmRSS:");
}

long g_programPeakKb = 0; // the largest peak of the program's own phases

struct Phase
{
    double ms = 0;
    long peakKb = 0;
    long addedKb = 0;
};

Phase measure(const std::function<void()> &f, bool program, bool events = true)
{
    const long before = beginPhase();
    QElapsedTimer t;
    t.start();
    f();
    if (events)
        QCoreApplication::processEvents();
    Phase p;
    p.ms = double(t.nsecsElapsed()) / 1e6;
    p.peakKb = statusKb("VmHWM:");
    p.addedKb = p.peakKb - before;
    if (program)
        g_programPeakKb = std::max(g_programPeakKb, p.peakKb);
    return p;
}

// A figure and its limit, run in turns (limit, figure, limit, figure, ...) so
// both meet the machine in the same state; the best run of each counts.
struct Pair
{
    Phase figure, limit;
};
Pair inTurns(int repeat, const std::function<Phase()> &limit, const std::function<Phase()> &figure)
{
    Pair p;
    for (int i = 0; i < repeat; ++i) {
        const Phase l = limit();
        const Phase f = figure();
        if (i == 0 || l.ms < p.limit.ms) {
            p.limit.ms = l.ms;
            p.limit.addedKb = l.addedKb;
        }
        if (i == 0 || f.ms < p.figure.ms) {
            p.figure.ms = f.ms;
            p.figure.addedKb = f.addedKb;
        }
        p.limit.peakKb = std::max(p.limit.peakKb, l.peakKb);
        p.figure.peakKb = std::max(p.figure.peakKb, f.peakKb);
    }
    return p;
}

// Shows a window and waits until it is on screen, without the test library's naps.
bool showAndWait(QWidget *w)
{
    w->show();
    QElapsedTimer t;
    t.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return w->windowHandle() && w->windowHandle()->isExposed();
}

// A list of few rows costs the window's repaint (a few ms) beside a statement
// that takes a fraction of one: its line also says whether it stays within a few ms.
constexpr double kFewMs = 5.0;

void line(const char *what, const Pair &pair, const char *limitName, double target)
{
    const Phase &p = pair.figure;
    const Phase &limit = pair.limit;
    const double ratio = limit.ms > 0 ? p.ms / limit.ms : 0;
    // A statement of a fraction of a millisecond is judged by the time the user waits.
    const bool few = limit.ms < kFewMs;
    const bool ok = few ? p.ms <= kFewMs : ratio <= target;
    char goal[48];
    if (few)
        std::snprintf(goal, sizeof goal, "target <= %.0f ms", kFewMs);
    else
        std::snprintf(goal, sizeof goal, "target <= %.2f", target);
    std::printf("%-44s %9.1f ms | %-16s %9.1f ms | ratio %5.2f (%s) %s | peak %5ld MB (+%ld MB), limit peak %5ld MB\n",
                what, p.ms, limitName, limit.ms, ratio, goal, ok ? "ok  " : "OVER", p.peakKb / 1024,
                std::max(0L, p.addedKb) / 1024, limit.peakKb / 1024);
    if (few)
        std::printf("  few rows: the window's repaint dominates, so the figure is held to a few ms, not to the ratio\n");
}

void plain(const char *what, const Phase &p)
{
    std::printf("%-44s %9.1f ms | peak %5ld MB (+%ld MB)\n", what, p.ms, p.peakKb / 1024, std::max(0L, p.addedKb) / 1024);
}

// ---- SQLite alone ----

sqlite3 *handle()
{
    const QVariant h = DM.database().driver()->handle();
    return *static_cast<sqlite3 *const *>(h.constData());
}

void bindAll(sqlite3_stmt *st, const SqlParams &params)
{
    for (const SqlParam &p : params) {
        const int i = sqlite3_bind_parameter_index(st, p.name.toUtf8().constData());
        if (i == 0)
            continue;
        switch (p.value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(st, i, p.value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(st, i, p.value.toDouble());
            break;
        default: {
            const QByteArray b = p.value.toString().toUtf8();
            sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

volatile quint64 g_sink = 0;

// Prepares, binds and steps the statement, reading every column of every row.
Phase sqliteAlone(const QString &sql, const SqlParams &params)
{
    return measure(
        [&] {
            sqlite3 *db = handle();
            sqlite3_stmt *st = nullptr;
            const QByteArray text = sql.toUtf8();
            if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
                return;
            }
            bindAll(st, params);
            quint64 sum = 0;
            const int n = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < n; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: sum += quint64(sqlite3_column_int64(st, c)); break;
                    case SQLITE_FLOAT: sum += quint64(sqlite3_column_double(st, c)); break;
                    case SQLITE_TEXT: {
                        const unsigned char *s = sqlite3_column_text(st, c);
                        sum += quint64(sqlite3_column_bytes(st, c)) + (s ? s[0] : 0);
                        break;
                    }
                    case SQLITE_BLOB: sum += quint64(sqlite3_column_bytes(st, c)); break;
                    default: break;
                    }
                }
            }
            sqlite3_finalize(st);
            g_sink = g_sink + sum;
        },
        false, false);
}

QString sqlSorted(const ListGrid *g, int column, bool ascending)
{
    return QStringLiteral("select * from (%1) order by \"%2\"%3")
        .arg(g->statement(), g->columns().at(column).field, ascending ? QString() : QStringLiteral(" DESC"));
}

// ---- libxlsxwriter alone ----

// The cells of an export held compactly (big blocks, given back whole when freed).
struct Cells
{
    int rows = 0, cols = 0;
    std::vector<quint8> type; // 0 empty, 1 number, 2 text
    std::vector<double> number;
    std::vector<quint32> offset; // into text, NUL-terminated
    std::vector<char> text;
    QStringList titles;
    QStringList footer;
};

// The very cells the grid exports, in its order, taken out beforehand.
Cells cellsOf(const ListGrid *g)
{
    Cells c;
    const QList<int> vis = g->visibleColumns();
    for (int v : vis) {
        c.titles << g->columns().at(v).title;
        c.footer << g->footerText(v);
    }
    c.cols = int(vis.size());
    c.rows = g->rowCount();
    std::vector<ExportCell> row(size_t(c.cols));
    for (int r = 0; r < c.rows; ++r) {
        g->exportRow(r, vis, row.data());
        for (const ExportCell &x : row) {
            QByteArray text;
            if (x.kind == ExportCell::Utf8)
                text = QByteArray(x.utf8, x.size);
            else if (x.kind == ExportCell::Text)
                text = x.text.toUtf8();
            c.type.push_back(x.kind == ExportCell::Number ? 1 : text.isEmpty() ? 0 : 2);
            c.number.push_back(x.number);
            c.offset.push_back(quint32(c.text.size()));
            c.text.insert(c.text.end(), text.constData(), text.constData() + text.size());
            c.text.push_back('\0');
        }
    }
    return c;
}

void writeAlone(const Cells &c, const QString &path)
{
    lxw_workbook_options o = {};
    o.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new_opt(file.constData(), &o);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format *head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    format_set_border(head, LXW_BORDER_THIN);
    for (int k = 0; k < c.cols; ++k)
        worksheet_set_column(ws, lxw_col_t(k), lxw_col_t(k), 12, nullptr);
    for (int k = 0; k < c.cols; ++k)
        worksheet_write_string(ws, 0, lxw_col_t(k), c.titles.at(k).toUtf8().constData(), head);
    size_t i = 0;
    for (int r = 0; r < c.rows; ++r)
        for (int k = 0; k < c.cols; ++k, ++i) {
            if (c.type[i] == 1)
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(k), c.number[i], nullptr);
            else if (c.type[i] == 2)
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(k), c.text.data() + c.offset[i], nullptr);
        }
    for (int k = 0; k < c.cols; ++k)
        if (!c.footer.at(k).isEmpty())
            worksheet_write_string(ws, lxw_row_t(c.rows + 1), lxw_col_t(k), c.footer.at(k).toUtf8().constData(), nullptr);
    workbook_close(wb);
}

// ---- filling ----

void fill(int rows, const QDateTime &last)
{
    sqlite3 *db = handle();
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *fee = nullptr, *log = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into fix_charge(tend_level,room_type,bed_fee,food_fee,tend_fee,manage_fee,total_fee,memo) "
                       "values(?,?,?,?,?,?,?,?)",
                       -1, &fee, nullptr);
    sqlite3_prepare_v2(db, "insert into sys_op_log(input_id,input_name,op_menu,content,input_date) values(?,?,?,?,?)", -1,
                       &log, nullptr);
    const char *levels[] = {"自理", "半护理", "全护理", "特护"};
    const char *rooms[] = {"单人间", "双人间", "三人间"};
    const QDateTime first = last.addSecs(-qint64(rows - 1) * 3000);
    char buf[128];
    for (int i = 0; i < rows; ++i) {
        const int bed = 800 + (i * 37) % 1200, food = 300 + (i * 11) % 400;
        std::snprintf(buf, sizeof buf, "%s%d", levels[i % 4], i % 97);
        sqlite3_bind_text(fee, 1, buf, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(fee, 2, rooms[i % 3], -1, SQLITE_STATIC);
        sqlite3_bind_double(fee, 3, bed);
        sqlite3_bind_double(fee, 4, food);
        sqlite3_bind_double(fee, 5, 200);
        sqlite3_bind_double(fee, 6, 100);
        sqlite3_bind_int(fee, 7, bed + food + 300);
        std::snprintf(buf, sizeof buf, "标准说明 %d", i);
        sqlite3_bind_text(fee, 8, buf, -1, SQLITE_TRANSIENT);
        sqlite3_step(fee);
        sqlite3_reset(fee);

        sqlite3_bind_int(log, 1, 1);
        std::snprintf(buf, sizeof buf, "操作员%d", i % 20);
        sqlite3_bind_text(log, 2, buf, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(log, 3, "老人档案", -1, SQLITE_STATIC);
        std::snprintf(buf, sizeof buf, "修改记录 %d", i);
        sqlite3_bind_text(log, 4, buf, -1, SQLITE_TRANSIENT);
        const QByteArray when = first.addSecs(qint64(i) * 3000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
        sqlite3_bind_text(log, 5, when.constData(), int(when.size()), SQLITE_TRANSIENT);
        sqlite3_step(log);
        sqlite3_reset(log);
    }
    sqlite3_finalize(fee);
    sqlite3_finalize(log);
    if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "fill: %s\n", sqlite3_errmsg(db));
}

int argValue(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    const int rows = argValue(argc, argv, "--rows", 100000);
    const int repeat = std::max(1, argValue(argc, argv, "--repeat", 5));
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    if (bench::openShippedCopy(dir.path()).isEmpty())
        return 1;

    const QDateTime now = Clock::now();
    const Phase filled = measure([&] { fill(rows, now); }, false, false);
    std::printf("rows per table: %d (filled in %.0f ms), best of %d runs each; memory at start %ld MB\n\n", rows,
                filled.ms, repeat, statusKb("VmRSS:") / 1024);

    // ---- the monthly fee standards: a tab-page list window ----
    TFmonth_charge *fees = nullptr;
    const QString feeSql = QStringLiteral("select * from fix_charge");
    const Pair feeOpen = inTurns(
        repeat, [&] { return sqliteAlone(feeSql, {}); },
        [&] {
            delete fees;
            fees = nullptr;
            return measure(
                [&] {
                    fees = new TFmonth_charge;
                    fees->resize(1200, 800);
                    if (!showAndWait(fees))
                        std::fprintf(stderr, "the fee list was not shown\n");
                },
                true);
        });
    ListGrid *fg = fees->grid();
    line("月收费标准: open the window", feeOpen, "SQLite alone", 1.3);
    std::printf("  rows shown: %d, footer count: %s\n", fg->rowCount(), qPrintable(fg->footerText(2)));
    line("月收费标准: 刷新",
         inTurns(
             repeat, [&] { return sqliteAlone(fg->statement(), fg->parameters()); },
             [&] { return measure([&] { fees->refresh(); }, true); }),
         "SQLite alone", 1.3);

    for (bool asc : {true, false}) {
        // Each run starts from another order, so every run sorts.
        const Pair sort = inTurns(
            repeat, [&] { return sqliteAlone(sqlSorted(fg, 1, asc), fg->parameters()); },
            [&] {
                if (asc) {
                    fg->titleClicked(7); // another column: the next click starts ascending
                } else {
                    if (fg->sortColumn() != 1)
                        fg->titleClicked(1);
                    if (!fg->sortAscending())
                        fg->titleClicked(1);
                }
                return measure([&] { fg->titleClicked(1); }, true);
            });
        line(asc ? "月收费标准: sort by 护理级别 (ascending)" : "月收费标准: sort by 护理级别 (descending)", sort,
             "SQL order by", 0.5);
    }
    line("月收费标准: sort by 合计 (numbers)",
         inTurns(
             repeat, [&] { return sqliteAlone(sqlSorted(fg, 7, true), fg->parameters()); },
             [&] {
                 fg->titleClicked(1);
                 return measure([&] { fg->titleClicked(7); }, true);
             }),
         "SQL order by", 0.5);
    fg->titleClicked(1);
    plain("月收费标准: scroll to the last row", measure(
                                                    [&] {
                                                        fg->view()->scrollToBottom();
                                                        fg->view()->viewport()->repaint();
                                                    },
                                                    true));

    const QString out = dir.filePath(QStringLiteral("月收费标准.xlsx"));
    const QString alone = dir.filePath(QStringLiteral("alone.xlsx"));
    FileDialogs::setAnswerer([out](const FileDialogs::Request &) { return out; });
    {
        // The cells libxlsxwriter writes alone are taken out of the grid before
        // each of its runs (untimed) and let go after it, so they never weigh
        // on the program's own export.
        const Pair exported = inTurns(
            repeat,
            [&] {
                QFile::remove(alone);
                const Cells cells = cellsOf(fg);
                return measure([&] { writeAlone(cells, alone); }, false, false);
            },
            [&] {
                QFile::remove(out);
                return measure([&] { fees->toolAction(ListTool::Export)->trigger(); }, true);
            });
        line("月收费标准: 导出 all rows to .xlsx", exported, "libxlsxwriter", 1.1);
    }
    std::printf("  workbook: %lld bytes (libxlsxwriter alone: %lld bytes)\n", static_cast<long long>(QFileInfo(out).size()),
                static_cast<long long>(QFileInfo(alone).size()));
    QFile::remove(out);
    QFile::remove(alone);

    // ---- the operator log: a search window ----
    TFlog *log = nullptr;
    const QString todaySql = QStringLiteral("select input_name,input_id,op_menu,content,input_date from sys_op_log "
                                            "where input_date>=:today and input_date<:tomorrow order by id");
    const SqlParams todayParams{{":today", Clock::today().toString(QStringLiteral("yyyy-MM-dd"))},
                                {":tomorrow", Clock::today().addDays(1).toString(QStringLiteral("yyyy-MM-dd"))}};
    const Pair logOpen = inTurns(
        repeat, [&] { return sqliteAlone(todaySql, todayParams); },
        [&] {
            delete log;
            log = nullptr;
            return measure(
                [&] {
                    log = new TFlog;
                    log->resize(1000, 700);
                    if (!showAndWait(log))
                        std::fprintf(stderr, "the log window was not shown\n");
                },
                true);
        });
    ListGrid *lg = log->DBGridEh1;
    line("系统日志: open the window (today's rows)", logOpen, "SQLite alone", 1.3);
    std::printf("  rows shown: %d (the window's statement: %s)\n", lg->rowCount(),
                lg->statement() == todaySql ? "as timed alone" : "differs from the one timed alone");
    line("系统日志: today's rows again (刷新 of the grid)",
         inTurns(
             repeat, [&] { return sqliteAlone(lg->statement(), lg->parameters()); },
             [&] { return measure([&] { lg->reload(); }, true); }),
         "SQLite alone", 1.3);

    auto search = [&](const char *what, const std::function<void()> &choose) {
        choose();
        log->bt_query->click();
        line(what,
             inTurns(
                 repeat, [&] { return sqliteAlone(lg->statement(), lg->parameters()); },
                 [&] { return measure([&] { log->bt_query->click(); }, true); }),
             "SQLite alone", 1.3);
        std::printf("  rows shown: %d\n", lg->rowCount());
    };
    search("系统日志: search 不限 (all rows)", [&] {
        log->Edit1->clear();
        log->range->choose(QStringLiteral("不限"));
    });
    search("系统日志: search 8 years + one operator", [&] {
        log->range->choose(QStringLiteral("本年"));
        log->range->setRange(Clock::today().addYears(-8), Clock::today());
        log->Edit1->setText(QStringLiteral("操作员7"));
    });
    search("系统日志: search 本月", [&] {
        log->Edit1->clear();
        log->range->choose(QStringLiteral("本月"));
    });
    log->Edit1->clear();
    log->range->choose(QStringLiteral("不限"));
    log->bt_query->click();
    line("系统日志: sort by 操作时间",
         inTurns(
             repeat, [&] { return sqliteAlone(sqlSorted(lg, 4, true), lg->parameters()); },
             [&] {
                 lg->titleClicked(0);
                 return measure([&] { lg->titleClicked(4); }, true);
             }),
         "SQL order by", 0.5);
    plain("系统日志: scroll to the last row", measure(
                                                 [&] {
                                                     lg->view()->scrollToBottom();
                                                     lg->view()->viewport()->repaint();
                                                 },
                                                 true));

    std::printf("\npeak memory of the program's phases: %ld MB (at %d rows per table)\n", g_programPeakKb / 1024, rows);
    delete log;
    delete fees;
    DM.close();
    return 0;
}
