#include "GridList.h"

namespace qvprint {

TTextGrid::TTextGrid(int rowCount, int colCount)
{
    SetSize(rowCount, colCount);
}

void TTextGrid::SetSize(int rowCount, int colCount)
{
    m_rows = qMax(0, rowCount);
    m_cols = qMax(0, colCount);
    m_cells.resize(m_rows);
    for (QStringList &row : m_cells)
        row.resize(m_cols);
}

QString TTextGrid::Cells(int col, int row) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return QString();
    return m_cells.at(row).at(col);
}

void TTextGrid::SetCells(int col, int row, const QString &value)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return;
    m_cells[row][col] = value;
}

TTextGrid &TGridList::Add(const QString &name, int rowCount, int colCount)
{
    TGridRec rec{name, std::make_shared<TTextGrid>(rowCount, colCount)};
    m_grids.append(rec);
    return *rec.Grid;
}

QStringList TGridList::Names() const
{
    QStringList names;
    for (const TGridRec &rec : m_grids)
        names << rec.Name;
    return names;
}

TTextGrid *TGridList::FindGrid(const QString &name) const
{
    for (const TGridRec &rec : m_grids) {
        if (rec.Name == name)
            return rec.Grid.get();
    }
    return nullptr;
}

int ColumnIndex(const TTextGrid &grid, const QString &columnName)
{
    for (int c = 0; c < grid.ColCount(); ++c) {
        if (grid.Cells(c, 0) == columnName)
            return c;
    }
    return -1;
}

QString CellByName(const TTextGrid &grid, const QString &columnName, int row)
{
    const int c = ColumnIndex(grid, columnName);
    return c < 0 ? QString() : grid.Cells(c, row);
}

} // namespace qvprint
