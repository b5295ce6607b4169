/*
 * Lets the user book, change and list care services. The dialog opens through openRecord(), which
 * either resets the fields or loads one service; choosing an item or a cycle then recalculates the
 * price and the end date. On saving, checks() validates the resident and the dates, and persist()
 * gathers the values into a CareService for the store, which writes the tables. The list shows
 * services joined to their residents, rebuilds its statement from the search fields, and watches
 * the table that the store announces after a write.
 */
#include "CareServices.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Returns the first value held under the column, or an invalid QVariant when the column is not
// among the values.
QVariant valueOf(const ColumnValues &v, const QString &column)
{
    for (const auto &c : v)
        if (c.first == column)
            return c.second;
    return {};
}
}

// ---------------------------------------------------------------- the dialog

TFspc_add::TFspc_add(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("特殊服务管理"));
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    sb_elder = new QPushButton(QStringLiteral("..."), this);
    // Keeps Enter in a field from pressing the picker button, as a push button in a dialog is
    // auto-default otherwise.
    sb_elder->setAutoDefault(false);
    sb_elder->setFixedWidth(30);
    cb_state = new QComboBox(this);
    cb_state->addItems(ServiceState::texts());
    cb_item = new QComboBox(this);
    // Each entry carries its price as item data, which applyItemAndCycle() reads back without
    // another query.
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select name,price from tspecific_fee_set order by id")))
        cb_item->addItem(r.value(0).toString(), QVariant::fromValue(Money::fromSql(r.value(1))));
    // A combo box selects its first entry as it is filled; clearing that makes the user choose an
    // item.
    cb_item->setCurrentIndex(-1);
    Edit2 = new QLineEdit(this);
    cb_cycle = new QComboBox(this);
    cb_cycle->setEditable(true);
    cb_cycle->addItems(ServiceCycle::texts());
    dt_start = new QDateEdit(this);
    dt_start->setDisplayFormat(kDate);
    dt_start->setCalendarPopup(true);
    Edit3 = new QLineEdit(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(60);

    fields().setTable(QStringLiteral("elder_spec_service"));
    // The resident, state and cycle are shown here and written by the store from the dialog's own reading.
    fields()
        .add({.widget = Edit1, .column = "oldername", .kind = FieldKind::Text, .label = QStringLiteral("老人"),
              .required = QStringLiteral("请选择老人"), .saved = false, .caption = QStringLiteral("老        人"),
              .beside = sb_elder})
        .add({.widget = cb_state, .column = "service_flag", .kind = FieldKind::Text, .label = QStringLiteral("状态"),
              .saved = false, .caption = QStringLiteral("状     态")})
        .add({cb_item, "service_item", FieldKind::Text, QStringLiteral("服务项目"), QStringLiteral("请选择服务项目")})
        .add({.widget = Edit2, .column = "price", .kind = FieldKind::Money, .label = QStringLiteral("金额"),
              .required = QStringLiteral("请输入金额"), .caption = QStringLiteral("金        额"), .unit = QStringLiteral("元")})
        .add({.widget = cb_cycle, .column = "cycle", .kind = FieldKind::Text, .label = QStringLiteral("周期"),
              .saved = false, .caption = QStringLiteral("周         期")})
        .add({dt_start, "service_date", FieldKind::Date, QStringLiteral("服务开始")})
        .add({Edit3, "end_date", FieldKind::Text, QStringLiteral("服务结束"), QStringLiteral("请输入服务结束日期")})
        .add({.widget = Memo1, .column = "remark", .kind = FieldKind::Text, .label = QStringLiteral("备注"),
              .caption = QStringLiteral("备        注")});
    layOut(sb_ok = new QPushButton(QStringLiteral("确定"), this), sb_cancel = new QPushButton(QStringLiteral("取消"), this));

    connect(sb_elder, &QPushButton::clicked, this, &TFspc_add::pickElder);
    // activated comes from the user's choice and not from setCurrentIndex(), so loading a stored
    // service does not overwrite its agreed price with the current standard.
    connect(cb_item, &QComboBox::activated, this, &TFspc_add::itemChosen);
    connect(cb_cycle, &QComboBox::activated, this, &TFspc_add::cycleChosen);
    prepareAdd();
    setDialogFrame(this);
}

void TFspc_add::prepareAdd()
{
    edit_mode = 1;
    setMode(EntryMode::Add);
    setRecordId(0);
    // Drops the shownPaid mark of a service loaded earlier, which persist() would otherwise pass
    // on.
    m_service = {};
    cur_elder_id = 0;
    cur_contract.clear();
    Edit1->clear();
    cb_state->setCurrentIndex(ServiceState::Added);
    cb_state->setEnabled(false); // a new service is always "增加"
    cb_item->setCurrentIndex(-1);
    Edit2->clear();
    cb_cycle->setCurrentIndex(ServiceCycle::Day);
    dt_start->setDate(Clock::today());
    // Start and end are both today, which agrees with the preselected cycle: for Day, endDate()
    // returns the start.
    Edit3->setText(Clock::today().toString(kDate));
    Memo1->clear();
}

// Add resets the dialog; any other mode needs an existing service and fails when it is gone.
bool TFspc_add::openRecord(EntryMode mode, qint64 id)
{
    if (mode == EntryMode::Add) {
        prepareAdd();
        return true;
    }
    if (!prepareModify(id))
        return false;
    // prepareModify() has set the mode to Edit, so the mode asked for is set after it.
    setMode(mode);
    return true;
}

bool TFspc_add::prepareModify(qint64 serviceId)
{
    // The left join still finds a service whose resident record is missing; name and contract are
    // then empty instead of null.
    const auto rows = DM.rows(QStringLiteral("select s.*, ifnull(e.contract,'') as contract, ifnull(e.oldername,'') as oldername "
                                             "from elder_spec_service s left join elder_base_info e on e.id=s.elder_id "
                                             "where s.id=:id"),
                              {{":id", serviceId}});
    if (rows.isEmpty())
        return false;
    const QSqlRecord r = rows.first();
    edit_mode = 2;
    setMode(EntryMode::Edit);
    setRecordId(serviceId);
    cur_elder_id = r.value("elder_id").toLongLong();
    cur_contract = r.value("contract").toString();
    Edit1->setText(r.value("oldername").toString());
    cb_state->setEnabled(true);
    cb_state->setCurrentIndex(r.value("service_flag").toInt());
    cb_item->setCurrentIndex(cb_item->findText(r.value("service_item").toString()));
    if (cb_item->currentIndex() < 0 && !r.value("service_item").toString().isEmpty()) {
        // A standard removed since: the service keeps its item.
        cb_item->addItem(r.value("service_item").toString(), QVariant::fromValue(Money()));
        cb_item->setCurrentIndex(cb_item->count() - 1);
    }
    Edit2->setText(Money::fromSql(r.value("price")).toShortString());
    // A null cycle is kept apart from 0, since toInt() alone would turn it into "天". Null and
    // codes outside the list leave the box without a selection.
    const int cycle = r.value("cycle").isNull() ? -1 : r.value("cycle").toInt();
    cb_cycle->setCurrentIndex(cycle >= 0 && cycle < cb_cycle->count() ? cycle : -1);
    // Cuts off a time part, so that "2024-03-05 10:20:00" still parses as 2024-03-05.
    dt_start->setDate(QDate::fromString(r.value("service_date").toString().left(10), kDate));
    Edit3->setText(r.value("end_date").toString());
    Memo1->setPlainText(r.value("remark").toString());
    // A paid service: only the state and the remark can change.
    const bool paid = r.value("valid_flag").toInt() == 1;
    // Remembered for persist(): the store uses it to tell a service shown as paid from one that
    // was paid while the dialog stood open.
    m_service.shownPaid = paid;
    // cb_state and Memo1 are left out of this list because they stay editable. An unpaid service
    // passes through here as well, which enables the fields again after a paid one was shown.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit1, sb_elder, Edit2, cb_item, cb_cycle, dt_start, Edit3})
        w->setEnabled(!paid);
    return true;
}

// The picker lives on the stack and runs modally, so the choice has to arrive through
// takeResident() while exec() is running. Closing it without a choice leaves the present resident
// in place.
void TFspc_add::pickElder()
{
    TFelder_select picker(this);
    picker.needs = ResidentNeeds();
    connect(&picker, &TFelder_select::residentChosen, this, &TFspc_add::takeResident);
    picker.exec();
}

// Id, contract and name are replaced together, because persist() copies all three and the store
// writes them into the fee item.
void TFspc_add::takeResident(const ResidentChoice &c)
{
    cur_elder_id = c.id;
    cur_contract = c.contract;
    Edit1->setText(c.name);
}

void TFspc_add::itemChosen(int index)
{
    if (index < 0)
        return;
    // Sets the selection again so that the slot also works when it is called directly with an
    // index.
    cb_item->setCurrentIndex(index);
    // The price and the end date follow the item and the cycle together,
    // whichever of the two was chosen first.
    applyItemAndCycle();
}

void TFspc_add::cycleChosen(int index)
{
    cb_cycle->setCurrentIndex(index);
    // Without an item there is no price to multiply, so the user is pointed to the item box and
    // the amount stays as it is.
    if (cb_item->currentIndex() < 0) {
        require(false, cb_item, QStringLiteral("请选择服务项目"));
        return;
    }
    applyItemAndCycle();
}

// Multiplies the item's one-day price by the cycle's factor and moves the end date to match. With
// a standard of 50, "周" and a start on 2024-03-01, the amount becomes 350 and the end 2024-03-08.
// An amount or end date typed before is replaced.
void TFspc_add::applyItemAndCycle()
{
    if (cb_item->currentIndex() < 0)
        return;
    const Money standard = cb_item->currentData().value<Money>();
    const int cycle = ServiceCycle::fromText(cb_cycle->currentText());
    // The end date is left as typed, since no length is known for such a cycle.
    if (cycle < 0) {
        // A typed cycle outside the list multiplies nothing: the item's own price.
        Edit2->setText(standard.toShortString());
        return;
    }
    Edit2->setText((standard * ServiceCycle::multiplier(cycle)).toShortString());
    Edit3->setText(ServiceCycle::endDate(cycle, dt_start->date()).toString(kDate));
}

// Runs the checks that go beyond a filled field, and stops at the first that fails.
bool TFspc_add::checks(ColumnValues &values)
{
    // The id is tested and not just the shown name, because the id is what gets stored.
    if (!require(cur_elder_id > 0, Edit1, QStringLiteral("请选择老人")))
        return false;
    // The end date is a real day, not before the first day.
    const QDate end = QDate::fromString(valueOf(values, QStringLiteral("end_date")).toString(), kDate);
    // Parsing is strict, so 2024-02-30 and 2024-3-5 are both refused here. This has to come before
    // the comparison below, which needs a valid date.
    if (!require(end.isValid(), Edit3, QStringLiteral("服务结束日期无效，请按yyyy-MM-dd输入")))
        return false;
    // An end equal to the start is accepted, as a one-day service has just that.
    if (!require(end >= dt_start->date(), Edit3, QStringLiteral("服务结束日期不能早于服务开始日期")))
        return false;
    return true;
}

// Item, price and end date come from the collected values; resident, state, cycle and start date
// are read from the dialog itself. edit_mode decides between add() and modify(), and a new service
// is given the state Added regardless of the box.
StoreResult TFspc_add::persist(const ColumnValues &values)
{
    CareService s;
    s.id = recordId();
    s.elderId = cur_elder_id;
    s.elderName = Text::trim(Edit1->text());
    s.contract = cur_contract;
    s.item = valueOf(values, QStringLiteral("service_item")).toString();
    s.price = Money::fromSql(valueOf(values, QStringLiteral("price")));
    s.start = dt_start->date();
    s.end = QDate::fromString(valueOf(values, QStringLiteral("end_date")).toString(), kDate);
    s.remark = Memo1->toPlainText();
    s.state = edit_mode == 1 ? int(ServiceState::Added) : cb_state->currentIndex();
    s.cycle = ServiceCycle::fromText(cb_cycle->currentText());
    s.shownPaid = m_service.shownPaid;
    return edit_mode == 1 ? CareServiceStore::add(s) : CareServiceStore::modify(s);
}

// ------------------------------------------------------------------ the list

QString TFspec_service::baseStatement()
{
    // The join is wrapped in an outer select so that search conditions can use plain column names
    // such as oldername and service_flag, although these come from different tables. A null
    // valid_flag becomes 0 and is shown as "未交".
    return QStringLiteral("select * from (select s.id, s.elder_id, s.service_item, s.service_date, s.end_date, s.price,"
                          " s.remark, s.input_id, s.input_date, s.service_flag, ifnull(s.valid_flag,0) as valid_flag,"
                          " s.cycle, e.contract, e.oldername"
                          " from elder_spec_service s left join elder_base_info e on e.id=s.elder_id)");
}

TFspec_service::TFspec_service(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("老人特殊服务"));
    addStandardTools();

    auto *s = searchLayout();
    s->addWidget(new QLabel(QStringLiteral("老人姓名"), this));
    s->addWidget(e_name = new QLineEdit(this));
    s->addWidget(new QLabel(QStringLiteral("日期范围"), this));
    s->addWidget(range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), false, this));
    range->toLabel()->setText(QStringLiteral("至"));
    s->addWidget(new QLabel(QStringLiteral("状态"), this));
    s->addWidget(cb_state = new QComboBox(this));
    cb_state->addItems(ServiceState::texts());
    // No selection means no filter on the state; search() relies on this.
    cb_state->setCurrentIndex(-1);
    s->addWidget(sb_search = new QPushButton(QStringLiteral("查询"), this));
    s->addStretch();
    connect(sb_search, &QPushButton::clicked, this, &TFspec_service::search);

    QList<ListColumn> cols;
    ListColumn price = listColumn("price", u"金额", 70);
    price.align = Qt::AlignRight | Qt::AlignVCenter;
    price.format = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromSql(v).toString(); };
    cols << listColumn("id", u"id", 40) << listColumn("elder_id", u"elder_id", 40) << listColumn("contract", u"合同号", 90)
         << listColumn("oldername", u"姓名", 70) << listColumn("service_date", u"服务开始", 80)
         << listColumn("end_date", u"服务结束", 80) << listColumn("service_flag", u"状态", 50)
         << listColumn("service_item", u"服务项目", 90) << price << listColumn("cycle", u"周期", 40)
         << listColumn("remark", u"说明", 120) << listColumn("input_id", u"操作员", 70)
         << listColumn("input_date", u"录入日期", 140) << listColumn("valid_flag", u"是否交费", 60);
    cols[0].visible = false;
    cols[1].visible = false;
    // Footers and hidden columns are addressed by position: 3 is the name, 4 the start date and 7
    // the service item. Inserting or moving a column means adjusting these numbers.
    cols[3].footer = {FooterKind::Text, QStringLiteral("合计(人)")};
    cols[4].footer = {FooterKind::Count, {}};
    cols[7].footer = {FooterKind::Count, {}};
    grid()->setColumns(cols);
    // Turns a list of texts into code and text pairs, the position being the code: for the paid
    // flag, 0 is "未交" and 1 is "已交".
    auto codes = [](const QStringList &texts) {
        PickList p;
        for (int i = 0; i < texts.size(); ++i)
            p.append({i, texts.at(i)});
        return p;
    };
    grid()->setPickList(QStringLiteral("service_flag"), codes(ServiceState::texts()));
    grid()->setPickList(QStringLiteral("cycle"), codes(ServiceCycle::texts()));
    grid()->setPickList(QStringLiteral("valid_flag"), codes({QStringLiteral("未交"), QStringLiteral("已交")}));
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(QStringLiteral("select id,name from dict_op")));
    // Paid services stand out in cyan; no even-record shading.
    grid()->setRowColourRule([this](int row) -> std::optional<QColor> {
        if (grid()->value(row, QStringLiteral("valid_flag")).toInt() == 1)
            return QColor(0x00, 0xFF, 0xFF);
        return std::nullopt;
    });

    setExportName(QStringLiteral("老人特殊护理统计表"));
    setEntryDialog<TFspc_add>();
    setDelete({}, CareServiceStore::remove);
    // The name has to match the one that the store announces, so that the list hears of its
    // changes.
    watchTable(QStringLiteral("elder_spec_service"));
    setReloadOnShow(true);
    grid()->setStatement(baseStatement());
}

// Starts from the base statement each time, so the conditions of an earlier search do not pile up.
// Fields left empty add no condition.
void TFspec_service::search()
{
    SqlFilter f(baseStatement());
    const QString name = Text::trim(e_name->text());
    if (!name.isEmpty())
        f.addContains(QStringLiteral("oldername"), name, QStringLiteral("老人姓名"));
    f.addDateRange(QStringLiteral("service_date"), *range);
    // Index 0 is the real state "增加", so the test is for 0 or more; -1 stands for no choice.
    if (cb_state->currentIndex() >= 0)
        f.addEquals(QStringLiteral("service_flag"), cb_state->currentIndex());
    grid()->setStatement(f.sql(), f.params());
}
