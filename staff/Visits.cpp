/*
 * Shows the visit register as a searchable list and edits single visits in a dialog. The list
 * builds its statements on kVisits and opens the dialog empty for a new visit, or filled by
 * loadVisit() for an existing one. save() gathers the fields into a VisitStore::Visit, hands it to
 * add() or change() and closes the dialog once the store reports success. edit_mode and visit_id
 * decide between the two calls, so an edit needs a successful loadVisit() before the dialog runs.
 * The resident's id is kept in cur_elder_id, apart from the name on view.
 */
#include "Visits.h"
#include "OfficeForms.h"
#include "VisitStore.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "pickers/ResidentPicker.h"
#include "ui/EntryDialog.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using OfficeForms::kMoment;

namespace {
// Has no where clause, because find() and loadVisit() each add their own. The columns set in the
// list and the fields read in loadVisit() go by these names.
const QString kVisits = QStringLiteral(
    "select id,elder_id,visit_date,leave_time,visitor,head_count,id_code,telephone,visit_room,zone_name,remark,"
    "input_id,input_date,eldername from rec_visit_reg");
const QString kOperators = QStringLiteral("select id,name from dict_op");
}

TFcall_in::TFcall_in(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("来访登记"));
    addStandardTools(QStringLiteral("来访"));
    setModifyOnDoubleClick(true);
    toolAction(ListTool::Add)->setToolTip(QStringLiteral("来访登记"));
    const OfficeForms::FieldSearch search = OfficeForms::fieldSearch(
        this, {QStringLiteral("受访老人"), QStringLiteral("楼宇名称"), QStringLiteral("房间号"), QStringLiteral("操作员")});
    cb_field = search.field;
    cb_value = search.value;
    sb_find = search.find;
    searchLayout()->addStretch();

    QList<ListColumn> c;
    // Hidden from the operator but needed: modifyRecord() reads the visit's id from this column.
    c << listColumn("id", u"id", 40);
    c.last().visible = false;
    c << listColumn("elder_id", u"elder_id", 40);
    c.last().visible = false;
    c << listColumn("eldername", u"受访老人", 80);
    c.last().footer = {FooterKind::Text, QStringLiteral("合计(人)")};
    c << listColumn("zone_name", u"楼宇名称", 90);
    c.last().footer = {FooterKind::Count, {}};
    c << listColumn("visit_room", u"房间号", 60) << listColumn("visitor", u"来访人", 80)
      << listColumn("id_code", u"证件号", 160) << listColumn("telephone", u"联系方式", 190)
      << listColumn("head_count", u"来访人数", 70) << listColumn("visit_date", u"来访时间", 140)
      << listColumn("leave_time", u"离开时间", 140) << listColumn("remark", u"备注", 160)
      << listColumn("input_id", u"操作员", 70) << listColumn("input_date", u"录入日期", 140);
    // Keeps the first 19 characters, the length of "yyyy-MM-dd HH:mm:ss": "2024-05-01
    // 10:20:30.123" shows as "2024-05-01 10:20:30".
    c.last().format = [](const QVariant &v) { return v.toString().left(19); };
    grid()->setColumns(c);
    // The column holds the operator's id; the pick list supplies the names from dict_op that
    // belong to the ids.
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(kOperators));
    setExportName(QStringLiteral("来访登记情况"));
    // Deleting goes through the store, which also writes the log row in the same transaction.
    setDelete({}, VisitStore::remove);
    watchTable(VisitStore::Table);
    // activated is emitted for the operator's choice and not when code sets the index, so
    // fieldChosen() can set it without calling itself again.
    connect(cb_field, &QComboBox::activated, this, &TFcall_in::fieldChosen);
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    grid()->setStatement(kVisits);
}

void TFcall_in::fieldChosen(int index)
{
    // Changes nothing after a click, where the index is current already; it lets a direct call
    // with an index work the same way.
    cb_field->setCurrentIndex(index);
    const QString f = cb_field->currentText();
    // Stays empty for 受访老人, which has no list to choose from: the name is typed.
    PickList items;
    if (f == QStringLiteral("楼宇名称"))
        items = pickListFromQuery(QStringLiteral("select name,name from dict_zone"));
    else if (f == QStringLiteral("房间号"))
        items = pickListFromQuery(QStringLiteral("select code,code from dict_room"));
    else if (f == QStringLiteral("操作员"))
        items = pickListFromQuery(kOperators);
    // Called for every field, an empty list included, so the values of the field chosen before are
    // not left on offer.
    OfficeForms::offerValues(cb_value, items);
}

void TFcall_in::find()
{
    const QString f = Text::trim(cb_field->currentText());
    const QString v = Text::trim(cb_value->currentText());
    // Maps the captions searched by contained text to their columns. 操作员 is left out because it is
    // matched by key, not by text.
    static const QHash<QString, QString> texts{{QStringLiteral("受访老人"), QStringLiteral("eldername")},
                                               {QStringLiteral("楼宇名称"), QStringLiteral("zone_name")},
                                               {QStringLiteral("房间号"), QStringLiteral("visit_room")}};
    SqlFilter filter(kVisits);
    // An empty value asks for no condition; the operator only when chosen from the list.
    if (texts.contains(f) && !v.isEmpty())
        filter.addContains(texts.value(f), v, QStringLiteral("值"));
    else if (f == QStringLiteral("操作员") && OfficeForms::chosenKey(cb_value).isValid())
        filter.addEquals(QStringLiteral("input_id"), OfficeForms::chosenKey(cb_value));
    // With no condition added the whole register comes back, so searching with an empty value
    // undoes an earlier search.
    grid()->setStatement(filter.sql(), filter.params());
}

void TFcall_in::addRecord()
{
    // The dialog saves by itself, and its result is not needed here: the list follows the table
    // through watchTable().
    TFcall_add dlg(this);
    dlg.exec();
}

void TFcall_in::modifyRecord()
{
    const int row = grid()->currentRow();
    // Nothing to edit without a current row or without a real id in it.
    if (row < 0 || grid()->value(row, QStringLiteral("id")).toLongLong() <= 0)
        return;
    TFcall_add dlg(this);
    // The visit is read again from the table, not taken from the grid, whose row may be out of
    // date. If it was deleted meanwhile, the reload takes the stale row off the list.
    if (!dlg.loadVisit(grid()->value(row, QStringLiteral("id")).toLongLong())) {
        Msg::info(StoreResult::goneText(), this);
        grid()->reload();
        return;
    }
    dlg.exec();
}

TFcall_add::TFcall_add(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("来访管理"));
    Edit1 = new QLineEdit(this);
    sb_pick = new QToolButton(this);
    sb_pick->setText(QStringLiteral("..."));
    Edit7 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit2 = new QComboBox(this);
    Edit2->setEditable(true);
    Edit8 = new QLineEdit(this);
    Edit8->setMinimumWidth(170);
    Edit9 = new QLineEdit(this);
    // A new visit starts with one visitor; loadVisit() replaces this with the stored count.
    Edit10 = new QLineEdit(QStringLiteral("1"), this);
    NumberKeys::install(Edit10);
    dt_visit = OfficeForms::momentEdit(this, Clock::now());
    dt_leave = OfficeForms::momentEdit(this, Clock::now());
    // A new visit has no departure yet. loadVisit() enables the field, and save() reads it only
    // for an edit.
    dt_leave->setEnabled(false);
    m_remark = new QPlainTextEdit(this);
    m_remark->setFixedHeight(60);
    // The window reads and checks the visit itself: the field list lays it out.
    FieldList rows;
    rows.add({.widget = Edit1, .label = "老人", .beside = sb_pick})
        .add({.widget = Edit7, .label = "楼宇"})
        .add({.widget = Edit3, .label = "房间号"})
        .add({.widget = Edit2, .label = "来访人"})
        .add({.widget = Edit8, .label = "证件号"})
        .add({.widget = Edit9, .label = "电话"})
        .add({.widget = Edit10, .label = "来访人数"})
        .add({.widget = dt_visit, .label = "来访时间"})
        .add({.widget = dt_leave, .label = "离开时间"})
        .add({.widget = m_remark, .label = "备注"});
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消"), this);
    layOutWithButtons(this, rows.form(this), sb_ok, sb_cancel);
    OfficeForms::frame(this, 400, Edit1);
    connect(sb_pick, &QToolButton::clicked, this, &TFcall_add::pickResident);
    connect(sb_ok, &QPushButton::clicked, this, [this] { save(); });
}

bool TFcall_add::loadVisit(qint64 id)
{
    // The id is bound as a parameter, and the result has one row at most if id is unique.
    const QList<QSqlRecord> rows = DM.rows(kVisits + QStringLiteral(" where id=:id"), {{QStringLiteral(":id"), id}});
    if (rows.isEmpty())
        return false;
    const QSqlRecord &r = rows.first();
    // Set only once the row is found, so a failed load leaves the dialog in its state for a new
    // visit.
    edit_mode = 2;
    visit_id = id;
    cur_elder_id = r.value(QStringLiteral("elder_id")).toLongLong();
    Edit1->setText(r.value(QStringLiteral("eldername")).toString());
    Edit7->setText(r.value(QStringLiteral("zone_name")).toString());
    Edit3->setText(r.value(QStringLiteral("visit_room")).toString());
    // The items go in before the text: filling an empty combo box makes its first item current,
    // which would overwrite the stored visitor if the order were turned round.
    Edit2->addItems(TFelder_select::relativeNames(cur_elder_id));
    Edit2->setEditText(r.value(QStringLiteral("visitor")).toString());
    Edit8->setText(r.value(QStringLiteral("id_code")).toString());
    Edit9->setText(r.value(QStringLiteral("telephone")).toString());
    Edit10->setText(r.value(QStringLiteral("head_count")).toString());
    dt_visit->setDateTime(QDateTime::fromString(r.value(QStringLiteral("visit_date")).toString(), kMoment));
    m_remark->setPlainText(r.value(QStringLiteral("remark")).toString());
    // An empty or unreadable leave_time gives an invalid time here, which the next step replaces.
    const QDateTime left = QDateTime::fromString(r.value(QStringLiteral("leave_time")).toString(), kMoment);
    // A visit still open proposes now as the departure.
    dt_leave->setDateTime(left.isValid() ? left : Clock::now());
    dt_leave->setEnabled(true);
    return true;
}

void TFcall_add::pickResident()
{
    // Cancelling the picker gives no value, and the dialog keeps the resident it had.
    const auto c = TFelder_select::choose(ResidentNeed::Relatives, this);
    if (!c)
        return;
    // The id is what ties the visit to the resident; the name, room and zone are stored beside it
    // as texts that can still be edited.
    cur_elder_id = c->id;
    Edit1->setText(c->name);
    Edit3->setText(c->roomCode);
    Edit7->setText(c->zoneName);
    // The visitor list becomes the resident's relatives; a typed visitor stays.
    const QString typed = Edit2->currentText();
    // Clearing the box also clears its edit text, which is why the typed visitor was saved first.
    Edit2->clear();
    Edit2->addItems(c->relatives);
    // Adding items has made the first relative current. Dropping that selection and then restoring
    // the text keeps a relative from being entered as the visitor without being chosen; if nothing
    // was typed, the field stays empty.
    Edit2->setCurrentIndex(-1);
    Edit2->setEditText(typed);
}

bool TFcall_add::save()
{
    VisitStore::Visit v;
    v.elderId = cur_elder_id;
    // Fields are trimmed before the store sees them, so one holding only spaces counts as empty in
    // check() and is refused where a value is required.
    v.elderName = Text::trim(Edit1->text());
    v.zoneName = Text::trim(Edit7->text());
    v.room = Text::trim(Edit3->text());
    v.visitor = Text::trim(Edit2->currentText());
    v.idCode = Text::trim(Edit8->text());
    v.telephone = Text::trim(Edit9->text());
    v.headCount = Text::trim(Edit10->text());
    v.arrival = dt_visit->dateTime();
    v.remark = Text::trim(m_remark->toPlainText());
    // Both conditions must hold; otherwise the visit is added as a new one.
    const bool editing = edit_mode == 2 && visit_id > 0;
    if (editing)
        v.departure = dt_leave->dateTime();
    // Adding and changing a visit obey the same rules; a refusal puts the
    // focus on the field it concerns.
    const StoreResult r = editing ? VisitStore::change(visit_id, v) : VisitStore::add(v);
    if (r.isRefused()) {
        // The names match the fields that check() reports. Whatever is neither "elder" nor
        // "id_code" lands on the head count, so a new rule about another field needs its own
        // branch here.
        QWidget *at = r.field() == QLatin1String("elder") ? static_cast<QWidget *>(Edit1)
            : r.field() == QLatin1String("id_code")       ? static_cast<QWidget *>(Edit8)
                                                          : static_cast<QWidget *>(Edit10);
        return TEntryDialog::require(false, at, r.message());
    }
    // Not refused and yet not done: the visit was deleted while the dialog was open. The dialog
    // stays open with what was typed.
    if (!r) {
        Msg::info(r.message(), this);
        return false;
    }
    // Reached only after the store has committed; ends the exec() of the list's addRecord() or
    // modifyRecord().
    accept();
    return true;
}
