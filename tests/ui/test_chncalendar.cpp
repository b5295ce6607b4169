/*
 * Drives the date control TChnCalendar and its pop-up month sheet TFRM_Date with simulated keys,
 * mouse and focus changes, and compares texts, geometry, colours and stored dates with known
 * results. The data runs two ways: text typed in the year, month and day boxes is committed as
 * soon as it forms a date, while the sheet works on a date of its own and hands it over when a day
 * is picked. The cases share one piece of state, the clock pinned to 1 January 2020, 10:30, on
 * which every default and fallback here depends. Cases that need focus or an open sheet must first
 * put a Host window on the screen.
 */
#include "ui/ChnCalendar.h"
#include "ui/DateWin.h"
#include "core/Clock.h"
#include "core/Text.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

// A window holding the date edit and one other field to move the focus to.
struct Host {
    // Owns both fields below through Qt's parent-child rule, so a Host on the stack removes them
    // with itself and nothing deletes the pointers.
    QWidget window;
    TChnCalendar *cal;
    QLineEdit *other;
    Host()
    {
        // The calendar must be created before the other field: Qt's default Tab order follows
        // creation, and the focus test expects Tab to go from the day box to the other field.
        cal = new TChnCalendar(&window);
        cal->move(10, 10);
        other = new QLineEdit(&window);
        other->setGeometry(10, 40, 100, 20);
        window.resize(320, 80);
    }
    // Returns false when the window does not become active in time. Callers wrap it in QVERIFY,
    // because keyboard focus is given only in an active window and later checks would otherwise
    // fail for an unrelated reason.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// Qt Test finds the private slots through the meta-object and runs them as cases. A slot ending in
// _data fills the table for the slot of the same name, which then runs once per row; init and
// cleanup are not cases but run around each of those runs.
class TestChnCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void settingTheDate_data();
    void settingTheDate();
    void settingTheSameDateDoesNothing();
    void digitsAreDrawnWhole_data();
    void digitsAreDrawnWhole();
    void boxesRecentreOnResize();
    void typedDateIsCommitted_data();
    void typedDateIsCommitted();
    void typedDateAcrossBoxes();
    void oneDigitBoxesKeepEvenGaps();
    void leavingWithAnInvalidDateShowsTheStoredOne();
    void keyboardFocusGoesToTheBoxes();
    void buttonDrawnPressedWhileHeld_data();
    void buttonDrawnPressedWhileHeld();
    void openingRepairsTheBoxes_data();
    void openingRepairsTheBoxes();
    void sheetShowsTheMonth_data();
    void sheetShowsTheMonth();
    void sheetLayoutOfTheMonth();
    void monthStartingOnSaturdayUsesSixRows();
    void pickingADaySetsTheDate();
    void pressMovesTheHighlight();
    void spinnersShowAndHide();
    void yearSpinnerKeepsTheDayWithinTheMonth();
    void monthSpinnerKeepsTheDayWithinTheMonth();
    void todayButton();
    void clickElsewhereClosesTheSheet();
    void placement_data();
    void placement();
    void opensAboveNearTheBottomOfTheScreen();
    void backPictureHidesTheLargeFigures();
    void buttonLook_data();
    void buttonLook();
};

// Runs before each case and each data row, so that "today" is a known Wednesday. The control must
// be built after this, since it takes its first date from the clock.
void TestChnCalendar::init() { Clock::setFixed(QDateTime(QDate(2020, 1, 1), QTime(10, 30))); }

// The clean-up stands here and not at the end of each case because a failing QVERIFY or QCOMPARE
// returns at once, and this slot still runs then.
void TestChnCalendar::cleanup()
{
    Clock::setFixed(QDateTime());
    // A pop-up left open would go on receiving the mouse input meant for the next case.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void TestChnCalendar::construction()
{
    // No parent and no show: the texts, sizes and rectangles below have to be right from the
    // constructor alone, before any event is handled.
    TChnCalendar cal;
    // The designed size at least, and what the font needs.
    QVERIFY(cal.width() >= 186 && cal.height() >= 21);
    QVERIFY(cal.width() >= cal.sizeHint().width() && cal.height() >= cal.sizeHint().height());
    // The time of day is kept from the clock here. A typed or picked date is stored with midnight
    // instead, as the later cases show.
    QCOMPARE(cal.DateTime(), QDateTime(QDate(2020, 1, 1), QTime(10, 30)));
    for (QLineEdit *box : {cal.yearEdit(), cal.monthEdit(), cal.dayEdit()})
        QVERIFY(!box->hasFrame());
    QCOMPARE(cal.yearEdit()->text(), QStringLiteral("2020"));
    QCOMPARE(cal.monthEdit()->text(), QStringLiteral("1"));
    QCOMPARE(cal.dayEdit()->text(), QStringLiteral("1"));
    // The lunar year changes only on 25 January 2020, so on 1 January the text still names the pig
    // year and its twelfth month.
    QCOMPARE(cal.lunarText(), QStringLiteral("亥猪腊月初七"));
    QCOMPARE(cal.FrameColor(), QColor(Qt::black));
    QCOMPARE(cal.CnDateColor(), QColor(0, 0x80, 0));
    QCOMPARE(cal.ButtonColor(), QColor(0x80, 0, 0x80));
    QCOMPARE(cal.AlphaBlend(), 50);
    QVERIFY(cal.BackPicture().isNull());
    QVERIFY(cal.Ctl3D());
    // The control accepts Tab focus although Tab never rests on it: the focus is passed on to its
    // boxes, which the focus case walks through.
    QVERIFY(cal.focusPolicy() & Qt::TabFocus);
    QVERIFY(cal.monthSheet());
    QVERIFY(!cal.monthSheet()->isVisible());
    // A QRect made from two points includes both corners. At a width of 186 the button covers
    // columns 166 to 183, which is 18 pixels, and at a height of 21 it covers rows 3 to 18.
    QCOMPARE(cal.buttonRect(), QRect(QPoint(cal.width() - 20, 3), QPoint(cal.width() - 3, cal.height() - 3)));
}

// Every digit is drawn whole: each box is wide enough for its widest number
// in the control's font (a line edit keeps two pixels on either side and one
// for the cursor, and scrolls what does not fit), and the dashes and the
// lunar text sit between the boxes, never over them.
void TestChnCalendar::digitsAreDrawnWhole_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("family");
    // A size of 0 and an empty family mean that the test leaves the control's own font alone.
    QTest::newRow("default font") << 0 << QString();
    QTest::newRow("12 px") << 12 << QString();
    QTest::newRow("16 px") << 16 << QString();
    QTest::newRow("22 px CJK serif") << 22 << QStringLiteral("Noto Serif CJK SC");
}

void TestChnCalendar::digitsAreDrawnWhole()
{
    QFETCH(int, pixelSize);
    QFETCH(QString, family);
    Host host;
    if (pixelSize > 0) {
        QFont f = host.cal->font();
        f.setPixelSize(pixelSize);
        if (!family.isEmpty())
            f.setFamily(family);
        host.cal->setFont(f);
        // A larger font needs a larger control, so the size hint is read after setFont and applied
        // before the layout is measured.
        host.cal->resize(host.cal->sizeHint());
    }
    // The control starts at 10, 10, so this leaves a margin on its right and below it, and no part
    // of it is cut off by the window.
    host.window.resize(host.cal->width() + 40, host.cal->height() + 60);
    QVERIFY(host.show());
    // A date with two digits in both month and day, so that every box holds as many digits as it
    // ever needs.
    host.cal->setDateTime(QDateTime(QDate(2048, 12, 28), QTime(0, 0)));
    const QFontMetrics fm(host.cal->font());
    const int dash = fm.horizontalAdvance(QLatin1Char('-'));
    // Must be read after the date is set, because the dashes move with the number of digits in the
    // month and day.
    const TChnCalendar::Layout l = host.cal->layout();
    for (QLineEdit *box : {host.cal->yearEdit(), host.cal->monthEdit(), host.cal->dayEdit()}) {
        // The month box is measured with "28" and not with its own "12", as the figure 1 can be
        // narrower than others and would hide a box that is too small.
        const QString widest = box == host.cal->yearEdit() ? QStringLiteral("2048") : QStringLiteral("28");
        // Margins and cursor take 2 + 2 + 1 = 5 pixels, so 6 asks for one pixel to spare.
        QVERIFY2(box->width() >= QFontMetrics(box->font()).horizontalAdvance(widest) + 6,
                 qPrintable(QStringLiteral("%1: %2 wide, %3 px font, box font %4 px").arg(box->objectName()).arg(box->width())
                                .arg(host.cal->font().pixelSize()).arg(box->font().pixelSize())));
        QVERIFY(box->height() >= QFontMetrics(box->font()).height());
        // QRect::bottom() is the last row inside the box, y + height - 1, hence the strict
        // comparison with the control's height.
        QVERIFY(box->y() >= 0 && box->geometry().bottom() < host.cal->height());
        // Nothing scrolled out of sight: the cursor at the end of the text
        // stands where the text ends, within the box.
        box->setCursorPosition(box->text().size());
        QVERIFY(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().right() <= box->width());
        // In a scrolled box the cursor would stand further left than the full width of the text,
        // so this lower bound catches scrolling that the check on the right edge would miss.
        QVERIFY(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x()
                >= QFontMetrics(box->font()).horizontalAdvance(box->text()));
    }
    // From here the checks follow the drawing order from left to right: year, dash, month, dash,
    // day, lunar text, button. Each item must end before the next one begins.
    QVERIFY(host.cal->yearEdit()->geometry().right() < l.dash1);
    QVERIFY(l.dash1 + dash < host.cal->monthEdit()->x());
    QVERIFY(host.cal->monthEdit()->geometry().right() < l.dash2);
    QVERIFY(l.dash2 + dash < host.cal->dayEdit()->x());
    QVERIFY(host.cal->dayEdit()->geometry().right() < l.lunar);
    QVERIFY(l.lunar + fm.horizontalAdvance(host.cal->lunarText()) < host.cal->buttonRect().left());
}

void TestChnCalendar::settingTheDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("lunar");
    // A leap month is written with its mark and number but without the word for month, so the text
    // keeps the same length as for an ordinary month.
    QTest::newRow("leap month") << QDate(2020, 5, 23) << "2020" << "5" << "23" << "子鼠闰四初一";
    QTest::newRow("after new year") << QDate(2020, 1, 25) << "2020" << "1" << "25" << "子鼠正月初一";
    QTest::newRow("eve") << QDate(2020, 1, 24) << "2020" << "1" << "24" << "亥猪腊月三十";
    // The first day of 1901 still belongs to the lunar year that began in 1900, so the lunar
    // calculation has to reach back before the first Gregorian year offered.
    QTest::newRow("first day of the range") << QDate(1901, 1, 1) << "1901" << "1" << "1" << "子鼠冬月十一";
    QTest::newRow("two-digit month and day") << QDate(1945, 12, 31) << "1945" << "12" << "31" << "酉鸡冬月廿七";
    // Setting a date in code accepts years that typing refuses. Outside the lunar range the text
    // shrinks to the year's sign, with no month or day.
    QTest::newRow("outside the lunar range") << QDate(1850, 3, 4) << "1850" << "3" << "4" << "戌狗";
}

void TestChnCalendar::settingTheDate()
{
    QFETCH(QDate, date);
    TChnCalendar cal;
    // Attached after construction, so the count covers the one call below. None of the rows is the
    // pinned date, hence exactly one signal; filling the three boxes must not add more.
    QSignalSpy changed(&cal, &TChnCalendar::DateTimeChanged);
    cal.setDateTime(QDateTime(date, QTime(0, 0)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(cal.DateTime().date(), date);
    QTEST(cal.yearEdit()->text(), "year");
    QTEST(cal.monthEdit()->text(), "month");
    QTEST(cal.dayEdit()->text(), "day");
    QTEST(cal.lunarText(), "lunar");
}

void TestChnCalendar::settingTheSameDateDoesNothing()
{
    TChnCalendar cal;
    QSignalSpy changed(&cal, &TChnCalendar::DateTimeChanged);
    // The odd text serves as a marker: if setDateTime rewrote the boxes for an unchanged date,
    // "abc" would be gone.
    cal.yearEdit()->setText(QStringLiteral("abc")); // not through typing: nothing committed
    cal.setDateTime(cal.DateTime());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(cal.yearEdit()->text(), QStringLiteral("abc"));
    // An invalid QDateTime is ignored and does not clear the control, so the control goes on
    // holding a valid date.
    cal.setDateTime(QDateTime()); // names no date
    QCOMPARE(changed.count(), 0);
    QCOMPARE(cal.DateTime(), QDateTime(QDate(2020, 1, 1), QTime(10, 30)));
}

void TestChnCalendar::boxesRecentreOnResize()
{
    Host host;
    QVERIFY(host.show());
    host.cal->resize(host.cal->width() + 14, 41);
    for (QLineEdit *box : {host.cal->yearEdit(), host.cal->monthEdit(), host.cal->dayEdit()}) {
        // Subtracting a further 1 turns the inclusive bottom row into a count of free rows. A box
        // 16 high in 41 leaves 25 rows, split 12 and 13, which is why a difference of one pixel is
        // allowed.
        const int above = box->y(), below = 41 - box->geometry().bottom() - 1;
        QVERIFY2(qAbs(above - below) <= 1, qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
    }
    QCOMPARE(host.cal->buttonRect().right(), host.cal->width() - 3);
    // The button follows the new height: 41 - 3 = 38.
    QCOMPARE(host.cal->buttonRect().bottom(), 38);
}

void TestChnCalendar::typedDateIsCommitted_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored"); // invalid: unchanged
    QTest::newRow("year") << "year" << "1945" << QDate(1945, 1, 1);
    QTest::newRow("month") << "month" << "12" << QDate(2020, 12, 1);
    QTest::newRow("day") << "day" << "31" << QDate(2020, 1, 31);
    // 1901 and 2050 are the first and last years that can be typed; the rows for 1900 and 2051
    // test the values just outside.
    QTest::newRow("first year") << "year" << "1901" << QDate(1901, 1, 1);
    QTest::newRow("last year") << "year" << "2050" << QDate(2050, 1, 1);
    QTest::newRow("day 32") << "day" << "32" << QDate();
    QTest::newRow("month 13") << "month" << "13" << QDate();
    QTest::newRow("month 0") << "month" << "0" << QDate();
    QTest::newRow("year before the range") << "year" << "1900" << QDate();
    QTest::newRow("year after the range") << "year" << "2051" << QDate();
    QTest::newRow("letters") << "year" << "abc" << QDate();
    // These characters are digits in Unicode, yet they form no year here, so the stored date must
    // stay as it was.
    QTest::newRow("full-width digits") << "year" << QStringLiteral("１９４５") << QDate();
    QTest::newRow("emptied") << "day" << "" << QDate();
}

void TestChnCalendar::typedDateIsCommitted()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    Host host;
    // The boxes are looked up by object name, so the names "year", "month" and "day" are part of
    // what this test relies on.
    QLineEdit *edit = host.cal->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    const QDateTime before = host.cal->DateTime();
    QSignalSpy changed(host.cal, &TChnCalendar::DateTimeChanged);
    edit->selectAll();
    // Emptying the box is a step of its own because for the "emptied" row there is nothing more to
    // type, and the empty text itself is what gets tested.
    QTest::keyClick(edit, Qt::Key_Delete);
    // Text arrives as key presses, or (full-width digits) from an input method.
    bool ascii = true;
    for (QChar c : typed)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(edit, typed);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(edit, &commit);
    }
    QCOMPARE(edit->text(), typed); // the box keeps what was typed
    if (stored.isValid()) {
        // A typed date is stored with midnight, so the 10:30 of the pinned clock does not survive
        // the commit.
        QCOMPARE(host.cal->DateTime(), QDateTime(stored, QTime(0, 0)));
        // At least one and not exactly one, since each key is judged by itself: "31" passes
        // through "3", which is a date too. The last signal must carry the final date.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(changed.last().first().toDateTime(), host.cal->DateTime());
    } else {
        // Keys on the way may have formed a date ("3" of "32"); the final
        // text forms none, and the date held before the typing stands.
        QCOMPARE(host.cal->DateTime(), before);
        if (!changed.isEmpty())
            QCOMPARE(changed.last().first().toDateTime(), before);
    }
}

void TestChnCalendar::typedDateAcrossBoxes()
{
    Host host;
    host.cal->setDateTime(QDateTime(QDate(2020, 2, 29), QTime(0, 0)));
    // 29 February 2021 does not exist: nothing is stored until the day fits.
    host.cal->yearEdit()->selectAll();
    // The year box keeps 2021 although the whole does not form a date. The typed year waits there
    // and is used when the day is corrected.
    QTest::keyClicks(host.cal->yearEdit(), QStringLiteral("2021"));
    QCOMPARE(host.cal->DateTime().date(), QDate(2020, 2, 29));
    host.cal->dayEdit()->selectAll();
    QTest::keyClicks(host.cal->dayEdit(), QStringLiteral("28"));
    // The commit reads all three boxes together, so changing only the day also brings in the
    // waiting year: 2021, 2, 28.
    QCOMPARE(host.cal->DateTime().date(), QDate(2021, 2, 28));
    QCOMPARE(host.cal->lunarText(), QStringLiteral("丑牛正月十七"));
    host.cal->monthEdit()->selectAll();
    // After "0" there is no valid month, and after "05" there is. The box keeps the leading zero,
    // so a commit must not rewrite the text while it is being typed.
    QTest::keyClicks(host.cal->monthEdit(), QStringLiteral("05"));
    QCOMPARE(host.cal->DateTime().date(), QDate(2021, 5, 28));
    QCOMPARE(host.cal->monthEdit()->text(), QStringLiteral("05"));
}

// A one-digit month or day leaves no blank before the next dash, and a
// second digit typed is shown whole; the lunar text keeps its place.
void TestChnCalendar::oneDigitBoxesKeepEvenGaps()
{
    Host host;
    QVERIFY(host.show());
    host.cal->setDateTime(QDateTime(QDate(1938, 6, 15), QTime(0, 0)));
    QLineEdit *month = host.cal->monthEdit();
    QLineEdit *day = host.cal->dayEdit();
    // A copy by value, kept from before the typing so that it can be compared with the layout
    // afterwards.
    const TChnCalendar::Layout one = host.cal->layout();
    // The gap from the year's digits to its dash equals the gap from the month's digit to its dash.
    auto textEnd = [](QLineEdit *box) {
        // With the cursor at the end of the text, its rectangle marks where the digits stop. That
        // is in box coordinates, and adding the box's x gives a position comparable with the
        // dashes.
        box->setCursorPosition(box->text().size());
        return box->x() + box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    // One pixel of tolerance covers rounding in the two measured text ends.
    QVERIFY(qAbs((one.dash2 - textEnd(month)) - (one.dash1 - textEnd(host.cal->yearEdit()))) <= 1);
    month->selectAll();
    QTest::keyClicks(month, QStringLiteral("12"));
    QCOMPARE(host.cal->DateTime().date(), QDate(1938, 12, 15));
    const TChnCalendar::Layout two = host.cal->layout();
    // The second digit pushes the second dash to the right, while the lunar text stays put so that
    // it does not jump during typing.
    QVERIFY(two.dash2 > one.dash2);
    QCOMPARE(two.lunar, one.lunar);
    month->setCursorPosition(2);
    QVERIFY(month->inputMethodQuery(Qt::ImCursorRectangle).toRect().right() <= month->width());
    QVERIFY(day->x() > two.dash2);
}

void TestChnCalendar::leavingWithAnInvalidDateShowsTheStoredOne()
{
    Host host;
    QVERIFY(host.show());
    host.cal->setDateTime(QDateTime(QDate(2020, 4, 30), QTime(0, 0)));
    // The box must really have the focus, because the stored date is put back by the focus leaving
    // the control, not by the typing.
    host.cal->dayEdit()->setFocus();
    QTRY_VERIFY(host.cal->dayEdit()->hasFocus());
    host.cal->dayEdit()->selectAll();
    // The key "3" alone names 3 April, a real date, and "31" names none in April. The check on 30
    // April shows that a date passed on the way does not remain stored.
    QTest::keyClicks(host.cal->dayEdit(), QStringLiteral("31"));
    QCOMPARE(host.cal->DateTime().date(), QDate(2020, 4, 30));
    // Moving within the control keeps what was typed.
    host.cal->monthEdit()->setFocus();
    // Gives delayed work a chance to run; without the wait, a box that is wrongly reset a moment
    // later would go unnoticed.
    QTest::qWait(20);
    QCOMPARE(host.cal->dayEdit()->text(), QStringLiteral("31"));
    // Leaving it shows the stored date again.
    host.other->setFocus();
    // Retries, as the boxes may be refilled only after the focus change has been handled.
    QTRY_COMPARE(host.cal->dayEdit()->text(), QStringLiteral("30"));
    QCOMPARE(host.cal->monthEdit()->text(), QStringLiteral("4"));
}

void TestChnCalendar::keyboardFocusGoesToTheBoxes()
{
    Host host;
    QVERIFY(host.show());
    host.other->setFocus();
    QTRY_VERIFY(host.other->hasFocus());
    // Tab walks year, month, day and out again, with no stop on the control itself.
    const QList<QWidget *> chain = {host.cal->yearEdit(), host.cal->monthEdit(),
                                    host.cal->dayEdit(), host.other};
    // Each Tab goes to whichever widget has the focus at that moment, so a stop on the control
    // itself would show up as the wrong next widget.
    for (QWidget *next : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(host.other, Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), host.cal->dayEdit());

    // Tabbed into from the field before, the keys typed reach the year box.
    host.other->setFocus();
    QTest::keyClick(host.other, Qt::Key_Tab);
    // Nothing is selected by hand here: a line edit entered by Tab selects its text, so the digits
    // replace "2020" and do not add to it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1945"));
    QCOMPARE(host.cal->yearEdit()->text(), QStringLiteral("1945"));
    QCOMPARE(host.cal->DateTime().date(), QDate(1945, 1, 1));

    // A click on the lunar text puts the cursor in the year box as well.
    host.other->setFocus();
    QTest::mouseClick(host.cal, Qt::LeftButton, {}, QPoint(120, 10));
    QTRY_COMPARE(QApplication::focusWidget(), host.cal->yearEdit());
}

void TestChnCalendar::buttonDrawnPressedWhileHeld_data()
{
    // Where the pointer goes after the press that opens the sheet, and whether
    // the mouse button then comes up there (in the control's coordinates).
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("release");
    QTest::addColumn<bool>("down");
    // A marker, since the button's place is not known until a control exists; the test replaces it
    // with the real centre.
    const QPoint button(-1, -1); // the centre of the button
    QTest::newRow("held over the button") << button << false << true;
    // The button comes up when the mouse is released over it or the pointer is dragged off the
    // control. A release elsewhere on the control leaves it drawn down, as the sheet is still
    // open.
    QTest::newRow("released over the button") << button << true << false;
    QTest::newRow("moved within the control") << QPoint(100, 10) << false << true;
    QTest::newRow("released elsewhere on the control") << QPoint(100, 10) << true << true;
    QTest::newRow("moved out of the control") << QPoint(100, 60) << false << false;
}

void TestChnCalendar::buttonDrawnPressedWhileHeld()
{
    QFETCH(QPoint, to);
    QFETCH(bool, release);
    Host host;
    host.window.resize(220, 400); // room below the control for the pointer
    QVERIFY(host.show());
    // Read after the window is shown, when the control has its final size.
    const QPoint button = host.cal->buttonRect().center();
    if (to == QPoint(-1, -1))
        to = button;
    // Through the window, as the platform delivers it: the open sheet holds the mouse.
    QWindow *window = host.window.windowHandle();
    // Events sent to the window use its coordinates, so the control's points are converted with
    // mapTo. The native window handle is available because the host has been shown.
    QTest::mousePress(window, Qt::LeftButton, {}, host.cal->mapTo(&host.window, button));
    TFRM_Date *sheet = host.cal->monthSheet();
    QTRY_VERIFY(sheet->isVisible());
    QVERIFY(host.cal->isButtonDown());
    const QPoint at = host.cal->mapTo(&host.window, to);
    QTest::mouseMove(window, at);
    if (release)
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    QTEST(host.cal->isButtonDown(), "down");
    // Only the rows with a release demand an open sheet; for the others the condition holds either
    // way.
    QVERIFY(sheet->isVisible() || !release); // a release over the control keeps it open
}

void TestChnCalendar::openingRepairsTheBoxes_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QDate>("shown");
    // Today is 1 January 2020.
    QTest::newRow("year abc") << "abc" << "3" << "5" << QDate(2020, 3, 5);
    QTest::newRow("year before 1901") << "1900" << "3" << "5" << QDate(2020, 3, 5);
    QTest::newRow("year after 2050") << "2051" << "3" << "5" << QDate(2020, 3, 5);
    // An unusable month falls back to today's, which is January.
    QTest::newRow("month 13") << "2019" << "13" << "5" << QDate(2019, 1, 5);
    QTest::newRow("month x") << "2019" << "x" << "5" << QDate(2019, 1, 5);
    QTest::newRow("day 31 of a 30-day month") << "2019" << "4" << "31" << QDate(2019, 4, 30);
    QTest::newRow("day x: length of this month") << "2019" << "3" << "x" << QDate(2019, 3, 31);
    // The unreadable day becomes 31 and is then cut to the length of the month shown, 28 in
    // February 2019. Numbers too large are cut in the same way, and numbers below 1 become 1.
    QTest::newRow("day x, clipped") << "2019" << "2" << "x" << QDate(2019, 2, 28);
    QTest::newRow("day 0") << "2019" << "2" << "0" << QDate(2019, 2, 1);
    QTest::newRow("day -3") << "2019" << "2" << "-3" << QDate(2019, 2, 1);
    QTest::newRow("29 February of a leap year") << "2024" << "2" << "29" << QDate(2024, 2, 29);
}

void TestChnCalendar::openingRepairsTheBoxes()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QDate, shown);
    Host host;
    QVERIFY(host.show());
    // setText does not count as typing, so the bad values stay in the boxes, uncommitted, until
    // the sheet is opened and has to make a date of them.
    host.cal->yearEdit()->setText(year);
    host.cal->monthEdit()->setText(month);
    host.cal->dayEdit()->setText(day);
    QTest::mousePress(host.cal, Qt::LeftButton, {}, host.cal->buttonRect().center());
    TFRM_Date *sheet = host.cal->monthSheet();
    QTRY_VERIFY(sheet->isVisible());
    QVERIFY(host.cal->isButtonDown());
    // Released over the button: drawn released, the sheet stays open.
    QTest::mouseRelease(host.cal, Qt::LeftButton, {}, host.cal->buttonRect().center());
    QVERIFY(!host.cal->isButtonDown());
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->date(), shown);
    // The repaired values are written back to the boxes, so the boxes and the sheet agree while it
    // is open.
    QCOMPARE(host.cal->yearEdit()->text(), QString::number(shown.year()));
    QCOMPARE(host.cal->monthEdit()->text(), QString::number(shown.month()));
    QCOMPARE(host.cal->dayEdit()->text(), QString::number(shown.day()));
    // Opening the sheet does not change the control's date; only a picked day does.
    QCOMPARE(host.cal->DateTime(), QDateTime(QDate(2020, 1, 1), QTime(10, 30)));
    QCOMPARE(sheet->yearSpin()->value(), shown.year());
    QCOMPARE(sheet->monthSpin()->value(), shown.month());
    sheet->close();
    QVERIFY(!sheet->isVisible());
    // Closed without a pick: the boxes show the date the control holds.
    QCOMPARE(host.cal->DateTime(), QDateTime(QDate(2020, 1, 1), QTime(10, 30)));
    QCOMPARE(host.cal->yearEdit()->text(), QStringLiteral("2020"));
    QCOMPARE(host.cal->monthEdit()->text(), QStringLiteral("1"));
    QCOMPARE(host.cal->dayEdit()->text(), QStringLiteral("1"));
}

void TestChnCalendar::sheetShowsTheMonth_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    const QColor lunarDay = delphiColor(0x004000), festival = delphiColor(0x000080FF),
                 term = delphiColor(0x00FF5353), red(Qt::red);
    QTest::newRow("lunar day") << QDate(2020, 1, 3) << "初九" << lunarDay;
    QTest::newRow("Gregorian festival") << QDate(2020, 1, 1) << "元旦节" << festival;
    // The eighth day of the twelfth lunar month, one day after the seventh that the control shows
    // for 1 January.
    QTest::newRow("lunar festival laba") << QDate(2020, 1, 2) << "腊八节" << festival;
    QTest::newRow("solar term") << QDate(2020, 1, 6) << "小寒" << term;
    QTest::newRow("eve") << QDate(2020, 1, 24) << "除夕" << festival;
    // This is also the first day of a lunar month, which would show the month's name if no
    // festival fell on it.
    QTest::newRow("spring festival over month name") << QDate(2020, 1, 25) << "春节" << festival;
    QTest::newRow("first day of a month: its name") << QDate(2020, 2, 23) << "二月" << red;
    QTest::newRow("first day of a leap month") << QDate(2020, 5, 23) << "闰四" << red;
    // Three candidates meet on this day: the summer solstice, the third Sunday in June and the
    // first day of a lunar month. The solar term wins.
    QTest::newRow("term over festival over month name") << QDate(2020, 6, 21) << "夏至" << term;
    // The Mid-Autumn Festival and the National Day fall together in 2020, and the lunar one is
    // shown.
    QTest::newRow("lunar festival over Gregorian") << QDate(2020, 10, 1) << "中秋节" << festival;
    // A festival without a fixed date: the second Sunday in May, which is the 10th in 2020.
    QTest::newRow("mother's day") << QDate(2020, 5, 10) << "母亲节" << festival;
}

void TestChnCalendar::sheetShowsTheMonth()
{
    QFETCH(QDate, date);
    Host host;
    QVERIFY(host.show());
    host.cal->setDateTime(QDateTime(date, QTime(0, 0)));
    host.cal->dropDown();
    TFRM_Date *sheet = host.cal->monthSheet();
    // Checked without waiting, so dropDown must have shown the sheet by the time it returns.
    QVERIFY(sheet->isVisible());
    // The place of a day depends on the weekday on which the month starts, so the cell is asked
    // for and not calculated here.
    const int cell = sheet->cellOfDay(date.day());
    QCOMPARE(sheet->dayNumber(cell)->text(), QString::number(date.day()));
    QTEST(sheet->dayText(cell)->text(), "text");
    QTEST(sheet->dayText(cell)->palette().color(QPalette::WindowText), "color");
    // The colour coding applies to the text below the number; the number itself stays black.
    QCOMPARE(sheet->dayNumber(cell)->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(sheet->selectedCell(), cell);
}

void TestChnCalendar::sheetLayoutOfTheMonth()
{
    Host host;
    QVERIFY(host.show());
    host.cal->dropDown(); // 1 January 2020, a Wednesday
    TFRM_Date *sheet = host.cal->monthSheet();
    QCOMPARE(sheet->size(), QSize(313, 274));
    // Cells count from Sunday as 0, so a month that starts on a Wednesday begins in cell 3.
    QCOMPARE(sheet->cellOfDay(1), 3);
    for (int cell = 0; cell < TFRM_Date::kCells; ++cell) {
        // With 31 days from cell 3 on, cells 3 to 33 are in use. The day is the cell minus 2: cell
        // 3 holds 1 and cell 33 holds 31.
        const bool used = cell >= 3 && cell < 3 + 31;
        QCOMPARE(sheet->dayNumber(cell)->isVisible(), used);
        QCOMPARE(sheet->dayText(cell)->isVisible(), used);
        if (used)
            QCOMPARE(sheet->dayNumber(cell)->text(), QString::number(cell - 2));
    }
    // Cells 42 pixels apart in rows of seven, rows 32 apart.
    QCOMPARE(sheet->dayNumber(4)->x() - sheet->dayNumber(3)->x(), 42);
    QCOMPARE(sheet->dayNumber(10)->y() - sheet->dayNumber(3)->y(), 32);
    QCOMPARE(sheet->dayNumber(10)->x(), sheet->dayNumber(3)->x());
    QCOMPARE(sheet->monthLabel()->text(), QStringLiteral("1"));
    QCOMPARE(sheet->yearLabel()->text(), QStringLiteral("2020"));
    QCOMPARE(sheet->monthLabel()->toolTip(), QStringLiteral("单击改变月份"));
    QCOMPARE(sheet->yearLabel()->toolTip(), QStringLiteral("单击改变年份"));
    QCOMPARE(sheet->todayButton()->text(), QStringLiteral("今天"));
    QCOMPARE(sheet->zodiacLabel()->text(), QStringLiteral("亥猪"));
    QCOMPARE(sheet->constellationLabel()->text(), QStringLiteral("摩羯座"));
    QCOMPARE(sheet->bigYearLabel()->text(), QStringLiteral("2020"));
    QCOMPARE(sheet->bigMonthLabel()->text(), QStringLiteral("1"));
    QVERIFY(sheet->bigYearLabel()->isVisible());
    const QStringList names = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 7; ++c)
            QCOMPARE(sheet->weekdayLabel(row, c)->text(), names.at(c));
    QVERIFY(!sheet->yearSpin()->isVisible());
    QVERIFY(!sheet->monthSpin()->isVisible());
    QCOMPARE(sheet->yearSpin()->minimum(), 1901);
    QCOMPARE(sheet->yearSpin()->maximum(), 2050);

    // March 2026: "妇女节" on the 8th and the other names stay inside their cells.
    sheet->hide();
    host.cal->setDateTime(QDateTime(QDate(2026, 3, 8), QTime(0, 0)));
    host.cal->dropDown();
    QTRY_VERIFY(sheet->isVisible());
    const QLabel *womensDay = sheet->dayText(sheet->cellOfDay(8));
    QCOMPARE(womensDay->text(), QStringLiteral("妇女节"));
    for (int cell = 0; cell < TFRM_Date::kCells; ++cell) {
        const QLabel *t = sheet->dayText(cell);
        if (t->isVisible())
            QVERIFY2(t->fontMetrics().horizontalAdvance(t->text()) <= t->width(), qPrintable(t->text()));
    }
}

void TestChnCalendar::monthStartingOnSaturdayUsesSixRows()
{
    Host host;
    QVERIFY(host.show());
    host.cal->setDateTime(QDateTime(QDate(2020, 8, 1), QTime(0, 0))); // a Saturday
    host.cal->dropDown();
    TFRM_Date *sheet = host.cal->monthSheet();
    // The longest case: starting in cell 6, 31 days end in cell 6 + 30 = 36. That is in the sixth
    // row, five steps of 32 pixels below the first.
    QCOMPARE(sheet->cellOfDay(1), 6);
    QCOMPARE(sheet->cellOfDay(31), 36);
    QVERIFY(sheet->dayNumber(36)->isVisible());
    QCOMPARE(sheet->dayNumber(36)->text(), QStringLiteral("31"));
    QCOMPARE(sheet->dayNumber(36)->y() - sheet->dayNumber(6)->y(), 5 * 32);
}

void TestChnCalendar::pickingADaySetsTheDate()
{
    Host host;
    QVERIFY(host.show());
    QTest::mouseClick(host.cal, Qt::LeftButton, {}, host.cal->buttonRect().center());
    TFRM_Date *sheet = host.cal->monthSheet();
    QTRY_VERIFY(sheet->isVisible());
    // Created after the sheet is open, so the count of 1 belongs to the pick alone.
    QSignalSpy changed(host.cal, &TChnCalendar::DateTimeChanged);
    QLabel *text = sheet->dayText(sheet->cellOfDay(15));
    QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
    QTRY_VERIFY(!sheet->isVisible());
    QCOMPARE(host.cal->DateTime(), QDateTime(QDate(2020, 1, 15), QTime(0, 0)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(host.cal->dayEdit()->text(), QStringLiteral("15"));
    QCOMPARE(host.cal->lunarText(), QStringLiteral("亥猪腊月廿一"));
    QVERIFY(!host.cal->isButtonDown());

    // Again, through the day number of another month.
    host.cal->dropDown();
    // The spinner changes the month even while it is hidden. The cell must be looked up
    // afterwards, as March starts on another weekday than January.
    sheet->monthSpin()->setValue(3);
    QLabel *number = sheet->dayNumber(sheet->cellOfDay(8));
    QTest::mouseClick(number, Qt::LeftButton, {}, number->rect().center());
    QTRY_VERIFY(!sheet->isVisible());
    QCOMPARE(host.cal->DateTime().date(), QDate(2020, 3, 8));
    QCOMPARE(host.cal->monthEdit()->text(), QStringLiteral("3"));
}

void TestChnCalendar::pressMovesTheHighlight()
{
    Host host;
    QVERIFY(host.show());
    host.cal->dropDown();
    TFRM_Date *sheet = host.cal->monthSheet();
    QLabel *number = sheet->dayNumber(sheet->cellOfDay(10));
    // A press only moves the highlight; the pick happens on release, and only inside the cell.
    // That lets the user back out by dragging away.
    QTest::mousePress(number, Qt::LeftButton, {}, number->rect().center());
    QCOMPARE(sheet->selectedCell(), sheet->cellOfDay(10));
    // Released outside the cell: nothing is picked.
    QTest::mouseRelease(number, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(sheet->isVisible());
    QCOMPARE(host.cal->DateTime().date(), QDate(2020, 1, 1));
}

void TestChnCalendar::spinnersShowAndHide()
{
    Host host;
    QVERIFY(host.show());
    host.cal->dropDown();
    TFRM_Date *sheet = host.cal->monthSheet();
    // The two spinners exclude each other: opening one hides the other, and a click on a weekday
    // label hides whichever is open.
    QTest::mouseClick(sheet->monthLabel(), Qt::LeftButton);
    QVERIFY(sheet->monthSpin()->isVisible());
    QVERIFY(!sheet->yearSpin()->isVisible());
    QTest::mouseClick(sheet->yearLabel(), Qt::LeftButton);
    QVERIFY(sheet->yearSpin()->isVisible());
    QVERIFY(!sheet->monthSpin()->isVisible());
    QTest::mouseClick(sheet->weekdayLabel(1, 3), Qt::LeftButton);
    QVERIFY(!sheet->yearSpin()->isVisible());
    QVERIFY(!sheet->monthSpin()->isVisible());
    // The first round closed the year spinner through the second row of weekday labels; this one
    // closes the month spinner through the first row.
    QTest::mouseClick(sheet->monthLabel(), Qt::LeftButton);
    QTest::mouseClick(sheet->weekdayLabel(0, 0), Qt::LeftButton);
    QVERIFY(!sheet->monthSpin()->isVisible());
}

void TestChnCalendar::yearSpinnerKeepsTheDayWithinTheMonth()
{
    Host host;
    QVERIFY(host.show());
    host.cal->setDateTime(QDateTime(QDate(2020, 2, 29), QTime(0, 0)));
    host.cal->dropDown();
    TFRM_Date *sheet = host.cal->monthSheet();
    QTest::mouseClick(sheet->yearLabel(), Qt::LeftButton);
    sheet->yearSpin()->setFocus();
    // One step up leads from 2020 to 2021, where 29 February does not exist, so the day drops to
    // 28.
    QTest::keyClick(sheet->yearSpin(), Qt::Key_Up);
    QCOMPARE(sheet->date(), QDate(2021, 2, 28));
    QCOMPARE(sheet->selectedCell(), sheet->cellOfDay(28));
    QCOMPARE(sheet->yearLabel()->text(), QStringLiteral("2021"));
    QCOMPARE(sheet->zodiacLabel()->text(), QStringLiteral("丑牛"));
    QCOMPARE(sheet->cellOfDay(1), 1); // 1 February 2021 is a Monday
    QVERIFY(sheet->dayNumber(sheet->cellOfDay(28))->isVisible());
    // cellOfDay still answers for a day the month lacks: here 1 + 28 = 29, a cell that must be
    // hidden.
    QVERIFY(!sheet->dayNumber(sheet->cellOfDay(29))->isVisible());
    // The control keeps its date until a day is picked.
    QCOMPARE(host.cal->DateTime().date(), QDate(2020, 2, 29));
}

void TestChnCalendar::monthSpinnerKeepsTheDayWithinTheMonth()
{
    Host host;
    QVERIFY(host.show());
    host.cal->setDateTime(QDateTime(QDate(2020, 1, 31), QTime(0, 0)));
    host.cal->dropDown();
    TFRM_Date *sheet = host.cal->monthSheet();
    sheet->monthSpin()->setValue(2);
    QCOMPARE(sheet->date(), QDate(2020, 2, 29));
    QCOMPARE(sheet->monthLabel()->text(), QStringLiteral("2"));
    QCOMPARE(sheet->constellationLabel()->text(), QStringLiteral("双鱼座"));
    // The day cut to 29 for February is not raised again in April, although the sheet started from
    // the 31st. Each change works from the sheet's current date.
    sheet->monthSpin()->setValue(4);
    QCOMPARE(sheet->date(), QDate(2020, 4, 29));
}

void TestChnCalendar::todayButton()
{
    Host host;
    QVERIFY(host.show());
    host.cal->setDateTime(QDateTime(QDate(1988, 7, 9), QTime(0, 0)));
    host.cal->dropDown();
    TFRM_Date *sheet = host.cal->monthSheet();
    QCOMPARE(sheet->date(), QDate(1988, 7, 9));
    // The button moves the sheet to the pinned date, with its spinners and labels, but is not a
    // pick, so the sheet stays open.
    QTest::mouseClick(sheet->todayButton(), Qt::LeftButton);
    QCOMPARE(sheet->date(), QDate(2020, 1, 1));
    QCOMPARE(sheet->yearSpin()->value(), 2020);
    QCOMPARE(sheet->monthSpin()->value(), 1);
    QCOMPARE(sheet->yearLabel()->text(), QStringLiteral("2020"));
    QCOMPARE(sheet->selectedCell(), sheet->cellOfDay(1));
    QVERIFY(sheet->isVisible());
}

void TestChnCalendar::clickElsewhereClosesTheSheet()
{
    Host host;
    QVERIFY(host.show());
    QTest::mouseClick(host.cal, Qt::LeftButton, {}, host.cal->buttonRect().center());
    TFRM_Date *sheet = host.cal->monthSheet();
    QTRY_VERIFY(sheet->isVisible());
    // A press outside the sheet (here on the control's lunar text) closes it.
    QVERIFY(!sheet->geometry().contains(host.cal->mapToGlobal(QPoint(100, 10))));
    // Through the window, as the platform delivers it, so the pop-up sees it.
    QTest::mouseClick(host.window.windowHandle(), Qt::LeftButton, {},
                      host.cal->mapTo(&host.window, QPoint(100, 10)));
    QTRY_VERIFY(!sheet->isVisible());
    QVERIFY(!host.cal->isButtonDown());
    QCOMPARE(host.cal->DateTime(), QDateTime(QDate(2020, 1, 1), QTime(10, 30)));
}

void TestChnCalendar::placement_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    const QRect area(0, 0, 800, 600);
    // One pixel is left free under the control: 100 + 21 + 1 = 122.
    QTest::newRow("below") << QRect(100, 100, 186, 21) << area << QRect(100, 122, 313, 274);
    // Starting at 700 the sheet would end beyond 800, so it is moved to 800 - 313 = 487.
    QTest::newRow("moved left at the right edge") << QRect(700, 100, 186, 21) << area << QRect(487, 122, 313, 274);
    QTest::newRow("never left of the area") << QRect(-50, 100, 186, 21) << area << QRect(0, 122, 313, 274);
    // Below, 522 + 274 = 796 would pass the 600 of the area, so the sheet goes above: 500 - 1 -
    // 274 = 225.
    QTest::newRow("above near the bottom") << QRect(100, 500, 186, 21) << area << QRect(100, 225, 313, 274);
    // It fits on neither side. Above there are 149 pixels and below 400 - 172 = 228, so the larger
    // side is taken and the height cut to it.
    QTest::newRow("more room below: shortened") << QRect(100, 150, 186, 21) << QRect(0, 0, 800, 400)
                                                << QRect(100, 172, 313, 228);
    // Here the room above is larger, 249 - 50 = 199 against 350 - 272 = 78. The height becomes 199
    // and the top sits on the area's edge.
    QTest::newRow("above, shortened at the top") << QRect(100, 250, 186, 21) << QRect(0, 50, 800, 300)
                                                 << QRect(100, 50, 313, 199);
    // An area narrower than the sheet cuts the width to 200 and puts the left edge at 0.
    QTest::newRow("narrowed") << QRect(10, 10, 186, 21) << QRect(0, 0, 200, 600) << QRect(0, 32, 200, 274);
    // The limits come from the area's own origin: its right edge is 900 + 400 = 1300, and 1300 -
    // 313 = 987.
    QTest::newRow("work area offset") << QRect(1000, 100, 186, 21) << QRect(900, 40, 400, 600)
                                      << QRect(987, 122, 313, 274);
}

void TestChnCalendar::placement()
{
    QFETCH(QRect, anchor);
    QFETCH(QRect, area);
    // A static calculation on plain rectangles, so these cases need no window and do not depend on
    // the real screen.
    QTEST(TFRM_Date::placement(anchor, area, QSize(313, 274)), "expected");
}

void TestChnCalendar::opensAboveNearTheBottomOfTheScreen()
{
    Host host;
    const QRect area = host.window.screen()->availableGeometry();
    // Leaves about 120 pixels below the window's top, far fewer than the sheet's 274, so the sheet
    // has to open upwards.
    host.window.move(area.left() + 20, area.bottom() - 120);
    QVERIFY(host.show());
    host.cal->dropDown();
    TFRM_Date *sheet = host.cal->monthSheet();
    const QRect control(host.cal->mapToGlobal(QPoint(0, 0)), host.cal->size());
    QVERIFY2(sheet->geometry().bottom() < control.top(),
             qPrintable(QStringLiteral("sheet %1,%2 control top %3")
                            .arg(sheet->geometry().top()).arg(sheet->geometry().bottom()).arg(control.top())));
    // Opening upwards changes only the vertical place; the left edges still line up.
    QCOMPARE(sheet->x(), control.left());
}

void TestChnCalendar::backPictureHidesTheLargeFigures()
{
    Host host;
    QVERIFY(host.show());
    QPixmap picture(40, 40);
    picture.fill(Qt::blue);
    host.cal->setBackPicture(picture);
    // Values above 100 are cut to 100, as the next check shows.
    host.cal->setAlphaBlend(150);
    QCOMPARE(host.cal->AlphaBlend(), 100);
    host.cal->dropDown();
    TFRM_Date *sheet = host.cal->monthSheet();
    QVERIFY(!sheet->bigYearLabel()->isVisible());
    QVERIFY(!sheet->bigMonthLabel()->isVisible());
    // grab() renders the sheet into a pixmap at once, which runs the painting code with the
    // picture set.
    QVERIFY(!sheet->grab().isNull()); // paints the picture without trouble
}

void TestChnCalendar::buttonLook_data()
{
    QTest::addColumn<bool>("ctl3d");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QColor>("fill");
    // Taken from the application's palette and not written as a fixed colour, because the button
    // face differs between desktop styles.
    const QColor face = QApplication::palette().color(QPalette::Button);
    // The same colour as the default ButtonColor; when flat, only the pressed state uses another
    // fill.
    QTest::newRow("flat, released") << false << false << QColor(0x80, 0, 0x80);
    QTest::newRow("flat, pressed") << false << true << delphiColor(0x00E47AC8);
    // In 3D the fill is the button face in both states, so pressing does not change the colour at
    // the tested pixel.
    QTest::newRow("3D, released") << true << false << face;
    QTest::newRow("3D, pressed") << true << true << face;
}

void TestChnCalendar::buttonLook()
{
    QFETCH(bool, ctl3d);
    QFETCH(bool, pressed);
    Host host;
    QVERIFY(host.show());
    host.cal->setCtl3D(ctl3d);
    // Opening the sheet from code must also draw the button pressed, without any mouse event.
    if (pressed)
        host.cal->dropDown();
    QCOMPARE(host.cal->isButtonDown(), pressed);
    const QRect b = host.cal->buttonRect();
    // The flat button begins 15 pixels from the right edge and the 3D one 20, so the rectangle has
    // to be read after setCtl3D.
    QCOMPARE(b.left(), host.cal->width() - (ctl3d ? 20 : 15));
    const QImage image = host.cal->grab().toImage();
    // A pixel inside the button, clear of its edges and its arrow.
    QTEST(image.pixelColor(b.left() + 3, b.top() + 3), "fill");
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChnCalendar)
#include "test_chncalendar.moc"
