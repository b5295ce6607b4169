/*
 * Lists employees who were transferred or have left, and edits those records in two dialogs. Both
 * lists run on one base class that takes a Shape with the statement, the date column and the grid
 * columns, and both are views of the staff table, so there are no separate move rows. A dialog
 * works in one of two modes: new, where the picker supplies chosen_id, or changing, where a load
 * function sets edit_flag and row_id first. Saving checks the fields, hands the values to
 * StaffMoveStore and closes the dialog only when the store reports success.
 */
#include "StaffMoves.h"
#include "OfficeForms.h"
#include "StaffMoveStore.h"
#include "StaffStore.h"
#include "codes/ReadRules.h"
#include "codes/StaffCodes.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "pickers/StaffPicker.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "ui/SearchPanel.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace OfficeForms;

namespace {
// The employee rows of each dialog, as the picker and the checks see them.
EmployeeRows employeeOf(const TFpeople_add *d) { return {d->e_name, d->sb_pick, d->e_fileno, d->e_olddept, d->e_oldpos}; }
// Filled by position: this dialog's e_dept and e_pos take the places that e_olddept and e_oldpos
// have in the transfer dialog, so the shared picking and checking code serves both.
EmployeeRows employeeOf(const TFp_leaveadd *d) { return {d->e_name, d->sb_pick, d->e_fileno, d->e_dept, d->e_pos}; }

// Selects on the movestate=1 that transfer() and changeTransfer() write. The aliases newpos and
// newdept separate the current dictionary ids from oldpos and olddept, which already hold names.
const QString kTransfers = QStringLiteral(
    "select id,file_no,name,gender,oldpos,olddept,movestate,pos as newpos,dept as newdept,movereason,"
    "update_date as movedate from emp_base_info where movestate=1");
const QString kDepartures = QStringLiteral(
    "select id,file_no,name,gender,pos,dept,dimission_date,dimission_cause from emp_base_info where state=2");
const QString kDeleteQuestion = QStringLiteral("确定要删除员工资料吗?");
}

// ---------------------------------------------------------------- the lists

TStaffMoveList::TStaffMoveList(const Shape &shape, QWidget *parent)
    : TListWindow(parent), m_statement(shape.statement), m_dateColumn(shape.dateColumn)
{
    setWindowTitle(shape.title);
    addStandardTools(shape.addCaption);
    // Hands back the date range and also sets sb_find through the pointer, so it has to run before
    // sb_find is connected below.
    range = dateSearch(this, shape.dateLabel, &sb_find);
    QList<ListColumn> c;
    c << listColumn("id", u"id", 40);
    // last() is the id column only while the shape's columns are not yet appended. The column
    // stays hidden but is needed: modifyRecord() finds the employee through it.
    c.last().visible = false;
    c << shape.columns;
    grid()->setColumns(c);
    grid()->setPickList(QStringLiteral("gender"), pickListOfPositions(StaffCodes::genderTexts()));
    // Only the id columns get a dictionary. In the transfers list that is newpos and newdept; the
    // old names are plain text and need no translation.
    grid()->setPickList(shape.posField, dictionary(QStringLiteral("pos")));
    grid()->setPickList(shape.deptField, dictionary(QStringLiteral("dept")));
    for (const auto &[field, pick] : shape.morePickLists)
        grid()->setPickList(field, pick);
    setExportName(shape.exportName);
    // The question is the same for whichever row is current, hence the ignored argument.
    setDelete([](int) { return kDeleteQuestion; }, StaffStore::remove);
    watchTable(StaffStore::Table);
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    // The bare statement carries no day condition, so the list opens with all employees of its
    // kind until find() narrows it.
    grid()->setStatement(m_statement);
}

// Starts from the stored m_statement, not from what the grid shows now, so a second search
// replaces the first range instead of narrowing it further.
void TStaffMoveList::find() { searchByDays(grid(), m_statement, m_dateColumn, range); }

// ---------------------------------------------------------------- transfers

TFpeople_remove::TFpeople_remove(QWidget *parent)
    : TStaffMoveList({.title = QStringLiteral("员工调动"),
                      .addCaption = QStringLiteral("调动"),
                      .dateLabel = QStringLiteral("调动日期"),
                      .statement = kTransfers,
                      .dateColumn = QStringLiteral("update_date"),
                      .exportName = QStringLiteral("员工调动情况表"),
                      .columns = {listColumn("file_no", u"档案编号", 80), listColumn("name", u"姓名", 80),
                                  listColumn("gender", u"性别", 40), listColumn("oldpos", u"原职务", 90),
                                  listColumn("olddept", u"原部门", 90), listColumn("movestate", u"是否调动", 70),
                                  listColumn("newpos", u"现任职务", 90), listColumn("newdept", u"调往部门", 90),
                                  listColumn("movereason", u"调动原因", 320), listColumn("movedate", u"调动日期", 90)},
                      .posField = QStringLiteral("newpos"),
                      .deptField = QStringLiteral("newdept"),
                      .morePickLists = {{QStringLiteral("movestate"), {{0, QStringLiteral("否")}, {1, QStringLiteral("调动")}}}}},
                     parent)
{
}

// The result of exec() is not needed: the list watches the staff table, which the store's commit
// announces.
void TFpeople_remove::addRecord()
{
    TFpeople_add dlg(this);
    dlg.exec();
}

// Reads the hidden "id" column of the current row and passes it to loadTransfer(), which switches
// the dialog to changing mode before it is shown.
void TFpeople_remove::modifyRecord() { openCurrent<TFpeople_add>(this, QStringLiteral("id"), &TFpeople_add::loadTransfer); }

TFpeople_add::TFpeople_add(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("员工调动"));
    // Creates the employee widgets behind the member pointers, so employeeOf(this) can be used
    // only after this line.
    const EmployeeRows employee = EmployeeRows::create(this, e_name, sb_pick, e_fileno, e_olddept, e_oldpos);
    cb_dept = new QComboBox(this);
    Combos::fillFromDictionary(cb_dept, QStringLiteral("dept"));
    Combos::choiceOnly(cb_dept);
    // No department is preselected, and likewise no position below, so a new transfer can't be
    // saved with a first entry nobody chose.
    cb_dept->setCurrentIndex(-1);
    cb_pos = new QComboBox(this);
    Combos::fillFromDictionary(cb_pos, QStringLiteral("pos"));
    Combos::choiceOnly(cb_pos);
    cb_pos->setCurrentIndex(-1);
    dt_move = dayEdit(this, Clock::today());
    e_reason = new QLineEdit(this);
    FieldList rows;
    employee.addTo(rows, QStringLiteral("原部门"), QStringLiteral("原职务"));
    rows.add({.widget = cb_dept, .label = "调往部门"})
        .add({.widget = cb_pos, .label = "现任职务"})
        .add({.widget = dt_move, .label = "调动日期"})
        .add({.widget = e_reason, .label = "调动原因"});
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    layOutWithButtons(this, rows.form(this), sb_ok, sb_back);
    frame(this, 440, e_name);
    connect(sb_pick, &QPushButton::clicked, this, &TFpeople_add::pickStaff);
    connect(sb_ok, &QPushButton::clicked, this, [this] { save(); });
}

void TFpeople_add::loadTransfer(qint64 empId)
{
    // The old department and position come back as stored names for the line edits, while dept and
    // pos come back as ids to select in the combo boxes.
    const QSqlRecord r = StaffStore::load(
        empId, {QStringLiteral("name"), QStringLiteral("file_no"), QStringLiteral("olddept"), QStringLiteral("oldpos"),
                QStringLiteral("dept"), QStringLiteral("pos"), QStringLiteral("movereason"), QStringLiteral("update_date")});
    // save() takes the changing path only when edit_flag is 1 and row_id is above 0, so the two
    // are set together.
    edit_flag = 1;
    row_id = empId;
    employeeOf(this).keep(r.value(QStringLiteral("name")).toString());
    e_fileno->setText(r.value(QStringLiteral("file_no")).toString());
    e_olddept->setText(r.value(QStringLiteral("olddept")).toString());
    e_oldpos->setText(r.value(QStringLiteral("oldpos")).toString());
    Combos::selectId(cb_dept, r.value(QStringLiteral("dept")));
    Combos::selectId(cb_pos, r.value(QStringLiteral("pos")));
    e_reason->setText(r.value(QStringLiteral("movereason")).toString());
    const QDate d = QDate::fromString(r.value(QStringLiteral("update_date")).toString(), kDay);
    // An empty or unreadable stored date leaves the field at today, as the constructor set it.
    if (d.isValid())
        dt_move->setDate(d);
}

void TFpeople_add::pickStaff()
{
    // Closing the picker without a choice gives an empty optional, and an employee chosen earlier
    // stays. chosen_id is 0 until the first choice, which save() takes as no employee.
    if (const auto c = employeeOf(this).choose(StaffCallerKind::Transfer, this))
        chosen_id = c->id;
}

bool TFpeople_add::save()
{
    // Decides which id counts: row_id when a recorded transfer is changed, chosen_id when a new
    // one is entered.
    const bool changing = edit_flag == 1 && row_id > 0;
    if (!employeeOf(this).required(changing || chosen_id > 0))
        return false;
    // The || stops at the first failed check, so one message appears at a time, for the department
    // before the position.
    if (!TEntryDialog::require(Combos::chosenId(cb_dept) > 0, cb_dept, QStringLiteral("请选择部门"))
        || !TEntryDialog::require(Combos::chosenId(cb_pos) > 0, cb_pos, QStringLiteral("请选择职务")))
        return false;
    const QString reason = Text::trim(e_reason->text());
    // The two calls are not interchangeable. If a move from A to B is corrected to C,
    // changeTransfer() keeps A as the old department; transfer() would read the row again, find B
    // there and record B as the old one.
    const StoreResult r = changing
        ? StaffMoveStore::changeTransfer(row_id, Combos::chosenId(cb_dept), Combos::chosenId(cb_pos), reason, dt_move->date())
        : StaffMoveStore::transfer(chosen_id, Combos::chosenId(cb_dept), Combos::chosenId(cb_pos), reason, dt_move->date());
    // A refused write, such as for an employee deleted meanwhile, shows the store's message and
    // keeps the dialog open with its entries.
    if (!r) {
        Msg::info(r.message(), this);
        return false;
    }
    accept();
    return true;
}

// ---------------------------------------------------------------- departures

TFpeople_leave::TFpeople_leave(QWidget *parent)
    : TStaffMoveList({.title = QStringLiteral("员工离职"),
                      .addCaption = QStringLiteral("离职"),
                      .dateLabel = QStringLiteral("离职日期"),
                      .statement = kDepartures,
                      .dateColumn = QStringLiteral("dimission_date"),
                      .exportName = QStringLiteral("离职员工表"),
                      .columns = {listColumn("file_no", u"档案编号", 80), listColumn("name", u"姓名", 80),
                                  listColumn("gender", u"性别", 40), listColumn("pos", u"职务", 90),
                                  listColumn("dept", u"部门", 90), listColumn("dimission_date", u"离职日期", 90),
                                  listColumn("dimission_cause", u"离职原因", 320)},
                      .posField = QStringLiteral("pos"),
                      .deptField = QStringLiteral("dept")},
                     parent)
{
}

void TFpeople_leave::addRecord()
{
    TFp_leaveadd dlg(this);
    dlg.exec();
}

// Same path as in the transfers list, with loadDeparture() filling the dialog from the hidden id.
void TFpeople_leave::modifyRecord() { openCurrent<TFp_leaveadd>(this, QStringLiteral("id"), &TFp_leaveadd::loadDeparture); }

TFp_leaveadd::TFp_leaveadd(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("员工离职"));
    const EmployeeRows employee = EmployeeRows::create(this, e_name, sb_pick, e_fileno, e_dept, e_pos);
    // A new departure starts at today, as a transfer does.
    dt_leave = dayEdit(this, Clock::today());
    e_cause = new QLineEdit(this);
    rb_regular = new QRadioButton(QStringLiteral("正式"), this);
    rb_probation = new QRadioButton(QStringLiteral("试用"), this);
    rb_left = new QRadioButton(QStringLiteral("离职"), this);
    // One container lets the three buttons stand as a single row of the form. Adding them to its
    // layout makes them its children, and radio buttons with the same parent exclude each other.
    auto *states = new QWidget(this);
    auto *sl = new QHBoxLayout(states);
    // Without its own margins the row lines up with the plain fields above it.
    sl->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton *b : {rb_regular, rb_probation, rb_left})
        sl->addWidget(b);
    sl->addStretch();
    FieldList rows;
    employee.addTo(rows, QStringLiteral("部门"), QStringLiteral("职务"));
    rows.add({.widget = dt_leave, .label = "离职日期"})
        .add({.widget = e_cause, .label = "离职原因"})
        .add({.widget = states, .label = "状态"});
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    layOutWithButtons(this, rows.form(this), sb_ok, sb_back);
    frame(this, 440, e_name);
    connect(sb_pick, &QPushButton::clicked, this, &TFp_leaveadd::pickStaff);
    connect(sb_ok, &QPushButton::clicked, this, [this] { save(); });
}

void TFp_leaveadd::loadDeparture(qint64 empId)
{
    // Department and position are shown here as read-out texts, not as choices, so the query
    // fetches their dictionary names instead of the ids.
    const QList<QSqlRecord> rows = DM.rows(
        QStringLiteral("select e.name,e.file_no,e.dimission_date,e.dimission_cause,"
                       "(select name from dict_comm where id=e.dept) as dname,"
                       "(select name from dict_comm where id=e.pos) as pname from emp_base_info e where e.id=:id"),
        {{QStringLiteral(":id"), empId}});
    // Returns before edit_flag and row_id are set, so the dialog stays in new mode with chosen_id
    // 0, and save() then has no employee to write.
    if (rows.isEmpty())
        return;
    const QSqlRecord &r = rows.first();
    edit_flag = 1;
    row_id = empId;
    employeeOf(this).keep(r.value(QStringLiteral("name")).toString());
    e_fileno->setText(r.value(QStringLiteral("file_no")).toString());
    e_dept->setText(r.value(QStringLiteral("dname")).toString());
    e_pos->setText(r.value(QStringLiteral("pname")).toString());
    e_cause->setText(r.value(QStringLiteral("dimission_cause")).toString());
    const QDate d = QDate::fromString(r.value(QStringLiteral("dimission_date")).toString(), kDay);
    // As with a transfer, a missing or unreadable date leaves today in the field.
    if (d.isValid())
        dt_leave->setDate(d);
    // The departures list holds only employees with state 2, so the button is set without reading
    // the state.
    rb_left->setChecked(true);
}

void TFp_leaveadd::pickStaff()
{
    const auto c = employeeOf(this).choose(StaffCallerKind::Departure, this);
    // Cancelling the picker leaves the former employee and the checked state as they were.
    if (!c)
        return;
    // Kept for save(). The line below shows the employee's present state; a code that is neither
    // Regular nor Probation falls through to rb_left.
    chosen_id = c->id;
    (c->state == int(StaffState::Regular) ? rb_regular : c->state == int(StaffState::Probation) ? rb_probation : rb_left)
        ->setChecked(true);
}

bool TFp_leaveadd::save()
{
    const bool changing = edit_flag == 1 && row_id > 0;
    if (!employeeOf(this).required(changing || chosen_id > 0))
        return false;
    // A first departure and a changed one differ only in the id. Unlike a transfer there is no
    // earlier value to preserve, so one store call serves both.
    const StoreResult r = StaffMoveStore::depart(changing ? row_id : chosen_id, dt_leave->date(), Text::trim(e_cause->text()));
    if (!r) {
        Msg::info(r.message(), this);
        return false;
    }
    // Reached only after a successful write, so an accepted dialog means the departure is stored.
    accept();
    return true;
}
