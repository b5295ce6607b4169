#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qvprint {

// A host's table of text as the library keeps it: row 0 holds the column
// names, rows 1 and following the data rows. Cells outside the table read as
// empty text; writes outside it are ignored. Rows take memory only once a
// cell of theirs (or of a later row) is written, so a table handed in with
// a large row count costs nothing until it is filled.
class TTextGrid {
public:
    TTextGrid(int rowCount = 0, int colCount = 0);

    int RowCount() const { return m_rows; }
    int ColCount() const { return m_cols; }
    void SetSize(int rowCount, int colCount);

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &value);

private:
    int m_rows = 0;
    int m_cols = 0;
    // Rows up to the last one written; a row's cells exist once one of
    // them is written.
    std::vector<std::unique_ptr<QString[]>> m_cells;
};

// One registered grid.
struct TGridRec {
    QString Name;
    std::shared_ptr<TTextGrid> Grid;
};

// The registered grids, in the order of registration.
class TGridList {
public:
    TTextGrid &Add(const QString &name, int rowCount, int colCount);
    void Clear() { m_grids.clear(); }
    int Count() const { return int(m_grids.size()); }
    const TGridRec &At(int i) const { return m_grids.at(i); }
    QStringList Names() const;

    // The first registered grid of exactly that name, or none.
    TTextGrid *FindGrid(const QString &name) const;

private:
    QList<TGridRec> m_grids;
};

// The index of the first column whose row-0 text equals the name, or -1.
int ColumnIndex(const TTextGrid &grid, const QString &columnName);
// That column's cell in the row, or empty text when the column does not exist.
QString CellByName(const TTextGrid &grid, const QString &columnName, int row);

} // namespace qvprint
