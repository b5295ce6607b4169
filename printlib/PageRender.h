#pragma once

#include "GridList.h"
#include "ttext.h"

#include <QDateTime>
#include <QFont>
#include <QRect>
#include <QString>

#include <deque>
#include <memory>

class QPainter;

namespace qvprint {

// What drawing a page needs besides the layout: the registered grids, the
// pixels per millimetre the items' bounds were laid out in (hx, vy), the
// job's page count, the moment for date items (invalid: now) and the note
// line written up the left edge of every page (empty: none).
// The fonts a job draws with, kept per face, size and style for as long as
// the job's render context lives.
class TFontCache {
public:
    const QFont &Font(const TItemFont &font, int pixelHeight);

private:
    struct Entry {
        TItemFont Font;
        int PixelHeight;
        QFont QtFont;
    };
    std::deque<Entry> m_entries; // a deque: references stay valid as it grows
};

struct TRenderContext {
    const TGridList *Grids = nullptr;
    double hx = 96.0 / 25.4;
    double vy = 96.0 / 25.4;
    int PageCount = 1;
    QDateTime Now;
    QString NoteLine;
    // Made by the first page drawn and shared by the context's copies.
    mutable std::shared_ptr<TFontCache> Fonts;
};

// Data rows a grid item shows per page: its layout rows less the head and
// subtotal rows. Zero or less means the grid has no room for data.
int GridDataRowsPerPage(const TptGrid &grid);

// The pages a job needs: the largest need of any item, at least 1. A grid
// that leaves no room for data rows needs no pages of its own.
int LayoutPageCount(TPrintScene &layout, const TGridList &grids);

// Sets the per-page counters of every item once per job.
void PrepareItems(TPrintScene &layout, const TGridList &grids);

// Positions every item's running counters at the start of the page (from 1).
void SetPageCounters(TPrintScene &layout, int page);

// Draws one page on a canvas of tx x ty pixels per millimetre into the page
// rectangle, at the zoom (0 counts as 1). PrepareItems must have run for
// the job and SetPageCounters for the page. The painter is left with the
// pen, brush and font the page ended with.
void RenderPage(TPrintScene &layout, QPainter &painter, double tx, double ty, double zoom, int page,
                const QRect &pageRect, const TRenderContext &context);

// The text of a page item with "%p" and "%P" replaced by the page number
// and the page count.
QString PageText(const QString &text, int page, int pageCount);

// The value a grid cell shows with the column's precision: a number with
// that many decimals, or the cell unchanged when it spells no number or the
// precision is -1.
QString GridCellText(const QString &cell, int precision);

// A summed value as sum and total rows show it: the shortest number text
// with precision -1, else that many decimals.
QString GridSumText(double sum, int precision);

// The sum of a grid column over all data rows of the registered grid, each
// cell taken as the grid shows it. Independent of what pages were drawn.
double GridColumnTotal(const TTextGrid &data, const TptGridColumn &column);

} // namespace qvprint
