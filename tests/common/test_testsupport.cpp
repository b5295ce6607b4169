#include "TestSupport.h"
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// The modal-dialog helper answers a dialog, and gives up (instead of hanging)
// when none comes up or the answer leaves it open.
class TestTestSupport : public QObject
{
    Q_OBJECT
private slots:
    void runModalAnswersTheDialog()
    {
        QDialog dlg;
        auto *ok = new QPushButton(QStringLiteral("确定"), &dlg);
        QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
        int result = -1;
        QWidget *seen = nullptr;
        QVERIFY(runModal([&] { result = dlg.exec(); },
                         [&](QWidget *w) {
                             seen = w;
                             ok->click();
                         }));
        QCOMPARE(seen, &dlg);
        QCOMPARE(result, int(QDialog::Accepted));
    }

    void runModalGivesUpOnADialogLeftOpen()
    {
        QDialog dlg;
        int result = -1;
        QElapsedTimer t;
        t.start();
        QTest::ignoreMessage(QtWarningMsg, "runModal: the QDialog was still open 200 ms after the answer");
        QVERIFY(!runModal([&] { result = dlg.exec(); }, [](QWidget *) {}, 200));
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(t.elapsed() < 5000);
    }

    // A dialog of the class asked for is answered as itself.
    void runModalOfAClassAnswersIt()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("问"), QStringLiteral("是否继续？"),
                        QMessageBox::Yes | QMessageBox::No);
        int result = -1;
        QVERIFY(runModal<QMessageBox>([&] { result = box.exec(); },
                                      [&](QMessageBox *m) { m->button(QMessageBox::No)->click(); }));
        QCOMPARE(result, int(QMessageBox::No));
    }

    // Another modal window is not the one waited for: the helper gives up
    // after the time-out, naming the window it waited for, and closes the
    // other so the test goes on.
    void runModalOfAClassNamesTheWindowItWaitedFor()
    {
        QDialog other;
        int result = -1;
        bool answered = false;
        QTest::ignoreMessage(QtWarningMsg, "runModal: no QMessageBox came up within 200 ms");
        QVERIFY(!runModal<QMessageBox>([&] { result = other.exec(); }, [&](QMessageBox *) { answered = true; }, 200));
        QVERIFY(!answered);
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // The armed hand answers the next window of its class, passing by others.
    void whenModalAnswersTheWindowOfItsClass()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("问"), QStringLiteral("是否继续？"),
                        QMessageBox::Yes | QMessageBox::No);
        QDialog other;
        int otherResult = -1;
        whenModal([&](QWidget *w) {
            QCOMPARE(w, &other);
            whenModal<QMessageBox>([](QMessageBox *m) { m->button(QMessageBox::No)->click(); });
            QCOMPARE(box.exec(), int(QMessageBox::No));
            other.accept();
        });
        otherResult = other.exec();
        QCOMPARE(otherResult, int(QDialog::Accepted));
    }

    // A hand armed for a window that never comes fails the test that armed
    // it once the time is up, instead of waiting for ever; a window of
    // another class does not count.
    void whenModalFailsWhenItsWindowNeverComes()
    {
        QDialog other;
        QTimer::singleShot(400, &other, &QDialog::reject);
        bool answered = false;
        QEXPECT_FAIL("", "no message box is shown on purpose", Continue);
        whenModal<QMessageBox>([&](QMessageBox *) { answered = true; }, 100);
        QCOMPARE(other.exec(), int(QDialog::Rejected));
        QVERIFY(!answered);
    }

    void runModalGivesUpWhenNoDialogComes()
    {
        bool answered = false;
        QTest::ignoreMessage(QtWarningMsg, "runModal: no modal window came up");
        QVERIFY(!runModal([] {}, [&](QWidget *) { answered = true; }, 200));
        QVERIFY(!answered);
    }

    // The hand on every window answers each box shown while it stands,
    // passes by a window of another class, and answers none once it is gone.
    void everyModalAnswersEachWindowWhileItStands()
    {
        QStringList answered;
        {
            EveryModal hand(&QMessageBox::staticMetaObject, [&](QWidget *w) {
                auto *box = static_cast<QMessageBox *>(w);
                answered << box->text();
                box->button(QMessageBox::Ok)->click();
            });
            for (const QString &text : {QStringLiteral("一"), QStringLiteral("二")}) {
                QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok);
                QCOMPARE(box.exec(), int(QMessageBox::Ok));
            }
            QDialog other;
            QTimer::singleShot(100, &other, &QDialog::reject);
            QCOMPARE(other.exec(), int(QDialog::Rejected));
        }
        QCOMPARE(answered, (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
        QMessageBox late(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("三"), QMessageBox::Ok);
        QTimer::singleShot(100, &late, [&late] { late.done(7); });
        QCOMPARE(late.exec(), 7);
        QCOMPARE(answered.size(), 2);
    }

    // A script takes a dialog again once the box opened over it has closed,
    // and only after the click that opened the box has run to its end.
    void modalScriptTakesADialogBackOnceTheBoxOverItHasReturned()
    {
        QDialog dlg;
        auto *save = new QPushButton(QStringLiteral("保存"), &dlg);
        bool saveReturned = false;
        QObject::connect(save, &QPushButton::clicked, &dlg, [&] {
            QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("已保存"),
                            QMessageBox::Ok, &dlg);
            box.exec();
            saveReturned = true;
        });
        bool returnedWhenTakenBack = false;
        ModalScript script;
        script.on([&](QWidget *w) { return w == &dlg; },
                  [save](QWidget *) { QTimer::singleShot(0, save, &QAbstractButton::click); })
            .on([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; },
                [](QWidget *w) {
                    QTimer::singleShot(0, static_cast<QMessageBox *>(w)->button(QMessageBox::Ok),
                                       &QAbstractButton::click);
                })
            .on([&](QWidget *w) { return w == &dlg; },
                [&](QWidget *) {
                    returnedWhenTakenBack = saveReturned;
                    QTimer::singleShot(0, &dlg, &QDialog::accept);
                });
        script.start();
        QTimer::singleShot(5000, &dlg, &QDialog::reject); // not for ever, whatever happens
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(script.done());
        QVERIFY(returnedWhenTakenBack);
    }
};

ARDVALE_TEST_MAIN(TestTestSupport)
#include "test_testsupport.moc"
