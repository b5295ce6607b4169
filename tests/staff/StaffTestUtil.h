#pragma once
// A small staff for the staff tests, and the hands that drive modal windows and grids.
#include "GridHands.h"
#include "ListTestUtil.h"
#include "ShellFixture.h"
#include "core/Database.h"
#include "staff/StaffQuery.h"
#include "ui/ListGrid.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>

inline qint64 dictId(const QString &category, const QString &name)
{
    return DM.scalar(QStringLiteral("select id from dict_comm where cat_code=:c and name=:n"), {{":c", category}, {":n", name}})
        .toLongLong();
}

struct Employee
{
    QString fileNo;
    QString name;
    int gender = 0;
    QString dept = QStringLiteral("护理部");
    QString pos = QStringLiteral("护理员");
    int state = 0;
    int category = 2;
    QString birth = QStringLiteral("1980-01-01");
    QString entry = QStringLiteral("2020-01-01");
    QString idNo;
    QString edu = QStringLiteral("大专");
    int marriage = 1;
    QString tel;
};

inline qint64 addEmployee(const Employee &e)
{
    return DM.insert(
        QStringLiteral("insert into emp_base_info(file_no,name,gender,dept,pos,state,tend_flag,birth_date,entry_date,id_no,"
                       "edu,marriage,tel,health,political_status) values(:f,:n,:g,:d,:p,:s,:t,:b,:e,:i,:edu,:m,:tel,:h,:ps)"),
        {{":f", e.fileNo}, {":n", e.name}, {":g", e.gender}, {":d", dictId("dept", e.dept)}, {":p", dictId("pos", e.pos)},
         {":s", e.state}, {":t", e.category}, {":b", e.birth}, {":e", e.entry}, {":i", e.idNo}, {":edu", e.edu},
         {":m", e.marriage}, {":tel", e.tel}, {":h", dictId("health", "健康")},
         {":ps", dictId("politicalstatus", "群众")}});
}

// Five employees: a doctor, two nurses, a caregiver on probation and one who left.
struct Staff
{
    qint64 doctor, nurse, nurse2, trainee, left;
    Staff()
    {
        doctor = addEmployee({"D01", "李慧敏", 1, "医务室", "医生", 0, 1, "1979-09-21", "2015-03-16", "130102197909210048", "本科", 1, "13800000001"});
        nurse = addEmployee({"N01", "王秀兰", 1, "护理部", "护士长", 0, 1, "1985-01-08", "2016-08-01", "210103198501080025", "大专", 1, "13800000002"});
        nurse2 = addEmployee({"N02", "陈静", 1, "医务室", "护士", 0, 1, "1993-06-30", "2019-04-15", "410105199306300027", "大专", 0, "13800000003"});
        trainee = addEmployee({"C01", "赵海", 0, "护理部", "护理员", 1, 2, "1996-12-05", "2026-11-02", "510104199612050012", "中专", 0, "13900000004"});
        left = addEmployee({"X01", "吴晓东", 0, "财务部", "会计", 2, 0, "1983-07-27", "2013-02-25", "320102198307270019", "本科", 1, "13900000005"});
    }
};

inline int rowOfId(const ListGrid *g, qint64 id)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, "id").toLongLong() == id)
            return r;
    return -1;
}

inline QStringList sortedColumn(const ListGrid *g, const QString &field)
{
    QStringList v = columnValues(g, field);
    v.sort();
    return v;
}

inline void doubleClickGridRow(ListGrid *grid, int row)
{
    clickGridRow(grid, row);
    const QModelIndex i = grid->view()->currentIndex();
    click([&] { emit grid->view()->doubleClicked(i); });
}

