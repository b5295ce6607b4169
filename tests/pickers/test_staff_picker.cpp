// The staff picker: active staff only, its searches, and the hand-over to
// each of its four callers (small callers here stand in for the transfer,
// departure, leave and reception dialogs): the id and every text of the one
// row current when the operator confirms.
#include "StaffTestUtil.h"
#include "pickers/StaffPicker.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// What a caller fills from the hand-over, as each caller's table row says.
class Caller : public QDialog
{
public:
    QLineEdit *e_name = new QLineEdit(this);   // 员工姓名
    QLineEdit *e_fileno = new QLineEdit(this); // 档案编号
    QLineEdit *e_dept = new QLineEdit(this);   // 原部门 / 部门
    QLineEdit *e_pos = new QLineEdit(this);    // 原职务 / 职务
    QRadioButton *rb_regular = new QRadioButton(QStringLiteral("正式"), this);
    QRadioButton *rb_probation = new QRadioButton(QStringLiteral("试用"), this);
    QRadioButton *rb_left = new QRadioButton(QStringLiteral("离职"), this);
    QLineEdit *Edit2 = new QLineEdit(this);    // the receptionist's name
    qint64 staffId = 0;                        // the employee of a transfer, departure or entry
    qint64 receptionist_id = 0;
    // Counts emissions of staffChosen, so a test can tell a single hand-over from none or a
    // repeated one.
    int handOvers = 0;

    Caller()
    {
        // The radio buttons share this dialog as parent, which makes them exclusive: ticking one
        // clears the others. None is ticked at first, so a caller that ignores the state leaves
        // all three off.
        auto *l = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{e_name, e_fileno, e_dept, e_pos, rb_regular, rb_probation, rb_left, Edit2})
            l->addWidget(w);
    }

    // Runs the picker modally on the stack and returns once it has closed. The script that
    // operates it has to be set up with whenModal before this call, because exec() blocks until
    // the dialog ends.
    void pick(int kind)
    {
        TFpeople_select picker(this);
        // A new picker must start with no caller and nobody chosen; both are checked before the
        // kind is set.
        QCOMPARE(picker.caller_kind, 0);
        QCOMPARE(picker.chosen_staff_id, qint64(0));
        picker.caller_kind = kind;
        // Sender and receiver live in one thread, so the slot runs directly during the emission
        // and the fields are filled before exec() returns. The connection ends with the picker.
        QObject::connect(&picker, &TFpeople_select::staffChosen, this, [this, kind](const StaffChoice &c) {
            ++handOvers;
            // Reception takes just the id and the name, into fields of its own. The early return
            // leaves staffId at 0 and the other edits empty, which handOver() checks for kind 4.
            if (kind == int(StaffCallerKind::Reception)) {
                receptionist_id = c.id;
                Edit2->setText(c.name);
                return;
            }
            e_name->setText(c.name);
            e_fileno->setText(c.fileNo);
            e_dept->setText(c.deptName);
            e_pos->setText(c.posName);
            staffId = c.id;
            // Only a departure uses the state. A value that is neither Regular nor Probation ends
            // at rb_left.
            if (kind == int(StaffCallerKind::Departure))
                (c.state == int(StaffState::Regular) ? rb_regular
                 : c.state == int(StaffState::Probation) ? rb_probation : rb_left)->setChecked(true);
        });
        picker.exec();
    }
};

}

class TestStaffPicker : public QObject
{
    Q_OBJECT
private slots:
    void listsActiveStaffWithNames()
    {
        // Locals are destroyed in reverse order, so the picker goes before s and dir, on which its
        // data may depend.
        TestProgramDir dir;
        Staff s;
        TFpeople_select p;
        p.show();
        QCOMPARE(p.windowTitle(), QStringLiteral("选择员工"));
        QCOMPARE(comboTexts(p.cb_field), (QStringList{"姓名", "档案编号", "身份证号", "部门", "职务"}));
        QCOMPARE(p.sb_ok->text(), QStringLiteral("确定"));
        QCOMPARE(p.sb_back->text(), QStringLiteral("返回"));
        ListGrid *g = p.grid;
        QStringList titles = visibleTitles(g);
        QCOMPARE(titles, (QStringList{"档案编号", "姓名", "性别", "身份证号", "部门", "职务", "入职日期"}));
        // The state and the id are missing from the visible titles above, yet the grid must still
        // carry both columns: handOver() reads the id of a row from it.
        QVERIFY(g->columnOf("state") >= 0 && g->columnOf("id") >= 0);
        // The departed employee is not offered.
        QCOMPARE(sortedColumn(g, "file_no"), (QStringList{"C01", "D01", "N01", "N02"}));
        // The row is found by id, so the checks below don't depend on the order in which the grid
        // lists the staff.
        const int r = rowOfId(g, s.nurse2);
        QCOMPARE(g->text(r, g->columnOf("gender")), QStringLiteral("女"));
        QCOMPARE(g->text(r, g->columnOf("dept")), QStringLiteral("医务室"));
        QCOMPARE(g->text(r, g->columnOf("pos")), QStringLiteral("护士"));
        QCOMPARE(g->text(r, g->columnOf("entry_date")), QStringLiteral("2019-04-15"));
        // Rows count from 0, so the second row is shaded, while the third gives an invalid QColor,
        // meaning no colour of its own.
        QCOMPARE(g->rowColour(1), QColor(0xAC, 0xFD, 0xEB));
        QCOMPARE(g->rowColour(2), QColor());
    }

    void choosingAFieldFillsTheValueList()
    {
        TestProgramDir dir;
        TFpeople_select p;
        // Text left from before the choice must not survive it, or it would be searched for in the
        // wrong field.
        p.cb_value->setEditText("张");
        // The numbers passed to fieldChosen are positions in cb_field: 3 is 部门 and 4 is 职务, which
        // offer a list, while 0 is 姓名, which takes free text.
        click([&] { p.fieldChosen(3); });
        QCOMPARE(p.cb_value->currentText(), QString());
        QCOMPARE(comboTexts(p.cb_value).mid(0, 3), (QStringList{"院办公室", "护理部", "医务室"}));
        // Each entry checked here carries its dictionary id as item data, so the choice is tied to
        // the id and not just to the text shown.
        QCOMPARE(p.cb_value->itemData(2).toLongLong(), dictId("dept", "医务室"));
        click([&] { p.fieldChosen(4); });
        QCOMPARE(comboTexts(p.cb_value).first(), QStringLiteral("院长"));
        QCOMPARE(p.cb_value->itemData(0).toLongLong(), dictId("pos", "院长"));
        // Selecting an entry first gives the switch to 姓名 both a list and a current text to clear.
        p.cb_value->setCurrentIndex(1);
        click([&] { p.fieldChosen(0); });
        QCOMPARE(p.cb_value->count(), 0);
        QCOMPARE(p.cb_value->currentText(), QString());
    }

    void search_data()
    {
        QTest::addColumn<int>("field"); // -1: none
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("files");
        const QStringList active{"C01", "D01", "N01", "N02"};
        // Without a field the value is ignored: 秀 alone would fit one name, but all four active
        // employees stay listed.
        QTest::newRow("no field") << -1 << "秀" << active;
        QTest::newRow("姓名 part") << 0 << "秀" << QStringList{"N01"};
        QTest::newRow("姓名 trimmed") << 0 << " 陈 " << QStringList{"N02"};
        QTest::newRow("姓名 empty: all active") << 0 << "" << active;
        QTest::newRow("姓名 of the departed") << 0 << "吴晓东" << QStringList{};
        // In an SQL LIKE pattern a bare underscore stands for any one character, so an unescaped
        // search would list all four active employees instead of none.
        QTest::newRow("姓名 underscore is literal") << 0 << "_" << QStringList{};
        QTest::newRow("档案编号") << 1 << "N0" << QStringList{"N01", "N02"};
        QTest::newRow("身份证号") << 2 << "4101" << QStringList{"N02"};
        QTest::newRow("部门") << 3 << "医务室" << QStringList{"D01", "N02"};
        QTest::newRow("部门 empty: all active") << 3 << "" << active;
        QTest::newRow("部门 of the departed only") << 3 << "财务部" << QStringList{};
        QTest::newRow("职务") << 4 << "护理员" << QStringList{"C01"};
        QTest::newRow("职务 empty: all active") << 4 << "" << active;
    }
    void search()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QStringList, files);
        TestProgramDir dir;
        Staff s;
        TFpeople_select p;
        // The field has to be chosen before the value is entered, since fieldChosen() clears the
        // value. Field -1 skips the call and leaves the picker as it opened.
        if (field >= 0)
            click([&] { p.fieldChosen(field); });
        // A value found in the list is selected, so its item data goes with it; anything else is
        // typed as free text. After field 3, 医务室 is selected at index 2, whereas 秀 after field 0
        // is typed.
        const int i = p.cb_value->findText(value);
        if (i >= 0)
            p.cb_value->setCurrentIndex(i);
        else
            p.cb_value->setEditText(value);
        click([&] { p.sb_search->click(); });
        // The file numbers are compared sorted, so the expected lists must be in ascending order
        // and the order of the rows is not tested.
        QCOMPARE(sortedColumn(p.grid, "file_no"), files);
    }

    void handOver_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");      // the row chosen
        QTest::addColumn<QStringList>("texts"); // name, file number, department, position, receptionist
        QTest::addColumn<QString>("radio");     // the departure's state radio ticked
        QTest::newRow("1 transfer") << 1 << "N02" << QStringList{"陈静", "N02", "医务室", "护士", ""} << "";
        QTest::newRow("2 departure, regular") << 2 << "D01" << QStringList{"李慧敏", "D01", "医务室", "医生", ""} << "正式";
        QTest::newRow("2 departure, probation") << 2 << "C01" << QStringList{"赵海", "C01", "护理部", "护理员", ""} << "试用";
        QTest::newRow("3 leave or overtime") << 3 << "N01" << QStringList{"王秀兰", "N01", "护理部", "护士长", ""} << "";
        // The first four texts stay empty because Caller puts a receptionist's name into Edit2
        // alone.
        QTest::newRow("4 reception") << 4 << "C01" << QStringList{"", "", "", "", "赵海"} << "";
    }
    void handOver()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        QFETCH(QString, radio);
        TestProgramDir dir;
        Staff s;
        Caller caller;
        qint64 expectedId = 0;
        bool closed = false;
        // The script runs inside exec(), while pick() below is still blocked. A check that fails
        // in it leaves only the lambda, so closed stays false and the test also stops at
        // QVERIFY(closed).
        whenModal<TFpeople_select>([&](TFpeople_select *p) {
            QVERIFY(p);
            QCOMPARE(p->caller_kind, kind);
            // The index is used as a grid row, so it must come from the column in display order; a
            // sorted copy could point at another employee.
            const int row = columnValues(p->grid, "file_no").indexOf(file);
            expectedId = p->grid->value(row, "id").toLongLong();
            clickGridRow(p->grid, row);
            QCOMPARE(p->chosen_staff_id, expectedId);
            p->sb_ok->click();
            closed = !p->isVisible();
            // The hand-over also resets the chosen id, so a confirmed choice does not linger in
            // the picker.
            QCOMPARE(p->chosen_staff_id, qint64(0));
        });
        caller.pick(kind);
        QVERIFY(closed);
        QCOMPARE(caller.handOvers, 1);
        QCOMPARE((QStringList{caller.e_name->text(), caller.e_fileno->text(), caller.e_dept->text(), caller.e_pos->text(),
                              caller.Edit2->text()}),
                 texts);
        // The same id must arrive in a different field for reception, and staffId must remain
        // untouched.
        if (kind == 4) {
            QCOMPARE(caller.receptionist_id, expectedId);
            QCOMPARE(caller.staffId, qint64(0));
        } else {
            QCOMPARE(caller.staffId, expectedId);
        }
        // For kinds other than departure radio is empty, so both comparisons expect an unticked
        // button. The departed button can never be right here, as the picker lists active staff
        // only.
        QCOMPARE(caller.rb_regular->isChecked(), radio == "正式");
        QCOMPARE(caller.rb_probation->isChecked(), radio == "试用");
        QVERIFY(!caller.rb_left->isChecked());
    }

    void unknownCallerOrNoRowHandsNothingOver_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("clickRow");
        QTest::newRow("no row clicked yet") << 1 << false;
        // The kinds handed over are 1 to 4; 0 is the picker's initial value and 5 lies just past
        // the end. Both cases click a row, so the kind alone must stop the hand-over.
        QTest::newRow("caller kind 0") << 0 << true;
        QTest::newRow("caller kind 5") << 5 << true;
    }
    void unknownCallerOrNoRowHandsNothingOver()
    {
        QFETCH(int, kind);
        QFETCH(bool, clickRow);
        TestProgramDir dir;
        Staff s;
        Caller caller;
        bool stayedOpen = false;
        whenModal<TFpeople_select>([&](TFpeople_select *p) {
            if (clickRow)
                clickGridRow(p->grid, 0);
            p->sb_ok->click();
            stayedOpen = p->isVisible();
            // OK has left the dialog open, so the script has to close it, or exec() would never
            // return to pick().
            p->sb_back->click();
        });
        caller.pick(kind);
        QVERIFY(stayedOpen);
        QCOMPARE(caller.handOvers, 0);
        QCOMPARE(caller.e_name->text(), QString());
    }

    void handsOverTheRowCurrentNow()
    {
        TestProgramDir dir;
        Staff s;
        Caller caller;
        whenModal<TFpeople_select>([&](TFpeople_select *p) {
            // Clicked one row, then moved to the next with the keys: the row now current goes, whole.
            clickGridRow(p->grid, 0);
            p->grid->view()->setFocus();
            QTest::keyClick(p->grid->view(), Qt::Key_Down);
            QCOMPARE(p->grid->currentRow(), 1);
            // The chosen id must follow the keyboard as well as the mouse.
            QCOMPARE(p->chosen_staff_id, p->grid->value(1, "id").toLongLong());
            p->sb_ok->click();
        });
        caller.pick(1);
        QCOMPARE(caller.handOvers, 1);
        // The expected texts are looked up by the id that was handed over. A picker that mixed the
        // id of the current row with the texts of the clicked one would fail here.
        const QString file = DM.scalar("select file_no from emp_base_info where id=:id", {{":id", caller.staffId}}).toString();
        QCOMPARE(caller.e_fileno->text(), file);
        QCOMPARE(caller.e_name->text(),
                 DM.scalar("select name from emp_base_info where id=:id", {{":id", caller.staffId}}).toString());

        // A row clicked before a new search is gone with it: nothing is handed over.
        Caller second;
        bool stayedOpen = false;
        whenModal<TFpeople_select>([&](TFpeople_select *p) {
            clickGridRow(p->grid, 0);
            click([&] { p->fieldChosen(0); });
            p->cb_value->setEditText("陈");
            p->sb_search->click();
            // The search finds an employee, but a row listed is not a row chosen: the id drops to
            // 0 and OK does nothing until a row is picked again.
            QCOMPARE(p->chosen_staff_id, qint64(0));
            p->sb_ok->click();
            stayedOpen = p->isVisible();
            // A double-click on the row found hands it over.
            doubleClickGridRow(p->grid, 0);
        });
        second.pick(3);
        QVERIFY(stayedOpen);
        QCOMPARE(second.handOvers, 1);
        QCOMPARE(second.staffId, s.nurse2);
        QCOMPARE(second.e_name->text(), QStringLiteral("陈静"));
    }

    void backHandsNothingOver()
    {
        TestProgramDir dir;
        Staff s;
        Caller caller;
        whenModal<TFpeople_select>([&](TFpeople_select *p) {
            clickGridRow(p->grid, 0);
            p->sb_back->click();
        });
        caller.pick(2);
        QCOMPARE(caller.handOvers, 0);
        QCOMPARE(caller.staffId, qint64(0));
        // The helper for callers returns nothing as well.
        whenModal<TFpeople_select>([&](TFpeople_select *p) { p->sb_back->click(); });
        // choose() runs a picker of its own and returns an optional, so backing out is told apart
        // from a choice by the missing value.
        QVERIFY(!TFpeople_select::choose(StaffCallerKind::Transfer, &caller).has_value());
        whenModal<TFpeople_select>([&](TFpeople_select *p) {
            clickGridRow(p->grid, rowOfId(p->grid, s.trainee));
            p->sb_ok->click();
        });
        const auto c = TFpeople_select::choose(StaffCallerKind::Departure, &caller);
        QVERIFY(c.has_value());
        QCOMPARE(c->id, s.trainee);
        QCOMPARE(c->state, int(StaffState::Probation));
        // The department's id is checked here because Caller keeps only its name.
        QCOMPARE(c->deptId, dictId("dept", "护理部"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
ARDVALE_TEST_MAIN(TestStaffPicker)
#include "test_staff_picker.moc"
