// Times two list windows at the size of years of use: the monthly fee
// standards and the operator log, 100,000 rows each (or --rows N; the README
// runs 10,000, 100,000 and 1,000,000). Beside every figure, its limit
// measured in the same run on the same data, run in turns with it:
//   - opening a window: the window's statement stepped through libsqlite3
//     alone (every column of every row read), plus a bare window holding a
//     QTableView over a minimal model of the same number of rows, shown;
//   - refreshing and searching: the statement alone, plus the bare view
//     reset to the same rows and repainted (the repaint's fixed cost is what
//     dominates a search of few rows);
//   - a title sort: an in-memory stable sort of the same keys, plus the bare
//     view's repaint;
//   - scrolling to the last row: the bare view scrolled and repainted;
//   - the export: the same cells written by libxlsxwriter alone in its
//     constant-memory mode.
// Each line gives the first (cold) run and the best of --repeat runs (5), the
// limit's, their ratios and the peak memory (VmHWM of the runs). Runs on a
// copy of the shipped database in a temporary folder.
//
//   QT_QPA_PLATFORM=offscreen build/bench-bin/bench_listwindow [--rows N] [--repeat K]
#include "bench/common/BareShape.h"
#include "bench/common/Processes.h"
#include "admin/Log.h"
#include "core/Clock.h"
#include "masterdata/MonthCharge.h"
#include "ui/FileDialogs.h"
#include "ui/GridExport.h"
#include "ui/ListWindow.h"
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {
using namespace bench;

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
    sqlite3 *db = bench::handle();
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

} // namespace

int main(int argc, char **argv)
{
    if (const int code = bench::inProcesses(argc, argv); code >= 0)
        return code;
    const int rows = argValue(argc, argv, "--rows", 100000);
    const int repeat = std::max(2, argValue(argc, argv, "--repeat", 5));
    QTemporaryDir dir;
    ArdvaleApplication app(argc, argv);
    if (answerShape(argc, argv, [](const QString &figure) -> QWidget * {
            if (figure == QStringLiteral("log"))
                return openShown<TFlog>(QSize(1000, 700));
            return openShown<TFmonth_charge>(QSize(1200, 800));
        }))
        return 0;
    if (openShippedCopy(dir.path()).isEmpty())
        return 1;

    const QDateTime now = Clock::now();
    const Run filled = timed([&] { fill(rows, now); }, false);
    const auto mainWindow = warmUpQt();
    std::printf("rows per table: %d (filled in %.0f ms); first run and best of %d; memory at start %ld MB\n\n", rows,
                filled.us / 1000, repeat, statusKb("VmRSS:") / 1024);
    printHeader();

    BareList bare;
    const QSize size(1200, 800);

    // ---- the monthly fee standards: a tab-page list window ----
    TFmonth_charge *fees = nullptr;
    const QString feeSql = QStringLiteral("select * from fix_charge");
    const QList<QStringList> feeSample = sampleRows(feeSql, {});
    const int feeColumns = feeSample.isEmpty() ? 9 : int(feeSample.first().size());
    // The list is a tool bar over its grid and a result bar: its limit is a
    // bare window of that shape, shown once with the list's rows before
    // either side, so that neither pays Qt's first build of its widgets nor
    // the first drawing of its texts.
    const QJsonObject feeShape = shapeOf("fees", dir.path());
    warmShaped(bare, sqliteRows(feeSql), feeShape);
    print("月收费标准: open the window",
          openInTurns<TFmonth_charge>(
              repeat, bare, [&] { openShaped(bare, sqliteRows(feeSql), feeShape); }, fees,
              [&] { return openShown<TFmonth_charge>(size); }),
          "SQLite + bare window");
    ListGrid *fg = fees->grid();
    bare.open(fg->rowCount(), feeSample, feeColumns, size);
    std::printf("  rows shown: %d, footer count: %s\n", fg->rowCount(), qPrintable(fg->footerText(2)));
    print("月收费标准: 刷新",
          inTurns(
              repeat,
              [&] { return timed([&] { bare.reset(sqliteRows(fg->statement(), fg->parameters()), feeSample, feeColumns); }); },
              [&] { return timed([&] { fees->refresh(); }); }),
          "SQLite + bare repaint");

    std::vector<int> order;
    // `keys` are the column's keys as the statement gave the rows (taken
    // before the grid's first sort, which every later sort starts from too).
    auto sortFigure = [&](const char *what, ListGrid *g, const QList<QStringList> &sample, int columns, int column,
                          const SortKeys &keys, bool ascending, int other) {
        print(what,
              inTurns(
                  repeat,
                  [&] {
                      return timed([&] {
                          sortAlone(keys, ascending, order);
                          bare.reset(int(order.size()), sample, columns);
                      });
                  },
                  [&] {
                      // Each run starts from another order, so every run sorts.
                      g->titleClicked(other);
                      if (!ascending) {
                          if (g->sortColumn() != column)
                              g->titleClicked(column);
                          if (!g->sortAscending())
                              g->titleClicked(column);
                      }
                      return timed([&] { g->titleClicked(column); });
                  }),
              "stable sort + repaint");
    };
    bare.reset(fg->rowCount(), feeSample, feeColumns);
    const SortKeys levels = sortKeys(fg, 1), totals = sortKeys(fg, 7);
    sortFigure("月收费标准: sort by 护理级别 (ascending)", fg, feeSample, feeColumns, 1, levels, true, 7);
    sortFigure("月收费标准: sort by 护理级别 (descending)", fg, feeSample, feeColumns, 1, levels, false, 7);
    sortFigure("月收费标准: sort by 合计 (numbers)", fg, feeSample, feeColumns, 7, totals, true, 1);
    fg->titleClicked(1);
    print("月收费标准: scroll to the last row",
          inTurns(
              repeat,
              [&] {
                  bare.view()->scrollToTop();
                  return timed([&] {
                      bare.view()->scrollToBottom();
                      bare.view()->viewport()->repaint();
                  });
              },
              [&] {
                  fg->view()->scrollToTop();
                  return timed([&] {
                      fg->view()->scrollToBottom();
                      fg->view()->viewport()->repaint();
                  });
              }),
          "bare view scrolled");

    const QString out = dir.filePath(QStringLiteral("月收费标准.xlsx"));
    const QString alone = dir.filePath(QStringLiteral("alone.xlsx"));
    FileDialogs::setAnswerer([out](const FileDialogs::Request &) { return out; });
    {
        // The cells libxlsxwriter writes alone are taken out of the grid before
        // each of its runs (untimed) and let go after it, so they never weigh
        // on the program's own export.
        print("月收费标准: 导出 all rows to .xlsx",
              inTurns(
                  repeat,
                  [&] {
                      QFile::remove(alone);
                      const Cells cells = cellsOf(fg);
                      return timed([&] { writeAlone(cells, alone); }, false);
                  },
                  [&] {
                      QFile::remove(out);
                      return timed([&] { fees->toolAction(ListTool::Export)->trigger(); });
                  }),
              "libxlsxwriter alone");
    }
    std::printf("  workbook: %lld bytes (libxlsxwriter alone: %lld bytes)\n", static_cast<long long>(QFileInfo(out).size()),
                static_cast<long long>(QFileInfo(alone).size()));
    QFile::remove(out);
    QFile::remove(alone);
    delete fees;
    fees = nullptr;

    // ---- the operator log: a search window ----
    TFlog *log = nullptr;
    const QString todaySql = QStringLiteral("select input_name,input_id,op_menu,content,input_date from sys_op_log "
                                            "where input_date>=:today and input_date<:tomorrow order by id");
    const SqlParams todayParams{{":today", Clock::today().toString(QStringLiteral("yyyy-MM-dd"))},
                                {":tomorrow", Clock::today().addDays(1).toString(QStringLiteral("yyyy-MM-dd"))}};
    const QList<QStringList> logSample = sampleRows(QStringLiteral("select input_name,input_id,op_menu,content,input_date "
                                                                   "from sys_op_log"),
                                                    {});
    const int logColumns = 5;
    const QSize logSize(1000, 700);
    // The window shows each row's login name (looked up from the operators
    // by its pick list), so the rows its limit gives carry them too; they
    // are painted with their own texts, as the window paints them.
    const QString todayShownSql = QStringLiteral(
        "select l.input_name,o.op_code,l.op_menu,l.content,l.input_date from sys_op_log l "
        "left join dict_op o on o.id=l.input_id where l.input_date>=:today and l.input_date<:tomorrow order by l.id");
    const QList<QStringList> todaySample = sampleRows(todayShownSql, todayParams);
    // The log is a search line above its grid: its limit is a bare window of
    // that shape, shown once with the window's rows before either side, so
    // that neither pays Qt's first build of its widgets nor the first drawing
    // of its texts.
    const QJsonObject logShape = shapeOf("log", dir.path());
    warmShaped(bare, sqliteRows(todayShownSql, todayParams), logShape);
    print("系统日志: open the window (today's rows)",
          openInTurns<TFlog>(
              repeat, bare, [&] { openShaped(bare, sqliteRows(todayShownSql, todayParams), logShape); }, log,
              [&] { return openShown<TFlog>(logSize); }),
          "SQLite + bare window");
    ListGrid *lg = log->DBGridEh1;
    bare.open(lg->rowCount(), todaySample, logColumns, logSize);
    std::printf("  rows shown: %d (the window's statement: %s)\n", lg->rowCount(),
                lg->statement() == todaySql ? "as timed alone" : "differs from the one timed alone");
    print("系统日志: today's rows again (刷新 of the grid)",
          inTurns(
              repeat,
              [&] { return timed([&] { bare.reset(sqliteRows(lg->statement(), lg->parameters()), todaySample, logColumns); }); },
              [&] { return timed([&] { lg->reload(); }); }),
          "SQLite + bare repaint");

    auto search = [&](const char *what, const std::function<void()> &choose) {
        choose();
        print(what,
              inTurns(
                  repeat,
                  [&] {
                      return timed([&] { bare.reset(sqliteRows(lg->statement(), lg->parameters()), logSample, logColumns); });
                  },
                  [&] { return timed([&] { log->bt_query->click(); }); }, true),
              "SQLite + bare repaint");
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
    bare.reset(lg->rowCount(), logSample, logColumns);
    sortFigure("系统日志: sort by 操作时间", lg, logSample, logColumns, 4, sortKeys(lg, 4), true, 0);

    std::printf("\npeak memory of the program's runs: %ld MB (at %d rows per table)\n", programPeakKb() / 1024, rows);
    delete log;
    bare.close();
    DM.close();
    return 0;
}
