// Special care services: the entry dialog's prices and end dates, the saves
// of a service with its fee item (all or nothing), the paid service's limits,
// the delete that takes the unpaid item with it, and the list.
#include "AccountsTestUtil.h"
#include "accounts/CareServices.h"
#include "shell/WindowRegistry.h"
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The tests drive the entry dialog TFspc_add and the list window TFspec_service, then read
// elder_spec_service and elder_handin_fee to see what was written. A fee item belongs to its
// service through spec_id, and much of the class checks that the two rows appear, change and
// disappear together. Message boxes are collected in log, where a question can be given its answer
// in advance.
class TestCareServices : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramDir> dir;
    // Made anew for each case, so a test can compare the whole list of messages and thereby also
    // show that no other box came up.
    std::unique_ptr<MessageLog> log;
    // Row ids of the two residents init adds, 张德明 with contract HT001 and 李芳 with HT002.
    qint64 zhang = 0, li = 0;

    // The price is that of one day; the dialog multiplies it by the days of the chosen cycle, as
    // the rows of cycles_data show.
    static qint64 addStandard(const QString &name, int price)
    {
        return DM.insert("insert into tspecific_fee_set(name,price) values(:n,:p)", {{":n", name}, {":p", price}});
    }

    // Fills the add dialog for 张德明 with an item and a cycle, as the operator does.
    void fillAdd(TFspc_add &d, const QString &item, int cycle, const QDate &start)
    {
        ResidentChoice c;
        c.id = zhang;
        c.name = QStringLiteral("张德明");
        c.contract = QStringLiteral("HT001");
        d.takeResident(c);
        // The dialog's own slots are called with a row number. findText returns -1 for a name that
        // is not in the list, so the item has to be one of those init adds.
        click([&] { d.itemChosen(d.cb_item->findText(item)); });
        // The start date is set before the cycle is chosen, so the end date worked out from the
        // two already counts from it: 2011-03-01 and one week give 2011-03-08.
        d.dt_start->setDate(start);
        click([&] { d.cycleChosen(cycle); });
    }

    // Saves a service through the dialog and returns its id. With the defaults this is 理发 for one
    // week from 2011-03-01, so 20 * 7 = 140, ending 2011-03-08; several tests expect these
    // figures. The id is the highest in the table, which is the new service provided the save went
    // through.
    qint64 addService(const QString &item = QStringLiteral("理发"), int cycle = 1)
    {
        TFspc_add d;
        fillAdd(d, item, cycle, QDate(2011, 3, 1));
        click([&] { d.sb_ok->click(); });
        return DM.scalar("select max(id) from elder_spec_service").toLongLong();
    }

    // Finds the item by the service's id and fee_type 2. Without a match it returns an empty
    // record, so callers test isEmpty() to tell that the item is gone.
    static QSqlRecord feeItem(qint64 service)
    {
        const auto rows = DM.rows("select * from elder_handin_fee where spec_id=:s and fee_type=2", {{":s", service}});
        return rows.isEmpty() ? QSqlRecord() : rows.first();
    }

private slots:
    void init()
    {
        dir = std::make_unique<TestProgramDir>();
        log = std::make_unique<MessageLog>();
        rt::logInOperator();
        zhang = rt::addElder(QStringLiteral("张德明"), QStringLiteral("HT001"), 0, 1);
        li = rt::addElder(QStringLiteral("李芳"), QStringLiteral("HT002"), 0, 1);
        // The expected sums rest on these two daily prices, 20 and 300. They are added before any
        // dialog is built, because fillAdd looks the item up in cb_item right after construction.
        addStandard(QStringLiteral("理发"), 20);
        addStandard(QStringLiteral("鼻饲护理"), 300);
    }
    void cleanup()
    {
        // Runs after failed tests too, so a statement hook still set does not reach the next case.
        // The database is closed before the directory object is destroyed.
        DM.setStatementHook({});
        log.reset();
        DM.close();
        dir.reset();
    }

    // The price and the end date follow the item and the cycle together,
    // whichever of the two the operator chooses first.
    void cycles_data()
    {
        QTest::addColumn<bool>("cycleFirst");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("end");
        // Two orders of choosing times four cycles make eight rows, and both orders must end in
        // the same figures.
        for (const bool cycleFirst : {false, true}) {
            const char *order = cycleFirst ? "cycle, then item: " : "item, then cycle: ";
            QTest::addRow("%s天", order) << cycleFirst << 0 << "20" << "2011-03-01";
            QTest::addRow("%s周", order) << cycleFirst << 1 << "140" << "2011-03-08";
            // The price counts fixed days, the end date goes by the calendar: a month costs 20 *
            // 30 = 600 although 2011-03-01 to 2011-04-01 is 31 days.
            QTest::addRow("%s月", order) << cycleFirst << 2 << "600" << "2011-04-01";
            // A year costs 20 * 365 = 7300, while the end date moves to the same day of the next
            // year, 366 days later here because of 29 February 2012.
            QTest::addRow("%s年", order) << cycleFirst << 3 << "7300" << "2012-03-01";
        }
    }
    void cycles()
    {
        QFETCH(bool, cycleFirst);
        QFETCH(int, cycle);
        QFETCH(QString, price);
        QFETCH(QString, end);
        TFspc_add d;
        QCOMPARE(d.windowTitle(), QStringLiteral("特殊服务管理"));
        QVERIFY(!d.cb_state->isEnabled()); // a new service is always "增加"
        QCOMPARE(d.cb_state->currentText(), QStringLiteral("增加"));
        QCOMPARE(d.cb_cycle->currentText(), QStringLiteral("天"));
        if (cycleFirst) {
            // Without an item there is no price to multiply, so choosing the cycle brings up the
            // message. The choice is kept all the same, and picking the item afterwards fills in
            // price and end date.
            d.dt_start->setDate(QDate(2011, 3, 1));
            click([&] { d.cycleChosen(cycle); });
            QCOMPARE(log->texts(), QStringList{"请选择服务项目"});
            click([&] { d.itemChosen(d.cb_item->findText(QStringLiteral("理发"))); });
        } else {
            fillAdd(d, QStringLiteral("理发"), cycle, QDate(2011, 3, 1));
        }
        QCOMPARE(d.cb_cycle->currentIndex(), cycle);
        QCOMPARE(d.Edit2->text(), price);
        QCOMPARE(d.Edit3->text(), end);
    }

    void cycleWithoutItem()
    {
        TFspc_add d;
        // The cycle alone must leave the price field empty, not put a 0 there that could then be
        // saved.
        click([&] { d.cycleChosen(2); });
        QCOMPARE(log->texts(), QStringList{"请选择服务项目"});
        QCOMPARE(d.Edit2->text(), QString());
    }

    // The service and its outstanding fee item, written together.
    void addWritesServiceAndItem()
    {
        TFspc_add d;
        // 300 a day for a month of 30 days gives the 9000 expected below, and the month ends on
        // 2026-02-10.
        fillAdd(d, QStringLiteral("鼻饲护理"), 2, QDate(2026, 1, 10));
        d.Memo1->setPlainText(QStringLiteral("每日两次"));
        click([&] { d.sb_ok->click(); });
        QVERIFY(log->boxes.isEmpty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const QSqlRecord s = DM.rows("select * from elder_spec_service").first();
        QCOMPARE(s.value("elder_id").toLongLong(), zhang);
        QCOMPARE(s.value("service_item").toString(), QStringLiteral("鼻饲护理"));
        QCOMPARE(s.value("service_date").toString(), QStringLiteral("2026-01-10"));
        QCOMPARE(s.value("end_date").toString(), QStringLiteral("2026-02-10"));
        QCOMPARE(s.value("price").toDouble(), 9000.0);
        QCOMPARE(s.value("remark").toString(), QStringLiteral("每日两次"));
        // 0 is shown by the list as 增加 for service_flag and as 未交 for valid_flag.
        QCOMPARE(s.value("service_flag").toInt(), 0);
        QCOMPARE(s.value("valid_flag").toInt(), 0);
        QCOMPARE(s.value("cycle").toInt(), 2);
        QCOMPARE(s.value("input_id").toInt(), 1);
        // The item is looked up by the new service's id, so this also checks that spec_id was
        // filled with the id the first insert produced.
        const QSqlRecord f = feeItem(s.value("id").toLongLong());
        QVERIFY(!f.isEmpty());
        QCOMPARE(f.value("elder_id").toLongLong(), zhang);
        QCOMPARE(f.value("fee_item").toString(), QStringLiteral("鼻饲护理"));
        QCOMPARE(f.value("fee_sum").toDouble(), 9000.0);
        QCOMPARE(f.value("cycle_fee").toDouble(), 9000.0);
        QCOMPARE(f.value("elder_name").toString(), QStringLiteral("张德明"));
        QCOMPARE(f.value("con_code").toString(), QStringLiteral("HT001"));
        QCOMPARE(f.value("start_date").toString(), QStringLiteral("2026-01-10"));
        QCOMPARE(f.value("end_date").toString(), QStringLiteral("2026-02-10"));
        QCOMPARE(f.value("input_id").toInt(), 1);
        // A new item carries NULL here, not 0, so a query for such items has to use "is null".
        QVERIFY(f.value("hand_flag").isNull());
    }

    void addRefusals_data()
    {
        QTest::addColumn<bool>("resident");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral("金额须为0到9999999999.99之间的金额（最多两位小数）");
        // Each row spoils one input and keeps the rest valid, so the message can be traced to a
        // single check. The start date is 2011-03-01 in all of them.
        QTest::newRow("no resident") << false << "理发" << "20" << "2011-03-01" << "请选择老人";
        QTest::newRow("no item") << true << "" << "20" << "2011-03-01" << "请选择服务项目";
        QTest::newRow("no price") << true << "理发" << "" << "2011-03-01" << "请输入金额";
        QTest::newRow("two points") << true << "理发" << "1.2.3" << "2011-03-01" << range;
        // Refused, not rounded to 20.01 or 20.00.
        QTest::newRow("three decimals") << true << "理发" << "20.005" << "2011-03-01" << range;
        QTest::newRow("no end") << true << "理发" << "20" << "" << "请输入服务结束日期";
        // The form is right, but the calendar has no such day.
        QTest::newRow("end no date") << true << "理发" << "20" << "2011-02-30" << "服务结束日期无效，请按yyyy-MM-dd输入";
        QTest::newRow("end other form") << true << "理发" << "20" << "2011/03/05" << "服务结束日期无效，请按yyyy-MM-dd输入";
        // One day before the start. An end equal to the start is accepted, as the one-day cycle
        // needs it.
        QTest::newRow("end before start") << true << "理发" << "20" << "2011-02-28" << "服务结束日期不能早于服务开始日期";
    }
    void addRefusals()
    {
        QFETCH(bool, resident);
        QFETCH(QString, item);
        QFETCH(QString, price);
        QFETCH(QString, end);
        QFETCH(QString, message);
        TFspc_add d;
        // The dialog has to be shown, because the check that it stays open after the refusal reads
        // isVisible().
        d.show();
        if (resident) {
            ResidentChoice c;
            c.id = zhang;
            c.name = QStringLiteral("张德明");
            d.takeResident(c);
        }
        d.cb_item->setCurrentIndex(d.cb_item->findText(item));
        // The fields are set directly, in place of the figures the dialog would work out, so that
        // each bad value reaches the save as it is.
        d.Edit2->setText(price);
        d.dt_start->setDate(QDate(2011, 3, 1));
        d.Edit3->setText(end);
        click([&] { d.sb_ok->click(); });
        QCOMPARE(log->texts(), QStringList{message});
        QVERIFY(d.isVisible());
        QCOMPARE(at::count("elder_spec_service"), 0);
        QCOMPARE(at::count("elder_handin_fee"), 0);
    }

    // A typed cycle outside the list is stored as -1.
    void typedCycle()
    {
        TFspc_add d;
        fillAdd(d, QStringLiteral("理发"), 0, QDate(2011, 3, 1));
        // The text matches no entry of the list and so has no position, and the stored cycle is
        // the position.
        d.cb_cycle->setEditText(QStringLiteral("季"));
        click([&] { d.sb_ok->click(); });
        QCOMPARE(DM.scalar("select cycle from elder_spec_service").toInt(), -1);
    }

    // Every save of a service: a failure at its last statement leaves every
    // table as it was; the same save then succeeds.
    void savesAreAllOrNothing_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("lastStatement");
        // The second column is the statement that gets the failure. It has to be the last one of
        // its save, so that everything written before it must be undone: the service goes in
        // before its item, is updated before it, and on a delete goes after it.
        QTest::newRow("add") << "add" << "insert into elder_handin_fee";
        QTest::newRow("modify") << "modify" << "update elder_handin_fee";
        QTest::newRow("delete") << "delete" << "delete from elder_spec_service";
    }
    void savesAreAllOrNothing()
    {
        QFETCH(QString, save);
        QFETCH(QString, lastStatement);
        // The service to modify or delete is saved before the snapshot and before the failure is
        // set up, so neither touches it.
        const qint64 existing = save == "add" ? 0 : addService();
        const QStringList tables = at::moneyTables();
        const QStringList before = rt::snapshot(tables);
        // Called twice, first with the failure and then without. It builds a new dialog or window
        // each time, so the second attempt starts from what the database holds and not from fields
        // left by the first.
        auto run = [&] {
            if (save == "add") {
                TFspc_add d;
                fillAdd(d, QStringLiteral("鼻饲护理"), 1, QDate(2026, 2, 1));
                click([&] { d.sb_ok->click(); });
                return d.result() == QDialog::Accepted;
            }
            if (save == "modify") {
                TFspc_add d;
                d.prepareModify(existing);
                // Typed over the loaded 140; the save has to take the typed price and not work it
                // out again from item and cycle.
                d.Edit2->setText(QStringLiteral("155.5"));
                d.cb_state->setCurrentIndex(1);
                click([&] { d.sb_ok->click(); });
                return d.result() == QDialog::Accepted;
            }
            TFspec_service w;
            // Row 0 is the right one because addService has saved a single service.
            w.grid()->setCurrentRow(0);
            click([&] { w.deleteRecord(); });
            return w.result() == QStringLiteral("删除成功");
        };
        {
            // The failure lasts until the closing brace, so the second run is free of it.
            at::FailAt fail(lastStatement);
            QVERIFY(!run());
        }
        QCOMPARE(rt::snapshot(tables), before);
        // The operator is shown the error text itself, not merely a general refusal.
        QVERIFY(log->lastText().contains(QStringLiteral("injected failure")));
        QVERIFY(run());
        if (save == "add") {
            QCOMPARE(at::count("elder_spec_service"), 1);
            QVERIFY(!feeItem(DM.scalar("select id from elder_spec_service").toLongLong()).isEmpty());
        } else if (save == "modify") {
            QCOMPARE(DM.scalar("select price from elder_spec_service").toDouble(), 155.5);
            QCOMPARE(DM.scalar("select service_flag from elder_spec_service").toInt(), 1);
            // Both sums of the item follow the new price; if one were left at 140, item and
            // service would disagree.
            QCOMPARE(feeItem(existing).value("fee_sum").toDouble(), 155.5);
            QCOMPARE(feeItem(existing).value("cycle_fee").toDouble(), 155.5);
        } else {
            QCOMPARE(at::count("elder_spec_service"), 0);
            QCOMPARE(at::count("elder_handin_fee"), 0); // the unpaid item went with it
        }
    }

    void modifyMovesToAnotherResident()
    {
        const qint64 id = addService();
        TFspc_add d;
        d.prepareModify(id);
        // edit_mode is 2 for a correction and 1 for a new service, which addAndModifyFromTheList
        // checks.
        QCOMPARE(d.edit_mode, 2);
        QVERIFY(d.cb_state->isEnabled());
        QCOMPARE(d.Edit1->text(), QStringLiteral("张德明"));
        QCOMPARE(d.cb_item->currentText(), QStringLiteral("理发"));
        QCOMPARE(d.Edit2->text(), QStringLiteral("140"));
        QCOMPARE(d.cb_cycle->currentText(), QStringLiteral("周"));
        QCOMPARE(d.dt_start->date(), QDate(2011, 3, 1));
        QCOMPARE(d.Edit3->text(), QStringLiteral("2011-03-08"));
        // The contract is needed as well as id and name, since all three are copied into the fee
        // item.
        ResidentChoice c;
        c.id = li;
        c.name = QStringLiteral("李芳");
        c.contract = QStringLiteral("HT002");
        d.takeResident(c);
        click([&] { d.sb_ok->click(); });
        QCOMPARE(DM.scalar("select elder_id from elder_spec_service").toLongLong(), li);
        const QSqlRecord f = feeItem(id);
        QCOMPARE(f.value("elder_id").toLongLong(), li);
        QCOMPARE(f.value("elder_name").toString(), QStringLiteral("李芳"));
        QCOMPARE(f.value("con_code").toString(), QStringLiteral("HT002"));
    }

    // A paid service: only the state and the remark change, and it cannot be deleted.
    void paidService()
    {
        const qint64 id = addService();
        // Payment is imitated directly in the tables: the service is marked as paid and its open
        // item is taken away.
        DM.execute("update elder_spec_service set valid_flag=1 where id=:i", {{":i", id}});
        DM.execute("delete from elder_handin_fee where spec_id=:i", {{":i", id}}); // moved to the paid items
        TFspc_add d;
        d.prepareModify(id);
        // The widgets have different types, so the element type must be spelled out for the list
        // to compile.
        for (QWidget *w : std::initializer_list<QWidget *>{d.Edit1, d.sb_elder, d.Edit2, d.cb_item, d.cb_cycle, d.dt_start, d.Edit3})
            QVERIFY(!w->isEnabled());
        QVERIFY(d.cb_state->isEnabled());
        QVERIFY(d.Memo1->isEnabled());
        d.cb_state->setCurrentIndex(2);
        d.Memo1->setPlainText(QStringLiteral("住院中止"));
        // setText works on a disabled field too, so this puts a different price in the dialog; the
        // stored one must still be 140.
        d.Edit2->setText(QStringLiteral("1")); // cannot be typed, and would not be written
        click([&] { d.sb_ok->click(); });
        const QSqlRecord s = DM.rows("select * from elder_spec_service").first();
        QCOMPARE(s.value("service_flag").toInt(), 2);
        QCOMPARE(s.value("remark").toString(), QStringLiteral("住院中止"));
        QCOMPARE(s.value("price").toDouble(), 140.0);
        // Saving a paid service must not create a new open item, or the resident would be charged
        // a second time.
        QCOMPARE(at::count("elder_handin_fee"), 0);

        TFspec_service w;
        w.grid()->setCurrentRow(0);
        QCOMPARE(w.grid()->rowColour(0), QColor(0x00, 0xFF, 0xFF));
        QCOMPARE(w.grid()->text(0, w.grid()->columnOf("valid_flag")), QStringLiteral("已交"));
        // Drops earlier messages, so the comparison below covers the delete alone.
        log->clear();
        click([&] { w.deleteRecord(); });
        // No answer was queued and the delete went on, so an unanswered question counts as agreed.
        // The refusal comes after the question, not in place of it.
        QCOMPARE(log->texts(), (QStringList{"确定要删除此记录么?", "客户已交费，不能删除"}));
        QCOMPARE(at::count("elder_spec_service"), 1);
    }

    void deleteTakesOnlyItsOwnItem()
    {
        const qint64 a = addService();
        const qint64 b = addService(QStringLiteral("鼻饲护理"), 2);
        // An item of the same resident that belongs to no service. The delete must go by spec_id
        // and not by the resident, or it would take this row along.
        DM.execute("insert into elder_handin_fee(elder_id,fee_type,fee_item,fee_sum,spec_id) values(:e,1,'押金',3000,0)",
                   {{":e", zhang}});
        TFspec_service w;
        w.grid()->setCurrentRow(at::rowOf(w.grid(), "id", a));
        // One "No" is queued, so the first delete is turned down; the second finds no answer
        // waiting and goes ahead on the row still selected.
        log->answers.enqueue(QMessageBox::No);
        click([&] { w.deleteRecord(); });
        QCOMPARE(at::count("elder_spec_service"), 2);
        click([&] { w.deleteRecord(); });
        QCOMPARE(at::columnValues(w.grid(), "id"), QStringList{QString::number(b)});
        QVERIFY(feeItem(a).isEmpty());
        QVERIFY(!feeItem(b).isEmpty());
        // What remains is the item of the other service and the 押金 row.
        QCOMPARE(at::count("elder_handin_fee"), 2);
    }

    void list()
    {
        const qint64 a = addService();
        const qint64 b = addService(QStringLiteral("鼻饲护理"), 2);
        // Makes the two services differ in resident, date and state, so that each filter below can
        // separate them.
        DM.execute("update elder_spec_service set elder_id=:e, service_date='2026-03-10', service_flag=1 where id=:i",
                   {{":e", li}, {":i", b}});
        // Fixes today in March 2026, so 本月 takes in the service of 2026-03-10 and leaves out the
        // one of 2011-03-01.
        Clock::setFixed(QDateTime(QDate(2026, 3, 18), QTime(9, 0)));
        TFspec_service w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("老人特殊服务"));
        QVERIFY(WindowRegistry::has(QStringLiteral("特殊护理管理")));
        ListGrid *g = w.grid();
        QStringList titles;
        for (int c : g->visibleColumns())
            titles << g->columns().at(c).title;
        QCOMPARE(titles, (QStringList{"合同号", "姓名", "服务开始", "服务结束", "状态", "服务项目", "金额", "周期", "说明",
                                      "操作员", "录入日期", "是否交费"}));
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->footerText(g->columnOf("oldername")), QStringLiteral("合计(人)"));
        QCOMPARE(g->footerText(g->columnOf("service_item")), QStringLiteral("2"));
        QCOMPARE(g->rowColour(1), QColor()); // no even-record shading
        QCOMPARE(w.range->toLabel()->text(), QStringLiteral("至"));
        const int ra = at::rowOf(g, "id", a);
        QCOMPARE(g->text(ra, g->columnOf("cycle")), QStringLiteral("周"));
        QCOMPARE(g->text(ra, g->columnOf("service_flag")), QStringLiteral("增加"));
        QCOMPARE(g->text(ra, g->columnOf("valid_flag")), QStringLiteral("未交"));
        QCOMPARE(g->text(ra, g->columnOf("input_id")), QStringLiteral("系统管理员"));

        w.range->choose(QStringLiteral("本月"));
        click([&] { w.sb_search->click(); });
        QCOMPARE(at::columnValues(g, "id"), QStringList{QString::number(b)});
        w.range->choose(QStringLiteral("不限"));
        // Position 0 is 增加, stored as service_flag 0, which only the first service still has.
        w.cb_state->setCurrentIndex(0);
        click([&] { w.sb_search->click(); });
        QCOMPARE(at::columnValues(g, "id"), QStringList{QString::number(a)});
        // Position -1 takes the state filter off again; otherwise it would combine with the name
        // and leave nothing. The name matches on a part, 李 finding 李芳.
        w.cb_state->setCurrentIndex(-1);
        w.e_name->setText(QStringLiteral("李"));
        click([&] { w.sb_search->click(); });
        QCOMPARE(at::columnValues(g, "id"), QStringList{QString::number(b)});
        // "刷新" keeps the filter.
        click([&] { w.toolAction(ListTool::Refresh)->trigger(); });
        QCOMPARE(at::columnValues(g, "id"), QStringList{QString::number(b)});
        Clock::setFixed({});
    }

    // "增加" and "修改" of the list reach the dialog; the list shows the result.
    void addAndModifyFromTheList()
    {
        TFspec_service w;
        w.show();
        // The handler is set up before the dialog is opened, because a modal dialog holds the
        // opening call until it is closed.
        at::whenModal<TFspc_add>([&](TFspc_add *d) {
            QCOMPARE(d->edit_mode, 1);
            fillAdd(*d, QStringLiteral("理发"), 0, QDate(2026, 1, 2));
            d->sb_ok->click();
        });
        click([&] { w.addRecord(); });
        // The list was not refreshed by the test, so the new row shows that it reloads after the
        // dialog's save.
        QCOMPARE(g(w)->rowCount(), 1);
        w.grid()->setCurrentRow(0);
        at::whenModal<TFspc_add>([&](TFspc_add *d) {
            QCOMPARE(d->edit_mode, 2);
            QCOMPARE(d->Edit1->text(), QStringLiteral("张德明"));
            d->Memo1->setPlainText(QStringLiteral("改"));
            d->sb_ok->click();
        });
        click([&] { w.modifyRecord(); });
        QCOMPARE(w.grid()->value(0, "remark").toString(), QStringLiteral("改"));
    }

private:
    static ListGrid *g(TFspec_service &w) { return w.grid(); }
};

ARDVALE_TEST_MAIN(TestCareServices)
#include "test_care_services.moc"
