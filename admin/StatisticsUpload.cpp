/*
 * Shows the home's figures in an editable window and sends them to the reporting service through
 * SoapClient. The label tables drive both the layout and the captions used in messages, while
 * key() gives each figure its edit's object name and its name in the upload text. upload() checks
 * all input before any contact, runs the exchange under a Busy guard, and records the figures only
 * when the service answers 0. Each test or upload binds a fresh client, so no connection state is
 * kept between them.
 */
#include "StatisticsUpload.h"
#include "AdminShared.h"
#include "SoapClient.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace UploadStore;

namespace {
// One row of the window with a single figure. The label must end in its colon, as withoutColon()
// cuts off the last character; the unit is empty for head counts.
struct FigureLabel
{
    Figure figure;
    const char16_t *label;
    const char16_t *unit;
};
// The basic figures and the head counts, as the window shows them.
constexpr FigureLabel kBasic[] = {
    {BuildingArea, u"建筑面积：", u"平方米"},
    {Area, u"占地面积：", u"平方米"},
    {FixedProperty, u"固定资产：", u"元"},
    {BedNum, u"床位数量：", u"张"},
};
constexpr FigureLabel kStaff[] = {
    {DoctorNum, u"医护人员：", u""},
    {NurseNum, u"护理人员：", u""},
    {OtherpersonNum, u"其它人员：", u""},
    {LeaderNum, u"行政人员：", u""},
};
constexpr FigureLabel kResidents[] = {
    {ZiliNum, u"自理老人：", u""},
    {BanziliNum, u"半自理老人数：", u""},
    {NotziliNum, u"完全不能自理老人：", u""},
    {WubaoNum, u"三无或五保老人：", u""},
    {FeeNum, u"自费老人：", u""},
};
// One row with two figures, the lowest and the highest fee, under a shared label. figureCaption()
// adds a suffix to tell them apart.
struct FeeLabel
{
    Figure lowest;
    Figure highest;
    const char16_t *label;
};
constexpr FeeLabel kFees[] = {
    {ZiliFeeLowest, ZiliFeeHighest, u"自理老人月收费："},
    {BanziliFeeLowest, BanziliFeeHighest, u"半自理老人的月收费："},
    {NotziliFeeLowest, NotziliFeeHighest, u"完全不能自理老人月收费："},
    {WubaoFeeLowest, WubaoFeeHighest, u"五保老人年收费："},
};

QString str(const char16_t *s) { return QString::fromUtf16(s); }
QString withoutColon(const char16_t *s)
{
    // Removes one character without looking at it: "建筑面积：" becomes "建筑面积".
    QString t = str(s);
    t.chop(1);
    return t;
}

// A figure the service takes: a number not below zero, in ASCII digits with an
// optional decimal part. Nothing else reaches the upload text, so a typed ","
// or "=" can never add a key to it.
bool isFigure(const QString &text)
{
    // Static, so the pattern is built once. "120", "0" and "12.5" match; "-1", "1.", ".5", "1e3"
    // and an empty text do not. upload() skips empty figures before asking.
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    return number.match(text).hasMatch();
}
}

// While an exchange is under way the window takes no input and cannot be
// closed; it is usable again as soon as the exchange ends, however it ends.
class TFclient::Busy
{
public:
    // The focus widget is noted in the initialiser, before the window is disabled and loses it.
    explicit Busy(TFclient *w) : m_w(w), m_focus(w->focusWidget())
    {
        m_w->m_busy = true;
        // The exchange runs an event loop, so without this a second press of a button would start
        // another exchange inside the first.
        m_w->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs at the end of the enclosing block, ahead of the message about the outcome, so that
    // message appears over a usable window with the normal cursor. The window is enabled before
    // the focus returns, because a disabled widget cannot take it.
    ~Busy()
    {
        QApplication::restoreOverrideCursor();
        m_w->setEnabled(true);
        m_w->m_busy = false;
        // Disabling took the focus away; it goes back where it was.
        if (m_focus)
            m_focus->setFocus();
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    TFclient *m_w;
    // Becomes null if the widget is deleted during the exchange, so the destructor does not touch
    // a dead one.
    QPointer<QWidget> m_focus;
};

// The name of a figure for messages, taken from the window's own labels: ZiliFeeLowest gives
// "自理老人月收费（最低）".
QString TFclient::figureCaption(Figure f)
{
    // Generic because the tables differ in length and are therefore different array types. An
    // empty text means the figure is not in that table.
    auto find = [f](const auto &list) {
        for (const FigureLabel &l : list)
            if (l.figure == f)
                return withoutColon(l.label);
        return QString();
    };
    for (const QString &caption : {find(kBasic), find(kStaff), find(kResidents)})
        if (!caption.isEmpty())
            return caption;
    for (const FeeLabel &fee : kFees) {
        if (fee.lowest == f)
            return withoutColon(fee.label) + QStringLiteral("（最低）");
        if (fee.highest == f)
            return withoutColon(fee.label) + QStringLiteral("（最高）");
    }
    // A figure in none of the tables is still named, by its key.
    return key(f);
}

// Fills the window once from gather(); the edits then hold the values, and upload() reads them
// from there.
TFclient::TFclient(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("信息上载"));
    const Home home = gather();

    // Creates the edit of a figure and registers it in m_figures. upload() uses the entry of every
    // figure below FigureCount, so a new figure also needs a row in one of the tables.
    auto edit = [this](Figure f, const QString &text) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(key(f));
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
        m_figures[f] = e;
        return e;
    };

    GroupBox1 = new QGroupBox(home.name.isEmpty() ? QStringLiteral("暂无名称") : home.name, this);
    GroupBox2 = new QGroupBox(QStringLiteral("基本信息"), GroupBox1);
    GroupBox3 = new QGroupBox(QStringLiteral("人员 人数"), GroupBox1);
    GroupBox4 = new QGroupBox(QStringLiteral("收费（元）"), GroupBox1);

    auto *basic = new QGridLayout(GroupBox2);
    int row = 0;
    for (const FigureLabel &l : kBasic) {
        basic->addWidget(new QLabel(str(l.label), GroupBox2), row, 0);
        basic->addWidget(edit(l.figure, home.figures[l.figure]), row, 1);
        basic->addWidget(new QLabel(str(l.unit), GroupBox2), row, 2);
        ++row;
    }
    // After the loop the counter points at the empty row below the last one; giving it the spare
    // height keeps the rows together at the top.
    basic->setRowStretch(row, 1);

    // Staff on the left, residents on the right.
    auto *people = new QGridLayout(GroupBox3);
    // Both halves share one grid and count their rows from 0: staff in columns 0 and 1, residents
    // in 3 and 4, with column 2 as the gap.
    row = 0;
    for (const FigureLabel &l : kStaff) {
        people->addWidget(new QLabel(str(l.label), GroupBox3), row, 0);
        people->addWidget(edit(l.figure, home.figures[l.figure]), row, 1);
        ++row;
    }
    row = 0;
    for (const FigureLabel &l : kResidents) {
        people->addWidget(new QLabel(str(l.label), GroupBox3), row, 3);
        people->addWidget(edit(l.figure, home.figures[l.figure]), row, 4);
        ++row;
    }
    people->setColumnMinimumWidth(2, 16);
    // The counter is now 5, from the residents, which lies below the four staff rows too. If the
    // staff list became the longer one, this would have to use its count.
    people->setRowStretch(row, 1);

    auto *fees = new QGridLayout(GroupBox4);
    row = 0;
    for (const FeeLabel &l : kFees) {
        fees->addWidget(new QLabel(str(l.label), GroupBox4), row, 0);
        fees->addWidget(edit(l.lowest, home.figures[l.lowest]), row, 1);
        fees->addWidget(new QLabel(QStringLiteral("元（最低）"), GroupBox4), row, 2);
        fees->addWidget(edit(l.highest, home.figures[l.highest]), row, 3);
        fees->addWidget(new QLabel(QStringLiteral("元（最高）"), GroupBox4), row, 4);
        ++row;
    }
    fees->setColumnStretch(5, 1);

    auto *outer = new QGridLayout(GroupBox1);
    outer->addWidget(GroupBox2, 0, 0);
    outer->addWidget(GroupBox3, 0, 1);
    outer->addWidget(GroupBox4, 1, 0, 1, 2);

    ed_username = new QLineEdit(home.userName, this);
    ed_password = new QLineEdit(this);
    ed_password->setEchoMode(QLineEdit::Password);
    // One "*" per character, whatever the style would draw.
    ed_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    ed_password->setText(home.password);
    ed_number = new QLineEdit(home.institutionNo, this);
    // Shown but not editable here, which is why upload() asks whether a field is enabled before
    // giving it the focus.
    ed_number->setEnabled(false);
    auto *account = new QHBoxLayout;
    for (const auto &[label, field] : {std::pair{QStringLiteral("用户名："), ed_username},
                                       std::pair{QStringLiteral("密码："), ed_password},
                                       std::pair{QStringLiteral("机构号："), ed_number}}) {
        account->addWidget(new QLabel(label, this));
        account->addWidget(field, 1);
    }

    bt_test = new QPushButton(QStringLiteral("测试连接"), this);
    bt_upload = new QPushButton(QStringLiteral("上传数据"), this);
    bt_exit = new QPushButton(QStringLiteral("退出"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {bt_test, bt_upload, bt_exit})
        buttons->addWidget(b);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(GroupBox1);
    lay->addLayout(account);
    lay->addLayout(buttons);
    Admin::noDefaultButtons(this);
    setDialogFrame(this);

    connect(bt_test, &QPushButton::clicked, this, &TFclient::testConnection);
    connect(bt_upload, &QPushButton::clicked, this, &TFclient::upload);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::close);
}

// The exchange's event loop can deliver a close request while testConnection() or upload() is
// still running. Refusing it keeps the window open until that method has finished with it.
void TFclient::closeEvent(QCloseEvent *e)
{
    // The exchange under way ends first (at the latest when it times out).
    if (m_busy) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Masks the password in a text that came from the service or the network before it is displayed.
// Both forms are replaced, as typed and trimmed, because upload() sends the trimmed one.
QString TFclient::shown(QString text) const
{
    // The empty case has to be left out: replacing an empty text would put the stars around every
    // character.
    for (const QString &secret : {ed_password->text(), Text::trim(ed_password->text())})
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("******"));
    return text;
}

// The plain message captioned with the application's title.
void TFclient::message(const QString &text)
{
    Msg::show({QMessageBox::NoIcon, Msg::appTitle(), text, QMessageBox::Ok}, this);
}

// The box captioned "提示" with its OK button.
void TFclient::box(const QString &text)
{
    Msg::show({QMessageBox::NoIcon, QStringLiteral("提示"), text, QMessageBox::Ok}, this);
}

bool TFclient::bind(SoapClient &client, QString *error)
{
    return client.bind(QUrl(serviceAddress()), serviceName(), portName(), error);
}

// Tells three results apart: the service description could not be used, the test call failed, or
// an answer came. The first shows a fixed text without the reason; the second shows the reason
// with the password masked.
void TFclient::testConnection()
{
    SoapClient client;
    QString error, answer;
    bool bound = false, answered = false;
    {
        // The inner block ends the busy state before any box opens.
        Busy busy(this);
        bound = bind(client, &error);
        if (bound)
            answered = client.call(QStringLiteral("test"), {{QStringLiteral("teststr"), QStringLiteral("test")}}, &answer, &error);
    }
    if (!bound) {
        box(QStringLiteral("连接失败!"));
        return;
    }
    if (!answered) {
        Msg::error(shown(error), this);
        return;
    }
    // Only this exact text counts as working; any other answer, even one with an extra blank, is
    // reported as unusable.
    box(answer == QLatin1String("test success") ? QStringLiteral("能够连接，可以使用!") : QStringLiteral("无法连接，不可使用!"));
}

// Validates the account, then each figure, and stops at the first problem with its field focused
// where possible. Nothing is sent until all of it has passed.
void TFclient::upload()
{
    // The trimmed texts are what is checked and sent; the edits keep what was typed.
    const QString userName = Text::trim(ed_username->text());
    const QString password = Text::trim(ed_password->text());
    const QString number = Text::trim(ed_number->text());
    if (userName.isEmpty() || password.isEmpty() || number.isEmpty()) {
        message(QStringLiteral("缺少必要信息"));
        return;
    }
    // call() would refuse such a text too, but only after the service had been contacted and under
    // its parameter name. Here the message carries the caption seen in the window.
    for (const auto &[caption, field, text] : {std::tuple{QStringLiteral("用户名"), ed_username, userName},
                                               std::tuple{QStringLiteral("密码"), ed_password, password},
                                               std::tuple{QStringLiteral("机构号"), ed_number, number}})
        if (!SoapClient::isSendable(text)) {
            Msg::warn(QStringLiteral("“%1”含有不能发送的控制字符，请重新输入").arg(caption), this);
            if (field->isEnabled())
                field->setFocus();
            return;
        }

    Figures figures;
    QString paraArr;
    // Relies on the figures being numbered from 0 without gaps up to FigureCount; their numbering
    // also sets the order in the upload text.
    for (int i = 0; i < FigureCount; ++i) {
        const Figure f = Figure(i);
        figures[f] = Text::trim(m_figures[f]->text());
        // An empty figure is left out of the upload text but stays in the set handed to
        // recordUpload().
        if (figures[f].isEmpty())
            continue;
        if (!isFigure(figures[f])) {
            Msg::warn(QStringLiteral("“%1”必须是不小于0的数字").arg(figureCaption(f)), this);
            m_figures[f]->setFocus();
            m_figures[f]->selectAll();
            return;
        }
        // Each entry brings its own leading comma, so the text starts with one: 120 and 35.5 under
        // the keys k1 and k2 give ",k1=120,k2=35.5". Nothing is escaped, which works because
        // isFigure() lets only digits and a point through.
        paraArr += QLatin1Char(',') + key(f) + QLatin1Char('=') + figures[f];
    }
    if (paraArr.isEmpty()) {
        message(QStringLiteral("没有需要上传的数据"));
        return;
    }

    SoapClient client;
    QString error, answer;
    bool answered = false;
    {
        Busy busy(this);
        // The call is made only when binding succeeded; whichever step fails leaves its reason in
        // error.
        answered = bind(client, &error)
            && client.call(QStringLiteral("submit_company_setting"),
                           {{QStringLiteral("username"), userName},
                            {QStringLiteral("password"), password},
                            {QStringLiteral("company_unique_no"), number},
                            {QStringLiteral("para_arr"), paraArr}},
                           &answer, &error);
    }
    if (!answered) {
        Msg::error(shown(error), this);
        return;
    }
    // The flag must be tested before the code: toInt() returns 0 for a text that is no number, and
    // 0 is the code for success.
    bool isNumber = false;
    const int code = Text::trim(answer).toInt(&isNumber);
    if (!isNumber) {
        Msg::error(QStringLiteral("上报服务的回答无法识别：%1").arg(shown(answer)), this);
        return;
    }
    switch (code) {
    case 0:
        // Recorded before the message, so the upload is noted without waiting for the operator to
        // close the box. No other answer reaches this.
        recordUpload(figures);
        message(QStringLiteral("上传成功"));
        break;
    case 1:
    case 2:
        message(QStringLiteral("没有找到相应的养老机构，请联系老龄化工作管理部门获取标识编号！"));
        break;
    case 3:
        message(QStringLiteral("程序问题！"));
        break;
    case 4:
        box(QStringLiteral("用户名或密码验证错误，请确认输入!"));
        ed_username->setFocus();
        break;
    case 5:
        box(QStringLiteral("服务器执行错误，当前操作没有成功!"));
        break;
    default:
        break;
    }
}
