#pragma once
#include "ShellFixture.h"
#include "shell/WindowRegistry.h"
#include <QApplication>
#include "ui/ListGrid.h"
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

// The kept dialog of a menu item, built the way the menu builds it, and shown.
template <class T> T *openMenuDialog(const QString &caption)
{
    T *w = qobject_cast<T *>(WindowRegistry::modalInstance(caption));
    if (w) {
        w->show();
        QCoreApplication::processEvents();
    }
    return w;
}

// The texts a grid column shows, top to bottom.
inline QStringList gridColumn(const ListGrid *grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->text(r, column);
    return out;
}

inline QString gridTitle(const ListGrid *grid, int column)
{
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

// A mouse click on a cell of a grid, as a person makes it (the first visible column unless told).
inline void clickCell(ListGrid *grid, int row, int column = -1)
{
    QTableView *v = grid->view();
    if (column < 0)
        column = grid->visibleColumns().value(0, 0);
    const QModelIndex i = grid->model()->index(row, column);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}

// Chooses a list entry by its text, as a click on it does.
inline void chooseListItem(QTreeWidget *list, const QString &text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == text) {
            list->setCurrentItem(list->topLevelItem(i));
            return;
        }
    QFAIL(qPrintable(QStringLiteral("not listed: ") + text));
}
