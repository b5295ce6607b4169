// A 100-page receipt job rendered into a PDF through the print library's page
// building and printing, beside the limit measured in the same run: the same
// texts and lines drawn with bare QPainter on the same kind of QPrinter
// writing PDF. For each: the first (cold) job of a fresh process and the
// best of the warm jobs after it, in microseconds, the ratio, and the peak
// memory; under the C library's default heap and with the heap kept.
//
// Run: build/bench-bin/bench_print [--repeat N] [--processes N] [--keep folder]

#include "GridList.h"
#include "PrintFont.h"
#include "PageRender.h"
#include "Printing.h"
#include "ttext.h"
#include "core/Heap.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace qvprint;

namespace {

constexpr int kPages = 100;
constexpr int kRowsPerPage = 8;
constexpr double kHx = 96.0 / 25.4;

// 100 pages: 8 rows a page, the last page's last row taken by the total.
constexpr int kDataRows = kPages * kRowsPerPage - 1;

QString itemName(int row)
{
    return QStringLiteral("护理费%1").arg(row);
}

void place(TCustomTool *item, double x, double y, double w, double h)
{
    item->SetBounds(int(std::lround(x * kHx)) - GripMargin, int(std::lround(y * kHx)) - GripMargin,
                    int(std::lround(w * kHx)) + 2 * GripMargin, int(std::lround(h * kHx)) + 2 * GripMargin);
}

double libraryRun(const QString &path, QWidget *holder)
{
    QElapsedTimer timer;
    timer.start();
    TGridList grids;
    TTextGrid &data = grids.Add(QStringLiteral("打印单"), kDataRows + 1, 3);
    data.SetCells(0, 0, QStringLiteral("序号"));
    data.SetCells(1, 0, QStringLiteral("交费项目"));
    data.SetCells(2, 0, QStringLiteral("交费金额"));
    for (int r = 1; r <= kDataRows; ++r) {
        data.SetCells(0, r, QString::number(r));
        data.SetCells(1, r, itemName(r));
        data.SetCells(2, r, QString::number(r % 50 + 0.5, 'f', 2));
    }
    TPrintScene layout(QStringLiteral("收费"));
    auto *pageText = new TptText(holder);
    pageText->SetCaption(QStringLiteral("第%p页 共%P页"));
    place(pageText, 10, 10, 80, 10);
    layout.Items.Add(pageText);
    auto *grid = new TptGrid(holder);
    grid->SetGrid(QStringLiteral("打印单"));
    grid->SetRowCount(kRowsPerPage + 2);
    grid->SetColCount(3);
    const double widths[] = {20, 60, 40};
    for (int i = 0; i < 3; ++i) {
        grid->Column(i).Field = data.Cells(i, 0);
        grid->Column(i).Caption = data.Cells(i, 0);
        grid->Column(i).Width = widths[i];
    }
    grid->Column(2).Sum = true;
    grid->Column(2).Precision = 2;
    grid->SetShowSum(true);
    grid->SetShowTotal(true);
    grid->SetShowBorder(true);
    place(grid, 10, 30, 150, 100);
    layout.Items.Add(grid);

    TRenderContext context;
    context.Grids = &grids;
    context.hx = context.vy = kHx;
    context.PageCount = LayoutPageCount(layout, grids);
    PrepareItems(layout, grids);
    if (context.PageCount != kPages)
        std::fprintf(stderr, "unexpected page count %d\n", context.PageCount);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrintLayoutPagesOn(printer, layout, context, PagesToPrint(0, 0, context.PageCount, 0), 100, 1);
    return timer.nsecsElapsed() / 1e3;
}

// The same pages with nothing but QPainter: the page text, the grid's lines,
// head, eight rows and the subtotal, and the total on the last page.
double bareRun(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    // The device the library prints a PDF file on: a high-resolution
    // QPrinter writing PDF (1200 dpi).
    QPrinter writer(QPrinter::HighResolution);
    writer.setOutputFormat(QPrinter::PdfFormat);
    writer.setOutputFileName(path);
    writer.setFullPage(true);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const double mm = 1200 / 25.4;
    QPainter p(&writer);
    // The library's own face for "宋体" at 9 points, and its one-pixel pen
    // at this resolution.
    p.setFont(TItemFont::ItemDefault().ToQFont(int(9 * 1200 / 72.0)));
    p.setPen(QPen(Qt::black, std::lround(1 / kHx * mm)));
    const QRect gridRect(int(10 * mm), int(30 * mm), int(150 * mm), int(100 * mm));
    const int rowH = gridRect.height() / (kRowsPerPage + 2);
    const int colX[] = {0, int(150 * mm * 20 / 120), int(150 * mm * 80 / 120), gridRect.width()};
    double total = 0;
    for (int r = 1; r <= kDataRows; ++r)
        total += std::round((r % 50 + 0.5) * 100) / 100;
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1)
            writer.newPage();
        p.drawText(QPoint(int(11 * mm), int(15 * mm)), QStringLiteral("第%1页 共%2页").arg(page).arg(kPages));
        p.drawRect(gridRect);
        for (int r = 1; r < kRowsPerPage + 2; ++r)
            p.drawLine(gridRect.left(), gridRect.top() + r * rowH, gridRect.right(), gridRect.top() + r * rowH);
        for (int c = 1; c < 3; ++c)
            p.drawLine(gridRect.left() + colX[c], gridRect.top(), gridRect.left() + colX[c], gridRect.bottom());
        auto cell = [&](int row, int col, const QString &text) {
            p.drawText(QRect(gridRect.left() + colX[col] + int(mm), gridRect.top() + row * rowH,
                             colX[col + 1] - colX[col] - 2 * int(mm), rowH),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        cell(0, 0, QStringLiteral("序号"));
        cell(0, 1, QStringLiteral("交费项目"));
        cell(0, 2, QStringLiteral("交费金额"));
        double sum = 0;
        int shown = 0;
        for (int i = 0; i < kRowsPerPage; ++i) {
            const int r = (page - 1) * kRowsPerPage + i + 1;
            if (r > kDataRows)
                break;
            const double amount = r % 50 + 0.5;
            sum += amount;
            cell(1 + i, 0, QString::number(r));
            cell(1 + i, 1, itemName(r));
            cell(1 + i, 2, QString::number(amount, 'f', 2));
            ++shown;
        }
        cell(1 + shown, 1, QStringLiteral("本页小计"));
        cell(1 + shown, 2, QString::number(sum, 'f', 2));
        if (page == kPages) {
            cell(2 + shown, 1, QStringLiteral("合计"));
            cell(2 + shown, 2, QString::number(total, 'f', 2));
        }
    }
    p.end();
    return timer.nsecsElapsed() / 1e3;
}

// Peak resident memory of this process in kB (VmHWM), or -1.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

struct Figure {
    double cold = 1e18;
    double best = 1e18;
    long peak = -1;
};

// Runs of one kind in a fresh process: "--run library|bare <runs>
// <folder>" prints the first run's microseconds, the best of the others
// and the process's peak memory. A process of its own keeps the heap one
// kind leaves behind from changing what the other costs.
void childRuns(Figure &f, const QString &which, int runs, const QString &folder, bool tunedHeap)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (tunedHeap) {
        // The C library gives memory freed at the top of the heap back to
        // the system at once; the PDF writer takes and frees a large
        // buffer for every page, which then faults in anew each page. The
        // program keeps its heap (core/Heap.h); this is the same policy.
        env.insert(QStringLiteral("MALLOC_TRIM_THRESHOLD_"), QString::number(heap::kGiveBackFrom));
        env.insert(QStringLiteral("MALLOC_MMAP_THRESHOLD_"), QString::number(heap::kMapFrom));
    }
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--run"), which, QString::number(runs), folder});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s runs failed: %s\n", qPrintable(which), p.readAllStandardError().constData());
        return;
    }
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    f.cold = qMin(f.cold, parts.value(0).toDouble());
    f.best = qMin(f.best, parts.value(1).toDouble());
    f.peak = qMax(f.peak, parts.value(2).toLong());
}

void report(const char *heading, const Figure &library, const Figure &bare)
{
    std::printf("%s\n", heading);
    std::printf("  %-22s cold %9.0f us   best %9.0f us   (%.1f us/page)   peak %ld kB\n", "print library",
                library.cold, library.best, library.best / kPages, library.peak);
    std::printf("  %-22s cold %9.0f us   best %9.0f us   (%.1f us/page)   peak %ld kB\n", "limit: bare QPainter",
                bare.cold, bare.best, bare.best / kPages, bare.peak);
    std::printf("  %-22s cold %9.2f      best %9.2f\n", "ratio", library.cold / bare.cold, library.best / bare.best);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QWidget holder;
    if (args.size() >= 5 && args.at(1) == QLatin1String("--run")) {
        const bool bare = args.at(2) == QLatin1String("bare");
        const int runs = qMax(2, args.at(3).toInt());
        double cold = 0, best = 1e18;
        for (int i = 0; i < runs; ++i) {
            const QString path = QDir(args.at(4)).filePath(args.at(2) + QStringLiteral(".pdf"));
            const double us = bare ? bareRun(path) : libraryRun(path, &holder);
            if (i == 0)
                cold = us;
            else
                best = qMin(best, us);
        }
        std::printf("%.0f %.0f %ld\n", cold, best, peakKb());
        return 0;
    }
    int repeat = 5, processes = 3;
    QTemporaryDir temp;
    QString folder = temp.path();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--repeat"))
            repeat = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--processes"))
            processes = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--keep"))
            folder = args.at(i + 1);
    }
    // Cold is the first job of a process that has printed nothing yet, as
    // a user meets it on the first print after starting the program; best
    // is the best of the warm jobs after it. Each kind runs in processes of
    // its own, the two kinds alternating.
    for (const bool tuned : {false, true}) {
        Figure library, bare;
        for (int i = 0; i < processes; ++i) {
            childRuns(library, QStringLiteral("library"), repeat + 1, folder, tuned);
            childRuns(bare, QStringLiteral("bare"), repeat + 1, folder, tuned);
        }
        report(tuned ? "100-page receipt job into PDF, the heap kept as the program keeps it"
                     : "100-page receipt job into PDF, the C library's default heap",
               library, bare);
    }
    std::printf("(%d processes of each kind, %d warm jobs each; page building, rendering and writing the file)\n",
                processes, repeat);
    return 0;
}
