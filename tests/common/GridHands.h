#pragma once
// The hands that drive modal windows and list grids as a person does, shared
// by the staff and money tests.
#include "TestSupport.h"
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
