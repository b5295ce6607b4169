#pragma once
#include <optional>
// The home every test builds on: buildings, rooms and beds in every state,
// residents admitted into them, a small staff, the logged-in operator, the
// stopped clock, and table snapshots to prove a save left nothing behind.
#include "GridHands.h"
#include "TestSupport.h"
#include "core/Database.h"
#include "core/Money.h"
#include "core/Session.h"
#include "pickers/ResidentPicker.h"
#include "residents/ResidentList.h"
#include "ui/ListGrid.h"
#include <QAbstractButton>
#include <QDateTime>
#include <QObject>
#include <QPushButton>
#include <QPointer>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <memory>

// The moment a test class's tests start on, and what they start with.
struct TestDay
{
    QDateTime now = QDateTime(QDate(2024, 4, 17), QTime(10, 0));
    bool operatorIn = true;      // the shipped administrator in the session
    bool ownFolder = false;      // `dir` made before and dropped after each test
    bool freshStaffList = false; // the staff list query reset
};

// A test class whose every test starts on one stopped moment, with (as
// chosen) the operator logged in, a program folder of its own in `dir`, and
// the staff list's shared query back to all rows; each test ends with the
// clock running again and no statement made to fail.
class HomeTest : public QObject
{
    Q_OBJECT
public:
    using Day = TestDay;
    explicit HomeTest(Day day = Day()) : m_day(std::move(day)) {}

protected:
    std::unique_ptr<TestProgramDir> dir;

protected slots:
    void init();
    void cleanup();

private:
    Day m_day;
};

namespace rt {

inline qint64 addZone(const QString &name, int floors)
{
    return DM.insert("insert into dict_zone(name,floor_cnt,room_cnt) values(:n,:f,0)", {{":n", name}, {":f", floors}});
}

// The id of a room type in the dictionary.
inline qint64 roomType(const QString &name)
{
    return DM.scalar("select id from dict_comm where cat_code='roomcat' and name=:n", {{":n", name}}).toLongLong();
}

// A room of two beds facing south; `type` names its room type (none: no type).
inline qint64 addRoom(const QString &code, qint64 zone, int floor, const QString &type = QString())
{
    return DM.insert("insert into dict_room(code,zone_id,room_type,floor_cnt,bed_cnt,fdirection,state,remark) "
                     "values(:c,:z,:t,:f,2,'朝南',0,'')",
                     {{":c", code}, {":z", zone}, {":t", type.isEmpty() ? 0 : roomType(type)}, {":f", floor}});
}

inline qint64 addBed(const QString &code, qint64 room, const QString &state = QStringLiteral("空闲"),
                     const QString &type = QStringLiteral("单人床"))
{
    return DM.insert("insert into dict_bed(name,bed_type,room_id,price,state,remark) values(:n,:t,:r,800,:s,'')",
                     {{":n", code}, {":t", type}, {":r", room}, {":s", state}});
}

inline qint64 addElder(const QString &name, const QString &contract, qint64 bed, int instate,
                       const QString &inDate = QStringLiteral("2024-01-05"), const QString &carePeople = QStringLiteral("王秀兰"))
{
    return DM.insert("insert into elder_base_info(contract,oldername,gender,birth_date,bed_id,instate,care_people,"
                     "month_fee,in_date,care_level) values(:c,:n,0,'1940-01-01',:b,:s,:p,2000,:d,'一级护理')",
                     {{":c", contract}, {":n", name}, {":b", bed}, {":s", instate}, {":p", carePeople}, {":d", inDate}});
}

// A resident known by name alone (contract "HT-" and the name): a woman cared
// for by 王秀兰 at 3000 a month, as the building and bed lists show her.
inline qint64 addElder(const QString &name, qint64 bed, int instate)
{
    return DM.insert("insert into elder_base_info(contract,oldername,gender,bed_id,instate,care_people,month_fee) "
                     "values(:c,:n,1,:b,:s,'王秀兰',3000)",
                     {{":c", QStringLiteral("HT-") + name}, {":n", name}, {":b", bed}, {":s", instate}});
}

inline QString bedState(qint64 bed)
{
    return DM.scalar("select state from dict_bed where id=:b", {{":b", bed}}).toString();
}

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
        out << QStringLiteral("== ") + t;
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
        bedFree = addBed(QStringLiteral("A1"), roomA101);
        bedUsed = addBed(QStringLiteral("A2"), roomA101, QStringLiteral("使用"));
        bedTrial = addBed(QStringLiteral("A3"), roomA201, QStringLiteral("试住"), QStringLiteral("双人床"));
        bedReserved = addBed(QStringLiteral("A4"), roomA201, QStringLiteral("预约"));
        bedLeave = addBed(QStringLiteral("A5"), roomA201, QStringLiteral("请假"));
        bedB = addBed(QStringLiteral("B1"), roomB101);
    }
    // The resident most tests start from: 李入住, contract HT-2, living in bed A2.
    qint64 admitLi() const { return addElder(QStringLiteral("李入住"), "HT-2", bedUsed, 1); }
};

// One fee item of a resident, outstanding unless `flag` says otherwise.
inline qint64 addItem(qint64 elder, int type, const QString &item, qint64 fen, const QVariant &flag = QVariant(),
                      const QString &start = QString(), const QString &name = QStringLiteral("李入住"))
{
    return DM.insert("insert into elder_handin_fee(elder_id,elder_name,con_code,fee_type,fee_item,fee_sum,hand_flag,"
                     "start_date,end_date,cycle_fee,remark,input_id) values(:e,:n,'HT-2',:t,:i,:s,:f,:sd,null,0,'',1)",
                     {{":e", elder}, {":n", name}, {":t", type}, {":i", item}, {":s", Money::fromFen(fen).toSql()},
                      {":f", flag}, {":sd", start.isEmpty() ? QVariant() : QVariant(start)}});
}

// A resident admitted on 30 March 2024 at 2000 a month, with one item of
// each kind (the month undecided), and a neighbour with an item of his own.
struct Payer
{
    qint64 elder, other;
    qint64 month, deposit, goods, phase, special;
    Payer()
    {
        elder = addElder(QStringLiteral("李入住"), "HT-2", 9999, 1, "2024-03-30");
        other = addElder(QStringLiteral("张邻居"), "HT-9", 9998, 1, "2024-01-05");
        month = addItem(elder, 0, QStringLiteral("入住月费用"), 12903, QVariant(), QStringLiteral("2024-03-30"));
        deposit = addItem(elder, 1, QStringLiteral("押金"), 100000);
        goods = addItem(elder, 1, QStringLiteral("生活用品"), 12050);
        phase = addItem(elder, 3, QStringLiteral("阶段护理"), 30000, QVariant(), QStringLiteral("2024-03-30"));
        special = addItem(elder, 2, QStringLiteral("鼻饲"), 8000);
        addItem(other, 1, QStringLiteral("押金"), 100000, QVariant(), QString(), QStringLiteral("张邻居"));
    }
};

using ::columnValues;
using ::rowWhere;

// Every operator-log row, in order, as "menu:content".
inline QStringList logContents()
{
    QStringList out;
    for (const QSqlRecord &r : DM.rows("select op_menu,content from sys_op_log order by id"))
        out << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
    return out;
}

// Chooses the resident with this id in the resident picker `button` opens,
// as the operator does (a row, "确定"); with `asked`, the caller must have
// asked the picker for just that.
inline void chooseResident(QAbstractButton *button, qint64 id, std::optional<ResidentNeeds> asked = std::nullopt)
{
    QVERIFY(runModal<TFelder_select>([&] { button->click(); },
                                     [&](TFelder_select *p) {
                                         if (asked)
                                             QVERIFY(p->needs == *asked);
                                         const int r = rowWhere(p->grid, "id", id);
                                         QVERIFY(r >= 0);
                                         clickGridRow(p->grid, r);
                                         p->sb_ok->click();
                                     }));
}

// The resident list, the resident chosen, `action` from its records menu:
// the window the registration opens over the list, as its child.
template <class W> struct FromResidentList
{
    TFolder_manage list;
    QPointer<W> w;
    FromResidentList(qint64 elder, const QString &action)
    {
        const int row = rowWhere(list.grid(), "id", elder);
        if (row < 0)
            return;
        clickGridRow(list.grid(), row);
        click([&] { list.menuAction(action)->trigger(); });
        const auto opened = list.findChildren<W *>();
        w = opened.isEmpty() ? nullptr : opened.last();
    }
    ~FromResidentList() { delete w.data(); }
};

// A program folder of its own with the home, 李入住 admitted into bed A2,
// and the boxes read.
struct LiAtHome
{
    TestProgramDir dir;
    Home h;
    qint64 elder = h.admitLi();
    MessageLog log;
};

// The same, with `action` taken on her from the resident list's records menu.
template <class W> struct LiOpened : LiAtHome, FromResidentList<W>
{
    explicit LiOpened(const QString &action) : FromResidentList<W>(elder, action) {}
};

} // namespace rt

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
