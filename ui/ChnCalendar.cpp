#include "ui/ChnCalendar.h"
#include "ui/DateWin.h"
#include "calendar/LunarEngine.h"
#include "core/Clock.h"
#include "core/Text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kFirstYear = 1901; // the years the lunar texts and the sheet cover
constexpr int kLastYear = 2050;

// A box's number, or false when the box does not hold one.
bool boxNumber(const QLineEdit *box, int &value)
{
    bool ok = false;
    value = Text::trim(box->text()).toInt(&ok);
    return ok;
}

} // namespace

TChnCalendar::TChnCalendar(QWidget *parent)
    : QWidget(parent)
    , m_cnDateColor(delphiColor(0x008000))
    , m_buttonColor(delphiColor(0x800080))
{
    resize(186, 21);
    setFocusPolicy(Qt::StrongFocus);

    auto makeBox = [this](const char *name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setFrame(false);
        box->setTextMargins(0, 0, 0, 0);
        box->setContentsMargins(0, 0, 0, 0);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, &TChnCalendar::commitTypedDate);
        return box;
    };
    m_year = makeBox("year");
    m_month = makeBox("month");
    m_day = makeBox("day");
    setTabOrder(m_year, m_month);
    setTabOrder(m_month, m_day);
    // The control itself has nothing to type into: focus given to it (a Tab
    // from the field before, a click on the lunar text) goes to the year box.
    setFocusProxy(m_year);
    setColor(palette().color(QPalette::Base));

    m_sheet = new TFRM_Date(this);
    setDateTime(Clock::now());
    // The designed size, or what the font needs to show every digit whole.
    const QSize need = sizeHint();
    resize(std::max(186, need.width()), std::max(21, need.height()));
    placeBoxes();
}

TChnCalendar::Layout TChnCalendar::layout() const
{
    // A borderless line edit still keeps two pixels on either side of its
    // text and one for the cursor; a box narrower than its digits scrolls
    // them and shows the first one cut. So each box is as wide as its widest
    // possible number in this font, and the dashes sit between the boxes.
    const QFontMetrics fm(font());
    const QFontMetricsF fmf(font());
    qreal digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, fmf.horizontalAdvance(QLatin1Char(c)));
    const int extra = 2 * 2 + 2;
    const int dash = fm.horizontalAdvance(QLatin1Char('-'));
    const int yearWidth = int(std::ceil(4 * digit)) + extra;
    const int twoDigits = int(std::ceil(2 * digit)) + extra;
    // Month and day stand without leading zeros: a box holding one digit is
    // one digit wide, so the dashes keep even gaps ("1938-6-15", not
    // "1938-6 -15"). The lunar text keeps its place whatever the digits.
    auto boxWidth = [&](const QLineEdit *box) {
        const qsizetype digits = box ? std::clamp<qsizetype>(box->text().size(), 1, 2) : 2;
        return digits == 2 ? twoDigits : int(std::ceil(digit)) + extra;
    };
    Layout l;
    l.boxHeight = fm.height() + 2;
    l.year = QRect(3, 0, yearWidth, l.boxHeight);
    l.dash1 = l.year.right() + 2;
    l.month = QRect(l.dash1 + dash + 2, 0, boxWidth(m_month), l.boxHeight);
    l.dash2 = l.month.right() + 2;
    l.day = QRect(l.dash2 + dash + 2, 0, boxWidth(m_day), l.boxHeight);
    l.lunar = l.dash1 + dash + 2 + twoDigits + 2 + dash + 2 + twoDigits + 4;
    return l;
}

QSize TChnCalendar::sizeHint() const
{
    const Layout l = layout();
    // Room for the longest lunar text ("子鼠闰十二月廿九" is no longer than
    // seven characters) and the drop-down button.
    const int lunar = QFontMetrics(font()).horizontalAdvance(QStringLiteral("子鼠闰十二廿九"));
    return QSize(l.lunar + lunar + 4 + 20 + 3, std::max(21, l.boxHeight + 6));
}

QSize TChnCalendar::minimumSizeHint() const { return sizeHint(); }

void TChnCalendar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        placeBoxes();
        update();
    }
}

TChnCalendar::~TChnCalendar() = default;

void TChnCalendar::setDateTime(const QDateTime &value)
{
    // An invalid value names no date; the control keeps the one it has.
    if (!value.isValid() || value == m_dateTime)
        return;
    m_dateTime = value;
    m_settled = value;
    writeBoxes();
    updateLunarText();
    update();
    emit DateTimeChanged(m_dateTime);
}

void TChnCalendar::writeBoxes()
{
    const QDate d = m_dateTime.date();
    m_year->setText(QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')));
    m_month->setText(QString::number(d.month()));
    m_day->setText(QString::number(d.day()));
    placeBoxes();
    update();
}

void TChnCalendar::updateLunarText()
{
    const QDate d = m_dateTime.date();
    m_lunarText = ZodiacYearName(d) + LunarMonthName(d) + LunarDayName(d);
}

// What the boxes show is what the control holds: while the three boxes form
// a valid date the control can show, that date is stored; while they do not,
// the date held before the typing began stands. The boxes are left as typed
// (no reformatting under the cursor).
void TChnCalendar::commitTypedDate()
{
    placeBoxes(); // a second digit typed widens its box
    update();
    int y = 0, m = 0, d = 0;
    const bool numbers = Text::isAllDigits(m_year->text()) && Text::isAllDigits(m_month->text())
        && Text::isAllDigits(m_day->text()) && boxNumber(m_year, y) && boxNumber(m_month, m)
        && boxNumber(m_day, d);
    QDateTime value = m_settled;
    if (numbers && y >= kFirstYear && y <= kLastYear && QDate::isValid(y, m, d)
        && QDate(y, m, d) != m_settled.date())
        value = QDateTime(QDate(y, m, d), QTime(0, 0));
    if (value == m_dateTime)
        return;
    m_dateTime = value;
    updateLunarText();
    update();
    emit DateTimeChanged(m_dateTime);
}

// The focus has left the control: what it holds is settled, and the boxes
// show it (a date typed invalid is not left on show).
void TChnCalendar::settle()
{
    m_settled = m_dateTime;
    writeBoxes();
}

bool TChnCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut
        && (watched == m_year || watched == m_month || watched == m_day)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A pop-up (the sheet itself, a menu) or another window taking the
        // focus for a while is not leaving the control.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QTimer::singleShot(0, this, [this] {
                QWidget *f = QApplication::focusWidget();
                if (f != this && !isAncestorOf(f))
                    settle();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TChnCalendar::setFrameColor(const QColor &c)
{
    m_frameColor = c;
    update();
}

void TChnCalendar::setCnDateColor(const QColor &c)
{
    if (c == m_cnDateColor)
        return;
    m_cnDateColor = c;
    update();
}

void TChnCalendar::setButtonColor(const QColor &c)
{
    if (c == m_buttonColor)
        return;
    m_buttonColor = c;
    update();
}

QColor TChnCalendar::Color() const { return palette().color(QPalette::Window); }

void TChnCalendar::setColor(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    for (QLineEdit *box : {m_year, m_month, m_day}) {
        QPalette bp = box->palette();
        bp.setColor(QPalette::Base, c);
        box->setPalette(bp);
    }
    update();
}

void TChnCalendar::setCtl3D(bool on)
{
    if (on == m_ctl3D)
        return;
    m_ctl3D = on;
    m_buttonRect = computeButtonRect();
    update();
}

void TChnCalendar::placeBoxes()
{
    if (!m_year)
        return;
    const Layout l = layout();
    const int y = (height() - l.boxHeight) / 2;
    m_year->setGeometry(l.year.translated(0, y));
    m_month->setGeometry(l.month.translated(0, y));
    m_day->setGeometry(l.day.translated(0, y));
    m_buttonRect = computeButtonRect();
}

QRect TChnCalendar::computeButtonRect() const
{
    const int left = width() - (m_ctl3D ? 20 : 15);
    return QRect(QPoint(left, 3), QPoint(width() - 3, height() - 3));
}

void TChnCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBoxes();
}

void TChnCalendar::setButtonDown(bool down)
{
    if (down == m_buttonDown)
        return;
    m_buttonDown = down;
    update();
}

void TChnCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_buttonRect.contains(event->position().toPoint())
        && !m_sheet->isVisible()) {
        dropDown();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TChnCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_buttonDown && m_buttonRect.contains(event->position().toPoint()))
        setButtonDown(false);
    QWidget::mouseReleaseEvent(event);
}

void TChnCalendar::leaveEvent(QEvent *event)
{
    // The open sheet takes the mouse, and the control is told it was left
    // although the pointer has not moved; the sheet reports the pointer
    // instead (sheetSawPointer).
    if (m_buttonDown && !m_sheet->isVisible())
        setButtonDown(false);
    QWidget::leaveEvent(event);
}

void TChnCalendar::sheetClosed()
{
    setButtonDown(false);
    // Closed without a pick: the boxes show the date the control holds again.
    if (m_dateTime.isValid())
        writeBoxes();
}

// The pointer as the open sheet sees it: the button is drawn released once
// the mouse button comes up over it or the pointer leaves the control.
void TChnCalendar::sheetSawPointer(const QPoint &global, bool released)
{
    if (!m_buttonDown)
        return;
    const QPoint at = mapFromGlobal(global);
    if (!rect().contains(at) || (released && m_buttonRect.contains(at)))
        setButtonDown(false);
}

void TChnCalendar::dropDown()
{
    setButtonDown(true);

    // Repair what the boxes hold into a date the sheet can show.
    const QDate today = Clock::today();
    int y = 0, m = 0, d = 0;
    if (!boxNumber(m_year, y))
        y = today.year();
    if (!boxNumber(m_month, m))
        m = today.month();
    if (!boxNumber(m_day, d))
        d = today.daysInMonth();
    if (y < kFirstYear || y > kLastYear)
        y = today.year();
    if (m < 1 || m > 12)
        m = today.month();
    const int last = QDate(y, m, 1).daysInMonth();
    if (d > last)
        d = last;
    if (d < 1) // a day of 0 or below names no day: the month's first
        d = 1;
    // The boxes show the repaired date while the sheet is open; the control's
    // date changes only when a day is picked.
    m_year->setText(QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0')));
    m_month->setText(QString::number(m));
    m_day->setText(QString::number(d));
    for (QLineEdit *box : {m_year, m_month, m_day})
        box->setCursorPosition(0);

    m_sheet->setDate(QDate(y, m, d));
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    m_sheet->popUpAt(QRect(mapToGlobal(QPoint(0, 0)), size()), s->availableGeometry());
}

void TChnCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    const QRect client = rect();

    p.fillRect(client, Color());
    if (m_ctl3D) {
        p.fillRect(client, light);
        // Two-pixel sunken border: shadow on the top and left edges.
        auto frame = [&p](const QRect &r, const QColor &edge, const QColor &topLeft) {
            p.setPen(edge);
            p.drawLine(r.topRight(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.setPen(topLeft);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
        };
        frame(client, light, shadow);
        frame(client.adjusted(1, 1, -1, -1), face, shadow);
    } else {
        p.setPen(m_frameColor);
        p.setBrush(Qt::NoBrush);
        p.drawRect(client.adjusted(0, 0, -1, -1));
    }

    p.setFont(font());
    const QFontMetrics fm(font());
    const Layout l = layout();
    // Texts are centred vertically by the height of a line of the font.
    const int baseline = (height() - fm.height()) / 2 + fm.ascent();
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(l.dash1, baseline, QStringLiteral("-"));
    p.drawText(l.dash2, baseline, QStringLiteral("-"));
    p.setPen(m_cnDateColor);
    p.drawText(l.lunar, baseline, m_lunarText);

    // The drop-down button.
    m_buttonRect = computeButtonRect();
    const QRect b = m_buttonRect;
    QColor arrow;
    if (m_ctl3D) {
        p.fillRect(b, face);
        if (m_buttonDown) {
            p.setPen(shadow);
            p.drawRect(b.adjusted(0, 0, -1, -1));
        } else {
            p.setPen(Qt::black);
            p.drawLine(b.topRight(), b.bottomRight());
            p.drawLine(b.bottomLeft(), b.bottomRight());
            const QRect in = b.adjusted(0, 0, -1, -1);
            p.setPen(shadow);
            p.drawLine(in.topRight(), in.bottomRight());
            p.drawLine(in.bottomLeft(), in.bottomRight());
            p.setPen(light);
            p.drawLine(in.topLeft(), in.topRight());
            p.drawLine(in.topLeft(), in.bottomLeft());
        }
        arrow = pal.color(QPalette::ButtonText);
    } else {
        p.setPen(m_buttonDown ? QColor(Qt::black) : m_frameColor);
        p.setBrush(m_buttonDown ? delphiColor(0x00E47AC8) : m_buttonColor);
        p.drawRect(b.adjusted(0, 0, -1, -1));
        arrow = m_buttonDown ? delphiColor(0x00E4E4E4) : QColor(Qt::white);
    }
    const int shift = m_buttonDown ? 1 : 0;
    const int cx = b.center().x() + shift, cy = b.center().y() + shift;
    const QPoint triangle[3] = {QPoint(cx - 3, cy - 1), QPoint(cx + 3, cy - 1), QPoint(cx, cy + 2)};
    p.setPen(arrow);
    p.setBrush(arrow);
    p.drawPolygon(triangle, 3);
}
