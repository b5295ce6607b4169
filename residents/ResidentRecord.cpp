#include "ResidentRecord.h"
#include "pickers/BedPicker.h"
#include "pickers/CaregiverPicker.h"
#include "ChangeMemo.h"
#include "RelativeDialog.h"
#include "codes/ResidentTypes.h"
#include "calendar/IdNumber.h"
#include "calendar/SolarLunar.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/ChnCalendar.h"
#include "ui/DateWin.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "ui/FileDialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

QComboBox *combo(QWidget *parent, const QStringList &items, bool editable, const QString &initial = QString())
{
    auto *c = new QComboBox(parent);
    c->setEditable(editable);
    c->addItems(items);
    c->setCurrentIndex(items.indexOf(initial));
    if (editable && initial.isEmpty())
        c->setEditText(QString());
    return c;
}

void put(QGridLayout *g, int row, int col, const QString &label, QWidget *w, int span = 1)
{
    auto *l = new QLabel(label);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(l, row, col * 2);
    g->addWidget(w, row, col * 2 + 1, 1, span);
}

const QStringList kRelativeTitles = {QStringLiteral("id"),       QStringLiteral("姓名"),     QStringLiteral("性别"),
                                     QStringLiteral("关系"),     QStringLiteral("身份证号"), QStringLiteral("联系电话"),
                                     QStringLiteral("工作单位"), QStringLiteral("住址"),     QStringLiteral("备注")};
} // namespace

QString TFelder::lunarBirthday(const QDate &birth)
{
    int y = 0, m = 0, d = 0, leap = 0;
    if (!birth.isValid() || !SolarToLunar(birth.year(), birth.month(), birth.day(), y, m, d, leap))
        return {};
    return QString::asprintf("%.4d-%.2d-%.2d", y, m, d).mid(5, 5);
}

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
    setDefaults();
    setDialogFrame(this);
}

TFelder::~TFelder()
{
    if (m_bedPicker)
        m_bedPicker->close();
}

void TFelder::buildBasePage(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    auto *baseBox = new QGroupBox(QStringLiteral("基本信息"), page);
    auto *g = new QGridLayout(baseBox);
    e_contract = new QLineEdit(baseBox);
    cb_instate = combo(baseBox, {ResidentState::texts().at(0), ResidentState::texts().at(1)}, false);
    Combos::choiceOnly(cb_instate);
    dt_brith = new TChnCalendar(baseBox);
    dt_brith->setMinimumWidth(230);
    cb_lunar = new QCheckBox(QStringLiteral("过阴历"), baseBox);
    e_name = new QLineEdit(baseBox);
    cb_sex = combo(baseBox, {QStringLiteral("男"), QStringLiteral("女")}, false);
    Combos::choiceOnly(cb_sex);
    e_introduce = combo(baseBox, {}, true);
    Imag_photo = new QLabel(baseBox);
    Imag_photo->setToolTip(QStringLiteral("点击上传照片"));
    Imag_photo->setFixedSize(120, 150);
    Imag_photo->setAlignment(Qt::AlignCenter);
    Imag_photo->setFrameShape(QFrame::Box);
    Imag_photo->installEventFilter(this);
    e_ident = new QLineEdit(baseBox);
    e_ident->installEventFilter(this);
    e_card = new QLineEdit(baseBox);
    e_tel = new QLineEdit(baseBox);
    cb_nation = combo(baseBox, {}, true);
    cb_position = combo(baseBox,
                        {QStringLiteral("农民"), QStringLiteral("工人"), QStringLiteral("商人"), QStringLiteral("干部"),
                         QStringLiteral("军人"), QStringLiteral("职员"), QStringLiteral("其他")},
                        true);
    cb_marrige = combo(baseBox, {QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离异"), QStringLiteral("丧偶")},
                       false);
    Combos::choiceOnly(cb_marrige);
    cb_edu = combo(baseBox, {}, true);
    e_home = new QLineEdit(baseBox);

    put(g, 0, 0, QStringLiteral("合同编号"), e_contract);
    put(g, 0, 1, QStringLiteral("住宿状态"), cb_instate);
    put(g, 1, 0, QStringLiteral("出生日期"), dt_brith, 2);
    g->addWidget(cb_lunar, 1, 3);
    put(g, 2, 0, QStringLiteral(" 姓        名"), e_name);
    put(g, 2, 1, QStringLiteral("性        别"), cb_sex);
    put(g, 3, 0, QStringLiteral("媒介渠道"), e_introduce);
    put(g, 3, 1, QStringLiteral("身份证号"), e_ident);
    put(g, 4, 0, QStringLiteral("卡        号"), e_card);
    put(g, 4, 1, QStringLiteral("电          话"), e_tel);
    put(g, 5, 0, QStringLiteral("民         族"), cb_nation);
    put(g, 5, 1, QStringLiteral("本人职务"), cb_position);
    put(g, 6, 0, QStringLiteral("婚姻状况"), cb_marrige);
    put(g, 6, 1, QStringLiteral("文化程度"), cb_edu);
    put(g, 7, 0, QStringLiteral("户         籍"), e_home, 3);
    g->addWidget(Imag_photo, 0, 4, 6, 1);
    lay->addWidget(baseBox);

    auto *moreBox = new QGroupBox(QStringLiteral("综合资料"), page);
    auto *m = new QGridLayout(moreBox);
    e_character = new QLineEdit(moreBox);
    e_hobby = new QLineEdit(moreBox);
    e_food = new QLineEdit(moreBox);
    m_abnorm = new QPlainTextEdit(moreBox);
    m_abnorm->setMaximumHeight(60);
    put(m, 0, 0, QStringLiteral("性           格"), e_character);
    put(m, 0, 1, QStringLiteral("爱           好"), e_hobby);
    put(m, 1, 0, QStringLiteral("饮食特点"), e_food);
    put(m, 2, 0, QStringLiteral("异常表现\n及处理"), m_abnorm, 3);
    lay->addWidget(moreBox);

    auto *remarkBox = new QGroupBox(QStringLiteral("备注"), page);
    auto *r = new QVBoxLayout(remarkBox);
    m_elder = new QPlainTextEdit(remarkBox);
    m_elder->setMaximumHeight(60);
    r->addWidget(m_elder);
    lay->addWidget(remarkBox);
}

void TFelder::buildHealthPage(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("基本体格"), page);
    auto *g = new QGridLayout(box);
    e_height = new QLineEdit(box);
    NumberKeys::install(e_height, NumberKeys::Point);
    e_weight = new QLineEdit(box);
    NumberKeys::install(e_weight, NumberKeys::Point);
    cb_blood = combo(box, {"A", "B", "AB", "O", QStringLiteral("其他")}, true);
    cb_press = combo(box, {QStringLiteral("正常"), QStringLiteral("偏高"), QStringLiteral("偏低")}, true);
    cb_eye = combo(box,
                   {QStringLiteral("正常"), QStringLiteral("近视"), QStringLiteral("远视"), QStringLiteral("轻度近视"),
                    QStringLiteral("轻度远视"), QStringLiteral("高度近视"), QStringLiteral("高度远视"), QStringLiteral("视盲")},
                   true);
    cb_memory = combo(box, {QStringLiteral("好"), QStringLiteral("一般"), QStringLiteral("差"), QStringLiteral("较差"),
                            QStringLiteral("很差")},
                      true);
    cb_ear = combo(box, {QStringLiteral("好"), QStringLiteral("一般"), QStringLiteral("差"), QStringLiteral("较差"),
                         QStringLiteral("很差"), QStringLiteral("完全聋")},
                   true);
    cb_sanity = combo(box, {QStringLiteral("清醒"), QStringLiteral("偶尔清醒"), QStringLiteral("不清醒")}, true);
    e_pulse = new QLineEdit(box);
    NumberKeys::install(e_pulse);
    cb_relive = combo(box, {QStringLiteral("正常"), QStringLiteral("失禁"), QStringLiteral("其他")}, true);
    e_sensitive = new QLineEdit(box);
    e_drug = new QLineEdit(box);
    put(g, 0, 0, QStringLiteral("身高(厘米)"), e_height);
    put(g, 0, 1, QStringLiteral("体     重(公斤)"), e_weight);
    put(g, 0, 2, QStringLiteral("血型"), cb_blood);
    put(g, 1, 0, QStringLiteral("血压"), cb_press);
    put(g, 1, 1, QStringLiteral("视力"), cb_eye);
    put(g, 1, 2, QStringLiteral("记忆力"), cb_memory);
    put(g, 2, 0, QStringLiteral("听力"), cb_ear);
    put(g, 2, 1, QStringLiteral("神智"), cb_sanity);
    put(g, 2, 2, QStringLiteral("脉搏(次/分)"), e_pulse);
    put(g, 3, 0, QStringLiteral("大小便"), cb_relive);
    put(g, 3, 1, QStringLiteral("药物过敏史"), e_sensitive);
    put(g, 3, 2, QStringLiteral("常服药名"), e_drug);
    lay->addWidget(box);

    auto *gb_ill = new QGroupBox(QStringLiteral("病史"), page);
    auto *il = new QGridLayout(gb_ill);
    for (int i = 0; i < Illness::Count; ++i) {
        auto *c = new QCheckBox(Illness::names().at(i), gb_ill);
        ill_boxes << c;
        il->addWidget(c, i / 5, i % 5);
    }
    lay->addWidget(gb_ill);

    auto *elseBox = new QGroupBox(QStringLiteral("其他健康情况"), page);
    auto *e = new QVBoxLayout(elseBox);
    else_health = new QPlainTextEdit(elseBox);
    e->addWidget(else_health);
    lay->addWidget(elseBox, 1);
}

void TFelder::buildRelativesPage(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    grid_relation = new QTableWidget(0, kRelativeTitles.size(), page);
    grid_relation->setHorizontalHeaderLabels(kRelativeTitles);
    grid_relation->setColumnHidden(0, true);
    grid_relation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_relation->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_relation->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_relation->verticalHeader()->setVisible(false);
    lay->addWidget(grid_relation, 1);
    auto *buttons = new QHBoxLayout;
    sb_rel_add = new QPushButton(QStringLiteral("增加"), page);
    sb_rel_edit = new QPushButton(QStringLiteral("修改"), page);
    sb_rel_del = new QPushButton(QStringLiteral("删除"), page);
    buttons->addStretch(1);
    for (QPushButton *b : {sb_rel_add, sb_rel_edit, sb_rel_del}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(sb_rel_add, &QPushButton::clicked, this, &TFelder::addRelative);
    connect(sb_rel_edit, &QPushButton::clicked, this, &TFelder::editRelative);
    connect(sb_rel_del, &QPushButton::clicked, this, &TFelder::deleteRelative);
}

void TFelder::buildManagePage(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    auto *g = new QGridLayout;
    cb_tend = combo(page, {}, true);
    e_people = new QLineEdit(page);
    e_people->setReadOnly(true);
    sb_people = new QPushButton(QStringLiteral("..."), page);
    sb_people->setAutoDefault(false);
    sb_people->setFixedWidth(28);
    auto *people = new QWidget(page);
    auto *pl = new QHBoxLayout(people);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(e_people, 1);
    pl->addWidget(sb_people);
    cb_fee_type = combo(page, {QStringLiteral("自费"), QStringLiteral("免费"), QStringLiteral("其他")}, true);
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
    g->addWidget(sb_select, 4, 4);
    put(g, 5, 0, QStringLiteral("月费用(元)"), e_fee);
    put(g, 5, 1, QStringLiteral("入住日期"), dt_in);
    put(g, 6, 0, QStringLiteral("其他要求"), m_else, 3);
    lay->addLayout(g);
    lay->addStretch(1);
    connect(sb_people, &QPushButton::clicked, this, &TFelder::chooseCaregivers);
    connect(sb_select, &QPushButton::clicked, this, &TFelder::chooseBed);
}

void TFelder::setDefaults()
{
    dt_in->setDate(Clock::today());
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
    for (QComboBox *c : {cb_edu, cb_tend, e_introduce, cb_blood, cb_medicare}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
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
    ill_flags = QString(Illness::Count, QLatin1Char('0'));
    loadPhoto();
}

void TFelder::loadRecord()
{
    m_loaded = true;
    m_relatives = {};
    if (edit_mode == 2) {
        const auto rows = DM.rows(QStringLiteral("select instate,bed_id,care_people,fphoto from elder_base_info where id=:id"),
                                  {{":id", cur_elder_id}});
        if (rows.size() == 1) {
            const QSqlRecord &r = rows.first();
            // A former resident keeps the state the move-out gave: it is shown
            // and stored as it is, not offered for change.
            const int state = r.value(0).toInt();
            while (cb_instate->count() > 2)
                cb_instate->removeItem(2);
            if (!ResidentState::isCurrent(state) && !ResidentState::text(state).isEmpty())
                cb_instate->addItem(ResidentState::text(state), state);
            cb_instate->setEnabled(ResidentState::isCurrent(state));
            m_base.load(cur_elder_id);
            chosen_bed_id = r.value(1).toLongLong();
            care_people_names = r.value(2).toString();
            e_people->setText(care_people_names);
            photo_path = r.value(3).toString();
            if (!m_health.load(cur_elder_id))
                m_health.clear();
            ill_flags = DM.scalar(QStringLiteral("select ill from elder_health_info where elder_id=:e order by id limit 1"),
                                  {{":e", cur_elder_id}})
                            .toString();
            for (int i = 0; i < ill_boxes.size(); ++i)
                ill_boxes[i]->setChecked(i < ill_flags.size() && ill_flags.at(i) == QLatin1Char('1'));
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
    rememberOpening();
}

void TFelder::rememberOpening()
{
    for (QList<Logged> *list : {&m_basicLog, &m_healthLog, &m_manageLog})
        for (Logged &l : *list)
            l.opening = l.text();
    m_openingFlags = ill_flags;
}

void TFelder::showEvent(QShowEvent *e)
{
    if (!m_loaded)
        loadRecord();
    QDialog::showEvent(e);
}

void TFelder::loadPhoto()
{
    if (photo_path.size() <= 4) {
        Imag_photo->setPixmap(QPixmap());
        Imag_photo->setText(QStringLiteral("点击上传照片"));
        return;
    }
    const QPixmap p(photo_path);
    if (p.isNull()) {
        Imag_photo->setPixmap(QPixmap());
        Imag_photo->setText(QStringLiteral("照片无法读取"));
        return;
    }
    Imag_photo->setPixmap(p.scaled(Imag_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFelder::choosePhoto()
{
    const QString path = FileDialogs::openFile(this, QStringLiteral("选择照片"), QString(),
                                               QStringLiteral("图片文件 (*.jpg *.jpeg *.bmp *.png *.gif)"));
    if (path.isEmpty())
        return;
    photo_path = path;
    loadPhoto();
}

void TFelder::identLeft()
{
    TIDNumInfo info;
    if (!ParseIdNumber(Text::trim(e_ident->text()), info)) {
        Msg::info(QStringLiteral("身份证号不正确"), this);
        return;
    }
    if (GetIdRegionName(info))
        e_home->setText(info.RegionName);
    // The number also tells the birth date and the sex.
    if (info.BirthDate.isValid())
        dt_brith->setDateTime(QDateTime(info.BirthDate, QTime(0, 0)));
    if (info.Sex == 1 || info.Sex == 2)
        cb_sex->setCurrentIndex(info.Sex - 1);
}

bool TFelder::eventFilter(QObject *o, QEvent *e)
{
    if (o == e_ident && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && !e_ident->isReadOnly())
            identLeft();
    } else if (o == Imag_photo && e->type() == QEvent::MouseButtonPress) {
        choosePhoto();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFelder::chooseCaregivers()
{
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

void TFelder::chooseBed()
{
    if (m_bedPicker) {
        m_bedPicker->raise();
        m_bedPicker->activateWindow();
        return;
    }
    auto *picker = new TFquery_bed(this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->caller_kind = 1;
    connect(picker, &TFquery_bed::bedChosen, this, &TFelder::setChosenBed);
    m_bedPicker = picker;
    picker->show();
}

void TFelder::setChosenBed(const BedChoice &bed)
{
    chosen_bed_id = bed.bedId;
    e_mansion->setText(bed.zoneName);
    e_floor->setText(bed.floor);
    e_house->setText(bed.roomCode);
    e_bed->setText(bed.bedCode);
}

void TFelder::showRelatives()
{
    grid_relation->setRowCount(int(m_relatives.rows.size()));
    for (int i = 0; i < m_relatives.rows.size(); ++i) {
        const RelativeRow &r = m_relatives.rows.at(i);
        const QStringList cells = {QString::number(r.id), r.name,      r.gender,   r.relation, r.idCode,
                                   r.telephone,           r.workunit, r.addr,     r.remark};
        for (int c = 0; c < cells.size(); ++c)
            grid_relation->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
}

void TFelder::addRelative()
{
    TFrelation_add dlg(1, this);
    connect(&dlg, &TFrelation_add::rowConfirmed, this, [this](const RelativeRow &r) {
        m_relatives.rows << r;
        showRelatives();
    });
    dlg.exec();
}

void TFelder::editRelative()
{
    const int i = grid_relation->currentRow();
    if (i < 0 || i >= m_relatives.rows.size())
        return;
    TFrelation_add dlg(2, this);
    dlg.setRow(m_relatives.rows.at(i));
    connect(&dlg, &TFrelation_add::rowConfirmed, this, [this, i](const RelativeRow &r) {
        m_relatives.rows[i] = r;
        showRelatives();
    });
    dlg.exec();
}

void TFelder::deleteRelative()
{
    const int i = grid_relation->currentRow();
    if (i < 0 || i >= m_relatives.rows.size())
        return;
    if (!Msg::ask(QStringLiteral("确定要删除此记录么?"), this))
        return;
    if (m_relatives.rows.at(i).id > 0)
        m_relatives.removedIds << m_relatives.rows.at(i).id;
    m_relatives.rows.removeAt(i);
    showRelatives();
}

QString TFelder::currentIllFlags() const
{
    QString f;
    for (QCheckBox *c : ill_boxes)
        f += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return f;
}

QString TFelder::memo(QList<Logged> &fields, const QString &beforeLast) const
{
    QList<MemoField> m;
    for (const Logged &l : fields)
        m << MemoField{l.word, l.opening, l.text()};
    return ChangeMemo::build(m, beforeLast);
}

bool TFelder::refuse(const QString &message, int page, QWidget *focus)
{
    tabs->setTabEnabled(page, true);
    tabs->setCurrentIndex(page);
    Msg::info(message, this);
    if (focus)
        focus->setFocus();
    return false;
}

bool TFelder::commonChecks()
{
    if (Text::trim(e_name->text()).isEmpty())
        return refuse(QStringLiteral("老人姓名不能为空"), 0, e_name);
    if (Text::trim(e_contract->text()).isEmpty())
        return refuse(QStringLiteral("合同号不能为空"), 0, e_contract);
    if (edit_mode == 1) {
        if (care_people_names.isEmpty())
            return refuse(QStringLiteral("请选择护理员或负责人"), 3, nullptr);
        if (chosen_bed_id == 0)
            return refuse(QStringLiteral("请选择床位"), 3, nullptr);
    }
    if (Text::trim(e_fee->text()).isEmpty())
        return refuse(QStringLiteral("月费用不能为空"), 3, nullptr);
    if (ResidentStore::contractTaken(Text::trim(e_contract->text()), edit_mode == 1 ? 0 : cur_elder_id))
        return refuse(QStringLiteral("合同号重复"), 0, e_contract);
    return true;
}

bool TFelder::collect(ResidentSave *s)
{
    ColumnValues base, health;
    if (!m_base.read(&base) || !m_health.read(&health))
        return false;
    const QDate birth = dt_brith->DateTime().date();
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
    s->state = cb_instate->currentData().isValid() ? cb_instate->currentData().toInt() : cb_instate->currentIndex();
    s->admission = dt_in->date();
    s->monthFee = Money::fromYuan(Text::trim(e_fee->text()).toLongLong());
    s->receptionId = from_reception == 1 ? reg_id : 0;
    s->relatives = m_relatives;
    return true;
}

bool TFelder::save()
{
    if (edit_mode != 1 && edit_mode != 2)
        return false;
    ill_flags = currentIllFlags();
    if (!commonChecks())
        return false;
    ResidentSave s;
    if (!collect(&s))
        return false;
    SaveResult r;
    if (edit_mode == 1) {
        r = ResidentStore::admit(s);
        if (r.refused())
            return refuse(r.message(), r.refusal == SaveRefusal::ContractTaken ? 0 : 3, nullptr);
        cur_elder_id = r.id;
        Msg::info(QStringLiteral("添加成功，请到财务处交费"), this);
    } else {
        s.basicMemo = memo(m_basicLog);
        s.healthMemo = memo(m_healthLog, ChangeMemo::illnesses(m_openingFlags, ill_flags));
        s.manageMemo = memo(m_manageLog);
        r = ResidentStore::saveEdit(s);
        if (r.refused())
            return refuse(r.message(), 0, nullptr);
    }
    // The written relatives now carry ids: a second save updates them.
    m_relatives.rows = ResidentStore::relatives(cur_elder_id);
    m_relatives.removedIds.clear();
    showRelatives();
    emit saved(cur_elder_id);
    if (from_reception != 1)
        done(QDialog::Accepted);
    return true;
}

void TFelder::abort()
{
    if (Msg::ask(QStringLiteral("确定退出么?"), this))
        done(QDialog::Rejected);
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

TFelder *ResidentRecord::openForEdit(qint64 id, QWidget *parent)
{
    auto *w = new TFelder(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->edit_mode = 2;
    w->cur_elder_id = id;
    w->sb_select->setEnabled(false);
    w->setModal(false);
    w->loadRecord();
    w->show();
    return w;
}

void ResidentRecord::view(qint64 id, QWidget *parent)
{
    TFelder w(parent);
    w.edit_mode = 2;
    w.cur_elder_id = id;
    w.cb_elderstate->setEnabled(false);
    w.sb_select->setVisible(false);
    w.sb_save->setVisible(false);
    w.loadRecord();
    w.exec();
}

TFquery_bed *TFelder::bedPicker() const { return m_bedPicker.data(); }
