// "老人信息", the record's first page: the person, the photo, the ID number
// that fills in the birth date, sex and home region.
#include "ResidentRecord.h"
#include "ResidentRecordForm.h"
#include "codes/ResidentTypes.h"
#include "calendar/IdNumber.h"
#include "calendar/SolarLunar.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/ChnCalendar.h"
#include "ui/DateWin.h"
#include "ui/Combos.h"
#include "ui/FileDialogs.h"
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace RecordForm;

// Converts the solar date and cuts month and day out of the text. The year is padded to four
// digits, so the month starts at position 5: a lunar date of year 1940, month 3, day 7 gives
// "1940-03-07" and returns "03-07". An invalid date is never passed to the conversion. The leap
// value is not part of the result.
QString TFelder::lunarBirthday(const QDate &birth)
{
    int y = 0, m = 0, d = 0, leap = 0;
    if (!birth.isValid() || !SolarToLunar(birth.year(), birth.month(), birth.day(), y, m, d, leap))
        return {};
    return QString::asprintf("%.4d-%.2d-%.2d", y, m, d).mid(5, 5);
}

// Creates the controls that the constructor then binds to the field and log lists, so each control
// named there for this page must exist when this returns.
void TFelder::buildBasePage(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    auto *baseBox = new QGroupBox(QStringLiteral("基本信息"), page);
    auto *g = new QGridLayout(baseBox);
    e_contract = new QLineEdit(baseBox);
    // Offers only the first two states. loadRecord() adds a third entry when the resident shown
    // has a former one.
    cb_instate = combo(baseBox, {ResidentState::texts().at(0), ResidentState::texts().at(1)}, false);
    Combos::choiceOnly(cb_instate);
    dt_brith = new TChnCalendar(baseBox);
    dt_brith->setMinimumWidth(230);
    cb_lunar = new QCheckBox(QStringLiteral("过阴历"), baseBox);
    e_name = new QLineEdit(baseBox);
    // The order counts: the field is stored as a combo index, and identLeft() turns the sex in the
    // ID number into a position in this list.
    cb_sex = combo(baseBox, {QStringLiteral("男"), QStringLiteral("女")}, false);
    Combos::choiceOnly(cb_sex);
    e_introduce = combo(baseBox, {}, true);
    Imag_photo = new QLabel(baseBox);
    Imag_photo->setToolTip(QStringLiteral("点击上传照片"));
    Imag_photo->setFixedSize(120, 150);
    Imag_photo->setAlignment(Qt::AlignCenter);
    Imag_photo->setFrameShape(QFrame::Box);
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse press that opens the
    // file choice.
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
    // Stored by index as well. Reordering the entries or inserting one in front would change the
    // meaning of records already saved.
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

// Shows the photo, the prompt or an error text. A QLabel holds either a picture or a text, and
// setting one drops the other, so the text is set after the empty pixmap.
void TFelder::loadPhoto()
{
    // Paths of up to four characters count as no photo: ".jpg" alone shows the prompt, while
    // "a.jpg" is loaded.
    if (photo_path.size() <= 4) {
        Imag_photo->setPixmap(QPixmap());
        // A viewing offers no upload.
        Imag_photo->setText(m_viewOnly ? QString() : QStringLiteral("点击上传照片"));
        return;
    }
    const QPixmap p(photo_path);
    // A pixmap stays null when the file is gone or is not a picture Qt can read. photo_path is
    // kept, so a save does not lose it.
    if (p.isNull()) {
        Imag_photo->setPixmap(QPixmap());
        Imag_photo->setText(QStringLiteral("照片无法读取"));
        return;
    }
    // Fits the picture into the 120 by 150 label without distortion: 600 by 600 pixels become 120
    // by 120.
    Imag_photo->setPixmap(p.scaled(Imag_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFelder::choosePhoto()
{
    const QString path = FileDialogs::openFile(this, QStringLiteral("选择照片"), QString(),
                                               QStringLiteral("图片文件 (*.jpg *.jpeg *.bmp *.png *.gif)"));
    // An empty path means the choice was cancelled; the present photo stays.
    if (path.isEmpty())
        return;
    photo_path = path;
    loadPhoto();
}

// Fills home region, birth date and sex from the ID number, replacing what those fields held. A
// number that does not parse changes nothing but brings a message. Each of the three is set only
// if the number yields it, so an unknown region leaves the home field as it was.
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
    // Sex 1 becomes index 0 (男) and 2 becomes index 1 (女); other values leave the choice alone.
    if (info.Sex == 1 || info.Sex == 2)
        cb_sex->setCurrentIndex(info.Sex - 1);
}

bool TFelder::eventFilter(QObject *o, QEvent *e)
{
    if (o == e_ident && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        // Focus also goes when the operator switches to another window or opens a context menu,
        // and when the window is closing. None of these means the number is finished, so they must
        // not bring up the message about a wrong number.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && !e_ident->isReadOnly())
            identLeft();
    } else if (o == Imag_photo && e->type() == QEvent::MouseButtonPress) {
        if (!m_viewOnly)
            choosePhoto();
        // The press is consumed in a viewing too, where it opens nothing. The focus event above is
        // passed on instead, since the line edit needs it for its own work.
        return true;
    }
    return QDialog::eventFilter(o, e);
}
