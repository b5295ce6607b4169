/*
 * Works out month and ISO-week periods, then drives the year field, two combos and two date
 * pickers from them. The Periods functions do the calendar arithmetic and take today as an
 * argument; the widget reads Clock and passes it in. chooseKind and setYear go through fill, which
 * rebuilds the period list, and choosePeriod only moves within that list. Both paths end in
 * applyChosen, which sets the pickers and emits rangeChanged before periodChosen. List index and
 * period number differ by one throughout, so the list must start at period 1 and have no gaps.
 */
#include "PeriodChooser.h"
#include "core/Clock.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace Periods {

int weeksInYear(int isoYear)
{
    // 28 December always lies in the last ISO week of its year.
    return QDate(isoYear, 12, 28).weekNumber();
}

int yearOf(Kind kind, const QDate &day)
{
    if (kind == Kind::Month)
        return day.year();
    int weekYear = 0;
    // The week-year can differ from day.year() around New Year: 30 December 2024 is a Monday in
    // week 1 of 2025, so this yields 2025.
    day.weekNumber(&weekYear);
    return weekYear;
}

int numberOf(Kind kind, const QDate &day)
{
    return kind == Kind::Month ? day.month() : day.weekNumber();
}

int lastNumber(Kind kind, int year, const QDate &today)
{
    // Compared in the kind's own year. With today 1 January 2027 and weeks, todaysYear is 2026, so
    // 2027 gives 0, 2026 gives 53 and 2025 gives its full 52.
    const int todaysYear = yearOf(kind, today);
    if (year > todaysYear)
        return 0;
    if (year == todaysYear)
        return numberOf(kind, today);
    return kind == Kind::Month ? 12 : weeksInYear(year);
}

QString text(Kind kind, int number)
{
    return QString::number(number) + (kind == Kind::Month ? QStringLiteral("月") : QStringLiteral("周"));
}

QStringList texts(Kind kind, int year, const QDate &today)
{
    QStringList out;
    const int last = lastNumber(kind, year, today);
    for (int n = 1; n <= last; ++n)
        out << text(kind, n);
    return out;
}

QPair<QDate, QDate> range(Kind kind, int year, int number)
{
    if (kind == Kind::Month) {
        if (number < 1 || number > 12)
            return {};
        const QDate first(year, number, 1);
        // The length comes from the month itself, so February 2024 ends on the 29th and February
        // 2025 on the 28th.
        return {first, QDate(year, number, first.daysInMonth())};
    }
    if (number < 1 || number > weeksInYear(year))
        return {};
    // 4 January always lies in ISO week 1.
    const QDate jan4(year, 1, 4);
    // Step back to the Monday of week 1, then forward by whole weeks. For week 53 of 2026, 4
    // January is a Sunday (7), so week 1 starts 6 days earlier on 29 December 2025; 364 days later
    // is 28 December 2026.
    const QDate monday = jan4.addDays(1 - jan4.dayOfWeek()).addDays(7 * (number - 1));
    return {monday, monday.addDays(6)};
}

} // namespace Periods

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}

PeriodChooser::PeriodChooser(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_yearEdit = new QLineEdit(this);
    m_yearEdit->setReadOnly(true);
    m_yearEdit->setValidator(new QIntValidator(1901, 9999, m_yearEdit));
    m_yearEdit->setMaxLength(4);
    m_yearEdit->setFixedWidth(m_yearEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    m_kindCombo = new QComboBox(this);
    m_kindCombo->addItems({QStringLiteral("月"), QStringLiteral("周")});
    m_periodCombo = new QComboBox(this);
    m_periodCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_periodCombo->setMinimumContentsLength(4);
    const QDate today = Clock::today();
    m_from = new QDateEdit(today, this);
    m_to = new QDateEdit(today, this);
    for (QDateEdit *e : {m_from, m_to}) {
        e->setDisplayFormat(kDateFormat);
        e->setCalendarPopup(true);
    }
    lay->addWidget(new QLabel(QStringLiteral("年"), this));
    lay->addWidget(m_yearEdit);
    lay->addWidget(new QLabel(QStringLiteral("周期"), this));
    lay->addWidget(m_kindCombo);
    lay->addWidget(m_periodCombo);
    lay->addWidget(new QLabel(QStringLiteral("日期范围"), this));
    lay->addWidget(m_from);
    lay->addWidget(new QLabel(QStringLiteral("到"), this));
    lay->addWidget(m_to);
    lay->addStretch(1);

    // Runs before any owner can connect, so the opening period reaches no outside slot; an owner
    // reads from() and to() itself.
    fill(Kind::Month, today.year(), today.month());

    // activated fires for the operator's choice only, so the setCurrentIndex calls in fill and
    // choosePeriod do not come back through these slots.
    connect(m_kindCombo, &QComboBox::activated, this,
            [this](int i) { chooseKind(i == 0 ? Kind::Month : Kind::Week); });
    connect(m_periodCombo, &QComboBox::activated, this, [this](int i) { choosePeriod(i + 1); });
    connect(m_yearEdit, &QLineEdit::editingFinished, this, [this] {
        if (!setYear(m_yearEdit->text().toInt()))
            m_yearEdit->setText(QString::number(m_year));
    });
    for (QDateEdit *e : {m_from, m_to})
        connect(e, &QDateEdit::dateChanged, this, [this] {
            // A picker edited by hand leaves the period list alone, so title() goes on naming the
            // period chosen before.
            if (!m_filling)
                emit rangeChanged(from(), to());
        });
}

int PeriodChooser::number() const
{
    // An empty selection has index -1, which gives 0.
    return m_periodCombo->currentIndex() + 1;
}

QString PeriodChooser::periodText() const
{
    return m_periodCombo->currentText();
}

QString PeriodChooser::title() const
{
    return QString::number(m_year) + QStringLiteral("年") + periodText();
}

QDate PeriodChooser::from() const
{
    return m_from->date();
}

QDate PeriodChooser::to() const
{
    return m_to->date();
}

void PeriodChooser::chooseKind(Kind kind)
{
    // Always returns to today's year, whatever year setYear had put there.
    const QDate today = Clock::today();
    fill(kind, Periods::yearOf(kind, today), Periods::numberOf(kind, today));
}

bool PeriodChooser::choosePeriod(int number)
{
    if (number < 1 || number > m_periodCombo->count())
        return false;
    m_periodCombo->setCurrentIndex(number - 1);
    applyChosen();
    return true;
}

bool PeriodChooser::setYear(int year)
{
    const int last = Periods::lastNumber(m_kind, year, Clock::today());
    if (last < 1)
        return false;
    fill(m_kind, year, last);
    return true;
}

void PeriodChooser::setYearEditable(bool editable)
{
    m_yearEdit->setReadOnly(!editable);
}

void PeriodChooser::setRange(const QDate &from, const QDate &to)
{
    // Without the flag each setDate would emit rangeChanged by itself, the first time with the new
    // start beside the old end. Listeners get one signal once both dates are in place, even if
    // neither date changed.
    m_filling = true;
    m_from->setDate(from);
    m_to->setDate(to);
    m_filling = false;
    emit rangeChanged(this->from(), this->to());
}

void PeriodChooser::fill(Kind kind, int year, int chosen)
{
    // Kind and year must be stored before applyChosen, which reads them back to work out the
    // range.
    m_kind = kind;
    m_year = year;
    m_kindCombo->setCurrentIndex(kind == Kind::Month ? 0 : 1);
    m_yearEdit->setText(QString::number(year));
    m_periodCombo->clear();
    m_periodCombo->addItems(Periods::texts(kind, year, Clock::today()));
    m_periodCombo->setCurrentIndex(chosen - 1);
    applyChosen();
}

void PeriodChooser::applyChosen()
{
    const auto r = Periods::range(m_kind, m_year, number());
    // With no period selected the range is invalid and the pickers keep their dates, but
    // periodChosen is still emitted.
    if (r.first.isValid())
        setRange(r.first, r.second);
    emit periodChosen();
}
