// The entry windows of the front desk and the staff office as a person meets
// them through the main menu: each opens in the middle of the screen at its
// full size with the first field ready for typing and no text cut; the staff
// picker takes the row the mouse clicked; the lists show their longest texts whole.
#include "StaffTestUtil.h"
#include "WindowLooks.h"
#include "core/Clock.h"
#include "pickers/StaffPicker.h"
#include "staff/Consultations.h"
#include "staff/Overtime.h"
#include "staff/StaffMoves.h"
#include "staff/Visits.h"
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
// The field a person types into first.
QWidget *firstField(QWidget *dialog)
{
    if (auto *d = qobject_cast<TFrec_add *>(dialog))
        return d->Edit1;
    if (auto *d = qobject_cast<TFcall_add *>(dialog))
        return d->Edit1;
    if (auto *d = qobject_cast<TFpeople_add *>(dialog))
        return d->e_name;
    if (auto *d = qobject_cast<TFp_leaveadd *>(dialog))
        return d->e_name;
    if (auto *d = qobject_cast<TFp_overtimeadd *>(dialog))
        return d->e_name;
    return nullptr;
}

QPushButton *pickButton(QWidget *dialog)
{
    if (auto *d = qobject_cast<TFpeople_add *>(dialog))
        return d->sb_pick;
    if (auto *d = qobject_cast<TFp_leaveadd *>(dialog))
        return d->sb_pick;
    if (auto *d = qobject_cast<TFp_overtimeadd *>(dialog))
        return d->sb_pick;
    return nullptr;
}

QLineEdit *nameField(QWidget *dialog) { return qobject_cast<QLineEdit *>(firstField(dialog)); }
}

class TestStaffOfficeWindows : public HomeTest
{
    Q_OBJECT
public:
    TestStaffOfficeWindows() : HomeTest({.now = QDateTime(QDate(2026, 12, 17), QTime(9, 0)), .operatorIn = false, .freshStaffList = true}) {}

private slots:
    // Each list's add button opens its dialog centred on the screen at the
    // size its fields need, with the focus in its first field.
    void entryDialogOpensCentred_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("caption");
        QTest::newRow("consultation") << "咨询接待管理" << "接待管理" << "接待编辑";
        QTest::newRow("visit") << "来访登记" << "来访登记" << "来访管理";
        QTest::newRow("transfer") << "员工调动" << "员工调动" << "员工调动";
        QTest::newRow("departure") << "员工离职" << "员工离职" << "员工离职";
        QTest::newRow("leave and overtime") << "请假/加班管理" << "请假加班" << "请假/加班管理";
    }
    void entryDialogOpensCentred()
    {
        QFETCH(QString, menu);
        QFETCH(QString, tab);
        QFETCH(QString, caption);
        TestProgramDir dir;
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);
        click([&] { m->runMenuCaption(menu); });
        auto *list = qobject_cast<TListWindow *>(m->tabWindow(tab));
        QVERIFY(list);
        bool seen = false;
        QVERIFY(runModal([&] { click([&] { list->toolAction(ListTool::Add)->trigger(); }); },
                         [&](QWidget *d) {
                             seen = true;
                             QCOMPARE(d->windowTitle(), caption);
                             // Over its caller: centred on the window the list lives in.
                             const QPoint off = d->frameGeometry().center() - list->window()->frameGeometry().center();
                             // Within a few pixels: the dialog's last layout pass after it is
                             // placed may add a line's padding; a misplaced dialog is off by a
                             // hundred or more.
                             QVERIFY2(qAbs(off.x()) <= 6 && qAbs(off.y()) <= 6,
                                      qPrintable(QStringLiteral("centre off by %1,%2").arg(off.x()).arg(off.y())));
                             QVERIFY(d->height() >= d->sizeHint().height());
                             QVERIFY(firstField(d));
                             QCOMPARE(d->focusWidget(), firstField(d));
                             QCOMPARE(looks::cutTexts(d), QStringList());
                             d->close();
                         }));
        QVERIFY(seen);
    }

    // A row clicked with the mouse is the employee handed over, in every
    // dialog that picks one.
    void pickerTakesTheClickedRow_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("tab");
        QTest::newRow("transfer") << "员工调动" << "员工调动";
        QTest::newRow("departure") << "员工离职" << "员工离职";
        QTest::newRow("leave and overtime") << "请假/加班管理" << "请假加班";
    }
    void pickerTakesTheClickedRow()
    {
        QFETCH(QString, menu);
        QFETCH(QString, tab);
        TestProgramDir dir;
        Staff s;
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        click([&] { m->runMenuCaption(menu); });
        auto *list = qobject_cast<TListWindow *>(m->tabWindow(tab));
        QVERIFY(list);
        QString handed;
        QVERIFY(runModal([&] { click([&] { list->toolAction(ListTool::Add)->trigger(); }); },
                         [&](QWidget *d) {
                             QVERIFY(pickButton(d));
                             QVERIFY(runModal<TFpeople_select>([&] { pickButton(d)->click(); },
                                              [&](TFpeople_select *p) {
                                                  // Another row is current first, as after a look around.
                                                  p->grid->setCurrentRow(0);
                                                  const int row = rowOfId(p->grid, s.nurse2);
                                                  QVERIFY(row > 0);
                                                  QTableView *v = p->grid->view();
                                                  const QRect cell = v->visualRect(v->model()->index(row, 1));
                                                  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
                                                  p->sb_ok->click();
                                                  QVERIFY(!p->isVisible());
                                              }));
                             handed = nameField(d)->text();
                             d->close();
                         }));
        QCOMPARE(handed, QStringLiteral("陈静"));
    }

    // The longest texts the front desk keeps show whole in the lists.
    void listsShowLongTextsWhole_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("tab");
        QTest::newRow("consultations") << "咨询接待管理" << "接待管理";
        QTest::newRow("visits") << "来访登记" << "来访登记";
        QTest::newRow("leave and overtime") << "请假/加班管理" << "请假加班";
        QTest::newRow("transfers") << "员工调动" << "员工调动";
        QTest::newRow("departures") << "员工离职" << "员工离职";
    }
    void listsShowLongTextsWhole()
    {
        QFETCH(QString, menu);
        QFETCH(QString, tab);
        TestProgramDir dir;
        Staff s;
        // Two telephone numbers in one field, as the dialog invites, and remarks of a sentence.
        DM.insert("insert into rec_reg(visitor,name,relation,receptionst,rec_date,purpose,introducer,head_count,telephone,"
                  "addr,remark,input_id) values('吴建平','吴德顺','儿子',:r,'2026-11-26 15:05:00',1,'社区宣传',3,"
                  "'13911005566 010-84561234','西城区金融街8号院3单元','老人行动不便，需要一楼',1)",
                  {{":r", s.doctor}});
        DM.insert("insert into rec_visit_reg(elder_id,eldername,zone_name,visit_room,visitor,id_code,telephone,head_count,"
                  "visit_date,leave_time,remark,input_id) values(1,'王秀英','颐康楼','101','王建国','11010119750312001X',"
                  "'13900001111 010-66778899',3,'2026-12-17 09:57:32','2026-12-17 11:58:04','带了家里做的点心和水果',1)");
        DM.insert("insert into emp_leave(emp_id,cause,remark,state,leave_date,resum_date) values(:e,'夜间接收新入住老人',"
                  "'院长批准，次日补休',1,'2026-12-18 18:00:00','2026-12-18 22:00:00')",
                  {{":e", s.nurse}});
        // A reason of a sentence and a half for a transfer and for a departure.
        DM.execute("update emp_base_info set movestate=1,olddept='膳食部',oldpos='厨师',update_date='2026-12-17',"
                   "movereason='护理部缺护理组长，本人申请调入，院务会同意' where id=:id",
                   {{":id", s.nurse}});
        DM.execute("update emp_base_info set dimission_date='2026-12-17',dimission_cause='试用期未满，个人原因辞职，已办完交接' "
                   "where id=:id",
                   {{":id", s.left}});
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        click([&] { m->runMenuCaption(menu); });
        auto *list = qobject_cast<TListWindow *>(m->tabWindow(tab));
        QVERIFY(list);
        QCOMPARE(list->grid()->rowCount(), 1);
        const QStringList cut = looks::cutCells(list->grid()->view());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        // And the whole row fits the main window on a 1440-pixel screen, beside a scroll bar.
        int width = 0;
        for (int c : list->grid()->visibleColumns())
            width += list->grid()->view()->columnWidth(c);
        QVERIFY2(width <= 1440 - 24, qPrintable(QString::number(width)));
    }
};

ARDVALE_TEST_MAIN(TestStaffOfficeWindows)
#include "test_office_windows.moc"
