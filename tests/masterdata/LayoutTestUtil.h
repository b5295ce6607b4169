#pragma once
#include "ShellFixture.h"
#include "ui/ListGrid.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>

// A click on a grid row, the way the view reports it.
inline void clickRow(ListGrid *grid, int row)
{
    grid->setCurrentRow(row);
    const QModelIndex i = grid->view()->currentIndex();
    click([&] { emit grid->view()->clicked(i); });
}

inline void doubleClickRow(ListGrid *grid, int row)
{
    grid->setCurrentRow(row);
    const QModelIndex i = grid->view()->currentIndex();
    click([&] { emit grid->view()->clicked(i); });
    click([&] { emit grid->view()->doubleClicked(i); });
}

// Every value of one column, top to bottom.
inline QStringList columnValues(const ListGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->value(r, field).toString();
    return out;
}

// The item texts of a combo box.
inline QStringList itemTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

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
    });
}

inline qint64 addZone(const QString &name, int floors)
{
    return DM.insert("insert into dict_zone(name,floor_cnt,room_cnt) values(:n,:f,0)", {{":n", name}, {":f", floors}});
}

inline qint64 roomType(const QString &name)
{
    return DM.scalar("select id from dict_comm where cat_code='roomcat' and name=:n", {{":n", name}}).toLongLong();
}

inline qint64 addRoom(const QString &code, qint64 zone, int floor, const QString &type = QStringLiteral("双人间"))
{
    return DM.insert("insert into dict_room(code,zone_id,room_type,floor_cnt,bed_cnt,fdirection,state,remark) "
                     "values(:c,:z,:t,:f,2,'朝南',0,'')",
                     {{":c", code}, {":z", zone}, {":t", roomType(type)}, {":f", floor}});
}

inline qint64 addBed(const QString &code, qint64 room, const QString &state = QStringLiteral("空闲"))
{
    return DM.insert("insert into dict_bed(name,bed_type,room_id,price,state,remark) values(:n,'单人床',:r,800,:s,'')",
                     {{":n", code}, {":r", room}, {":s", state}});
}

inline qint64 addElder(const QString &name, qint64 bed, int instate)
{
    return DM.insert("insert into elder_base_info(contract,oldername,gender,bed_id,instate,care_people,month_fee) "
                     "values(:c,:n,1,:b,:s,'王秀兰',3000)",
                     {{":c", QStringLiteral("HT-") + name}, {":n", name}, {":b", bed}, {":s", instate}});
}
