// Renders a 100-page receipt job into a PDF through the print library's page
// building and printing, and the same pages drawn with bare QPainter on a
// QPdfWriter in the same run, and prints the time per page of each and their
// ratio. Run: build/bench-bin/bench_print [output folder]

#include "GridList.h"
#include "PageRender.h"
#include "Printing.h"
#include "ttext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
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
    return timer.nsecsElapsed() / 1e6;
}

// The same pages with nothing but QPainter: the page text, the grid's lines,
// head, eight rows and the subtotal, and the total on the last page.
double bareRun(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const double mm = 1200 / 25.4;
    QPainter p(&writer);
    QFont font(QString::fromUtf8("宋体"));
    font.setPixelSize(int(9 * 1200 / 72.0));
    p.setFont(font);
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
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    QWidget holder;
    // A first small run of each warms the font caches.
    bareRun(QDir(folder).filePath(QStringLiteral("warm.pdf")));
    const double library = libraryRun(QDir(folder).filePath(QStringLiteral("library.pdf")), &holder);
    const double bare = bareRun(QDir(folder).filePath(QStringLiteral("bare.pdf")));
    std::printf("100-page receipt job into PDF\n");
    std::printf("  print library (page building + rendering): %8.2f ms total, %6.3f ms/page\n", library,
                library / kPages);
    std::printf("  bare QPainter on QPdfWriter (same pages):  %8.2f ms total, %6.3f ms/page\n", bare, bare / kPages);
    std::printf("  ratio library / bare: %.2f\n", bare > 0 ? library / bare : 0.0);
    return 0;
}
