#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTableWidget>

#include <functional>

namespace qvprint {

enum TGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TGridOption {
    goFixedVertLine = 0x1,
    goFixedHorzLine = 0x2,
    goVertLine = 0x4,
    goHorzLine = 0x8,
    goRangeSelect = 0x10,
    goRowSelect = 0x20,
    goEditing = 0x40,
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)

class TCvStringGrid;

using TGridColorEvent = std::function<void(TCvStringGrid *sender, int aRow, int aCol, TGridDrawState aState,
                                           QBrush &aBrush, QFont &aFont, QColor &aFontColor)>;
using TGridAlignEvent = std::function<void(TCvStringGrid *sender, int aRow, int aCol, TAlignment &aAlignment)>;
using TDrawCellEvent = std::function<void(TCvStringGrid *sender, int aCol, int aRow, const QRect &rect,
                                          TGridDrawState aState, QPainter &painter)>;

// The library's own string grid: a grid of texts addressed by column and
// row, whose first FixedRows rows and FixedCols columns are fixed (headers),
// with its own line and highlight colours, a thick separator line every
// BottomRow rows, header texts given as lists, a default alignment with a
// per-cell hook, a per-cell colour hook and per-column number formats that
// apply to every value stored in a cell.
class TCvStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TCvStringGrid(QWidget *parent = nullptr);
    ~TCvStringGrid() override;

    int ColCount() const { return columnCount(); }
    void SetColCount(int v) { setColumnCount(qMax(0, v)); }
    int RowCount() const { return rowCount(); }
    void SetRowCount(int v) { setRowCount(qMax(0, v)); }
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int v);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int v);
    bool IsFixedCell(int col, int row) const { return row < m_fixedRows || col < m_fixedCols; }

    // Cell texts. Every write, by the program, the in-place editor or the
    // row and column lists, goes through StoreCell's formatting.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &value);
    QStringList Rows(int row) const;
    void SetRows(int row, const QStringList &texts);
    QStringList Cols(int col) const;
    void SetCols(int col, const QStringList &texts);
    // The text a value is stored as in that cell.
    QString StoredText(int col, int row, const QString &value) const;

    int Col() const { return currentColumn(); }
    void SetCol(int v) { setCurrentCell(currentRow() < 0 ? 0 : currentRow(), v); }
    int Row() const { return currentRow(); }
    void SetRow(int v) { setCurrentCell(v, currentColumn() < 0 ? 0 : currentColumn()); }

    int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int width) { setColumnWidth(col, width); }
    int RowHeights(int row) const { return rowHeight(row); }
    void SetRowHeights(int row, int height) { setRowHeight(row, height); }
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);

    // The rectangle of a cell in client (viewport) coordinates.
    QRect CellRect(int col, int row) const;

    QColor LineColor() const { return m_lineColor; }
    void SetLineColor(const QColor &c) { m_lineColor = c; }
    QColor BottomLineColor() const { return m_bottomLineColor; }
    void SetBottomLineColor(const QColor &c) { m_bottomLineColor = c; }
    QColor ReverseLineColor() const { return m_reverseLineColor; }
    void SetReverseLineColor(const QColor &c) { m_reverseLineColor = c; }
    QColor HighLightBackColor() const { return m_highLightBackColor; }
    void SetHighLightBackColor(const QColor &c) { m_highLightBackColor = c; }
    QColor HighLightTextColor() const { return m_highLightTextColor; }
    void SetHighLightTextColor(const QColor &c) { m_highLightTextColor = c; }
    int BottomRow() const { return m_bottomRow; }
    void SetBottomRow(int v) { m_bottomRow = v; }
    // Colour of the grid lines of the non-fixed area: LineColor, or
    // ReverseLineColor when the background has the line colour.
    QColor GridLineColor() const;

    QColor Color() const { return m_color; }
    void SetColor(const QColor &c);
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor &c);
    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int v);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool v);
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void SetDefaultDrawing(bool v);
    TGridOptions Options() const { return m_options; }
    void SetOptions(TGridOptions v);

    QStringList HCol() const { return m_hCol; }
    void SetHCol(const QStringList &v);
    QStringList HRow() const { return m_hRow; }
    void SetHRow(const QStringList &v);
    QStringList ColProperty() const { return m_colProperty; }
    void SetColProperty(const QStringList &v);
    bool Grid3D() const { return m_grid3D; }
    void SetGrid3D(bool v);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment v);

    TGridColorEvent OnGetCellColor;
    TGridAlignEvent OnGetAlignment;
    TDrawCellEvent OnDrawCell;

    // The drawing state of a cell as its paint sees it.
    TGridDrawState CellState(int col, int row) const;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    class Delegate;
    friend class Delegate;
    void paintCell(QPainter &painter, const QRect &rect, int col, int row) const;

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    QColor m_lineColor{0x00, 0x80, 0x00};
    QColor m_bottomLineColor{0x00, 0x80, 0x00};
    QColor m_reverseLineColor{0xFF, 0x00, 0x00};
    QColor m_highLightBackColor;
    QColor m_highLightTextColor;
    int m_bottomRow = 0;
    QColor m_color;
    QColor m_fixedColor;
    int m_gridLineWidth = 1;
    bool m_ctl3D = true;
    bool m_defaultDrawing = true;
    TGridOptions m_options = TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
    QStringList m_hCol;
    QStringList m_hRow;
    QStringList m_colProperty;
    bool m_grid3D = false;
    TAlignment m_alignment = taLeftJustify;
};

} // namespace qvprint

Q_DECLARE_OPERATORS_FOR_FLAGS(qvprint::TGridDrawState)
Q_DECLARE_OPERATORS_FOR_FLAGS(qvprint::TGridOptions)
