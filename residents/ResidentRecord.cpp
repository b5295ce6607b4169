/*
 * Runs the life of one resident's record window, from building its pages to saving them. The
 * constructor builds the four pages, binds their controls to field lists and log lists, and sets
 * the defaults of a new resident. The openers then set edit_mode and the ids, call loadRecord and
 * show the window. A save takes the illness flags, checks the input, gathers one ResidentSave and
 * hands it to ResidentStore, as an admission or as an edit with change memos. The memos compare
 * the control texts at loading with those at saving, so loadRecord has to run before the operator
 * types.
 */
#include "ResidentRecord.h"
#include "pickers/BedPicker.h"
#include "ChangeMemo.h"
#include "codes/ResidentTypes.h"
#include "calendar/IdNumber.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/ChnCalendar.h"
#include "ui/DateWin.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

// The steps depend on each other. The page builders create the controls, the field and log lists
// copy those pointers, and setDefaults clears through the lists. A list filled before its page is
// built would hold null pointers.
TFelder::TFelder(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("老人信息"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    auto *lay = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    lay->addWidget(tabs, 1);
    auto *basePage = new QWidget;
    auto *healthPage = new QWidget;
    auto *relativesPage = new QWidget;
    auto *managePage = new QWidget;
    // The order of the tabs fixes the page numbers that refuse() is given: 0 person, 1 health, 2
    // relatives, 3 management.
    tabs->addTab(basePage, QStringLiteral("老人信息"));
    tabs->addTab(healthPage, QStringLiteral("健康档案"));
    tabs->addTab(relativesPage, QStringLiteral("亲属信息"));
    tabs->addTab(managePage, QStringLiteral("管理信息"));
    buildBasePage(basePage);
    buildHealthPage(healthPage);
    buildRelativesPage(relativesPage);
    buildManagePage(managePage);

    sb_save = new QPushButton(QStringLiteral("保存"), this);
    sb_abort = new QPushButton(QStringLiteral("取消"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a line edit could
    // press one of them. With this off, Enter neither saves nor cancels.
    sb_save->setAutoDefault(false);
    sb_abort->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sb_save);
    buttons->addWidget(sb_abort);
    lay->addLayout(buttons);
    connect(sb_save, &QPushButton::clicked, this, [this] { save(); });
    connect(sb_abort, &QPushButton::clicked, this, &TFelder::abort);

    // The field list: what each control stores, in the order of the table.
    m_base.add({e_card, "card", FieldKind::Text, QStringLiteral("卡号")})
        .add({e_contract, "contract", FieldKind::Text, QStringLiteral("合同编号")})
        .add({e_name, "oldername", FieldKind::Text, QStringLiteral("姓名")})
        .add({cb_sex, "gender", FieldKind::ComboIndex, QStringLiteral("性别")})
        .add({dt_brith, "birth_date", FieldKind::Date, QStringLiteral("出生日期")})
        .add({e_ident, "ident", FieldKind::Text, QStringLiteral("身份证号")})
        .add({cb_position, "position", FieldKind::Text, QStringLiteral("本人职务")})
        .add({cb_marrige, "marrige", FieldKind::ComboIndex, QStringLiteral("婚姻状况")})
        .add({m_elder, "remark", FieldKind::Text, QStringLiteral("备注")})
        .add({e_tel, "telephone", FieldKind::Text, QStringLiteral("电话")})
        .add({e_home, "nativeplace", FieldKind::Text, QStringLiteral("户籍")})
        .add({cb_nation, "nation", FieldKind::Text, QStringLiteral("民族")})
        .add({cb_edu, "edu_level", FieldKind::Text, QStringLiteral("文化程度")})
        .add({e_hobby, "hobby", FieldKind::Text, QStringLiteral("爱好")})
        .add({cb_tend, "care_level", FieldKind::Text, QStringLiteral("护理级别")})
        .add({e_fee, "month_fee", FieldKind::Int, QStringLiteral("月费用"), {}, 0, 99999999})
        .add({cb_elderstate, "state", FieldKind::ComboIndex, QStringLiteral("自理级别")})
        .add({e_character, "charact", FieldKind::Text, QStringLiteral("性格")})
        .add({e_food, "food", FieldKind::Text, QStringLiteral("饮食特点")})
        .add({m_abnorm, "normal", FieldKind::Text, QStringLiteral("异常表现")})
        .add({cb_medicare, "medicare", FieldKind::Text, QStringLiteral("医疗保险")})
        .add({m_else, "else_mand", FieldKind::Text, QStringLiteral("其他要求")})
        .add({cb_instate, "instate", FieldKind::ComboIndex, QStringLiteral("住宿状态")})
        .add({e_introduce, "introduce", FieldKind::Text, QStringLiteral("媒介渠道")})
        .add({dt_in, "in_date", FieldKind::Date, QStringLiteral("入住日期")})
        .add({cb_fee_type, "fee_type", FieldKind::Text, QStringLiteral("收费类型")})
        .add({cb_elder_type, "elder_type", FieldKind::ComboIndex, QStringLiteral("老人类型")})
        .add({cb_lunar, "lunar", FieldKind::Check, QStringLiteral("过阴历")});
    // The illness check boxes are missing here on purpose of storage: they go into the single
    // column `ill` as a string of flags, which collect() adds to the health values.
    m_health.add({e_height, "height", FieldKind::Text, QStringLiteral("身高")})
        .add({e_weight, "weight", FieldKind::Text, QStringLiteral("体重")})
        .add({cb_blood, "flood_type", FieldKind::Text, QStringLiteral("血型")})
        .add({cb_press, "flood_press", FieldKind::Text, QStringLiteral("血压")})
        .add({cb_eye, "eye", FieldKind::Text, QStringLiteral("视力")})
        .add({cb_ear, "ear", FieldKind::Text, QStringLiteral("听力")})
        .add({cb_memory, "memory", FieldKind::Text, QStringLiteral("记忆力")})
        .add({cb_sanity, "sanity", FieldKind::Text, QStringLiteral("神智")})
        .add({e_pulse, "pulse", FieldKind::Text, QStringLiteral("脉搏")})
        .add({cb_relive, "relive", FieldKind::Text, QStringLiteral("大小便")})
        .add({e_sensitive, "sensiti", FieldKind::Text, QStringLiteral("药物过敏史")})
        .add({e_drug, "drug", FieldKind::Text, QStringLiteral("常服药名")})
        .add({else_health, "else_health", FieldKind::Text, QStringLiteral("其他健康情况")});

    // The fields whose changes are logged, each table in its order.
    auto logged = [](const QString &word, QWidget *w) { return Logged{word, [w] { return fieldText(w); }, {}}; };
    // Each entry holds a function that reads its control when called, not a text taken now. The
    // same entry therefore gives the opening text in rememberOpening() and the current text in
    // memo().
    m_basicLog = {logged(QStringLiteral("合同号由"), e_contract),    logged(QStringLiteral("姓名由"), e_name),
                  logged(QStringLiteral("性别由"), cb_sex),          logged(QStringLiteral("出生日期由"), dt_brith),
                  logged(QStringLiteral("身份证号由"), e_ident),     logged(QStringLiteral("卡号由"), e_card),
                  logged(QStringLiteral("媒介渠道由"), e_introduce), logged(QStringLiteral("住宿状态由"), cb_instate),
                  logged(QStringLiteral("电话由"), e_tel),           logged(QStringLiteral("民族由"), cb_nation),
                  logged(QStringLiteral("职务由"), cb_position),     logged(QStringLiteral("婚姻状况由"), cb_marrige),
                  logged(QStringLiteral("文化程度由"), cb_edu),      logged(QStringLiteral("户籍由"), e_home),
                  logged(QStringLiteral("性格由"), e_character),     logged(QStringLiteral("爱好由"), e_hobby),
                  logged(QStringLiteral("饮食特点由"), e_food),      logged(QStringLiteral("异常表现由"), m_abnorm),
                  logged(QStringLiteral("备注由"), m_elder)};
    m_healthLog = {logged(QStringLiteral("身高由"), e_height),        logged(QStringLiteral("体重由"), e_weight),
                   logged(QStringLiteral("血型由"), cb_blood),        logged(QStringLiteral("血压由"), cb_press),
                   logged(QStringLiteral("视力由"), cb_eye),          logged(QStringLiteral("记忆力由"), cb_memory),
                   logged(QStringLiteral("听力由"), cb_ear),          logged(QStringLiteral("神智由"), cb_sanity),
                   logged(QStringLiteral("脉搏由"), e_pulse),         logged(QStringLiteral("大小便由"), cb_relive),
                   logged(QStringLiteral("药物过敏史由"), e_sensitive), logged(QStringLiteral("其他健康情况由"), else_health)};
    // The caregivers are logged from care_people_names, the string that collect() stores, and not
    // from the edit that displays it.
    m_manageLog = {logged(QStringLiteral("护理级别由"), cb_tend),
                   Logged{QStringLiteral("护理员由"), [this] { return care_people_names; }, {}},
                   logged(QStringLiteral("月费用由"), e_fee),
                   logged(QStringLiteral("收费类型由"), cb_fee_type),
                   logged(QStringLiteral("自理级别由"), cb_elderstate),
                   logged(QStringLiteral("医疗保险由"), cb_medicare),
                   logged(QStringLiteral("入住日期由"), dt_in),
                   logged(QStringLiteral("老人类型由"), cb_elder_type),
                   logged(QStringLiteral("其他要求由"), m_else)};

    // The region names of ID numbers lie beside the program.
    LoadRegionCodes(AppPaths::file(QStringLiteral("regioncode.dat")));
    // Needs the finished field lists, since it clears the controls through m_base and m_health
    // before it sets the starting values.
    setDefaults();
    setDialogFrame(this);
}

TFelder::~TFelder()
{
    // The picker hands its bed to this window, so it must not stay open after it. m_bedPicker is a
    // QPointer and turns null when the picker is destroyed first, which makes the test enough.
    if (m_bedPicker)
        m_bedPicker->close();
}
// Puts the window into the state of a new resident. In edit_mode 2 loadRecord() later writes the
// stored values over it; if the resident is not found, these defaults stay.
void TFelder::setDefaults()
{
    dt_in->setDate(Clock::today());
    // A new resident starts at sixty years of age: opened on 2024-05-10, the birth date shows
    // 1964-05-10.
    dt_brith->setDateTime(QDateTime(Clock::today().addYears(-60), QTime(0, 0)));
    m_base.clear();
    m_health.clear();
    photo_path.clear();
    chosen_bed_id = 0;
    care_people_names.clear();
    e_people->clear();
    for (QLineEdit *e : {e_mansion, e_floor, e_house, e_bed})
        e->clear();
    Combos::fillFromDictionary(cb_nation, QStringLiteral("nationality"), false);
    Combos::fillFromDictionary(cb_edu, QStringLiteral("edu"), false);
    Combos::fillFromDictionary(cb_tend, QStringLiteral("carelevel"), false);
    Combos::fillFromDictionary(e_introduce, QStringLiteral("medium"), false);
    // These five start blank. Without this, the first entry of a list could stand in the field and
    // be stored though nobody chose it.
    for (QComboBox *c : {cb_edu, cb_tend, e_introduce, cb_blood, cb_medicare}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    // Selects the entry with the text t. When the list lacks it, findText gives -1, which
    // deselects; an editable box then gets the text typed in, so a default such as 汉族 holds even
    // if the dictionary does not list it.
    auto choose = [](QComboBox *c, const QString &t) {
        const int i = c->findText(t);
        c->setCurrentIndex(i);
        if (i < 0 && c->isEditable())
            c->setEditText(t);
    };
    cb_instate->setCurrentIndex(0);
    cb_sex->setCurrentIndex(0);
    choose(cb_nation, QStringLiteral("汉族"));
    choose(cb_position, QStringLiteral("工人"));
    // Index 1 is 已婚 in the list that buildBasePage() creates. The defaults set by index depend on
    // the order of those entries.
    cb_marrige->setCurrentIndex(1);
    choose(cb_press, QStringLiteral("正常"));
    choose(cb_eye, QStringLiteral("正常"));
    choose(cb_memory, QStringLiteral("一般"));
    choose(cb_ear, QStringLiteral("一般"));
    choose(cb_sanity, QStringLiteral("清醒"));
    choose(cb_relive, QStringLiteral("正常"));
    choose(cb_fee_type, QStringLiteral("自费"));
    cb_elderstate->setCurrentIndex(0);
    cb_elder_type->setCurrentIndex(0);
    for (QCheckBox *c : ill_boxes)
        c->setChecked(false);
    // One character per illness, '0' for not ticked, in the order of ill_boxes.
    ill_flags = QString(Illness::Count, QLatin1Char('0'));
    loadPhoto();
}

// Fills the window once. Setting m_loaded first keeps showEvent() from loading again. In edit_mode
// 1 nothing is read from the database here for the person; the defaults stay and become the
// opening values.
void TFelder::loadRecord()
{
    m_loaded = true;
    m_relatives = {};
    if (edit_mode == 2) {
        // The state is read ahead of the field list, because the choices of cb_instate must be
        // settled before m_base.load() selects one of them.
        const auto rows = DM.rows(QStringLiteral("select instate,bed_id,care_people,fphoto from elder_base_info where id=:id"),
                                  {{":id", cur_elder_id}});
        if (rows.size() == 1) {
            const QSqlRecord &r = rows.first();
            // A former resident keeps the state the move-out gave: it is shown
            // and stored as it is, not offered for change.
            const int state = r.value(0).toInt();
            // Drops what an earlier load may have added behind the two current states, so that at
            // most one former state follows them.
            while (cb_instate->count() > 2)
                cb_instate->removeItem(2);
            if (!ResidentState::isCurrent(state) && !ResidentState::text(state).isEmpty())
                cb_instate->addItem(ResidentState::text(state), state);
            // The state can be changed only for a current resident in a window that is not a
            // viewing.
            cb_instate->setEnabled(!m_viewOnly && ResidentState::isCurrent(state));
            m_base.load(cur_elder_id);
            chosen_bed_id = r.value(1).toLongLong();
            care_people_names = r.value(2).toString();
            e_people->setText(care_people_names);
            photo_path = r.value(3).toString();
            // When no health data loads, the fields are cleared; otherwise the defaults of
            // setDefaults(), such as 正常 for the blood pressure, would look like findings about
            // this resident.
            if (!m_health.load(cur_elder_id))
                m_health.clear();
            ill_flags = DM.scalar(QStringLiteral("select ill from elder_health_info where elder_id=:e order by id limit 1"),
                                  {{":e", cur_elder_id}})
                            .toString();
            // Character i belongs to box i. Flags of "010" tick the second box and clear the
            // others, including the boxes beyond the third, for which the string has no character.
            for (int i = 0; i < ill_boxes.size(); ++i)
                ill_boxes[i]->setChecked(i < ill_flags.size() && ill_flags.at(i) == QLatin1Char('1'));
            // The bed is shown through the view v_bed, with building, floor, room and bed code.
            // Without exactly one match the four fields keep the blanks from setDefaults().
            const auto bed = DM.rows(QStringLiteral("select zone_name,bed_code,room_code,floor_cnt from v_bed where bed_id=:b"),
                                     {{":b", chosen_bed_id}});
            if (bed.size() == 1) {
                e_mansion->setText(bed.first().value(0).toString());
                e_bed->setText(bed.first().value(1).toString());
                e_house->setText(bed.first().value(2).toString());
                e_floor->setText(bed.first().value(3).toString());
            }
            loadPhoto();
            m_relatives.rows = ResidentStore::relatives(cur_elder_id);
        }
    }
    showRelatives();
    // Must come last: it reads the controls, and values filled in after it would be logged as
    // changes made by the operator.
    rememberOpening();
}

// Keeps the text of each logged field and the illness flags as the "before" side of the memos that
// an edit writes.
void TFelder::rememberOpening()
{
    for (QList<Logged> *list : {&m_basicLog, &m_healthLog, &m_manageLog})
        for (Logged &l : *list)
            l.opening = l.text();
    m_openingFlags = ill_flags;
}

void TFelder::showEvent(QShowEvent *e)
{
    // The openers load before they show the window; this covers a window shown directly.
    if (!m_loaded)
        loadRecord();
    QDialog::showEvent(e);
    // The window opens on its first field, so typing goes somewhere at once.
    if (!e->spontaneous()) {
        // Restoring a minimised window sends a spontaneous show event, which is left out here, so
        // the operator comes back to the page and field they were on.
        tabs->setCurrentIndex(0);
        e_contract->setFocus(Qt::OtherFocusReason);
    }
}
// Pairs each field's opening text with its present one and leaves the wording to ChangeMemo.
// beforeLast carries text that no single control supplies, here the changed illnesses.
QString TFelder::memo(QList<Logged> &fields, const QString &beforeLast) const
{
    QList<MemoField> m;
    for (const Logged &l : fields)
        m << MemoField{l.word, l.opening, l.text()};
    return ChangeMemo::build(m, beforeLast);
}

// Turns to the page concerned before the message appears, so the operator sees what it refers to.
// It returns false in every case, which lets a check end with "return refuse(...)".
bool TFelder::refuse(const QString &message, int page, QWidget *focus)
{
    tabs->setTabEnabled(page, true);
    tabs->setCurrentIndex(page);
    Msg::info(message, this);
    if (focus)
        focus->setFocus();
    return false;
}

// Stops at the first failure, so one message appears at a time. The tests on the window's own
// values come first and the query for the contract number last.
bool TFelder::commonChecks()
{
    if (Text::trim(e_name->text()).isEmpty())
        return refuse(QStringLiteral("老人姓名不能为空"), 0, e_name);
    if (Text::trim(e_contract->text()).isEmpty())
        return refuse(QStringLiteral("合同号不能为空"), 0, e_contract);
    // Caregiver and bed are demanded only at admission. In an edit the bed button is disabled, so
    // a missing bed could not be supplied there.
    if (edit_mode == 1) {
        if (care_people_names.isEmpty())
            return refuse(QStringLiteral("请选择护理员或负责人"), 3, nullptr);
        if (chosen_bed_id == 0)
            return refuse(QStringLiteral("请选择床位"), 3, nullptr);
    }
    if (Text::trim(e_fee->text()).isEmpty())
        return refuse(QStringLiteral("月费用不能为空"), 3, nullptr);
    // Passes the resident's own id along with the number, or 0 for an admission, which has no id
    // yet.
    if (ResidentStore::contractTaken(Text::trim(e_contract->text()), edit_mode == 1 ? 0 : cur_elder_id))
        return refuse(QStringLiteral("合同号重复"), 0, e_contract);
    return true;
}

// Gathers the window into *s without writing anything. When either field list cannot be read it
// returns false and leaves *s untouched, and save() stops there.
bool TFelder::collect(ResidentSave *s)
{
    ColumnValues base, health;
    if (!m_base.read(&base) || !m_health.read(&health))
        return false;
    const QDate birth = dt_brith->DateTime().date();
    // These columns have no entry in m_base, since their values are kept in members or computed.
    // lunar_month is derived anew from the birth date at each save, so it follows a corrected
    // date.
    base << qMakePair(QStringLiteral("bed_id"), QVariant(chosen_bed_id))
         << qMakePair(QStringLiteral("care_people"), QVariant(care_people_names))
         << qMakePair(QStringLiteral("fphoto"), QVariant(photo_path))
         << qMakePair(QStringLiteral("lunar_month"), QVariant(lunarBirthday(birth)));
    health << qMakePair(QStringLiteral("ill"), QVariant(ill_flags));
    s->id = edit_mode == 2 ? cur_elder_id : 0;
    s->resident = base;
    s->health = health;
    s->name = Text::trim(e_name->text());
    s->nameAsTyped = e_name->text();
    s->contract = Text::trim(e_contract->text());
    s->bedId = chosen_bed_id;
    // A former state added by loadRecord() stands at index 2 whatever its code is, so the code
    // stored with the entry goes first. The index serves only for entries without data.
    s->state = cb_instate->currentData().isValid() ? cb_instate->currentData().toInt() : cb_instate->currentIndex();
    s->admission = dt_in->date();
    // The fee is taken as whole yuan: the text "1200" becomes a Money of 1200 yuan.
    s->monthFee = Money::fromYuan(Text::trim(e_fee->text()).toLongLong());
    // Names the consultation being turned into an admission; 0 means there is none.
    s->receptionId = from_reception == 1 ? reg_id : 0;
    s->relatives = m_relatives;
    return true;
}

// Returns true only after the store has accepted the record. A refusal leaves the window open with
// the input as typed.
bool TFelder::save()
{
    if ((edit_mode != 1 && edit_mode != 2) || m_viewOnly)
        return false;
    // The boxes are read before anything else uses the flags: collect() stores this string and the
    // health memo compares it with m_openingFlags.
    ill_flags = currentIllFlags();
    if (!commonChecks())
        return false;
    ResidentSave s;
    if (!collect(&s))
        return false;
    if (edit_mode == 1) {
        const StoreResult r = ResidentStore::admit(s);
        // A refusal over the contract number leads to the first page, where that number stands;
        // other refusals of an admission lead to the management page.
        if (!r)
            return refuse(r.message(), r.field() == QLatin1String("contract") ? 0 : 3, nullptr);
        // The new id is needed at once, to read the relatives back and to tell the listeners of
        // saved() which resident it was.
        cur_elder_id = r.id();
        Msg::info(QStringLiteral("添加成功，请到财务处交费"), this);
    } else {
        s.basicMemo = memo(m_basicLog);
        // The check boxes are not in m_healthLog, so their changes come from comparing the flag
        // string at loading with the present one.
        s.healthMemo = memo(m_healthLog, ChangeMemo::illnesses(m_openingFlags, ill_flags));
        s.manageMemo = memo(m_manageLog);
        const StoreResult r = ResidentStore::saveEdit(s);
        if (!r)
            return refuse(r.message(), 0, nullptr);
    }
    // The written relatives now carry ids: a second save updates them.
    m_relatives.rows = ResidentStore::relatives(cur_elder_id);
    // These removals went out with the batch just saved; kept, they would be sent again with the
    // next save.
    m_relatives.removedIds.clear();
    showRelatives();
    emit saved(cur_elder_id);
    // A window opened from a consultation stays open after its save; the others close as accepted.
    if (from_reception != 1)
        done(QDialog::Accepted);
    return true;
}

// Leaves through done() and not reject(), because reject() is overridden to call this method and
// the two would call each other without end.
void TFelder::abort()
{
    // A read-only opening holds nothing that could be lost: it closes at once.
    if (m_viewOnly || Msg::ask(QStringLiteral("确定退出么?"), this))
        done(QDialog::Rejected);
}

void TFelder::reject()
{
    // QDialog sends Esc and the close box here: leaving without saving asks first.
    abort();
}

// Call it before loadRecord(), which looks at m_viewOnly when it decides whether the state list is
// enabled.
void TFelder::setViewOnly()
{
    m_viewOnly = true;
    m_base.setReadOnly(true);
    m_health.setReadOnly(true);
    for (QCheckBox *c : ill_boxes)
        c->setEnabled(false);
    for (QPushButton *b : {sb_save, sb_select, sb_people, sb_rel_add, sb_rel_edit, sb_rel_del})
        b->setVisible(false);
    Imag_photo->setToolTip(QString());
    // The constructor has already drawn the prompt to upload a photo; drawing again with
    // m_viewOnly set removes it.
    loadPhoto();
}

TFelder *ResidentRecord::openForAdmission(QWidget *parent)
{
    auto *w = new TFelder(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setModal(false);
    w->edit_mode = 1;
    w->loadRecord();
    w->show();
    return w;
}

TFelder *ResidentRecord::openForConsultation(qint64 regId, const QString &name, const QString &introducer, QWidget *parent)
{
    auto *w = new TFelder(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setModal(false);
    w->edit_mode = 1;
    w->from_reception = 1;
    w->reg_id = regId;
    w->loadRecord();
    // Filled in after loadRecord(), so the window starts from the usual defaults with these two
    // values on top.
    w->e_name->setText(name);
    // Sets the text directly, so a channel that the dictionary does not list is still taken over.
    w->e_introduce->setEditText(introducer);
    w->show();
    return w;
}

TFelder *ResidentRecord::openForEdit(qint64 id, QWidget *parent)
{
    auto *w = new TFelder(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->edit_mode = 2;
    w->cur_elder_id = id;
    // A resident already admitted changes beds through "变更床位" in the resident list, not in this
    // window.
    w->sb_select->setEnabled(false);
    w->setModal(false);
    w->loadRecord();
    w->show();
    return w;
}

void ResidentRecord::view(qint64 id, QWidget *parent)
{
    // The window lives on the stack and exec() waits for it to close, so it must not get
    // WA_DeleteOnClose as the modeless ones do.
    TFelder w(parent);
    w.edit_mode = 2;
    w.cur_elder_id = id;
    w.setViewOnly();
    w.loadRecord();
    w.exec();
}

