/*
 * Edits one bed: the constructor ties each input to a column of dict_bed and ends in start() for a
 * new bed, and a caller runs start() again for the mode it wants. Choosing a room updates the
 * building and floor labels through showRoom(), which reads a table loaded once in the
 * constructor. persist() hands the values to BuildingStore as an insert or an update.
 */
#include "AddBed.h"
#include "Bed.h"
#include "BuildingStore.h"
#include "core/Database.h"
#include "ui/Combos.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>

TFadd_bed::TFadd_bed(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("床位编辑"));
    fields().setTable(QStringLiteral("dict_bed"));
    e_code = new QLineEdit(this);
    cb_type = new QComboBox(this);
    cb_type->setEditable(true);
    cb_type->addItems(TFbed::bedTypes());
    e_price = new QLineEdit(this);
    // Room codes repeat across buildings, so each item names its building too.
    cb_room = new QComboBox(this);
    Combos::fillFromQuery(cb_room, QStringLiteral("select a.id,b.name||' '||a.code from dict_room a,dict_zone b "
                                                  "where a.zone_id=b.id order by b.name,a.code,a.id"));
    // The same join as the list above, so each room on offer has its building and floor here.
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select a.id,a.floor_cnt,b.name from dict_room a,dict_zone b where a.zone_id=b.id")))
        m_rooms.insert(r.value(0).toLongLong(), {r.value(2).toString(), r.value(1).toString()});
    cb_state = new QComboBox(this);
    cb_state->setEditable(true);
    cb_state->addItems(TFbed::bedStates());
    m_remark = new QPlainTextEdit(this);
    m_remark->setFixedHeight(60);
    // The two entries without a column are labels that only showRoom() fills.
    fields()
        .add({e_code, "name", FieldKind::Text, QStringLiteral("床位编号"), QStringLiteral("床位编号不能为空")})
        .add({cb_type, "bed_type", FieldKind::Text, QStringLiteral("床位类型")})
        .add({e_price, "price", FieldKind::Money, QStringLiteral("购置价")})
        .add({cb_room, "room_id", FieldKind::ComboId, QStringLiteral("房间编号"), QStringLiteral("房间编号不能为空")})
        .add({.widget = l_zone = new QLabel(this), .label = QStringLiteral("大厦名称")})
        .add({.widget = l_floor = new QLabel(this), .label = QStringLiteral("所在楼层")})
        .add({cb_state, "state", FieldKind::Text, QStringLiteral("当前状态")})
        .add({m_remark, "remark", FieldKind::Text, QStringLiteral("备注")});
    layOut(sb_save = new QPushButton(QStringLiteral("保存"), this), sb_exit = new QPushButton(QStringLiteral("退出"), this));
    // Connected after the list is filled and the labels exist; filling it earlier with the
    // connection in place would call showRoom() on null labels.
    connect(cb_room, &QComboBox::currentIndexChanged, this, &TFadd_bed::showRoom);
    setDialogFrame(this);
    start(EntryMode::Add);
}

void TFadd_bed::start(EntryMode mode, qint64 bedId)
{
    setMode(mode);
    // A new bed gets id 0 whatever the caller passes: the bed list passes its chosen bed in either
    // mode.
    setRecordId(mode == EntryMode::Add ? 0 : bedId);
    // Unlocked first, as an earlier start() on an occupied bed may have locked it.
    cb_room->setEnabled(true);
    loadRecord();
    if (mode == EntryMode::Add)
        cb_state->setEditText(QStringLiteral("空闲"));
    // Called directly, because the combo signals only a changed index and may already stand on
    // this room.
    showRoom();
    // An occupied bed stays in its room: moving it is a bed change of its resident.
    if (mode != EntryMode::Add && cb_state->currentText() == QStringLiteral("使用"))
        cb_room->setEnabled(false);
}

void TFadd_bed::showRoom()
{
    // An unknown or unchosen room yields an empty RoomInfo, which blanks both labels.
    const RoomInfo info = m_rooms.value(Combos::chosenId(cb_room));
    l_zone->setText(info.zone);
    l_floor->setText(info.floor);
}

StoreResult TFadd_bed::persist(const ColumnValues &values)
{
    return mode() == EntryMode::Add ? BuildingStore::addBed(values) : BuildingStore::updateBed(recordId(), values);
}
