#include "Room.h"
#include "LayoutCommon.h"
#include "ui/EntryDialog.h"
#include "RoomElder.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/ListGrid.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QStringList &stateTexts()
{
    static const QStringList t = {QStringLiteral("可住"), QStringLiteral("不可住")};
    return t;
}

// The columns every save writes, from the inputs.
SqlParams roomParams(const TFroom &w)
{
    return {{":code", Text::trim(w.e_code->text())},
            {":zone", Layout::chosenId(w.cb_zone)},
            {":type", Layout::chosenId(w.cb_roomtype)},
            {":floor", Layout::numberOrNull(w.cb_floor->currentText())},
            {":beds", Layout::numberOrNull(w.e_bedcnt->text())},
            {":dir", Text::trim(w.cb_direction->currentText())},
            {":state", int(stateTexts().indexOf(Text::trim(w.cb_state->currentText())))},
            {":remark", Text::trim(w.m_remark->toPlainText())}};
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
    cb_floor->setEditable(true);
    NumberKeys::install(cb_floor->lineEdit());
    e_bedcnt = new QLineEdit(this);
    NumberKeys::install(e_bedcnt);
    cb_direction = new QComboBox(this);
    cb_direction->setEditable(true);
    cb_direction->addItems({QStringLiteral("朝东"), QStringLiteral("朝南"), QStringLiteral("朝西"), QStringLiteral("朝北")});
    cb_direction->setEditText(QString());
    cb_state = new QComboBox(this);
    cb_state->setEditable(true);
    cb_state->addItems(stateTexts());
    cb_state->setEditText(QString());
    m_remark = new QPlainTextEdit(this);
    m_remark->setFixedHeight(48);

    auto *inputs = new QGridLayout;
    Layout::putLabelled(inputs, 0, 0, QStringLiteral("房间编号"), e_code);
    Layout::putLabelled(inputs, 0, 1, QStringLiteral("房间类型"), cb_roomtype);
    Layout::putLabelled(inputs, 1, 0, QStringLiteral("所属楼宇"), cb_zone);
    Layout::putLabelled(inputs, 1, 1, QStringLiteral("所在楼层"), cb_floor);
    Layout::putLabelled(inputs, 2, 0, QStringLiteral("床位数"), e_bedcnt);
    Layout::putLabelled(inputs, 2, 1, QStringLiteral("朝向"), cb_direction);
    Layout::putLabelled(inputs, 3, 0, QStringLiteral("可住状态"), cb_state);
    inputs->addWidget(new QLabel(QStringLiteral("备注"), this), 4, 0);
    inputs->addWidget(m_remark, 4, 1, 1, 3);
    inputs->setColumnStretch(1, 1);
    inputs->setColumnStretch(3, 1);

    sb_add = new QPushButton(QStringLiteral("增加"), this);
    sb_modify = new QPushButton(QStringLiteral("修改"), this);
    sb_del = new QPushButton(QStringLiteral("删除"), this);
    sb_exit = new QPushButton(QStringLiteral("退出"), this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {sb_add, sb_modify, sb_del, sb_exit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(inputs, 1);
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
        if (v.isNull())
            return QString();
        const int s = v.toInt();
        return (s == 0 || s == 1) ? stateTexts().at(s) : QString();
    };
    cols << listColumn("remark", u"备注", 160);
    DBGridEh1->setColumns(cols);

    pm_list = attachButtonMenu(DBGridEh1->view(), {sb_add, sb_del, sb_modify});
    m_result = new ResultBar(this);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(DBGridEh1, 1);
    lay->addWidget(m_result);

    connect(cb_zone, &QComboBox::currentIndexChanged, this, &TFroom::fillFloors);
    connect(sb_add, &QPushButton::clicked, this, &TFroom::addRoom);
    connect(sb_modify, &QPushButton::clicked, this, &TFroom::modifyRoom);
    connect(sb_del, &QPushButton::clicked, this, &TFroom::deleteRoom);
    connect(sb_exit, &QPushButton::clicked, this, &QDialog::close);
    connect(DBGridEh1, &ListGrid::rowClicked, this, &TFroom::rowClicked);
    connect(DBGridEh1, &ListGrid::rowDoubleClicked, this, [this](int) { showResidents(); });
}

QString TFroom::statusText() const { return m_result->result(); }
void TFroom::setStatus(const QString &text) { m_result->setResult(text); }

void TFroom::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    fillLists();
    if (!DBGridEh1->isOpen())
        DBGridEh1->setStatement(QStringLiteral("select [id],[code],[zone_id],[room_type],[floor_cnt],[fdirection],"
                                               "[bed_cnt],[state],[remark] from dict_room "));
}

void TFroom::fillLists()
{
    const PickList types = pickListFromQuery(
        QStringLiteral("select id,name from dict_comm where cat_code='roomcat' order by ordernum,id"));
    const PickList zones = pickListFromQuery(QStringLiteral("select id,name from dict_zone"));
    const qint64 type = Layout::chosenId(cb_roomtype);
    const qint64 zone = Layout::chosenId(cb_zone);
    const QString floor = cb_floor->currentText();
    auto refill = [](QComboBox *box, const PickList &items) {
        QSignalBlocker block(box);
        box->clear();
        for (const auto &p : items)
            box->addItem(p.second, QVariant::fromValue<qlonglong>(p.first.toLongLong()));
    };
    refill(cb_roomtype, types);
    refill(cb_zone, zones);
    Layout::selectById(cb_roomtype, type);
    {
        QSignalBlocker block(cb_zone);
        Layout::selectById(cb_zone, zone);
    }
    fillFloors();
    cb_floor->setEditText(floor);
    DBGridEh1->setPickList(QStringLiteral("room_type"), types);
    DBGridEh1->setPickList(QStringLiteral("zone_id"), zones);
}

void TFroom::fillFloors()
{
    cb_floor->clear();
    const qint64 zone = Layout::chosenId(cb_zone);
    if (zone <= 0)
        return;
    const int floors = DM.scalar(QStringLiteral("select floor_cnt from dict_zone where id=:id"), {{":id", zone}}).toInt();
    for (int n = 1; n <= floors; ++n)
        cb_floor->addItem(QString::number(n));
}

void TFroom::rowClicked(int row)
{
    if (row < 0)
        return;
    cur_room_id = DBGridEh1->value(row, QStringLiteral("id")).toInt();
    e_code->setText(DBGridEh1->value(row, QStringLiteral("code")).toString());
    Layout::selectById(cb_roomtype, DBGridEh1->value(row, QStringLiteral("room_type")).toLongLong());
    Layout::selectById(cb_zone, DBGridEh1->value(row, QStringLiteral("zone_id")).toLongLong());
    cb_floor->setEditText(DBGridEh1->value(row, QStringLiteral("floor_cnt")).toString());
    e_bedcnt->setText(DBGridEh1->value(row, QStringLiteral("bed_cnt")).toString());
    cb_direction->setEditText(DBGridEh1->value(row, QStringLiteral("fdirection")).toString());
    cb_state->setEditText(DBGridEh1->text(row, DBGridEh1->columnOf(QStringLiteral("state"))));
    m_remark->setPlainText(DBGridEh1->value(row, QStringLiteral("remark")).toString());
}

bool TFroom::choicesMissing()
{
    if (Layout::chosenId(cb_roomtype) <= 0) {
        setStatus(QStringLiteral("房间类型不能为空，请选择"));
        cb_roomtype->setFocus();
        return true;
    }
    if (Layout::chosenId(cb_zone) <= 0) {
        setStatus(QStringLiteral("所属楼宇不能为空，请选择"));
        cb_zone->setFocus();
        return true;
    }
    return false;
}

void TFroom::addRoom()
{
    if (Text::trim(e_code->text()).isEmpty()) {
        setStatus(QStringLiteral("房间编号不能为空，请填写"));
        e_code->setFocus();
        return;
    }
    if (choicesMissing())
        return;
    DM.insert(QStringLiteral("insert into dict_room(code,zone_id,room_type,floor_cnt,bed_cnt,fdirection,state,remark) "
                             "values(:code,:zone,:type,:floor,:beds,:dir,:state,:remark)"),
              roomParams(*this));
    setStatus(QStringLiteral("添加成功"));
    DBGridEh1->reload();
    DataBus::notifyChanged(QStringLiteral("dict_room"));
}

void TFroom::modifyRoom()
{
    if (cur_room_id <= 0)
        return;
    if (Text::trim(e_code->text()).isEmpty()) {
        setStatus(QStringLiteral("房间编号不能为空，请输入"));
        e_code->setFocus();
        return;
    }
    // A room keeps a real type and building: an unchosen one is refused, not stored as nothing.
    if (choicesMissing())
        return;
    SqlParams p = roomParams(*this);
    p.append({":id", cur_room_id});
    DM.execute(QStringLiteral("update dict_room set code=:code,zone_id=:zone,room_type=:type,floor_cnt=:floor,"
                              "bed_cnt=:beds,fdirection=:dir,state=:state,remark=:remark where id=:id"),
               p);
    setStatus(QStringLiteral("修改成功"));
    DBGridEh1->reload();
    DataBus::notifyChanged(QStringLiteral("dict_room"));
}

void TFroom::deleteRoom()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0)
        return;
    const int roomId = DBGridEh1->value(row, QStringLiteral("id")).toInt();
    if (roomId <= 0)
        return;
    if (!Msg::ask(QStringLiteral("确定要删除此记录吗?"), this))
        return;
    if (DM.scalar(QStringLiteral("select id from dict_bed where room_id=:id limit 1"), {{":id", roomId}}).isValid()) {
        Msg::info(QStringLiteral("此房间有床位信息，请先删除床位资料?"), this);
        return;
    }
    DM.execute(QStringLiteral("delete from dict_room where id=:id"), {{":id", roomId}});
    DBGridEh1->reload();
    DataBus::notifyChanged(QStringLiteral("dict_room"));
}

void TFroom::showResidents()
{
    if (cur_room_id <= 0)
        return;
    TFroom_elder w(this);
    w.scope_kind = 1;
    w.scope_id = cur_room_id;
    w.exec();
}
