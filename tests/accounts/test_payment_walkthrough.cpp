// A new user's way through a first payment in the running program: money into
// the resident's elder bank through its window, the admission items paid from
// it in part and waived in part from the resident list's fee menu, the receipt
// previewed with the demo home's layout and printed to a PDF.
#include "FeeTestUtil.h"
#include "ListTestUtil.h"
#include "PrintTestKit.h"
#include "ShellFixture.h"
#include "accounts/ElderBank.h"
#include "accounts/ElderBankStore.h"
#include "accounts/FeePayment.h"
#include "pickers/ResidentPicker.h"
#include "core/Clock.h"
#include "residents/ResidentList.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QRadioButton>
#include <QTimer>

using namespace ft;

namespace {
// Copies the demo home's print layouts into the given directory, the one the test then names in
// QVPRINT_HOST_DIR.
void copyDemoLayouts(const QString &to)
{
    printtest::copyLayouts(QStringLiteral(ARDVALE_DEMO_DB_DIR), to);
}
} // namespace

// One test only reads the demo database. The other starts from a new program directory and follows
// one sum of money through the windows, where each step needs the one before: the deposit provides
// the balance, the payment lowers it, and the receipt shows what was paid and waived.
class TestPaymentWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    // The clock stands a week after the resident's move-in date of 10 April 2024.
    void init() { Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(10, 0))); }
    void cleanup() { Clock::setFixed({}); }

    // The demo home's settled move-out shows in the movement list as the
    // settlement writes it: no means of payment, no balance.
    void demoHomeSettlementCarriesNoMeans()
    {
        TestProgramDir dir;
        // The demo database has to be in use before the window is made, because its grid is read
        // right after it is shown.
        QVERIFY(dir.useDatabase(QStringLiteral(ARDVALE_DEMO_DB_DIR "/zadazu.mdb")));
        TFelder_bank_menu w;
        w.show();
        ListGrid *g = w.grid();
        int settled = 0;
        for (int r = 0; r < g->rowCount(); ++r) {
            // Only movements with flag 3, the settlements, are looked at.
            if (g->value(r, QStringLiteral("hand_flag")).toInt() != 3)
                continue;
            ++settled;
            QCOMPARE(g->text(r, g->columnOf("hand_flag")), QStringLiteral("退住结算"));
            // Both cells must be blank, not 0 or the name of some means.
            QCOMPARE(g->text(r, g->columnOf("cash_type")), QString());
            QCOMPARE(g->text(r, g->columnOf("else_fee")), QString());
        }
        // Proves that the loop met a settlement at all; with none, the checks inside would have
        // passed without running.
        QCOMPARE(settled, 1);
    }

    void depositPayPreviewAndPrint()
    {
        TestProgramDir dir;
        copyDemoLayouts(dir.path());
        const QString pdf = dir.file(QStringLiteral("receipt.pdf"));
        // The environment is set before the login and any window, so that preview and print both
        // find the copied layouts and the PDF path.
        qputenv("QVPRINT_HOST_DIR", dir.path().toUtf8());
        qputenv("QVPRINT_PDF_PRINTER", pdf.toUtf8());
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");

        const qint64 elder = addElder(QStringLiteral("李入住"), "HT-2", 9999, 1, "2024-04-10");
        // The three items are 1400.00, 1500.00 and 200.50 in fen. With the 1500.00 waived, 1600.50
        // is left to pay.
        const qint64 month = addItem(elder, 0, QStringLiteral("入住月费用"), 140000, QVariant(), QStringLiteral("2024-04-10"));
        const qint64 deposit = addItem(elder, 1, QStringLiteral("押金"), 150000);
        const qint64 goods = addItem(elder, 1, QStringLiteral("生活用品"), 20050);

        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);

        // 老人银行: 2,000.00 deposited for the resident chosen with the picker.
        QString balanceAfterDeposit;
        // The answer is registered before the click that opens the window, because that click
        // returns only when the window has closed. The picker's answer inside is set up in the
        // same way, and each ignores a window of another type.
        whenModal([&](QWidget *w) {
            auto *bank = qobject_cast<TFelder_bank *>(w);
            if (!bank)
                return;
            whenModal([&](QWidget *p) {
                auto *picker = qobject_cast<TFelder_select *>(p);
                if (!picker)
                    return;
                // The row is found by the resident's id, not by name.
                picker->grid->setCurrentRow(rowWhere(picker->grid, "id", elder));
                picker->sb_ok->click();
            });
            bank->sb_pick->click();
            bank->Edit3->setEditText(QStringLiteral("李军"));
            bank->rb_deposit->setChecked(true);
            bank->rb_cash->setChecked(true);
            bank->Edit5->setText(QStringLiteral("2000.00"));
            MessageLog log;
            bank->sb_ok->click();
            // Read after the save and before closing, into a variable that outlives the window.
            balanceAfterDeposit = bank->Edit4->text();
            bank->sb_cancel->click();
        });
        click([&] { m->runMenuCaption(QStringLiteral("老人银行")); });
        QCOMPARE(balanceAfterDeposit, QStringLiteral("2000"));
        // The store is asked as well as the window, so the deposit is known to have been booked
        // and not just displayed.
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(2000));

        // 老人费用交费: the resident list's fee menu opens the admission payment.
        click([&] { m->runMenuCaption(QStringLiteral("老人费用交费")); });
        // The menu caption and the tab's name differ: 老人费用交费 opens the tab 交费.
        auto *list = qobject_cast<TFolder_manage *>(m->tabWindow(QStringLiteral("交费")));
        QVERIFY(list);
        const int row = rowWhere(list->grid(), "id", elder);
        QVERIFY(row >= 0);
        list->grid()->setCurrentRow(row);
        QAction *entry = nullptr;
        for (QAction *a : list->popupMenu()->actions())
            if (a->text() == QStringLiteral("入住交费"))
                entry = a;
        QVERIFY(entry);

        // What the windows show is collected here and compared after they have closed. A failed
        // check inside the answer would leave only the lambda, with the payment window still open.
        QString caption, balanceShown, due, balanceAfter, previewTitle, capitalInPreview;
        QStringList messages;
        bool previewed = false;
        QVERIFY(runModal<TFhandin_fee>([&] { entry->trigger(); }, [&](TFhandin_fee *w) {
            caption = w->windowTitle();
            balanceShown = w->Ebalance->text();
            // Flag 0 pays an item and flag 1 waives it. Month and goods give 140000 + 20050 =
            // 160050 fen, the 1600.50 expected as due.
            w->setFlag(w->rowOf(month), 0);
            w->setFlag(w->rowOf(goods), 0);
            w->setFlag(w->rowOf(deposit), 1);
            // The waived deposit is ticked for printing too, so the receipt must list it with 免除.
            for (qint64 id : {month, deposit, goods})
                tickLine(w->grid, w->rowOf(id), TFhandin_fee::ColPrint, true);
            due = w->Edue->text();
            w->Ereceived->setText(due);
            w->rbBank->setChecked(true);
            {
                // The log lives only for the save, so messages holds the question and the result
                // and nothing from the preview or the print.
                MessageLog log;
                w->btnSave->click();
                messages = log.texts();
            }
            balanceAfter = w->Ebalance->text();
            QVERIFY(runModal([&] { w->btnPreview->click(); },
                             [&](QWidget *p) {
                                 previewed = true;
                                 previewTitle = printtest::own(p->windowTitle());
                                 printtest::clickChild(p, "BtnTable");
                                 auto *tables = p->findChild<QComboBox *>(QStringLiteral("cbTables"));
                                 tables->setCurrentIndex(tables->findText(QStringLiteral("基本信息")));
                                 // If the grid or the cell is absent the text stays empty, and the
                                 // comparison after the window reports it.
                                 if (auto *data = p->findChild<QTableWidget *>(QStringLiteral("sgData"));
                                     data && data->item(1, 5))
                                     capitalInPreview = printtest::own(data->item(1, 5)->text());
                                 printtest::clickChild(p, "BtnClose");
                             },
                             printtest::kModalWaitMs));
            w->btnPrintNow->click();
            w->btnCancel->click();
        }, 60000)); // the preview and the print run inside the answer

        QCOMPARE(caption, QStringLiteral("入住交费"));
        QCOMPARE(balanceShown, QStringLiteral("2000"));
        QCOMPARE(due, QStringLiteral("1600.50"));
        QCOMPARE(messages, (QStringList{"确定要交费保存吗?", "交费成功"}));
        // The balance falls by exactly the amount paid.
        QCOMPARE(ElderBankStore::balance(elder), Money::fromFen(39950));
        // 2000.00 - 1600.50 leaves 399.50, shown by the payment window without being opened again.
        QCOMPARE(balanceAfter, QStringLiteral("399.50"));
        // Two payments are on record, for the month and the goods. The waived deposit adds none;
        // it only gets flag 1 on its own row in elder_handin_fee.
        QCOMPARE(DM.scalar("select count(*) from elder_handin_all where elder_id=:e", {{":e", elder}}).toInt(), 2);
        QCOMPARE(DM.scalar("select hand_flag from elder_handin_fee where id=:id", {{":id", deposit}}).toInt(), 1);

        QVERIFY(previewed);
        QCOMPARE(previewTitle, QStringLiteral("打印预览-[收据]"));
        // The amount in words for 1600.50, as the layout receives it.
        QCOMPARE(capitalInPreview, QStringLiteral("壹仟陆佰元伍角整"));

        QVERIFY(QFile::exists(pdf));
        // The PDF names 角 by the radical that shares its glyph.
        const QString text = printtest::pdfText(pdf).replace(QChar(0x2EC6), QChar(0x89D2));
        // The waived 押金 and the word 免除 must be printed beside the paid items, while the total
        // stays at 1600.50.
        for (const QString &s : {QStringLiteral("李入住"), QStringLiteral("壹仟陆佰元伍角整"), QStringLiteral("入住月费用"),
                                 QStringLiteral("押金"), QStringLiteral("免除"), QStringLiteral("1600.50")})
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in: ") + text));
    }
};

ARDVALE_TEST_MAIN(TestPaymentWalkthrough)
#include "test_payment_walkthrough.moc"
