#include "StaffQuery.h"
#include "ui/ListGrid.h"
#include <QScopedValueRollback>

StaffQuery &StaffQuery::instance()
{
    static StaffQuery *q = new StaffQuery;
    return *q;
}

QString StaffQuery::baseStatement() { return QStringLiteral("select * from emp_base_info"); }

QList<ListGrid *> StaffQuery::grids() const
{
    QList<ListGrid *> out;
    for (const auto &g : m_grids)
        if (g)
            out << g.data();
    return out;
}

void StaffQuery::bind(ListGrid *grid)
{
    m_grids.removeAll(nullptr);
    m_grids << grid;
    {
        const QScopedValueRollback<bool> guard(m_applying, true);
        applySort(grid);
        grid->setStatement(m_sql, m_params);
        select(grid);
    }
    connect(grid, &ListGrid::loaded, this, [this, grid] { loaded(grid); });
    connect(grid, &ListGrid::currentRowChanged, this, [this, grid] { currentChanged(grid); });
}

void StaffQuery::setFilter(const QString &sql, const SqlParams &params)
{
    const QList<ListGrid *> all = grids();
    // The first grid runs the statement; a failure leaves every grid and the query as they were.
    if (!all.isEmpty()) {
        const QScopedValueRollback<bool> guard(m_applying, true);
        all.first()->setStatement(sql, params);
    }
    m_sql = sql;
    m_params = params;
    const QScopedValueRollback<bool> guard(m_applying, true);
    for (ListGrid *g : all) {
        if (g != all.first())
            g->setStatement(sql, params);
        select(g);
    }
}

void StaffQuery::reset()
{
    m_sql = baseStatement();
    m_params.clear();
    m_sortField.clear();
    m_sortAscending = true;
    m_currentId = 0;
}

// A title click sorts one grid; the others follow. Every reload (a refresh,
// a save announced by another window) keeps the current employee current.
void StaffQuery::loaded(ListGrid *grid)
{
    if (m_applying)
        return;
    const QScopedValueRollback<bool> guard(m_applying, true);
    const int c = grid->sortColumn();
    const QString field = c >= 0 ? grid->columns().at(c).field : QString();
    if (field != m_sortField || (c >= 0 && grid->sortAscending() != m_sortAscending)) {
        m_sortField = field;
        m_sortAscending = grid->sortAscending();
        for (ListGrid *g : grids())
            if (g != grid) {
                applySort(g);
                select(g);
            }
    }
    select(grid);
}

void StaffQuery::currentChanged(ListGrid *grid)
{
    if (m_applying)
        return;
    const int row = grid->currentRow();
    if (row < 0)
        return; // a reload clears the selection; the query keeps its employee
    const qint64 id = grid->value(row, QStringLiteral("id")).toLongLong();
    if (id == m_currentId)
        return;
    m_currentId = id;
    const QScopedValueRollback<bool> guard(m_applying, true);
    for (ListGrid *g : grids())
        if (g != grid)
            select(g);
}

// Brings a grid to the shared order with title clicks, as a user would.
void StaffQuery::applySort(ListGrid *grid)
{
    if (m_sortField.isEmpty())
        return;
    const int c = grid->columnOf(m_sortField);
    if (c < 0)
        return;
    if (grid->sortColumn() != c)
        grid->titleClicked(c);
    if (grid->sortAscending() != m_sortAscending)
        grid->titleClicked(c);
}

void StaffQuery::select(ListGrid *grid)
{
    int found = -1;
    for (int r = 0; r < grid->rowCount() && m_currentId > 0; ++r)
        if (grid->value(r, QStringLiteral("id")).toLongLong() == m_currentId) {
            found = r;
            break;
        }
    if (found >= 0 || grid->currentRow() >= 0)
        grid->setCurrentRow(found);
}
