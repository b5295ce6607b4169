#pragma once
// The hands that drive modal windows and list grids as a person does, shared
// by the staff and money tests.
#include "TestSupport.h"
#include "ui/LineGrid.h"
#include "ui/ListGrid.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTableView>
#include <QTimer>
#include <functional>

// Runs `act` on the next modal window once it is up (a dialog shown with exec()).
inline void whenModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            whenModal(act);
            return;
        }
        click([&] { act(w); });
        // A failed check inside `act` leaves the window up: close it so the test goes on.
        if (QApplication::activeModalWidget() == w)
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
    });
}

// A click on a grid row, the way the view reports it.
inline void clickGridRow(ListGrid *grid, int row)
{
    grid->setCurrentRow(row);
    const QModelIndex i = grid->view()->currentIndex();
    click([&] { emit grid->view()->clicked(i); });
}

// Every value of one column, top to bottom.
inline QStringList columnValues(const ListGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->value(r, field).toString();
    return out;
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
