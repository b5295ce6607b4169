#pragma once
// The period chooser of the statistics and report windows: the year, "月" or
// "周", the periods of that year up to today ("1月"…, or "1周"… by ISO 8601
// week numbers) and the two date pickers the chosen period fills (first to
// last day of a month; Monday to Sunday of a week). The pickers stay editable
// by hand; from() and to() are what a search uses.
//
//   auto *period = new PeriodChooser(panel);           // this month, from Clock
//   connect(period, &PeriodChooser::rangeChanged, this, &TFnum_stat::compute);
//   SqlFilter f("select ... from rec_reg ");
//   f.addDateRange("input_date", period->from(), period->to());
//   subtitle->setText(period->title());                // "2024年5月", "2026年53周"
//
// Weeks belong to their ISO week-year: on 1 January 2027 the week chosen is
// week 53 of 2026, so in "周" the year shown is 2026; on 29 December 2025 it is
// week 1 of 2026. A year's list never names a week the year does not have.
#include <QDate>
#include <QPair>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// The calendar rules behind the chooser, with no widget.
namespace Periods {
enum class Kind { Month, Week };

// 52 or 53: the ISO weeks of an ISO week-year.
int weeksInYear(int isoYear);
// The year whose periods of this kind contain `day`: its calendar year for
// months, its ISO week-year for weeks.
int yearOf(Kind kind, const QDate &day);
// The number of `day`'s period within yearOf(kind, day): its month, or its ISO week.
int numberOf(Kind kind, const QDate &day);
// The periods of `year` that have begun by `today`: 1 to the last (every one for
// a past year, none for a year still to come).
int lastNumber(Kind kind, int year, const QDate &today);
// "5月" or "12周".
QString text(Kind kind, int number);
// The texts of the periods 1 to lastNumber(kind, year, today).
QStringList texts(Kind kind, int year, const QDate &today);
// First and last day: of month `number` of `year`, or Monday to Sunday of ISO week
// `number` of ISO week-year `year`. An invalid pair for a period the year does not have.
QPair<QDate, QDate> range(Kind kind, int year, int number);
} // namespace Periods

class PeriodChooser : public QWidget
{
    Q_OBJECT
public:
    using Kind = Periods::Kind;

    // Opens on "月", this month of this year (today from Clock), its range in the pickers.
    explicit PeriodChooser(QWidget *parent = nullptr);

    int year() const { return m_year; }
    Kind kind() const { return m_kind; }
    // The chosen period's number (the month or the ISO week); 0 when none is chosen.
    int number() const;
    // "5月" or "12周" for the chosen period; empty when none is chosen.
    QString periodText() const;
    // The year, "年" and the period text: "2024年5月".
    QString title() const;
    // The two pickers' dates (set by a period, or by hand).
    QDate from() const;
    QDate to() const;

    // "月" or "周" as the operator chooses it: the periods of the year that holds
    // today (the calendar year, or the ISO week-year), today's period chosen and its range set.
    void chooseKind(Kind kind);
    // One period of the year shown, as the operator picks it from the list; false
    // (and nothing changes) for a number the list does not hold.
    bool choosePeriod(int number);
    // Another year (for windows that offer one; the year is read-only otherwise):
    // its periods up to today, the last one chosen. Nothing changes for a year
    // with no period begun by today.
    bool setYear(int year);
    // Lets the operator type the year in the year field.
    void setYearEditable(bool editable);
    // The pickers set by hand (no period changes).
    void setRange(const QDate &from, const QDate &to);

    // The parts a window lays out around or a test reaches.
    QLineEdit *yearEdit() const { return m_yearEdit; }
    QComboBox *kindCombo() const { return m_kindCombo; }
    QComboBox *periodCombo() const { return m_periodCombo; }
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }

signals:
    // A period was chosen (by kind, list or year): the pickers hold its range.
    void periodChosen();
    // Either picker changed, by a period or by hand.
    void rangeChanged(const QDate &from, const QDate &to);

private:
    void fill(Kind kind, int year, int chosen);
    void applyChosen();

    Kind m_kind = Kind::Month;
    int m_year = 0;
    QLineEdit *m_yearEdit = nullptr;
    QComboBox *m_kindCombo = nullptr;
    QComboBox *m_periodCombo = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    bool m_filling = false;
};
