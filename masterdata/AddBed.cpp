#include "AddBed.h"
#include "Bed.h"
#include "LayoutCommon.h"
#include "ui/EntryDialog.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

TFadd_bed::TFadd_bed(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("床位编辑"));
    e_code = new QLineEdit(this);
    cb_type = new QComboBox(this);
    cb_type->setEditable(true);
    cb_type->addItems({QStringLiteral("单人床"), QStringLiteral("双人床"), QStringLiteral("三人床")});
    e_price = new QLineEdit(this);
    NumberKeys::install(e_price, NumberKeys::Point);
    cb_room = new QComboBox(this);
    cb_state = new QComboBox(this);
    cb_state->setEditable(true);
    cb_state->addItems(TFbed::bedStates());
    m_remark = new QPlainTextEdit(this);
    m_remark->setFixedHeight(60);
    l_zone = new QLabel(this);
    l_floor = new QLabel(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("床位编号"), e_code);
    form->addRow(QStringLiteral("床位类型"), cb_type);
    form->addRow(QStringLiteral("购置价"), e_price);
    form->addRow(QStringLiteral("房间编号"), cb_room);
    form->addRow(QStringLiteral("大厦名称"), l_zone);
    form->addRow(QStringLiteral("所在楼层"), l_floor);
    form->addRow(QStringLiteral("当前状态"), cb_state);
    form->addRow(QStringLiteral("备注"), m_remark);

    sb_save = new QPushButton(QStringLiteral("保存"), this);
    sb_exit = new QPushButton(QStringLiteral("退出"), this);
    layOutWithButtons(this, form, sb_save, sb_exit);

    // Room codes repeat across buildings, so each item names its building too.
    const auto rooms = DM.rows(QStringLiteral(
        "select a.id as room_id,a.code as room_code,a.floor_cnt,b.name as zone_name from dict_room a,dict_zone b "
        "where a.zone_id=b.id order by b.name,a.code,a.id"));
    for (const QSqlRecord &r : rooms) {
        const qint64 id = r.value("room_id").toLongLong();
        cb_room->addItem(r.value("zone_name").toString() + QLatin1Char(' ') + r.value("room_code").toString(),
                         QVariant::fromValue<qlonglong>(id));
        m_rooms.insert(id, {r.value("zone_name").toString(), r.value("floor_cnt").toString()});
    }
    cb_room->setCurrentIndex(-1);
    connect(cb_room, &QComboBox::currentIndexChanged, this, &TFadd_bed::showRoom);
    connect(sb_save, &QPushButton::clicked, this, &TFadd_bed::save);
}

void TFadd_bed::showRoom()
{
    const RoomInfo info = m_rooms.value(Layout::chosenId(cb_room));
    l_zone->setText(info.zone);
    l_floor->setText(info.floor);
}

void TFadd_bed::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    load();
}

void TFadd_bed::load()
{
    e_code->clear();
    cb_type->setEditText(QString());
    e_price->clear();
    cb_room->setCurrentIndex(-1);
    cb_room->setEnabled(true);
    m_remark->clear();
    cb_state->setEditText(QStringLiteral("空闲"));
    if (edit_mode != 2)
        return;
    const auto rows = DM.rows(QStringLiteral("select bed_code,zone_name,floor_cnt,bed_type,price,state,remark,room_code,room_id "
                                             "from v_bed where bed_id=:bedid"),
                              {{":bedid", cur_bed_id}});
    if (rows.size() != 1)
        return;
    const QSqlRecord &r = rows.first();
    e_code->setText(r.value("bed_code").toString());
    e_price->setText(r.value("price").toString());
    cb_type->setEditText(r.value("bed_type").toString());
    Layout::selectById(cb_room, r.value("room_id").toLongLong());
    cb_state->setEditText(r.value("state").toString());
    m_remark->setPlainText(r.value("remark").toString());
    l_zone->setText(r.value("zone_name").toString());
    l_floor->setText(r.value("floor_cnt").toString());
    // An occupied bed stays in its room: moving it is a bed change of its resident.
    cb_room->setEnabled(r.value("state").toString() != QStringLiteral("使用"));
}

void TFadd_bed::save()
{
    const QString code = Text::trim(e_code->text());
    if (code.isEmpty()) {
        Msg::info(QStringLiteral("床位编号不能为空"), this);
        e_code->setFocus();
        return;
    }
    const qint64 roomId = Layout::chosenId(cb_room);
    if (roomId <= 0) {
        Msg::info(QStringLiteral("房间编号不能为空"), this);
        cb_room->setFocus();
        return;
    }
    const SqlParams params = {{":name", code},
                              {":type", Text::trim(cb_type->currentText())},
                              {":price", Layout::numberOrNull(e_price->text())},
                              {":room", roomId},
                              {":state", Text::trim(cb_state->currentText())},
                              {":remark", Text::trim(m_remark->toPlainText())}};
    if (edit_mode == 1) {
        DM.insert(QStringLiteral("insert into dict_bed(name,bed_type,price,room_id,state,remark) "
                                 "values(:name,:type,:price,:room,:state,:remark)"),
                  params);
    } else {
        SqlParams p = params;
        p.append({":id", cur_bed_id});
        DM.execute(QStringLiteral("update dict_bed set name=:name,bed_type=:type,price=:price,room_id=:room,"
                                  "state=:state,remark=:remark where id=:id"),
                   p);
    }
    if (auto *list = qobject_cast<TFbed *>(opener.data()))
        list->bedSaved();
    DataBus::notifyChanged(QStringLiteral("dict_bed"));
    edit_mode = 0;
    cur_bed_id = 0;
    accept();
}
