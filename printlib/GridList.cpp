/*
 * Holds tables of text in memory and looks them up by grid name, column name and row. Row 0 of a
 * table serves as its header, which the column lookups search, and storage for the other rows
 * appears only as text is written.
 */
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
    // Row arrays are allocated with the old column count, so the contents must go whenever the
    // size is set, even to the same size.
    m_cells.clear();
    m_cells.shrink_to_fit();
}

QString TTextGrid::Cells(int col, int row) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols || size_t(row) >= m_cells.size())
        return QString();
    const QString *cells = m_cells[size_t(row)].get();
    return cells ? cells[col] : QString();
}

void TTextGrid::SetCells(int col, int row, const QString &value)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return;
    if (size_t(row) >= m_cells.size()) {
        if (value.isEmpty())
            return; // an unwritten cell reads as empty already
        // The new slots are null pointers: writing row 500 first allocates cells for that row
        // alone.
        m_cells.resize(size_t(row) + 1);
    }
    std::unique_ptr<QString[]> &cells = m_cells[size_t(row)];
    if (!cells) {
        if (value.isEmpty())
            return;
        cells = std::make_unique<QString[]>(size_t(m_cols));
    }
    cells[col] = value;
}

TTextGrid &TGridList::Add(const QString &name, int rowCount, int colCount)
{
    TGridRec rec{name, std::make_shared<TTextGrid>(rowCount, colCount)};
    m_grids.append(rec);
    // The list holds a copy of the record sharing this grid, so the reference outlives later
    // additions but not Clear.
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
