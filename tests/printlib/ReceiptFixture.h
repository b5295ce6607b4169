/*
 * Builds a complete print layout in memory and can carry it through to a PDF on disk. The
 * constructor first fills the data grid, then creates the two items on a parent widget and adds
 * them to the layout; the grid item is tied to its rows by the grid name they share. Printing goes
 * through a context computed afresh for each print, so changes made to the layout or its grids
 * after construction are picked up.
 */
#pragma once

// A receipt layout over the "打印单" grid: a page-number text at the top and
// a grid of 10 layout rows (head, 8 data rows, subtotal) with a total, whose
// third column sums the amounts.

#include "PrintTestKit.h"

#include "CvPrinter.h"
#include "GridList.h"
#include "PageRender.h"
#include "Printing.h"
#include "ttext.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>

namespace printtest {

constexpr double kHx = 96.0 / 25.4;

// SetBounds takes pixels with the grip margin included, so the millimetre box is rounded and then
// grown by GripMargin on each side. A left of 10 mm is 37.8, so 38 pixels, less the margin.
inline void placeMm(qvprint::TCustomTool *item, double x, double y, double w, double h)
{
    using qvprint::GripMargin;
    item->SetBounds(int(std::lround(x * kHx)) - GripMargin, int(std::lround(y * kHx)) - GripMargin,
                    int(std::lround(w * kHx)) + 2 * GripMargin, int(std::lround(h * kHx)) + 2 * GripMargin);
}

// The column count comes from the first row alone, so no later row may be longer. An empty list
// registers a grid of 0 by 0.
inline void registerGrid(qvprint::TGridList &grids, const QString &name, const QList<QStringList> &rows)
{
    qvprint::TTextGrid &g = grids.Add(name, int(rows.size()), rows.isEmpty() ? 0 : int(rows.first().size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            g.SetCells(c, r, rows.at(r).at(c));
    }
}

struct ReceiptFixture {
    QWidget holder;
    qvprint::TGridList grids;
    qvprint::TPrintScene layout{QStringLiteral("收费")};
    qvprint::TptGrid *grid = nullptr;
    qvprint::TptText *pageText = nullptr;

    explicit ReceiptFixture(int dataRows = 17)
    {
        registerGrid(grids, QStringLiteral("打印单"), receiptRows(dataRows));
        layout.LayoutName = QStringLiteral("收据");
        pageText = new qvprint::TptText(&holder);
        pageText->SetCaption(QStringLiteral("第%p页 共%P页"));
        placeMm(pageText, 10, 10, 80, 10);
        layout.Items.Add(pageText);
        grid = new qvprint::TptGrid(&holder);
        grid->SetGrid(QStringLiteral("打印单"));
        grid->SetRowCount(10);
        grid->SetColCount(3);
        const QStringList fields{QStringLiteral("序号"), QStringLiteral("交费项目"), QStringLiteral("交费金额")};
        const double widths[] = {20, 60, 40};
        for (int i = 0; i < 3; ++i) {
            grid->Column(i).Field = fields.at(i);
            grid->Column(i).Caption = fields.at(i);
            grid->Column(i).Width = widths[i];
        }
        // Over the default 17 rows the amounts total 153; eight rows to a page give 36, 100 and
        // 17.
        grid->Column(2).Sum = true;
        grid->SetShowHead(true);
        grid->SetShowSum(true);
        grid->SetShowTotal(true);
        grid->SetSumCol(1);
        placeMm(grid, 10, 30, 150, 100);
        layout.Items.Add(grid);
    }

    // The context points into this fixture and must not outlive it.
    qvprint::TRenderContext context()
    {
        qvprint::TRenderContext c;
        c.Grids = &grids;
        c.hx = c.vy = kHx;
        c.PageCount = qvprint::LayoutPageCount(layout, grids);
        qvprint::PrepareItems(layout, grids);
        return c;
    }

    // Prints the pages into a PDF on an A4 sheet and gives its path.
    QString printPdf(const QTemporaryDir &dir, const QString &file, const QList<int> &pages, int scale = 100,
                     int copies = 1)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(file);
        printer.setOutputFileName(path);
        // Full page with zero margins puts the origin at the corner of the sheet.
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        const qvprint::TRenderContext c = context();
        qvprint::PrintLayoutPagesOn(printer, layout, c, pages, scale, copies);
        return path;
    }
};

} // namespace printtest
