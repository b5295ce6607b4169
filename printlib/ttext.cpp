/*
 * Implements the items of a print layout as Qt widgets that draw themselves and can be moved and
 * resized with the mouse, together with the list and scene that hold them. The base item turns
 * mouse positions into zones, and the zone found on a press decides what later moves do until the
 * release. Painting runs from the base, which sets the content rectangle and draws frame and
 * grips, to the derived item, which then fills that rectangle with text, bars or grid columns.
 * Scale is stored in each item: geometry is converted when it changes, while fonts and pens are
 * scaled at each paint.
 */
#include "ttext.h"

#include "Barcode.h"
#include "PixelsPerMm.h"
#include "PrintError.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace qvprint {

namespace {
const QColor kGuideColour(0x80, 0x80, 0x00); // olive, the frame of a borderless item

int truncToInt(double v)
{
    // Cuts toward zero, so 19.5 gives 19 and -2.7 gives -2, where floor would give -3.
    return int(std::trunc(v));
}
} // namespace

Qt::PenStyle PenStyleFromStored(int stored)
{
    // The stored numbers differ from the values of Qt's own enum, so a cast cannot replace this
    // table. Zero and unknown numbers give a solid line.
    switch (stored) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DashDotLine;
    case 3: return Qt::DashDotDotLine;
    case 4: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

int StoredPenStyle(Qt::PenStyle style)
{
    // Inverse of PenStyleFromStored; change both together or saved lines come back in another
    // style. Styles without a number of their own are stored as 0 and so return as solid.
    switch (style) {
    case Qt::DashLine: return 1;
    case Qt::DashDotLine: return 2;
    case Qt::DashDotDotLine: return 3;
    case Qt::DotLine: return 4;
    default: return 0;
    }
}

// Gives the point, relative to the box, where the top left corner of the unturned text must lie
// before it is rotated about that point. Alignments run down the columns: 0 to 2 are left top,
// middle and bottom, 3 to 5 centre, 6 to 8 right. Example: alignment 5, angle 1, box 100 by 40,
// text 30 by 10 gives (90, 35); the text then climbs from y 35 to 5 and fills x 90 to 100, centred
// along the right edge.
QPoint TextOrigin(int alignment, int angle, int w, int h, int tw, int th)
{
    // Halves are cut toward zero, as integer division does.
    const int w2 = w / 2, h2 = h / 2, tw2 = tw / 2, th2 = th / 2;
    // The case labels use the angle as an index from 0 to 3, so the enum must keep these values.
    static_assert(ad000 == 0 && ad270 == 3);
    switch (alignment * 4 + (angle & 3)) {
    case 0 * 4 + 0: return {0, 0};
    case 0 * 4 + 1: return {0, h};
    case 0 * 4 + 2: return {w, h};
    case 0 * 4 + 3: return {w, 0};
    case 1 * 4 + 0: return {0, h2 - th2};
    case 1 * 4 + 1: return {w2 - th2, h};
    case 1 * 4 + 2: return {w, h2 + th2};
    case 1 * 4 + 3: return {w2 + th2, 0};
    case 2 * 4 + 0: return {0, h - th};
    case 2 * 4 + 1: return {w - th, h};
    case 2 * 4 + 2: return {w, th};
    case 2 * 4 + 3: return {th, 0};
    case 3 * 4 + 0: return {w2 - tw2, 0};
    case 3 * 4 + 1: return {0, h2 + tw2};
    case 3 * 4 + 2: return {w2 + tw2, h};
    case 3 * 4 + 3: return {w, h2 - tw2};
    case 4 * 4 + 0: return {w2 - tw2, h2 - th2};
    case 4 * 4 + 1: return {w2 - th2, h2 + tw2};
    case 4 * 4 + 2: return {w2 + tw2, h2 + th2};
    case 4 * 4 + 3: return {w2 + th2, h2 - tw2};
    case 5 * 4 + 0: return {w2 - tw2, h - th};
    case 5 * 4 + 1: return {w - th, h2 + tw2};
    case 5 * 4 + 2: return {w2 + tw2, th};
    case 5 * 4 + 3: return {th, h2 - tw2};
    case 6 * 4 + 0: return {w - tw, 0};
    case 6 * 4 + 1: return {0, tw};
    case 6 * 4 + 2: return {tw, h};
    case 6 * 4 + 3: return {w, h - tw};
    case 7 * 4 + 0: return {w - tw, h2 - th2};
    case 7 * 4 + 1: return {w2 - th2, tw};
    case 7 * 4 + 2: return {tw, h2 + th2};
    case 7 * 4 + 3: return {w2 + th2, h - tw};
    case 8 * 4 + 0: return {w - tw, h - th};
    case 8 * 4 + 1: return {w - th, tw};
    case 8 * 4 + 2: return {tw, th};
    case 8 * 4 + 3: return {th, h - tw};
    default: return {0, 0};
    }
}

void DrawTurnedText(QPainter &painter, const QPoint &origin, int angle, const QString &text)
{
    // Order matters: the axes move to the origin first and then turn about it. Negative degrees
    // turn counter-clockwise in Qt. Since drawText expects a baseline, the ascent is added to make
    // the origin the top of the text. Without the restore, later drawing would stay turned.
    painter.save();
    painter.translate(origin);
    painter.rotate(-90.0 * (angle & 3));
    painter.drawText(QPoint(0, painter.fontMetrics().ascent()), text);
    painter.restore();
}

void PlaceText(QPainter &painter, const QRect &rect, const QFont &font, const QColor &color,
               const QString &text, int angle, bool wordWrap, int alignment)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // Wrapping is done for upright text at the top left only. Every other combination is drawn as
    // a single line even with wordWrap set, and nothing here clips it, so a long text can run past
    // the rectangle.
    if (alignment == 0 && angle == 0 && wordWrap) {
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    } else {
        // Metrics are read after setFont, so they measure the font that is about to be drawn.
        const QFontMetrics fm = painter.fontMetrics();
        const QPoint origin = TextOrigin(alignment, angle, rect.width(), rect.height(),
                                         fm.horizontalAdvance(text), fm.height());
        DrawTurnedText(painter, rect.topLeft() + origin, angle, text);
    }
    painter.restore();
}

void DrawItemText(QPainter &painter, const QRect &rect, const TItemFont &font, const QString &text,
                  int angle, double scale, bool wordWrap, int alignment, double pixelsPerMmY)
{
    // The zoom goes into the font height and not into the painter: a height of 13 at scale 1.5
    // becomes 19 after the cut.
    const int height = truncToInt(scale * font.PixelHeight(pixelsPerMmY));
    PlaceText(painter, rect, font.ToQFont(height), font.Color, text, angle, wordWrap, alignment);
}

// ---------------------------------------------------------------------------

TCustomTool::TCustomTool(quint8 itemType, QWidget *owner)
    : QWidget(owner), m_itemType(itemType), m_pen(Qt::black, 1, Qt::SolidLine),
      m_brush(Qt::white, Qt::SolidPattern), m_font(TItemFont::ItemDefault())
{
    setMinimumSize(MinItemSize, MinItemSize);
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // change when the mouse merely passes over a grip.
    setMouseTracking(true);
    resize(121, 30);
}

TCustomTool::~TCustomTool() = default;

// Pen, brush and font go through StyleChanged, the other setters straight to update(). Either way
// the repaint is queued, so several changes in a row can share one paint.
void TCustomTool::SetPen(const QPen &pen) { m_pen = pen; StyleChanged(); }
void TCustomTool::SetBrush(const QBrush &brush) { m_brush = brush; StyleChanged(); }
void TCustomTool::SetFont(const TItemFont &font) { m_font = font; StyleChanged(); }
void TCustomTool::SetShowBorder(bool v) { m_showBorder = v; update(); }
void TCustomTool::SetTransparent(bool v) { m_transparent = v; update(); }
void TCustomTool::SetWordWrap(bool v) { m_wordWrap = v; update(); }
void TCustomTool::SetOverPrint(bool v) { m_overPrint = v; update(); }
void TCustomTool::SetSelected(TSelectState v) { m_selected = v; update(); }
void TCustomTool::SetCaption(const QString &v) { m_caption = v; update(); }
void TCustomTool::SetOrder(int v) { m_order = v; update(); }

void TCustomTool::SetAlignment(int v)
{
    // A value outside the nine positions known to TextOrigin is ignored and the old one stays.
    if (v < 0 || v > 8)
        return;
    m_alignment = v;
    update();
}

void TCustomTool::SetAngle(TAngleDegree v)
{
    const bool wasUpright = m_angle == ad090 || m_angle == ad270;
    const bool upright = v == ad090 || v == ad270;
    // Width and height swap only when the text changes between lying and standing; 0 to 180 keeps
    // the bounds. Example: an item at left 100, top 50, size 120 by 30 moves to left 145, top 5,
    // size 30 by 120, and its centre stays at (160, 65).
    if (wasUpright != upright) {
        // Turn the control about its centre.
        const int w = Width(), h = Height();
        const int top = Top() + h / 2 - w / 2;
        const int left = Left() + w / 2 - h / 2;
        SetBounds(left, top, h, w);
    }
    m_angle = v;
    update();
}

void TCustomTool::SetScale(double v)
{
    // Zero is replaced by 1, since the next call divides by the stored scale.
    if (v == 0)
        v = 1;
    // The old scale is needed to undo the present zoom before the new one is applied. The grip
    // margins stay out of the sum because they keep their pixel size: a content width of 100 going
    // from scale 1 to 1.5 becomes 150, with the same two margins added back.
    const double s = m_scale;
    const int top = truncToInt((Top() + GripMargin) / s * v) - GripMargin;
    const int left = truncToInt((Left() + GripMargin) / s * v) - GripMargin;
    const int width = truncToInt((Width() - 2 * GripMargin) / s * v) + 2 * GripMargin;
    const int height = truncToInt((Height() - 2 * GripMargin) / s * v) + 2 * GripMargin;
    m_scale = v;
    SetBounds(left, top, width, height);
    update();
}

void TCustomTool::SetBounds(int left, int top, int width, int height)
{
    // Size has a lower bound here but position has none, so left and top may be negative. The
    // bound extends the right or bottom edge; callers that must hold those edges still have to
    // apply the minimum themselves.
    setGeometry(left, top, qMax(MinItemSize, width), qMax(MinItemSize, height));
}

void TCustomTool::StyleChanged()
{
    update();
}

double TCustomTool::ScreenPixelsPerMmY() const
{
    return ScreenPixelsPerMm(this).y;
}

void TCustomTool::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Paint(painter);
}

void TCustomTool::Paint(QPainter &painter)
{
    const int w = Width(), h = Height();
    // Recomputed at each paint, which is why the derived Paint methods call this one before they
    // read ContentRect(). Both corner points belong to a QRect, so the content stays one pixel
    // inside the frame line on each side.
    m_contentRect = QRect(QPoint(GripMargin + 1, GripMargin + 1), QPoint(w - GripMargin - 1, h - GripMargin - 1));
    QPen pen = m_pen;
    // A 1 pixel pen at scale 0.5 is cut to width 0, which Qt still draws as a one pixel line, so
    // the frame does not vanish.
    pen.setWidth(truncToInt(m_pen.width() * m_scale));
    if (!m_showBorder)
        pen = QPen(kGuideColour, 1, Qt::DotLine);
    painter.save();
    painter.setPen(pen);
    // The polygon is an outline only; the derived classes decide whether to fill the background.
    painter.setBrush(Qt::NoBrush);
    const QPoint frame[4] = {{GripMargin, GripMargin}, {GripMargin, h - GripMargin},
                             {w - GripMargin, h - GripMargin}, {w - GripMargin, GripMargin}};
    painter.drawPolygon(frame, 4);
    // Drawn after the frame so that the marks lie on top of it. The pen changes made there are
    // undone by the restore below.
    if (m_selected != ssNone)
        drawGrips(painter);
    painter.restore();
}

void TCustomTool::drawGrips(QPainter &painter) const
{
    const int w = Width(), h = Height();
    const int m = GripMargin;
    const QColor red(Qt::red), white(Qt::white), maroon(0x80, 0, 0), black(Qt::black);
    // Gives a bar a raised look: white on the top and left, maroon one pixel inside the bottom and
    // right, black on the outer edge. Black comes last and so wins the corner pixels it shares
    // with white.
    auto mark = [&](const QRect &r) {
        painter.fillRect(r, red);
        painter.setPen(white);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(maroon);
        painter.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
        painter.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
        painter.setPen(black);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    // L-shaped corner marks 18 pixels long.
    const int l = 18;
    mark(QRect(0, 0, l, m));
    mark(QRect(0, 0, m, l));
    mark(QRect(w - l, 0, l, m));
    mark(QRect(w - m, 0, m, l));
    mark(QRect(0, h - m, l, m));
    mark(QRect(0, h - l, m, l));
    mark(QRect(w - l, h - m, l, m));
    mark(QRect(w - m, h - l, m, l));
    // Bars 17 pixels long at the middle of each edge, from 6 before it.
    const int b = 17;
    mark(QRect(w / 2 - 6, 0, b, m));
    mark(QRect(w / 2 - 6, h - m, b, m));
    mark(QRect(0, h / 2 - 6, m, b));
    mark(QRect(w - m, h / 2 - 6, m, b));
}

// The zone under (x, y): 1-8 a grip, 9 the content area, 0 elsewhere.
static int zoneAt(int x, int y, int w, int h)
{
    // Zones 1 to 4 are the right, left, bottom and top grips, and 5 to 8 the corners clockwise
    // from the top left. The first match wins, so edge grips go before corners where a small item
    // makes them overlap, and corners go before the content. For h = 30 the middle band covers y
    // 10 to 20.
    const int w2 = w / 2, h2 = h / 2;
    const bool midY = h2 - 6 < y && y < h2 + 6;
    const bool midX = w2 - 6 < x && x < w2 + 6;
    if (x > w - GripMargin && midY) return 1;
    if (x < GripMargin && midY) return 2;
    if (midX && y > h - GripMargin) return 3;
    if (y < GripMargin && midX) return 4;
    if (x <= 11 && y <= 11) return 5;
    if (x > w - 12 && y < 12) return 6;
    if (x > w - 12 && y > h - 12) return 7;
    if (x < 12 && y > h - 12) return 8;
    if (GripMargin < x && x < w - GripMargin && GripMargin < y && y < h - GripMargin) return 9;
    return 0;
}

static Qt::CursorShape cursorForZone(int zone)
{
    // Opposite grips share a cursor: top left and bottom right use one diagonal, top right and
    // bottom left the other.
    switch (zone) {
    case 1: case 2: return Qt::SizeHorCursor;
    case 3: case 4: return Qt::SizeVerCursor;
    case 5: case 7: return Qt::SizeFDiagCursor;
    case 6: case 8: return Qt::SizeBDiagCursor;
    case 9: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

int TCustomTool::ZoneAt(int x, int y) const
{
    return zoneAt(x, y, Width(), Height());
}

void TCustomTool::showZoneCursor(int x, int y)
{
    setCursor(cursorForZone(zoneAt(x, y, Width(), Height())));
}

void TCustomTool::MouseDown(Qt::MouseButton, int x, int y)
{
    // In a multiple selection a press on a grip counts as a move, so one member cannot be resized
    // on its own.
    if (m_selected == ssMultiSelected) {
        m_sizingMode = 9;
    } else {
        m_sizingMode = zoneAt(x, y, Width(), Height());
    }
    // The grab point is needed by mode 9 alone; the resizing modes work from the current mouse
    // position.
    if (m_sizingMode == 9) {
        m_downX = x;
        m_downY = y;
    }
    setCursor(cursorForZone(m_sizingMode));
}

void TCustomTool::moveLeftEdgeTo(int x)
{
    // x is measured from the item's present left edge, and the right edge must stay put. With left
    // 50 and width 100, x = -20 gives left 30 and width 120, so the right edge remains at 150.
    // When too little width would be left, the item is pinned at the minimum against that edge;
    // leaving it to SetBounds would push the right edge outward.
    if (Width() - x < MinItemSize + 1) {
        const int right = Left() + Width();
        SetBounds(right - MinItemSize, Top(), MinItemSize, Height());
    } else {
        SetBounds(Left() + x, Top(), Width() - x, Height());
    }
}

void TCustomTool::moveTopEdgeTo(int y)
{
    // Same rule for the vertical direction: the bottom edge stays where it is, even when the
    // height reaches the minimum.
    if (Height() - y < MinItemSize + 1) {
        const int bottom = Top() + Height();
        SetBounds(Left(), bottom - MinItemSize, Width(), MinItemSize);
    } else {
        SetBounds(Left(), Top() + y, Width(), Height() - y);
    }
}

void TCustomTool::MouseMove(int x, int y)
{
    if (!m_moveArmed) {
        // The first move after the property dialog must not resize.
        m_sizingMode = 0;
        m_moveArmed = true;
        return;
    }
    if (m_selected == ssNone) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // A member of a multiple selection does not move itself here; ItemMouseMove has already been
    // emitted, so a handler can act on the whole group.
    if (m_selected == ssMultiSelected) {
        setCursor(Qt::SizeAllCursor);
        return;
    }
    // Coordinates count from the item's own corner, so the mouse position is directly the new
    // width or height for the right and bottom grips.
    const int atLeastX = qMax(MinItemSize, x);
    const int atLeastY = qMax(MinItemSize, y);
    // Corner modes combine two edge changes. Each step reads the bounds left by the one before,
    // and the horizontal step leaves the top alone, so y is still valid for the vertical step.
    switch (m_sizingMode) {
    case 0: showZoneCursor(x, y); break;
    case 1: SetBounds(Left(), Top(), atLeastX, Height()); break;
    case 2: moveLeftEdgeTo(x); break;
    case 3: SetBounds(Left(), Top(), Width(), atLeastY); break;
    case 4: moveTopEdgeTo(y); break;
    case 5: moveLeftEdgeTo(x); moveTopEdgeTo(y); break;
    case 6: SetBounds(Left(), Top(), atLeastX, Height()); moveTopEdgeTo(y); break;
    case 7: SetBounds(Left(), Top(), atLeastX, atLeastY); break;
    case 8: moveLeftEdgeTo(x); SetBounds(Left(), Top(), Width(), atLeastY); break;
    // Keeps the grabbed point under the mouse: pressed at x 10 and now at 15, the item moves 5 to
    // the right, after which the mouse is at 10 again. The grab point therefore needs no update
    // during the drag.
    case 9: SetBounds(Left() + x - m_downX, Top() + y - m_downY, Width(), Height()); break;
    default: break;
    }
}

void TCustomTool::MouseUp()
{
    m_sizingMode = 0;
}

void TCustomTool::mousePressEvent(QMouseEvent *event)
{
    // The signal goes first, so a handler can change the selection before MouseDown reads it. A
    // handler may also delete the item; the QPointer then becomes null and the member call is
    // skipped.
    QPointer<TCustomTool> self(this);
    emit ItemMouseDown(this, event);
    if (self)
        MouseDown(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TCustomTool::mouseMoveEvent(QMouseEvent *event)
{
    QPointer<TCustomTool> self(this);
    emit ItemMouseMove(this, event);
    if (self)
        MouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TCustomTool::mouseReleaseEvent(QMouseEvent *event)
{
    QPointer<TCustomTool> self(this);
    emit ItemMouseUp(this, event);
    if (self)
        MouseUp();
}

void TCustomTool::mouseDoubleClickEvent(QMouseEvent *)
{
    // The base handler is not called, because by default it would treat the double click as
    // another press. Nothing touches the item after the signal, so no guard is needed here.
    emit ItemDblClick(this);
}

void TCustomTool::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Emitted for every size change, including those made by SetScale and SetAngle, not just for
    // dragging.
    emit ItemResized(this);
}

// ---------------------------------------------------------------------------

TptCustomText::TptCustomText(quint8 itemType, QWidget *owner) : TCustomTool(itemType, owner) {}

void TptCustomText::SetTextSource(TTextSource v)
{
    m_textSource = v;
    update();
}

TptText::TptText(QWidget *owner) : TptCustomText(itText, owner) {}

void TptText::Paint(QPainter &painter)
{
    TCustomTool::Paint(painter);
    const QRect content = ContentRect();
    if (!Transparent()) {
        // The fill starts past the pen width at the left and top, so that a thick frame line is
        // not painted over there.
        const int pw = Pen().width();
        painter.fillRect(QRect(QPoint(GripMargin + pw, GripMargin + pw), content.bottomRight()), Brush());
    }
    // As on the printed page, the text keeps 1 mm inside its frame, which
    // also keeps its first character clear of the grips.
    const PixelsPerMm ppm = ScreenPixelsPerMm(this);
    // One millimetre in zoomed screen pixels, but at least 2. With 3.78 pixels per mm this is 4 at
    // scale 1, and at scale 0.25 the rounded 1 is raised to 2.
    const int mmX = qMax(2, int(std::lround(ppm.x * Scale()))), mmY = qMax(2, int(std::lround(ppm.y * Scale())));
    DrawItemText(painter, content.adjusted(mmX, mmY, -mmX, -mmY), Font(), Caption(), Angle(), Scale(), WordWrap(),
                 Alignment(), ppm.y);
}

TptBarCode::TptBarCode(QWidget *owner) : TptCustomText(itBarCode, owner) {}

void TptBarCode::SetBarType(int v)
{
    // An unknown type is ignored and the previous one kept, so the stored value remains a valid
    // index.
    if (v < 0 || v >= BarTypeCount)
        return;
    m_barType = v;
    update();
}

void TptBarCode::SetBarCheck(bool v) { m_barCheck = v; update(); }
void TptBarCode::SetBarHeight(int v) { m_barHeight = v; update(); }
void TptBarCode::SetBarWidth(int v) { m_barWidth = v; update(); }
void TptBarCode::SetShowText(bool v) { m_showText = v; update(); }

// Draws the optional text band first and gives the bars the rest. The result is the refusal text
// of DrawBarcode, empty on success; a refusal does not remove the band already drawn.
QString TptBarCode::DrawInto(QPainter &painter, const QRect &r, const QString &text, int fontPixelHeight) const
{
    const int w = r.width(), h = r.height();
    int th = 0;
    if (m_showText) {
        const QFont font = Font().ToQFont(fontPixelHeight);
        // Measured for the painter's own device, since the same font can have another height at
        // another resolution. Without text the height stays 0 and the bars take the whole
        // rectangle.
        th = QFontMetrics(font, painter.device()).height();
        // The text band: centred along the bottom, or the right, top or left when turned.
        PlaceText(painter, r, font, Font().Color, text, Angle(), false, 5);
    }
    QRect bars;
    // The band is cut from the side where alignment 5 puts the text at this angle. For a 200 by 80
    // rectangle and a band of 14, the bars get 200 by 66 when upright; at ad270 they get 186 by
    // 80, starting at x 14.
    switch (Angle()) {
    case ad000: bars = QRect(0, 0, w, h - th); break;
    case ad090: bars = QRect(0, 0, w - th, h); break;
    case ad180: bars = QRect(0, th, w, h - th); break;
    case ad270: bars = QRect(th, 0, w - th, h); break;
    }
    return DrawBarcode(painter, bars.translated(r.topLeft()), m_barType, m_barCheck, text, Angle(),
                       Brush().color(), Font().Color);
}

void TptBarCode::Paint(QPainter &painter)
{
    TCustomTool::Paint(painter);
    const int height = int(std::trunc(Scale() * Font().PixelHeight(ScreenPixelsPerMmY())));
    // Overwritten at each paint, so an old refusal disappears once the bars can be drawn. The
    // message below uses angle 0, wrapping and alignment 0, the one combination that PlaceText
    // wraps.
    m_paintError = DrawInto(painter, ContentRect(), Caption(), height);
    if (!m_paintError.isEmpty()) {
        // Qt paints cannot throw; the refusal is shown where the bars would be.
        PlaceText(painter, ContentRect(), Font().ToQFont(height), Qt::red, m_paintError, 0, true, 0);
    }
}

// ---------------------------------------------------------------------------

TptGrid::TptGrid(QWidget *owner) : TCustomTool(itGrid, owner)
{
    m_columns.resize(5);
    // Runs after the base constructor, so this size replaces the general default.
    resize(280, 200);
    SetShowBorder(true);
}

void TptGrid::SetRowCount(int v)
{
    m_rowCount = v;
    update();
}

void TptGrid::SetColCount(int v)
{
    // The bound comes before the cast, because a negative count would turn into a huge size.
    // Shrinking drops the settings of the last columns, and growing adds default ones.
    m_columns.resize(size_t(qMax(0, v)));
    update();
}

void TptGrid::SetShowHead(bool v)
{
    m_showHead = v;
    update();
}

void TptGrid::SetHeadFont(const TItemFont &v)
{
    m_headFont = v;
    update();
}

QList<int> TptGrid::ColumnEnds(int span) const
{
    // Turns relative column widths into running end positions. The last column takes whatever is
    // left, so rounding cannot leave a gap: widths 1, 1, 1 over 100 give 33, 66, 100. If all
    // widths are zero, the earlier columns end at 0 and the last fills the span.
    QList<int> ends;
    double total = 0;
    for (const TptGridColumn &c : m_columns)
        total += c.Width;
    int end = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (i + 1 == m_columns.size())
            end = span;
        else if (total != 0)
            end += int(std::nearbyint(m_columns[i].Width / total * span)); // halves to even
        ends << end;
    }
    return ends;
}

void TptGrid::Paint(QPainter &painter)
{
    TCustomTool::Paint(painter);
    const int l = GripMargin, t = GripMargin;
    const int r = Width() - GripMargin, b = Height() - GripMargin;
    if (!Transparent())
        painter.fillRect(ContentRect(), Brush());

    const int angle = Angle();
    const bool upright = angle == ad090 || angle == ad270;
    // "Across" is the direction from the head strip into the rows: the width when the text stands
    // upright, else the height. The strip gets one row's share, so 200 pixels and 4 rows give 50.
    // With no rows or no head it covers the whole content, which also avoids a division by zero.
    const int contentAcross = upright ? r - l : b - t;
    const int controlAcross = upright ? Width() : Height();
    const int head = (m_rowCount != 0 && m_showHead) ? controlAcross / m_rowCount : contentAcross;
    const int span = upright ? b - t : r - l;
    const QList<int> ends = ColumnEnds(span);

    QPen pen = Pen();
    pen.setWidth(int(std::trunc(Pen().width() * Scale())));
    // A borderless grid still gets dotted guide lines while unturned; once turned it shows none
    // inside.
    const bool drawLines = ShowBorder() || angle == ad000;
    if (!ShowBorder())
        pen = QPen(QColor(0x80, 0x80, 0x00), 1, Qt::DotLine);
    painter.save();
    painter.setPen(pen);

    // The head strip lies along the top, or the left, bottom or right edge
    // when turned; columns run with the text.
    auto cell = [&](int s, int e) -> QRect {
        // s and e are offsets along the text direction, so at ad090 they count up from the bottom
        // and at ad180 leftward from the right. The -1 is there because QRect includes its second
        // corner: offsets 0 to 33 cover exactly 33 pixels and the next cell starts beside them.
        switch (angle) {
        case ad000: return QRect(QPoint(l + s, t), QPoint(l + e - 1, t + head - 1));
        case ad090: return QRect(QPoint(l, b - e), QPoint(l + head - 1, b - s - 1));
        case ad180: return QRect(QPoint(r - e, b - head), QPoint(r - s - 1, b - 1));
        default: return QRect(QPoint(r - head, t + s), QPoint(r - 1, t + e - 1));
        }
    };
    if (drawLines) {
        switch (angle) {
        case ad000: painter.drawLine(l, t + head, r, t + head); break;
        case ad090: painter.drawLine(l + head, t, l + head, b); break;
        case ad180: painter.drawLine(l, b - head, r, b - head); break;
        case ad270: painter.drawLine(r - head, t, r - head, b); break;
        }
    }
    int start = 0;
    for (int i = 0; i < ColCount(); ++i) {
        // Each column begins where the previous one ended, so start must be carried over even when
        // no lines are drawn.
        const int end = ends.at(i);
        DrawItemText(painter, cell(start, end), m_headFont, m_columns[size_t(i)].Caption, angle, Scale(),
                     false, m_columns[size_t(i)].HeadAlign, ScreenPixelsPerMmY());
        if (drawLines) {
            switch (angle) {
            case ad000: painter.drawLine(l + end, t, l + end, b); break;
            case ad090: painter.drawLine(l, b - end, r, b - end); break;
            case ad180: painter.drawLine(r - end, t, r - end, b); break;
            case ad270: painter.drawLine(l, t + end, r, t + end); break;
            }
        }
        start = end;
    }
    painter.restore();
}

// ---------------------------------------------------------------------------

TCustomTool *TptToolList::Get(int index) const
{
    // Throws on a bad index instead of returning null, so callers loop up to Count(). A valid
    // index can still yield null, as ResetCounters allows for.
    if (index < 0 || index >= Count())
        throw TPrintError(QStringLiteral("下标越界!"));
    return m_items.at(index);
}

int TptToolList::Add(TCustomTool *item)
{
    m_items.append(item);
    return Count() - 1;
}

void TptToolList::Remove(TCustomTool *item)
{
    // Takes the item off the list without deleting it; an item that is not listed is ignored.
    const qsizetype i = m_items.indexOf(item);
    if (i >= 0)
        m_items.removeAt(i);
}

TCustomTool *TptToolList::Last() const
{
    return m_items.isEmpty() ? nullptr : m_items.last().data();
}

bool TptToolList::Contains(TCustomTool *item) const
{
    return m_items.contains(item);
}

TPrintScene::TPrintScene(const QString &module) : Module(module) {}

TPrintScene::~TPrintScene()
{
    FreeItems();
}

void TPrintScene::FreeItems()
{
    // The selection goes first, so that it does not refer to items being deleted. The list keeps
    // its entries during the loop, which keeps the indexes valid, and is emptied at the end.
    Selection.Clear();
    for (int i = 0; i < Items.Count(); ++i)
        delete Items.Get(i);
    Items.Clear();
}

void TPrintScene::NewLayout()
{
    // The old items are deleted before the defaults are set. 210 by 297 is an upright A4 sheet in
    // millimetres; Module is left as it was.
    FreeItems();
    LayoutName = QStringLiteral("新建方案");
    PageWidth = 210;
    PageHeight = 297;
    LeftMargin = RightMargin = TopMargin = BottomMargin = 0;
}

void TPrintScene::ResetCounters()
{
    for (int i = 0; i < Items.Count(); ++i) {
        // Empty entries are skipped; for the others all four counters go back to zero together.
        if (TCustomTool *item = Items.Get(i)) {
            item->SetCurTime(0);
            item->SetCurRow(0);
            item->SetTimesPerPage(0);
            item->SetRowsPerPage(0);
        }
    }
}

} // namespace qvprint
