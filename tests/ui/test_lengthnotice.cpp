/*
 * Sends keys and clipboard text to plain line edits and compares the message log with the notice
 * for the field's limit. Text lost to the limit must be announced once, with the limit in the
 * message, while a character refused by a validator must stay silent.
 */
#include "TestSupport.h"
#include "ui/LengthNotice.h"
#include <QClipboard>
#include <QIntValidator>
#include <QLineEdit>

// Text cut at a field's limit is never cut silently.
class TestLengthNotice : public QObject
{
    Q_OBJECT
private slots:
    void pastedTextPastTheLimitIsCutAndSaid()
    {
        MessageLog log;
        QLineEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QGuiApplication::clipboard()->setText(QString(40000, QLatin1Char('x')));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text().size(), 32767);
        // The message may arrive after the key event, so the check retries while events run.
        QTRY_COMPARE(log.texts(), QStringList{LengthNotice::message(32767)});
    }

    void typingIntoAFullFieldIsSaid()
    {
        MessageLog log;
        QLineEdit edit;
        edit.setMaxLength(4);
        edit.show();
        QTest::keyClicks(&edit, "1234");
        QCOMPARE(log.texts(), QStringList{});
        QTest::keyClicks(&edit, "5");
        QCOMPARE(edit.text(), QStringLiteral("1234"));
        QTRY_COMPARE(log.texts(), QStringList{LengthNotice::message(4)});
    }

    void otherRejectionsAreNotCalledCuts()
    {
        MessageLog log;
        QLineEdit edit;
        edit.setValidator(new QIntValidator(0, 99, &edit));
        edit.show();
        QTest::keyClicks(&edit, "1a");
        QCOMPARE(edit.text(), QStringLiteral("1"));
        // Gives a late message time to appear before its absence is checked.
        QTest::qWait(20);
        QCOMPARE(log.texts(), QStringList{});
    }
};

ARDVALE_TEST_MAIN(TestLengthNotice)
#include "test_lengthnotice.moc"
