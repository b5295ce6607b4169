/*
 * Lays a grid out as a ruled table on A4 pages and sends it to a PDF file, the default printer or
 * a preview window. print and preview wrap render in a callback and pass it to printDrawn or
 * previewDrawn, which set paper and margins first and then run it, so the layout is settled before
 * painting begins. The PDF path is one setting for the whole program, read by printDrawn and not
 * by previewDrawn.
 */
#include "GridPrinter.h"
#include "ListGrid.h"
#include "core/Messages.h"
#include <QHeaderView>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
QString g_pdfOutput;

}

namespace GridPrinter {

void setPdfOutput(const QString &path) { g_pdfOutput = path; }

void render(const ListGrid &grid, const QString &title, QPrinter &printer)
{
    QPainter p;
    if (!p.begin(&printer))
        throw std::runtime_error("无法开始打印");
    const QList<int> cols = grid.visibleColumns();
    // The painter's origin is the corner of the printable area, not of the sheet, so the rectangle
    // is moved to start at 0,0; otherwise the margins would count twice.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());

    QFont body(QStringLiteral("宋体"));
    body.setPointSizeF(9);
    QFont head = body;
    head.setBold(true);
    QFont big = body;
    big.setPointSizeF(14);
    big.setBold(true);

    p.setFont(body);
    const int rowH = int(p.fontMetrics().height() * 1.5);
    const int pad = p.fontMetrics().averageCharWidth() / 2 + 1;

    // Column widths follow the grid's, scaled to the page width.
    QList<int> widths;
    // Widths under 20 count as 20, so a very narrow column still gets a share. Grid widths of 100
    // and 300 on a page 4000 pixels wide become 1000 and 3000; fractions are cut.
    double total = 0;
    for (int c : cols)
        total += std::max(20, grid.view()->columnWidth(c));
    for (int c : cols)
        widths.append(total > 0 ? int(area.width() * std::max(20, grid.view()->columnWidth(c)) / total) : 0);

    // The font is set before the text is measured, since the elided length depends on it. The
    // header style also serves the footer row.
    auto drawRow = [&](int y, const QStringList &texts, bool header) {
        int x = area.left();
        p.setFont(header ? head : body);
        for (int i = 0; i < cols.size(); ++i) {
            const QRect cell(x, y, widths[i], rowH);
            if (header)
                p.fillRect(cell, QColor(235, 235, 235));
            p.drawRect(cell);
            const Qt::Alignment a = header ? Qt::AlignHCenter : (grid.columns().at(cols[i]).align & Qt::AlignHorizontal_Mask);
            p.drawText(cell.adjusted(pad, 0, -pad, 0), int(a | Qt::AlignVCenter),
                       p.fontMetrics().elidedText(texts.value(i), Qt::ElideRight, cell.width() - 2 * pad));
            x += widths[i];
        }
    };

    QStringList titles;
    for (int c : cols)
        titles << QString(grid.columns().at(c).title).replace(QLatin1Char('|'), QLatin1Char('/'));
    QStringList footer;
    bool hasFooter = false;
    for (int c : cols) {
        footer << grid.footerText(c);
        hasFooter = hasFooter || grid.columns().at(c).footer.kind != FooterKind::None;
    }

    int page = 1;
    // Must run before newPage and before page is raised: it writes on the page being left, with
    // the current count.
    auto pageNumber = [&] {
        p.setFont(body);
        p.drawText(QRect(area.left(), area.bottom() - rowH, area.width(), rowH), Qt::AlignCenter,
                   QStringLiteral("第 %1 页").arg(page));
    };
    // Keeps two row heights free: the lowest holds the page number, the one above stays blank.
    // With rowH 100 and an area ending at 3000, rows stop at 2800 and the number starts at 2900.
    const int bottom = area.bottom() - rowH * 2;
    int y = area.top();
    if (!title.isEmpty()) {
        p.setFont(big);
        const int h = int(p.fontMetrics().height() * 1.8);
        p.drawText(QRect(area.left(), y, area.width(), h), Qt::AlignCenter, title);
        y += h;
    }
    drawRow(y, titles, true);
    y += rowH;
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        if (y + rowH > bottom) {
            pageNumber();
            printer.newPage();
            ++page;
            y = area.top();
            drawRow(y, titles, true);
            y += rowH;
        }
        QStringList texts;
        for (int c : cols)
            texts << grid.text(r, c);
        drawRow(y, texts, false);
        y += rowH;
    }
    if (hasFooter) {
        if (y + rowH > bottom) {
            pageNumber();
            printer.newPage();
            ++page;
            y = area.top();
        }
        drawRow(y, footer, true);
    }
    pageNumber();
    p.end();
}

namespace {
void setUp(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}
}

void printDrawn(const PageDraw &draw, const QString &title, QWidget *parent)
{
    // A set path wins over the printer, so this branch needs no installed printer.
    if (!g_pdfOutput.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(g_pdfOutput);
        setUp(printer);
        draw(printer);
        return;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        Msg::warn(QStringLiteral("没有可用的打印机，请先安装打印机"), parent);
        return;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    setUp(printer);
    printer.setDocName(title);
    draw(printer);
}

void previewDrawn(const PageDraw &draw, const QString &title, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(title);
    // The dialog asks for the pages again when its settings change, so draw can run more than once
    // and must start from the first page each time.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter *pr) { draw(*pr); });
    dlg.exec();
}

void print(const ListGrid &grid, const QString &title, QWidget *parent)
{
    printDrawn([&](QPrinter &printer) { render(grid, title, printer); }, title, parent);
}

void preview(const ListGrid &grid, const QString &title, QWidget *parent)
{
    previewDrawn([&](QPrinter &printer) { render(grid, title, printer); }, QStringLiteral("打印预览"), parent);
}

} // namespace GridPrinter
