#pragma once
// The model over a list grid's stored rows. A title sort orders a list of row
// numbers; the rows themselves stay where they were read.
#include "ListGrid.h"
#include "ListGridStore.h"
#include "core/Money.h"
#include <QAbstractTableModel>
#include <QHash>
#include <vector>

struct ExportCell;

class ListModel : public QAbstractTableModel
{
public:
    explicit ListModel(ListGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    void setColumns(const QList<ListColumn> &cols);

    // Runs the statement and reads all its rows. The old rows stay until the
    // statement has prepared and produced its first step, so a statement in
    // error leaves them shown; then they go before the new ones take memory.
    void load(const QString &sql, const SqlParams &params);

    // Orders the rows by a column as SQLite's "order by" would, stable both
    // ways (rows that tie keep the statement's order); -1 restores that order.
    void setSort(int column, bool ascending);
    // The sorted column's title ends in "▲" or "▼".
    void setSortMarks(bool on);

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    // The stored column of a grid column and the row where a shown row is kept.
    const listgrid::StoredColumn *stored(int col) const
    {
        if (col < 0 || col >= int(m_map.size()) || m_map[size_t(col)] < 0)
            return nullptr;
        return &m_stored[size_t(m_map[size_t(col)])];
    }
    int source(int row) const { return m_order.empty() ? row : m_order[size_t(row)]; }
    bool validCell(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_columns.size(); }

    // A cell as the data module reads it: qlonglong, double, QString or
    // QByteArray, and NULL as a null text.
    QVariant raw(int row, int col) const;

    bool mapsText(int col) const { return col >= 0 && size_t(col) < m_mapped.size() && m_mapped[size_t(col)]; }

    QString text(int row, int col) const;

    // What the export writes for a cell, without a QVariant on the way.
    void exportCell(int row, int col, ExportCell &out) const;

    // A whole row of the export, with the cells of a row a few ahead asked of
    // the memory meanwhile (a sorted list reads its rows out of order).
    void exportRow(int row, const QList<int> &cols, ExportCell *out) const;

    // The total of a column as its footer shows it (numbers, and texts read as
    // numbers). Footers total amounts, so each cell counts to the fen and the
    // sum is exact, whatever the number of rows.
    Money sum(int col) const;

    QVariant data(const QModelIndex &idx, int role) const override;

    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    Qt::ItemFlags flags(const QModelIndex &idx) const override;

    void setPick(int col, const PickList &pick);

    const QList<ListColumn> &columns() const { return m_columns; }

private:
    void exportStored(int row, int r, int col, ExportCell &out) const;

    void releaseRows();

    void sortRows();

    ListGrid *m_grid;
    QList<ListColumn> m_columns;
    std::vector<listgrid::StoredColumn> m_stored;
    std::vector<int> m_map; // grid column -> stored column, -1 for none
    std::vector<int> m_order; // shown row -> stored row while sorted
    int m_rows = 0;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    bool m_sortMarks = false;
    QHash<int, QHash<QString, QString>> m_pick;
    std::vector<bool> m_mapped; // columns shown through a pick list or a format
};
