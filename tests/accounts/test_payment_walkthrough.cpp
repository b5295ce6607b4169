// A new user's way through a first payment: money into the resident's elder
// bank, the admission items paid from it in part and waived in part, the
// receipt previewed with the demo home's layout and printed to a PDF.
#include "FeeTestUtil.h"
#include "PrintTestKit.h"
#include "accounts/ElderBankStore.h"
#include "accounts/FeePayment.h"
#include "core/Clock.h"
#include "residents/ResidentList.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace ft;
using printtest::ModalAnswerer;

namespace {
void copyDemoLayouts(const QString &to)
{
    const QString from = QStringLiteral(ARDVALE_DEMO_DB_DIR);
    QVERIFY2(QFile::copy(from + QStringLiteral("/qvPrint.mdb"), to + QStringLiteral("/qvPrint.mdb")),
             "the demo receipt layouts are built beside the demo database");
    QDir().mkpath(to + QStringLiteral("/parameter"));
    QFile::remove(to + QStringLiteral("/parameter/printcfg.ini"));
    QVERIFY(QFile::copy(from + QStringLiteral("/parameter/printcfg.ini"), to + QStringLiteral("/parameter/printcfg.ini")));
}
} // namespace

class TestPaymentWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        logInOperator();
        Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed({}); }

    void depositPayPreviewAndPrint()
    {
        TestProgramDir dir;
        copyDemoLayouts(dir.path());
        const QString pdf = dir.file(QStringLiteral("receipt.pdf"));
        qputenv("QVPRINT_HOST_DIR", dir.path().toUtf8());
        qputenv("QVPRINT_PDF_PRINTER", pdf.toUtf8());
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");

        const qint64 elder = addElder(QStringLiteral("李入住"), "HT-2", 9999, 1, "2024-04-10");
        const qint64 month = addItem(elder, 0, QStringLiteral("入住月费用"), 140000, QVariant(), QStringLiteral("2024-04-10"));
        const qint64 deposit = addItem(elder, 1, QStringLiteral("押金"), 150000);
        const qint64 goods = addItem(elder, 1, QStringLiteral("生活用品"), 20050);

        // 2,000.00 into the bank.
        ElderBankStore::depositOrWithdraw(elder, BankMoveKind::Deposit, Money::fromYuan(2000), {});
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(2000));

        // The resident list's fee menu opens the admission payment.
        TFolder_manage list(TFolder_manage::Fees);
        list.show();
        const int row = rowWhere(list.grid(), "id", elder);
        QVERIFY(row >= 0);
        list.grid()->setCurrentRow(row);
        QAction *entry = nullptr;
        for (QAction *a : list.popupMenu()->actions())
            if (a->text() == QStringLiteral("入住交费"))
                entry = a;
        QVERIFY(entry);

        QString caption, balanceShown, due, balanceAfter, previewTitle, capitalInPreview;
        QStringList messages;
        bool previewed = false;
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<TFhandin_fee *>(QApplication::activeModalWidget());
            if (!w)
                return;
            caption = w->windowTitle();
            balanceShown = w->Ebalance->text();
            w->setFlag(w->rowOf(month), 0);
            w->setFlag(w->rowOf(goods), 0);
            w->setFlag(w->rowOf(deposit), 1);
            for (qint64 id : {month, deposit, goods})
                w->grid->item(w->rowOf(id), TFhandin_fee::ColPrint)->setCheckState(Qt::Checked);
            due = w->Edue->text();
            w->Ereceived->setText(due);
            w->rbBank->setChecked(true);
            {
                MessageLog log;
                w->btnSave->click();
                messages = log.texts();
            }
            balanceAfter = w->Ebalance->text();
            {
                ModalAnswerer answer([&](QWidget *p) {
                    previewed = true;
                    previewTitle = printtest::own(p->windowTitle());
                    printtest::clickChild(p, "BtnTable");
                    auto *tables = p->findChild<QComboBox *>(QStringLiteral("cbTables"));
                    tables->setCurrentIndex(tables->findText(QStringLiteral("基本信息")));
                    if (auto *data = p->findChild<QTableWidget *>(QStringLiteral("sgData")); data && data->item(1, 5))
                        capitalInPreview = printtest::own(data->item(1, 5)->text());
                    printtest::clickChild(p, "BtnClose");
                });
                w->btnPreview->click();
            }
            w->btnPrintNow->click();
            w->btnCancel->click();
        });
        entry->trigger();

        QCOMPARE(caption, QStringLiteral("入住交费"));
        QCOMPARE(balanceShown, QStringLiteral("2000"));
        QCOMPARE(due, QStringLiteral("1600.50"));
        QCOMPARE(messages, (QStringList{"确定要交费保存吗?", "交费成功"}));
        // The balance falls by exactly the amount paid.
        QCOMPARE(ElderBankStore::balance(elder), Money::fromFen(39950));
        QCOMPARE(balanceAfter, QStringLiteral("399.50"));
        QCOMPARE(DM.scalar("select count(*) from elder_handin_all where elder_id=:e", {{":e", elder}}).toInt(), 2);
        QCOMPARE(DM.scalar("select hand_flag from elder_handin_fee where id=:id", {{":id", deposit}}).toInt(), 1);

        QVERIFY(previewed);
        QCOMPARE(previewTitle, QStringLiteral("打印预览-[收据]"));
        QCOMPARE(capitalInPreview, QStringLiteral("壹仟陆佰元伍角整"));

        QVERIFY(QFile::exists(pdf));
        // The PDF names 角 by the radical that shares its glyph.
        const QString text = printtest::pdfText(pdf).replace(QChar(0x2EC6), QChar(0x89D2));
        for (const QString &s : {QStringLiteral("李入住"), QStringLiteral("壹仟陆佰元伍角整"), QStringLiteral("入住月费用"),
                                 QStringLiteral("押金"), QStringLiteral("免除"), QStringLiteral("1600.50")})
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in: ") + text));
    }
};

ARDVALE_TEST_MAIN(TestPaymentWalkthrough)
#include "test_payment_walkthrough.moc"
