// "管理信息", the record's fourth page: care level and caregivers, fees,
// the bed, the admission date.
#include "ResidentRecord.h"
#include "pickers/BedPicker.h"
#include "pickers/CaregiverPicker.h"
#include "ResidentRecordForm.h"
#include "codes/ResidentTypes.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RecordForm;

void TFelder::buildManagePage(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    auto *g = new QGridLayout;
    // No care levels are added here; the combo is editable, so it takes typed text even while its
    // list is empty.
    cb_tend = combo(page, {}, true);
    e_people = new QLineEdit(page);
    // Read-only because the text must match care_people_names; setCaregivers() changes both
    // together.
    e_people->setReadOnly(true);
    sb_people = new QPushButton(QStringLiteral("..."), page);
    // Inside a dialog an auto-default button can be pressed by Enter in a field, which would open
    // the picker by surprise.
    sb_people->setAutoDefault(false);
    sb_people->setFixedWidth(28);
    // put() places a single widget, so the field and its button are wrapped in one; zero margins
    // keep it aligned with its neighbours.
    auto *people = new QWidget(page);
    auto *pl = new QHBoxLayout(people);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(e_people, 1);
    pl->addWidget(sb_people);
    cb_fee_type = combo(page, {QStringLiteral("自费"), QStringLiteral("免费"), QStringLiteral("其他")}, true);
    // The list is fixed, and without an initial text combo() selects index -1, so no level is
    // chosen until someone picks one.
    cb_elderstate = combo(page, SelfCareLevel::texts(), false);
    Combos::choiceOnly(cb_elderstate);
    cb_medicare = combo(page,
                        {QStringLiteral("自费"), QStringLiteral("新农合医疗保险"), QStringLiteral("城镇居民医疗保险"),
                         QStringLiteral("市医疗保险"), QStringLiteral("省医疗保险"), QStringLiteral("其他")},
                        true);
    cb_elder_type = combo(page, {QStringLiteral("三无或五保"), QStringLiteral("其他")}, false);
    Combos::choiceOnly(cb_elder_type);
    e_mansion = new QLineEdit(page);
    e_floor = new QLineEdit(page);
    e_house = new QLineEdit(page);
    e_bed = new QLineEdit(page);
    // The four texts describe the bed in chosen_bed_id. Typing here would change the words but not
    // the id, so they are filled by setChosenBed().
    for (QLineEdit *e : {e_mansion, e_floor, e_house, e_bed})
        e->setReadOnly(true);
    sb_select = new QPushButton(QStringLiteral("选择"), page);
    sb_select->setAutoDefault(false);
    e_fee = new QLineEdit(page);
    NumberKeys::install(e_fee);
    dt_in = new QDateEdit(page);
    dt_in->setDisplayFormat(kDate);
    dt_in->setCalendarPopup(true);
    m_else = new QPlainTextEdit(page);

    put(g, 0, 0, QStringLiteral("护理级别"), cb_tend);
    put(g, 0, 1, QStringLiteral("护理员"), people);
    put(g, 1, 0, QStringLiteral("收费类型"), cb_fee_type);
    put(g, 1, 1, QStringLiteral("自理级别"), cb_elderstate);
    put(g, 2, 0, QStringLiteral("医疗保险"), cb_medicare);
    put(g, 2, 1, QStringLiteral("老人类型"), cb_elder_type);
    put(g, 3, 0, QStringLiteral("楼        宇"), e_mansion);
    put(g, 3, 1, QStringLiteral("楼    层"), e_floor);
    put(g, 4, 0, QStringLiteral("房间号"), e_house);
    put(g, 4, 1, QStringLiteral("床位号"), e_bed);
    // Two label and field pairs fill grid columns 0 to 3, so column 4 is the first free one beside
    // the bed number.
    g->addWidget(sb_select, 4, 4);
    put(g, 5, 0, QStringLiteral("月费用(元)"), e_fee);
    put(g, 5, 1, QStringLiteral("入住日期"), dt_in);
    // The span of 3 stretches the field over grid columns 1 to 3, below both pairs.
    put(g, 6, 0, QStringLiteral("其他要求"), m_else, 3);
    lay->addLayout(g);
    lay->addStretch(1);
    connect(sb_people, &QPushButton::clicked, this, &TFelder::chooseCaregivers);
    connect(sb_select, &QPushButton::clicked, this, &TFelder::chooseBed);
}

// Runs the picker modally on the stack; the names come back through the signal while exec() is
// running, and the ids are ignored. Without that signal the current names stay.
void TFelder::chooseCaregivers()
{
    if (m_viewOnly)
        return;
    TFmultpeople_select picker(this);
    connect(&picker, &TFmultpeople_select::caregiversChosen, this,
            [this](const QString &names, const QList<qint64> &) { setCaregivers(names); });
    picker.exec();
}

void TFelder::setCaregivers(const QString &names)
{
    care_people_names = names;
    e_people->setText(names);
}

// Unlike the caregiver picker this one is not modal, so a second click must find the open window
// and bring it forward instead of making another.
void TFelder::chooseBed()
{
    if (m_viewOnly)
        return;
    if (m_bedPicker) {
        m_bedPicker->raise();
        m_bedPicker->activateWindow();
        return;
    }
    auto *picker = new TFquery_bed(this);
    // The picker deletes itself when closed, so m_bedPicker has to turn null by then, as a
    // QPointer does; otherwise the test above would reach a dead window.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->caller_kind = 1;
    connect(picker, &TFquery_bed::bedChosen, this, &TFelder::setChosenBed);
    m_bedPicker = picker;
    picker->show();
}

// Changes the window only and writes nothing to the database. The id and the four texts must be
// set together, or the record would show one bed and hold another.
void TFelder::setChosenBed(const BedChoice &bed)
{
    chosen_bed_id = bed.bedId;
    e_mansion->setText(bed.zoneName);
    e_floor->setText(bed.floor);
    e_house->setText(bed.roomCode);
    e_bed->setText(bed.bedCode);
}

// Null while no picker is open.
TFquery_bed *TFelder::bedPicker() const { return m_bedPicker.data(); }
