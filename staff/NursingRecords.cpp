/*
 * Builds the entry dialogs and list windows for two kinds of resident notes, care and accidents.
 * The dialogs share a base that keeps the chosen resident outside the field list and adds the id
 * to the values just before they go to the store; each derived dialog brings its own fields and
 * its own store call. The lists start with a plain select on their table, and a search builds that
 * select anew with one condition for each search field in use. Grid columns, search conditions and
 * dialog fields refer to the same column names, so a renamed column must be changed in all three.
 */
#include "NursingRecords.h"
#include "NursingStore.h"
#include "codes/NursingCodes.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Text.h"
#include "pickers/ResidentPicker.h"
#include "ui/Combos.h"
#include "ui/GridExport.h"
#include "ui/SearchPanel.h"
#include "ui/SpareRoom.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kMoment = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Serves both as the source of the operator combo and as the grid's pick list, which turns the id
// in input_id into a name.
const QString kOperators = QStringLiteral("select id,name from dict_op");
const QString kCare = QStringLiteral("select * from tend_record");
const QString kAccidents = QStringLiteral("select * from accident_record");

QPlainTextEdit *memo(QWidget *owner)
{
    auto *m = new QPlainTextEdit(owner);
    m->setFixedHeight(72);
    m->setMinimumWidth(300);
    return m;
}

QLineEdit *searchText(TListWindow *w, const QString &label)
{
    w->searchLayout()->addWidget(new QLabel(label, w));
    auto *e = new QLineEdit(w);
    e->setMaximumWidth(110);
    w->searchLayout()->addWidget(e);
    return e;
}

// The columns both lists share around their own: the resident, the operator and the moment of entry.
QList<ListColumn> residentColumns()
{
    // Each c.last() setting applies to the column appended just before it, so the order of these
    // statements matters. The total label lands under con_code, and both lists append tend_date
    // with the row count next, which puts the label directly before its number.
    QList<ListColumn> c;
    c << listColumn("id", u"ID", 40);
    c.last().visible = false;
    c << listColumn("elder_id", u"elder_id", 40);
    c.last().visible = false;
    c << listColumn("elder_name", u"老人姓名", 80) << listColumn("con_code", u"合同号", 90);
    c.last().footer = {FooterKind::Text, QStringLiteral("合计：")};
    return c;
}

ListColumn enteredColumn()
{
    ListColumn c = listColumn("input_date", u"登记日期", 150);
    // Keeps date and time to the second: 10 characters, a space and 8 more make 19, so "2024-03-05
    // 14:07:09.000" shows as "2024-03-05 14:07:09".
    c.format = [](const QVariant &v) { return v.toString().left(19); };
    return c;
}

// The name and contract number conditions of both searches.
void addResidentConditions(SqlFilter &f, const QLineEdit *name, const QLineEdit *contract)
{
    // A field that is empty or holds only blanks adds no condition, so both left empty leave the
    // filter as it was.
    if (const QString n = Text::trim(name->text()); !n.isEmpty())
        f.addContains(QStringLiteral("elder_name"), n, QStringLiteral("老人姓名"));
    if (const QString c = Text::trim(contract->text()); !c.isEmpty())
        f.addContains(QStringLiteral("con_code"), c, QStringLiteral("合同号"));
}
}

// ---------------------------------------------------------------------------

TResidentNoteEntry::TResidentNoteEntry(const QString &table, QWidget *parent)
    : TEntryDialog(parent)
{
    // openRecord reads this table name back to fetch the resident, so it must be set before a
    // record is opened.
    fields().setTable(table);
    e_elder = new QLineEdit(this);
    e_elder->setReadOnly(true);
    sb_pick = new QToolButton(this);
    sb_pick->setText(QStringLiteral("..."));
    sb_ok = new QPushButton(QStringLiteral("保存返回"), this);
    sb_cancel = new QPushButton(QStringLiteral("放弃返回"), this);
    connect(sb_pick, &QToolButton::clicked, this, &TResidentNoteEntry::pickResident);
}

// Called at the end of each derived constructor, because it collects the widgets from the fields
// added so far. A field added later would be missing from the list given to the form.
void TResidentNoteEntry::layOutNote()
{
    // The resident comes first on screen; the window keeps it itself (the
    // picker's choice), so it stays out of the fields' checks.
    QList<QWidget *> shown{e_elder};
    for (const EntryField &f : fields().fields())
        shown << f.widget;
    // Added after the loop, otherwise e_elder would be in the list twice. It has no column; the
    // resident's id reaches the values through checks().
    fields().add({.widget = e_elder, .label = QStringLiteral("老人"), .beside = sb_pick});
    TEntryForm::layOut(fields().form(this, 1, shown), sb_ok, sb_cancel);
    connect(sb_ok, &QPushButton::clicked, this, &TResidentNoteEntry::confirm);
}

// Clears the resident left from an earlier opening before anything else is loaded, so a new note
// starts with none. Returns false when the base refuses or the row can't be found.
bool TResidentNoteEntry::openRecord(EntryMode mode, qint64 id)
{
    if (!TEntryDialog::openRecord(mode, id))
        return false;
    // Set on every opening, since a dialog used for viewing may next be opened for adding. In Edit
    // the resident can still be exchanged.
    sb_pick->setEnabled(mode != EntryMode::View);
    cur_elder_id = 0;
    cur_elder_name.clear();
    cur_contract.clear();
    e_elder->clear();
    if (mode == EntryMode::Add)
        return true;
    // The record names its resident as written, whatever his or her state today.
    const QList<QSqlRecord> r =
        DM.rows(QStringLiteral("select elder_id,elder_name,con_code from %1 where id=:id").arg(fields().table()),
                {{QStringLiteral(":id"), id}});
    if (r.isEmpty())
        return false;
    cur_elder_id = r.first().value(0).toLongLong();
    cur_elder_name = r.first().value(1).toString();
    cur_contract = r.first().value(2).toString();
    e_elder->setText(cur_contract + QLatin1Char(' ') + cur_elder_name);
    return true;
}

// Cancelling the picker keeps the resident chosen before. residentChosen() runs last, when the id,
// name and contract already belong to the new choice.
void TResidentNoteEntry::pickResident()
{
    const auto c = TFelder_select::choose({}, this);
    if (!c)
        return;
    cur_elder_id = c->id;
    cur_elder_name = c->name;
    cur_contract = c->contract;
    e_elder->setText(c->contractAndName());
    residentChosen(*c);
}

// Viewing never saves. Only Add has to ask for a resident, because in Edit openRecord has already
// loaded the one on the record.
bool TResidentNoteEntry::confirm()
{
    if (mode() == EntryMode::View)
        return false;
    if (mode() == EntryMode::Add
        && !require(cur_elder_id > 0 && !fieldText(e_elder).isEmpty(), e_elder, QStringLiteral("请选择老人")))
        return false;
    return saveRecord();
}

// Puts the resident's id in front of the field values. The name and contract number kept here
// serve the display and are not handed to the store.
bool TResidentNoteEntry::checks(ColumnValues &values)
{
    values.prepend({QStringLiteral("elder_id"), cur_elder_id});
    return true;
}

// ---------------------------------------------------------------------------

TFtend_recordadd::TFtend_recordadd(QWidget *parent) : TResidentNoteEntry(CareStore::Table, parent)
{
    setWindowTitle(QStringLiteral("护理记录管理"));
    dt_tend = new QDateEdit(Clock::today(), this);
    dt_tend->setDisplayFormat(kDay);
    dt_tend->setCalendarPopup(true);
    m_health = memo(this);
    m_tend = memo(this);
    fields()
        .add({.widget = dt_tend, .column = QStringLiteral("tend_date"), .kind = FieldKind::Date, .label = QStringLiteral("护理日期")})
        .add({.widget = m_health, .column = QStringLiteral("health_memo"), .kind = FieldKind::Text, .label = QStringLiteral("健康情况")})
        .add({.widget = m_tend, .column = QStringLiteral("tend_memo"), .kind = FieldKind::Text, .label = QStringLiteral("护理及用药情况")});
    layOutNote();
}

StoreResult TFtend_recordadd::persist(const ColumnValues &values)
{
    // Only Edit passes the record's id; any other mode passes 0, so an id left in the dialog can't
    // direct a new note to an existing row.
    return CareStore::save(mode() == EntryMode::Edit ? recordId() : 0, values);
}

TFaccident_recordadd::TFaccident_recordadd(QWidget *parent)
    : TResidentNoteEntry(AccidentStore::Table, parent)
{
    setWindowTitle(QStringLiteral("事故记录管理"));
    e_duty = new QLineEdit(this);
    cb_type = new QComboBox(this);
    // The position in this list is what gets saved, searched and shown. Reordering the texts would
    // give existing records another type; the first one is 0, and -1 means nothing chosen.
    Combos::fillCodes(cb_type, NursingCodes::accidentTypeTexts());
    Combos::choiceOnly(cb_type, true);
    cb_type->setCurrentIndex(-1);
    dt_time = new QDateTimeEdit(Clock::now(), this);
    dt_time->setDisplayFormat(kMoment);
    dt_time->setCalendarPopup(true);
    m_cause = memo(this);
    // The accident table uses column names also found in the care notes, with other contents:
    // health_memo holds the type's number, tend_date a full moment and tend_memo the cause.
    fields()
        .add({.widget = e_duty, .column = QStringLiteral("duty_man"), .kind = FieldKind::Text, .label = QStringLiteral("责任人")})
        .add({.widget = cb_type, .column = QStringLiteral("health_memo"), .kind = FieldKind::ComboIndex, .label = QStringLiteral("事故类型")})
        .add({.widget = dt_time, .column = QStringLiteral("tend_date"), .kind = FieldKind::DateTime, .label = QStringLiteral("时间")})
        .add({.widget = m_cause, .column = QStringLiteral("tend_memo"), .kind = FieldKind::Text, .label = QStringLiteral("事故原因")});
    layOutNote();
}

// Proposes the resident's carers as the responsible person. The field stays editable, but picking
// a resident again replaces whatever was typed.
void TFaccident_recordadd::residentChosen(const ResidentChoice &c) { e_duty->setText(c.carePeople); }

bool TFaccident_recordadd::checks(ColumnValues &values)
{
    // A type left unchosen arrives as null and is replaced by its own code, so the store gets a
    // number. The base then adds the resident.
    for (auto &v : values)
        if (v.first == QStringLiteral("health_memo") && v.second.isNull())
            v.second = NursingCodes::NoAccidentType;
    return TResidentNoteEntry::checks(values);
}

StoreResult TFaccident_recordadd::persist(const ColumnValues &values)
{
    return AccidentStore::save(mode() == EntryMode::Edit ? recordId() : 0, values);
}

// ---------------------------------------------------------------------------

TFtend_record::TFtend_record(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("护理记录"));
    addStandardTools(QStringLiteral("护理"));
    QHBoxLayout *s = searchLayout();
    range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), true, this);
    s->addWidget(range);
    e_name = searchText(this, QStringLiteral("老人姓名"));
    e_contract = searchText(this, QStringLiteral("合同号"));
    s->addWidget(new QLabel(QStringLiteral("操作员"), this));
    cb_op = new QComboBox(this);
    Combos::fillFromQuery(cb_op, kOperators);
    Combos::choiceOnly(cb_op, true);
    // With no entry selected, find() leaves the operator out of the search.
    cb_op->setCurrentIndex(-1);
    cb_op->setMinimumWidth(100);
    s->addWidget(cb_op);
    sb_find = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
    sb_find->setToolTip(QStringLiteral("查询"));
    sb_find->setAutoDefault(false);
    s->addWidget(sb_find);
    s->addStretch();

    QList<ListColumn> c = residentColumns();
    c << listColumn("tend_date", u"护理日期", 90);
    c.last().footer = {FooterKind::Count, {}};
    c << listColumn("health_memo", u"健康情况", 200) << listColumn("tend_memo", u"护理及用药情况", 240)
      << listColumn("input_id", u"操作员", 80) << enteredColumn();
    grid()->setColumns(c);
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(kOperators));
    giveSpareRoom(grid(), {QStringLiteral("health_memo"), QStringLiteral("tend_memo")});
    setExportName(QStringLiteral("护理记录表"));
    setEntryDialog<TFtend_recordadd>();
    setDelete({}, CareStore::remove);
    watchTable(CareStore::Table);
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    // The first load has no conditions, in line with the empty search fields.
    grid()->setStatement(kCare);
}

void TFtend_record::find()
{
    SqlFilter f(kCare);
    // The text must equal the preset given to the DateRangeBox in the constructor. When it
    // matches, no date condition is added; otherwise the box's two dates limit tend_date.
    if (Text::trim(range->presetText()) != QStringLiteral("不限"))
        f.addDateRange(QStringLiteral("tend_date"), range->from(), range->to());
    addResidentConditions(f, e_name, e_contract);
    if (cb_op->currentIndex() >= 0)
        f.addEquals(QStringLiteral("input_id"), cb_op->currentData());
    // The values travel beside the statement as parameters, so both must come from the same
    // filter.
    grid()->setStatement(f.sql(), f.params());
}

TFaccident_record::TFaccident_record(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("事故记录"));
    addStandardTools(QStringLiteral("事故"));
    QHBoxLayout *s = searchLayout();
    range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), false, this);
    s->addWidget(range);
    e_name = searchText(this, QStringLiteral("老人姓名"));
    e_contract = searchText(this, QStringLiteral("合同号"));
    s->addWidget(new QLabel(QStringLiteral("事故类型"), this));
    cb_type = new QComboBox(this);
    Combos::fillCodes(cb_type, NursingCodes::accidentTypeTexts());
    Combos::choiceOnly(cb_type, true);
    cb_type->setCurrentIndex(-1);
    cb_type->setMinimumWidth(80);
    s->addWidget(cb_type);
    sb_find = new QPushButton(QStringLiteral("查询"), this);
    sb_find->setAutoDefault(false);
    s->addWidget(sb_find);
    s->addStretch();

    QList<ListColumn> c = residentColumns();
    c << listColumn("tend_date", u"事故时间", 150);
    c.last().footer = {FooterKind::Count, {}};
    c << listColumn("duty_man", u"责任人", 100) << listColumn("health_memo", u"事故类型", 70)
      << listColumn("tend_memo", u"事故原因", 240) << listColumn("input_id", u"操作员", 80) << enteredColumn();
    grid()->setColumns(c);
    PickList types;
    // Pairs each type's position with its text, matching the index the entry dialog saves: a
    // stored 2 shows the third text.
    for (int i = 0; i < NursingCodes::accidentTypeTexts().size(); ++i)
        types.append({i, NursingCodes::accidentTypeTexts().at(i)});
    grid()->setPickList(QStringLiteral("health_memo"), types);
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(kOperators));
    giveSpareRoom(grid(), {QStringLiteral("tend_memo")});
    setExportName(QStringLiteral("事故记录表"));
    setEntryDialog<TFaccident_recordadd>();
    setDelete({}, AccidentStore::remove);
    watchTable(AccidentStore::Table);
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    grid()->setStatement(kAccidents);
}

void TFaccident_record::find()
{
    SqlFilter f(kAccidents);
    // The accident's moment, compared by its day.
    f.addDateRange(QStringLiteral("tend_date"), *range);
    addResidentConditions(f, e_name, e_contract);
    // Compares the index itself, the same number the dialog stores. Zero is a real type, so only
    // -1 means no condition.
    if (cb_type->currentIndex() >= 0)
        f.addEquals(QStringLiteral("health_memo"), cb_type->currentIndex());
    grid()->setStatement(f.sql(), f.params());
}

// Goes back to the whole table: conditions from the last find() are dropped, while the search
// fields keep their contents until the next search.
void TFaccident_record::refresh() { grid()->setStatement(kAccidents); }

void TFaccident_record::exportGrid()
{
    // The export is logged only when exportGrid reports success, so one that returns false leaves
    // no entry.
    if (GridExport::exportGrid(*grid(), QStringLiteral("事故记录表"), this))
        AccidentStore::logExport();
}
