#pragma once
#include <QDate>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class TChnCalendar;

// The month sheet of TChnCalendar: a borderless pop-up with one month, the
// lunar day, festival or solar term under each day number, spinners for the
// year and the month, and "今天". Picking a day sets the opening control's
// date and closes the sheet; a click elsewhere closes it too. Closing only
// hides it: the sheet lives as long as its control.
class TFRM_Date : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCells = 37;
    static constexpr int kDesignWidth = 313;
    static constexpr int kDesignHeight = 274;

    explicit TFRM_Date(TChnCalendar *caller);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    // The control the sheet answers to.
    TChnCalendar *caller() const { return m_caller; }

    // Shows the sheet below `anchor` (global rectangle of the control), or
    // above it when there is more room there, kept within `workArea`.
    void popUpAt(const QRect &anchor, const QRect &workArea);
    static QRect placement(const QRect &anchor, const QRect &workArea, const QSize &size);

    // The parts a test reaches.
    QLabel *dayNumber(int cell) const { return m_numbers[cell]; }
    QLabel *dayText(int cell) const { return m_texts[cell]; }
    int selectedCell() const { return m_selectedCell; }
    int cellOfDay(int day) const { return m_firstColumn + day - 1; }
    QLabel *monthLabel() const { return m_monthLabel; }
    QLabel *yearLabel() const { return m_yearLabel; }
    QSpinBox *yearSpin() const { return m_yearSpin; }
    QSpinBox *monthSpin() const { return m_monthSpin; }
    QPushButton *todayButton() const { return m_today; }
    QLabel *weekdayLabel(int row, int column) const { return m_weekdays[row][column]; }
    QLabel *zodiacLabel() const { return m_zodiac; }
    QLabel *constellationLabel() const { return m_constellation; }
    QLabel *bigYearLabel() const { return m_bigYear; }
    QLabel *bigMonthLabel() const { return m_bigMonth; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillMonth();
    void takeDateIntoSpinners();
    void showDay(int year, int month, int day);
    void pickCell(int cell);
    int cellAt(QObject *label) const;
    QRect cellRect(int cell) const;

    QPointer<TChnCalendar> m_caller;
    QDate m_date;
    int m_firstColumn = 0;
    int m_selectedCell = -1;

    QLabel *m_monthLabel = nullptr;
    QLabel *m_yearLabel = nullptr;
    QSpinBox *m_yearSpin = nullptr;
    QSpinBox *m_monthSpin = nullptr;
    QPushButton *m_today = nullptr;
    QLabel *m_weekdays[2][7] = {};
    QLabel *m_numbers[kCells] = {};
    QLabel *m_texts[kCells] = {};
    QLabel *m_bigYear = nullptr;
    QLabel *m_bigMonth = nullptr;
    QLabel *m_zodiac = nullptr;
    QLabel *m_constellation = nullptr;
};
