#pragma once
#include "GridHands.h"
#include "HomeFixture.h"
#include "ShellFixture.h"
#include "ui/ListGrid.h"
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QTimer>

// The list-grid hands under the names these tests use.
inline void clickRow(ListGrid *grid, int row) { clickGridRow(grid, row); }

inline void doubleClickRow(ListGrid *grid, int row) { doubleClickGridRow(grid, row); }

inline QStringList itemTexts(const QComboBox *box) { return comboTexts(box); }

// The home fixture's builders; the rooms here are of the type "双人间" unless told.
using rt::addBed;
using rt::addElder;
using rt::addZone;
using rt::roomType;
inline qint64 addRoom(const QString &code, qint64 zone, int floor, const QString &type = QStringLiteral("双人间"))
{
    return rt::addRoom(code, zone, floor, type);
}

inline int count(const QString &table) { return DM.scalar("select count(*) from " + table).toInt(); }

// A right click on a grid row, as the view receives it.
inline void rightClickRow(ListGrid *g, int row)
{
    const QPoint at = g->view()->visualRect(g->model()->index(row, g->visibleColumns().first())).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, g->view()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(g->view()->viewport(), &e);
}

// A building with room 301 and beds YK301-1 and YK301-2.
struct Floor3
{
    qint64 zone, room, bed1, bed2;
    Floor3()
    {
        zone = addZone("颐康楼", 3);
        room = addRoom("301", zone, 3);
        bed1 = addBed("YK301-1", room);
        bed2 = addBed("YK301-2", room);
    }
};
