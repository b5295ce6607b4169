#pragma once
// The staff file's one query: every row of "emp_base_info" with the filter
// of the last search, its sort order and its current employee. Both openings
// of the staff list (员工管理 and 查询员工) show this one query, so a search,
// a sort or a row chosen in one is what the other shows too. It lives as
// long as the program, as the data module's queries do, so a list closed and
// opened again finds the query as it was left.
#include "core/Database.h"
#include <QList>
#include <QObject>
#include <QPointer>

class ListGrid;

class StaffQuery : public QObject
{
    Q_OBJECT
public:
    static StaffQuery &instance();
    static QString baseStatement(); // all columns of all rows

    // Makes the grid show the query: the current filter, sort order and
    // employee, from now on in step with every other grid bound to it.
    void bind(ListGrid *grid);
    // A new filter for every bound grid (the base statement switches it off).
    void setFilter(const QString &sql, const SqlParams &params = {});
    QString statement() const { return m_sql; }
    SqlParams parameters() const { return m_params; }
    // The employee of the current row; 0 while none is chosen.
    qint64 currentId() const { return m_currentId; }
    // Back to all rows, unsorted, nothing chosen (a new session; tests).
    void reset();

private:
    StaffQuery() = default;
    QList<ListGrid *> grids() const;
    void loaded(ListGrid *grid);
    void currentChanged(ListGrid *grid);
    void applySort(ListGrid *grid);
    void select(ListGrid *grid);

    QList<QPointer<ListGrid>> m_grids;
    QString m_sql = baseStatement();
    SqlParams m_params;
    QString m_sortField; // empty: in table order
    bool m_sortAscending = true;
    qint64 m_currentId = 0;
    bool m_applying = false;
};
