#include "Login.h"
#include "MainWindow.h"
#include "core/Database.h"
#include "core/Md5.h"
#include "core/Messages.h"
#include "core/OpLog.h"
#include "core/Session.h"
#include "core/Text.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>


namespace {
bool g_animated = true;
constexpr int kWidth = 523;
constexpr int kHeight = 307;
// How long after its first paint the login window waits before building the
// main window: building it takes tens of milliseconds, and started at once it
// would hold up the event loop the moment the window has been painted, with
// the window's first events (activation, focus, the caret) waiting behind it.
// No operator logs in sooner.
constexpr int kPrepareDelayMs = 150;
}

void TFlogin::setAnimated(bool on) { g_animated = on; }

TFlogin::TFlogin(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Window)
{
    setWindowTitle(Msg::appTitle());
    setFixedSize(kWidth, kHeight);
    // The rounded outline: corners cut by 40 x 40 ellipses, inset by one pixel.
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, kWidth - 3, kHeight - 3), 20, 20);
    setMask(QRegion(path.toFillPolygon().toPolygon()));

    auto *userLabel = new QLabel(QStringLiteral("用户名"), this);
    auto *pswdLabel = new QLabel(QStringLiteral("密  码"), this);
    for (QLabel *l : {userLabel, pswdLabel}) {
        l->setStyleSheet(QStringLiteral("color:#17324d;font-size:15px;"));
        l->resize(60, 28);
    }
    userLabel->move(150, 150);
    pswdLabel->move(150, 192);
    Euser = new QLineEdit(this);
    Euser->setObjectName(QStringLiteral("Euser"));
    Euser->setGeometry(215, 150, 170, 28);
    Epswd = new QLineEdit(this);
    Epswd->setObjectName(QStringLiteral("Epswd"));
    Epswd->setEchoMode(QLineEdit::Password);
    Epswd->setGeometry(215, 192, 170, 28);

    SB_login = new QPushButton(QStringLiteral("登 录"), this);
    SB_login->setObjectName(QStringLiteral("SB_login"));
    SB_login->setGeometry(215, 238, 170, 32);
    SB_login->setFlat(true);
    SB_login->setCursor(Qt::PointingHandCursor);
    SB_login->setStyleSheet(QStringLiteral(
        "QPushButton{background:#2e86ab;color:white;border:none;border-radius:4px;font-size:15px;}"
        "QPushButton:hover{background:#3498c4;}QPushButton:pressed{background:#236a88;}"));

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("×"));
    SpeedButton1->setToolTip(QStringLiteral("关闭"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(kWidth - 44, 10, 28, 28);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton{color:white;font-size:20px;border:none;}"
                                               "QToolButton:hover{color:#ffdddd;}"));

    connect(Euser, &QLineEdit::returnPressed, Epswd, qOverload<>(&QWidget::setFocus));
    connect(Epswd, &QLineEdit::returnPressed, SB_login, &QPushButton::click);
    connect(SB_login, &QPushButton::clicked, this, &TFlogin::login);
    connect(SpeedButton1, &QToolButton::clicked, this, &QWidget::close);

    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TFlogin::~TFlogin()
{
    delete m_ready.data();
    delete m_main.data();
}

void TFlogin::prepareMain()
{
    if (m_main || m_ready || m_ended || !isVisible())
        return;
    m_ready = new TFmain;
    if (QScreen *s = QGuiApplication::primaryScreen())
        m_ready->prepareToShow(s->availableGeometry());
}

void TFlogin::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x2e, 0x86, 0xab));
    sky.setColorAt(0.42, QColor(0x8f, 0xc9, 0xe0));
    sky.setColorAt(0.421, QColor(0xf4, 0xf8, 0xfa));
    sky.setColorAt(1, QColor(0xe3, 0xee, 0xf2));
    p.fillRect(rect(), sky);
    // A low sun over the roofline of the home.
    p.setBrush(QColor(0xf6, 0xc3, 0x5b));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(70, 70), 26, 26);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(110, 30, 380, 50), Qt::AlignLeft | Qt::AlignVCenter, Msg::appTitle());
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(112, 78, 380, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ardvale · 住养 · 护理 · 财务"));
    // Once the login window is on screen, the main window is built while
    // the operator types (nothing of it reads the database). While it grows
    // (the opening animation) it is not whole yet: the build would stall the
    // animation, so it waits for the first paint at full size.
    if (!m_preparing && !m_main && size() == QSize(kWidth, kHeight)) {
        m_preparing = true;
        QTimer::singleShot(kPrepareDelayMs, this, &TFlogin::prepareMain);
    }
}

void TFlogin::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    m_failures = 0;
    // Typing starts where it is needed: the account while it is empty (as at
    // start-up), otherwise the password.
    (Euser->text().trimmed().isEmpty() ? Euser : Epswd)->setFocus();
    if (g_animated) {
        // Grows from its centre to full size over 300 ms.
        const QRect full = geometry();
        auto *anim = new QPropertyAnimation(this, "geometry", this);
        anim->setDuration(300);
        anim->setStartValue(QRect(full.center(), QSize(1, 1)));
        anim->setEndValue(full);
        setMinimumSize(1, 1);
        connect(anim, &QPropertyAnimation::finished, this, [this] {
            setFixedSize(kWidth, kHeight);
            activateWindow();
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        activateWindow();
    }
}

void TFlogin::closeEvent(QCloseEvent *e)
{
    e->accept();
    endProgram();
}

void TFlogin::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_main)
        m_main->hide();
    emit programEnd();
}

void TFlogin::login()
{
    const QString account = Text::trim(Euser->text());
    const QString hash = MD5Hex(Text::trim(Epswd->text())).toLower();
    // A database error goes to the error display and does not count as a failure.
    const QList<QSqlRecord> rows = DM.rows(
        QStringLiteral("select id,role_id,[name],op_code,passwd from dict_op "
                       "where op_code=:name and passwd=:passwd and state=0"),
        {{QStringLiteral(":name"), account}, {QStringLiteral(":passwd"), hash}});
    if (rows.isEmpty()) {
        ++m_failures;
        Msg::info(QStringLiteral("用户名或密码不正确"), this);
    } else {
        const QSqlRecord &r = rows.first();
        if (!m_main) {
            m_main = m_ready ? m_ready.data() : new TFmain;
            m_ready = nullptr;
            connect(m_main, &TFmain::exitRequested, this, &QWidget::close);
        }
        Operator op;
        op.id = r.value(QStringLiteral("id")).toInt();
        op.account = account;
        op.name = r.value(QStringLiteral("name")).toString();
        op.roleId = r.value(QStringLiteral("role_id")).toInt();
        op.passwordDigest = hash;
        // The rights are read first: when that fails the login has not
        // happened, and neither the session nor the log may say it did.
        ApplyMenuRights(op.roleId);
        WriteOpLog(op.id, op.name, QStringLiteral("登录"), QStringLiteral("登录成功"));
        Session::begin(op);
        m_main->setStatusText(1, op.name);
        hide();
        // Without a window manager "maximised" means nothing; fill the screen anyway.
        if (QScreen *s = QGuiApplication::primaryScreen())
            m_main->setGeometry(s->availableGeometry());
        m_main->showMaximized();
        emit loggedIn();
    }
    if (m_failures >= 3)
        close();
}

void TFlogin::ApplyMenuRights(int role_id)
{
    if (!m_main)
        return;
    const QVariant rights = DM.scalar(QStringLiteral("select allright from dict_role_right where id=:id"),
                                      {{QStringLiteral(":id"), role_id}});
    const QString text = rights.isNull() ? QString() : rights.toString();
    // No rights row, or an empty string: every item keeps its visibility.
    if (text.isEmpty())
        return;
    m_main->applyRightsString(text, true);
}
