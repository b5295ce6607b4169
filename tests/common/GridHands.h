#pragma once
// The hands that drive list and line grids as a person does (modal windows:
// runModal and whenModal in ModalDriver.h).
#include "TestSupport.h"
#include "ui/LineGrid.h"
#include "ui/ListGrid.h"
#include "shell/WindowRegistry.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>

// The window a menu caption opens in a tab page, through its registration, shown.
template <class W> std::unique_ptr<W> openTab(const QString &caption)
{
    auto f = WindowRegistry::tabFactory(caption);
    if (!f)
        return {};
    std::unique_ptr<W> w(qobject_cast<W *>(f()));
    if (w)
        w->show();
    return w;
}

// A click on a grid row, the way the view reports it.
inline void clickGridRow(ListGrid *grid, int row)
{
    grid->setCurrentRow(row);
    const QModelIndex i = grid->view()->currentIndex();
    click([&] { emit grid->view()->clicked(i); });
}

// The titles of the columns a list grid shows, left to right.
inline QStringList visibleTitles(const ListGrid *grid)
{
    QStringList out;
    for (int c : grid->visibleColumns())
        out << grid->columns().at(c).title;
    return out;
}

// A double click on a grid row, after the click that chooses it.
inline void doubleClickGridRow(ListGrid *grid, int row)
{
    clickGridRow(grid, row);
    const QModelIndex i = grid->view()->currentIndex();
    click([&] { emit grid->view()->doubleClicked(i); });
}

// The first row whose `field` holds `value`; -1 when none does.
inline int rowWhere(const ListGrid *grid, const QString &field, const QVariant &value)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, field) == value)
            return r;
    return -1;
}

// Every value of one column, top to bottom.
inline QStringList columnValues(const ListGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->value(r, field).toString();
    return out;
}

// The same values in sorted order, for a list whose order is not the point.
inline QStringList sortedColumn(const ListGrid *grid, const QString &field)
{
    QStringList v = columnValues(grid, field);
    v.sort();
    return v;
}

inline QStringList comboTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The texts one column of a line grid shows, top to bottom.
inline QStringList shownColumn(const LineGrid *grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->text(r, column);
    return out;
}

// What an editor commits into a line grid's cell when the operator leaves it:
// the typed value, through the model as the view hands it over.
inline bool editLine(LineGrid *grid, int row, int column, const QVariant &value)
{
    return grid->model()->setData(grid->model()->index(row, column), value, Qt::EditRole);
}

// A tick box of a line grid ticked or cleared, as a click or the space bar does.
inline bool tickLine(LineGrid *grid, int row, int column, bool on)
{
    return grid->model()->setData(grid->model()->index(row, column), on ? Qt::Checked : Qt::Unchecked,
                                  Qt::CheckStateRole);
}

// Every cell of a table handed to the print job, the titles' row first.
inline QList<QStringList> tableCells(const ardvale::PrintTable &table)
{
    QList<QStringList> out;
    for (int r = 0; r < table.rows; ++r) {
        QStringList row;
        for (int c = 0; c < table.columns; ++c)
            row << table.cell(r, c);
        out << row;
    }
    return out;
}
