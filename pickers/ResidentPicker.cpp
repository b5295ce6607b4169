/*
 * Lists residents in a grid, narrows them by contract, name or ID number, and hands over one row
 * as a ResidentChoice. Selecting a row stores its id in chosen_elder_id, and a search resets it,
 * so confirm needs a choice made since the last query. What else is read for that resident, such
 * as balance or relatives, comes from asked(), which prefers needs and falls back on caller_kind.
 * The same answer decides, when the dialog is shown, whether moved-out residents are listed.
 * Callers can use choose, which wraps the whole exchange, or set caller_kind and connect to
 * residentChosen themselves.
 */
#include "pickers/ResidentPicker.h"
#include "codes/ReadRules.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The inner select is wrapped so that filters can use its output names, such as contract or
// oldername, in an outer where clause. Left joins keep residents who have no bed. The case tests
// look at the building: a bed in room "301" whose building row is missing gives an empty room_code
// and floor 0, not "301".
QString listStatement()
{
    // A bed shows only with its room and building, as in the resident list;
    // the tables are joined one by one, each by its key.
    return QStringLiteral(
        "select * from (select a.id, a.month_fee, ifnull(a.care_level,'') as care_level, ifnull(a.in_date,'') as in_date,"
        " ifnull(a.contract,'') as contract, ifnull(a.care_people,'') as care_people,"
        " ifnull(a.oldername,'') as oldername, ifnull(a.gender,0) as gender, ifnull(a.ident,'') as ident,"
        " case when z.id is null then '' else ifnull(m.code,'') end as room_code,"
        " case when z.id is null then 0 else ifnull(m.floor_cnt,0) end as floor_cnt,"
        " case when z.id is null then '' else ifnull(z.name,'') end as zone_name,"
        " a.instate as instate"
        " from elder_base_info a left join dict_bed b on b.id=a.bed_id left join dict_room m on m.id=b.room_id"
        " left join dict_zone z on z.id=m.zone_id)");
}
}

TFelder_select::TFelder_select(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择老人"));
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    sb_search = new QPushButton(QStringLiteral("查询"), this);
    // Push buttons in a QDialog are auto-default, so Enter in a search line could also click this
    // one; together with the returnPressed connections below, the query would then run twice.
    sb_search->setAutoDefault(false);
    auto *box = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *search = new QHBoxLayout(box);
    search->addWidget(new QLabel(QStringLiteral("合同号"), box));
    search->addWidget(Edit1);
    search->addWidget(new QLabel(QStringLiteral("姓名"), box));
    search->addWidget(Edit2);
    search->addWidget(new QLabel(QStringLiteral("身份证号"), box));
    search->addWidget(Edit3);
    search->addWidget(sb_search);

    grid = new ListGrid(this);
    QList<ListColumn> cols;
    cols << listColumn("id", u"id", 40) << listColumn("contract", u"合同号", 90) << listColumn("oldername", u"姓名", 70)
         << listColumn("gender", u"性别", 40) << listColumn("ident", u"身份证号", 150)
         << listColumn("zone_name", u"大厦名称", 90) << listColumn("floor_cnt", u"楼层", 40)
         << listColumn("room_code", u"房间号", 60) << listColumn("care_people", u"护理员", 100)
         << listColumn("month_fee", u"month_fee", 40) << listColumn("care_level", u"care_level", 40)
         << listColumn("in_date", u"in_date", 40);
    // These positions are id, month_fee, care_level and in_date in the list above, and must be
    // adjusted if a column is inserted. The columns are hidden but not dropped, because rowChoice
    // reads them from the grid.
    for (int i : {0, 9, 10, 11})
        cols[i].visible = false;
    cols[2].footer = {FooterKind::Text, QStringLiteral("合计(人)")};
    cols[3].footer = {FooterKind::Count, {}};
    grid->setColumns(cols);
    grid->setPickList(QStringLiteral("gender"), {{0, QStringLiteral("男")}, {1, QStringLiteral("女")}});

    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消"), this);
    auto *fields = new QVBoxLayout;
    fields->addWidget(box);
    fields->addWidget(grid, 1);
    layOutWithButtons(this, fields, sb_ok, sb_cancel);

    connect(sb_search, &QPushButton::clicked, this, &TFelder_select::search);
    // Enter in a search line searches, as "查询" does.
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        connect(e, &QLineEdit::returnPressed, this, &TFelder_select::search);
    connect(sb_ok, &QPushButton::clicked, this, &TFelder_select::confirm);
    connect(grid, &ListGrid::rowDoubleClicked, this, [this] { confirm(); });
    // The row the operator sees selected (mouse or keys) is the one handed
    // over: its id and its texts together.
    connect(grid, &ListGrid::rowChosen, this, [this](int row) {
        // A negative row means nothing is selected, and the id goes back to 0 so that confirm
        // refuses.
        chosen_elder_id = row < 0 ? 0 : grid->value(row, QStringLiteral("id")).toLongLong();
    });

    // At this point needs and caller_kind still have their defaults, so the first load covers
    // current residents only; showEvent queries again if the caller wants more.
    load();
    setDialogFrame(this, QSize(760, 480));
}

void TFelder_select::showEvent(QShowEvent *e)
{
    // Asked for, the moved-out residents are listed with the others.
    const auto wanted = asked();
    // The m_allResidents test makes this happen once: showing the dialog again does not repeat the
    // query or drop the row chosen. The flag is not cleared afterwards, so later searches keep
    // including moved-out residents.
    if (wanted && wanted->testFlag(ResidentNeed::MovedOutToo) && !m_allResidents) {
        m_allResidents = true;
        search();
    }
    QDialog::showEvent(e);
}

void TFelder_select::load()
{
    search();
}

void TFelder_select::search()
{
    SqlFilter f(listStatement());
    if (!m_allResidents)
        f.add(ResidentReads::currentCondition());
    // Trimmed inputs that are empty add no condition, so three blank lines list everyone the
    // resident rule admits.
    const QString contract = Text::trim(Edit1->text()), name = Text::trim(Edit2->text()), ident = Text::trim(Edit3->text());
    if (!contract.isEmpty())
        f.addContains(QStringLiteral("contract"), contract);
    if (!name.isEmpty())
        f.addContains(QStringLiteral("oldername"), name);
    if (!ident.isEmpty())
        f.addContains(QStringLiteral("ident"), ident);
    chosen_elder_id = 0;
    // The ordering is appended last because SQL requires it after the where clause that the filter
    // may have added.
    grid->setStatement(f.sql() + QStringLiteral(" order by id"), f.params());
    // Cleared a second time in case reloading the grid fires rowChosen, whose handler would store
    // a row the operator did not pick.
    chosen_elder_id = 0;
}

// "A,,B," gives A and B. Pieces are not trimmed, so "A, B" keeps the space before B.
QStringList TFelder_select::splitCaregivers(const QString &carePeople)
{
    return carePeople.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QStringList TFelder_select::relativeNames(qint64 elderId)
{
    QStringList out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select name from elder_relation where elder_id=:e order by id"),
                                       {{":e", elderId}}))
        out << r.value(0).toString();
    return out;
}

// An empty set and no value mean different things here: an empty set is a valid request for the
// row's own texts alone, while nullopt means no known caller and makes confirm hand nothing over.
std::optional<ResidentNeeds> TFelder_select::asked() const
{
    if (needs)
        return needs;
    // What each caller numbered by caller_kind needs.
    switch (caller_kind) {
    case 1: // the leave entry
    case 2: // the special service entry
    case 4: // the care record entry
    case 5: // the accident record entry
        return ResidentNeeds();
    case 3: return ResidentNeeds(ResidentNeed::Relatives); // the visit entry
    case 6: return ResidentNeed::Balance | ResidentNeed::Relatives; // the deposit and withdrawal dialog
    case 7: // the day shift handover
    case 8: // the night shift handover
        return ResidentNeeds(ResidentNeed::Caregivers);
    case 9: return ResidentNeeds(ResidentNeed::MovedOutToo); // the payment report
    default: return std::nullopt;
    }
}

ResidentChoice TFelder_select::rowChoice(int row, ResidentNeeds wanted) const
{
    ResidentChoice c;
    c.id = grid->value(row, QStringLiteral("id")).toLongLong();
    c.contract = grid->value(row, QStringLiteral("contract")).toString();
    c.name = grid->value(row, QStringLiteral("oldername")).toString();
    c.gender = grid->value(row, QStringLiteral("gender")).toInt();
    // value gives the stored code and text the label from the pick list, so a gender of 1 arrives
    // as 1 and "女".
    c.genderText = grid->text(row, grid->columnOf(QStringLiteral("gender")));
    c.ident = grid->value(row, QStringLiteral("ident")).toString();
    c.zoneName = grid->value(row, QStringLiteral("zone_name")).toString();
    c.floor = grid->value(row, QStringLiteral("floor_cnt")).toInt();
    c.roomCode = grid->value(row, QStringLiteral("room_code")).toString();
    c.carePeople = grid->value(row, QStringLiteral("care_people")).toString();
    c.monthFee = Money::fromSql(grid->value(row, QStringLiteral("month_fee")));
    c.careLevel = grid->value(row, QStringLiteral("care_level")).toString();
    c.inDate = grid->value(row, QStringLiteral("in_date")).toString();
    // Balance and relatives are looked up by id at the moment of confirming, and only on request,
    // so other callers cost no further reads.
    if (wanted.testFlag(ResidentNeed::Balance))
        c.balance = BankReads::balance(c.id);
    if (wanted.testFlag(ResidentNeed::Relatives))
        c.relatives = relativeNames(c.id);
    if (wanted.testFlag(ResidentNeed::Caregivers))
        c.caregivers = splitCaregivers(c.carePeople);
    return c;
}

void TFelder_select::confirm()
{
    const int row = grid->currentRow();
    // Both tests matter: after a search the grid may have a current row while the id is still 0,
    // and that does not count as a choice.
    if (row < 0 || chosen_elder_id < 1) {
        Msg::info(QStringLiteral("没选中老人"));
        return;
    }
    const auto wanted = asked();
    // Without a known caller the dialog stays open and no signal is sent.
    if (!wanted)
        return;
    // The id and the texts come from one row: the one chosen now.
    const ResidentChoice choice = rowChoice(row, *wanted);
    emit residentChosen(choice);
    accept();
}

std::optional<ResidentChoice> TFelder_select::choose(ResidentNeeds wanted, QWidget *parent)
{
    TFelder_select picker(parent);
    // Must be set before exec, since showEvent reads it to decide which residents to list.
    picker.needs = wanted;
    std::optional<ResidentChoice> out;
    // The lambda runs inside confirm, while exec is still on the stack, so writing to the local
    // through a reference is valid. If the dialog is cancelled it never runs and the result stays
    // empty.
    connect(&picker, &TFelder_select::residentChosen, &picker, [&out](const ResidentChoice &c) { out = c; });
    picker.exec();
    return out;
}
