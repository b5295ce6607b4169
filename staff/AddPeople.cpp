/*
 * Adds, edits or shows one staff member in a two-page form. The constructor builds the widgets and
 * ties them to columns of the staff table in the field list. openRecord() lets the base class open
 * the record, then sets what the list does not cover, such as the defaults of a new row or the
 * gender of a stored one. For a save, checks() completes the collected values and persist() hands
 * them to StaffStore as a new row or a change. modeChanged() settles what may be edited.
 */
#include "AddPeople.h"
#include "codes/StaffCodes.h"
#include "StaffStore.h"
#include "core/Clock.h"
#include "ui/Combos.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A date edit that can show no date: at its minimum it shows nothing and the
// field list reads it as empty (a row stored without the date).
QDateEdit *dateEdit(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows this text only while the date is at its minimum. An empty text would switch the
    // feature off, hence the blank.
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(d->minimumDate());
    return d;
}

// For columns that store the text itself: a name may be picked or typed, and the field list reads
// these combos as FieldKind::Text.
QComboBox *editableNames(QWidget *parent, const QString &category)
{
    auto *c = new QComboBox(parent);
    Combos::fillFromDictionary(c, category, false);
    c->setEditable(true);
    // A filled combo can have its first item current, which would look like a choice; the field
    // has to start with none.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

// For columns that store the position in the list. Text can be typed as well; where that yields no
// value, checks() puts in StaffCodes::NotChosen.
QComboBox *editableCodes(QWidget *parent, const QStringList &texts)
{
    auto *c = new QComboBox(parent);
    Combos::fillCodes(c, texts);
    c->setEditable(true);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

// For columns that store the id of the dictionary entry, so nothing can be typed here
// (FieldKind::ComboId).
QComboBox *dictionaryIds(QWidget *parent, const QString &category)
{
    auto *c = new QComboBox(parent);
    Combos::fillFromDictionary(c, category);
    return c;
}
}

TFaddpeople::TFaddpeople(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("添加员工"));

    e_fileno = new QLineEdit(this);
    e_name = new QLineEdit(this);
    sb_ok = new QPushButton(QStringLiteral("确定添加"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消退出"), this);
    // Push buttons in a dialog are auto-default, so Enter in a field could otherwise press one of
    // them.
    for (QPushButton *b : {sb_ok, sb_cancel})
        b->setAutoDefault(false);
    pages = new QTabWidget(this);
    auto *basic = new QWidget(pages);
    auto *job = new QWidget(pages);
    pages->addTab(basic, QStringLiteral("基本资料"));
    pages->addTab(job, QStringLiteral("职位相关"));

    // 基本资料
    auto *sex = new QWidget(basic);
    // Both buttons have sex as their parent, which makes them exclude each other.
    rb_male = new QRadioButton(QStringLiteral("男"), sex);
    rb_female = new QRadioButton(QStringLiteral("女"), sex);
    rb_male->setChecked(true);
    auto *sexRow = new QHBoxLayout(sex);
    sexRow->setContentsMargins(0, 0, 0, 0);
    sexRow->addWidget(rb_male);
    sexRow->addWidget(rb_female);
    sexRow->addStretch();
    dt_birth = dateEdit(basic);
    cb_nation = editableNames(basic, QStringLiteral("nationality"));
    e_height = new QLineEdit(basic);
    e_weight = new QLineEdit(basic);
    cb_health = dictionaryIds(basic, QStringLiteral("health"));
    cb_marriage = editableCodes(basic, StaffCodes::marriageTexts());
    cb_political = dictionaryIds(basic, QStringLiteral("politicalstatus"));
    e_idno = new QLineEdit(basic);
    e_tel = new QLineEdit(basic);
    cb_edu = editableNames(basic, QStringLiteral("edu"));
    e_specialty = new QLineEdit(basic);
    cb_native = editableNames(basic, QStringLiteral("nation"));
    e_domicile = new QLineEdit(basic);
    e_addr = new QLineEdit(basic);
    // 职位相关
    cb_category = editableCodes(job, StaffCodes::categoryTexts());
    cb_dept = dictionaryIds(job, QStringLiteral("dept"));
    cb_pos = dictionaryIds(job, QStringLiteral("pos"));
    cb_certif = editableNames(job, QStringLiteral("certif"));
    // A state is one of the three, never a typed text: the list is a choice only.
    cb_state = new QComboBox(job);
    // The index is what gets stored, so the order of stateTexts() is part of the data.
    Combos::fillCodes(cb_state, StaffCodes::stateTexts());
    Combos::choiceOnly(cb_state);
    dt_entry = dateEdit(job);
    e_computer = new QLineEdit(job);
    e_card = new QLineEdit(job);
    m_remark = new QPlainTextEdit(job);
    // The first seven fields are checked in this order; the rest only for what they hold.
    fields().setTable(StaffStore::Table);
    // The last text of an entry is the message for a missing value; from 民族 on there is none, and
    // those fields may stay empty. Height and weight carry an upper limit and a unit instead. The
    // gender entry has only a label and no column, so its value is added in checks().
    fields()
        .add({e_fileno, "file_no", FieldKind::Text, "档案编号", "请输入档案编号"})
        .add({e_name, "name", FieldKind::Text, "姓名", "请输入名字"})
        .add({cb_health, "health", FieldKind::ComboId, "健康状况", "请选择健康状况"})
        .add({dt_birth, "birth_date", FieldKind::Date, "出生日期", "请输入出生日期"})
        .add({cb_political, "political_status", FieldKind::ComboId, "政治面貌", "请选择政治面貌!"})
        .add({cb_dept, "dept", FieldKind::ComboId, "所在部门", "请选择部门!"})
        .add({cb_pos, "pos", FieldKind::ComboId, "职位", "请选择职位!"})
        .add({cb_state, "state", FieldKind::ComboIndex, "入职状态", "请选择入职状态"})
        .add({cb_nation, "nation", FieldKind::Text, "民族"})
        .add({.widget = e_height, .column = "height", .kind = FieldKind::Int, .label = "身高", .max = 300, .unit = "cm"})
        .add({.widget = e_weight, .column = "weight", .kind = FieldKind::Int, .label = "体重", .max = 500, .unit = "kg"})
        .add({cb_marriage, "marriage", FieldKind::ComboIndex, "婚姻"})
        .add({e_idno, "id_no", FieldKind::Text, "身份证号"})
        .add({e_tel, "tel", FieldKind::Text, "电话"})
        .add({cb_edu, "edu", FieldKind::Text, "学历"})
        .add({e_specialty, "specialty", FieldKind::Text, "专业"})
        .add({cb_native, "native_place", FieldKind::Text, "籍贯"})
        .add({e_domicile, "domicile_place", FieldKind::Text, "户口所在地"})
        .add({e_addr, "addr", FieldKind::Text, "现住地址"})
        .add({cb_category, "tend_flag", FieldKind::ComboIndex, "人员类别"})
        .add({cb_certif, "tech_title", FieldKind::Text, "执业证书"})
        .add({dt_entry, "entry_date", FieldKind::Date, "入职时间"})
        .add({e_computer, "computer_literacy", FieldKind::Text, "计算机水平"})
        .add({e_card, "card_no", FieldKind::Text, "卡号"})
        .add({m_remark, "remark", FieldKind::Text, "备注"})
        .add({.widget = sex, .label = "性别"}); // read by the window itself

    auto *top = new QHBoxLayout;
    top->addLayout(fields().form(this, 2, {e_fileno, e_name}));
    top->addStretch();
    top->addWidget(sb_ok);
    top->addWidget(sb_cancel);
    QGridLayout *g = fields().form(basic, 2, {sex, dt_birth, cb_nation, cb_health, e_height, e_weight, cb_marriage,
                                              cb_political, e_idno, e_tel, cb_edu, e_specialty, cb_native, e_domicile, e_addr});
    // The rows keep together at the top; the page's spare height goes below them.
    g->setRowStretch(g->rowCount(), 1);
    basic->setLayout(g);
    job->setLayout(fields().form(job, 1, {cb_category, cb_dept, cb_pos, cb_certif, cb_state, dt_entry, e_computer, e_card,
                                          m_remark}));
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(pages, 1);
    connect(sb_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sb_ok, &QPushButton::clicked, this, &TEntryDialog::saveRecord);
    setConfirmButton(sb_ok, QStringLiteral("确定修改"));
    setDialogFrame(this);
}

bool TFaddpeople::openRecord(EntryMode mode, qint64 id)
{
    if (!TEntryDialog::openRecord(mode, id))
        return false;
    if (mode == EntryMode::Add) {
        const QDate today = Clock::today();
        rb_male->setChecked(true);
        // A new row starts with a real date rather than the blank minimum, so the birth date
        // counts as filled in even if nobody touches it. From a 29 February, addYears(-25) lands
        // on the 28th.
        dt_birth->setDate(today.addYears(-25));
        dt_entry->setDate(today);
        // The enum value serves as the list index, so StaffState and stateTexts() have to keep the
        // same order.
        cb_state->setCurrentIndex(int(StaffState::Probation));
    } else {
        // The values are read by position: 0 gender, 1 department, 2 position. A missing gender
        // reads as 0 and shows as male.
        const QSqlRecord r = StaffStore::load(id, {QStringLiteral("gender"), QStringLiteral("dept"), QStringLiteral("pos")});
        (r.value(0).toInt() == 1 ? rb_female : rb_male)->setChecked(true);
        // A row that never had a department or position (one brought in from elsewhere)
        // lets them be chosen here once; otherwise the save would be refused for good.
        if (mode == EntryMode::Edit) {
            // modeChanged() locks both combos for a stored record; this opens each one again only
            // if its own column is null.
            cb_dept->setEnabled(r.value(1).isNull());
            cb_pos->setEnabled(r.value(2).isNull());
        }
    }
    // The dialog opens on the basic page, whichever page was left showing before.
    pages->setCurrentIndex(0);
    return true;
}

bool TFaddpeople::checks(ColumnValues &values)
{
    // 0 is male and 1 female, the same coding openRecord() reads. Without this line the gender
    // would be missing from the save, as no column in the field list supplies it.
    values.append({QStringLiteral("gender"), rb_female->isChecked() ? 1 : 0});
    // A typed marriage or category that names no item is stored as "not chosen".
    for (auto &v : values)
        if ((v.first == QLatin1String("marriage") || v.first == QLatin1String("tend_flag")) && v.second.isNull())
            v.second = StaffCodes::NotChosen;
    return true;
}

StoreResult TFaddpeople::persist(const ColumnValues &values)
{
    // The record id matters only for a change; a new row has none to pass on.
    return mode() == EntryMode::Add ? StaffStore::add(values) : StaffStore::change(recordId(), values);
}

void TFaddpeople::modeChanged()
{
    const bool add = mode() == EntryMode::Add;
    setWindowTitle(add ? QStringLiteral("添加员工") : QStringLiteral("修改员工资料"));
    // Department and position change only through a transfer.
    cb_dept->setEnabled(add);
    cb_pos->setEnabled(add);
    // Gender stays open to correction in an edit, unlike department and position, and is locked
    // only for viewing.
    rb_male->setEnabled(mode() != EntryMode::View);
    rb_female->setEnabled(mode() != EntryMode::View);
}
