#pragma once

#include "PrintFont.h"

#include <QBrush>
#include <QList>
#include <QPen>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QMouseEvent;
class QPainter;

namespace qvprint {

enum TSelectState { ssNone, ssSelected, ssMultiSelected };
// Text and barcodes turn by 0, 90, 180 or 270 degrees anticlockwise; stored as 0-3.
enum TAngleDegree { ad000, ad090, ad180, ad270 };
// Where a text comes from; stored as 0-4.
enum TTextSource { tsConst, tsData, tsSum, tsCondition, tsDateTime };

// Item types as layouts store them (3, 5 and 6 are reserved for shapes,
// pictures and sub-pages, which no item class creates).
enum TItemType : quint8 { itText = 1, itGrid = 2, itBarCode = 4 };

// An item control is its content area inside a grip margin on every side.
constexpr int GripMargin = 7;
constexpr int MinItemSize = 2 * GripMargin;

// Pen styles by their stored number: solid, dash, dash-dot, dash-dot-dot, dot.
Qt::PenStyle PenStyleFromStored(int stored);
int StoredPenStyle(Qt::PenStyle style);

// The origin, relative to a W x H rectangle's top-left corner, at which a
// text of TW x TH is written for one of the nine anchor points (alignment
// 0-8; 0 top-left, 4 centre, 8 bottom-right) when turned by angle x 90
// degrees anticlockwise. The text's own top-left corner lies at the origin
// and turns with it. Alignment 0 gives the turned rectangle's start corner.
QPoint TextOrigin(int alignment, int angle, int w, int h, int tw, int th);

// Writes text with its top-left corner at origin, turned by angle x 90
// degrees anticlockwise, in the painter's current font and pen.
void DrawTurnedText(QPainter &painter, const QPoint &origin, int angle, const QString &text);

// Places a text in a rectangle by alignment and angle with the given font
// and colour: word-wrapped from the top-left corner when alignment is 0,
// angle 0 and wrapping is on, else once at TextOrigin. The designer and the
// page renderer both place texts through here.
void PlaceText(QPainter &painter, const QRect &rect, const QFont &font, const QColor &color,
               const QString &text, int angle, bool wordWrap, int alignment);

// The designer's text drawing: the item font at scale x its screen height.
void DrawItemText(QPainter &painter, const QRect &rect, const TItemFont &font, const QString &text,
                  int angle, double scale, bool wordWrap, int alignment, double pixelsPerMmY);

// Base of all print items: a small control on the page panel that paints a
// preview of itself, shows grip marks when selected and is moved and resized
// with the mouse. Left, Top, Width and Height are the control's bounds.
class TCustomTool : public QWidget {
    Q_OBJECT
public:
    ~TCustomTool() override;

    quint8 ItemType() const { return m_itemType; }

    const QPen &Pen() const { return m_pen; }
    void SetPen(const QPen &pen);
    const QBrush &Brush() const { return m_brush; }
    void SetBrush(const QBrush &brush);
    const TItemFont &Font() const { return m_font; }
    void SetFont(const TItemFont &font);
    bool ShowBorder() const { return m_showBorder; }
    void SetShowBorder(bool v);
    bool ItemVisible() const { return m_itemVisible; }
    void SetItemVisible(bool v) { m_itemVisible = v; }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool v);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool v);
    bool OverPrint() const { return m_overPrint; }
    void SetOverPrint(bool v);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int v); // values outside 0-8 are ignored
    TSelectState Selected() const { return m_selected; }
    void SetSelected(TSelectState v);
    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &v);
    TAngleDegree Angle() const { return m_angle; }
    void SetAngle(TAngleDegree v);
    double Scale() const { return m_scale; }
    void SetScale(double v);
    int Order() const { return m_order; }
    void SetOrder(int v);
    int CurTime() const { return m_curTime; }
    void SetCurTime(int v) { m_curTime = v; }
    int CurRow() const { return m_curRow; }
    void SetCurRow(int v) { m_curRow = v; }
    int TimesPerPage() const { return m_timesPerPage; }
    void SetTimesPerPage(int v) { m_timesPerPage = v; }
    int RowsPerPage() const { return m_rowsPerPage; }
    void SetRowsPerPage(int v) { m_rowsPerPage = v; }

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int left, int top, int width, int height);

    // The content area in control coordinates, as each paint sets it.
    QRect ContentRect() const { return m_contentRect; }

    // Repaints after a change of pen, brush or font.
    void StyleChanged();

    // Mouse rules, in control coordinates; the event handlers call these
    // after the designer's handlers have run.
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();
    int SizingMode() const { return m_sizingMode; }
    // The zone under a point: 1-8 a grip, 9 the content area, 0 elsewhere.
    int ZoneAt(int x, int y) const;
    bool MoveArmed() const { return m_moveArmed; }
    void SetMoveArmed(bool v) { m_moveArmed = v; }

signals:
    // The designer's handlers; they run before the item's own mouse rules.
    void ItemMouseDown(qvprint::TCustomTool *item, QMouseEvent *event);
    void ItemMouseMove(qvprint::TCustomTool *item, QMouseEvent *event);
    void ItemMouseUp(qvprint::TCustomTool *item, QMouseEvent *event);
    void ItemDblClick(qvprint::TCustomTool *item);
    void ItemResized(qvprint::TCustomTool *item);

protected:
    TCustomTool(quint8 itemType, QWidget *owner);

    // The designer's paint of the frame and grips; subclasses paint on top.
    virtual void Paint(QPainter &painter);
    // Pixels per millimetre of the screen the item is shown on.
    double ScreenPixelsPerMmY() const;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawGrips(QPainter &painter) const;
    void moveLeftEdgeTo(int x);
    void moveTopEdgeTo(int y);
    void showZoneCursor(int x, int y);

    quint8 m_itemType;
    QPen m_pen;
    QBrush m_brush;
    TItemFont m_font;
    bool m_showBorder = false;
    bool m_itemVisible = true;
    bool m_transparent = false;
    bool m_wordWrap = false;
    bool m_overPrint = false;
    int m_alignment = 1;
    TSelectState m_selected = ssNone;
    QString m_caption;
    TAngleDegree m_angle = ad000;
    double m_scale = 1.0;
    int m_order = 0;
    int m_curTime = 0;
    int m_curRow = 0;
    int m_timesPerPage = 0;
    int m_rowsPerPage = 0;

    int m_sizingMode = 0; // 0 none, 1-8 a resize zone, 9 moving
    int m_downX = 0;
    int m_downY = 0;
    bool m_moveArmed = true;
    QRect m_contentRect;
};

// Text and barcode items: the data binding of their text.
class TptCustomText : public TCustomTool {
    Q_OBJECT
public:
    TTextSource TextSource() const { return m_textSource; }
    void SetTextSource(TTextSource v);
    const QString &Grid() const { return m_grid; }
    void SetGrid(const QString &v) { m_grid = v; }
    const QString &Field() const { return m_field; }
    void SetField(const QString &v) { m_field = v; }
    int SumType() const { return m_sumType; }
    void SetSumType(int v) { m_sumType = v; }
    int PageRows() const { return m_pageRows; }
    void SetPageRows(int v) { m_pageRows = v; }
    const QString &Condition() const { return m_condition; }
    void SetCondition(const QString &v) { m_condition = v; }
    const QString &DateFormat() const { return m_dateFormat; }
    void SetDateFormat(const QString &v) { m_dateFormat = v; }
    int DisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int v) { m_displayMode = v; }

protected:
    TptCustomText(quint8 itemType, QWidget *owner);

private:
    TTextSource m_textSource = tsConst;
    QString m_grid;
    QString m_field;
    int m_sumType = 0;
    int m_pageRows = 0;
    QString m_condition;
    QString m_dateFormat;
    int m_displayMode = 0;
};

class TptText : public TptCustomText {
    Q_OBJECT
public:
    explicit TptText(QWidget *owner = nullptr);

protected:
    void Paint(QPainter &painter) override;
};

class TptBarCode : public TptCustomText {
    Q_OBJECT
public:
    explicit TptBarCode(QWidget *owner = nullptr);

    int BarType() const { return m_barType; }
    void SetBarType(int v); // values outside 0-22 are ignored
    bool BarCheck() const { return m_barCheck; }
    void SetBarCheck(bool v);
    int BarHeight() const { return m_barHeight; }
    void SetBarHeight(int v);
    int BarWidth() const { return m_barWidth; }
    void SetBarWidth(int v);
    bool ShowText() const { return m_showText; }
    void SetShowText(bool v);

    // Draws text and bars into the content rectangle r: the text band along
    // the bottom (turned: right, top, left) and the bars in the rest. The
    // font is taken at the given pixel height. Returns the barcode's refusal
    // text, empty when the text was encoded.
    QString DrawInto(QPainter &painter, const QRect &r, const QString &text, int fontPixelHeight) const;

    // The refusal of the last designer paint, empty when the bars were drawn.
    const QString &PaintError() const { return m_paintError; }

protected:
    void Paint(QPainter &painter) override;

private:
    int m_barType = 5;
    bool m_barCheck = false;
    int m_barHeight = 0;
    int m_barWidth = 0;
    bool m_showText = true;
    QString m_paintError;
};

// One column of a grid item.
struct TptGridColumn {
    QString Field;
    QString Caption;
    double Width = 10;
    int HeadAlign = 4;
    int DataAlign = 1;
    int Precision = -1;
    bool Sum = false;
    double PageSum = 0; // running sum while a page is drawn
};

class TptGrid : public TCustomTool {
    Q_OBJECT
public:
    explicit TptGrid(QWidget *owner = nullptr);

    int RowCount() const { return m_rowCount; }
    void SetRowCount(int v);
    int ColCount() const { return int(m_columns.size()); }
    void SetColCount(int v); // keeps the first columns' settings, adds default ones
    const QString &Grid() const { return m_grid; }
    void SetGrid(const QString &v) { m_grid = v; }
    bool ShowHead() const { return m_showHead; }
    void SetShowHead(bool v);
    const TItemFont &HeadFont() const { return m_headFont; }
    void SetHeadFont(const TItemFont &v);
    bool Fullnull() const { return m_fullnull; }
    void SetFullnull(bool v) { m_fullnull = v; }
    bool ShowSum() const { return m_showSum; }
    void SetShowSum(bool v) { m_showSum = v; }
    const QString &SumText() const { return m_sumText; }
    void SetSumText(const QString &v) { m_sumText = v; }
    bool ShowTotal() const { return m_showTotal; }
    void SetShowTotal(bool v) { m_showTotal = v; }
    const QString &TotalText() const { return m_totalText; }
    void SetTotalText(const QString &v) { m_totalText = v; }
    int SumCol() const { return m_sumCol; }
    void SetSumCol(int v) { m_sumCol = v; }

    TptGridColumn &Column(int i) { return m_columns.at(size_t(i)); }
    const TptGridColumn &Column(int i) const { return m_columns.at(size_t(i)); }

    // The end of each column along a span of the given length: columns share
    // it in proportion to their Width, and the last ends at the span's end.
    QList<int> ColumnEnds(int span) const;

protected:
    void Paint(QPainter &painter) override;

private:
    int m_rowCount = 10;
    std::vector<TptGridColumn> m_columns;
    QString m_grid;
    bool m_showHead = true;
    TItemFont m_headFont = TItemFont::ItemDefault();
    bool m_fullnull = false;
    bool m_showSum = false;
    QString m_sumText = QStringLiteral("本页小计");
    bool m_showTotal = false;
    QString m_totalText = QStringLiteral("合计");
    int m_sumCol = 1;
};

// An ordered list of item references; it never frees items.
class TptToolList {
public:
    int Count() const { return int(m_items.size()); }
    TCustomTool *Get(int index) const; // "下标越界!" outside 0 .. Count - 1
    int Add(TCustomTool *item);
    void Remove(TCustomTool *item);
    TCustomTool *Last() const;
    void Clear() { m_items.clear(); }
    bool Contains(TCustomTool *item) const;

private:
    QList<QPointer<TCustomTool>> m_items;
};

// One layout: a page in millimetres with its items. Items holds (and frees)
// every item; Selection only refers to the selected ones.
class TPrintScene {
public:
    explicit TPrintScene(const QString &module = QString());
    ~TPrintScene();
    TPrintScene(const TPrintScene &) = delete;
    TPrintScene &operator=(const TPrintScene &) = delete;

    QString Module;
    QString LayoutName;
    double PageWidth = 210;
    double PageHeight = 297;
    double LeftMargin = 0;
    double RightMargin = 0;
    double TopMargin = 0;
    double BottomMargin = 0;
    double Scale = 1.0;
    TptToolList Items;
    TptToolList Selection;

    // Clears the selection, frees every item and starts "新建方案" on 210 x 297 mm.
    void NewLayout();
    void SetLayoutName(const QString &name) { LayoutName = name; }
    void ResetCounters();
    // Clears the selection and frees every item.
    void FreeItems();
};

} // namespace qvprint
