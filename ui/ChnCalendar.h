#pragma once
#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class TFRM_Date;

// One-line date edit: boxes for year, month and day, then the date's zodiac
// year and lunar month and day, and a drop-down button that opens a month
// sheet (TFRM_Date) with the lunar day, festival or solar term of each day.
//
// A date typed into the boxes is committed as soon as the three boxes form a
// valid date of the years 1901 to 2050 (at midnight, as a picked day is);
// while they do not, the date held before the typing stands, and when the
// focus leaves the control the boxes show that date again. Opening the month
// sheet repairs what the boxes show but changes the date only when a day is
// picked. The boxes are as wide as the control's font needs for their digits.
class TChnCalendar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QDateTime DateTime READ DateTime WRITE setDateTime NOTIFY DateTimeChanged)
    Q_PROPERTY(QColor FrameColor READ FrameColor WRITE setFrameColor)
    Q_PROPERTY(QColor CnDateColor READ CnDateColor WRITE setCnDateColor)
    Q_PROPERTY(QColor ButtonColor READ ButtonColor WRITE setButtonColor)
    Q_PROPERTY(QPixmap BackPicture READ BackPicture WRITE setBackPicture)
    Q_PROPERTY(int AlphaBlend READ AlphaBlend WRITE setAlphaBlend)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE setCtl3D)

public:
    explicit TChnCalendar(QWidget *parent = nullptr);
    ~TChnCalendar() override;

    QDateTime DateTime() const { return m_dateTime; }
    // An invalid value names no date and is ignored.
    void setDateTime(const QDateTime &value);

    QColor FrameColor() const { return m_frameColor; }
    void setFrameColor(const QColor &c);
    QColor CnDateColor() const { return m_cnDateColor; }
    void setCnDateColor(const QColor &c);
    QColor ButtonColor() const { return m_buttonColor; }
    void setButtonColor(const QColor &c);
    QPixmap BackPicture() const { return m_backPicture; }
    void setBackPicture(const QPixmap &p) { m_backPicture = p; }
    int AlphaBlend() const { return m_alphaBlend; }
    void setAlphaBlend(int percent) { m_alphaBlend = qBound(0, percent, 100); }
    QColor Color() const;
    void setColor(const QColor &c);
    bool Ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool on);

    // The parts a caller or a test reaches.
    QLineEdit *yearEdit() const { return m_year; }
    QLineEdit *monthEdit() const { return m_month; }
    QLineEdit *dayEdit() const { return m_day; }
    QString lunarText() const { return m_lunarText; }
    QRect buttonRect() const { return m_buttonRect; }
    bool isButtonDown() const { return m_buttonDown; }
    TFRM_Date *monthSheet() const { return m_sheet; }

    // Opens the month sheet as a press on the drop-down button does.
    void dropDown();

    // Where the parts lie in this font: the three boxes (their y is set when
    // placed), the x of the two dashes and of the lunar text.
    struct Layout
    {
        QRect year, month, day;
        int dash1 = 0, dash2 = 0, lunar = 0, boxHeight = 0;
    };
    Layout layout() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void DateTimeChanged(const QDateTime &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TFRM_Date;
    void sheetClosed();
    void sheetSawPointer(const QPoint &global, bool released);
    void writeBoxes();
    void updateLunarText();
    void commitTypedDate();
    void settle();
    void placeBoxes();
    void setButtonDown(bool down);
    QRect computeButtonRect() const;

    QDateTime m_dateTime;
    QDateTime m_settled; // the value before the current typing
    QColor m_frameColor = Qt::black;
    QColor m_cnDateColor;
    QColor m_buttonColor;
    QPixmap m_backPicture;
    int m_alphaBlend = 50;
    bool m_ctl3D = true;

    QLineEdit *m_year = nullptr;
    QLineEdit *m_month = nullptr;
    QLineEdit *m_day = nullptr;
    QString m_lunarText;
    QRect m_buttonRect;
    bool m_buttonDown = false;
    QPointer<TFRM_Date> m_sheet;
};
