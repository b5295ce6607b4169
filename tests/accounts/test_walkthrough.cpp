// Money through the main menu, as a new user would handle it in the running
// program: a deposit into a resident's elder bank chosen with the picker, the
// movement in the list, and a special service booked for the same resident.
#include "AccountsTestUtil.h"
#include "ListTestUtil.h"
#include "ShellFixture.h"
#include "accounts/ElderBank.h"
#include "accounts/CareServices.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Seeds a resident, a relative and a service price, logs in, and then runs three menu items in one
// session, so the later windows read what the earlier ones stored. Each modal window is handled by
// a callback registered before the click that opens it, with the picker's callback nested inside
// that of its owner. Results are checked in the windows and again in the database.
class TestAccountsWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    void depositAndService()
    {
        TestProgramDir dir;
        // The end date expected further down, 2026-04-18, counts from this fixed day.
        Clock::setFixed(QDateTime(QDate(2026, 3, 18), QTime(9, 30)));
        const qint64 elder = rt::addElder(QStringLiteral("何淑华"), QStringLiteral("HT2026-0318"), 0, 1);
        at::addRelative(elder, QStringLiteral("何军"), QStringLiteral("儿子"));
        // The expected 9000 follows from this price: 300 times 30 days.
        DM.insert("insert into tspecific_fee_set(name,price) values('鼻饲护理',300)");
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);
        MessageLog log;

        // 老人银行: the resident from the picker, 2,000.00 deposited in cash.
        bool saved = false;
        // A failing check in this callback leaves the callback, not the test, so the saved flag is
        // set near its end and verified after the menu call.
        whenModal<TFelder_bank>([&](TFelder_bank *bank) {
            whenModal<TFelder_select>([&](TFelder_select *picker) {
                picker->Edit2->setText(QStringLiteral("淑华"));
                picker->sb_search->click();
                // The search must narrow the list to one row, because the next click takes row 0
                // without looking at who it is.
                QCOMPARE(picker->grid->rowCount(), 1);
                at::clickGridRow(picker->grid, 0);
                picker->sb_ok->click();
            });
            bank->sb_pick->click();
            QCOMPARE(bank->Edit2->text(), QStringLiteral("HT2026-0318"));
            // Edit4 shows the balance: 0 before the deposit, 2000 once it is stored.
            QCOMPARE(bank->Edit4->text(), QStringLiteral("0"));
            bank->Edit3->setEditText(QStringLiteral("何军"));
            bank->rb_deposit->setChecked(true);
            bank->rb_cash->setChecked(true);
            bank->Edit5->setText(QStringLiteral("2000.00"));
            bank->sb_ok->click();
            QCOMPARE(bank->Edit4->text(), QStringLiteral("2000"));
            saved = true;
            // Saving leaves the window open, so it is closed here to let the menu call return.
            bank->sb_cancel->click();
        });
        click([&] { m->runMenuCaption(QStringLiteral("老人银行")); });
        QVERIFY(saved);
        QCOMPARE(ElderBankStore::balance(elder), Money::fromYuan(2000));
        // Exactly one question and one notice: choosing the resident and closing the window add no
        // box.
        QCOMPARE(log.texts(), (QStringList{"确定此操作吗?", "操作成功"}));

        // 老人银行清单: the movement is listed.
        click([&] { m->runMenuCaption(QStringLiteral("老人银行清单")); });
        auto *list = qobject_cast<TFelder_bank_menu *>(m->tabWindow(QStringLiteral("老人银行清单")));
        QVERIFY(list);
        QCOMPARE(list->grid()->rowCount(), 1);
        QCOMPARE(list->grid()->text(0, list->grid()->columnOf("hand_flag")), QStringLiteral("存款"));
        QCOMPARE(list->grid()->text(0, list->grid()->columnOf("else_fee")), QStringLiteral("2000.00"));
        // The relative typed into Edit3 is stored as the person who acted, not the resident.
        QCOMPARE(list->grid()->value(0, "act_man").toString(), QStringLiteral("何军"));

        // 特殊护理管理: a month of tube feeding for the same resident.
        click([&] { m->runMenuCaption(QStringLiteral("特殊护理管理")); });
        auto *services = qobject_cast<TFspec_service *>(m->tabWindow(QStringLiteral("特殊护理")));
        QVERIFY(services);
        whenModal<TFspc_add>([&](TFspc_add *d) {
            whenModal<TFelder_select>([&](TFelder_select *picker) {
                QVERIFY(picker->needs == ResidentNeeds()); // the row alone
                // No search is made this time, so the row is found by the resident's id instead of
                // by position.
                at::clickGridRow(picker->grid, at::rowOf(picker->grid, "id", elder));
                picker->sb_ok->click();
            });
            d->sb_elder->click();
            QCOMPARE(d->Edit1->text(), QStringLiteral("何淑华"));
            d->itemChosen(0);
            d->cycleChosen(2);
            // Choosing the item and then the cycle fills in both fields: 300 times 30 gives 9000,
            // and 18 March moves on to 18 April.
            QCOMPARE(d->Edit2->text(), QStringLiteral("9000"));
            QCOMPARE(d->Edit3->text(), QStringLiteral("2026-04-18"));
            d->sb_ok->click();
        });
        click([&] { services->toolAction(ListTool::Add)->trigger(); });
        QCOMPARE(services->grid()->rowCount(), 1);
        QCOMPARE(services->grid()->value(0, "oldername").toString(), QStringLiteral("何淑华"));
        // Saving the service must also write a fee row for the resident, which the list above does
        // not prove.
        QCOMPARE(DM.scalar("select fee_sum from elder_handin_fee where fee_type=2 and elder_id=:e", {{":e", elder}}).toDouble(),
                 9000.0);
        Clock::setFixed({});
    }
};

ARDVALE_TEST_MAIN(TestAccountsWalkthrough)
#include "test_walkthrough.moc"
