#include "StaffMoves.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The standard tools with the window's own caption for the add button; the
// grid's popup menu carries the same actions.
void standardTools(TListWindow *w, const QString &addCaption)
{
    w->addTool(ListTool::Add, addCaption);
    w->addTool(ListTool::Modify);
    w->addTool(ListTool::Delete);
    w->addTool(ListTool::Refresh);
    w->addToolDivider();
    w->addTool(ListTool::Print);
    w->addTool(ListTool::Preview);
    w->addTool(ListTool::Export);
    w->addToolDivider();
    w->addTool(ListTool::Close);
}
const QString kDay = QStringLiteral("yyyy-MM-dd");

PickList codes(const QStringList &texts)
{
    PickList p;
    for (int i = 0; i < texts.size(); ++i)
        p.append({i, texts.at(i)});
    return p;
}

PickList dictionary(const QString &category)
{
    return pickListFromQuery(DictionaryReads::statement(), {{QStringLiteral(":cat"), category}});
}

// The search line of both lists: a caption, the date range (default "不限") and "查找".
DateRangeBox *dateSearch(TListWindow *w, const QString &caption, QPushButton **find)
{
    QHBoxLayout *s = w->searchLayout();
    s->addWidget(new QLabel(caption, w));
    auto *range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), false, w);
    s->addWidget(range);
    *find = new QPushButton(QStringLiteral("查找"), w);
    (*find)->setAutoDefault(false);
    s->addWidget(*find);
    s->addStretch();
    return range;
}

qint64 currentEmployee(const TListWindow *w)
{
    const int row = w->grid()->currentRow();
    return row < 0 ? 0 : w->grid()->value(row, QStringLiteral("id")).toLongLong();
}

QLineEdit *readOnlyText(QWidget *owner)
{
    auto *e = new QLineEdit(owner);
    e->setReadOnly(true);
    return e;
}

QDateEdit *dayEdit(QWidget *owner)
{
    auto *d = new QDateEdit(Clock::today(), owner);
    d->setDisplayFormat(kDay);
    d->setCalendarPopup(true);
    return d;
}

void setMoveDateSearch(ListGrid *grid, const QString &base, const QString &column, const DateRangeBox *range)
{
    if (range->unrestricted()) {
        grid->setStatement(base);
        return;
    }
    grid->setStatement(base + QStringLiteral(" and %1 between :date1 and :date2").arg(column),
                       {{QStringLiteral(":date1"), range->from().toString(kDay)},
                        {QStringLiteral(":date2"), range->to().toString(kDay)}});
}

const QString kTransfers = QStringLiteral(
    "select id,file_no,name,gender,oldpos,olddept,movestate,pos as newpos,dept as newdept,movereason,"
    "update_date as movedate from emp_base_info where movestate=1");
const QString kDepartures = QStringLiteral(
    "select id,file_no,name,gender,pos,dept,dimission_date,dimission_cause from emp_base_info where state=2");
const QString kDeleteQuestion = QStringLiteral("确定要删除员工资料吗?");
}

// ---------------------------------------------------------------- transfers

TFpeople_remove::TFpeople_remove(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("员工调动"));
    standardTools(this, QStringLiteral("调动"));
    range = dateSearch(this, QStringLiteral("调动日期"), &sb_find);
    QList<ListColumn> c;
    c << listColumn("id", u"id", 40);
    c.last().visible = false;
    c << listColumn("file_no", u"档案编号", 80) << listColumn("name", u"姓名", 80) << listColumn("gender", u"性别", 40)
      << listColumn("oldpos", u"原职务", 90) << listColumn("olddept", u"原部门", 90) << listColumn("movestate", u"是否调动", 70)
      << listColumn("newpos", u"现任职务", 90) << listColumn("newdept", u"调往部门", 90)
      << listColumn("movereason", u"调动原因", 320) << listColumn("movedate", u"调动日期", 90);
    grid()->setColumns(c);
    grid()->setPickList(QStringLiteral("gender"), codes(StaffCodes::genderTexts()));
    grid()->setPickList(QStringLiteral("movestate"), {{0, QStringLiteral("否")}, {1, QStringLiteral("调动")}});
    grid()->setPickList(QStringLiteral("newpos"), dictionary(QStringLiteral("pos")));
    grid()->setPickList(QStringLiteral("newdept"), dictionary(QStringLiteral("dept")));
    setExportName(QStringLiteral("员工调动情况表"));
    setDelete([](int) { return kDeleteQuestion; }, StaffStore::remove);
    watchTable(StaffStore::Table);
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    grid()->setStatement(kTransfers);
}

void TFpeople_remove::find() { setMoveDateSearch(grid(), kTransfers, QStringLiteral("update_date"), range); }

void TFpeople_remove::addRecord()
{
    TFpeople_add dlg(this);
    dlg.exec();
}

void TFpeople_remove::modifyRecord()
{
    const qint64 id = currentEmployee(this);
    if (id <= 0)
        return;
    TFpeople_add dlg(this);
    dlg.loadTransfer(id);
    dlg.exec();
}

TFpeople_add::TFpeople_add(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("员工调动"));
    e_name = new QLineEdit(this);
    sb_pick = new QPushButton(QStringLiteral("...."), this);
    sb_pick->setAutoDefault(false);
    e_fileno = readOnlyText(this);
    e_olddept = readOnlyText(this);
    e_oldpos = readOnlyText(this);
    cb_dept = new QComboBox(this);
    Combos::fillFromDictionary(cb_dept, QStringLiteral("dept"));
    Combos::choiceOnly(cb_dept);
    cb_dept->setCurrentIndex(-1);
    cb_pos = new QComboBox(this);
    Combos::fillFromDictionary(cb_pos, QStringLiteral("pos"));
    Combos::choiceOnly(cb_pos);
    cb_pos->setCurrentIndex(-1);
    dt_move = dayEdit(this);
    e_reason = new QLineEdit(this);
    FormRows rows(this);
    rows.add(QStringLiteral("员工姓名"), e_name, sb_pick);
    rows.add(QStringLiteral("档案编号"), e_fileno);
    rows.add(QStringLiteral("原部门"), e_olddept);
    rows.add(QStringLiteral("原职务"), e_oldpos);
    rows.add(QStringLiteral("调往部门"), cb_dept);
    rows.add(QStringLiteral("现任职务"), cb_pos);
    rows.add(QStringLiteral("调动日期"), dt_move);
    rows.add(QStringLiteral("调动原因"), e_reason);
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    layOutWithButtons(this, rows.layout(), sb_ok, sb_back);
    // The width is a floor; the height follows the fields, so the frame is
    // centred on its final size.
    setMinimumWidth(440);
    setDialogFrame(this);
    connect(sb_pick, &QPushButton::clicked, this, &TFpeople_add::pickStaff);
    connect(sb_ok, &QPushButton::clicked, this, [this] { save(); });
}

void TFpeople_add::loadTransfer(qint64 empId)
{
    const QSqlRecord r = StaffStore::load(
        empId, {QStringLiteral("name"), QStringLiteral("file_no"), QStringLiteral("olddept"), QStringLiteral("oldpos"),
                QStringLiteral("dept"), QStringLiteral("pos"), QStringLiteral("movereason"), QStringLiteral("update_date")});
    edit_flag = 1;
    row_id = empId;
    e_name->setText(Text::trim(r.value(QStringLiteral("name")).toString()));
    e_name->setReadOnly(true);
    sb_pick->setEnabled(false);
    e_fileno->setText(r.value(QStringLiteral("file_no")).toString());
    e_olddept->setText(r.value(QStringLiteral("olddept")).toString());
    e_oldpos->setText(r.value(QStringLiteral("oldpos")).toString());
    Combos::selectId(cb_dept, r.value(QStringLiteral("dept")));
    Combos::selectId(cb_pos, r.value(QStringLiteral("pos")));
    e_reason->setText(r.value(QStringLiteral("movereason")).toString());
    const QDate d = QDate::fromString(r.value(QStringLiteral("update_date")).toString(), kDay);
    if (d.isValid())
        dt_move->setDate(d);
}

void TFpeople_add::pickStaff()
{
    const auto c = TFpeople_select::choose(StaffCallerKind::Transfer, this);
    if (!c)
        return;
    e_name->setText(c->name);
    e_fileno->setText(c->fileNo);
    e_olddept->setText(c->deptName);
    e_oldpos->setText(c->posName);
    chosen_id = c->id;
}

bool TFpeople_add::save()
{
    // A typed name is not a chosen employee.
    const bool changing = edit_flag == 1 && row_id > 0;
    if (!TEntryDialog::require(!Text::trim(e_name->text()).isEmpty() && (changing || chosen_id > 0), e_name,
                               QStringLiteral("请选择员工")))
        return false;
    if (!TEntryDialog::require(Combos::chosenId(cb_dept) > 0, cb_dept, QStringLiteral("请选择部门"))
        || !TEntryDialog::require(Combos::chosenId(cb_pos) > 0, cb_pos, QStringLiteral("请选择职务")))
        return false;
    const QString reason = Text::trim(e_reason->text());
    const bool written = changing
        ? StaffMoveStore::changeTransfer(row_id, Combos::chosenId(cb_dept), Combos::chosenId(cb_pos), reason, dt_move->date())
        : StaffMoveStore::transfer(chosen_id, Combos::chosenId(cb_dept), Combos::chosenId(cb_pos), reason, dt_move->date());
    if (!written) {
        Msg::info(QStringLiteral("该员工资料已不存在"), this);
        return false;
    }
    accept();
    return true;
}

// ---------------------------------------------------------------- departures

TFpeople_leave::TFpeople_leave(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("员工离职"));
    standardTools(this, QStringLiteral("离职"));
    range = dateSearch(this, QStringLiteral("离职日期"), &sb_find);
    QList<ListColumn> c;
    c << listColumn("id", u"id", 40);
    c.last().visible = false;
    c << listColumn("file_no", u"档案编号", 80) << listColumn("name", u"姓名", 80) << listColumn("gender", u"性别", 40)
      << listColumn("pos", u"职务", 90) << listColumn("dept", u"部门", 90) << listColumn("dimission_date", u"离职日期", 90)
      << listColumn("dimission_cause", u"离职原因", 320);
    grid()->setColumns(c);
    grid()->setPickList(QStringLiteral("gender"), codes(StaffCodes::genderTexts()));
    grid()->setPickList(QStringLiteral("pos"), dictionary(QStringLiteral("pos")));
    grid()->setPickList(QStringLiteral("dept"), dictionary(QStringLiteral("dept")));
    setExportName(QStringLiteral("离职员工表"));
    setDelete([](int) { return kDeleteQuestion; }, StaffStore::remove);
    watchTable(StaffStore::Table);
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    grid()->setStatement(kDepartures);
}

void TFpeople_leave::find() { setMoveDateSearch(grid(), kDepartures, QStringLiteral("dimission_date"), range); }

void TFpeople_leave::addRecord()
{
    TFp_leaveadd dlg(this);
    dlg.exec();
}

void TFpeople_leave::modifyRecord()
{
    const qint64 id = currentEmployee(this);
    if (id <= 0)
        return;
    TFp_leaveadd dlg(this);
    dlg.loadDeparture(id);
    dlg.exec();
}

TFp_leaveadd::TFp_leaveadd(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("员工离职"));
    e_name = new QLineEdit(this);
    sb_pick = new QPushButton(QStringLiteral("...."), this);
    sb_pick->setAutoDefault(false);
    e_fileno = readOnlyText(this);
    e_dept = readOnlyText(this);
    e_pos = readOnlyText(this);
    // A new departure starts at today, as a transfer does.
    dt_leave = dayEdit(this);
    e_cause = new QLineEdit(this);
    rb_regular = new QRadioButton(QStringLiteral("正式"), this);
    rb_probation = new QRadioButton(QStringLiteral("试用"), this);
    rb_left = new QRadioButton(QStringLiteral("离职"), this);
    auto *states = new QWidget(this);
    auto *sl = new QHBoxLayout(states);
    sl->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton *b : {rb_regular, rb_probation, rb_left})
        sl->addWidget(b);
    sl->addStretch();
    FormRows rows(this);
    rows.add(QStringLiteral("员工姓名"), e_name, sb_pick);
    rows.add(QStringLiteral("档案编号"), e_fileno);
    rows.add(QStringLiteral("部门"), e_dept);
    rows.add(QStringLiteral("职务"), e_pos);
    rows.add(QStringLiteral("离职日期"), dt_leave);
    rows.add(QStringLiteral("离职原因"), e_cause);
    rows.add(QStringLiteral("状态"), states);
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    layOutWithButtons(this, rows.layout(), sb_ok, sb_back);
    // The width is a floor; the height follows the fields, so the frame is
    // centred on its final size.
    setMinimumWidth(440);
    setDialogFrame(this);
    connect(sb_pick, &QPushButton::clicked, this, &TFp_leaveadd::pickStaff);
    connect(sb_ok, &QPushButton::clicked, this, [this] { save(); });
}

void TFp_leaveadd::loadDeparture(qint64 empId)
{
    const QList<QSqlRecord> rows = DM.rows(
        QStringLiteral("select e.name,e.file_no,e.dimission_date,e.dimission_cause,"
                       "(select name from dict_comm where id=e.dept) as dname,"
                       "(select name from dict_comm where id=e.pos) as pname from emp_base_info e where e.id=:id"),
        {{QStringLiteral(":id"), empId}});
    if (rows.isEmpty())
        return;
    const QSqlRecord &r = rows.first();
    edit_flag = 1;
    row_id = empId;
    e_name->setText(Text::trim(r.value(QStringLiteral("name")).toString()));
    e_name->setReadOnly(true);
    sb_pick->setEnabled(false);
    e_fileno->setText(r.value(QStringLiteral("file_no")).toString());
    e_dept->setText(r.value(QStringLiteral("dname")).toString());
    e_pos->setText(r.value(QStringLiteral("pname")).toString());
    e_cause->setText(r.value(QStringLiteral("dimission_cause")).toString());
    const QDate d = QDate::fromString(r.value(QStringLiteral("dimission_date")).toString(), kDay);
    if (d.isValid())
        dt_leave->setDate(d);
    rb_left->setChecked(true);
}

void TFp_leaveadd::pickStaff()
{
    const auto c = TFpeople_select::choose(StaffCallerKind::Departure, this);
    if (!c)
        return;
    e_name->setText(c->name);
    e_fileno->setText(c->fileNo);
    e_dept->setText(c->deptName);
    e_pos->setText(c->posName);
    chosen_id = c->id;
    (c->state == int(StaffState::Regular) ? rb_regular : c->state == int(StaffState::Probation) ? rb_probation : rb_left)
        ->setChecked(true);
}

bool TFp_leaveadd::save()
{
    // A typed name is not a chosen employee.
    const bool changing = edit_flag == 1 && row_id > 0;
    if (!TEntryDialog::require(!Text::trim(e_name->text()).isEmpty() && (changing || chosen_id > 0), e_name,
                               QStringLiteral("请选择员工")))
        return false;
    if (!StaffMoveStore::depart(changing ? row_id : chosen_id, dt_leave->date(), Text::trim(e_cause->text()))) {
        Msg::info(QStringLiteral("该员工资料已不存在"), this);
        return false;
    }
    accept();
    return true;
}
