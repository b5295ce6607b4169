/*
 * Lists the leave and overtime entries of the staff and edits one of them in a dialog. List and
 * dialog read through the same joined statement: the list adds its search conditions, the dialog
 * the id of one entry. A dialog starts as a new entry, and loadEntry() turns it into a change by
 * setting edit_flag and entry_id, which save() tests to choose between adding and changing. The
 * employee's id is kept in emp_id apart from the shown texts and comes from the picker or the
 * loaded entry.
 */
#include "Overtime.h"
#include "OfficeForms.h"
#include "LeaveStore.h"
#include "codes/FrontDeskCodes.h"
#include "codes/ReadRules.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "pickers/StaffPicker.h"
#include "ui/EntryDialog.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace OfficeForms;

namespace {
// Entries with their employee: an entry whose employee was deleted drops out.
const QString kEntries = QStringLiteral(
    "select l.id as leave_id,l.emp_id,l.cause,l.leave_date,l.resum_date,l.remark,l.state,l.input_date,"
    "e.file_no,e.name as namei,e.dept,e.pos from emp_leave l join emp_base_info e on e.id=l.emp_id");

// Rebuilds the handle from the dialog's members. The order must be that of the fields in
// EmployeeRows: four of them are line edits, so a swapped pair would compile and show texts in the
// wrong rows.
EmployeeRows employeeOf(const TFp_overtimeadd *d) { return {d->e_name, d->sb_pick, d->e_fileno, d->e_dept, d->e_pos}; }
}

TFpeople_overtime::TFpeople_overtime(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("请假加班"));
    addStandardTools();
    setModifyOnDoubleClick(true);
    QHBoxLayout *s = searchLayout();
    s->addWidget(new QLabel(QStringLiteral("查询日期"), this));
    range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), false, this);
    s->addWidget(range);
    s->addWidget(new QLabel(QStringLiteral("状态"), this));
    cb_state = new QComboBox(this);
    cb_state->setEditable(true);
    cb_state->addItems(FrontDeskCodes::leaveKindTexts());
    // No kind is preset; find() takes the empty text as both kinds.
    cb_state->setCurrentIndex(-1);
    cb_state->setEditText(QString());
    cb_state->setMinimumWidth(80);
    s->addWidget(cb_state);
    sb_find = new QPushButton(QStringLiteral("查找"), this);
    sb_find->setAutoDefault(false);
    s->addWidget(sb_find);
    s->addStretch();

    QList<ListColumn> c;
    c << listColumn("leave_id", u"id", 40);
    // last() means the column added just before, so this has to stay directly behind leave_id. The
    // hidden column is still needed as the id field for deleting and modifying.
    c.last().visible = false;
    c << listColumn("file_no", u"档案编号", 80) << listColumn("namei", u"姓名", 80) << listColumn("dept", u"部门", 90)
      << listColumn("pos", u"职务", 90) << listColumn("state", u"请假/加班", 70) << listColumn("leave_date", u"开始日期", 150)
      << listColumn("resum_date", u"结束日期", 150) << listColumn("cause", u"原因", 160) << listColumn("remark", u"备注", 160)
      << listColumn("input_date", u"登记日期", 150);
    // The moment of entry to the second, as the other moments show.
    c.last().format = [](const QVariant &v) { return v.toString().left(19); };
    grid()->setColumns(c);
    // The position of a text in leaveKindTexts() is the stored state, a rule find() uses in the
    // other direction. Reordering the texts would change the meaning of stored rows.
    grid()->setPickList(QStringLiteral("state"), pickListOfPositions(FrontDeskCodes::leaveKindTexts()));
    grid()->setPickList(QStringLiteral("dept"), dictionary(QStringLiteral("dept")));
    grid()->setPickList(QStringLiteral("pos"), dictionary(QStringLiteral("pos")));
    setExportName(QStringLiteral("请假加班情况表"));
    setIdField(QStringLiteral("leave_id"));
    setDelete({}, LeaveStore::remove);
    watchTable(LeaveStore::Table);
    // Watched too because file number, name, department and position in each row come from the
    // employee table.
    watchTable(QStringLiteral("emp_base_info"));
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    grid()->setStatement(kEntries);
}

// Goes back to the statement without conditions; the search fields keep what they show.
void TFpeople_overtime::refresh() { grid()->setStatement(kEntries); }

void TFpeople_overtime::find()
{
    QStringList where;
    SqlParams p;
    // Only the start counts: an entry from 30 April to 2 May is not found by a range beginning on
    // 1 May. Cut to ten characters, a start of 2024-05-03 18:00:00 equals an upper bound of
    // 2024-05-03, while the full text would sort after it.
    if (!range->unrestricted()) {
        // Compared as days, so an entry starting late on the last day is in.
        where << QStringLiteral("substr(l.leave_date,1,10) between :date1 and :date2");
        p.append({QStringLiteral(":date1"), range->from().toString(kDay)});
        p.append({QStringLiteral(":date2"), range->to().toString(kDay)});
    }
    // The text must match exactly; an empty or unknown one gives -1 and adds no condition. 0 is a
    // real kind, hence the test for >= 0.
    const int kind = FrontDeskCodes::leaveKindTexts().indexOf(cb_state->currentText());
    if (kind >= 0) {
        where << QStringLiteral("l.state=:state");
        p.append({QStringLiteral(":state"), kind});
    }
    // kEntries has no where clause of its own, so the word is added here, and only when there is a
    // condition to follow it.
    grid()->setStatement(where.isEmpty() ? kEntries : kEntries + QStringLiteral(" where ") + where.join(QStringLiteral(" and ")), p);
}

void TFpeople_overtime::addRecord()
{
    TFp_overtimeadd dlg(this);
    dlg.exec();
}

void TFpeople_overtime::modifyRecord()
{
    openCurrent<TFp_overtimeadd>(this, QStringLiteral("leave_id"), &TFp_overtimeadd::loadEntry);
}

TFp_overtimeadd::TFp_overtimeadd(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("请假/加班管理"));
    const EmployeeRows employee = EmployeeRows::create(this, e_name, sb_pick, e_fileno, e_dept, e_pos);
    // A new entry is proposed for the whole next day: opened on 31 May, it runs from 1 June 08:00
    // to 1 June 18:00.
    const QDate tomorrow = Clock::today().addDays(1);
    dt_from = momentEdit(this, QDateTime(tomorrow, QTime(8, 0)));
    dt_to = momentEdit(this, QDateTime(tomorrow, QTime(18, 0)));
    e_cause = new QLineEdit(this);
    e_remark = new QLineEdit(this);
    rb_leave = new QRadioButton(QStringLiteral("请假"), this);
    rb_overtime = new QRadioButton(QStringLiteral("加班"), this);
    rb_leave->setChecked(true);
    // Adding the buttons to this layout moves both into one parent widget, which keeps them
    // mutually exclusive and lets them fill a single row of the form.
    auto *kinds = new QWidget(this);
    auto *kl = new QHBoxLayout(kinds);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->addWidget(rb_leave);
    kl->addWidget(rb_overtime);
    kl->addStretch();
    FieldList rows;
    employee.addTo(rows, QStringLiteral("部门"), QStringLiteral("职务"));
    rows.add({.widget = dt_from, .label = "时间从"})
        .add({.widget = dt_to, .label = "到"})
        .add({.widget = e_cause, .label = "原因"})
        .add({.widget = e_remark, .label = "备注"})
        .add({.widget = kinds});
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    layOutWithButtons(this, rows.form(this), sb_ok, sb_back);
    // Comes after the layout, since the frame works from the finished size.
    frame(this, 400, e_name);
    connect(sb_pick, &QPushButton::clicked, this, &TFp_overtimeadd::pickStaff);
    connect(sb_ok, &QPushButton::clicked, this, [this] { save(); });
}

void TFp_overtimeadd::loadEntry(qint64 entryId)
{
    const QList<QSqlRecord> rows =
        DM.rows(kEntries + QStringLiteral(" where l.id=:id"), {{QStringLiteral(":id"), entryId}});
    if (rows.isEmpty())
        return;
    const QSqlRecord &r = rows.first();
    // Both values are needed: save() changes an entry only with edit_flag 1 and a positive
    // entry_id.
    edit_flag = 1;
    entry_id = entryId;
    // The picker is disabled for a recorded entry, so the id has to come from the row; without it
    // required() would refuse the save.
    emp_id = r.value(QStringLiteral("emp_id")).toLongLong();
    (r.value(QStringLiteral("state")).toInt() != 0 ? rb_overtime : rb_leave)->setChecked(true);
    employeeOf(this).keep(r.value(QStringLiteral("namei")).toString());
    e_fileno->setText(r.value(QStringLiteral("file_no")).toString());
    // The row holds department and position as dictionary ids. The grid translates them through
    // its pick lists, but the plain text fields here need the names looked up.
    auto name = [](const QVariant &id) {
        return DM.scalar(QStringLiteral("select name from dict_comm where id=:id"), {{QStringLiteral(":id"), id}}).toString();
    };
    e_dept->setText(name(r.value(QStringLiteral("dept"))));
    e_pos->setText(name(r.value(QStringLiteral("pos"))));
    e_cause->setText(r.value(QStringLiteral("cause")).toString());
    e_remark->setText(r.value(QStringLiteral("remark")).toString());
    // The stored text must have exactly the kMoment form; fromString gives an invalid moment for
    // anything else.
    dt_from->setDateTime(QDateTime::fromString(r.value(QStringLiteral("leave_date")).toString(), kMoment));
    dt_to->setDateTime(QDateTime::fromString(r.value(QStringLiteral("resum_date")).toString(), kMoment));
}

// choose() fills in the texts and the id is stored here. A cancelled picker changes neither, so
// texts and id stay on the same employee.
void TFp_overtimeadd::pickStaff()
{
    if (const auto c = employeeOf(this).choose(StaffCallerKind::LeaveOvertime, this))
        emp_id = c->id;
}

// Returns true only when the entry is stored and the dialog accepted. After each refusal the
// dialog stays open with its input, so the person can correct it and try again.
bool TFp_overtimeadd::save()
{
    if (!employeeOf(this).required(emp_id > 0))
        return false;
    LeaveStore::Entry e;
    e.empId = emp_id;
    // Stored as the number of the LeaveKind; loadEntry() reads 0 as leave and other numbers as
    // overtime.
    e.kind = int(rb_overtime->isChecked() ? LeaveKind::Overtime : LeaveKind::Leave);
    e.start = dt_from->dateTime();
    e.end = dt_to->dateTime();
    e.cause = Text::trim(e_cause->text());
    e.remark = Text::trim(e_remark->text());
    const bool changing = edit_flag == 1 && entry_id > 0;
    const StoreResult r = changing ? LeaveStore::change(entry_id, e) : LeaveStore::add(e);
    // The moments' refusal puts the focus on the end.
    if (r.isRefused() && r.field() == QLatin1String("resum_date"))
        return TEntryDialog::require(false, dt_to, r.message());
    // Failures not tied to the end moment have no field to point at here and are shown as a
    // message.
    if (!r) {
        Msg::info(r.message(), this);
        return false;
    }
    accept();
    return true;
}
