/*
 * Exercises the optional date field with real key and mouse events in a shown window, comparing
 * both the date it holds and the text it displays. Text is typed first and committed by pressing
 * Enter or by moving the focus to a second field, so the comparisons of the date come after that
 * step. Each test builds its own DateHost, so no widget state passes between tests. The program's
 * clock is the one thing they share.
 */
#include "TestSupport.h"
#include "ui/OptionalDateEdit.h"
#include "core/Clock.h"
#include <QCalendarWidget>
#include <QLineEdit>
#include <QVBoxLayout>

// A window with the date field and another field to move the focus to.
struct DateHost
{
    QWidget window;
    // Both fields are children of window, which deletes them, so the struct must not.
    TOptionalDateEdit *edit;
    QLineEdit *other;
    DateHost()
    {
        auto *lay = new QVBoxLayout(&window);
        edit = new TOptionalDateEdit(&window);
        other = new QLineEdit(&window);
        lay->addWidget(edit);
        lay->addWidget(other);
    }
    // Keyboard focus needs an active window, so tests that type or move the focus check this
    // result before going on.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    QLineEdit *text() const { return edit->findChild<QLineEdit *>(); }
    void leave()
    {
        other->setFocus();
        // Handles whatever the focus change has queued before the caller compares.
        QApplication::processEvents();
    }
};

class TestOptionalDateEdit : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and data row, failed ones included, so that a pinned day does not reach
    // the next.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void startsBlank()
    {
        DateHost host;
        QVERIFY(host.edit->isBlank());
        QCOMPARE(host.edit->date(), TOptionalDateEdit::noDate());
        QCOMPARE(host.text()->text().trimmed(), QString());
    }

    void aDateTypedWholeIsKept_data()
    {
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("kept");
        QTest::addColumn<bool>("byEnter");
        // Must equal the date the test body sets when blank is false. 2027-13-01 names no month,
        // so that row expects this date back, not a blank field.
        const QDate before(2024, 3, 5);
        QTest::newRow("blank, with dashes") << true << "2027-01-01" << QDate(2027, 1, 1) << false;
        QTest::newRow("blank, short month and day") << true << "2027-1-5" << QDate(2027, 1, 5) << false;
        QTest::newRow("blank, slashes") << true << "2027/12/31" << QDate(2027, 12, 31) << false;
        QTest::newRow("blank, digits only") << true << "20270101" << QDate(2027, 1, 1) << false;
        QTest::newRow("blank, Enter") << true << "2027-01-01" << QDate(2027, 1, 1) << true;
        QTest::newRow("blank, no such day") << true << "2027-02-30" << TOptionalDateEdit::noDate() << false;
        QTest::newRow("blank, half a date") << true << "2027-0" << TOptionalDateEdit::noDate() << false;
        QTest::newRow("blank, before the range") << true << "1899-12-31" << TOptionalDateEdit::noDate() << false;
        QTest::newRow("whole text selected") << false << "2027-01-01" << QDate(2027, 1, 1) << false;
        QTest::newRow("whole text selected, no such day") << false << "2027-13-01" << before << false;
    }
    void aDateTypedWholeIsKept()
    {
        QFETCH(bool, blank);
        QFETCH(QString, typed);
        QFETCH(QDate, kept);
        QFETCH(bool, byEnter);
        DateHost host;
        QVERIFY(host.show());
        if (!blank)
            host.edit->setDate(QDate(2024, 3, 5));
        host.edit->setFocus();
        QTRY_VERIFY(host.edit->hasFocus());
        // Typing then replaces the whole text instead of being inserted into it.
        host.edit->selectAll();
        QTest::keyClicks(host.edit, typed);
        QCOMPARE(host.text()->text(), typed); // shown as typed
        if (byEnter)
            QTest::keyClick(host.edit, Qt::Key_Return);
        else
            host.leave();
        QCOMPARE(host.edit->date(), kept);
        // Committing rewrites the text in full form: 2027-1-5 and 20270101 come back as 2027-01-05
        // and 2027-01-01, and a refused entry in a blank field leaves no text.
        QCOMPARE(host.text()->text().trimmed(), kept == TOptionalDateEdit::noDate() ? QString() : kept.toString("yyyy-MM-dd"));
        // Leaving again changes nothing.
        host.edit->setFocus();
        host.leave();
        QCOMPARE(host.edit->date(), kept);
    }

    void backspaceAndEscapeWhileTyping()
    {
        DateHost host;
        QVERIFY(host.show());
        host.edit->setFocus();
        QTRY_VERIFY(host.edit->hasFocus());
        QTest::keyClicks(host.edit, "2027-01-09");
        // Removes only the 9, so the following 8 completes 2027-01-08.
        QTest::keyClick(host.edit, Qt::Key_Backspace);
        QTest::keyClicks(host.edit, "8");
        host.leave();
        QCOMPARE(host.edit->date(), QDate(2027, 1, 8));
        host.edit->setFocus();
        host.edit->selectAll();
        QTest::keyClicks(host.edit, "2030");
        // Escape drops the uncommitted 2030 and brings back the last date, which leaving must then
        // keep.
        QTest::keyClick(host.edit, Qt::Key_Escape);
        QCOMPARE(host.text()->text(), QStringLiteral("2027-01-08"));
        host.leave();
        QCOMPARE(host.edit->date(), QDate(2027, 1, 8));
    }

    void aBlankFieldOpensItsCalendarAtToday()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        DateHost host;
        QVERIFY(host.show());
        QTest::mousePress(host.edit, Qt::LeftButton, {}, QPoint(host.edit->width() - 8, host.edit->height() / 2));
        QCalendarWidget *cal = host.edit->calendarWidget();
        QTRY_VERIFY(cal->isVisible());
        QCOMPARE(cal->yearShown(), 2026);
        QCOMPARE(cal->monthShown(), 12);
        // Nothing is chosen by opening it.
        QVERIFY(host.edit->isBlank());
        // Closes the window holding the calendar, so that the next press opens it afresh.
        cal->window()->close();

        // A field holding a date opens at that date's month.
        host.edit->setDate(QDate(2024, 3, 5));
        QTest::mousePress(host.edit, Qt::LeftButton, {}, QPoint(host.edit->width() - 8, host.edit->height() / 2));
        QTRY_VERIFY(cal->isVisible());
        QCOMPARE(cal->yearShown(), 2024);
        QCOMPARE(cal->monthShown(), 3);
        cal->window()->close();
    }
};

ARDVALE_TEST_MAIN(TestOptionalDateEdit)
#include "test_optionaldateedit.moc"
