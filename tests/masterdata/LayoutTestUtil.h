#pragma once
#include "GridHands.h"
#include "ShellFixture.h"
#include "ui/ListGrid.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>

// The list-grid hands under the names these tests use.
inline void clickRow(ListGrid *grid, int row) { clickGridRow(grid, row); }

inline void doubleClickRow(ListGrid *grid, int row)
{
    clickGridRow(grid, row);
    const QModelIndex i = grid->view()->currentIndex();
    click([&] { emit grid->view()->doubleClicked(i); });
}

inline QStringList itemTexts(const QComboBox *box) { return comboTexts(box); }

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
