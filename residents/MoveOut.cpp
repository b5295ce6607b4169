/*
 * Takes a resident's departure from a small form to the store. The dialog is opened through
 * preset, which reads the resident and keeps the ids of resident and bed; confirm later combines
 * those ids with the entered values and hands them over in one record. Until a preset has
 * succeeded the resident id is 0 and confirming does nothing. The dialog deletes itself on
 * closing, so it must live on the heap, and a pointer to it is not valid afterwards.
 */
#include "MoveOut.h"
#include "LifeDialog.h"
#include "ResidentLifeStore.h"
#include "codes/ResidentTypes.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <tuple>

QStringList TFelder_quit::types()
{
    // The position in this list is added to the first state in confirm, so reordering the texts
    // would store wrong states.
    return {QStringLiteral("退住"), QStringLiteral("转院"), QStringLiteral("死亡")};
}

TFelder_quit::TFelder_quit(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("老人退住"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The resident is shown: the focus starts on the move-out date.
    Edit1 = LifeDialog::shownField(this);
    DateTimePicker1 = new QDateEdit(Clock::today(), this);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->addItems(types());
    // Adding items to an empty combo selects the first one; clearing it keeps 退住 from being stored
    // without a choice.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Edit3)})
        w->setMinimumWidth(240);

    FieldList rows;
    rows.add({.widget = Edit1, .label = "老         人"})
        .add({.widget = DateTimePicker1, .label = "退住日期"})
        .add({.widget = ComboBox1, .label = "退住类型"})
        .add({.widget = Edit2, .label = "退住原因"})
        .add({.widget = Edit3, .label = "备         注"});
    QGridLayout *form = rows.form(this);
    const LifeDialog::Buttons buttons = LifeDialog::finish(this, form);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TFelder_quit::confirm);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    setWindowModality(Qt::NonModal);
}

TFelder_quit *TFelder_quit::open(qint64 elderId, QWidget *parent)
{
    return LifeDialog::openOn<TFelder_quit>(elderId, parent);
}

bool TFelder_quit::preset(qint64 elderId)
{
    const auto rows = DM.rows(QStringLiteral("select contract,oldername,bed_id from elder_base_info where id=:e"),
                              {{":e", elderId}});
    if (rows.isEmpty())
        return false;
    cur_elder_id = elderId;
    // The bed is the one held at opening time; it is not read again before confirm passes it on.
    cur_bed_id = rows.first().value("bed_id").toLongLong();
    Edit1->setText(rows.first().value("contract").toString() + rows.first().value("oldername").toString());
    return true;
}

void TFelder_quit::confirm()
{
    if (cur_elder_id <= 0)
        return;
    // The combo takes typed text, but only its three types are states.
    const int type = types().indexOf(ComboBox1->currentText());
    if (type < 0) {
        Msg::info(QStringLiteral("请选择退住类型"), this);
        ComboBox1->setFocus();
        return;
    }
    ResidentLifeStore::MoveOut m;
    m.elderId = cur_elder_id;
    m.bedId = cur_bed_id;
    // The types follow the states one by one: 转院 is at position 1, so 2 + 1 gives state 3.
    m.state = ResidentState::MovedOut + type;
    m.date = DateTimePicker1->date();
    m.cause = Text::trim(Edit2->text());
    m.memo = Text::trim(Edit3->text());
    m.residentText = Edit1->text();
    if (!LifeDialog::typedTextsFit(this, {{QStringLiteral("退住原因"), m.cause, Edit2}, {QStringLiteral("备注"), m.memo, Edit3}}))
        return;
    const StoreResult r = ResidentLifeStore::moveOut(m);
    if (r.isRefused()) {
        Msg::info(r.message(), this);
        return;
    }
    // Here the message is shown and the dialog still closes, while a refusal leaves it open with
    // its input.
    if (r.isGone())
        Msg::info(r.message(), this);
    close();
}
