/*
 * Builds and runs the month sheet around one date, m_date, from which fillMonth redraws everything
 * shown. The spinners, the today button and setDate change m_date and refill the sheet, while the
 * control's own date changes only when a day is picked. Clicks on the labels arrive through
 * eventFilter, which passes a finished click on a day to pickCell; that hands the date to the
 * control and closes the sheet. Each showing refills the sheet, and each hiding is reported to the
 * control.
 */
#include "ui/DateWin.h"
#include "ui/ChnCalendar.h"
#include "calendar/LunarEngine.h"
#include "core/Clock.h"
#include "core/Text.h"

#include <QBitmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The steps exceed the cell size by two pixels (42 against 40 across, 32 against 16 + 14 down),
// which leaves a gap between neighbouring cells.
constexpr int kColumnStep = 42;
constexpr int kRowStep = 32;
constexpr int kFirstCellX = 10;
constexpr int kFirstCellY = 46;
constexpr int kCellWidth = 40;
constexpr int kNumberHeight = 16;
constexpr int kTextHeight = 14;

const QColor kSheetColor(Qt::white);
const QColor kLunarDayColor = delphiColor(0x004000);
const QColor kFestivalColor = delphiColor(0x000080FF);
const QColor kSolarTermColor = delphiColor(0x00FF5353);
const QColor kHighlightColor = delphiColor(0x0081E27E);

void setTextColor(QLabel *label, const QColor &c)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, c);
    label->setPalette(pal);
}

// A festival name of three characters or more ("妇女节", "国庆节") is wider
// than a day's cell in some fonts; it is set smaller, never cut or spilled
// over its neighbour.
void fitToCell(QLabel *label)
{
    // Starting from the sheet's font, not the label's own, gives a cell that was shrunk for a long
    // name its full size back when the next month puts a short text there.
    QFont f = label->parentWidget()->font();
    // A font sized in pixels reports a point size of -1, so the shrinking has to use the unit the
    // font was set in.
    const bool points = f.pointSizeF() > 0;
    auto tooWide = [&] { return QFontMetrics(f).horizontalAdvance(label->text()) > label->width() - 2; };
    // The lower limits of 6 points and 8 pixels also make sure the loop ends, whatever the text.
    while (tooWide() && (points ? f.pointSizeF() > 6 : f.pixelSize() > 8)) {
        if (points)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        else
            f.setPixelSize(f.pixelSize() - 1);
    }
    label->setFont(f);
}

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &geometry,
                  Qt::Alignment align = Qt::AlignCenter)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(align);
    return label;
}

} // namespace

// The control is the parent, so it owns the sheet, and Qt::Popup makes the sheet a window of its
// own that closes on a click outside it.
TFRM_Date::TFRM_Date(TChnCalendar *caller)
    : QWidget(caller, Qt::Popup | Qt::FramelessWindowHint)
    , m_caller(caller)
    , m_date(Clock::today())
{
    resize(kDesignWidth, kDesignHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kSheetColor);
    setPalette(pal);
    setAutoFillBackground(true);
    // While open the sheet holds the mouse; its control learns from it where
    // the pointer goes, to draw its drop-down button released.
    setMouseTracking(true);

    // Behind the days: the year and the month in large figures.
    QFont big = font();
    big.setPixelSize(64);
    big.setBold(true);
    // Created before the other labels, because later siblings are stacked above earlier ones and
    // the days must be drawn over these figures.
    m_bigYear = makeLabel(this, QString(), QRect(kFirstCellX, 52, 7 * kColumnStep, 80));
    m_bigMonth = makeLabel(this, QString(), QRect(kFirstCellX, 132, 7 * kColumnStep, 90));
    for (QLabel *l : {m_bigYear, m_bigMonth}) {
        l->setFont(big);
        setTextColor(l, QColor(0xEE, 0xEE, 0xEE));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Top bar: month, year and "今天".
    m_monthLabel = makeLabel(this, QString(), QRect(8, 4, 22, 18), Qt::AlignRight | Qt::AlignVCenter);
    m_monthLabel->setToolTip(QStringLiteral("单击改变月份"));
    makeLabel(this, QStringLiteral("月"), QRect(30, 4, 16, 18));
    m_yearLabel = makeLabel(this, QString(), QRect(50, 4, 38, 18), Qt::AlignRight | Qt::AlignVCenter);
    m_yearLabel->setToolTip(QStringLiteral("单击改变年份"));
    makeLabel(this, QStringLiteral("年"), QRect(88, 4, 16, 18));
    for (QLabel *l : {m_monthLabel, m_yearLabel}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    m_today = new QPushButton(QStringLiteral("今天"), this);
    m_today->setGeometry(kDesignWidth - 64, 3, 56, 21);
    m_today->setFocusPolicy(Qt::NoFocus);
    // Shows today's month but leaves the control's date alone; setting that still takes a click on
    // a day.
    connect(m_today, &QPushButton::clicked, this, [this] {
        m_date = Clock::today();
        takeDateIntoSpinners();
        fillMonth();
    });

    // The ranges are set before valueChanged is connected. Moving the year into its range changes
    // the value, and showDay would then run fillMonth while the cell labels are still null.
    m_monthSpin = new QSpinBox(this);
    m_monthSpin->setRange(1, 12);
    m_monthSpin->setGeometry(8, 3, 44, 21);
    m_yearSpin = new QSpinBox(this);
    m_yearSpin->setRange(1901, 2050);
    m_yearSpin->setGeometry(50, 3, 64, 21);
    m_monthSpin->hide();
    m_yearSpin->hide();
    connect(m_monthSpin, &QSpinBox::valueChanged, this,
            [this](int month) { showDay(m_date.year(), month, m_date.day()); });
    connect(m_yearSpin, &QSpinBox::valueChanged, this,
            [this](int year) { showDay(year, m_date.month(), m_date.day()); });

    // Weekday names above and below the days.
    static const char16_t *const names[7] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                             u"星期四", u"星期五", u"星期六"};
    QFont small = font();
    small.setPixelSize(11);
    // The lower row starts at 46 + 6 * 32 - 2 = 236, just where the sixth row of cells ends (46 +
    // 5 * 32 + 30).
    const int rowY[2] = {28, kFirstCellY + 6 * kRowStep - 2};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 7; ++c) {
            QLabel *l = makeLabel(this, QString::fromUtf16(names[c]),
                                  QRect(kFirstCellX + c * kColumnStep, rowY[r], kCellWidth, 16));
            l->setFont(small);
            l->installEventFilter(this);
            m_weekdays[r][c] = l;
        }
    }

    // The 37 day cells: day number above, lunar text below.
    QFont numberFont(QStringLiteral("Arial Black"));
    numberFont.setPointSize(11);
    QFont textFont(QStringLiteral("宋体"));
    textFont.setPixelSize(12);
    // 37 cells cover the longest case: a 31-day month starting on Saturday, column 6, puts its
    // last day in cell 6 + 31 - 1 = 36.
    for (int i = 0; i < kCells; ++i) {
        const QRect cell = cellRect(i);
        m_numbers[i] = makeLabel(this, QString(), QRect(cell.topLeft(), QSize(kCellWidth, kNumberHeight)));
        m_texts[i] = makeLabel(this, QString(),
                               QRect(cell.left(), cell.top() + kNumberHeight, kCellWidth, kTextHeight));
        m_numbers[i]->setFont(numberFont);
        m_texts[i]->setFont(textFont);
        for (QLabel *l : {m_numbers[i], m_texts[i]}) {
            l->setObjectName(QStringLiteral("cell%1").arg(i));
            l->installEventFilter(this);
            l->hide();
        }
    }

    // Bottom right: the zodiac of the shown date and the selected day's constellation.
    const int bottomY = kDesignHeight - 18;
    m_zodiac = makeLabel(this, QString(), QRect(kDesignWidth - 150, bottomY, 60, 16),
                         Qt::AlignRight | Qt::AlignVCenter);
    m_constellation = makeLabel(this, QString(), QRect(kDesignWidth - 86, bottomY, 78, 16),
                                Qt::AlignRight | Qt::AlignVCenter);
}

// Cells run left to right in rows of seven: cell 9 is column 2 of row 1, so it lies at x = 10 + 2
// * 42 = 94 and y = 46 + 32 = 78.
QRect TFRM_Date::cellRect(int cell) const
{
    const int x = kFirstCellX + (cell % 7) * kColumnStep;
    const int y = kFirstCellY + (cell / 7) * kRowStep;
    return QRect(x, y, kCellWidth, kNumberHeight + kTextHeight);
}

// An invalid date leaves m_date as it was. While the sheet is hidden nothing is redrawn, since
// showEvent fills it from m_date.
void TFRM_Date::setDate(const QDate &date)
{
    if (date.isValid())
        m_date = date;
    if (isVisible()) {
        takeDateIntoSpinners();
        fillMonth();
    }
}

void TFRM_Date::takeDateIntoSpinners()
{
    // Without the blockers each setValue could run showDay, refilling the month needlessly and
    // writing a year limited by the spinner's range back into m_date.
    const QSignalBlocker by(m_yearSpin), bm(m_monthSpin);
    m_yearSpin->setValue(m_date.year());
    m_monthSpin->setValue(m_date.month());
}

void TFRM_Date::showDay(int year, int month, int day)
{
    // The day is cut to the month's length and the cut one is kept: from 31 January 2023, February
    // gives the 28th, and going on to March stays on the 28th.
    const int last = QDate(year, month, 1).daysInMonth();
    m_date = QDate(year, month, qMin(day, last));
    fillMonth();
}

void TFRM_Date::fillMonth()
{
    const int year = m_date.year(), month = m_date.month();
    // A background picture takes the place of the large year and month figures.
    const bool picture = m_caller && !m_caller->BackPicture().isNull();
    m_bigYear->setText(QString::number(year));
    m_bigMonth->setText(QString::number(month));
    m_bigYear->setVisible(!picture);
    m_bigMonth->setVisible(!picture);
    m_monthLabel->setText(QString::number(month));
    m_yearLabel->setText(QString::number(year));
    m_zodiac->setText(ZodiacYearName(m_date));

    // Every cell is emptied first, because the new month may start in another column or have fewer
    // days than the one shown before.
    for (int i = 0; i < kCells; ++i) {
        m_numbers[i]->hide();
        m_texts[i]->hide();
        m_numbers[i]->clear();
        m_texts[i]->clear();
        setTextColor(m_numbers[i], Qt::black);
        setTextColor(m_texts[i], Qt::black);
    }

    const QDate first(year, month, 1);
    // Qt counts Monday as 1 and Sunday as 7, so the remainder makes Sunday 0. March 2024 starts on
    // a Friday, column 5, and its 10th falls in cell 5 + 10 - 1 = 14, a Sunday. This must be set
    // before cellOfDay is used.
    m_firstColumn = first.dayOfWeek() % 7; // Sunday first
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const int cell = cellOfDay(day);
        const QDate date(year, month, day);
        QString text = LunarDayName(date);
        QColor color = kLunarDayColor;
        // A remainder of 1 marks the first day of a lunar month, which shows the month's name
        // instead of the day's. The absolute value is needed because the remainder of a negative
        // code would be negative.
        if (std::abs(LunarDateCode(date)) % 100 == 1) {
            text = LunarMonthName(date);
            color = Qt::red;
        }
        // Later sources win: Gregorian festival, then solar term, then lunar festival.
        const std::pair<QString, QColor> overrides[3] = {
            {CalendarFestivalName(m_date, day), kFestivalColor},
            {SolarTermName(date), kSolarTermColor},
            {LunarFestivalName(date), kFestivalColor}};
        for (const auto &[name, c] : overrides) {
            if (!name.isEmpty()) {
                text = name;
                color = c;
            }
        }
        m_numbers[cell]->setText(QString::number(day));
        m_texts[cell]->setText(text);
        // Comes after setText, since the fitting measures the label's current text.
        fitToCell(m_texts[cell]);
        setTextColor(m_texts[cell], color);
        m_numbers[cell]->show();
        m_texts[cell]->show();
    }
    // The same day lies in another cell in another month, so the highlight is worked out anew. It
    // is painted by the sheet itself, hence the update below.
    m_selectedCell = cellOfDay(m_date.day());
    m_constellation->setText(ConstellationOfDay(m_date, m_date.day()));
    update();
}

void TFRM_Date::popUpAt(const QRect &anchor, const QRect &workArea)
{
    // The place is set before show, whose showEvent then fills the sheet from m_date.
    setGeometry(placement(anchor, workArea, QSize(kDesignWidth, kDesignHeight)));
    show();
    raise();
}

// Works on plain edges, left + width and top + height, because QRect's right() and bottom() lie
// one pixel short of them. With a work area of 1024 by 768 at the origin and a control 24 high at
// y = 700, the sheet of 274 would start at 725 and end at 999. There are 43 pixels below and 700
// above, so it opens at 700 - 1 - 274 = 425.
QRect TFRM_Date::placement(const QRect &anchor, const QRect &workArea, const QSize &size)
{
    int w = size.width(), h = size.height();
    int x = anchor.left();
    int y = anchor.top() + anchor.height() + 1; // one pixel below the control
    const int areaRight = workArea.left() + workArea.width();
    const int areaBottom = workArea.top() + workArea.height();
    if (w > workArea.width())
        w = workArea.width();
    if (x + w > areaRight)
        x = areaRight - w;
    // Checked after the right edge, so the left edge wins; the width is already limited to the
    // work area.
    if (x < workArea.left())
        x = workArea.left();
    if (y + h > areaBottom) {
        const int below = areaBottom - y;
        const int above = anchor.top() - workArea.top();
        if (above > below)
            y = anchor.top() - 1 - h; // opens above the control
    }
    // A sheet opened above but too tall loses height at its top, so its lower edge stays one pixel
    // above the control: with the control at y = 200, y = -75 becomes 0 and the height 199.
    if (y < workArea.top()) {
        h -= workArea.top() - y;
        y = workArea.top();
    }
    if (y + h > areaBottom)
        h = areaBottom - y;
    return QRect(x, y, w, h);
}

void TFRM_Date::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    takeDateIntoSpinners();
    fillMonth();
}

// Every way of closing ends here, so the spinners are put away for the next opening and the
// control is told. The guard covers a control that no longer exists.
void TFRM_Date::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_monthSpin->hide();
    m_yearSpin->hide();
    if (m_caller)
        m_caller->sheetClosed();
}

void TFRM_Date::mouseMoveEvent(QMouseEvent *event)
{
    // The position is passed in global coordinates, as the sheet and the control each have their
    // own.
    if (m_caller)
        m_caller->sheetSawPointer(event->globalPosition().toPoint(), false);
    QWidget::mouseMoveEvent(event);
}

void TFRM_Date::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_caller && event->button() == Qt::LeftButton)
        m_caller->sheetSawPointer(event->globalPosition().toPoint(), true);
    QWidget::mouseReleaseEvent(event);
}

int TFRM_Date::cellAt(QObject *label) const
{
    for (int i = 0; i < kCells; ++i)
        if (label == m_numbers[i] || label == m_texts[i])
            return i;
    return -1;
}

// Reverses cellOfDay: with the first day in column 5, cell 14 is day 14 - 5 + 1 = 10, while cell 3
// gives -1 and is ignored.
void TFRM_Date::pickCell(int cell)
{
    const int day = cell - m_firstColumn + 1;
    if (day < 1 || day > m_date.daysInMonth())
        return;
    m_monthSpin->hide();
    m_yearSpin->hide();
    const QDate picked(m_date.year(), m_date.month(), day);
    m_date = picked;
    // The control gets the date before close(), whose hideEvent calls its sheetClosed.
    if (m_caller)
        m_caller->setDateTime(QDateTime(picked, QTime(0, 0)));
    close();
}

bool TFRM_Date::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    auto *label = qobject_cast<QLabel *>(watched);
    // A release goes to the label that was pressed even if the pointer has left it, so the
    // position decides whether the click counts.
    const bool inside = label && label->rect().contains(mouse->position().toPoint());

    if (const int cell = cellAt(watched); cell >= 0) {
        if (type == QEvent::MouseButtonPress) {
            // A press moves only the highlight; m_date stays until the button is released inside
            // the cell.
            m_selectedCell = cell; // the highlight follows the pressed cell
            update();
        } else if (inside) {
            pickCell(cell);
        }
        return true;
    }
    if (type != QEvent::MouseButtonRelease || !inside)
        return QWidget::eventFilter(watched, event);
    // The spinner takes the current value before it appears over its label, and the other one is
    // hidden, so one at most is open.
    if (watched == m_monthLabel) {
        m_monthSpin->setValue(m_date.month());
        m_monthSpin->show();
        m_yearSpin->hide();
        return true;
    }
    if (watched == m_yearLabel) {
        m_yearSpin->setValue(m_date.year());
        m_yearSpin->show();
        m_monthSpin->hide();
        return true;
    }
    // A click on a weekday name just puts an open spinner away.
    for (auto &row : m_weekdays) {
        for (QLabel *l : row) {
            if (watched == l) {
                m_monthSpin->hide();
                m_yearSpin->hide();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The sheet paints before its child labels, so the picture and the highlight lie behind the day
// texts.
void TFRM_Date::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    if (m_caller && !m_caller->BackPicture().isNull()) {
        // The picture centred over the sheet, its top-left pixel's colour
        // transparent, blended at the control's percentage.
        QPixmap picture = m_caller->BackPicture();
        const QImage image = picture.toImage();
        const QColor key = image.pixelColor(0, 0);
        picture.setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
        p.setOpacity(m_caller->AlphaBlend() / 100.0);
        // A picture larger than the sheet gets a negative offset and is cropped on both sides.
        p.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
        // Full opacity is restored so that the highlight is not blended like the picture.
        p.setOpacity(1.0);
    }
    // The selected cell is -1 until the first fillMonth.
    if (m_selectedCell >= 0 && m_selectedCell < kCells)
        p.fillRect(cellRect(m_selectedCell), kHighlightColor);
}
