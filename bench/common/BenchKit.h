#pragma once
// What the benchmarks share: the program opened on a copy of the shipped
// database in a folder of the benchmark's own; a figure and its limit run in
// turns, each timed in microseconds, the first (cold) run and the best of the
// rest kept with the peak memory; the limits themselves (a statement stepped
// through libsqlite3 alone, a bare QTableView over a minimal model of the
// same rows); and one line per figure.
//
// A figure's line:
//   what | cold and best run | the limit's cold and best run | ratio cold, best | peak memory
// The cold ratio sets the first run beside the limit's first run, the best
// ratio the best beside the best.
#include "Registration.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "shell/MainWindow.h"
#include "ui/ListGrid.h"
#include "ui/ListGridStore.h"
#include <QAbstractEventDispatcher>
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QSqlDriver>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>
#include <sqlite3.h>
#include <sys/resource.h>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A line of /proc/self/status in kB ("VmRSS:", "VmHWM:"), or -1.
inline long statusKb(const char *key)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) {
            kb = std::atol(line + n);
            break;
        }
    std::fclose(f);
    return kb;
}

// Sets the peak (VmHWM) back to what is resident now, so the next reading is
// the peak of what runs from here on.
inline void resetPeak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// A number given on the command line ("--rows 100000"), or the fallback.
inline int argValue(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

// One run: its time in microseconds and the process's peak memory meanwhile.
struct Run
{
    double us = 0;
    long peakKb = 0;
    // Where the time went (printed with BENCH_DETAIL=1): the thread's processor
    // time in user and system mode, and its page faults (each a trap to the
    // host on a virtual machine).
    double userUs = 0, systemUs = 0;
    long faults = 0;
};

// Times `f` and, unless told otherwise, the painting and events it leaves to do.
// Runs whatever the timed work left to do (a view's delayed layout, the
// repaint it asks for, a deferred deletion) until nothing is left, so that
// no side's leftovers are paid in the other side's turn.
inline void settle()
{
    QCoreApplication::processEvents();
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    for (int pass = 0; d && pass < 64 && d->processEvents(QEventLoop::AllEvents); ++pass) {
    }
}

inline Run timed(const std::function<void()> &f, bool events = true)
{
    resetPeak();
    rusage u0{}, u1{};
    getrusage(RUSAGE_THREAD, &u0);
    QElapsedTimer t;
    static const bool marks = qEnvironmentVariableIsSet("BENCH_MARKS");
    timespec m0{}, m1{};
    clock_gettime(CLOCK_MONOTONIC, &m0);
    t.start();
    f();
    if (events)
        settle();
    clock_gettime(CLOCK_MONOTONIC, &m1);
    if (marks)
        std::fprintf(stderr, "MARK %ld.%09ld %ld.%09ld\n", long(m0.tv_sec), m0.tv_nsec, long(m1.tv_sec), m1.tv_nsec);
    Run r;
    r.us = double(t.nsecsElapsed()) / 1e3;
    getrusage(RUSAGE_THREAD, &u1);
    auto tv = [](const timeval &a) { return double(a.tv_sec) * 1e6 + double(a.tv_usec); };
    r.userUs = tv(u1.ru_utime) - tv(u0.ru_utime);
    r.systemUs = tv(u1.ru_stime) - tv(u0.ru_stime);
    r.faults = u1.ru_minflt - u0.ru_minflt;
    r.peakKb = statusKb("VmHWM:");
    return r;
}

// A figure and its limit: the first run of each, the best of all runs, and
// the highest peak memory of each.
struct Figure
{
    Run cold, best, limitCold, limitBest;
    long peakKb = 0, limitPeakKb = 0;
    int runs = 0;
};

// The largest peak of the program's own runs, for the closing line.
inline long &programPeakKb()
{
    static long kb = 0;
    return kb;
}

// Runs limit and figure in turns (limit first) `repeat` times, so both meet
// the machine in the same state; each function times its own part and
// returns it (untimed preparation may go around the timed part).
// The figure and its limit in turns, the limit first; `windowFirst` puts the
// window first, for a search whose limit reads the statement the window has
// just run (so neither side runs it before its cold run).
inline Figure inTurns(int repeat, const std::function<Run()> &limit, const std::function<Run()> &figure,
                      bool windowFirst = false)
{
    Figure f;
    for (int i = 0; i < std::max(1, repeat); ++i) {
        Run l, p;
        if (windowFirst) {
            p = figure();
            l = limit();
        } else {
            l = limit();
            p = figure();
        }
        if (i == 0) {
            f.limitCold = f.limitBest = l;
            f.cold = f.best = p;
        }
        if (l.us < f.limitBest.us)
            f.limitBest = l;
        if (p.us < f.best.us)
            f.best = p;
        f.peakKb = std::max(f.peakKb, p.peakKb);
        f.limitPeakKb = std::max(f.limitPeakKb, l.peakKb);
        ++f.runs;
    }
    programPeakKb() = std::max(programPeakKb(), f.peakKb);
    return f;
}

inline void printHeader(int width = 46)
{
    std::printf("%-*s | %11s %11s | %-24s %11s %11s | %6s %6s | %s\n", width, "figure (µs)", "cold", "best", "limit",
                "cold", "best", "ratio", "(best)", "peak MB (limit)");
}

inline void print(const char *what, const Figure &f, const char *limitName, int width = 46)
{
    const double coldRatio = f.limitCold.us > 0 ? f.cold.us / f.limitCold.us : 0;
    const double bestRatio = f.limitBest.us > 0 ? f.best.us / f.limitBest.us : 0;
    std::printf("%-*s | %11.0f %11.0f | %-24s %11.0f %11.0f | %6.2f %6.2f | %ld (%ld)\n", width, what, f.cold.us,
                f.best.us, limitName, f.limitCold.us, f.limitBest.us, coldRatio, bestRatio, f.peakKb / 1024,
                f.limitPeakKb / 1024);
    if (std::getenv("BENCH_DETAIL")) {
        auto detail = [](const char *which, const Run &p, const Run &l) {
            std::printf("    %s: user %.0f, system %.0f µs, %ld page faults; limit %.0f, %.0f µs, %ld\n", which,
                        p.userUs, p.systemUs, p.faults, l.userUs, l.systemUs, l.faults);
        };
        detail("cold", f.cold, f.limitCold);
        detail("best", f.best, f.limitBest);
    }
    std::fflush(stdout);
}

// A figure that has no limit of its own (a save through a dialog): first and best run.
inline void printPlain(const char *what, const Figure &f, int width = 46)
{
    std::printf("%-*s | %11.0f %11.0f | %-24s %11s %11s | %6s %6s | %ld\n", width, what, f.cold.us, f.best.us, "-",
                "", "", "", "", f.peakKb / 1024);
    std::fflush(stdout);
}

// ---- the limits ----

// The data module's own SQLite connection.
inline sqlite3 *handle()
{
    const QVariant h = DM.database().driver()->handle();
    return *static_cast<sqlite3 *const *>(h.constData());
}

inline void bindAll(sqlite3_stmt *st, const SqlParams &params)
{
    for (const SqlParam &p : params) {
        int i = sqlite3_bind_parameter_index(st, p.name.toUtf8().constData());
        if (i == 0)
            i = sqlite3_bind_parameter_index(st, (QStringLiteral(":") + p.name).toUtf8().constData());
        if (i == 0)
            continue;
        switch (p.value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            sqlite3_bind_int64(st, i, p.value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(st, i, p.value.toDouble());
            break;
        default:
            if (!p.value.isValid()) {
                sqlite3_bind_null(st, i);
            } else {
                const QByteArray b = p.value.toString().toUtf8();
                sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
    }
}

inline volatile quint64 g_sink = 0;

// Steps a prepared statement to its end, reading every column of every row
// as it is stored; returns the number of rows.
inline int stepAll(sqlite3_stmt *st)
{
    quint64 sum = 0;
    int rows = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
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
    g_sink = g_sink + sum;
    return rows;
}

// The statement prepared, bound and stepped through libsqlite3 alone on the
// data module's connection, every column of every row read. Untimed.
inline int sqliteRows(const QString &sql, const SqlParams &params = {})
{
    sqlite3 *db = handle();
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare: %s\n%s\n", sqlite3_errmsg(db), text.constData());
        return 0;
    }
    bindAll(st, params);
    const int rows = stepAll(st);
    sqlite3_finalize(st);
    return rows;
}

// The first rows' texts of a statement, untimed: what a bare view shows.
inline QList<QStringList> sampleRows(const QString &sql, const SqlParams &params, int rows = 64)
{
    QList<QStringList> out;
    sqlite3 *db = handle();
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        return out;
    bindAll(st, params);
    const int n = sqlite3_column_count(st);
    while (out.size() < rows && sqlite3_step(st) == SQLITE_ROW) {
        QStringList r;
        for (int c = 0; c < n; ++c)
            r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        out << r;
    }
    sqlite3_finalize(st);
    return out;
}

// The least model a QTableView shows: a number of rows, each showing one of
// a few sample rows' texts.
class MinimalModel : public QAbstractTableModel
{
public:
    void set(int rows, const QList<QStringList> &sample, int columns)
    {
        beginResetModel();
        m_rows = rows;
        m_sample = sample;
        m_columns = columns;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole || m_sample.isEmpty())
            return {};
        return m_sample.at(i.row() % m_sample.size()).value(i.column());
    }
    // The window's column titles, where the figure gives them; numbers otherwise.
    void setTitles(const QStringList &titles) { m_titles = titles; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size())
            return m_titles.at(section);
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    int m_rows = 0, m_columns = 0;
    QList<QStringList> m_sample;
    QStringList m_titles;
};

// Shows a window and waits until it is on screen and painted.
inline bool showAndWait(QWidget *w)
{
    w->show();
    QElapsedTimer t;
    t.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    settle();
    return w->windowHandle() && w->windowHandle()->isExposed();
}

// A bare window of a list's shape: a QTableView over the minimal model, with
// fixed row heights as the list grid has them.
class BareList
{
public:
    BareList() = default;
    BareList(const BareList &) = delete;
    BareList &operator=(const BareList &) = delete;
    ~BareList() { delete m_window; }

    // Builds and shows the window with `rows` rows like `sample`.
    void open(int rows, const QList<QStringList> &sample, int columns, QSize size)
    {
        delete m_window;
        m_window = new QWidget;
        auto *lay = new QVBoxLayout(m_window);
        lay->setContentsMargins(0, 0, 0, 0);
        m_view = new QTableView(m_window);
        m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_view->verticalHeader()->hide();
        m_view->setModel(&m_model);
        m_model.set(rows, sample, columns);
        lay->addWidget(m_view);
        m_window->resize(size);
        showAndWait(m_window);
    }
    // Shows a window built elsewhere (a bare window of a program window's
    // shape) whose `view` shows this list's model.
    void adopt(QWidget *window, QTableView *view)
    {
        delete m_window;
        m_window = window;
        m_view = view;
        m_view->setModel(&m_model);
        showAndWait(m_window);
    }
    MinimalModel &model() { return m_model; }
    // New rows in the shown window, painted.
    void reset(int rows, const QList<QStringList> &sample, int columns)
    {
        m_model.set(rows, sample, columns);
        m_view->viewport()->repaint();
    }
    void close()
    {
        delete m_window;
        m_window = nullptr;
        m_view = nullptr;
    }
    QTableView *view() const { return m_view; }

private:
    QWidget *m_window = nullptr;
    QTableView *m_view = nullptr;
    MinimalModel m_model;
};

// Qt's own one-time start (the font database, the style, the first glyphs)
// is paid once before any figure, by a bare view of CJK texts, so neither
// the first figure nor the first limit carries it; a user meets it at the
// login window, long before any list. So is what the program has built by
// the time a user opens a list: its main window, built as the login builds
// it while the operator types, and kept (returned) as the program keeps it.
inline std::unique_ptr<TFmain> warmUpQt()
{
    BareList bare;
    bare.open(100, {{QStringLiteral("张三"), QStringLiteral("1940-01-01"), QStringLiteral("颐康楼")}}, 3, {600, 400});
    auto main = std::make_unique<TFmain>();
    if (QScreen *s = QGuiApplication::primaryScreen())
        main->prepareToShow(s->availableGeometry());
    // What the login's wait (the operator typing) leaves done.
    listgrid::pages::waitPrepared();
    return main;
}

// Builds a window, sizes it and shows it as a user sees it (painted).
template <class W, class... A>
W *openShown(QSize size, A &&...args)
{
    auto *w = new W(std::forward<A>(args)...);
    w->resize(size);
    if (!showAndWait(w))
        std::fprintf(stderr, "%s was not shown\n", W::staticMetaObject.className());
    return w;
}

// A window's opening beside its limit's, in turns: each side opens with the
// other side's window closed (untimed), so neither finds the other's memory
// in use nor gets first what the other just gave back. `window` keeps the
// window opened last (the figure's: it runs second in each turn) for the
// figures that follow; `bare` is left closed.
template <class W, class Bare>
Figure openInTurns(int repeat, Bare &bare, const std::function<void()> &openBare, W *&window,
                   const std::function<W *()> &openWindow)
{
    return inTurns(
        repeat,
        [&] {
            delete window;
            window = nullptr;
            bare.close();
            return timed(openBare);
        },
        [&] {
            bare.close();
            delete window;
            window = nullptr;
            return timed([&] { window = openWindow(); });
        });
}

// ---- the limit of a title sort ----

// How SQLite orders the texts of a column: its declared collation.
enum class TextOrder { Binary, NoCase, RTrim };

// The keys a title sort orders: one per row, in the order the grid's
// statement gave the rows (the order every sort of the grid starts from, so
// rows of equal keys keep it), as numbers or as texts' stored bytes with the
// column's collation.
struct SortKeys
{
    bool numbers = true;
    TextOrder order = TextOrder::Binary;
    std::vector<double> number;
    std::vector<std::string> text;
};

// The declared collation of the table column behind a statement's result
// column named `field`, through libsqlite3 alone; binary for anything computed.
inline TextOrder declaredOrder(const QString &sql, const SqlParams &params, const QString &field)
{
    sqlite3 *db = handle();
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    TextOrder order = TextOrder::Binary;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        return order;
    bindAll(st, params);
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const char *table = sqlite3_column_table_name(st, i), *origin = sqlite3_column_origin_name(st, i);
        const char *coll = nullptr;
        if (field.compare(QString::fromUtf8(sqlite3_column_name(st, i)), Qt::CaseInsensitive) != 0 || !table || !origin
            || sqlite3_table_column_metadata(db, sqlite3_column_database_name(st, i), table, origin, nullptr, &coll,
                                             nullptr, nullptr, nullptr) != SQLITE_OK || !coll)
            continue;
        if (sqlite3_stricmp(coll, "NOCASE") == 0)
            order = TextOrder::NoCase;
        else if (sqlite3_stricmp(coll, "RTRIM") == 0)
            order = TextOrder::RTrim;
        break;
    }
    sqlite3_finalize(st);
    return order;
}

// The keys of a grid column, taken (untimed) while the grid shows its rows
// in the statement's order, that is before any title sort; a grid already
// sorted would hand over keys in its sorted order, which a sort of its own
// never starts from, so that is refused on stderr.
inline SortKeys sortKeys(const ListGrid *g, int column)
{
    SortKeys k;
    if (g->sortColumn() >= 0)
        std::fprintf(stderr, "sort keys taken from a sorted grid: the limit would not sort what the grid sorts\n");
    const int n = g->rowCount();
    QList<QVariant> cells;
    cells.reserve(n);
    for (int r = 0; r < n; ++r) {
        cells << g->value(r, column);
        const int type = cells.last().typeId();
        k.numbers = k.numbers && (cells.last().isNull() || type == QMetaType::LongLong || type == QMetaType::Int
                                  || type == QMetaType::Double);
    }
    if (!k.numbers)
        k.order = declaredOrder(g->statement(), g->parameters(), g->columns().at(column).field);
    for (const QVariant &v : cells) {
        if (k.numbers)
            k.number.push_back(v.toDouble());
        else
            k.text.push_back(v.toString().toStdString());
    }
    return k;
}

// Two texts as SQLite's collation of that name compares them.
inline int compareText(const std::string &a, const std::string &b, TextOrder order)
{
    switch (order) {
    case TextOrder::NoCase: {
        const int n = int(std::min(a.size(), b.size()));
        const int r = sqlite3_strnicmp(a.data(), b.data(), n);
        return r != 0 ? r : int(a.size()) - int(b.size());
    }
    case TextOrder::RTrim: {
        std::string_view x(a), y(b);
        while (!x.empty() && x.back() == ' ')
            x.remove_suffix(1);
        while (!y.empty() && y.back() == ' ')
            y.remove_suffix(1);
        return x.compare(y);
    }
    case TextOrder::Binary: break;
    }
    return a.compare(b);
}

// A stable sort of row numbers by the keys, as a title click orders the rows.
inline void sortAlone(const SortKeys &k, bool ascending, std::vector<int> &order)
{
    order.resize(k.numbers ? k.number.size() : k.text.size());
    std::iota(order.begin(), order.end(), 0);
    if (k.numbers) {
        const double *v = k.number.data();
        if (ascending)
            std::stable_sort(order.begin(), order.end(), [v](int a, int b) { return v[a] < v[b]; });
        else
            std::stable_sort(order.begin(), order.end(), [v](int a, int b) { return v[a] > v[b]; });
    } else if (k.order == TextOrder::Binary) {
        const std::string *v = k.text.data();
        if (ascending)
            std::stable_sort(order.begin(), order.end(), [v](int a, int b) { return v[a] < v[b]; });
        else
            std::stable_sort(order.begin(), order.end(), [v](int a, int b) { return v[b] < v[a]; });
    } else {
        const std::string *v = k.text.data();
        const TextOrder o = k.order;
        const int sign = ascending ? 1 : -1;
        std::stable_sort(order.begin(), order.end(),
                         [v, o, sign](int a, int b) { return sign * compareText(v[a], v[b], o) < 0; });
    }
    g_sink = g_sink + quint64(order.empty() ? 0 : order.front());
}

// Copies the shipped database and the region codes into `folder`, points the
// program there with every window registered, and connects. Message boxes are
// told on stderr (all but the `quiet` texts) and answered "是" where they ask,
// else OK when `answerYes` is false. Returns the database's path, or an empty
// text when it could not be opened.
inline QString openShippedCopy(const QString &folder, const QStringList &quiet = {}, bool answerYes = false)
{
    const QString file = folder + QStringLiteral("/zadazu.mdb");
    QFile::copy(QStringLiteral(ARDVALE_BIN_DIR "/zadazu.mdb"), file);
    QFile::copy(QStringLiteral(ARDVALE_BIN_DIR "/regioncode.dat"), folder + QStringLiteral("/regioncode.dat"));
    AppPaths::setProgramDir(folder);
    registerAllWindows();
    Msg::setInterceptor([quiet, answerYes](const Msg::Box &b) {
        if (!quiet.contains(b.text))
            std::fprintf(stderr, "box: %s\n", qPrintable(b.text));
        return answerYes && b.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    if (!ArdvaleApplication::guarded([] { DM.connect(); }))
        return {};
    return file;
}

} // namespace bench
