#include "TestSupport.h"
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>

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
        QVERIFY(!runModal([&] { result = dlg.exec(); }, [](QWidget *) {}, 200));
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(t.elapsed() < 5000);
    }

    void runModalGivesUpWhenNoDialogComes()
    {
        bool answered = false;
        QVERIFY(!runModal([] {}, [&](QWidget *) { answered = true; }, 200));
        QVERIFY(!answered);
    }
};

ARDVALE_TEST_MAIN(TestTestSupport)
#include "test_testsupport.moc"
