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
void type(QLineEdit *e, const QString &text)
{
    e->setText(text);
    emit e->textEdited(text);
}

int trialRows(const char *table, qint64 elder)
{
    return DM.scalar(QStringLiteral("select count(*) from %1 where elder_id=:e and fee_type=5").arg(table), {{":e", elder}})
        .toInt();
}
} // namespace

class TestTrialStay : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        logInOperator();
        Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(10, 0)));
    }
    void cleanup()
    {
        Clock::setFixed({});
        DM.setStatementHook({});
    }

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
        QCOMPARE(w.Dlast->date(), QDate(2024, 4, 17));
        QCOMPARE(w.Edays->text(), QStringLiteral("10"));
        QCOMPARE(w.Erate->text(), QStringLiteral("50"));
        QCOMPARE(w.Edue->text(), QStringLiteral("500"));
        QCOMPARE(w.Echarged->text(), QStringLiteral("500"));
        QVERIFY(w.rbCash->isChecked());
    }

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
        QCOMPARE(w.Edays->text(), QStringLiteral("3"));
        QCOMPARE(w.Edue->text(), QStringLiteral("180"));
        // A field emptied while typing leaves the amounts alone.
        type(w.Edays, QString());
        QCOMPARE(w.Edue->text(), QStringLiteral("180"));
        type(w.Edays, QStringLiteral("10"));
        // Typing the amount due changes nothing else.
        type(w.Edue, QStringLiteral("700"));
        QCOMPARE(w.Echarged->text(), QStringLiteral("600"));
    }

    // The four amounts take digits and backspace only.
    void digitsOnly()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        for (QLineEdit *e : {w.Edays, w.Erate, w.Edue, w.Echarged}) {
            e->clear();
            QTest::keyClicks(e, QStringLiteral("6.a0-"));
            QCOMPARE(e->text(), QStringLiteral("60"));
            // Typed days and rate recompute the amounts.
            if (e == w.Erate)
                QCOMPARE(w.Echarged->text(), QStringLiteral("3600"));
        }
    }

    // The charged amount is the item's amount, the rate its cycle fee; one
    // outstanding item (flag "交付") and one paid item with the means.
    void savingWritesBothItems()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        TFhandin_tryfee w(elder);
        type(w.Erate, QStringLiteral("60"));
        type(w.Echarged, QStringLiteral("550"));
        w.rbTransfer->setChecked(true);
        MessageLog log;
        w.btnOk->click();
        QCOMPARE(log.texts(), QStringList{"确定交费吗?"});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        for (const char *table : {"elder_handin_fee", "elder_handin_all"}) {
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
        QCOMPARE(DM.scalar("select hand_flag from elder_handin_fee where elder_id=:e", {{":e", elder}}).toInt(), 0);
        QCOMPARE(DM.scalar("select print_flag from elder_handin_fee where elder_id=:e", {{":e", elder}}).toInt(), 0);
        QCOMPARE(DM.scalar("select cash_type from elder_handin_all where elder_id=:e", {{":e", elder}}).toInt(), 3);
    }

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
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(bool, answerNo);
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        if (field == "fee")
            addItem(elder, 5, QStringLiteral("试住交费"), 50000, 0);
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
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<TFhandin_tryfee *>(QApplication::activeModalWidget());
            if (!w)
                return;
            MessageLog log;
            w->btnOk->click();
        });
        QVERIFY(WindowRegistry::viewRecord(WindowKeys::trialStayCharge(), second));
        QCOMPARE(trialRows("elder_handin_fee", first), 0);
        QCOMPARE(trialRows("elder_handin_fee", second), 1);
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
        DM.setStatementHook({});
        MessageLog log;
        w.btnOk->click();
        QCOMPARE(log.texts(), QStringList{"确定交费吗?"});
        QCOMPARE(trialRows("elder_handin_fee", elder), 1);
        QCOMPARE(trialRows("elder_handin_all", elder), 1);
    }

    // A payment after the charge keeps the trial fee once among the paid
    // items, and it stays among the outstanding ones.
    void trialFeePaidOnceAfterAPayment()
    {
        TestProgramDir dir;
        const qint64 elder = addElder(QStringLiteral("张试住"), "HT-1", 9999, 0, "2024-04-07");
        const qint64 deposit = addItem(elder, 1, QStringLiteral("押金"), 100000, QVariant(), QString(), QStringLiteral("张试住"));
        {
            TFhandin_tryfee w(elder);
            MessageLog log;
            w.btnOk->click();
        }
        TFhandin_fee pay(2, elder);
        pay.setFlag(pay.rowOf(deposit), 0);
        pay.Ereceived->setText(QStringLiteral("1000"));
        MessageLog log;
        pay.btnSave->click();
        QCOMPARE(log.lastText(), QStringLiteral("交费成功"));
        QCOMPARE(trialRows("elder_handin_all", elder), 1);
        QCOMPARE(trialRows("elder_handin_fee", elder), 1);
        QCOMPARE(DM.scalar("select count(*) from elder_handin_all where elder_id=:e", {{":e", elder}}).toInt(), 2);
        // A second payment changes nothing about it either.
        TFhandin_fee again(2, elder);
        QCOMPARE(column(again.grid, TFhandin_fee::ColItem), QStringList{"试住交费"});
    }
};

ARDVALE_TEST_MAIN(TestTrialStay)
#include "test_trial_stay.moc"
