/*
 * Lists the reception consultations, edits one in a dialog and hands one on to become an
 * admission. TFreceiver fills its grid from baseStatement; find puts a narrowed statement in its
 * place, and the row actions work on the grid's current row. TFrec_add gathers its inputs as
 * column values, adds the receptionist's id in checks, and in persist turns them into a
 * Consultation for ConsultationStore to check and write. The receptionist lives as an id beside
 * the name on show, so openRecord and pickReceptionist set the two together.
 */
#include "Consultations.h"
#include "OfficeForms.h"
#include "ConsultationStore.h"
#include "codes/ReadRules.h"
#include "codes/StaffCodes.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "pickers/StaffPicker.h"
#include "shell/WindowRegistry.h"
#include "ui/Combos.h"
#include "ui/SearchPanel.h"
#include "ui/PopupMenu.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
using OfficeForms::kMoment;
const QString kOperators = QStringLiteral("select id,name from dict_op");
// State 2 is left out here and again in TFrec_add::openRecord; the two conditions must agree if
// the list and the dialog are to name the same people.
const QString kActiveStaff = QStringLiteral("select id,name from emp_base_info where state<>2");

// The position of a text is the stored sflag: 0 reads 否 and 1 reads 是, so the order must not
// change.
PickList admittedTexts() { return pickListOfPositions({QStringLiteral("否"), QStringLiteral("是")}); }

// Searches from the front, so the first entry for a column wins. An absent column gives an invalid
// QVariant, which reads as an empty string or 0.
QVariant value(const ColumnValues &values, const QString &column)
{
    for (const auto &v : values)
        if (v.first == column)
            return v.second;
    return {};
}

// Offers the dictionary's texts as suggestions: the box stays editable and its items carry no key,
// so the text itself is what gets saved. Index and text are cleared at the end because Qt makes
// the first item added to an empty box current, and that text would then be saved as if it had
// been chosen.
QComboBox *dictionaryCombo(QWidget *owner, const QString &category)
{
    auto *c = new QComboBox(owner);
    c->setEditable(true);
    for (const QSqlRecord &r : DM.rows(DictionaryReads::statement(), {{QStringLiteral(":cat"), category}}))
        c->addItem(r.value(1).toString());
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}
} // namespace

// ------------------------------------------------------------------ the list

QString TFreceiver::baseStatement()
{
    // find passes this same text to SqlFilter to add conditions to, so it ends without a where or
    // order clause. The grid columns set in the constructor refer to these field names.
    return QStringLiteral("select id,sflag,visitor,purpose,introducer,head_count,telephone,addr,remark,receptionst,"
                          "rec_date,input_id,input_date,name,relation from rec_reg");
}

TFreceiver::TFreceiver(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("接待管理"));
    addStandardTools(QStringLiteral("接待"));
    // The popup menu: 增加 修改 删除 刷新 转入住.
    QMenu *menu = gridMenu();
    // Whatever the menu holds so far is dropped, so that it shows just the five entries below, in
    // this order.
    menu->clear();
    addGuardedAction(menu, QStringLiteral("增加"), [this] { addRecord(); });
    menu->addAction(toolAction(ListTool::Modify));
    menu->addAction(toolAction(ListTool::Delete));
    menu->addAction(toolAction(ListTool::Refresh));
    addGuardedAction(menu, QStringLiteral("转入住"), [this] { turnIntoAdmission(); });

    const OfficeForms::FieldSearch search = OfficeForms::fieldSearch(
        this, {QStringLiteral("来访目的"), QStringLiteral("操作员"), QStringLiteral("接待员"), QStringLiteral("老人姓名"),
               QStringLiteral("是否转入住")});
    cb_field = search.field;
    cb_value = search.value;
    sb_find = search.find;
    QHBoxLayout *s = searchLayout();
    sb_turn = new QPushButton(QStringLiteral("咨询转入住"), this);
    // In a dialog Qt would let Enter press this button; turning that off keeps Enter in a search
    // box from starting an admission.
    sb_turn->setAutoDefault(false);
    s->addWidget(sb_turn);
    s->addStretch();

    QList<ListColumn> c;
    c << listColumn("id", u"id", 40);
    c.last().visible = false;
    c << listColumn("visitor", u"咨询人", 70) << listColumn("name", u"老人姓名", 70);
    // last() is the column appended just before, so the label sits under 老人姓名 and the count beside
    // it under 与老人关系. A column put between them would part the label from its number.
    c.last().footer = {FooterKind::Text, QStringLiteral("合计(人)：")};
    c << listColumn("relation", u"与老人关系", 75);
    c.last().footer = {FooterKind::Count, {}};
    c << listColumn("receptionst", u"接待员工", 70) << listColumn("rec_date", u"接待时间", 135)
      << listColumn("purpose", u"来访目的", 70) << listColumn("introducer", u"媒介渠道", 80)
      << listColumn("head_count", u"接待人数", 70) << listColumn("telephone", u"联系电话", 190)
      << listColumn("addr", u"联系地址", 150) << listColumn("remark", u"备注", 170)
      << listColumn("sflag", u"已转入住", 60) << listColumn("input_id", u"操作员", 70)
      << listColumn("input_date", u"操作日期", 135);
    // Cuts the text after the seconds: "2024-05-06 07:08:09.123" is shown as "2024-05-06
    // 07:08:09".
    c.last().format = [](const QVariant &v) { return v.toString().left(19); };
    grid()->setColumns(c);
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(kOperators));
    grid()->setPickList(QStringLiteral("receptionst"), pickListFromQuery(kActiveStaff));
    grid()->setPickList(QStringLiteral("purpose"), pickListOfPositions(ConsultPurpose::texts()));
    grid()->setPickList(QStringLiteral("sflag"), admittedTexts());
    setExportName(QStringLiteral("接待情况表"));
    setEntryDialog<TFrec_add>();
    setDelete([](int) { return QStringLiteral("确定要删除接待信息吗?"); }, ConsultationStore::remove);
    watchTable(ConsultationStore::Table);
    connect(cb_field, &QComboBox::activated, this, &TFreceiver::fieldChosen);
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    connect(sb_turn, &QPushButton::clicked, this, [this] { turnIntoAdmission(); });
    grid()->setStatement(baseStatement());
}

void TFreceiver::addRecord()
{
    if (openEntry(EntryMode::Add, 0))
        setResult(QStringLiteral("增加成功"));
}

void TFreceiver::modifyRecord()
{
    const qint64 id = currentId();
    if (id > 0 && openEntry(EntryMode::Edit, id))
        setResult(QStringLiteral("修改成功"));
}

void TFreceiver::viewRecord(int row)
{
    if (row < 0)
        return;
    // modifyRecord takes its id from the current row, so the row that was clicked has to become
    // current first.
    grid()->setCurrentRow(row);
    modifyRecord();
}

void TFreceiver::fieldChosen(int index)
{
    // Has no effect after a click, but lets other code call the slot with an index and get the
    // same result. setCurrentIndex does not emit activated, so the slot is not entered twice.
    cb_field->setCurrentIndex(index);
    const QString f = cb_field->currentText();
    PickList items;
    if (f == QStringLiteral("来访目的"))
        items = pickListOfPositions(ConsultPurpose::texts());
    else if (f == QStringLiteral("操作员"))
        items = pickListFromQuery(kOperators);
    else if (f == QStringLiteral("接待员"))
        items = pickListFromQuery(kActiveStaff);
    else if (f == QStringLiteral("是否转入住"))
        items = admittedTexts();
    // For 老人姓名 the list is still empty here, since that field is searched by typed text.
    OfficeForms::offerValues(cb_value, items);
}

// Starts again from baseStatement, so a new search replaces the last one instead of narrowing it.
// Four of the fields compare a stored key; the remaining one looks for the text in the name. With
// nothing chosen or typed no condition is added and the full list comes back.
void TFreceiver::find()
{
    const QString f = cb_field->currentText();
    // The labels must be spelled as in the constructor's field box and in fieldChosen: a label not
    // found here is searched as a name.
    static const QHash<QString, QString> keyed{{QStringLiteral("来访目的"), QStringLiteral("purpose")},
                                               {QStringLiteral("操作员"), QStringLiteral("input_id")},
                                               {QStringLiteral("接待员"), QStringLiteral("receptionst")},
                                               {QStringLiteral("是否转入住"), QStringLiteral("sflag")}};
    SqlFilter filter(baseStatement());
    if (keyed.contains(f)) {
        // Only an entry chosen from the list counts; a typed text does not.
        const QVariant key = OfficeForms::chosenKey(cb_value);
        if (key.isValid())
            filter.addEquals(keyed.value(f), key);
    } else {
        const QString name = Text::trim(cb_value->currentText());
        if (!name.isEmpty())
            filter.addContains(QStringLiteral("name"), name, QStringLiteral("值"));
    }
    grid()->setStatement(filter.sql(), filter.params());
}

// Passes the consultation's id, name and introducer to the admission window. Nothing is written
// here, so a row whose admission is not saved keeps its flag and can be turned again.
void TFreceiver::turnIntoAdmission()
{
    const int row = grid()->currentRow();
    const qint64 id = currentId();
    if (row < 0 || id <= 0)
        return;
    // The flag as stored now, not as the grid showed it when it was read.
    const auto flag = ConsultationStore::admittedFlag(id);
    if (!flag) {
        // An absent flag has two causes, so the row itself is looked up. If it is gone, the
        // operator is told and the grid is read again; if it is there with a NULL flag, the action
        // just ends.
        if (!DM.scalar(QStringLiteral("select id from rec_reg where id=:id"), {{QStringLiteral(":id"), id}}).isValid()) {
            Msg::info(StoreResult::goneText(), this);
            grid()->reload();
        }
        return;
    }
    if (*flag != 0) {
        Msg::info(QStringLiteral("已经转过，不能重复转"), this);
        return;
    }
    // Name and introducer come from the table like the flag, so the admission starts from the
    // stored values even when the grid is older.
    const QSqlRecord r = DM.rows(QStringLiteral("select name,introducer from rec_reg where id=:id"),
                                 {{QStringLiteral(":id"), id}})
                             .value(0);
    WindowRegistry::viewData(WindowKeys::admissionFromConsultation(),
                             {{QStringLiteral("reg_id"), id},
                              {QStringLiteral("name"), r.value(0).toString()},
                              {QStringLiteral("introducer"), r.value(1).toString()}},
                             this);
}

// ---------------------------------------------------------------- the dialog

TFrec_add::TFrec_add(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("接待编辑"));
    Edit1 = new QLineEdit(this);
    auto *star = new QLabel(QStringLiteral("*"), this);
    star->setStyleSheet(QStringLiteral("color: red"));
    Edit2 = new QLineEdit(this);
    // Typing is closed off because a typed name would have no employee id behind it;
    // pickReceptionist fills in both.
    Edit2->setReadOnly(true);
    sb_pick = new QToolButton(this);
    sb_pick->setText(QStringLiteral("..."));
    auto *picker = new QWidget(this);
    auto *pl = new QHBoxLayout(picker);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(2);
    pl->addWidget(Edit2, 1);
    pl->addWidget(sb_pick);
    dt_rec = new QDateTimeEdit(Clock::now(), this);
    dt_rec->setDisplayFormat(kMoment);
    dt_rec->setCalendarPopup(true);
    cb_purpose = new QComboBox(this);
    cb_purpose->addItems(ConsultPurpose::texts());
    // Qt has made the first purpose current by now. Clearing it makes the operator choose, as
    // position 0 is a real purpose and would be saved.
    cb_purpose->setCurrentIndex(-1);
    edit3 = dictionaryCombo(this, QStringLiteral("medium"));
    e_count = new QLineEdit(QStringLiteral("1"), this);
    NumberKeys::install(e_count);
    Edit4 = new QLineEdit(this);
    Edit4->setMinimumWidth(200);
    Edit5 = new QLineEdit(this);
    Edit6 = new QLineEdit(this);
    Edit7 = new QLineEdit(this);
    cb_relation = dictionaryCombo(this, QStringLiteral("relation"));

    fields().setTable(ConsultationStore::Table);
    // The picker row names no column, because its text is for display; checks supplies receptionst
    // in its place. head_count is a Text field so that ConsultationStore::check receives what was
    // typed, an empty entry included, and can refuse it with its own message.
    fields()
        .add({.widget = Edit1, .column = "name", .kind = FieldKind::Text, .label = "老人姓名", .beside = star})
        .add({.widget = picker, .column = {}, .kind = FieldKind::Text, .label = "接待员工", .caption = "接待员工"})
        .add({.widget = dt_rec, .column = "rec_date", .kind = FieldKind::DateTime, .label = "接待时间"})
        .add({.widget = cb_purpose, .column = "purpose", .kind = FieldKind::ComboIndex, .label = "咨询意向"})
        .add({.widget = edit3, .column = "introducer", .kind = FieldKind::Text, .label = "媒介渠道"})
        .add({.widget = e_count, .column = "head_count", .kind = FieldKind::Text, .label = "接待人数"})
        .add({.widget = Edit4, .column = "telephone", .kind = FieldKind::Text, .label = "联系电话", .unit = "(可写两个)"})
        .add({.widget = Edit5, .column = "addr", .kind = FieldKind::Text, .label = "联系地址"})
        .add({.widget = Edit6, .column = "remark", .kind = FieldKind::Text, .label = "备注", .caption = "备        注"})
        .add({.widget = Edit7, .column = "visitor", .kind = FieldKind::Text, .label = "咨询人姓名"})
        .add({.widget = cb_relation, .column = "relation", .kind = FieldKind::Text, .label = "与老人关系"});
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    layOut(sb_ok, sb_back);
    OfficeForms::frame(this, 420);
    connect(sb_pick, &QToolButton::clicked, this, &TFrec_add::pickReceptionist);
}

// Loads a consultation or prepares a new one. Every mode but Add counts as 2 and keeps the id. The
// dialog's own state is reset before the base class loads the record, so no receptionist from an
// earlier opening remains if loading fails.
bool TFrec_add::openRecord(EntryMode mode, qint64 id)
{
    edit_mode = mode == EntryMode::Add ? 1 : 2;
    reg_id = mode == EntryMode::Add ? 0 : id;
    receptionist_id = 0;
    Edit2->clear();
    if (!TEntryDialog::openRecord(mode, id))
        return false;
    // The resident's name is what the receptionist types first.
    Edit1->setFocus(Qt::OtherFocusReason);
    if (mode == EntryMode::Add) {
        // The constructor's time may be old by the time the dialog is opened, so the clock is read
        // again.
        dt_rec->setDateTime(Clock::now());
        e_count->setText(QStringLiteral("1"));
        return true;
    }
    // The id is kept even if the query below finds no name for it: the box is then empty, yet
    // saving an edit writes the same receptionist back. A NULL reads as 0, none chosen.
    receptionist_id = DM.scalar(QStringLiteral("select receptionst from rec_reg where id=:id"), {{QStringLiteral(":id"), id}})
                          .toLongLong();
    // The receptionist's name as the list shows it: an employee who has left shows none.
    Edit2->setText(Text::trim(DM.scalar(QStringLiteral("select name from emp_base_info where state<>2 and id=:id"),
                                        {{QStringLiteral(":id"), receptionist_id}})
                                  .toString()));
    return true;
}

void TFrec_add::pickReceptionist()
{
    const auto c = TFpeople_select::choose(StaffCallerKind::Reception, this);
    // A cancelled choice leaves the former receptionist in place, id and name alike.
    if (!c)
        return;
    receptionist_id = c->id;
    Edit2->setText(c->name);
}

// Adds the one column no input supplies. It does not refuse anything itself: the rules are applied
// in ConsultationStore::check, which persist reaches through add or change.
bool TFrec_add::checks(ColumnValues &values)
{
    values << qMakePair(QStringLiteral("receptionst"), QVariant(receptionist_id));
    return true;
}

// Rebuilds a Consultation from the column values by name, so the names read here must match those
// given to fields() and in checks. A refusal from the store is returned as it is.
StoreResult TFrec_add::persist(const ColumnValues &values)
{
    ConsultationStore::Consultation c;
    c.visitor = value(values, QStringLiteral("visitor")).toString();
    c.name = value(values, QStringLiteral("name")).toString();
    c.relation = value(values, QStringLiteral("relation")).toString();
    c.receptionist = value(values, QStringLiteral("receptionst")).toLongLong();
    // A text that does not fit the pattern gives an invalid date, which the store then binds as
    // NULL.
    c.received = QDateTime::fromString(value(values, QStringLiteral("rec_date")).toString(), kMoment);
    const QVariant purpose = value(values, QStringLiteral("purpose"));
    // An empty choice has to become -1, because toInt on a null value gives 0 and 0 is the first
    // purpose.
    c.purpose = purpose.isNull() ? -1 : purpose.toInt();
    c.introducer = value(values, QStringLiteral("introducer")).toString();
    c.headCount = value(values, QStringLiteral("head_count")).toString();
    c.telephone = value(values, QStringLiteral("telephone")).toString();
    c.addr = value(values, QStringLiteral("addr")).toString();
    c.remark = value(values, QStringLiteral("remark")).toString();
    const StoreResult r = edit_mode == 2 ? ConsultationStore::change(reg_id, c) : ConsultationStore::add(c);
    // The ids are forgotten after a success only, so a refused save can be corrected and sent
    // again for the same consultation and receptionist.
    if (r) {
        receptionist_id = 0;
        reg_id = 0;
    }
    return r;
}
