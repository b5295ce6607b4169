// The elder bank's windows: the deposit and withdrawal dialog with its
// running balance, the account detail and the movement list.
#include "AccountsTestUtil.h"
#include "ListTestUtil.h"
#include "WindowLooks.h"
#include "codes/AccountTypes.h"
#include "accounts/ElderBank.h"
#include "shell/WindowRegistry.h"
#include "ui/GridExport.h"
#include <QDateEdit>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Drives the bank windows through their own widgets and checks what each action leaves behind: the
// messages shown, the rows stored and the texts on screen. Before a test function or data row
// runs, init() sets up a new program directory, an operator login and three residents; cleanup()
// takes that down again. A typical test books a starting balance through ElderBankStore, opens a
// window, chooses a resident with choose(), enters a movement with fill() and clicks the button.
// The store and the windows work on the same database, so a booking made directly also stands for
// one made in another window.
class TestElderBank : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramDir> dir;
    // Collects the message boxes raised during a test. Questions are answered from its queue; with
    // nothing queued the save goes ahead, so only the test that wants a refusal queues an answer.
    std::unique_ptr<MessageLog> log;
    // Ids of the residents, set anew by init() because the rows are inserted again for each run.
    qint64 zhang = 0, li = 0, gone = 0;

    // Counts the rows of one resident only, so bookings made for another resident don't disturb
    // the number.
    static int movements(qint64 elder)
    {
        return DM.scalar("select count(*) from elder_bank where elder_id=:e", {{":e", elder}}).toInt();
    }

    // Chooses a resident in the name list as the operator does.
    static void choose(TFelder_bank &d, qint64 elder)
    {
        // Looks the resident up by the id kept as item data, not by the name shown. findData gives
        // -1 for an id that isn't listed, such as that of a resident who is no longer current.
        const int i = d.cb_elder->findData(elder);
        QVERIFY(i >= 0);
        click([&] { d.elderChosen(i); });
    }

    // Sets the kind, the means and the amount, and nothing else: the resident, date, person and
    // relation keep what they had. It doesn't save; the caller clicks sb_ok afterwards.
    static void fill(TFelder_bank &d, bool deposit, QRadioButton *means, const QString &amount)
    {
        (deposit ? d.rb_deposit : d.rb_withdraw)->setChecked(true);
        means->setChecked(true);
        d.Edit5->setText(amount);
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the bookings of the one before it.
    void init()
    {
        dir = std::make_unique<TestProgramDir>();
        log = std::make_unique<MessageLog>();
        rt::logInOperator();
        zhang = rt::addElder(QStringLiteral("张德明"), QStringLiteral("HT001"), 0, 1);
        li = rt::addElder(QStringLiteral("李芳"), QStringLiteral("HT002"), 0, 0);
        // The last argument decides whether the resident is listed: those added with 1 and 0
        // appear in the dialog's name list, the one added with 2 doesn't.
        gone = rt::addElder(QStringLiteral("王振国"), QStringLiteral("HT003"), 0, 2);
        // Gives the first resident an identity number, which the tests later expect in Edit1 once
        // that resident is chosen.
        DM.execute("update elder_base_info set ident='110105193804120339' where id=:i", {{":i", zhang}});
        at::addRelative(zhang, QStringLiteral("张建军"), QStringLiteral("儿子"));
        at::addRelative(zhang, QStringLiteral("张丽"), QStringLiteral("女儿"));
    }
    // Runs after failed tests too. A failed check leaves its test at once, so the global hook and
    // clock are put back here and not at the end of the tests that change them.
    void cleanup()
    {
        DM.setStatementHook({});
        Clock::setFixed({});
        log.reset();
        // The database is closed before the directory object is released, so no connection is open
        // any more when the directory goes.
        DM.close();
        dir.reset();
    }

    void dialogStartsEmpty()
    {
        TFelder_bank d;
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("老人银行"));
        QCOMPARE(at::comboTexts(d.cb_elder), (QStringList{"张德明", "李芳"})); // current residents only
        QCOMPARE(d.cb_elder->currentText(), QString());
        QCOMPARE(d.Edit4->text(), QStringLiteral("0"));
        QCOMPARE(d.Edit5->text(), QStringLiteral("0"));
        QCOMPARE(d.Edit6->text(), QStringLiteral("系统管理员"));
        // Id 0 stands for no resident chosen; the tests for a dropped choice and for a reopened
        // dialog rely on the same value.
        QCOMPARE(d.cur_elder_id, qint64(0));
        // No kind and no means are preset, so an operator who forgets one gets a refusal instead
        // of a movement booked under a default. refusals() checks both cases.
        QVERIFY(!d.rb_deposit->isChecked() && !d.rb_withdraw->isChecked());
        QVERIFY(!d.rb_cash->isChecked() && !d.rb_card->isChecked() && !d.rb_transfer->isChecked());
        QVERIFY(d.Edit1->isReadOnly() && d.Edit2->isReadOnly() && d.Edit4->isReadOnly());
        QCOMPARE(d.sb_detail->text(), QStringLiteral("查看明细"));
        QVERIFY(WindowRegistry::has(QStringLiteral("老人银行")));
        QVERIFY(WindowRegistry::has(QStringLiteral("老人银行清单")));
    }

    // A resident without rows has balance 0; a deposit of 500 stores 500, a
    // withdrawal of 600 then stores -100 (no movement checks the balance).
    void runningBalance()
    {
        TFelder_bank d;
        d.show();
        choose(d, zhang);
        QCOMPARE(d.Edit1->text(), QStringLiteral("110105193804120339"));
        QCOMPARE(d.Edit2->text(), QStringLiteral("HT001"));
        QCOMPARE(d.Edit4->text(), QStringLiteral("0"));
        QCOMPARE(at::comboTexts(d.Edit3), (QStringList{"张建军", "张丽"}));
        d.Edit3->setEditText(QStringLiteral("张建军"));
        // Only the first three relations are compared, enough to fix the order that the index in
        // the next step depends on: index 1 is the son.
        QCOMPARE(at::comboTexts(d.cb_relation).mid(0, 3), (QStringList{"配偶", "儿子", "女儿"}));
        d.cb_relation->setCurrentIndex(1);
        // A fixed date shows that act_date takes the day entered in the dialog, stored as
        // year-month-day text.
        d.dt_date->setDate(QDate(2026, 3, 4));
        fill(d, true, d.rb_card, QStringLiteral("500"));
        click([&] { d.sb_ok->click(); });
        QCOMPARE(log->texts(), (QStringList{"确定此操作吗?", "操作成功"}));
        QCOMPARE(log->boxes.at(0).icon, QMessageBox::Question);
        QCOMPARE(log->boxes.at(1).caption, QStringLiteral("提示"));
        QCOMPARE(d.Edit4->text(), QStringLiteral("500"));
        QVERIFY(d.isVisible()); // stays open for the next movement
        // Ids grow with each insert, so the highest id is the movement just saved.
        QSqlRecord r = DM.rows("select * from elder_bank order by id desc limit 1").first();
        QCOMPARE(r.value("elder_id").toLongLong(), zhang);
        QCOMPARE(r.value("elder_name").toString(), QStringLiteral("张德明"));
        QCOMPARE(r.value("con_code").toString(), QStringLiteral("HT001"));
        QCOMPARE(r.value("fee_sum").toDouble(), 500.0);
        QCOMPARE(r.value("real_fee").toDouble(), 500.0);
        // else_fee holds the balance after the movement, here 0 + 500. The next withdrawal starts
        // from this value.
        QCOMPARE(r.value("else_fee").toDouble(), 500.0);
        // The kind is stored as 2 for a deposit and, further down, as 1 for a withdrawal.
        QCOMPARE(r.value("hand_flag").toInt(), 2);
        QCOMPARE(r.value("cash_type").toInt(), 1);
        QCOMPARE(r.value("act_man").toString(), QStringLiteral("张建军"));
        QCOMPARE(r.value("act_date").toString(), QStringLiteral("2026-03-04"));
        QCOMPARE(r.value("relation").toString(), QStringLiteral("儿子"));
        QCOMPARE(r.value("input_id").toInt(), 1);
        // A save also writes an entry to the operation log, whose wording differs between deposit
        // and withdrawal.
        QCOMPARE(DM.scalar("select content from sys_op_log order by id desc limit 1").toString(),
                 QStringLiteral("给老人张德明存款成功"));

        // Without clearing, the comparison below would also see the two messages of the deposit.
        log->clear();
        fill(d, false, d.rb_transfer, QStringLiteral("600"));
        click([&] { d.sb_ok->click(); });
        QCOMPARE(log->texts(), (QStringList{"确定此操作吗?", "操作成功"}));
        QCOMPARE(log->boxes.at(1).caption, Msg::appTitle()); // the plain message dialog after a withdrawal
        QCOMPARE(d.Edit4->text(), QStringLiteral("-100"));
        QCOMPARE(d.cur_balance, Money::fromYuan(-100));
        r = DM.rows("select * from elder_bank order by id desc limit 1").first();
        QCOMPARE(r.value("else_fee").toDouble(), -100.0);
        QCOMPARE(r.value("hand_flag").toInt(), 1);
        // A transfer is stored as 3 although its button is the third one, counted from 0 as 2. The
        // list window's means show why: the resident's own bank account takes the place between
        // card and transfer.
        QCOMPARE(r.value("cash_type").toInt(), 3);
        QCOMPARE(DM.scalar("select content from sys_op_log order by id desc limit 1").toString(),
                 QStringLiteral("给老人张德明取款成功"));
    }

    // Each row breaks one condition and keeps the others valid, so the expected message can only
    // come from the check that the row is named after.
    void refusals_data()
    {
        QTest::addColumn<bool>("chooseResident");
        QTest::addColumn<int>("kind");  // 0 none, 1 withdrawal, 2 deposit
        // Counts from 0 in the order cash, card, transfer, and serves as an index in refusals().
        QTest::addColumn<int>("means"); // -1 none
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral("存取款金额须为0.01到9999999999.99之间的金额（最多两位小数）");
        QTest::newRow("no resident") << false << 2 << 0 << "5" << "请选择老人";
        QTest::newRow("no kind") << true << 0 << 0 << "5" << "请选择存取款";
        QTest::newRow("no means") << true << 2 << -1 << "5" << "请选择资金类型";
        // 0 is also the text the amount field starts with, so a save with an untouched amount ends
        // in this refusal.
        QTest::newRow("amount 0") << true << 2 << 0 << "0" << range;
        QTest::newRow("amount 0.00") << true << 1 << 0 << "0.00" << range;
        QTest::newRow("amount negative") << true << 1 << 1 << "-5" << range;
        QTest::newRow("amount not a number") << true << 2 << 0 << "abc" << range;
        // A thousands separator is refused as a whole; the text is read neither as 1 nor as 1000.
        QTest::newRow("amount with separator") << true << 2 << 0 << "1,000" << range;
        // A third decimal is refused, not rounded to 1.00 or 1.01.
        QTest::newRow("amount three decimals") << true << 2 << 0 << "1.005" << range;
        // An empty amount has a message of its own, apart from the one for values out of range.
        QTest::newRow("amount empty") << true << 2 << 0 << "" << "请输入存取款金额";
    }
    void refusals()
    {
        QFETCH(bool, chooseResident);
        QFETCH(int, kind);
        QFETCH(int, means);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        // Gives the resident a balance of 100 before the snapshot, so a refused movement that
        // changed the balance would show in both the tables and the dialog.
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(100));
        const QStringList before = rt::snapshot({"elder_bank", "sys_op_log"});
        TFelder_bank d;
        d.show();
        if (chooseResident)
            choose(d, zhang);
        if (kind)
            (kind == 2 ? d.rb_deposit : d.rb_withdraw)->setChecked(true);
        if (means >= 0)
            QList<QRadioButton *>{d.rb_cash, d.rb_card, d.rb_transfer}.at(means)->setChecked(true);
        // QLineEdit doesn't apply a validator to text set by setText, so letters and malformed
        // numbers reach the check made at saving.
        d.Edit5->setText(amount);
        click([&] { d.sb_ok->click(); });
        // The question comes first and the checks run after it is answered, so a refused save
        // shows two messages.
        QCOMPARE(log->texts(), (QStringList{"确定此操作吗?", message}));
        QCOMPARE(rt::snapshot({"elder_bank", "sys_op_log"}), before);
        QCOMPARE(d.Edit4->text(), chooseResident ? QStringLiteral("100") : QStringLiteral("0"));
    }

    void answeringNoWritesNothing()
    {
        TFelder_bank d;
        d.show();
        choose(d, zhang);
        fill(d, true, d.rb_cash, QStringLiteral("50"));
        // Queued before the click, because the question is raised while the click is being
        // handled.
        log->answers.enqueue(QMessageBox::No);
        click([&] { d.sb_ok->click(); });
        // One message only: after a No there is neither a check nor a success notice.
        QCOMPARE(log->texts(), QStringList{"确定此操作吗?"});
        QCOMPARE(movements(zhang), 0);
    }

    // A name typed over the chosen one drops the choice: the movement can
    // never go to one resident under another's name.
    void typedNameDropsTheChoice()
    {
        TFelder_bank d;
        d.show();
        choose(d, zhang);
        // The typed name is that of another listed resident. Matching text alone isn't a choice;
        // the id drops to 0 and stays there until a resident is picked.
        d.cb_elder->setEditText(QStringLiteral("李芳"));
        QCOMPARE(d.cur_elder_id, qint64(0));
        QCOMPARE(d.Edit2->text(), QString());
        fill(d, true, d.rb_cash, QStringLiteral("50"));
        click([&] { d.sb_ok->click(); });
        QCOMPARE(log->lastText(), QStringLiteral("请选择老人"));
        // Counts the whole table, so the movement can't have gone to either of the two residents.
        QCOMPARE(at::count("elder_bank"), 0);
    }

    // The new balance comes from the stored one, not from what the dialog read
    // when the resident was chosen (another window may have booked meanwhile).
    void balanceFromTheStoredOne()
    {
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(100));
        TFelder_bank d;
        d.show();
        choose(d, zhang);
        QCOMPARE(d.Edit4->text(), QStringLiteral("100"));
        ElderBankStore::book(zhang, BankMoveKind::FeePaid, Money::fromFen(3050)); // a payment elsewhere
        fill(d, true, d.rb_cash, QStringLiteral("10.5"));
        click([&] { d.sb_ok->click(); });
        // 100.00 less the 30.50 paid elsewhere is 69.50, and 10.50 more makes 80.00, or 8000 fen.
        // Counting from the 100 still shown in the dialog would give 110.50.
        QCOMPARE(ElderBankStore::balance(zhang), Money::fromFen(8000));
        QCOMPARE(d.Edit4->text(), QStringLiteral("80"));
    }

    // A failure at the save's last statement leaves every table as it was and
    // the dialog showing the old balance; the save then succeeds when repeated.
    void saveIsAllOrNothing_data()
    {
        QTest::addColumn<bool>("deposit");
        // The balance after the repeated save, starting from 100 with an amount of 40: 140 for the
        // deposit, 60 for the withdrawal.
        QTest::addColumn<QString>("after");
        QTest::newRow("deposit") << true << "140";
        QTest::newRow("withdrawal") << false << "60";
    }
    void saveIsAllOrNothing()
    {
        QFETCH(bool, deposit);
        QFETCH(QString, after);
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(100));
        TFelder_bank d;
        d.show();
        choose(d, zhang);
        fill(d, deposit, d.rb_cash, QStringLiteral("40"));
        const QStringList before = rt::snapshot({"elder_bank", "sys_op_log"});
        {
            // The failure is tied to this object's scope. It hits the write to the operation log,
            // so the movement itself has to be taken back with it; the block ends before the save
            // is repeated.
            at::FailAt fail(QStringLiteral("sys_op_log"));
            click([&] { d.sb_ok->click(); });
        }
        QCOMPARE(rt::snapshot({"elder_bank", "sys_op_log"}), before);
        QCOMPARE(ElderBankStore::balance(zhang), Money::fromYuan(100));
        QCOMPARE(d.Edit4->text(), QStringLiteral("100"));
        QCOMPARE(d.cur_balance, Money::fromYuan(100));
        QCOMPARE(log->boxes.last().caption, Msg::appTitle());
        QVERIFY(log->lastText().contains(QStringLiteral("injected failure")));
        log->clear();
        // Nothing is entered again: the failed save has left the resident, kind, means and amount
        // in the dialog.
        click([&] { d.sb_ok->click(); });
        QCOMPARE(log->lastText(), QStringLiteral("操作成功"));
        QCOMPARE(ElderBankStore::balance(zhang), *Money::parse(after));
        QCOMPARE(d.Edit4->text(), after);
        // The starting deposit and the repeated save make two. A third row would mean that the
        // failed attempt had left its movement behind.
        QCOMPARE(movements(zhang), 2);
    }

    // One deposit stamped while the clock ran 12 hours fast, then three with
    // the right clock: each new movement is stamped after the newest one, so
    // the balance rule (newest by input_date) reads the last balance saved.
    void balanceFollowsTheOrderOfSaving()
    {
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(1000));
        // Moves the first stamp ahead of the present. If new rows simply took the current time,
        // this row would stay the newest and the balance would be read as 1000 again and again.
        DM.execute("update elder_bank set input_date=strftime('%Y-%m-%d %H:%M:%f','now','localtime','+12 hours') "
                   "where elder_id=:e",
                   {{":e", zhang}});
        TFelder_bank d;
        d.show();
        choose(d, zhang);
        QCOMPARE(d.Edit4->text(), QStringLiteral("1000"));
        for (const char *amount : {"20", "30", "30"}) {
            fill(d, true, d.rb_cash, QString::fromLatin1(amount));
            click([&] { d.sb_ok->click(); });
            QCOMPARE(log->lastText(), QStringLiteral("操作成功"));
        }
        // 1000 + 20 + 30 + 30. The sum is right only if each save has started from the one before
        // it.
        QCOMPARE(d.Edit4->text(), QStringLiteral("1080"));
        QCOMPARE(ElderBankStore::balance(zhang), Money::fromYuan(1080));
        // Ordered by id, which is the order of saving, so the loop below can compare neighbouring
        // stamps.
        const auto stamps = DM.rows("select input_date from elder_bank where elder_id=:e order by id", {{":e", zhang}});
        QCOMPARE(stamps.size(), 4);
        // The stamps are compared as text, which follows time because the parts have fixed widths
        // and run from year to millisecond. Equal stamps fail as well, since they would leave open
        // which row is the newest.
        for (int i = 1; i < stamps.size(); ++i)
            QVERIFY2(stamps[i].value(0).toString() > stamps[i - 1].value(0).toString(),
                     qPrintable(stamps[i].value(0).toString()));
        // A second look at the dialog, as every window reads the balance.
        TFelder_bank again;
        again.show();
        choose(again, zhang);
        QCOMPARE(again.Edit4->text(), QStringLiteral("1080"));
    }

    // After a move-out settlement the next deposit starts from balance 0.
    void depositAfterSettlement()
    {
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(700));
        // Settling the full 700 brings the balance to 0. The deposit of 20 must then give 20, not
        // 720.
        ElderBankStore::book(zhang, BankMoveKind::Settlement, Money::fromYuan(700));
        TFelder_bank d;
        d.show();
        choose(d, zhang);
        QCOMPARE(d.Edit4->text(), QStringLiteral("0"));
        fill(d, true, d.rb_cash, QStringLiteral("20"));
        click([&] { d.sb_ok->click(); });
        QCOMPARE(ElderBankStore::balance(zhang), Money::fromYuan(20));
    }

    // The picker's button hands the resident over with its balance and relatives.
    void pickerHandsOverTheResident()
    {
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromFen(25050));
        TFelder_bank d;
        d.show();
        // The handler has to be in place before the button is clicked: the click opens the picker
        // modally and returns only after the handler has closed it.
        at::whenModal<TFelder_select>([&](TFelder_select *p) {
            // The needs must be exactly these two, as the dialog goes on to show the balance and
            // offer the relatives.
            QVERIFY(p->needs == (ResidentNeed::Balance | ResidentNeed::Relatives));
            at::clickGridRow(p->grid, at::rowOf(p->grid, "id", zhang));
            p->sb_ok->click();
        });
        click([&] { d.sb_pick->click(); });
        QCOMPARE(d.cur_elder_id, zhang);
        QCOMPARE(d.cb_elder->currentText(), QStringLiteral("张德明"));
        QCOMPARE(d.Edit2->text(), QStringLiteral("HT001"));
        QCOMPARE(d.Edit1->text(), QStringLiteral("110105193804120339"));
        // An amount with fen is shown with two decimals, a whole one without: 250.50 here, then
        // 250.50 + 0.50 shown as 251.
        QCOMPARE(d.Edit4->text(), QStringLiteral("250.50"));
        QCOMPARE(at::comboTexts(d.Edit3), (QStringList{"张建军", "张丽"}));
        fill(d, true, d.rb_cash, QStringLiteral("0.5"));
        click([&] { d.sb_ok->click(); });
        QCOMPARE(d.Edit4->text(), QStringLiteral("251"));
        // Shown again, the kept dialog starts with no resident.
        d.hide();
        d.show();
        QCOMPARE(d.cur_elder_id, qint64(0));
        QCOMPARE(d.Edit4->text(), QStringLiteral("0"));
        QCOMPARE(d.Edit2->text(), QString());
    }

    void accountDetail()
    {
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(10));
        ElderBankStore::book(zhang, BankMoveKind::Withdrawal, Money::fromYuan(3));
        // A movement of another resident, which must not turn up in the detail of the chosen one.
        ElderBankStore::book(li, BankMoveKind::Deposit, Money::fromYuan(5));
        TFelder_bank d;
        d.show();
        // Starts at -1 so that a detail window that never opened can't pass for one with 0 rows.
        int rows = -1;
        at::whenModal<TFq_elder_bank>([&](TFq_elder_bank *q) {
            QCOMPARE(q->windowTitle(), QStringLiteral("查看老人银行明细"));
            rows = q->grid->rowCount();
            q->reject();
        });
        click([&] { d.sb_detail->click(); });
        QCOMPARE(rows, 0); // no resident chosen: nothing
        choose(d, zhang);
        // Joins the kind and the balance after each row. The rows come oldest first: 10.00, then
        // 10.00 - 3.00 = 7.00.
        QStringList kinds;
        at::whenModal([&](QWidget *w) {
            auto *q = qobject_cast<TFq_elder_bank *>(w);
            for (int r = 0; r < q->grid->rowCount(); ++r)
                kinds << q->grid->text(r, q->grid->columnOf("hand_flag")) + q->grid->text(r, q->grid->columnOf("else_fee"));
            q->reject();
        });
        click([&] { d.sb_detail->click(); });
        QCOMPARE(kinds, (QStringList{"存款10.00", "取款7.00"}));
    }

    // The detail opens over the bank window, as wide as its grid: every
    // column in sight and no moment cut.
    void accountDetailShowsItsColumnsWhole()
    {
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(10));
        ElderBankStore::book(zhang, BankMoveKind::Withdrawal, Money::fromYuan(3));
        TFelder_bank d;
        d.show();
        choose(d, zhang);
        // Set inside the handler and checked at the end; otherwise the test would pass without the
        // window ever opening.
        bool seen = false;
        at::whenModal<TFq_elder_bank>([&](TFq_elder_bank *q) {
            seen = true;
            QVERIFY(looks::opensOver(q, &d));
            QTableView *v = q->grid->view();
            int columns = 0;
            // Hidden columns are left out of the sum, as they take no room on screen.
            for (int c : q->grid->visibleColumns())
                columns += v->columnWidth(c);
            // Where the screen is narrower than the grid, the window takes the screen's width.
            const int screen = q->screen()->availableGeometry().width();
            QVERIFY2(v->viewport()->width() >= columns || q->width() >= screen,
                     qPrintable(QStringLiteral("%1 < %2 on %3").arg(v->viewport()->width()).arg(columns).arg(screen)));
            QCOMPARE(looks::cutCells(v), QStringList());
            q->reject();
        });
        click([&] { d.sb_detail->click(); });
        QVERIFY(seen);
        // The movement list shows its moments whole too.
        TFelder_bank_menu list;
        list.show();
        // Makes sure there are rows to look at, since an empty list has no cells that could be
        // cut.
        QVERIFY(list.grid()->rowCount() >= 2);
        QCOMPARE(looks::cutCells(list.grid()->view()), QStringList());
    }

    void list()
    {
        // Fixes today in March 2026, so that the preset for this month covers the same days
        // whenever the test runs.
        Clock::setFixed(QDateTime(QDate(2026, 3, 18), QTime(10, 0)));
        auto means = [](int m) {
            BankMoveDetails d;
            d.cashType = m;
            return d;
        };
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(10), means(0));
        ElderBankStore::book(li, BankMoveKind::Deposit, Money::fromYuan(20), means(1));
        ElderBankStore::book(li, BankMoveKind::Withdrawal, Money::fromYuan(5), means(0));
        // Booked without a means, yet the list shows the resident's bank account as the means of
        // this row.
        ElderBankStore::book(zhang, BankMoveKind::FeePaid, Money::fromYuan(1));
        // The ids follow the order of booking in an empty table. Rows 1 and 3 fall in the fixed
        // month, row 2 in the month before and row 4 a year earlier.
        DM.execute("update elder_bank set input_date='2026-03-02 08:00:00.000' where id in (1,3)");
        DM.execute("update elder_bank set input_date='2026-02-27 08:00:00.000' where id=2");
        DM.execute("update elder_bank set input_date='2025-03-05 08:00:00.000' where id=4");

        TFelder_bank_menu w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("老人银行清单"));
        QCOMPARE(w.toolCaptions(), (QStringList{"刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        ListGrid *g = w.grid();
        QStringList titles;
        for (int c : g->visibleColumns())
            titles << g->columns().at(c).title;
        QCOMPARE(titles, (QStringList{"老人姓名", "合同号", "清单类型", "金额", "实际金额", "剩余金额", "结算方式", "存取款人",
                                      "与老人关系", "存取款日期", "备注", "操作员", "登记日期"}));
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(w.range->presetText(), QStringLiteral("不限"));
        QCOMPARE(g->footerText(g->columnOf("con_code")), QStringLiteral("合计："));
        QCOMPARE(g->footerText(g->columnOf("hand_flag")), QStringLiteral("4"));
        QCOMPARE(g->text(0, g->columnOf("input_id")), QStringLiteral("系统管理员"));
        // Row 3 is the fee payment with id 4. It stands last although its date is the oldest, so
        // the list runs by id and not by date.
        QCOMPARE(g->text(3, g->columnOf("cash_type")), QStringLiteral("老人银行"));
        // The order matters for the indexes used below: 2 selects deposits.
        QCOMPARE(at::comboTexts(w.cb_kind), (QStringList{"消费", "取款", "存款", "退住结算"}));
        QCOMPARE(at::comboTexts(w.cb_means), (QStringList{"现金", "刷卡", "老人银行", "转账"}));

        // Deposits of this month, of every resident.
        w.cb_kind->setCurrentIndex(2);
        w.range->choose(QStringLiteral("本月"));
        click([&] { w.sb_search->click(); });
        // Row 2 is a deposit of February and row 3 a withdrawal, so only row 1 meets both
        // conditions. Without the month, row 2 joins it.
        QCOMPARE(at::columnValues(g, "id"), QStringList{"1"});
        w.range->choose(QStringLiteral("不限"));
        click([&] { w.sb_search->click(); });
        QCOMPARE(at::columnValues(g, "id"), (QStringList{"1", "2"}));
        w.cb_means->setCurrentIndex(1);
        click([&] { w.sb_search->click(); });
        QCOMPARE(at::columnValues(g, "id"), QStringList{"2"});
        // Index -1 means no selection, which takes the condition out of the search.
        w.cb_means->setCurrentIndex(-1);
        w.cb_kind->setCurrentIndex(-1);
        // The blanks around the text must be ignored, and the character must be found in the
        // middle of a name. Both rows of the first resident match.
        w.e_name->setText(QStringLiteral(" 德 "));
        click([&] { w.sb_search->click(); });
        QCOMPARE(at::columnValues(g, "id"), (QStringList{"1", "4"}));
        // A movement booked elsewhere shows up.
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(1));
        // Two rows matched the name and the new booking makes three. No search was clicked, so the
        // list has reloaded by itself and kept the name condition.
        QCOMPARE(g->rowCount(), 3);
    }

    // Typed texts are bounded and checked at the field: a search as long as a
    // line edit takes, or a text with a NUL or a lone surrogate, is refused
    // with the field's name before any statement runs; the list stays as it
    // was. Texts the engine takes (wildcards among them) search as usual.
    void searchTextsChecked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("32767 characters") << QString(32767, QChar(0x5FB7)) << "“老人姓名”太长";
        QTest::newRow("201 characters") << QString(201, QLatin1Char('a')) << "“老人姓名”太长";
        // The NUL is added as a QChar, so it lies inside the string and doesn't end it.
        QTest::newRow("NUL") << QStringLiteral("张") + QChar(0) + QStringLiteral("德") << "“老人姓名”含有无法保存的控制字符";
        QTest::newRow("lone surrogate") << QStringLiteral("张") + QChar(0xD800) << "“老人姓名”含有无法保存的字符";
        QTest::newRow("wildcards, 200 characters") << QStringLiteral("%_\\") + QString(196, QChar(0x5FB7)) << "";
    }
    void searchTextsChecked()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(10));
        TFelder_bank_menu w;
        w.show();
        QCOMPARE(w.grid()->rowCount(), 1);
        // Raises the field's own limit, which would otherwise be free to cut the long texts before
        // the check could see them.
        w.e_name->setMaxLength(32767);
        w.e_name->setText(text);
        // Confirms that the field holds the text unchanged, so the refusal below concerns the
        // whole of it.
        QCOMPARE(w.e_name->text(), text);
        click([&] { w.sb_search->click(); });
        if (message.isEmpty()) {
            QVERIFY(log->boxes.isEmpty());
            // The one booked row doesn't match the text, so an empty list shows that the search
            // really ran.
            QCOMPARE(w.grid()->rowCount(), 0);
            return;
        }
        QCOMPARE(log->boxes.size(), 1);
        // Compares only the start, since the message may go on with details, and prints at most 80
        // characters if it fails.
        QVERIFY2(log->lastText().startsWith(message), qPrintable(log->lastText().left(80)));
        QCOMPARE(w.grid()->rowCount(), 1);
    }

    // A text the database would store altered (a NUL, a lone surrogate) or
    // past the longest text is refused at its field, naming it; nothing is
    // written.
    void storedTextsChecked_data()
    {
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("message");
        QTest::newRow("NUL") << QStringLiteral("张") + QChar(0) + QStringLiteral("军") << "“存取款人”含有无法保存的控制字符（第2个字）";
        // Positions in the messages count from 1: two whole characters come first, so the unpaired
        // surrogate is the third.
        QTest::newRow("lone high surrogate") << QStringLiteral("张建") + QChar(0xD83D) << "“存取款人”含有无法保存的字符（不成对的代理字符，第3个字）";
        QTest::newRow("lone low surrogate") << QChar(0xDC00) + QStringLiteral("张") << "“存取款人”含有无法保存的字符（不成对的代理字符，第1个字）";
        // One character over the limit of 4000.
        QTest::newRow("4001 characters") << QString(4001, QChar(0x5F20)) << "“存取款人”太长：最多4000个字";
        // This character lies outside the basic plane and takes two UTF-16 units. As a complete
        // pair it must be accepted and read back unchanged.
        QTest::newRow("a pair is a character") << QStringLiteral("张") + QString::fromUcs4(U"\U0002A6A5") << "";
    }
    void storedTextsChecked()
    {
        QFETCH(QString, person);
        QFETCH(QString, message);
        TFelder_bank d;
        d.show();
        choose(d, zhang);
        // Set after the resident is chosen, because choosing fills this field with the relatives.
        d.Edit3->setEditText(person);
        fill(d, true, d.rb_cash, QStringLiteral("10"));
        click([&] { d.sb_ok->click(); });
        if (message.isEmpty()) {
            QCOMPARE(log->lastText(), QStringLiteral("操作成功"));
            QCOMPARE(DM.scalar("select act_man from elder_bank where elder_id=:e", {{":e", zhang}}).toString(), person);
            return;
        }
        QVERIFY2(log->lastText().startsWith(message), qPrintable(log->lastText().left(80)));
        // The refusal must come before the insert, so the resident has no row at all.
        QCOMPARE(movements(zhang), 0);
    }

    void listExportIsLogged()
    {
        ElderBankStore::book(zhang, BankMoveKind::Deposit, Money::fromYuan(10));
        TFelder_bank_menu w;
        w.show();
        // Row 0 belongs to the resident whose name the log entry must carry.
        w.grid()->setCurrentRow(0);
        FileAnswers files;
        const QString path = dir->file(QStringLiteral("bank.xlsx"));
        // The answer for the file dialog is queued first, as the path is asked for during the
        // click.
        files.paths.enqueue(path);
        click([&] { w.toolButton(QStringLiteral("导出"))->click(); });
        QVERIFY(QFile::exists(path));
        QCOMPARE(files.requests.size(), 1);
        QVERIFY(files.requests.first().proposed.contains(QStringLiteral("老人银行清单")));
        // Reads the newest log entry, which must name both the window and the resident.
        const auto last = DM.rows("select op_menu,content from sys_op_log order by id desc limit 1").first();
        QCOMPARE(last.value(0).toString(), QStringLiteral("老人银行清单"));
        QCOMPARE(last.value(1).toString(), QStringLiteral("导出老人张德明的清单成功"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so moc's output has to be included at the end;
// without it the class's meta-object, through which Qt Test finds the slots, would be undefined.
ARDVALE_TEST_MAIN(TestElderBank)
#include "test_elder_bank.moc"
