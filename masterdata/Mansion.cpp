/*
 * Runs the building dialog: a grid of all buildings above a result line, with inputs that add a
 * building or change the selected one. Choosing a row goes through selectRow, which fills the
 * inputs and remembers the row and the building's id. The buttons check the inputs, hand the
 * values to BuildingStore, report the outcome and call reload. A reload forgets the row number but
 * not the typed text, so code that needs the building afterwards must take its id first.
 */
#include "Mansion.h"
#include "BuildingStore.h"
#include "RoomElder.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFmansion::TFmansion(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("楼宇管理"));
    resize(680, 480);

    e_name = new QLineEdit(this);
    e_floor = new QLineEdit(this);
    e_room = new QLineEdit(this);
    m_desc = new QPlainTextEdit(this);
    m_desc->setFixedHeight(60);

    // The name has its own checks (duplicates first, then empty); the numbers
    // are checked whole, however they were typed or pasted.
    m_fields.setTable(QStringLiteral("dict_zone"));
    // These limits apply when m_fields.read runs: floors from 1 to MaxFloors, rooms up to 9999.
    m_fields.add({.widget = e_name, .column = "name", .kind = FieldKind::Text, .label = "楼宇名称", .caption = "楼宇名称："})
        .add({.widget = m_desc, .column = "desc", .kind = FieldKind::Text, .label = "简介", .caption = "简介："})
        .add({.widget = e_floor, .column = "floor_cnt", .kind = FieldKind::Int, .label = "楼层数", .min = 1,
              .max = BuildingStore::MaxFloors, .caption = "楼层数："})
        .add({.widget = e_room, .column = "room_cnt", .kind = FieldKind::Int, .label = "房间数", .max = 9999,
              .caption = "房间数："});
    // On screen the numbers come before the description.
    QGridLayout *form = m_fields.form(this, 1, {e_name, e_floor, e_room, m_desc});

    sb_add = new QPushButton(QStringLiteral("增加"), this);
    sb_del = new QPushButton(QStringLiteral("删除"), this);
    sb_modify = new QPushButton(QStringLiteral("修改"), this);
    sb_exit = new QPushButton(QStringLiteral("退出"), this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {sb_add, sb_del, sb_modify, sb_exit}) {
        // Push buttons in a QDialog are auto-default, so without this Enter in an input could
        // press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttons);

    sg_list = new ListGrid(this);
    QList<ListColumn> cols;
    cols << listColumn("seq", u"序号", 47, false) << listColumn("name", u"名称", 120)
         << listColumn("floor_cnt", u"楼层数", 64) << listColumn("room_cnt", u"房间数", 64)
         << listColumn("desc", u"简介", 257, false) << listColumn("id", u"ID", 55);
    sg_list->setColumns(cols);

    // A right click selects its row first, so the popup acts on the row it was opened on.
    sg_list->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg_list->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex i = sg_list->view()->indexAt(pos);
        if (i.isValid())
            sg_list->setCurrentRow(i.row());
    });
    // The popup offers the same three buttons' actions, so it follows the same checks as the
    // buttons.
    pm_list = attachButtonMenu(sg_list->view(), {sb_add, sb_del, sb_modify});
    m_result = new ResultBar(this);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(sg_list, 1);
    lay->addWidget(m_result);

    connect(sb_add, &QPushButton::clicked, this, &TFmansion::addBuilding);
    connect(sb_del, &QPushButton::clicked, this, &TFmansion::deleteBuilding);
    connect(sb_modify, &QPushButton::clicked, this, &TFmansion::modifyBuilding);
    connect(sb_exit, &QPushButton::clicked, this, &QDialog::close);
    // The row the operator sees highlighted, by mouse or keys, is the one "删除"
    // and "修改" act on. A reload selects none and leaves the inputs as they are.
    connect(sg_list, &ListGrid::rowChosen, this, [this](int row) {
        if (row >= 0)
            selectRow(row);
    });
    connect(sg_list, &ListGrid::rowClicked, this, &TFmansion::selectRow);
    // Rows read again (a title sorted, say) select none: the remembered row
    // number would name another building now.
    connect(sg_list, &ListGrid::loaded, this, [this] { m_row = -1; });
    // Selects first, because showResidents takes its building from cur_zone_id, which selectRow
    // sets.
    connect(sg_list, &ListGrid::rowDoubleClicked, this, [this](int row) {
        selectRow(row);
        showResidents();
    });
}

QString TFmansion::statusText() const { return m_result->result(); }
void TFmansion::setStatus(const QString &text) { m_result->setResult(text); }

void TFmansion::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The dialog is built once and shown again, so the buildings are read anew at each showing.
    reload();
}

void TFmansion::reload()
{
    m_row = -1;
    // "序号" is numbered by the query and is not stored; only id identifies a building from one load
    // to the next.
    sg_list->setStatement(QStringLiteral("select row_number() over () as seq,id,[name],[desc],floor_cnt,room_cnt "
                                         "from dict_zone"));
    sg_list->setCurrentRow(-1);
    // Set again because loading the grid and moving its current row send signals that can reach
    // selectRow and set a row.
    m_row = -1;
}

// Fills the inputs from a row and remembers it. A row outside the grid clears the inputs and
// leaves none selected, while cur_zone_id keeps the last building.
void TFmansion::selectRow(int row)
{
    // setCurrentRow below can signal rowChosen, which calls this method again; the flag stops that
    // inner call from clearing and refilling the inputs midway.
    if (m_selecting)
        return;
    m_selecting = true;
    m_fields.clear();
    // With 5 rows, 0 to 4 are accepted; 5 or -1 becomes -1.
    m_row = (row >= 0 && row < sg_list->rowCount()) ? row : -1;
    if (m_row >= 0) {
        if (sg_list->currentRow() != m_row)
            sg_list->setCurrentRow(m_row);
        e_name->setText(sg_list->value(m_row, QStringLiteral("name")).toString());
        e_floor->setText(sg_list->value(m_row, QStringLiteral("floor_cnt")).toString());
        e_room->setText(sg_list->value(m_row, QStringLiteral("room_cnt")).toString());
        m_desc->setPlainText(sg_list->value(m_row, QStringLiteral("desc")).toString());
        cur_zone_id = sg_list->value(m_row, QStringLiteral("id")).toInt();
    }
    m_selecting = false;
}

// Empties the name and puts the cursor there, leaving the other inputs as typed for another try.
void TFmansion::refuseName()
{
    Msg::info(QStringLiteral("名称重复请检查"), this);
    e_name->clear();
    e_name->setFocus();
}

void TFmansion::addBuilding()
{
    const QString name = Text::trim(e_name->text());
    // The duplicate check comes first, so an empty name a building bears is a duplicate.
    if (BuildingStore::buildingsNamed(name) > 0) {
        refuseName();
        return;
    }
    if (name.isEmpty()) {
        setStatus(QStringLiteral("名称不能为空，请填写"));
        e_name->setFocus();
        return;
    }
    ColumnValues values;
    // A failed read ends the action with nothing written.
    if (!m_fields.read(&values))
        return;
    // The store checks the name again inside its transaction, so a duplicate that appeared since
    // the check above is still refused.
    if (BuildingStore::addBuilding(values).isRefused()) {
        refuseName();
        return;
    }
    setStatus(QStringLiteral("添加成功"));
    // The inputs keep their text, but no row is selected, so "修改" does nothing until one is
    // chosen.
    reload();
}

void TFmansion::deleteBuilding()
{
    if (m_row < 0) {
        setStatus(QStringLiteral("没选中项，不能删除"));
        return;
    }
    // The question names the building, so the operator sees which one goes.
    const QString name = sg_list->value(m_row, QStringLiteral("name")).toString();
    // Declining leaves the row selected and the inputs untouched.
    if (!Msg::ask(QStringLiteral("确定要删除此记录吗?\n楼宇：%1").arg(name), this))
        return;
    // May be refused because the building still has rooms, or find it gone; both messages are
    // shown the same way below.
    const StoreResult r = BuildingStore::removeBuilding(sg_list->value(m_row, QStringLiteral("id")).toLongLong());
    if (r)
        setStatus(QStringLiteral("删除成功"));
    else
        Msg::info(r.message(), this);
    // Also runs after a failure, so a building that was already gone leaves the grid.
    reload();
}

void TFmansion::modifyBuilding()
{
    if (m_row < 0)
        return;
    if (Text::trim(e_name->text()).isEmpty()) {
        setStatus(QStringLiteral("名称不能为空，请输入"));
        e_name->setFocus();
        return;
    }
    ColumnValues values;
    if (!m_fields.read(&values))
        return;
    // Taken before reload, which sets m_row to -1; it is used further down to find the building
    // again.
    const qint64 zoneId = sg_list->value(m_row, QStringLiteral("id")).toLongLong();
    // A refusal keeps the row selected, so the operator can type another name and press "修改"
    // again. A building that is gone has nothing left to change, so the list is read anew.
    if (const StoreResult r = BuildingStore::updateBuilding(zoneId, values); r.isRefused()) {
        refuseName();
        return;
    } else if (r.isGone()) {
        Msg::info(r.message(), this);
        reload();
        return;
    }
    setStatus(QStringLiteral("修改成功"));
    // The building stays selected, showing what was stored.
    reload();
    // Searches by id, since the row number from before the reload may now belong to another
    // building.
    for (int r = 0; r < sg_list->rowCount(); ++r)
        if (sg_list->value(r, QStringLiteral("id")).toLongLong() == zoneId)
            selectRow(r);
}

void TFmansion::showResidents()
{
    // Zero means no building has been selected yet in this dialog.
    if (cur_zone_id <= 0)
        return;
    TFroom_elder::open(TFroom_elder::Building, cur_zone_id, this);
}
