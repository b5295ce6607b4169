/*
 * One dialog serves four uses: adding, editing, viewing and returning a leave. An opening method
 * must run before the dialog is shown: it sets edit_mode, loads the leave where there is one and
 * locks the fields that do not apply. confirm() then checks the input, gathers it into a LeaveSave
 * and picks the store call by edit_mode. The dialog closes as accepted only when the store reports
 * success; otherwise it stays open with the input kept.
 */
#include "LeaveEntry.h"
#include "LifeDialog.h"
#include "ResidentLifeStore.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "pickers/ResidentPicker.h"
#include "ui/EntryDialog.h"
#include "ui/OptionalDateEdit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");
}

TFelderleave_add::TFelderleave_add(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("老人请假管理"));
    // The resident's name, contract and room come with the resident: the
    // focus passes them by, onto the resident button or the first typed field.
    Edit1 = LifeDialog::shownField(this);
    btnElder = LifeDialog::pickerButton(QStringLiteral("选择老人"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({QStringLiteral("请假"), QStringLiteral("销假")});
    Edit2 = LifeDialog::shownField(this);
    Edit3 = LifeDialog::shownField(this);
    DateTimePicker1 = new QDateEdit(Clock::today(), this);
    DateTimePicker1->setDisplayFormat(kDate);
    DateTimePicker1->setCalendarPopup(true);
    Edit4 = new QLineEdit(this);
    // Acts on the input of the field; confirm() still checks the digits before saving.
    NumberKeys::install(Edit4, NumberKeys::Digits);
    Edit5 = new QLineEdit(this);
    dteh = new TOptionalDateEdit(this);
    Edit6 = new QLineEdit(this);

    FieldList rows;
    rows.add({.widget = Edit1, .label = "老人", .beside = btnElder})
        .add({.widget = ComboBox1, .label = "状态"})
        .add({.widget = Edit2, .label = "合同号"})
        .add({.widget = Edit3, .label = "房间号"})
        .add({.widget = DateTimePicker1, .label = "请假日期 "})
        .add({.widget = Edit4, .label = "请假天数<font color=red>*</font>"})
        .add({.widget = Edit5, .label = "备注"})
        .add({.widget = dteh, .label = "销假日期"})
        .add({.widget = Edit6, .label = "原因", .wide = true});
    QGridLayout *form = rows.form(this, 2);
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Edit5)})
        w->setMinimumWidth(150);

    const LifeDialog::Buttons buttons = LifeDialog::finish(this, form);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnElder, &QToolButton::clicked, this, &TFelderleave_add::chooseResident);
    connect(btnOk, &QPushButton::clicked, this, &TFelderleave_add::confirm);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFelderleave_add::openAdd()
{
    // A new leave starts in the state "请假" and has no return date yet, so both fields are locked.
    edit_mode = Add;
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setEnabled(false);
    dteh->setEnabled(false);
}

bool TFelderleave_add::load(qint64 leaveId)
{
    // Left joins let a leave load even when its resident or bed has no matching row; the name,
    // contract or room is then blank. With no leave under this id the method answers false and
    // changes nothing.
    const auto rows = DM.rows(QStringLiteral("select a.elder_id,a.cause,a.leave_date,a.resum_date,a.leave_num,a.remark,"
                                             "b.oldername,b.contract,c.room_code from elder_leave a "
                                             "left join elder_base_info b on a.elder_id=b.id "
                                             "left join v_bed c on b.bed_id=c.bed_id where a.id=:id"),
                              {{":id", leaveId}});
    if (rows.isEmpty())
        return false;
    const QSqlRecord &r = rows.first();
    cur_leave_id = leaveId;
    cur_elder_id = r.value("elder_id").toLongLong();
    Edit1->setText(r.value("oldername").toString());
    Edit2->setText(r.value("contract").toString());
    Edit3->setText(r.value("room_code").toString());
    Edit4->setText(r.value("leave_num").toString());
    Edit5->setText(r.value("remark").toString());
    Edit6->setText(r.value("cause").toString());
    // The first ten characters are the day, whether or not a time follows. An unreadable date
    // leaves the picker on today, as the constructor set it.
    const QDate from = QDate::fromString(r.value("leave_date").toString().left(10), kDate);
    if (from.isValid())
        DateTimePicker1->setDate(from);
    dteh->setOptionalDate(QDate::fromString(r.value("resum_date").toString().left(10), kDate));
    return true;
}

bool TFelderleave_add::openEdit(qint64 leaveId, bool viewOnly)
{
    // Mode and view flag are set before loading, so they stay set on failure too; a caller that
    // gets false must not show the dialog.
    edit_mode = Edit;
    m_viewOnly = viewOnly;
    if (!load(leaveId))
        return false;
    dteh->setEnabled(false);
    if (viewOnly) {
        ComboBox1->setEnabled(false);
        btnOk->hide();
    } else {
        // The return date is shown only when the leave is looked at.
        dteh->clearDate();
    }
    return true;
}

bool TFelderleave_add::openReturn(qint64 leaveId)
{
    // Leaves the number of days and the remark open for typing, since confirm() passes both on
    // with the return; the resident, the cause and the leave date are locked.
    edit_mode = Return;
    if (!load(leaveId))
        return false;
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setEnabled(false);
    btnElder->setEnabled(false);
    Edit6->setEnabled(false);
    DateTimePicker1->setEnabled(false);
    dteh->setEnabled(true);
    bool ok = false;
    const int days = Text::trim(Edit4->text()).toInt(&ok);
    // Suggests the planned end in place of the loaded return date: a leave from the 10th for 3
    // days gives the 13th. Without a readable number of days it suggests the leave date itself.
    dteh->setOptionalDate(DateTimePicker1->date().addDays(ok ? days : 0));
    // A return records the day of return first of all.
    dteh->setFocus();
    return true;
}

void TFelderleave_add::chooseResident()
{
    // An empty result means that no resident was chosen, and the earlier choice stays.
    const auto c = TFelder_select::choose({}, this);
    if (!c)
        return;
    // The id and the shown texts change together, because confirm() saves the id from here and the
    // name from Edit1.
    cur_elder_id = c->id;
    Edit1->setText(c->name);
    Edit2->setText(c->contract);
    Edit3->setText(c->roomCode);
}

bool TFelderleave_add::confirm()
{
    // Hiding the button is not enough to keep a view read-only, since this is a public slot that
    // other code can call.
    if (m_viewOnly)
        return false;
    const QString name = Text::trim(Edit1->text());
    if (name.isEmpty()) {
        Msg::info(QStringLiteral("请选择老人"), this);
        return false;
    }
    const QString daysText = Text::trim(Edit4->text());
    if (daysText.isEmpty()) {
        Msg::info(QStringLiteral("请假天数不能为空"), this);
        Edit4->setFocus();
        return false;
    }
    bool ok = false;
    const int days = daysText.toInt(&ok);
    // Both tests are needed: toInt() alone would take "-3", and a digit test alone would pass
    // 99999999999, which does not fit an int.
    if (!ok || !Text::isAllDigits(daysText)) {
        Msg::info(QStringLiteral("请假天数不对"), this);
        Edit4->setFocus();
        return false;
    }
    ResidentLifeStore::LeaveSave s;
    s.elderId = cur_elder_id;
    s.elderName = name;
    s.cause = Text::trim(Edit6->text());
    s.remark = Text::trim(Edit5->text());
    s.leaveDate = DateTimePicker1->date();
    s.days = days;
    if (!LifeDialog::typedTextsFit(this, {{QStringLiteral("备注"), s.remark, Edit5}, {QStringLiteral("原因"), s.cause, Edit6}}))
        return false;
    // If no opening has set edit_mode, none of the branches runs and the user gets this result's
    // message instead of a silent success.
    StoreResult r = StoreResult::gone();
    if (edit_mode == Add) {
        r = ResidentLifeStore::addLeave(s);
    } else if (edit_mode == Edit) {
        r = ResidentLifeStore::editLeave(cur_leave_id, s);
    } else if (edit_mode == Return) {
        // The blank state is checked before date() is read, so no return is recorded without a
        // day.
        if (dteh->isBlank()) {
            Msg::info(QStringLiteral("销假日期不能为空"), this);
            dteh->setFocus();
            return false;
        }
        // Only the return date, the remark and the days go to the store; the rest of s is not used
        // for a return.
        r = ResidentLifeStore::returnLeave(cur_leave_id, dteh->date(), s.remark, days);
    }
    if (!r) {
        Msg::info(r.message(), this);
        return false;
    }
    accept();
    return true;
}
