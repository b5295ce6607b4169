/*
 * Lets the operator move one resident to another bed. The resident's present bed is loaded first
 * and the ids kept in the dialog; a choice made in the picker window comes back by signal and only
 * changes the dialog's own state and labels. Nothing is handed to the store until the operator
 * confirms, so preset has to succeed before confirm has a resident and an old bed to work with.
 */
#include "BedChange.h"
#include "LifeDialog.h"
#include "ResidentLifeStore.h"
#include "ResidentStore.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "pickers/BedPicker.h"
#include "ui/EntryDialog.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

TFchg_bed::TFchg_bed(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("变更床位"));
    // close() also destroys the dialog, so every path that closes it ends its use; a pointer kept
    // elsewhere must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto value = [this] {
        auto *l = new QLabel(this);
        l->setMinimumWidth(120);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    oldzone = value();
    oldfloor = value();
    oldroom = value();
    newzone = value();
    newfloor = value();
    newroom = value();
    // The bed code is shown, the button beside it picks the new bed.
    Edit1 = LifeDialog::shownField(this);
    bedButton = LifeDialog::pickerButton(QStringLiteral("选择新床位"), this);

    // The old place on the left, the new one beside it.
    FieldList rows;
    rows.add({.widget = oldzone, .label = "原楼宇"})
        .add({.widget = newzone, .label = "新楼宇"})
        .add({.widget = oldfloor, .label = "原楼层"})
        .add({.widget = newfloor, .label = "新楼层"})
        .add({.widget = oldroom, .label = "原房间号"})
        .add({.widget = newroom, .label = "新房间号"})
        .add({.widget = Edit1, .label = "床位号", .beside = bedButton, .wide = true});
    QGridLayout *form = rows.form(this, 2);
    const LifeDialog::Buttons buttons = LifeDialog::finish(this, form);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(bedButton, &QToolButton::clicked, this, &TFchg_bed::chooseBed);
    connect(btnOk, &QPushButton::clicked, this, &TFchg_bed::confirm);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    // Modeless: the operator may look things up in the lists while choosing.
    setWindowModality(Qt::NonModal);
}

TFchg_bed *TFchg_bed::open(qint64 elderId, QWidget *parent)
{
    return LifeDialog::openOn<TFchg_bed>(elderId, parent);
}

// Returns false, with the fields and labels untouched, when no resident has this id. The left join
// still returns the resident when v_bed has no matching bed; the place labels are then empty.
bool TFchg_bed::preset(qint64 elderId)
{
    const auto rows = DM.rows(QStringLiteral("select a.bed_id,a.oldername,a.contract,b.bed_code,b.zone_name,b.floor_cnt,"
                                             "b.room_code from elder_base_info a left join v_bed b on a.bed_id=b.bed_id "
                                             "where a.id=:e"),
                              {{":e", elderId}});
    if (rows.isEmpty())
        return false;
    const QSqlRecord &r = rows.first();
    cur_elder_id = elderId;
    old_bed_id = r.value("bed_id").toLongLong();
    // Zero stands for no bed chosen yet; confirm relies on this to ask for a choice.
    new_bed_id = 0;
    cur_elder_name = r.value("oldername").toString();
    cur_contract = r.value("contract").toString();
    old_bed_code = r.value("bed_code").toString();
    oldzone->setText(r.value("zone_name").toString());
    oldfloor->setText(r.value("floor_cnt").toString());
    oldroom->setText(r.value("room_code").toString());
    Edit1->setText(old_bed_code);
    return true;
}

void TFchg_bed::chooseBed()
{
    // The signal is connected only when a picker is created, so a click while one is open just
    // raises it and a choice is not delivered twice.
    if (!m_picker) {
        m_picker = new TFquery_bed(this);
        m_picker->setAttribute(Qt::WA_DeleteOnClose);
        m_picker->caller_kind = 2;
        connect(m_picker, &TFquery_bed::bedChosen, this, &TFchg_bed::setChosenBed);
    }
    m_picker->show();
    m_picker->raise();
}

void TFchg_bed::setChosenBed(const BedChoice &bed)
{
    // A later choice overwrites an earlier one. Edit1 now shows the new code, while old_bed_id
    // stays as loaded for the comparison and the save.
    new_bed_id = bed.bedId;
    newzone->setText(bed.zoneName);
    newfloor->setText(bed.floor);
    newroom->setText(bed.roomCode);
    Edit1->setText(bed.bedCode);
}

void TFchg_bed::confirm()
{
    // Picking the present bed again, say 12 when the old id is 12, closes without a question or a
    // save.
    if (new_bed_id == old_bed_id) {
        close();
        return;
    }
    // Without a chosen bed, or with one somebody holds, the window stays open
    // for another choice; the save checks both again when it runs.
    if (new_bed_id <= 0) {
        Msg::info(QStringLiteral("请选择新床位"), this);
        return;
    }
    if (ResidentStore::bedTaken(new_bed_id, cur_elder_id)) {
        Msg::info(QStringLiteral("已经有人使用"), this);
        return;
    }
    // Answering no drops the choice and closes the window, unlike the two checks above.
    if (!Msg::ask(QStringLiteral("确定要变更床位么?"), this)) {
        close();
        return;
    }
    const StoreResult r = ResidentLifeStore::changeBed(cur_elder_id, old_bed_id, new_bed_id);
    // A refused save keeps the window and the choice for another try; a "gone" result shows its
    // own message and closes, as success does.
    if (r.isRefused()) {
        Msg::info(r.message(), this);
        return;
    }
    Msg::info(r.isGone() ? r.message() : QStringLiteral("床位变更成功"), this);
    close();
}
