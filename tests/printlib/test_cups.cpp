#include "CupsServer.h"
#include "CvPrinter.h"
#include "FeeWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace printtest;
using ardvale::PrintJobMode;

namespace {
int postScriptPages(const QByteArray &ps)
{
    int pages = -1;
    auto it = QRegularExpression(QStringLiteral("%%Pages: (\\d+)")).globalMatch(QString::fromLatin1(ps));
    while (it.hasNext())
        pages = it.next().captured(1).toInt(); // the trailer's count, after "(atend)"
    return pages;
}
} // namespace

// Printing to a real queue: the test's own cupsd with one file queue as the
// default printer. The job lands as PostScript; its pages and paper are read
// from it (the texts are read from Qt's own PDFs in the other tests).
class TestCupsQueue : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    CupsServer m_cups;

private slots:
    void initTestCase()
    {
        const QString why = m_cups.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        qputenv("QVPRINT_HOST_DIR", m_dir.path().toUtf8());
        qunsetenv("QVPRINT_PDF_PRINTER");
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("parameter")));
        storeFeeReceipt(m_dir.path());
    }
    void cleanupTestCase() { m_cups.stop(); }
    void init() { m_cups.clearOutput(); }

    // The queue's papers as the printing matches them: A4 is paper 9 of
    // 2100 x 2970 tenths of a millimetre.
    void theQueueListsItsPaperForms()
    {
        qvprint::TCvPrinter printer;
        QVERIFY(printer.Printers().contains(QStringLiteral("q")));
        QCOMPARE(printer.PrinterName(), QStringLiteral("q")); // the default
        const qvprint::TPaperForms forms = printer.PaperForms();
        const qvprint::TPaperFormItem a4 = qvprint::MatchPaper(forms, 210, 297);
        QCOMPARE(int(a4.PaperId), 9);
        QCOMPARE(a4.FormWidth, 2100);
        QCOMPARE(a4.FormHeight, 2970);
        QVERIFY(!a4.UserDefined);
        const qvprint::TPaperFormItem odd = qvprint::MatchPaper(forms, 210.5, 297);
        QVERIFY(odd.UserDefined);
        QCOMPARE(odd.FormWidth, 2105);
    }

    void printAtOnceGoesToTheDefaultQueue()
    {
        FeeWindow w;
        w.run(PrintJobMode::PrintAtOnce);
        const QByteArray job = m_cups.waitForJob();
        QCOMPARE(postScriptPages(job), 3);
        // The layout's 210 x 297 mm page took the queue's A4 paper.
        QVERIFY2(job.contains("%%BoundingBox: 0 0 595 842") || job.contains("595 842"), job.left(600).constData());
    }

    void theDialogPrintsAPageRangeOnTheChosenQueue()
    {
        FeeWindow w;
        w.show();
        QStringList printers;
        QVERIFY(runModal([&] { w.run(PrintJobMode::PrintWithDialog); },
                         [&](QWidget *d) {
                             auto *list = d->findChild<QComboBox *>(QStringLiteral("cbPrinter"));
                             for (int i = 0; i < list->count(); ++i)
                                 printers << own(list->itemText(i));
                             printers << own(list->currentText());
                             d->findChild<QRadioButton *>(QStringLiteral("rbRange"))->setChecked(true);
                             d->findChild<QLineEdit *>(QStringLiteral("edFrom"))->setText(QStringLiteral("2"));
                             clickChild(d, "BtnOk");
                         },
                         kModalWaitMs));
        QCOMPARE(printers, (QStringList{QStringLiteral("q"), QStringLiteral("q")}));
        QCOMPARE(postScriptPages(m_cups.waitForJob()), 2);
    }
};

QTEST_MAIN(TestCupsQueue)
#include "test_cups.moc"
