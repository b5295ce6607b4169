/*
 * Maintains the rooms in dict_room through one dialog, with the inputs above and a grid of the
 * rooms below. Taking a row copies it into the inputs and keeps its id in cur_room_id, which
 * changing a room and showing its residents rely on; deleting works from the grid's current row
 * instead. Adding and changing share the same checks, hand the columns to BuildingStore and reload
 * the grid. Each showing refills the type, building and floor lists while keeping what was chosen.
 */
#include "Room.h"
#include "BuildingStore.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "RoomElder.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/ListGrid.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// The position in this list is the number stored as state: 0 for 可住, 1 for 不可住. The grid, the
// input box and readRoom() all depend on it, so reordering the texts would change the meaning of
// stored rows.
const QStringList &stateTexts()
{
    static const QStringList t = {QStringLiteral("可住"), QStringLiteral("不可住")};
    return t;
}
}

TFroom::TFroom(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("房间管理"));
    resize(820, 560);

    e_code = new QLineEdit(this);
    cb_roomtype = new QComboBox(this);
    cb_zone = new QComboBox(this);
    cb_floor = new QComboBox(this);
    // Must come before the next line: a combo box has a line edit only once it is editable.
    cb_floor->setEditable(true);
    NumberKeys::install(cb_floor->lineEdit());
    e_bedcnt = new QLineEdit(this);
    cb_direction = new QComboBox(this);
    cb_direction->setEditable(true);
    cb_direction->addItems({QStringLiteral("朝东"), QStringLiteral("朝南"), QStringLiteral("朝西"), QStringLiteral("朝北")});
    // The first item added to an empty box becomes current. Clearing the text keeps 朝东 from being
    // stored for a room whose direction nobody chose.
    cb_direction->setEditText(QString());
    cb_state = new QComboBox(this);
    cb_state->setEditable(true);
    cb_state->addItems(stateTexts());
    // Blank for the same reason as the direction; readRoom() turns a blank state into -1.
    cb_state->setEditText(QString());
    m_remark = new QPlainTextEdit(this);
    m_remark->setFixedHeight(48);

    sb_add = new QPushButton(QStringLiteral("增加"), this);
    sb_modify = new QPushButton(QStringLiteral("修改"), this);
    sb_del = new QPushButton(QStringLiteral("删除"), this);
    sb_exit = new QPushButton(QStringLiteral("退出"), this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {sb_add, sb_modify, sb_del, sb_exit}) {
        // In a QDialog push buttons are auto-default, so Enter in an input would otherwise press
        // one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(buttons);

    DBGridEh1 = new ListGrid(this);
    QList<ListColumn> cols;
    cols << listColumn("id", u"ID", 40);
    cols.last().visible = false;
    cols << listColumn("code", u"房间编号", 80);
    cols.last().footer = {FooterKind::Text, QStringLiteral("合计数量")};
    cols << listColumn("zone_id", u"所属楼宇", 110);
    cols.last().footer = {FooterKind::Count, {}};
    cols << listColumn("room_type", u"房间类型", 90) << listColumn("floor_cnt", u"所在楼层", 70) << listColumn("fdirection", u"朝向", 60)
         << listColumn("bed_cnt", u"床位数", 60);
    cols << listColumn("state", u"状态", 60);
    cols.last().format = [](const QVariant &v) {
        // Tested first, because toInt() gives 0 for a null and the cell would then read 可住.
        // Numbers other than 0 and 1, such as the -1 stored for an unknown text, show blank.
        if (v.isNull())
            return QString();
        const int s = v.toInt();
        return (s == 0 || s == 1) ? stateTexts().at(s) : QString();
    };
    cols << listColumn("remark", u"备注", 160);
    DBGridEh1->setColumns(cols);

    // The numbers are checked whole, however they were typed or pasted; the
    // room number, type and building have checks of their own (status-bar
    // texts), and so has the state, which the window reads itself.
    m_fields.setTable(QStringLiteral("dict_room"));
    // The floor must lie between 1 and MaxFloors and the bed count between 0 and 99. The entry for
    // cb_state names no column: it gives the box its label in the form, and readRoom() adds the
    // value.
    m_fields.add({e_code, "code", FieldKind::Text, QStringLiteral("房间编号")})
        .add({cb_zone, "zone_id", FieldKind::ComboId, QStringLiteral("所属楼宇")})
        .add({cb_roomtype, "room_type", FieldKind::ComboId, QStringLiteral("房间类型")})
        .add({cb_floor, "floor_cnt", FieldKind::Int, QStringLiteral("所在楼层"), {}, 1, BuildingStore::MaxFloors})
        .add({e_bedcnt, "bed_cnt", FieldKind::Int, QStringLiteral("床位数"), {}, 0, 99})
        .add({cb_direction, "fdirection", FieldKind::Text, QStringLiteral("朝向")})
        .add({.widget = m_remark, .column = "remark", .kind = FieldKind::Text, .label = "备注", .wide = true})
        .add({.widget = cb_state, .label = "可住状态"});
    // Position 0 puts the form to the left of the button column, which was added earlier, and the
    // stretch of 1 gives it the spare width. The list of widgets has its own order, with the type
    // before the building, unlike the field list above.
    top->insertLayout(
        0, m_fields.form(this, 2, {e_code, cb_roomtype, cb_zone, cb_floor, e_bedcnt, cb_direction, cb_state, m_remark}), 1);

    // A right click selects its row first, so the popup acts on the row it was opened on.
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex i = DBGridEh1->view()->indexAt(pos);
        // A click below the last row gives an invalid index and leaves the row and the inputs as
        // they are.
        if (i.isValid()) {
            DBGridEh1->setCurrentRow(i.row());
            rowClicked(i.row());
        }
    });
    pm_list = attachButtonMenu(DBGridEh1->view(), {sb_add, sb_del, sb_modify});
    m_result = new ResultBar(this);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(DBGridEh1, 1);
    lay->addWidget(m_result);

    // Also fires when rowClicked() selects a building, which is why that method has to set the
    // floor afterwards.
    connect(cb_zone, &QComboBox::currentIndexChanged, this, &TFroom::fillFloors);
    connect(sb_add, &QPushButton::clicked, this, &TFroom::addRoom);
    connect(sb_modify, &QPushButton::clicked, this, &TFroom::modifyRoom);
    connect(sb_del, &QPushButton::clicked, this, &TFroom::deleteRoom);
    connect(sb_exit, &QPushButton::clicked, this, &QDialog::close);
    connect(DBGridEh1, &ListGrid::rowClicked, this, &TFroom::rowClicked);
    // Moving to another row with the keys takes it too; a reload keeps the room last taken.
    connect(DBGridEh1, &ListGrid::rowChosen, this, [this](int row) {
        if (row >= 0)
            rowClicked(row);
    });
    // The row delivered here is not used: showResidents() goes by cur_room_id, so the row must
    // have been taken before.
    connect(DBGridEh1, &ListGrid::rowDoubleClicked, this, [this](int) { showResidents(); });
}

QString TFroom::statusText() const { return m_result->result(); }
void TFroom::setStatus(const QString &text) { m_result->setResult(text); }

void TFroom::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Comes before the statement, so the pick lists that turn type and building ids into names are
    // ready when the first rows arrive.
    fillLists();
    // The statement is set once; on later showings the grid is still open and is left as it is.
    if (!DBGridEh1->isOpen())
        DBGridEh1->setStatement(QStringLiteral("select [id],[code],[zone_id],[room_type],[floor_cnt],[fdirection],"
                                               "[bed_cnt],[state],[remark] from dict_room "));
}

void TFroom::fillLists()
{
    // The choices are noted before the boxes are refilled, since refilling drops them. Type and
    // building are put back by id, the floor by its text.
    const qint64 type = Combos::chosenId(cb_roomtype);
    const qint64 zone = Combos::chosenId(cb_zone);
    const QString floor = cb_floor->currentText();
    Combos::fillFromDictionary(cb_roomtype, QStringLiteral("roomcat"));
    Combos::fillFromQuery(cb_zone, QStringLiteral("select id,name from dict_zone"));
    // An id of 0 or less means nothing was chosen, and a null QVariant stands for that.
    Combos::selectId(cb_roomtype, type > 0 ? QVariant(type) : QVariant());
    {
        // Without the blocker a changed building would run fillFloors() here and then again below.
        // It ends with the inner braces, so later choices refill the floors as usual.
        const QSignalBlocker block(cb_zone);
        Combos::selectId(cb_zone, zone > 0 ? QVariant(zone) : QVariant());
    }
    fillFloors();
    // fillFloors() empties the box and its first new item becomes current, so the old text can go
    // back only now. It may be a floor the list does not offer.
    cb_floor->setEditText(floor);
    DBGridEh1->setPickList(QStringLiteral("room_type"),
                           pickListFromQuery(QStringLiteral("select id,name from dict_comm where cat_code='roomcat' "
                                                            "order by ordernum,id")));
    DBGridEh1->setPickList(QStringLiteral("zone_id"), pickListFromQuery(QStringLiteral("select id,name from dict_zone")));
}

void TFroom::fillFloors()
{
    // Clearing comes first, so the floors of the previous building do not remain. A building with
    // 3 floors offers 1, 2 and 3; a count of 0 leaves the box empty.
    cb_floor->clear();
    // However many floors a row claims, the list offers at most the most a building has.
    const int floors = BuildingStore::floorsOf(Combos::chosenId(cb_zone));
    for (int n = 1; n <= floors; ++n)
        cb_floor->addItem(QString::number(n));
}

void TFroom::rowClicked(int row)
{
    if (row < 0)
        return;
    cur_room_id = DBGridEh1->value(row, QStringLiteral("id")).toInt();
    e_code->setText(DBGridEh1->value(row, QStringLiteral("code")).toString());
    Combos::selectId(cb_roomtype, DBGridEh1->value(row, QStringLiteral("room_type")));
    // A changed building triggers fillFloors(), which clears the floor box. The floor must
    // therefore be set after this line, or it would be lost.
    Combos::selectId(cb_zone, DBGridEh1->value(row, QStringLiteral("zone_id")));
    cb_floor->setEditText(DBGridEh1->value(row, QStringLiteral("floor_cnt")).toString());
    e_bedcnt->setText(DBGridEh1->value(row, QStringLiteral("bed_cnt")).toString());
    cb_direction->setEditText(DBGridEh1->value(row, QStringLiteral("fdirection")).toString());
    // Takes the text as the grid shows it, not the stored number, so a state of 1 arrives as 不可住
    // and can be found again by readRoom().
    cb_state->setEditText(DBGridEh1->text(row, DBGridEh1->columnOf(QStringLiteral("state"))));
    m_remark->setPlainText(DBGridEh1->value(row, QStringLiteral("remark")).toString());
}

bool TFroom::choicesMissing()
{
    // The type is tested first, so when both are missing only the type is reported and focused.
    if (Combos::chosenId(cb_roomtype) <= 0) {
        setStatus(QStringLiteral("房间类型不能为空，请选择"));
        cb_roomtype->setFocus();
        return true;
    }
    if (Combos::chosenId(cb_zone) <= 0) {
        setStatus(QStringLiteral("所属楼宇不能为空，请选择"));
        cb_zone->setFocus();
        return true;
    }
    return false;
}

bool TFroom::readRoom(ColumnValues *values)
{
    // After a false the contents of values must not be used; both callers return before they reach
    // the store.
    if (!m_fields.read(values))
        return false;
    // The position of the state text in "可住", "不可住"; -1 for an empty or other text.
    values->append({QStringLiteral("state"), int(stateTexts().indexOf(Text::trim(cb_state->currentText())))});
    return true;
}

void TFroom::addRoom()
{
    if (Text::trim(e_code->text()).isEmpty()) {
        setStatus(QStringLiteral("房间编号不能为空，请填写"));
        e_code->setFocus();
        return;
    }
    ColumnValues values;
    // The choices are tested first, and if one is missing the field list is not read, so the
    // operator is told of one problem at a time.
    if (choicesMissing() || !readRoom(&values))
        return;
    BuildingStore::addRoom(values);
    setStatus(QStringLiteral("添加成功"));
    DBGridEh1->reload();
}

void TFroom::modifyRoom()
{
    // Until a room has been taken the id is 0 and the button does nothing, without a message.
    if (cur_room_id <= 0)
        return;
    if (Text::trim(e_code->text()).isEmpty()) {
        setStatus(QStringLiteral("房间编号不能为空，请输入"));
        e_code->setFocus();
        return;
    }
    // A room keeps a real type and building: an unchosen one is refused, not stored as nothing.
    ColumnValues values;
    if (choicesMissing() || !readRoom(&values))
        return;
    // A StoreResult counts as true when the change was stored and otherwise carries the reason.
    // The reload below follows in both cases, so the grid shows the stored rows after a refusal
    // too.
    if (const StoreResult r = BuildingStore::updateRoom(cur_room_id, values))
        setStatus(QStringLiteral("修改成功"));
    else
        Msg::info(r.message(), this);
    DBGridEh1->reload();
}

void TFroom::deleteRoom()
{
    // Goes by the grid's current row and not by cur_room_id, so the row marked on screen is the
    // one asked about and removed.
    const int row = DBGridEh1->currentRow();
    if (row < 0)
        return;
    const int roomId = DBGridEh1->value(row, QStringLiteral("id")).toInt();
    if (roomId <= 0)
        return;
    // The question names the room, so the operator sees which one goes.
    const QString room = Text::trim(DBGridEh1->text(row, DBGridEh1->columnOf(QStringLiteral("zone_id"))) + QLatin1Char(' ')
                                    + DBGridEh1->value(row, QStringLiteral("code")).toString());
    // The building's shown name stands before the room number because numbers repeat across
    // buildings; trimming drops the blank when there is no building name.
    if (!Msg::ask(QStringLiteral("确定要删除此记录吗?\n房间：%1").arg(room), this))
        return;
    // A refusal, with its reason shown, leaves the grid as it is; the reload is only for a room
    // that was not refused.
    if (const StoreResult r = BuildingStore::removeRoom(roomId); r.isRefused()) {
        Msg::info(r.message(), this);
        return;
    }
    DBGridEh1->reload();
}

void TFroom::showResidents()
{
    if (cur_room_id <= 0)
        return;
    TFroom_elder::open(TFroom_elder::Room, cur_room_id, this);
}
