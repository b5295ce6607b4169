/*
 * Drives the trial-stay charge window through its public widgets and compares the fields, the
 * message boxes and the database rows. Each test sets up its own program directory and adds a
 * resident before the window opens, as the window fills itself from that resident. Edits to dates,
 * days and rate flow into the due and charged amounts, and the OK button asks for confirmation
 * before it checks and writes. The later tests follow the written row: into the paid items,
 * through refusals and a failing insert, and into the payment window, which must not ask for it
 * again.
 */
#include "FeeTestUtil.h"
#include "accounts/FeePayment.h"
#include "accounts/TrialStay.h"
#include "core/Clock.h"
#include "shell/WindowRegistry.h"
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace ft;

namespace {
// Stands in for keyboard input. setText emits textChanged but not textEdited, so the signal is
// emitted by hand for the slots that react to a user's typing. setText also bypasses any validator
// or input mask check on the keys, which lets tests put in an empty text or a number of any length
// in one step.
void type(QLineEdit *e, const QString &text)
{
    e->setText(text);
    emit e->textEdited(text);
}

// Counts only rows with fee_type 5, so a resident's other items, such as a deposit of type 1,
// don't disturb the result. The table name goes in through arg() because SQL can't bind an
// identifier; callers pass literals.
int trialRows(const char *table, qint64 elder)
{
    return DM.scalar(QStringLiteral("select count(*) from %1 where elder_id=:e and fee_type=5").arg(table), {{":e", elder}})
        .toInt();
}
} // namespace

// Locals are destroyed in reverse order, so declaring TestProgramDir first in each test keeps the
// directory alive until the windows declared after it are gone.
class TestTrialStay : public HomeTest
{
    Q_OBJECT
private slots:
    // Opened for a resident admitted ten days ago: ten days at 50.
    void openingValues()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        QCOMPARE(w.windowTitle(), QStringLiteral("试住收费"));
        QCOMPARE(w.Lname->text(), QStringLiteral("张试住"));
        QCOMPARE(w.Lcare->text(), QStringLiteral("一级护理"));
        QCOMPARE(w.Dfirst->date(), QDate(2024, 4, 7));
        // Only one end of the stay is counted: 7 to 17 April gives 10 days, not 11, and 10 × 50
        // gives the 500 expected below as both due and charged amount.
        QCOMPARE(w.Dlast->date(), QDate(2024, 4, 17));
        QCOMPARE(w.Edays->text(), QStringLiteral("10"));
        QCOMPARE(w.Erate->text(), QStringLiteral("50"));
        QCOMPARE(w.Edue->text(), QStringLiteral("500"));
        QCOMPARE(w.Echarged->text(), QStringLiteral("500"));
        QVERIFY(w.rbCash->isChecked());
    }

    // One window is edited step by step, so each check depends on the state left by the one before
    // it. Changing the order of the steps changes the expected numbers.
    void recalculation()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        type(w.Erate, QStringLiteral("60"));
        QCOMPARE(w.Edue->text(), QStringLiteral("600"));
        QCOMPARE(w.Echarged->text(), QStringLiteral("600"));
        // The first day after the last still counts whole days.
        w.Dfirst->setDate(QDate(2024, 4, 20));
        // 20 April lies 3 days after the last day, 17 April. The difference is taken without its
        // sign, and 3 × 60 gives 180 rather than -180.
        QCOMPARE(w.Edays->text(), QStringLiteral("3"));
        QCOMPARE(w.Edue->text(), QStringLiteral("180"));
        // A field emptied while typing leaves the amounts alone.
        type(w.Edays, QString());
        QCOMPARE(w.Edue->text(), QStringLiteral("180"));
        // Brings the amounts back to 10 × 60 = 600. The charged amount must still show this 600
        // after 700 is typed as the due amount.
        type(w.Edays, QStringLiteral("10"));
        // Typing the amount due changes nothing else.
        type(w.Edue, QStringLiteral("700"));
        QCOMPARE(w.Echarged->text(), QStringLiteral("600"));
    }

    // A date is typed as well as picked: the year, month and day sections
    // each take their digits, and the days follow.
    void typedDates()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        w.show();
        // Focus and key handling by section need a window that is really on screen, so the test
        // waits for it before touching the date field.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Dlast->setFocus();
        w.Dlast->setCurrentSection(QDateTimeEdit::YearSection);
        // Selecting the section makes the typed digits replace its content. The three sections are
        // typed in turn, and the date passes from 2024-04-17 through 2024-05-17 to 2024-05-07,
        // valid at each stage.
        w.Dlast->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(w.Dlast, QStringLiteral("2024"));
        w.Dlast->setCurrentSection(QDateTimeEdit::MonthSection);
        w.Dlast->setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClicks(w.Dlast, QStringLiteral("05"));
        w.Dlast->setCurrentSection(QDateTimeEdit::DaySection);
        w.Dlast->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(w.Dlast, QStringLiteral("07"));
        QCOMPARE(w.Dlast->date(), QDate(2024, 5, 7));
        // 7 April to 7 May is 30 days, as April has 30. This shows that typed sections reach the
        // day count just as setDate does.
        QCOMPARE(w.Edays->text(), QStringLiteral("30"));
    }

    // The four amounts take digits and backspace only.
    void digitsOnly()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        // The order of the list matters: the days field is left at 60 before the rate is typed, so
        // the rate's turn ends at 60 × 60 = 3600. The point, the letter and the minus sign in the
        // typed text are dropped.
        for (QLineEdit *e : {w.Edays, w.Erate, w.Edue, w.Echarged}) {
            e->clear();
            QTest::keyClicks(e, QStringLiteral("6.a0-"));
            QCOMPARE(e->text(), QStringLiteral("60"));
            // Typed days and rate recompute the amounts.
            if (e == w.Erate)
                QCOMPARE(w.Echarged->text(), QStringLiteral("3600"));
        }
    }

    // Days × rate past the largest amount is refused at the field typed, which
    // goes back to its last value; the amounts never wrap into a negative due.
    void hugeDaysTimesRateRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        // With the opening rate of 50 this product is 49999999999950, which still fits 64 bits, so
        // only a limit on the amount can refuse it. The next row is 2^63 - 1, where a wrapped
        // product with 50 would come out as -50.
        QTest::newRow("days past the amount") << "days" << "999999999999" << "试住时间";
        QTest::newRow("days wrapping 64 bits") << "days" << "9223372036854775807" << "试住时间";
        // Multiplied by the opening 10 days this exceeds 2^63 - 1, although the rate itself fits.
        // The last row's number doesn't fit a 64-bit integer at all, so it must be refused on
        // reading, before any multiplication.
        QTest::newRow("rate wrapping 64 bits") << "rate" << "3074457345618258603" << "收费标准";
        QTest::newRow("rate past 64 bits") << "rate" << "99999999999999999999" << "收费标准";
    }
    void hugeDaysTimesRateRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, named);
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        QLineEdit *typed = field == "days" ? w.Edays : w.Erate;
        // Holds the opening value, 10 for days or 50 for rate, which the refused field must show
        // again. Since the field goes back, the amounts must stay at 10 × 50 = 500.
        const QString before = typed->text();
        MessageLog log;
        type(typed, text);
        QCOMPARE(log.boxes.size(), 1);
        QVERIFY2(log.lastText().contains(QStringLiteral("“%1”").arg(named)), qPrintable(log.lastText()));
        QCOMPARE(typed->text(), before);
        QCOMPARE(w.Edue->text(), QStringLiteral("500"));
        QCOMPARE(w.Echarged->text(), QStringLiteral("500"));
        // A charged amount past the largest amount is refused at its field too.
        log.clear();
        // No textEdited is emitted here, so the value stays in the field until OK is clicked. The
        // check at saving has to catch it, independently of the one made while typing.
        w.Echarged->setText(QStringLiteral("99999999999"));
        const QStringList tables = snapshot(moneyTables());
        w.btnOk->click();
        // The refusal is the second text; one message comes before it, as the confirm question
        // does in the other tests that click OK.
        QCOMPARE(log.texts().size(), 2);
        QVERIFY2(log.lastText().contains(QStringLiteral("“实际收费”")), qPrintable(log.lastText()));
        QCOMPARE(snapshot(moneyTables()), tables);
    }

    // The charged amount is the item's amount, the rate its cycle fee. The
    // charge is paid at once: one paid item with the means, and nothing left
    // among the outstanding items for a later payment to take again.
    void savingWritesThePaidItem()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        type(w.Erate, QStringLiteral("60"));
        // Typed after the rate on purpose: a new rate overwrites the charged amount with 10 × 60 =
        // 600. The row must then hold 550 as fee_sum and 60 as cycle_fee, which tells the charged
        // amount apart from the computed one.
        type(w.Echarged, QStringLiteral("550"));
        w.rbTransfer->setChecked(true);
        MessageLog log;
        w.btnOk->click();
        // The question is the only message: a successful charge closes the window with Accepted
        // and shows no further box.
        QCOMPARE(log.texts(), QStringList{"确定交费吗?"});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(trialRows("elder_handin_fee", elder), 0);
        for (const char *table : {"elder_handin_all"}) {
            const auto rows = DM.rows(QStringLiteral("select * from %1 where elder_id=:e").arg(table), {{":e", elder}});
            QCOMPARE(rows.size(), 1);
            const QSqlRecord &r = rows.first();
            QCOMPARE(r.value("fee_type").toInt(), 5);
            QCOMPARE(r.value("fee_item").toString(), QStringLiteral("试住交费"));
            QCOMPARE(Money::fromSql(r.value("fee_sum")), Money::fromYuan(550));
            QCOMPARE(Money::fromSql(r.value("cycle_fee")), Money::fromYuan(60));
            QCOMPARE(r.value("remark").toString(), QStringLiteral("2024-04-07到2024-04-17的试住费用"));
            QCOMPARE(r.value("start_date").toString(), QStringLiteral("2024-04-07"));
            QCOMPARE(r.value("end_date").toString(), QStringLiteral("2024-04-17"));
            QCOMPARE(r.value("elder_name").toString(), QStringLiteral("张试住"));
            QCOMPARE(r.value("con_code").toString(), QStringLiteral("HT-1"));
            QCOMPARE(r.value("input_id").toInt(), 1);
        }
        // 3 is the value stored for the transfer button chosen above.
        QCOMPARE(DM.scalar("select cash_type from elder_handin_all where elder_id=:e", {{":e", elder}}).toInt(), 3);
    }

    // An empty message means that nothing follows the question. In the first row the answer is No
    // and all fields are intact, so the answer alone must stop the save.
    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("answerNo");
        QTest::newRow("no") << "" << "" << true;
        QTest::newRow("days empty") << "days" << "信息不完整!" << false;
        QTest::newRow("rate empty") << "rate" << "信息不完整!" << false;
        QTest::newRow("due empty") << "due" << "信息不完整!" << false;
        QTest::newRow("charged empty") << "charged" << "信息不完整!" << false;
        QTest::newRow("name empty") << "name" << "老人姓名为空!" << false;
        QTest::newRow("fee item exists") << "fee" << "错误,数据库中已经存在记录!" << false;
        QTest::newRow("paid item exists") << "all" << "错误,数据库中已经存在记录!" << false;
    }
    // The question comes first in every row, even with a field missing; the checks run only once
    // it is answered with Yes. A trial item found in either the outstanding or the paid table
    // blocks the charge.
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(bool, answerNo);
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        if (field == "fee")
            addItem(elder, 5, QStringLiteral("试住交费"), 50000, 0);
        // Written straight into the table, where fee_sum is in yuan, while addItem above takes
        // fen: 50000 there and 500 here are the same amount.
        if (field == "all")
            DM.insert("insert into elder_handin_all(elder_id,fee_type,fee_item,fee_sum) values(:e,5,'试住交费',500)",
                      {{":e", elder}});
        TFhandin_tryfee w(elder);
        if (field == "days")
            w.Edays->clear();
        if (field == "rate")
            w.Erate->clear();
        if (field == "due")
            w.Edue->clear();
        if (field == "charged")
            w.Echarged->clear();
        if (field == "name")
            w.Lname->clear();
        // Taken after the existing item is inserted and the field is cleared, so any difference
        // later can come only from the click.
        const QStringList before = snapshot(moneyTables());
        MessageLog log;
        if (answerNo)
            log.answers.enqueue(QMessageBox::No);
        w.btnOk->click();
        QStringList expected{"确定交费吗?"};
        if (!message.isEmpty())
            expected << message;
        QCOMPARE(log.texts(), expected);
        QCOMPARE(snapshot(moneyTables()), before);
        QVERIFY(w.result() != int(QDialog::Accepted));
    }

    // The window charges the resident it was opened for, whatever the list
    // shows by the time it saves.
    void chargesTheResidentItWasOpenedFor()
    {
        TestProgramDir dir;
        const qint64 first = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        const qint64 second = addElder(QStringLiteral("王试住"), "HT-8", 9998, 0, "2024-04-10");
        bool opened = false;
        // Opens the window by its registry key and record id, the way other windows reach it,
        // instead of constructing it directly. The second lambda works on the window while it is
        // open; opened gets its value only when viewRecord returns.
        QVERIFY(runModal<TFhandin_tryfee>([&] { opened = WindowRegistry::viewRecord(WindowKeys::trialStayCharge(), second); },
                                          [&](TFhandin_tryfee *w) {
                                              MessageLog log;
                                              w->btnOk->click();
                                          }));
        QVERIFY(opened);
        QCOMPARE(trialRows("elder_handin_all", first), 0);
        QCOMPARE(trialRows("elder_handin_all", second), 1);
        QCOMPARE(DM.scalar("select con_code from elder_handin_all where elder_id=:e", {{":e", second}}).toString(),
                 QStringLiteral("HT-8"));
    }

    void failedChargeWritesNothing()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        const QStringList before = snapshot(moneyTables());
        // Makes the insert of the paid item fail as a disk error would. It is set after the
        // resident and the snapshot are in place, and other statements pass through untouched.
        DM.setStatementHook([](const QString &sql) {
            if (sql.startsWith(QStringLiteral("insert into elder_handin_all")))
                throw DbError(QStringLiteral("disk I/O error"));
        });
        {
            MessageLog log;
            w.btnOk->click();
            QVERIFY(log.lastText().contains(QStringLiteral("没有写入任何数据")));
        }
        QCOMPARE(snapshot(moneyTables()), before);
        QVERIFY(w.result() != int(QDialog::Accepted));
        // With the hook removed, the same window is saved again. A failed charge must leave it
        // usable and leave no row behind, or this second attempt would be refused as a duplicate.
        DM.setStatementHook({});
        MessageLog log;
        w.btnOk->click();
        QCOMPARE(log.texts(), QStringList{"确定交费吗?"});
        QCOMPARE(trialRows("elder_handin_fee", elder), 0);
        QCOMPARE(trialRows("elder_handin_all", elder), 1);
    }

    // After the charge no payment asks for the trial stay again: it is not
    // listed, not in "合计金额", not in the due amount, and the paid items
    // hold it once, after any number of payments. A trial item that an older
    // file still keeps among the outstanding ones (flag "交付") is read the
    // same way.
    void paidTrialStayNotAskedAgain_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("charged in the window") << false;
        QTest::newRow("outstanding row of an older file") << true;
    }
    void paidTrialStayNotAskedAgain()
    {
        QFETCH(bool, olderFile);
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        // addItem takes fen, so 280000 is the 2800 yuan that the payment window shows below.
        const qint64 deposit = addItem(elder, 1, QStringLiteral("押金"), 280000, QVariant(), QString(), QStringLiteral("张试住"));
        {
            TFhandin_tryfee w(elder);
            // 10 days × 1500 gives 15000, large enough beside the deposit of 2800 that a trial
            // item counted by mistake would show at once as 17800 or more.
            type(w.Erate, QStringLiteral("1500"));
            QCOMPARE(w.Echarged->text(), QStringLiteral("15000"));
            MessageLog log;
            w.btnOk->click();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        if (olderFile)
            addItem(elder, 5, QStringLiteral("试住交费"), 1500000, 0, QString(), QStringLiteral("张试住"));
        // The first round pays the deposit. The second opens a new window when nothing is left to
        // pay, so its total must be 0 even if the older file's trial row is still outstanding.
        for (int round = 0; round < 2; ++round) {
            TFhandin_fee pay(2, elder);
            QVERIFY(!shownColumn(pay.grid, TFhandin_fee::ColItem).contains(QStringLiteral("试住交费")));
            QCOMPARE(pay.Etotal->text(), round == 0 ? QStringLiteral("2800") : QStringLiteral("0"));
            if (round == 0) {
                // Marks only the deposit's row for payment; the due amount then equals the
                // received 2800.
                pay.setFlag(pay.rowOf(deposit), 0);
                QCOMPARE(pay.Edue->text(), QStringLiteral("2800"));
                pay.Ereceived->setText(QStringLiteral("2800"));
                MessageLog log;
                pay.btnSave->click();
                QCOMPARE(log.lastText(), QStringLiteral("交费成功"));
                for (const QStringList &row : tableCells(pay.printTables().at(0)))
                    QVERIFY(!row.contains(QStringLiteral("试住交费")));
            }
            // Checked after both rounds: one paid trial row, and a sum of 2800 + 15000 = 17800
            // that no longer changes once the deposit is paid.
            QCOMPARE(trialRows("elder_handin_all", elder), 1);
            QCOMPARE(DM.scalar("select sum(fee_sum) from elder_handin_all where elder_id=:e", {{":e", elder}}).toInt(),
                     2800 + 15000);
        }
    }
};

// The Q_OBJECT class is defined in a .cpp, so its generated moc code has to be included here,
// after the class, for the test to link.
ARDVALE_TEST_MAIN(TestTrialStay)
#include "test_trial_stay.moc"
