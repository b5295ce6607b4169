/*
 * Implements a text grid on QTableWidget in which writing and painting each pass through one
 * place. Cell, row, column, header and editor writes all end in SetCells, which stores the text
 * StoredText returns for that column. The delegate sends every paint to paintCell, which takes
 * that stored text, asks CellState how the cell stands and lets the hooks adjust the look. Formats
 * act when a value is written, so column formats have to be set before the cells are filled. Grid
 * methods take the column first, while Qt's items and indexes take the row first.
 */
#include "CvGrids.h"

#include "NumberText.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace qvprint {

// Draws every cell through the grid and routes the in-place editor's writes
// through the grid's cell store, so they are formatted like any other write.
class TCvStringGrid::Delegate : public QStyledItemDelegate {
public:
    // The grid is the QObject parent and so deletes the delegate; setItemDelegate alone would not
    // take ownership.
    explicit Delegate(TCvStringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_grid->paintCell(*painter, option.rect, index.column(), index.row());
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // Returning no editor keeps header cells read-only in place even when goEditing is on;
        // SetCells can still write them.
        if (m_grid->IsFixedCell(index.column(), index.row()))
            return nullptr;
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(m_grid->Cells(index.column(), index.row()));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // Writing through the grid instead of the model applies the column format: in a column
        // with entry "2", a typed 3 is stored as FormatFixedText makes it with two decimals.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            m_grid->SetCells(index.column(), index.row(), edit->text());
    }

private:
    TCvStringGrid *m_grid;
};

TCvStringGrid::TCvStringGrid(QWidget *parent) : QTableWidget(5, 5, parent)
{
    // The colours are copied from the palette once, so a later palette change does not reach them.
    // The highlight starts as the plain base and text colours, so a selected cell looks like any
    // other until the caller sets highlight colours.
    m_color = palette().color(QPalette::Base);
    m_fixedColor = palette().color(QPalette::Button);
    m_highLightBackColor = palette().color(QPalette::Base);
    m_highLightTextColor = palette().color(QPalette::Text);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(24);
    setShowGrid(false); // the cells draw their own lines
    setItemDelegate(new Delegate(this));
    // Carries the member's default options over to Qt's own settings; without goEditing among
    // them, the grid starts with in-place editing off.
    SetOptions(m_options);
}

TCvStringGrid::~TCvStringGrid() = default;

void TCvStringGrid::SetFixedRows(int v)
{
    // Negative counts become 0, but there is no upper limit: a count of at least the row count
    // makes every cell fixed.
    m_fixedRows = qMax(0, v);
    viewport()->update();
}

void TCvStringGrid::SetFixedCols(int v)
{
    m_fixedCols = qMax(0, v);
    viewport()->update();
}

// The order of the tests sets the priority: header cells keep their text whatever the column's
// format, and an empty value stays empty instead of turning into a zero.
QString TCvStringGrid::StoredText(int col, int row, const QString &value) const
{
    if (IsFixedCell(col, row))
        return value;
    if (value.isEmpty())
        return QString();
    // Entries are indexed by the absolute column, fixed ones included: with one fixed column, the
    // first data column uses entry 1. Columns beyond the list keep their text.
    if (col < 0 || col >= m_colProperty.size())
        return value;
    const QString entry = m_colProperty.at(col);
    if (entry == QLatin1String("N") || entry == QLatin1String("n"))
        return FloatToStr(TextToFloat(value));
    bool whole = false;
    // An entry of "0" or "2" is a number of decimals, while "-1", "abc" or an empty entry falls
    // through to the unchanged text.
    const int decimals = entry.toInt(&whole, 10);
    if (whole && decimals >= 0)
        return FormatFixedText(value, decimals);
    return value; // any other entry, negative numbers included, keeps the text
}

QString TCvStringGrid::Cells(int col, int row) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void TCvStringGrid::SetCells(int col, int row, const QString &value)
{
    // A write outside the grid is dropped silently, so the counts have to be set before the texts.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return;
    const QString text = StoredText(col, row, value);
    if (QTableWidgetItem *it = item(row, col))
        it->setText(text);
    else
        setItem(row, col, new QTableWidgetItem(text));
}

QStringList TCvStringGrid::Rows(int row) const
{
    QStringList texts;
    for (int c = 0; c < columnCount(); ++c)
        texts << Cells(c, row);
    return texts;
}

void TCvStringGrid::SetRows(int row, const QStringList &texts)
{
    // Replaces the whole row, fixed columns included: cells past the end of the list are emptied
    // and surplus texts are ignored.
    for (int c = 0; c < columnCount(); ++c)
        SetCells(c, row, c < texts.size() ? texts.at(c) : QString());
}

QStringList TCvStringGrid::Cols(int col) const
{
    QStringList texts;
    for (int r = 0; r < rowCount(); ++r)
        texts << Cells(col, r);
    return texts;
}

void TCvStringGrid::SetCols(int col, const QStringList &texts)
{
    for (int r = 0; r < rowCount(); ++r)
        SetCells(col, r, r < texts.size() ? texts.at(r) : QString());
}

void TCvStringGrid::SetDefaultColWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
}

void TCvStringGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

QRect TCvStringGrid::CellRect(int col, int row) const
{
    return visualRect(model()->index(row, col));
}

QColor TCvStringGrid::GridLineColor() const
{
    return m_color.rgb() == m_lineColor.rgb() ? m_reverseLineColor : m_lineColor;
}

void TCvStringGrid::SetColor(const QColor &c)
{
    m_color = c;
    viewport()->update();
}

void TCvStringGrid::SetFixedColor(const QColor &c)
{
    m_fixedColor = c;
    viewport()->update();
}

void TCvStringGrid::SetGridLineWidth(int v)
{
    m_gridLineWidth = qMax(0, v);
    viewport()->update();
}

void TCvStringGrid::SetCtl3D(bool v)
{
    m_ctl3D = v;
    viewport()->update();
}

void TCvStringGrid::SetDefaultDrawing(bool v)
{
    m_defaultDrawing = v;
    viewport()->update();
}

void TCvStringGrid::SetOptions(TGridOptions v)
{
    m_options = v;
    setEditTriggers(v.testFlag(goEditing)
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(v.testFlag(goRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Without goRangeSelect one cell is selected at a time, or one row when goRowSelect is set as
    // well.
    setSelectionMode(v.testFlag(goRangeSelect) ? QAbstractItemView::ContiguousSelection
                                               : QAbstractItemView::SingleSelection);
    viewport()->update();
}

void TCvStringGrid::SetHCol(const QStringList &v)
{
    m_hCol = v;
    // Headers go into row 0 as ordinary cell texts for the columns present now; columns added
    // later stay blank until the list is set again. If row 0 is not fixed, the column formats
    // apply to them too.
    for (int i = 0; i < columnCount(); ++i)
        SetCells(i, 0, i < m_hCol.size() ? m_hCol.at(i) : QString());
    viewport()->update();
}

void TCvStringGrid::SetHRow(const QStringList &v)
{
    m_hRow = v;
    // Starts at row 1 because the corner cell belongs to the column headers, so list entry 0 lands
    // in row 1. Five rows take four texts.
    for (int j = 1; j < rowCount(); ++j)
        SetCells(0, j, j - 1 < m_hRow.size() ? m_hRow.at(j - 1) : QString());
    viewport()->update();
}

void TCvStringGrid::SetColProperty(const QStringList &v)
{
    m_colProperty = v; // values already stored keep their text
    viewport()->update();
}

void TCvStringGrid::SetGrid3D(bool v)
{
    if (m_grid3D == v)
        return;
    m_grid3D = v;
    viewport()->update();
}

void TCvStringGrid::SetAlignment(TAlignment v)
{
    if (m_alignment == v)
        return;
    m_alignment = v;
    viewport()->update();
}

TGridDrawState TCvStringGrid::CellState(int col, int row) const
{
    TGridDrawState state;
    if (IsFixedCell(col, row)) {
        state |= gdFixed;
        return state;
    }
    const QModelIndex index = model()->index(row, col);
    // A window remembers its focus widget while it is inactive, so the current cell keeps its
    // highlight when the operator switches to another window. The ancestor test below also counts
    // focus in a child such as the in-place editor.
    const QWidget *focus = window() ? window()->focusWidget() : QApplication::focusWidget();
    const bool active = focus && (focus == this || isAncestorOf(focus));
    if (selectionModel()->isSelected(index) || (index == currentIndex() && active))
        state |= gdSelected;
    return state; // gdFocused is never set: no focus rectangle
}

QItemSelectionModel::SelectionFlags TCvStringGrid::selectionCommand(const QModelIndex &index,
                                                                    const QEvent *event) const
{
    // Clicking a header leaves the existing selection as it was instead of clearing or extending
    // it.
    if (index.isValid() && IsFixedCell(index.column(), index.row()))
        return QItemSelectionModel::NoUpdate;
    return QTableWidget::selectionCommand(index, event);
}

void TCvStringGrid::paintCell(QPainter &p, const QRect &r, int col, int row) const
{
    p.save();
    const TGridDrawState state = CellState(col, row);
    const bool fixed = state.testFlag(gdFixed);
    QFont font = this->font();
    QColor fontColor = palette().color(QPalette::Text);
    QBrush brush(fixed ? m_fixedColor : m_color);
    if (m_defaultDrawing && state.testFlag(gdSelected)) {
        brush = QBrush(m_highLightBackColor);
        fontColor = m_highLightTextColor;
    }
    p.fillRect(r, brush);

    const QString text = Cells(col, row);
    // Left, top, right and bottom as the cell's outer edges (right and bottom exclusive).
    const int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    // Long texts and the lines below must not spill into neighbouring cells, which are painted
    // separately.
    p.setClipRect(r);
    if (m_defaultDrawing) {
        p.setFont(font);
        p.setPen(fontColor);
        p.drawText(QPoint(left + 2, top + 2 + QFontMetrics(font).ascent()), text);
    }
    // The hook gets row before column, unlike OnDrawCell, and may replace brush, font and text
    // colour. The text was read before the call, so a cell changed inside the hook shows its new
    // text only at the next paint.
    if (OnGetCellColor)
        OnGetCellColor(const_cast<TCvStringGrid *>(this), row, col, state, brush, font, fontColor);
    if (m_defaultDrawing) {
        TAlignment alignment = m_alignment;
        if (OnGetAlignment)
            OnGetAlignment(const_cast<TCvStringGrid *>(this), row, col, alignment);
        // Fills again because the hook may have changed the brush; this also covers the text drawn
        // before the hook.
        p.fillRect(r, brush);
        const int h = QFontMetrics(font).height(); // the height of "W"
        // Centres one text line: in a cell from 0 to 24 with a font height of 16, t is 4 and the
        // text takes rows 4 to 19. The extra -1 below is there because QRect's corner points are
        // inclusive; a cell 64 wide gets text from 2 to 61, a margin of 2 on both sides.
        const int t = (top + bottom - h) / 2;
        const QRect textRect(QPoint(left + 2, t), QPoint(right - 2 - 1, t + h - 1));
        Qt::Alignment flags = Qt::AlignVCenter;
        flags |= alignment == taCenter ? Qt::AlignHCenter : alignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
        p.setFont(font);
        p.setPen(fontColor);
        p.drawText(textRect, int(flags) | Qt::TextSingleLine | Qt::TextExpandTabs, text);
    } else if (OnDrawCell) {
        OnDrawCell(const_cast<TCvStringGrid *>(this), col, row, r, state, p);
    }

    if (m_grid3D && m_options.testFlag(goVertLine) && m_options.testFlag(goHorzLine)) {
        p.setPen(palette().color(QPalette::HighlightedText));
        p.drawLine(left, bottom - 2, left, top);
        p.drawLine(left, top, right - 1, top);
    }
    // The cell's own bottom and right lines, over any grid line.
    if (m_bottomRow > 0 && row > 0 && row % m_bottomRow == 0) {
        // With BottomRow 5, rows 5, 10 and 15 get the separator and row 0 never does; the test for
        // a positive value also prevents a modulo by zero. A line width of 1 gives a thickness of
        // 3, and a width of 0 still gives 2.
        const int thick = m_gridLineWidth + 2;
        p.fillRect(QRect(left, bottom - thick, r.width(), thick), m_bottomLineColor);
    } else if (m_gridLineWidth > 0) {
        p.fillRect(QRect(left, bottom - m_gridLineWidth, r.width(), m_gridLineWidth), m_lineColor);
    }
    // Drawn after the bottom line, so the line colour wins in the lower right corner, even across
    // a separator.
    if (m_gridLineWidth > 0)
        p.fillRect(QRect(right - m_gridLineWidth, top, m_gridLineWidth, r.height()), m_lineColor);

    if (fixed && m_ctl3D) {
        // Raised edges inside the cell's lines.
        p.setPen(Qt::white);
        // Stopping at right - 2 leaves a grid line of width 1 at right - 1 untouched.
        p.drawLine(left, top, right - 2, top);
        p.drawLine(left, top, left, bottom - 2);
    }
    // The final hook may draw beyond the cell's edges and over everything above; the restore
    // afterwards undoes any pen, font or clip it leaves behind.
    p.setClipping(false);
    if (OnDrawCell)
        OnDrawCell(const_cast<TCvStringGrid *>(this), col, row, r, state, p);
    p.restore();
}

} // namespace qvprint
