/*
 * Shows and edits the handovers of both shifts with one list window and one dialog, each driven by
 * a HandoverShape. The shape gives the table, the tabs with their care items, the list's columns
 * and what a double click does. THandoverEntry builds its inputs from the shape; confirm demands a
 * resident, then saveRecord leads through checks, which adds the resident's id, to persist and
 * HandoverStore::save. THandoverList joins the resident's name to the rows and rebuilds its
 * statement on a search.
 */
#include "Handovers.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Text.h"
#include "pickers/ResidentPicker.h"
#include "ui/Combos.h"
#include "ui/SearchPanel.h"
#include "ui/SpareRoom.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kMoment = QStringLiteral("yyyy-MM-dd HH:mm:ss");

ListColumn column(const char *field, const char16_t *title, int width = 70)
{
    return listColumn(field, title, width);
}

// The nursing staff (medical and nursing, of every state), for the handover's
// names before a resident is chosen and for the list's search boxes.
QStringList nursingStaff(bool withCardNo)
{
    // With the card number, "N01" and "A" become the single text "N01A"; without it just "A" is
    // offered. Either way a plain text is returned, so an employee's id does not reach the
    // handover.
    QStringList out;
    for (const QSqlRecord &r :
         DM.rows(QStringLiteral("select coalesce(card_no,''),coalesce(name,'') from emp_base_info where tend_flag in (1,2) "
                                "order by id")))
        out << (withCardNo ? r.value(0).toString() : QString()) + r.value(1).toString();
    return out;
}

// A box of suggested names that takes other text as well. NoInsert keeps what is typed from being
// added to the list, and the index is cleared because Qt makes the first item current, which would
// put a name in that nobody chose.
QComboBox *staffCombo(QWidget *owner, const QStringList &names)
{
    auto *c = new QComboBox(owner);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(names);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    c->setMinimumWidth(120);
    return c;
}

// The left join keeps handovers whose resident is no longer on file. find adds its conditions to
// this text, so they must use the alias s: a bare id, for one, would exist in both tables.
QString statement(const HandoverShape &s)
{
    return QStringLiteral("select s.*,%1 as elder_text from %2 s left join elder_base_info e on e.id=s.elder_id")
        .arg(HandoverStore::residentTextSql(QStringLiteral("e")), HandoverStore::table(s.shift));
}
}

// Built once, on the first call, and shared from then on. An item's first text does several jobs:
// it is the column of day_switch, the name its value is saved under and the key for
// THandoverEntry::item. Renaming one here means renaming the database column too.
const HandoverShape &HandoverShape::day()
{
    static const HandoverShape s = [] {
        HandoverShape d;
        d.shift = Shift::Day;
        d.title = QStringLiteral("白班交班记录");
        d.exportName = QStringLiteral("护理部白班交班记录");
        d.tabs = {{QStringLiteral("饮食情况"),
                   {{QStringLiteral("food_A"), QStringLiteral("早餐")},
                    {QStringLiteral("food_M"), QStringLiteral("中餐")},
                    {QStringLiteral("food_N"), QStringLiteral("晚餐")},
                    {QStringLiteral("food_madd"), QStringLiteral("上午加餐")},
                    {QStringLiteral("food_nadd"), QStringLiteral("下午加餐")}}},
                  {QStringLiteral("个人卫生"),
                   {{QStringLiteral("haircut"), QStringLiteral("理发")},
                    {QStringLiteral("wash"), QStringLiteral("洗澡")},
                    {QStringLiteral("montage"), QStringLiteral("剪指甲")},
                    {QStringLiteral("footbash"), QStringLiteral("洗脚")},
                    {QStringLiteral("dress"), QStringLiteral("更衣")},
                    {QStringLiteral("num"), QStringLiteral("大小便数"), HandoverItem::Count},
                    {QStringLiteral("disinfect"), QStringLiteral("便盆消毒")}}},
                  {QStringLiteral("服药及其它"),
                   {{QStringLiteral("drag_A"), QStringLiteral("服药:早")},
                    {QStringLiteral("drag_M"), QStringLiteral("服药:中")},
                    {QStringLiteral("drag_N"), QStringLiteral("服药:晚")},
                    {QStringLiteral("rest"), QStringLiteral("午休")},
                    {QStringLiteral("act_out"), QStringLiteral("活动:户外")},
                    {QStringLiteral("act_else"), QStringLiteral("活动:其它")},
                    {QStringLiteral("remark"), QStringLiteral("注意事项"), HandoverItem::Memo}}}};
        // A reference to the shape's own list, so the columns appended below go straight into d.
        // Each footer is set through last() and belongs to the column appended just before it: the
        // label to 中, the count to 晚.
        QList<ListColumn> &c = d.columns;
        c << column("food_A", u"饮食情况|早") << column("food_M", u"饮食情况|中");
        c.last().footer = {FooterKind::Text, QStringLiteral("合计：")};
        // Supper under a title of its own, so no two meal columns read alike.
        c << column("food_N", u"饮食情况|晚");
        c.last().footer = {FooterKind::Count, {}};
        c << column("rest", u"午休") << column("drag_A", u"服药|早") << column("drag_M", u"服药|中")
          << column("drag_N", u"服药|晚") << column("haircut", u"个人卫生|理发") << column("wash", u"个人卫生|洗澡")
          << column("montage", u"个人卫生|剪指甲") << column("footbash", u"个人卫生|洗脚")
          << column("dress", u"个人卫生|更衣") << column("food_madd", u"加餐|上午") << column("food_nadd", u"加餐|下午")
          << column("act_out", u"活动|户外") << column("act_else", u"活动|其他") << column("num", u"大小便次数", 80)
          << column("disinfect", u"便盆消毒") << column("off_man", u"交班人", 90) << column("on_man", u"接班人", 90)
          << column("remark", u"注意事项", 160);
        // This concerns the names offered in the dialog; the list's search boxes are filled
        // without card numbers.
        d.staffWithCardNo = true;
        // With false, THandoverList::viewRecord opens the clicked row for changing.
        d.doubleClickViews = false;
        return d;
    }();
    return s;
}

// The night shift's shape, built once like the day's. Several items share a column name with the
// day shift, such as wash, dress and num, but they belong to night_switch and carry other labels.
// rest is a one-line text by day and a memo here.
const HandoverShape &HandoverShape::night()
{
    static const HandoverShape s = [] {
        HandoverShape n;
        n.shift = Shift::Night;
        n.title = QStringLiteral("夜班交班记录");
        n.exportName = QStringLiteral("护理部夜班交班记录");
        n.tabs = {{QStringLiteral("个人卫生"),
                   {{QStringLiteral("wash_body"), QStringLiteral("晨护:擦身")},
                    {QStringLiteral("wash"), QStringLiteral("晨护:洗漱")},
                    {QStringLiteral("dress"), QStringLiteral("晨护: 更衣")},
                    {QStringLiteral("num"), QStringLiteral("大小便次数"), HandoverItem::Count}}},
                  {QStringLiteral("其它"),
                   {{QStringLiteral("rest"), QStringLiteral("休息状况"), HandoverItem::Memo},
                    {QStringLiteral("emotion"), QStringLiteral("情绪"), HandoverItem::Memo},
                    {QStringLiteral("remark"), QStringLiteral("注意事项"), HandoverItem::Memo}}}};
        n.columns << column("rest", u"休息状况", 120) << column("wash_body", u"晨护|擦身") << column("wash", u"晨护|洗漱")
                  << column("dress", u"晨护|更衣") << column("emotion", u"情绪", 120) << column("num", u"大小便次数", 80)
                  << column("off_man", u"交班人", 90) << column("on_man", u"接班人", 90) << column("remark", u"注意事项", 160);
        n.staffWithCardNo = false;
        n.doubleClickViews = true;
        return n;
    }();
    return s;
}

// ---------------------------------------------------------------------------

THandoverEntry::THandoverEntry(const HandoverShape &shape_, QWidget *parent) : TEntryDialog(parent), shape(shape_)
{
    setWindowTitle(shape.title);
    e_elder = new QLineEdit(this);
    e_elder->setReadOnly(true);
    e_elder->setMinimumWidth(160);
    sb_pick = new QToolButton(this);
    sb_pick->setText(QStringLiteral("..."));
    dt_switch = new QDateTimeEdit(Clock::now(), this);
    dt_switch->setDisplayFormat(kMoment);
    dt_switch->setCalendarPopup(true);
    const QStringList staff = nursingStaff(shape.staffWithCardNo);
    cb_off = staffCombo(this, staff);
    cb_on = staffCombo(this, staff);

    // The checks run in the order of the fields: the moment and both names first.
    const QString needed = QStringLiteral("请填写必要信息!");
    fields().setTable(HandoverStore::table(shape.shift));
    fields()
        .add({.widget = dt_switch, .column = QStringLiteral("ser_date"), .kind = FieldKind::DateTime, .label = QStringLiteral("交班时间"), .required = needed})
        .add({.widget = cb_off, .column = QStringLiteral("off_man"), .kind = FieldKind::Text, .label = QStringLiteral("交班人"), .required = needed})
        .add({.widget = cb_on, .column = QStringLiteral("on_man"), .kind = FieldKind::Text, .label = QStringLiteral("接班人"), .required = needed});

    tabs = new QTabWidget(this);
    // Makes one page per tab and one input per item. A Memo becomes a text box of fixed height;
    // the other kinds become a single line, and Count is also right-aligned and handled as an Int
    // field. Every input is entered twice: in m_items to be found by column, and in fields() with
    // its column and kind.
    for (const HandoverTab &t : shape.tabs) {
        auto *page = new QWidget(tabs);
        QList<QWidget *> items;
        for (const HandoverItem &i : t.items) {
            QWidget *w = nullptr;
            FieldKind kind = FieldKind::Text;
            if (i.kind == HandoverItem::Memo) {
                auto *m = new QPlainTextEdit(page);
                m->setFixedHeight(64);
                w = m;
            } else {
                auto *e = new QLineEdit(page);
                if (i.kind == HandoverItem::Count) {
                    e->setAlignment(Qt::AlignRight);
                    kind = FieldKind::Int;
                }
                w = e;
            }
            w->setMinimumWidth(260);
            m_items.insert(i.column, w);
            items << w;
            fields().add({.widget = w, .column = i.column, .kind = kind, .label = i.label});
        }
        QGridLayout *form = fields().form(page, 1, items);
        // rowCount() is one past the last row used, so the stretch falls on an empty row and keeps
        // the inputs together at the top. With rows 0 to 2 filled, row 3 takes the spare height.
        form->setRowStretch(form->rowCount(), 1);
        page->setLayout(form);
        tabs->addTab(page, t.caption);
    }
    // The resident comes with the picker and is saved by the window itself.
    fields().add({.widget = e_elder, .label = QStringLiteral("老人姓名"), .beside = sb_pick});
    auto *body = new QVBoxLayout;
    body->addLayout(fields().form(this, 2, {e_elder, dt_switch, cb_off, cb_on}));
    body->addWidget(tabs);
    sb_ok = new QPushButton(QStringLiteral("确定交班"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消退出"), this);
    TEntryForm::layOut(body, sb_ok, sb_cancel, QStringLiteral("确定修改"));
    setDialogFrame(this);
    connect(sb_pick, &QToolButton::clicked, this, &THandoverEntry::pickResident);
    // The button goes to confirm and not straight to saveRecord, because the resident has to be
    // tested first.
    connect(sb_ok, &QPushButton::clicked, this, &THandoverEntry::confirm);
}

// Gives null for a column the shape does not have, such as "emotion" in the day dialog, so test
// the result when the shift is not known.
QWidget *THandoverEntry::item(const QString &column) const { return m_items.value(column); }

// The base class loads the fields that name a column; the resident has none, so id and name are
// set here. A new handover starts without a resident and with the present time, whatever was open
// before.
bool THandoverEntry::openRecord(EntryMode mode, qint64 id)
{
    if (!TEntryDialog::openRecord(mode, id))
        return false;
    // A record that is only viewed must keep its resident.
    sb_pick->setEnabled(mode != EntryMode::View);
    if (mode == EntryMode::Add) {
        cur_elder_id = 0;
        e_elder->clear();
        dt_switch->setDateTime(Clock::now());
        return true;
    }
    // The resident is named whatever his or her state, so a handover of a
    // resident who has moved out still opens with the name.
    const QList<QSqlRecord> r =
        DM.rows(QStringLiteral("select s.elder_id,%1 from %2 s left join elder_base_info e on e.id=s.elder_id where s.id=:id")
                    .arg(HandoverStore::residentTextSql(QStringLiteral("e")), HandoverStore::table(shape.shift)),
                {{QStringLiteral(":id"), id}});
    // The row can have been deleted since the base class read it; the opening then fails like one
    // that found no record.
    if (r.isEmpty())
        return false;
    cur_elder_id = r.first().value(0).toLongLong();
    e_elder->setText(r.first().value(1).toString());
    return true;
}

// Takes over the chosen resident, id and name together; a cancelled choice changes nothing. The
// name is put together as contract and name, the same order residentTextSql uses, so it reads as
// it will in the list.
void THandoverEntry::pickResident()
{
    const auto c = TFelder_select::choose(ResidentNeed::Caregivers, this);
    if (!c)
        return;
    cur_elder_id = c->id;
    e_elder->setText(c->contract + c->name);
    // The names offered become the resident's caregivers; what is typed stays.
    for (QComboBox *box : {cb_off, cb_on}) {
        // The text is saved first because clear() empties the edit line too. addItems then makes
        // the first caregiver current, so the index is reset before the text goes back in.
        const QString typed = box->currentText();
        box->clear();
        box->addItems(c->caregivers);
        box->setCurrentIndex(-1);
        box->setEditText(typed);
    }
}

// Entry point of the save button. It answers false for a viewed record and when no resident is
// set, before any field is checked.
bool THandoverEntry::confirm()
{
    if (mode() == EntryMode::View)
        return false;
    // Both id and text are tested: an old handover whose resident is no longer on file has an id
    // above 0 but an empty name, and the operator must choose again.
    if (!require(cur_elder_id > 0 && !fieldText(e_elder).isEmpty(), e_elder, QStringLiteral("请选择老人!")))
        return false;
    return saveRecord();
}

// Puts the resident's id among the values to be written. HandoverStore::save looks it up under
// this name to see that the resident still exists, so the name must stay as it is.
bool THandoverEntry::checks(ColumnValues &values)
{
    values.prepend({QStringLiteral("elder_id"), cur_elder_id});
    return true;
}

// An id of 0 is how the store recognises an insert, so the record's own id is passed on in Edit
// mode alone.
StoreResult THandoverEntry::persist(const ColumnValues &values)
{
    return HandoverStore::save(shape.shift, mode() == EntryMode::Edit ? recordId() : 0, values);
}

// ---------------------------------------------------------------------------

THandoverList::THandoverList(const HandoverShape &shape_, QWidget *parent) : TListWindow(parent), shape(shape_)
{
    setWindowTitle(shape.title);
    addStandardTools(QStringLiteral("交班"));

    QHBoxLayout *s = searchLayout();
    s->addWidget(new QLabel(QStringLiteral("日期范围"), this));
    range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), false, this);
    s->addWidget(range);
    s->addWidget(new QLabel(QStringLiteral("老人姓名"), this));
    cb_elder = new QComboBox(this);
    // Current residents, and those who have moved out since their handovers were written.
    Combos::fillFromQuery(cb_elder,
                          QStringLiteral("select e.id,%1 from elder_base_info e where e.instate<=1 or e.id in "
                                         "(select elder_id from %2) order by e.id")
                              .arg(HandoverStore::residentTextSql(QStringLiteral("e")), HandoverStore::table(shape.shift)));
    Combos::choiceOnly(cb_elder, true);
    // Without a chosen resident find adds no condition for one, so the box must start out empty.
    cb_elder->setCurrentIndex(-1);
    cb_elder->setMinimumWidth(140);
    s->addWidget(cb_elder);
    // Names without card numbers suit both shifts: find looks for the text within the stored name,
    // so "A" also finds a day handover saved as "N01A".
    const QStringList staff = nursingStaff(false);
    s->addWidget(new QLabel(QStringLiteral("交班人"), this));
    cb_off = staffCombo(this, staff);
    s->addWidget(cb_off);
    s->addWidget(new QLabel(QStringLiteral("接班人"), this));
    cb_on = staffCombo(this, staff);
    s->addWidget(cb_on);
    sb_find = new QPushButton(QStringLiteral("查询"), this);
    sb_find->setAutoDefault(false);
    s->addWidget(sb_find);
    s->addStretch();

    QList<ListColumn> c;
    c << listColumn("id", u"ID", 40);
    c.last().visible = false;
    c << listColumn("elder_text", u"老人", 120) << listColumn("ser_date", u"交班时间", 150);
    c << shape.columns;
    grid()->setColumns(c);
    // The free texts (mood, points to watch) take the room the list has to spare.
    QStringList memos;
    for (const HandoverTab &tab : shape.tabs)
        for (const HandoverItem &item : tab.items)
            if (item.kind == HandoverItem::Memo)
                memos << item.column;
    giveSpareRoom(grid(), memos);
    setExportName(shape.exportName);
    // The factory holds a reference to the shape and passes it to each dialog it makes, so the
    // shape must live as long as the factory is in use.
    setEntryDialog([&shape = shape](QWidget *p) -> std::unique_ptr<TEntryDialog> {
        return std::make_unique<THandoverEntry>(shape, p);
    });
    setViewOnDoubleClick(shape.doubleClickViews);
    // Copied out so that the delete action holds the shift by value and does not depend on this
    // window.
    const Shift shift = shape.shift;
    setDelete({}, [shift](qint64 id) { return HandoverStore::remove(shift, id); });
    watchTable(HandoverStore::table(shape.shift));
    connect(sb_find, &QPushButton::clicked, this, [this] { find(); });
    grid()->setStatement(statement(shape));
}

// Night rows go to the base class, day rows are opened for changing. modifyRecord works on the
// current row, so the clicked one is made current before the call.
void THandoverList::viewRecord(int row)
{
    if (shape.doubleClickViews) {
        TListWindow::viewRecord(row);
        return;
    }
    // The day list changes the row a double click lands on.
    if (row < 0)
        return;
    grid()->setCurrentRow(row);
    modifyRecord();
}

// Builds the statement anew from the boxes as they stand, so clearing a box and searching again
// lifts its condition. A resident is compared by id and the staff by part of the name, since
// handovers store staff as text. Names of blanks alone count as empty after trimming.
void THandoverList::find()
{
    SqlFilter f(statement(shape));
    if (const qint64 elder = Combos::chosenId(cb_elder); elder > 0)
        f.addEquals(QStringLiteral("s.elder_id"), elder);
    const QString off = Text::trim(cb_off->currentText());
    const QString on = Text::trim(cb_on->currentText());
    if (!off.isEmpty())
        f.addContains(QStringLiteral("s.off_man"), off, QStringLiteral("交班人"));
    if (!on.isEmpty())
        f.addContains(QStringLiteral("s.on_man"), on, QStringLiteral("接班人"));
    f.addDateRange(QStringLiteral("s.ser_date"), *range);
    grid()->setStatement(f.sql(), f.params());
}
