/*
 * Works out how many pages a layout needs and draws any one of them on a painter at the target's
 * own resolution. LayoutPageCount and PrepareItems come before the first page: one resets the
 * scale, the other sets how far the row and time counters move per page and rounds the grid cells.
 * SetPageCounters places the counters for a page and RenderPage moves them on as it draws, so
 * drawing a page again without setting them continues from later rows. Positions go from layout
 * pixels (hx, vy per millimetre) to target pixels (tx, ty per millimetre), times zoom.
 */
#include "PageRender.h"

#include "ItemValues.h"
#include "NumberText.h"

#include <QPainter>

#include <cmath>
#include <limits>
#include <vector>

namespace qvprint {

namespace {

// Decimals a grid shows at most.
constexpr int MaxPrecisionDigits = 15;

// Converting a double outside int's range is undefined in C++, so the value is held to a thousand
// million either way, which also leaves room for the small sums made with the result. NaN and
// infinity give 0.
int truncToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::trunc(qBound(-1e9, v, 1e9)));
}

int roundToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::lround(qBound(-1e9, v, 1e9)));
}

// A text or barcode item that runs one data row per page.
bool runsRowPerPage(const TptCustomText &t)
{
    const TTextSource s = t.TextSource();
    return (s == tsData || s == tsSum || s == tsCondition) && t.DisplayMode() == 1;
}

// The pixel height of an item font on the target canvas.
int targetFontHeight(const TItemFont &font, const TRenderContext &context, double ty, double zoom)
{
    // Dividing by vy turns the height into millimetres before it is scaled to the target: a height
    // of 16 at vy 4 is 4 mm, which makes 48 pixels at ty 12 and zoom 1.
    return truncToInt(font.PixelHeight(context.vy) / context.vy * ty * zoom);
}

// Draws a text in the painter's font and pen, which the caller has set.
// Upright texts are laid out and drawn by one call, so each is shaped once;
// turned ones are measured to place them.
void drawSetText(QPainter &painter, const QRect &rect, const QString &text, int angle, bool wordWrap, int alignment)
{
    if (text.isEmpty())
        return;
    if (angle == ad000) {
        // Word wrap takes effect only with alignment 0; with the other eight an upright text stays
        // on a single line and may run past its rectangle.
        if (alignment == 0 && wordWrap) {
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            return;
        }
        // Alignments 0-8: left, centre, right, each top, middle, bottom.
        static constexpr Qt::Alignment across[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        static constexpr Qt::Alignment down[3] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        // The quotient by 3 picks the column and the remainder the row: 5 gives 1 and 2, so
        // centred at the bottom. A value outside 0 to 8 falls back to the top left.
        const int a = alignment >= 0 && alignment <= 8 ? alignment : 0;
        painter.drawText(rect, int(across[a / 3] | down[a % 3]) | Qt::TextSingleLine | Qt::TextDontClip, text);
        return;
    }
    const QFontMetrics fm = painter.fontMetrics();
    const QPoint origin =
        TextOrigin(alignment, angle, rect.width(), rect.height(), fm.horizontalAdvance(text), fm.height());
    DrawTurnedText(painter, rect.topLeft() + origin, angle, text);
}

// A page text in the painter's font and pen: "%p" and "%P" filled in, the
// empty capital-digit mark drawn as a crossed circle.
void drawSetPageText(QPainter &painter, const QRect &rect, const QString &text, int angle, bool wordWrap,
                     int alignment, int page, int pageCount)
{
    if (text.isEmpty())
        return;
    // The page numbers go in first, so the comparison with the mark below sees the text as it will
    // be printed.
    const QString t = text.contains(QLatin1Char('%')) ? PageText(text, page, pageCount) : text;
    if (t == EmptyDigitMark()) {
        const QFontMetrics fm = painter.fontMetrics();
        const QString circle = QStringLiteral("○");
        const QPoint origin = rect.topLeft()
                              + TextOrigin(alignment, angle, rect.width(), rect.height(),
                                           fm.horizontalAdvance(circle), fm.height());
        // Circle and cross share one origin, measured from the circle alone, so that the two lie
        // on top of each other.
        DrawTurnedText(painter, origin, angle, circle);
        DrawTurnedText(painter, origin, angle, QStringLiteral("×"));
        return;
    }
    drawSetText(painter, rect, t, angle, wordWrap, alignment);
}

// Gives the painter the font unless it has it already: each new font set
// on a painter is looked up anew by the first text drawn in it.
void useFont(QPainter &painter, const QFont &font)
{
    if (!(painter.font() == font))
        painter.setFont(font);
}

// Writes a page text in the item's font and colour.
void drawPageText(QPainter &painter, const QRect &rect, const QFont &font, const QColor &color, const QString &text,
                  int angle, bool wordWrap, int alignment, int page, int pageCount)
{
    if (text.isEmpty())
        return;
    useFont(painter, font);
    painter.setPen(color);
    drawSetPageText(painter, rect, text, angle, wordWrap, alignment, page, pageCount);
}

enum class GridRow { Head, Data, Sub, Total };

void renderGrid(QPainter &painter, TptGrid &grid, const QRect &rect, double tx, double ty, double zoom, int page,
                const TRenderContext &context)
{
    TTextGrid *data = context.Grids ? context.Grids->FindGrid(grid.Grid()) : nullptr;
    const int angle = grid.Angle();
    // These grids draw nothing and leave their counters as they were, since the return comes
    // before the first change to them.
    if (!data || grid.RowCount() <= 0 || grid.ColCount() == 0 || (angle != ad000 && angle != ad090))
        return;
    double totalWidth = 0;
    for (int i = 0; i < grid.ColCount(); ++i)
        totalWidth += grid.Column(i).Width;
    // Without a usable total width there is nothing to share the span out by, so the grid is left
    // out.
    if (totalWidth == 0 || !std::isfinite(totalWidth))
        return;

    const bool turned = angle == ad090;
    grid.SetCurTime(grid.CurTime() + 1);
    // PageSum lives in the column and outlasts the page; without this reset a subtotal would
    // include the rows of pages drawn before.
    for (int i = 0; i < grid.ColCount(); ++i)
        grid.Column(i).PageSum = 0;

    const int rowCount = grid.RowCount();
    const int lastData = data->RowCount() - 1; // data rows are 1 .. lastData
    const bool lastPage = page == context.PageCount;
    // Rows run down the item, or left to right when turned; columns run
    // across it, or from the bottom upwards when turned.
    const int rowExtent = (turned ? rect.width() : rect.height()) / rowCount;
    const int span = turned ? rect.height() : rect.width();
    const QList<int> ends = grid.ColumnEnds(span);
    const int inset = roundToInt(tx);
    const bool lines = turned || grid.ShowBorder();
    TFontCache &fonts = *context.Fonts;
    // dataFont is a reference that is held while headFont is looked up, so the cache's container
    // must keep its entries in place when it grows.
    const QFont &dataFont = fonts.Font(grid.Font(), targetFontHeight(grid.Font(), context, ty, zoom));
    const QFont &headFont = fonts.Font(grid.HeadFont(), targetFontHeight(grid.HeadFont(), context, ty, zoom));
    // The item's pen draws the lines; texts take their font's colour. The
    // texts go first, the font and pen set once for each kind of row, and
    // the lines after them in one pass.
    const QPen linePen = painter.pen();
    // Where each column's field lies in the registered grid.
    std::vector<int> fieldColumn(size_t(grid.ColCount()));
    for (int c = 0; c < grid.ColCount(); ++c)
        fieldColumn[size_t(c)] = ColumnIndex(*data, grid.Column(c).Field);
    // Starting at -1 makes the first row set font and pen, whichever kind it is.
    int fontKind = -1; // 0 head, 1 the other rows
    QList<int> rowLines;

    // The band of layout row r: its start and end along the row axis.
    auto rowStart = [&](int r) { return (turned ? rect.left() : rect.top()) + r * rowExtent; };
    // QRect's right and bottom are the last pixels inside, so the 1 makes this the edge just past
    // the row, in line with rowStart of a following row.
    auto rowEnd = [&](int r) {
        if (r == rowCount - 1)
            return turned ? rect.right() + 1 : rect.bottom() + 1;
        return rowStart(r) + rowExtent;
    };
    auto cellRect = [&](int r, int col) {
        const int s = col == 0 ? 0 : ends.at(col - 1);
        const int e = ends.at(col);
        // Column offsets count from the bottom here. With a bottom of 99, ends of 30 and 100 and
        // an inset of 2, the first column covers y 72 to 97 and the second y 2 to 67.
        if (turned)
            return QRect(QPoint(rowStart(r), rect.bottom() + 1 - e + inset),
                         QPoint(rowEnd(r) - 1, rect.bottom() - s - inset));
        return QRect(QPoint(rect.left() + s + inset, rowStart(r)), QPoint(rect.left() + e - inset - 1, rowEnd(r) - 1));
    };
    auto lineAcross = [&](int at) {
        if (turned)
            painter.drawLine(at, rect.top(), at, rect.bottom() + 1);
        else
            painter.drawLine(rect.left(), at, rect.right() + 1, at);
    };

    if (lines)
        rowLines << (turned ? rect.left() : rect.top());

    bool subDrawn = false, totalDrawn = false;
    int lastDrawn = -1;
    for (int r = 0; r < rowCount; ++r) {
        GridRow kind = GridRow::Data;
        if (r == 0 && grid.ShowHead()) {
            kind = GridRow::Head;
        } else if (!turned) {
            // Upright, the subtotal sits in the bottom row of every page but the last, where it
            // follows the last data row at once. With a head, both sums and 5 data rows on a
            // single page, row 0 is the head, rows 1 to 5 the data, row 6 the subtotal and row 7
            // the total.
            if (grid.ShowSum() && !lastPage && r == rowCount - 1) {
                kind = GridRow::Sub;
            } else if (grid.ShowSum() && lastPage && !subDrawn && grid.CurRow() == lastData) {
                // Stepping past lastData keeps this branch from matching again, while the total's
                // test, which asks for lastData or more, still holds in the next row.
                grid.SetCurRow(grid.CurRow() + 1);
                kind = GridRow::Sub;
            } else if (grid.ShowTotal() && lastPage && !totalDrawn && grid.CurRow() >= lastData) {
                kind = GridRow::Total;
            }
        } else {
            // Turned, the subtotal follows the last data row on whichever page that falls, or else
            // takes the last row of the page. CurRow is stepped only when the data is used up;
            // otherwise the next page would skip a row.
            if (grid.ShowSum() && !subDrawn && (r == rowCount - 1 || grid.CurRow() == lastData)) {
                if (grid.CurRow() == lastData)
                    grid.SetCurRow(grid.CurRow() + 1);
                kind = GridRow::Sub;
            } else if (grid.ShowTotal() && lastPage && !totalDrawn && grid.CurRow() >= lastData
                       && (!grid.ShowSum() || subDrawn)) {
                // When a subtotal is shown too, the total waits until it has been drawn, so the
                // two keep their order.
                kind = GridRow::Total;
            }
        }
        // CurRow names the row drawn last, so it is stepped before the cells are read: starting
        // from 0, the first data row is 1. It may run beyond lastData, and such rows come out
        // empty.
        if (kind == GridRow::Data)
            grid.SetCurRow(grid.CurRow() + 1);

        const bool head = kind == GridRow::Head;
        if (fontKind != (head ? 0 : 1)) {
            fontKind = head ? 0 : 1;
            useFont(painter, head ? headFont : dataFont);
            painter.setPen(head ? grid.HeadFont().Color : grid.Font().Color);
        }
        for (int c = 0; c < grid.ColCount(); ++c) {
            TptGridColumn &column = grid.Column(c);
            QString text;
            switch (kind) {
            case GridRow::Head:
                text = column.Caption;
                break;
            case GridRow::Sub:
                // A summed column shows its figure even when it is also SumCol; the label appears
                // only if that column is not summed.
                text = column.Sum ? GridSumText(column.PageSum, column.Precision)
                                  : (c == grid.SumCol() ? grid.SumText() : QString());
                break;
            case GridRow::Total:
                text = column.Sum ? GridSumText(GridColumnTotal(*data, column), column.Precision)
                                  : (c == grid.SumCol() ? grid.TotalText() : QString());
                break;
            case GridRow::Data: {
                const int row = grid.CurRow();
                const int col = fieldColumn[size_t(c)];
                if (row >= 1 && row <= lastData && col >= 0) {
                    const QString cell = data->Cells(col, row);
                    if (turned) {
                        bool numeric = false;
                        TextToFloat(cell, &numeric);
                        // A blank cell counts as a number here, so with 2 decimals it prints as
                        // "0.00" in a turned grid, while GridCellText leaves it blank in an
                        // upright one.
                        text = column.Precision >= 0 && (numeric || cell.trimmed().isEmpty())
                                   ? FormatFixedText(cell, column.Precision)
                                   : cell;
                    } else {
                        // Formatted to the column's decimals and written
                        // back for every row when the job was prepared.
                        text = cell;
                    }
                }
                // The sum is taken from the text as printed, not from the raw cell, so a reader
                // adding up the page's figures gets the subtotal. Texts that are no number add 0.
                if (column.Sum)
                    column.PageSum += TextToFloat(text);
                break;
            }
            }
            drawSetPageText(painter, cellRect(r, c), text, angle, grid.WordWrap(),
                            head ? column.HeadAlign : column.DataAlign, page, context.PageCount);
        }
        if (kind == GridRow::Sub)
            subDrawn = true;
        if (kind == GridRow::Total)
            totalDrawn = true;
        lastDrawn = r;
        if (lines)
            rowLines << rowEnd(r);

        // Fullnull keeps the loop going to the last row, which fills the page with empty rows.
        // Without it the grid stops after its closing row: the total, the subtotal if no total is
        // shown, or the last data row if neither is. A grid with a head, no sums and no data thus
        // ends after the head.
        const bool end = (kind == GridRow::Sub && !grid.ShowTotal() && !grid.Fullnull())
                         || (kind == GridRow::Total && !grid.Fullnull())
                         || (!grid.Fullnull() && !grid.ShowSum() && !grid.ShowTotal() && grid.CurRow() >= lastData);
        if (end)
            break;
    }

    // The rows have left a font colour in the pen, so the item's own pen has to come back before
    // the lines are drawn.
    painter.setPen(linePen);
    for (int at : rowLines)
        lineAcross(at);
    if (lines && lastDrawn >= 0) {
        // Column lines from the first row's edge to the last drawn row's.
        const int from = turned ? rect.left() : rect.top();
        const int to = rowEnd(lastDrawn);
        for (int c = -1; c < grid.ColCount(); ++c) {
            // The count from -1 adds the outer edge in front of the first column; the last line is
            // put at span itself, so the frame closes exactly on the rectangle.
            const int at = c < 0 ? 0 : (c == grid.ColCount() - 1 ? span : ends.at(c));
            if (turned)
                painter.drawLine(from, rect.bottom() + 1 - at, to, rect.bottom() + 1 - at);
            else
                painter.drawLine(rect.left() + at, from, rect.left() + at, to);
        }
    }
}

// An upright grid writes each cell it shows back into the registered grid,
// formatted to its column's decimals. Doing so for every data row before
// any page is drawn makes every figure read from the grid (the grid's own
// total, sum texts over the column, values of other items) the same
// whichever pages are printed and in whatever order the items draw.
void formatColumns(const TptGrid &grid, TTextGrid &data)
{
    // Grids turned by 180 or 270 degrees draw nothing.
    if (grid.Angle() != ad000 && grid.Angle() != ad090)
        return;
    for (int c = 0; c < grid.ColCount(); ++c) {
        const TptGridColumn &column = grid.Column(c);
        if (column.Precision < 0)
            continue;
        const int col = ColumnIndex(data, column.Field);
        if (col < 0)
            continue;
        for (int row = 1; row < data.RowCount(); ++row) {
            const QString cell = data.Cells(col, row);
            const QString text = GridCellText(cell, column.Precision);
            // This changes the registered grid itself, so the dropped digits are gone for whatever
            // reads it later. Formatting a cell twice to the same decimals changes nothing more.
            if (text != cell)
                data.SetCells(col, row, text);
        }
    }
}

} // namespace

const QFont &TFontCache::Font(const TItemFont &font, int pixelHeight)
{
    for (const Entry &e : m_entries) {
        // The height is part of the key because it depends on target and zoom: the same item font
        // needs one entry for each size it is drawn at.
        if (e.PixelHeight == pixelHeight && e.Font == font)
            return e.QtFont;
    }
    m_entries.push_back({font, pixelHeight, font.ToQFont(pixelHeight)});
    return m_entries.back().QtFont;
}

int GridDataRowsPerPage(const TptGrid &grid)
{
    // The total's row is not taken off, as it appears on the last page only; LayoutPageCount
    // counts it as one more row instead. With 10 rows, head and subtotal this gives 8. The result
    // can be 0 or less, which callers must allow for.
    return grid.RowCount() - (grid.ShowHead() ? 1 : 0) - (grid.ShowSum() ? 1 : 0);
}

int LayoutPageCount(TPrintScene &layout, const TGridList &grids)
{
    // Counting changes the layout: its scale and that of its items are set back to 1 and stay
    // there.
    layout.Scale = 1.0;
    qint64 pages = 1;
    for (int i = 0; i < layout.Items.Count(); ++i) {
        TCustomTool *item = layout.Items.Get(i);
        if (!item)
            continue;
        if (item->Scale() != 1.0)
            item->SetScale(1.0);
        if (auto *text = qobject_cast<TptCustomText *>(item)) {
            const TTextGrid *g = grids.FindGrid(text->Grid());
            // Row 0 of a registered grid is not data, hence the 1 taken off. An empty grid leaves
            // the count at 1 or more, since the larger value wins.
            if (g && runsRowPerPage(*text))
                pages = qMax<qint64>(pages, g->RowCount() - 1);
        } else if (auto *grid = qobject_cast<TptGrid *>(item)) {
            const TTextGrid *g = grids.FindGrid(grid->Grid());
            const int perPage = GridDataRowsPerPage(*grid);
            // A grid with no room for data rows adds no pages.
            if (g && perPage > 0) {
                const qint64 rows = qint64(g->RowCount() - 1) + (grid->ShowTotal() ? 1 : 0);
                // Division rounded up: 16 data rows and a total make 17, and with 8 a page (17 +
                // 7) / 8 gives 3 pages, the last one holding just the closing rows.
                pages = qMax<qint64>(pages, (rows + perPage - 1) / perPage);
            }
        }
    }
    return int(qMin<qint64>(pages, std::numeric_limits<int>::max()));
}

void PrepareItems(TPrintScene &layout, const TGridList &grids)
{
    // The loop adds to TimesPerPage instead of setting it, so the counters have to be reset before
    // it runs.
    layout.ResetCounters();
    for (int i = 0; i < layout.Items.Count(); ++i) {
        TCustomTool *item = layout.Items.Get(i);
        if (auto *text = qobject_cast<TptCustomText *>(item)) {
            if (!grids.FindGrid(text->Grid()))
                continue;
            const TTextSource s = text->TextSource();
            // A tsCondition text moves on one row per page in any display mode, though it adds
            // pages to the count only in mode 1. Texts whose grid is not registered are skipped
            // above and get no step per page.
            if (runsRowPerPage(*text) || s == tsCondition) {
                text->SetTimesPerPage(text->TimesPerPage() + 1);
                text->SetRowsPerPage(1);
            }
        } else if (auto *grid = qobject_cast<TptGrid *>(item)) {
            TTextGrid *data = grids.FindGrid(grid->Grid());
            if (!data)
                continue;
            grid->SetTimesPerPage(grid->TimesPerPage() + 1);
            // A grid whose head and subtotal use up its rows would give a negative step and send
            // CurRow backwards, so the step is held at 0.
            grid->SetRowsPerPage(qMax(0, GridDataRowsPerPage(*grid)));
            formatColumns(*grid, *data);
        }
    }
}

void SetPageCounters(TPrintScene &layout, int page)
{
    for (int i = 0; i < layout.Items.Count(); ++i) {
        if (TCustomTool *item = layout.Items.Get(i)) {
            // The counters are put where the pages before this one would have left them: with 8
            // rows a page, page 3 starts at CurRow 16 and its first data row becomes 17. The
            // 64-bit product keeps a high page number from overflowing before it is capped.
            const qint64 before = qMax(0, page - 1);
            item->SetCurTime(int(qMin<qint64>(item->TimesPerPage() * before, std::numeric_limits<int>::max())));
            item->SetCurRow(int(qMin<qint64>(item->RowsPerPage() * before, std::numeric_limits<int>::max())));
        }
    }
}

QString PageText(const QString &text, int page, int pageCount)
{
    QString t = text;
    // The match is case-sensitive, which keeps the two marks apart: "%p/%P" on page 2 of 5 becomes
    // "2/5".
    t.replace(QLatin1String("%p"), QString::number(page));
    t.replace(QLatin1String("%P"), QString::number(pageCount));
    return t;
}

QString GridCellText(const QString &cell, int precision)
{
    if (precision < 0)
        return cell;
    bool ok = false;
    TextToFloat(cell, &ok);
    // Words and blank cells come back unchanged; only a text that spells a number is rounded.
    return ok ? FormatFixedText(cell, qMin(precision, MaxPrecisionDigits)) : cell;
}

QString GridSumText(double sum, int precision)
{
    // Without set decimals, 15 significant digits hide the binary error of adding up: 0.1 + 0.2
    // shows as "0.3".
    if (precision < 0)
        return FloatToStr(sum);
    return FormatFixed(sum, qMin(precision, MaxPrecisionDigits));
}

double GridColumnTotal(const TTextGrid &data, const TptGridColumn &column)
{
    const int col = ColumnIndex(data, column.Field);
    if (col < 0)
        return 0;
    double total = 0;
    // Each cell is rounded before it is added, so the total agrees with the printed figures: two
    // cells of "1.005" at 2 decimals print as 1.01 and give 2.02, not 2.01. This covers all data
    // rows, whichever page is being drawn.
    for (int row = 1; row < data.RowCount(); ++row)
        total += TextToFloat(GridCellText(data.Cells(col, row), column.Precision));
    return total;
}

void RenderPage(TPrintScene &layout, QPainter &painter, double tx, double ty, double zoom, int page,
                const QRect &pageRect, const TRenderContext &context)
{
    if (zoom == 0 || !std::isfinite(zoom))
        zoom = 1;
    const QRect content(QPoint(pageRect.left() + truncToInt(layout.LeftMargin * tx * zoom),
                               pageRect.top() + truncToInt(layout.TopMargin * ty * zoom)),
                        QPoint(pageRect.left() + truncToInt(zoom * (layout.PageWidth - layout.RightMargin) * tx),
                               pageRect.top() + truncToInt(zoom * (layout.PageHeight - layout.BottomMargin) * ty)));
    const double hx = context.hx, vy = context.vy;
    // The cache is made on first use and kept in the context, so later pages drawn with the same
    // context find their fonts ready.
    if (!context.Fonts)
        context.Fonts = std::make_shared<TFontCache>();

    for (int i = 0; i < layout.Items.Count(); ++i) {
        TCustomTool *item = layout.Items.Get(i);
        if (!item || !item->ItemVisible())
            continue;
        // GripMargin is left out on all four sides. Each edge is scaled and rounded by itself
        // instead of adding a rounded width, so edges at the same layout position land on the same
        // target pixel and neighbours show no gap. At zoom 1, 40 layout pixels at hx 4 are 10 mm,
        // or 120 pixels at tx 12. The 1 comes off because QRect's bottom right corner lies inside
        // the rectangle.
        const QRect r(QPoint(content.left() + roundToInt(zoom * (item->Left() + GripMargin) / hx * tx),
                             content.top() + roundToInt(zoom * (item->Top() + GripMargin) / vy * ty)),
                      QPoint(content.left() + roundToInt(zoom * (item->Left() + item->Width() - GripMargin) / hx * tx) - 1,
                             content.top() + roundToInt(zoom * (item->Top() + item->Height() - GripMargin) / vy * ty) - 1));
        // Texts and grids set the pen, brush and font they need, and the
        // painter keeps them from item to item and page to page (a font
        // set anew costs a lookup); barcodes keep their settings to
        // themselves.
        const bool barcode = item->ItemType() == itBarCode;
        if (barcode)
            painter.save();
        QPen pen = item->Pen();
        // A thin pen may round to 0, which Qt still draws as a line one pixel wide. The width is
        // set on a copy, so the item's own pen keeps its layout width.
        const int penWidth = roundToInt(zoom * item->Pen().width() / hx * tx);
        pen.setWidth(penWidth);
        painter.setPen(pen);
        painter.setBrush(item->Brush());
        if (!item->Transparent())
            painter.fillRect(r, item->Brush());
        const bool isGrid = item->ItemType() == itGrid;
        // A grid draws its outer lines in renderGrid, together with those between its cells, so it
        // gets no frame here.
        if (item->ShowBorder() && !isGrid) {
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
        // The pen's width comes off whether or not a border is drawn, so switching the border on
        // or off does not move the text.
        const QRect inner = r.adjusted(penWidth, penWidth, -penWidth, -penWidth);
        if (auto *grid = qobject_cast<TptGrid *>(item)) {
            renderGrid(painter, *grid, r, tx, ty, zoom, page, context);
        } else if (auto *text = qobject_cast<TptCustomText *>(item)) {
            // Stepped before ItemText is called: for an item with one row per page,
            // SetPageCounters leaves 2 for page 3 and the text is made with CurRow at 3. Grids
            // step their own counters in renderGrid.
            text->SetCurTime(text->CurTime() + 1);
            text->SetCurRow(text->CurRow() + 1);
            TItemTextContext values;
            values.Grids = context.Grids;
            values.PageCount = context.PageCount;
            values.Now = context.Now;
            const QString value = ItemText(*text, page, values);
            const int fontHeight = targetFontHeight(text->Font(), context, ty, zoom);
            if (auto *bar = qobject_cast<TptBarCode *>(item)) {
                const QString refusal = bar->DrawInto(painter, inner, value, fontHeight);
                // A barcode that cannot be drawn says why, in red, inside its own rectangle, and
                // the rest of the page still prints.
                if (!refusal.isEmpty())
                    PlaceText(painter, inner, bar->Font().ToQFont(fontHeight), Qt::red, refusal, 0, true, 0);
            } else {
                const int mm = roundToInt(tx);
                drawPageText(painter, inner.adjusted(mm, mm, -mm, -mm), context.Fonts->Font(text->Font(), fontHeight),
                             text->Font().Color, value, text->Angle(), text->WordWrap(), text->Alignment(), page,
                             context.PageCount);
            }
        }
        if (barcode)
            painter.restore();
    }

    if (!context.NoteLine.isEmpty()) {
        painter.save();
        QFont f(DefaultFaceName());
        // Three millimetres high, but at least one pixel, because Qt does not accept a pixel size
        // of 0.
        f.setPixelSize(qMax(1, roundToInt(zoom * tx * 3)));
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
        f.setWeight(QFont::Medium);
        painter.setFont(f);
        painter.setPen(Qt::black);
        painter.setBackgroundMode(Qt::TransparentMode);
        // Placed from the page's edge and not from the margins, and drawn after the items so that
        // it lies on top. A page 297 mm high at ty 4 and zoom 1 puts its start 832 pixels down.
        DrawTurnedText(painter, pageRect.topLeft() + QPoint(0, roundToInt(zoom * layout.PageHeight * ty * 0.7)), ad090,
                       context.NoteLine);
        painter.restore();
    }
}

} // namespace qvprint
