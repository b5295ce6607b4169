#include "AddPeople.h"
#include "codes/StaffCodes.h"
#include "StaffStore.h"
#include "core/Clock.h"
#include "ui/Combos.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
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
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(d->minimumDate());
    return d;
}

QComboBox *editableNames(QWidget *parent, const QString &category)
{
    auto *c = new QComboBox(parent);
    Combos::fillFromDictionary(c, category, false);
    c->setEditable(true);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

QComboBox *editableCodes(QWidget *parent, const QStringList &texts)
{
    auto *c = new QComboBox(parent);
    Combos::fillCodes(c, texts);
    c->setEditable(true);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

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
    for (QPushButton *b : {sb_ok, sb_cancel})
        b->setAutoDefault(false);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("档案编号"), this));
    top->addWidget(e_fileno);
    top->addWidget(new QLabel(QStringLiteral("姓名"), this));
    top->addWidget(e_name);
    top->addStretch();
    top->addWidget(sb_ok);
    top->addWidget(sb_cancel);

    pages = new QTabWidget(this);
    auto *basic = new QWidget(pages);
    auto *job = new QWidget(pages);
    pages->addTab(basic, QStringLiteral("基本资料"));
    pages->addTab(job, QStringLiteral("职位相关"));

    // 基本资料
    rb_male = new QRadioButton(QStringLiteral("男"), basic);
    rb_female = new QRadioButton(QStringLiteral("女"), basic);
    rb_male->setChecked(true);
    auto *sex = new QHBoxLayout;
    sex->addWidget(rb_male);
    sex->addWidget(rb_female);
    sex->addStretch();
    dt_birth = dateEdit(basic);
    cb_nation = editableNames(basic, QStringLiteral("nationality"));
    e_height = new QLineEdit(basic);
    e_weight = new QLineEdit(basic);
    NumberKeys::install(e_height);
    NumberKeys::install(e_weight);
    auto *height = new QHBoxLayout;
    height->addWidget(e_height);
    height->addWidget(new QLabel(QStringLiteral("cm"), basic));
    auto *weight = new QHBoxLayout;
    weight->addWidget(e_weight);
    weight->addWidget(new QLabel(QStringLiteral("kg"), basic));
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
    auto *g = new QGridLayout(basic);
    auto put = [g, basic](int row, int col, const QString &label, QObject *field) {
        g->addWidget(new QLabel(label, basic), row, col * 2);
        if (auto *w = qobject_cast<QWidget *>(field))
            g->addWidget(w, row, col * 2 + 1);
        else
            g->addLayout(static_cast<QLayout *>(field), row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("性别"), sex);
    put(0, 1, QStringLiteral("出生日期"), dt_birth);
    put(1, 0, QStringLiteral("民族"), cb_nation);
    put(1, 1, QStringLiteral("健康状况"), cb_health);
    put(2, 0, QStringLiteral("身高"), height);
    put(2, 1, QStringLiteral("体重"), weight);
    put(3, 0, QStringLiteral("婚姻"), cb_marriage);
    put(3, 1, QStringLiteral("政治面貌"), cb_political);
    put(4, 0, QStringLiteral("身份证号"), e_idno);
    put(4, 1, QStringLiteral("电话"), e_tel);
    put(5, 0, QStringLiteral("学历"), cb_edu);
    put(5, 1, QStringLiteral("专业"), e_specialty);
    put(6, 0, QStringLiteral("籍贯"), cb_native);
    put(6, 1, QStringLiteral("户口所在地"), e_domicile);
    put(7, 0, QStringLiteral("现住地址"), e_addr);
    // The rows keep together at the top; the page's spare height goes below them.
    g->setRowStretch(8, 1);

    // 职位相关
    cb_category = editableCodes(job, StaffCodes::categoryTexts());
    cb_dept = dictionaryIds(job, QStringLiteral("dept"));
    cb_pos = dictionaryIds(job, QStringLiteral("pos"));
    cb_certif = editableNames(job, QStringLiteral("certif"));
    // A state is one of the three, never a typed text: the list is a choice only.
    cb_state = new QComboBox(job);
    Combos::fillCodes(cb_state, StaffCodes::stateTexts());
    Combos::choiceOnly(cb_state);
    dt_entry = dateEdit(job);
    e_computer = new QLineEdit(job);
    e_card = new QLineEdit(job);
    m_remark = new QPlainTextEdit(job);
    auto *f = new QFormLayout(job);
    f->addRow(QStringLiteral("人员类别"), cb_category);
    f->addRow(QStringLiteral("所在部门"), cb_dept);
    f->addRow(QStringLiteral("职位"), cb_pos);
    f->addRow(QStringLiteral("执业证书"), cb_certif);
    f->addRow(QStringLiteral("入职状态"), cb_state);
    f->addRow(QStringLiteral("入职时间"), dt_entry);
    f->addRow(QStringLiteral("计算机水平"), e_computer);
    f->addRow(QStringLiteral("卡号"), e_card);
    f->addRow(QStringLiteral("备注"), m_remark);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(pages, 1);
    connect(sb_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sb_ok, &QPushButton::clicked, this, &TEntryDialog::saveRecord);
    setConfirmButton(sb_ok, QStringLiteral("确定修改"));

    // The first seven fields are checked in this order; the rest only for what they hold.
    fields().setTable(StaffStore::Table);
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
        .add({e_height, "height", FieldKind::Int, "身高", {}, 0, 300})
        .add({e_weight, "weight", FieldKind::Int, "体重", {}, 0, 500})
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
        .add({m_remark, "remark", FieldKind::Text, "备注"});
    setDialogFrame(this);
}

bool TFaddpeople::open(EntryMode mode, qint64 id)
{
    setMode(mode);
    setRecordId(mode == EntryMode::Add ? 0 : id);
    if (!loadRecord())
        return false;
    if (mode == EntryMode::Add) {
        const QDate today = Clock::today();
        rb_male->setChecked(true);
        dt_birth->setDate(today.addYears(-25));
        dt_entry->setDate(today);
        cb_state->setCurrentIndex(int(StaffState::Probation));
    } else {
        const QSqlRecord r = StaffStore::load(id, {QStringLiteral("gender"), QStringLiteral("dept"), QStringLiteral("pos")});
        (r.value(0).toInt() == 1 ? rb_female : rb_male)->setChecked(true);
        // A row that never had a department or position (one brought in from elsewhere)
        // lets them be chosen here once; otherwise the save would be refused for good.
        if (mode == EntryMode::Edit) {
            cb_dept->setEnabled(r.value(1).isNull());
            cb_pos->setEnabled(r.value(2).isNull());
        }
    }
    pages->setCurrentIndex(0);
    return true;
}

bool TFaddpeople::checks(ColumnValues &values)
{
    values.append({QStringLiteral("gender"), rb_female->isChecked() ? 1 : 0});
    // A typed marriage or category that names no item is stored as "not chosen".
    for (auto &v : values)
        if ((v.first == QLatin1String("marriage") || v.first == QLatin1String("tend_flag")) && v.second.isNull())
            v.second = StaffCodes::NotChosen;
    return true;
}

qint64 TFaddpeople::persist(const ColumnValues &values)
{
    if (mode() == EntryMode::Add)
        return StaffStore::add(values);
    return StaffStore::change(recordId(), values) ? recordId() : 0;
}

void TFaddpeople::modeChanged()
{
    const bool add = mode() == EntryMode::Add;
    setWindowTitle(add ? QStringLiteral("添加员工") : QStringLiteral("修改员工资料"));
    // Department and position change only through a transfer.
    cb_dept->setEnabled(add);
    cb_pos->setEnabled(add);
    rb_male->setEnabled(mode() != EntryMode::View);
    rb_female->setEnabled(mode() != EntryMode::View);
}
