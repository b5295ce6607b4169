/*
 * Inserts rows straight into the test database and reads tables and grids back as plain values for
 * comparison. Buildings come first, then rooms, beds and residents, since each insert needs the id
 * returned by the one before. The inserts go around the store classes, so placing a resident
 * neither changes the bed's state nor writes fees or logs, and a test can set up a bed and a
 * resident that disagree. The database must be ready before a Home is built.
 */
#pragma once
// A small home for the resident tests: buildings, rooms and beds in several
// states, fee standards, a logged-in operator and table snapshots.
#include "TestSupport.h"
#include "core/Database.h"
#include "core/Session.h"
#include "ui/ListGrid.h"
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

namespace rt {

inline qint64 addZone(const QString &name, int floors)
{
    return DM.insert("insert into dict_zone(name,floor_cnt,room_cnt) values(:n,:f,0)", {{":n", name}, {":f", floors}});
}

// The bed count is always written as 2, however many beds are added later; Home puts three beds in
// room A201.
inline qint64 addRoom(const QString &code, qint64 zone, int floor)
{
    return DM.insert("insert into dict_room(code,zone_id,room_type,floor_cnt,bed_cnt,fdirection,state,remark) "
                     "values(:c,:z,0,:f,2,'朝南',0,'')",
                     {{":c", code}, {":z", zone}, {":f", floor}});
}

inline qint64 addBed(const QString &code, qint64 room, const QString &state = QStringLiteral("空闲"),
                     const QString &type = QStringLiteral("单人床"))
{
    return DM.insert("insert into dict_bed(name,bed_type,room_id,price,state,remark) values(:n,:t,:r,800,:s,'')",
                     {{":n", code}, {":t", type}, {":r", room}, {":s", state}});
}

// The tests use instate 0 for a trial stay, 1 for an admitted resident, and 2 or 3 for one who no
// longer holds the bed.
inline qint64 addElder(const QString &name, const QString &contract, qint64 bed, int instate,
                       const QString &inDate = QStringLiteral("2024-01-05"), const QString &carePeople = QStringLiteral("王秀兰"))
{
    return DM.insert("insert into elder_base_info(contract,oldername,gender,birth_date,bed_id,instate,care_people,"
                     "month_fee,in_date,care_level) values(:c,:n,0,'1940-01-01',:b,:s,:p,2000,:d,'一级护理')",
                     {{":c", contract}, {":n", name}, {":b", bed}, {":s", instate}, {":p", carePeople}, {":d", inDate}});
}

inline QString bedState(qint64 bed)
{
    return DM.scalar("select state from dict_bed where id=:b", {{":b", bed}}).toString();
}

// Tests that check input_id expect the id 1 set here.
inline void logInOperator()
{
    Operator op;
    op.id = 1;
    op.account = QStringLiteral("admin");
    op.name = QStringLiteral("系统管理员");
    Session::begin(op);
}

// Every row of every named table, as text: equal snapshots mean equal tables.
inline QStringList snapshot(const QStringList &tables)
{
    QStringList out;
    for (const QString &t : tables) {
        // The heading keeps rows of neighbouring tables apart, so a row cannot pass for one of the
        // next table.
        out << QStringLiteral("== ") + t;
        // A table name cannot be a bound parameter, so it is put into the text; ordering by rowid
        // makes two snapshots comparable line by line.
        for (const QSqlRecord &r : DM.rows(QStringLiteral("select * from %1 order by rowid").arg(t))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// A small home: two buildings whose room codes repeat, beds in every state.
struct Home
{
    qint64 zoneA, zoneB, roomA101, roomA201, roomB101;
    qint64 bedFree, bedUsed, bedTrial, bedReserved, bedLeave, bedB;
    Home()
    {
        zoneA = addZone(QStringLiteral("颐康楼"), 3);
        zoneB = addZone(QStringLiteral("松鹤楼"), 2);
        roomA101 = addRoom(QStringLiteral("101"), zoneA, 1);
        roomA201 = addRoom(QStringLiteral("201"), zoneA, 2);
        roomB101 = addRoom(QStringLiteral("101"), zoneB, 1);
        // No resident is created here: a bed marked as used or on trial has nobody on it until a
        // test adds one.
        bedFree = addBed(QStringLiteral("A1"), roomA101);
        bedUsed = addBed(QStringLiteral("A2"), roomA101, QStringLiteral("使用"));
        bedTrial = addBed(QStringLiteral("A3"), roomA201, QStringLiteral("试住"), QStringLiteral("双人床"));
        bedReserved = addBed(QStringLiteral("A4"), roomA201, QStringLiteral("预约"));
        bedLeave = addBed(QStringLiteral("A5"), roomA201, QStringLiteral("请假"));
        bedB = addBed(QStringLiteral("B1"), roomB101);
    }
};

// Gives the first matching row, or -1 when there is none, so check the result before using it as
// an index.
inline int rowWhere(const ListGrid *g, const QString &field, const QVariant &v)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, field) == v)
            return r;
    return -1;
}

inline QStringList columnValues(const ListGrid *g, const QString &field)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->value(r, field).toString();
    return out;
}

} // namespace rt
