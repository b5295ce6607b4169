// A resident admitted, found, changed and exported through the main menu, as
// a new user would do it in the running program.
#include "GridHands.h"
#include "ListTestUtil.h"
#include "HomeFixture.h"
#include "ShellFixture.h"
#include "StaffTestUtil.h"
#include "core/Clock.h"
#include "pickers/BedPicker.h"
#include "pickers/CaregiverPicker.h"
#include "residents/RelativeDialog.h"
#include "residents/ResidentList.h"
#include "residents/ResidentRecord.h"
#include "ui/ChnCalendar.h"
#include "ui/DateWin.h"
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// One long scenario rather than separate cases: later steps use the records that earlier ones
// left, so the order is fixed and a failed check ends the run.
class TestResidentWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    void admitFindChangeAndExport()
    {
        // Declared first and so destroyed last, after the home, the staff and the login set up on
        // it.
        TestProgramDir dir;
        // Several results below hang on this day: the admission date offered, the first month's
        // charge and what 本月 finds.
        Clock::setFixed(QDateTime(QDate(2024, 4, 17), QTime(9, 30)));
        rt::Home home;
        Staff staff;
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);
        MessageLog log;
        FileAnswers files;

        click([&] { m->runMenuCaption(QStringLiteral("老人档案")); });
        // The tab is looked up by its own title, which differs from the menu caption that opened
        // it.
        auto *list = qobject_cast<TFolder_manage *>(m->tabWindow(QStringLiteral("老人管理")));
        QVERIFY(list);
        QCOMPARE(list->grid()->rowCount(), 0);

        // 增加: the record, filled page by page.
        click([&] { list->toolAction(ListTool::Add)->trigger(); });
        // A QPointer turns null when its window is deleted, which later shows that saving has
        // closed the record.
        QPointer<TFelder> rec = list->findChild<TFelder *>();
        QVERIFY(rec);
        rec->e_contract->setText(QStringLiteral("HT2024-0417"));
        rec->e_name->setText(QStringLiteral("何淑华"));
        rec->e_ident->setText(QStringLiteral("11010519491231002X"));
        // setText moves no focus, so the handler is called by hand. The number carries the three
        // values checked next: 110105 is the district, 19491231 the birth date, and the 17th
        // digit, 2, is even, which means female.
        click([&] { rec->identLeft(); });
        QVERIFY(rec->e_home->text().contains(QStringLiteral("朝阳区")));
        QCOMPARE(rec->dt_brith->DateTime().date(), QDate(1949, 12, 31));
        QCOMPARE(rec->cb_sex->currentText(), QStringLiteral("女"));
        rec->cb_instate->setCurrentIndex(1);

        // Set before the click, because the click that opens a modal window returns only once it
        // is closed. A QVERIFY in here leaves the lambda, not the test.
        whenModal([](QWidget *w) {
            auto *p = qobject_cast<TFmultpeople_select *>(w);
            QVERIFY(p);
            LineGrid *g = p->AdvStringGrid1;
            // A name missing from the grid fails nothing here; the comparison of e_people
            // afterwards catches it, along with the order and the comma.
            for (int r = 0; r < g->rowCount(); ++r) {
                const QString name = g->text(r, TFmultpeople_select::NameColumn);
                if (name == QStringLiteral("王秀兰") || name == QStringLiteral("陈静"))
                    QVERIFY(tickLine(g, r, TFmultpeople_select::NameColumn, true));
            }
            p->sb_ok->click();
        });
        click([&] { rec->sb_people->click(); });
        QCOMPARE(rec->e_people->text(), QStringLiteral("王秀兰,陈静"));

        click([&] { rec->sb_select->click(); });
        TFquery_bed *picker = rec->bedPicker();
        QVERIFY(picker);
        const int row = rt::rowWhere(picker->grid, "bed_id", home.bedB);
        picker->grid->setCurrentRow(row);
        // Making a row current in code is no mouse click, so the click handler is called with the
        // same row.
        click([&] { picker->rowClicked(row); });
        click([&] { picker->sb_ok->click(); });
        QCOMPARE(rec->e_mansion->text(), QStringLiteral("松鹤楼"));

        // One opening takes both relatives: after a save the same fields are filled again, and
        // sb_abort closes the dialog at the end.
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<TFrelation_add *>(w);
            QVERIFY(d);
            d->DBEdit1->setText(QStringLiteral("何建国"));
            d->DBComboBox1->setCurrentIndex(0);
            d->DBEdit3->setText(QStringLiteral("13700000001"));
            d->sb_save->click();
            d->DBEdit1->setText(QStringLiteral("何丽"));
            d->DBComboBox1->setCurrentIndex(1);
            d->DBEdit3->setText(QStringLiteral("13700000002"));
            d->sb_save->click();
            d->sb_abort->click();
        });
        click([&] { rec->sb_rel_add->click(); });
        QCOMPARE(rec->grid_relation->rowCount(), 2);
        // Typed key by key, since setText passes by a line edit's validator. The letter must be
        // dropped and the digits on both sides kept.
        QTest::keyClicks(rec->e_fee, QStringLiteral("28a00"));
        QCOMPARE(rec->e_fee->text(), QStringLiteral("2800"));
        QCOMPARE(rec->dt_in->date(), QDate(2024, 4, 17));
        click([&] { rec->sb_save->click(); });
        QCOMPARE(log.texts(), QStringList{"添加成功，请到财务处交费"});
        // Runs the event loop while waiting, as the window may be deleted only after the click has
        // returned.
        QTRY_VERIFY(!rec);
        QCOMPARE(list->grid()->rowCount(), 1);

        // Found by name, and by "本月".
        list->editname->setText(QStringLiteral("淑华"));
        click([&] { list->toolButton(QStringLiteral("查找"))->click(); });
        QCOMPARE(rt::columnValues(list->grid(), "oldername"), QStringList{"何淑华"});
        // Emptied first, so that the month alone has to find the resident.
        list->editname->clear();
        list->ComboBox1->choose(QStringLiteral("本月"));
        click([&] { list->search(); });
        QCOMPARE(rt::columnValues(list->grid(), "oldername"), QStringList{"何淑华"});
        const qint64 id = list->grid()->value(0, "id").toLongLong();
        // 17 to 30 April is 14 days with the admission day counted. 2800 * 14 / 30 is 1306.67, and
        // the fraction is dropped, not rounded up to 1307.
        QCOMPARE(Money::fromSql(DM.scalar("select fee_sum from elder_handin_fee where elder_id=:e and fee_type=0", {{":e", id}})),
                 Money::fromYuan(1306)); // 14 of 30 days of 2800

        // The monthly fee changed, and the memo in the change log.
        list->grid()->setCurrentRow(0);
        click([&] { list->toolAction(ListTool::Modify)->trigger(); });
        // The first record window is known to be gone, so findChild cannot return that one.
        rec = list->findChild<TFelder *>();
        QVERIFY(rec);
        rec->e_fee->setText(QStringLiteral("3000"));
        click([&] { rec->sb_save->click(); });
        QTRY_VERIFY(!rec);
        // Compared whole: fields saved unchanged must add nothing to the memo, and its single
        // entry ends in a comma.
        QCOMPARE(DM.scalar("select chg_memo from elder_chg_manage where elder_id=:e", {{":e", id}}).toString(),
                 QStringLiteral("月费用由2800改变为3000,"));
        // No search was run since the save, so the list must have been brought up to date by the
        // save itself.
        QCOMPARE(list->grid()->value(0, "month_fee").toInt(), 3000);

        // The bed list shows the bed taken.
        click([&] { m->runMenuCaption(QStringLiteral("床位管理")); });
        auto *beds = qobject_cast<TListWindow *>(m->tabWindow(QStringLiteral("床位管理")));
        QVERIFY(beds);
        const int bedRow = rt::rowWhere(beds->grid(), "bed_id", home.bedB);
        QCOMPARE(beds->grid()->value(bedRow, "state").toString(), QStringLiteral("使用"));

        // The relatives' telephones, read back from the workbook.
        log.clear();
        const QString path = dir.file("phones.xlsx");
        files.paths.enqueue(path);
        click([&] { list->toolButton(QStringLiteral("导出所有老人亲属电话"))->click(); });
        QCOMPARE(log.texts(), QStringList{"导出成功"});
        const QJsonArray rows = readXlsx(path).value("rows").toArray();
        // Three rows for two relatives; the telephones are expected in rows 1 and 2, in the order
        // they were entered.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).toArray().at(1).toArray().at(1).toString(), QStringLiteral("13700000001"));
        QCOMPARE(rows.at(2).toArray().at(1).toArray().at(1).toString(), QStringLiteral("13700000002"));
        Clock::setFixed({});
    }
};

ARDVALE_TEST_MAIN(TestResidentWalkthrough)
#include "test_walkthrough.moc"
