/*
 * Drives the record window TFelder, its pickers and the relatives' dialog the way a user would,
 * then compares the messages shown, the rows in the database, the bed states and the change memos
 * with fixed expectations. Helpers fill or open a window in a given mode. A test prepares its data
 * first, acts on the window, calls save() and then queries DM. The database, the clock and the
 * logged-in operator are shared state, so tests start from their own directory and data. Answers
 * to modal dialogs, questions and file choosers have to be arranged before the click that opens
 * them, because that click does not return until the dialog is closed.
 */
#include "GridHands.h"
#include "ListTestUtil.h"
#include "WindowLooks.h"
#include "PeerProgram.h"
#include "HomeFixture.h"
#include "StaffTestUtil.h"
#include "pickers/BedPicker.h"
#include "pickers/CaregiverPicker.h"
#include "residents/RelativeDialog.h"
#include "residents/ResidentRecord.h"
#include "shell/WindowRegistry.h"
#include "ui/ChnCalendar.h"
#include "ui/DateWin.h"
#include "core/Clock.h"
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace rt;

namespace {
// A record window filled as far as the admission's checks go.
void fillAdmission(TFelder &w, qint64 bed, const QString &contract = QStringLiteral("HT-100"))
{
    w.e_name->setText(QStringLiteral("周老伯"));
    w.e_contract->setText(contract);
    w.setCaregivers(QStringLiteral("李护理,赵护理"));
    // The id alone decides which bed the admission takes. The four texts are only for display and
    // stay the same when a test passes the id of another bed, such as h.bedB or h.bedReserved.
    w.setChosenBed({bed, QStringLiteral("颐康楼"), QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("A1")});
    w.e_fee->setText(QStringLiteral("1500"));
    // Mid-month on purpose for the fee check: 16 to 30 April is 15 of the month's 30 days, and
    // admissionThroughTheWindow expects 750 out of a month fee of 1500.
    w.dt_in->setDate(QDate(2024, 4, 16));
}

// Enters the names through one opening of the relatives' dialog, saving after each and leaving
// with sb_abort. The relatives are then held by the window w and reach elder_relation only when w
// is saved.
void addRelatives(TFelder &w, const QStringList &names)
{
    // Registered before the click at the end, since the modal dialog keeps that click from
    // returning. The names are captured by value, so the handler does not depend on the caller's
    // list.
    whenModal([names](QWidget *m) {
        auto *d = qobject_cast<TFrelation_add *>(m);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("亲属编辑"));
        for (const QString &n : names) {
            d->DBEdit1->setText(n);
            d->DBComboBox1->setCurrentIndex(0);
            // Builds a telephone number that a test can predict: the length of the name times 1000
            // plus its position. "新亲属" alone in the list gives 3 * 1000 + 0, so "13900003000".
            // Names of equal length still differ by their position.
            d->DBEdit3->setText(QStringLiteral("1390000") + QString::number(n.size() * 1000 + names.indexOf(n)));
            d->sb_save->click();
            // The dialog stays open and empty for the next relative.
            QVERIFY(d->isVisible());
            QVERIFY(d->DBEdit1->text().isEmpty());
        }
        d->sb_abort->click();
    });
    w.sb_rel_add->click();
}

// Returns the change memos of one resident, oldest first, and an empty list when none was stored.
// The table name is put into the text because SQL cannot bind a table name; the id is bound.
QStringList memos(const QString &table, qint64 id)
{
    QStringList out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select chg_memo from %1 where elder_id=:e order by id").arg(table),
                                       {{":e", id}}))
        out << r.value(0).toString();
    return out;
}

// Ticks each row whose name column equals the name, so people sharing a name would all be ticked.
// A name found in no row ticks nothing and reports nothing here.
void tick(LineGrid *g, const QString &name)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->text(r, TFmultpeople_select::NameColumn) == name)
            QVERIFY(tickLine(g, r, TFmultpeople_select::NameColumn, true));
}

// The record window as the resident list opens it to admit a resident.
struct NewRecord : TFelder
{
    NewRecord()
    {
        // The mode has to be set before loadRecord(), which fills the window from it. Tests that
        // call show() instead set it before that for the same reason.
        edit_mode = 1;
        loadRecord();
    }
};

// Admits with the values of fillAdmission and the default state, so the resident is on a trial
// stay. The id comes from cur_elder_id, which a successful save() sets to the new row. The success
// message lands in the caller's MessageLog, so a caller that checks texts later has to clear the
// log first.
qint64 admitThroughWindow(qint64 bed, const QString &contract)
{
    NewRecord w;
    fillAdmission(w, bed, contract);
    w.save();
    return w.cur_elder_id;
}

// The record window as the resident list opens it to change this resident.
struct EditedRecord : TFelder
{
    explicit EditedRecord(qint64 id)
    {
        // Both the mode and the id have to be in place before loadRecord(), which reads the
        // resident they point to.
        edit_mode = 2;
        cur_elder_id = id;
        loadRecord();
    }
};
} // namespace

// Qt Test runs each private slot as one test, and a slot with a partner ending in _data once for
// each row of that partner. Nearly all tests create a TestProgramDir before anything that touches
// the database, and Home after it, because Home supplies the beds inside that directory's data.
class TestResidentRecord : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so every one of them starts with an operator logged
    // in.
    void init() { logInOperator(); }
    void cleanup()
    {
        // DM outlives the single test, so a hook left on it would also act on the statements of
        // the next one. Qt Test calls cleanup() after a failed test as well.
        DM.setStatementHook({});
    }

    // The rows follow the order in which save() is expected to check. Page is the tab that save()
    // should bring to the front, the one holding the field that is wrong.
    void admissionChecksInOrder_data()
    {
        QTest::addColumn<int>("missing"); // the first thing left out
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        QTest::newRow("name") << 0 << "老人姓名不能为空" << 0;
        QTest::newRow("name of blanks") << 1 << "老人姓名不能为空" << 0;
        QTest::newRow("contract") << 2 << "合同号不能为空" << 0;
        QTest::newRow("caregivers") << 3 << "请选择护理员或负责人" << 3;
        QTest::newRow("bed") << 4 << "请选择床位" << 3;
        QTest::newRow("month fee") << 5 << "月费用不能为空" << 3;
        QTest::newRow("contract of another resident") << 6 << "合同号重复" << 0;
    }
    void admissionChecksInOrder()
    {
        QFETCH(int, missing);
        QFETCH(QString, message);
        QFETCH(int, page);
        TestProgramDir dir;
        Home h;
        addElder(QStringLiteral("先住"), QStringLiteral("HT-OLD"), h.bedUsed, 1);
        MessageLog log;
        NewRecord w;
        fillAdmission(w, h.bedFree);
        // Several cases also break something that is checked later. Case 0 clears the name and the
        // contract, yet only the message about the name may appear; case 5 clears the fee and sets
        // a contract already in use, and the fee has to win. This is what proves the order and not
        // just the single checks.
        switch (missing) {
        case 0: w.e_name->clear(); w.e_contract->clear(); break;
        case 1: w.e_name->setText(QStringLiteral("  ")); break;
        case 2: w.e_contract->setText(QStringLiteral(" ")); w.e_fee->clear(); break;
        case 3: w.setCaregivers(QString()); w.chosen_bed_id = 0; break;
        case 4: w.chosen_bed_id = 0; w.e_fee->clear(); break;
        case 5: w.e_fee->clear(); w.e_contract->setText(QStringLiteral("ht-old")); break;
        // The stored contract is "HT-OLD". Lower case and a trailing blank must still count as the
        // same number, so the comparison has to ignore both.
        case 6: w.e_contract->setText(QStringLiteral("ht-old ")); break;
        }
        // Starts on a page that no row expects, so the final page can only come from save()
        // switching to it.
        w.tabs->setCurrentIndex(1);
        // Taken after addElder(), so it holds the earlier resident. Equality after the refused
        // save shows that no row was added and the bed was left alone.
        const QStringList before = snapshot({"elder_base_info", "elder_health_info", "dict_bed", "elder_handin_fee"});
        QVERIFY(!w.save());
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(w.tabs->currentIndex(), page);
        QCOMPARE(snapshot({"elder_base_info", "elder_health_info", "dict_bed", "elder_handin_fee"}), before);
    }

    // As a new user would: ID number, two caregivers, two relatives and a
    // free bed from the picker, then the save.
    void admissionThroughTheWindow()
    {
        TestProgramDir dir;
        Home h;
        // Gives the admission one initial fee to charge. The last check of this test expects one
        // elder_handin_fee row of fee_type 1, next to the fee_type 0 row for the month fee.
        DM.insert("insert into tini_fee_set(name,price,state) values('床位押金',3000,'退还')");
        MessageLog log;
        Staff staff;
        // The window deletes itself when closed, and the QPointer turns null at that moment. The
        // test can therefore wait for the window to go without touching a dangling pointer.
        QPointer<TFelder> w = new TFelder;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->edit_mode = 1;
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("老人信息"));
        QCOMPARE(w->cb_instate->currentText(), QStringLiteral("试住"));
        QCOMPARE(w->cb_nation->currentText(), QStringLiteral("汉族"));
        QCOMPARE(w->cb_marrige->currentText(), QStringLiteral("已婚"));
        QCOMPARE(w->cb_position->currentText(), QStringLiteral("工人"));

        w->e_name->setText(QStringLiteral("周老太"));
        w->e_contract->setText(QStringLiteral("HT-2024-100"));
        // The number carries what identLeft() fills in: 110105 is the Chaoyang district of
        // Beijing, 19491231 the birth date, and the even 17th digit, 2, means female. The last
        // character, X, is the check character.
        w->e_ident->setText(QStringLiteral("11010519491231002X"));
        w->identLeft();
        QVERIFY2(w->e_home->text().contains(QStringLiteral("朝阳区")), qPrintable(w->e_home->text()));
        QCOMPARE(w->dt_brith->DateTime().date(), QDate(1949, 12, 31));
        QCOMPARE(w->cb_sex->currentText(), QStringLiteral("女"));
        // Index 1 is a full stay and no longer the default trial. It is why the row below has
        // instate 1 and the bed becomes "使用" and not "试住".
        w->cb_instate->setCurrentIndex(1);
        // The box index is the position in the stored string: box 3 gives a 1 in the fourth place
        // of "00010000000000", which has one character for each of the 14 boxes.
        w->ill_boxes[3]->setChecked(true);

        whenModal([](QWidget *m) {
            auto *p = qobject_cast<TFmultpeople_select *>(m);
            QVERIFY(p);
            // Ticked in the reverse of the order expected in e_people, so the joined names cannot
            // simply follow the order of ticking.
            tick(p->AdvStringGrid1, QStringLiteral("赵海"));
            tick(p->AdvStringGrid1, QStringLiteral("王秀兰"));
            p->sb_ok->click();
        });
        w->sb_people->click();
        QCOMPARE(w->e_people->text(), QStringLiteral("王秀兰,赵海"));

        // Unlike the caregiver picker, the bed picker does not block: the click returns and
        // bedPicker() gives the open window, so the test works on it directly and needs no
        // whenModal.
        w->sb_select->click();
        TFquery_bed *picker = w->bedPicker();
        QVERIFY(picker);
        QCOMPARE(picker->caller_kind, 1);
        const int row = rowWhere(picker->grid, "bed_id", h.bedFree);
        QVERIFY(row >= 0);
        picker->grid->setCurrentRow(row);
        // Selecting a row from code is not a mouse click, so the picker's click handler is called
        // by hand before the choice is confirmed.
        picker->rowClicked(row);
        picker->sb_ok->click();
        QCOMPARE(w->chosen_bed_id, h.bedFree);
        QCOMPARE(w->e_bed->text(), QStringLiteral("A1"));
        QCOMPARE(w->e_house->text(), QStringLiteral("101"));
        QCOMPARE(w->e_mansion->text(), QStringLiteral("颐康楼"));

        addRelatives(*w, {QStringLiteral("周大儿"), QStringLiteral("周二女")});
        QCOMPARE(w->grid_relation->rowCount(), 2);
        w->e_fee->setText(QStringLiteral("1500"));
        w->dt_in->setDate(QDate(2024, 4, 16));
        QVERIFY(w->save());
        QCOMPARE(log.texts(), QStringList{"添加成功，请到财务处交费"});
        // A successful admission closes the window, and the deletion may happen only once the
        // event loop runs, hence the waiting form. From here on the values have to come from the
        // database.
        QTRY_VERIFY(!w);

        const auto r = DM.rows("select * from elder_base_info where contract='HT-2024-100'");
        QCOMPARE(r.size(), 1);
        const qint64 id = r.first().value("id").toLongLong();
        QCOMPARE(r.first().value("care_people").toString(), QStringLiteral("王秀兰,赵海"));
        QCOMPARE(r.first().value("instate").toInt(), 1);
        QCOMPARE(r.first().value("gender").toInt(), 1);
        QCOMPARE(r.first().value("birth_date").toString(), QStringLiteral("1949-12-31"));
        QCOMPARE(r.first().value("in_date").toString(), QStringLiteral("2024-04-16"));
        QCOMPARE(r.first().value("month_fee").toInt(), 1500);
        // Compares with the same function that the window offers, so this checks only that its
        // result is stored. The conversion itself is tested in lunarBirthday().
        QCOMPARE(r.first().value("lunar_month").toString(), TFelder::lunarBirthday(QDate(1949, 12, 31)));
        QCOMPARE(bedState(h.bedFree), QStringLiteral("使用"));
        QCOMPARE(DM.scalar("select ill from elder_health_info where elder_id=:e", {{":e", id}}).toString(),
                 QStringLiteral("00010000000000"));
        QCOMPARE(DM.scalar("select count(*) from elder_relation where elder_id=:e", {{":e", id}}).toInt(), 2);
        // Half of the month fee of 1500, for a stay that begins on 16 April.
        QCOMPARE(Money::fromSql(DM.scalar("select fee_sum from elder_handin_fee where elder_id=:e and fee_type=0", {{":e", id}})),
                 Money::fromYuan(750));
        QCOMPARE(DM.scalar("select count(*) from elder_handin_fee where elder_id=:e and fee_type=1", {{":e", id}}).toInt(), 1);
    }

    // Going back keeps the caregivers; "确定" with nobody ticked clears them,
    // and the admission then asks for one.
    void caregiverPickerHandOver()
    {
        TestProgramDir dir;
        Home h;
        Staff staff;
        MessageLog log;
        NewRecord w;
        fillAdmission(w, h.bedFree);
        whenModal([](QWidget *m) {
            auto *p = qobject_cast<TFmultpeople_select *>(m);
            QVERIFY(p);
            tick(p->AdvStringGrid1, QStringLiteral("陈静"));
            // Leaves by the way back although a name is ticked, so the tick must not reach the
            // record.
            p->sb_back->click();
        });
        w.sb_people->click();
        QCOMPARE(w.care_people_names, QStringLiteral("李护理,赵护理"));
        // The picker opens without ticks for the names already in the record, so confirming at
        // once hands back an empty list and this replaces them.
        whenModal([](QWidget *m) { qobject_cast<TFmultpeople_select *>(m)->sb_ok->click(); });
        w.sb_people->click();
        QCOMPARE(w.e_people->text(), QString());
        QVERIFY(!w.save());
        QCOMPARE(log.texts(), QStringList{"请选择护理员或负责人"});
    }

    // An admission of a reception consultation marks it and leaves the window
    // open; saving again meets the contract check.
    void admissionFromTheReception()
    {
        TestProgramDir dir;
        Home h;
        const qint64 reg = DM.insert("insert into rec_reg(visitor) values('周先生')");
        MessageLog log;
        TFelder w;
        w.edit_mode = 1;
        w.from_reception = 1;
        w.reg_id = reg;
        w.show();
        fillAdmission(w, h.bedFree);
        QVERIFY(w.save());
        QVERIFY(w.isVisible());
        QCOMPARE(DM.scalar("select sflag from rec_reg where id=:id", {{":id", reg}}).toInt(), 1);
        // The window is still in admission mode with the same contract, HT-100, which now belongs
        // to the resident just saved. The contract check comes before the one for a consultation
        // already used, so that is the message expected.
        QVERIFY(!w.save());
        QCOMPARE(log.texts(), (QStringList{"添加成功，请到财务处交费", "合同号重复"}));
        QCOMPARE(DM.scalar("select count(*) from elder_base_info").toInt(), 1);
    }

    void trialStaySetsTheBedToTrial()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        // The state is left at its default, the trial stay. The test also shows that a reserved
        // bed can be taken.
        NewRecord w;
        fillAdmission(w, h.bedReserved);
        QVERIFY(w.save());
        QCOMPARE(bedState(h.bedReserved), QStringLiteral("试住"));
    }

    // A bed taken by another window after the choice is refused at the save.
    void bedTakenMeanwhileIsRefused()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        // Both windows are filled before either saves, so b still holds a choice that was valid
        // when it was made. The contracts differ, which leaves the bed as the only conflict.
        NewRecord a, b;
        fillAdmission(a, h.bedFree, "HT-A");
        fillAdmission(b, h.bedFree, "HT-B");
        QVERIFY(a.save());
        // Drops the success message of the first window, so that the next comparison sees the
        // refusal alone.
        log.clear();
        QVERIFY(!b.save());
        QCOMPARE(log.texts(), QStringList{"已经有人使用"});
        QCOMPARE(DM.scalar("select count(*) from elder_base_info where contract='HT-B'").toInt(), 0);
    }

    // Another program (its own process on this database file) admits first,
    // while this window is filled in: this save finds the bed, the contract
    // or the consultation taken inside its transaction and writes nothing.
    void otherProgramAdmitsFirst_data()
    {
        // The bed is given as a word because the ids exist only after Home is built in the test
        // itself. "free" means the bed this window has chosen; "B" means another one. Each row
        // lets the two admissions collide in one thing only.
        QTest::addColumn<QString>("peerBed");
        QTest::addColumn<QString>("peerContract");
        QTest::addColumn<bool>("fromConsultation");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("同一床位") << "free" << "HT-P" << false << "已经有人使用";
        QTest::newRow("同一合同号") << "B" << "HT-A" << false << "合同号重复";
        QTest::newRow("同一咨询") << "B" << "HT-P" << true << "已经转过，不能重复转";
    }
    void otherProgramAdmitsFirst()
    {
        QFETCH(QString, peerBed);
        QFETCH(QString, peerContract);
        QFETCH(bool, fromConsultation);
        QFETCH(QString, refusal);
        TestProgramDir dir;
        Home h;
        const qint64 reg = DM.insert("insert into rec_reg(visitor) values('周先生')");
        MessageLog log;
        TFelder w;
        w.edit_mode = 1;
        w.from_reception = fromConsultation ? 1 : 0;
        w.reg_id = fromConsultation ? reg : 0;
        // Loaded and filled before the other program runs, so the window cannot have seen the
        // change while loading.
        w.loadRecord();
        fillAdmission(w, h.bedFree, "HT-A");

        const qint64 bed = peerBed == QLatin1String("free") ? h.bedFree : h.bedB;
        // The consultation id is an optional last argument, added only in the row where both
        // admissions come from the same consultation.
        QStringList args{"admit", QString::number(bed), peerContract};
        if (fromConsultation)
            args << QString::number(reg);
        QCOMPARE(Peer::run(args), QStringLiteral("ok"));
        // Taken after the other program has finished, so its rows are part of the expected state
        // and only writes by this window would show up as a difference.
        const QStringList afterOther = snapshot(ResidentStore::admissionTables());

        QVERIFY(!w.save());
        QCOMPARE(log.texts(), QStringList{refusal});
        QCOMPARE(snapshot(ResidentStore::admissionTables()), afterOther);
        // The name is part of the condition because in the row with the same contract the other
        // program has rightly stored a resident under HT-A.
        QCOMPARE(DM.scalar("select count(*) from elder_base_info where contract='HT-A' and oldername='周老伯'").toInt(), 0);
    }

    // Two programs admit two residents into one free bed at the same moment:
    // exactly one of them gets it, and the bed has one current resident.
    void twoProgramsRaceForOneBed()
    {
        TestProgramDir dir;
        Home h;
        // Both peers are created before either result is waited for, so that their admissions can
        // overlap.
        Peer a({"admit", QString::number(h.bedFree), "HT-A"});
        Peer b({"admit", QString::number(h.bedFree), "HT-B"});
        QStringList outcomes{a.finish(), b.finish()};
        // Either program may win, so the outcomes are sorted before the comparison; "ok" sorts
        // ahead of "refused".
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList{"ok", "refused: 已经有人使用"}));
        QCOMPARE(DM.scalar("select count(*) from elder_base_info where bed_id=:b", {{":b", h.bedFree}}).toInt(), 1);
        QCOMPARE(bedState(h.bedFree), QStringLiteral("使用"));
    }

    // Each window keeps its own relatives, and a second record window or a
    // save after midnight loses nobody.
    void relativesBelongToTheirWindow()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        NewRecord a, b;
        addRelatives(a, {QStringLiteral("甲亲属")});
        addRelatives(b, {QStringLiteral("乙亲属"), QStringLiteral("乙亲属二")});
        fillAdmission(b, h.bedB, "HT-B");
        // The window opened second is saved first. A count of 2 then means that only its own
        // relatives were written and the one still pending in a was not.
        QVERIFY(b.save());
        QCOMPARE(DM.scalar("select count(*) from elder_relation").toInt(), 2);
        // Moves the clock one day on between entering the relative and saving, so a link between
        // the two that depended on the date would lose the relative.
        Clock::setFixed(QDateTime::currentDateTime().addDays(1));
        fillAdmission(a, h.bedFree, "HT-A");
        QVERIFY(a.save());
        // The clock is shared by the whole test program, so the shifted time has to be taken back
        // before other tests run.
        Clock::setFixed({});
        QCOMPARE(DM.scalar("select group_concat(name) from elder_relation where elder_id=:e", {{":e", a.cur_elder_id}}).toString(),
                 QStringLiteral("甲亲属"));
        QCOMPARE(DM.scalar("select count(*) from elder_relation where elder_id=:e", {{":e", b.cur_elder_id}}).toInt(), 2);
    }

    void relativesEditedAndDeletedAtTheSave()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        const qint64 id = addElder(QStringLiteral("吴老"), QStringLiteral("HT-W"), h.bedUsed, 1);
        DM.insert("insert into elder_relation(elder_id,name,telephone) values(:e,'旧亲属','111')", {{":e", id}});
        DM.insert("insert into elder_relation(elder_id,name,telephone) values(:e,'留亲属','222')", {{":e", id}});
        EditedRecord w(id);
        QCOMPARE(w.grid_relation->rowCount(), 2);
        w.grid_relation->setCurrentRow(0);
        // The question is answered from this queue, so the answer has to be there before the
        // click.
        log.answers.enqueue(QMessageBox::Yes);
        w.sb_rel_del->click();
        QCOMPARE(log.lastText(), QStringLiteral("确定要删除此记录么?"));
        // Removed from the window only; the table keeps it until the save.
        QCOMPARE(DM.scalar("select count(*) from elder_relation where elder_id=:e", {{":e", id}}).toInt(), 2);
        // Row 0 is now "留亲属", since the row above it has just been removed from the grid.
        w.grid_relation->setCurrentRow(0);
        whenModal([](QWidget *m) {
            auto *d = qobject_cast<TFrelation_add *>(m);
            QVERIFY(d);
            QCOMPARE(d->DBEdit1->text(), QStringLiteral("留亲属"));
            d->DBEdit3->setText(QStringLiteral("333"));
            d->sb_save->click();
        });
        w.sb_rel_edit->click();
        addRelatives(w, {QStringLiteral("新亲属")});
        QVERIFY(w.save());
        // One comparison covers all three changes: the deleted relative is gone, the kept one has
        // the new telephone, and the added one has the number built by addRelatives(), 3 * 1000 +
        // 0.
        QCOMPARE(DM.scalar("select group_concat(name||':'||telephone) from elder_relation where elder_id=:e order by id",
                           {{":e", id}})
                     .toString(),
                 QStringLiteral("留亲属:333,新亲属:13900003000"));
    }

    // The relatives' dialog opens over the record on its first field, wide
    // enough for an 18-digit ID number and an address written out in full.
    void relativesDialogShowsItsFieldsWhole()
    {
        TestProgramDir dir;
        MessageLog log;
        TFelder w;
        w.edit_mode = 1;
        // Shown for real, because the checks of position and of cut texts need a window that has
        // been laid out.
        w.show();
        // The checks sit in a handler that runs only if the dialog opens. Without this flag the
        // test would pass when nothing opened at all.
        bool seen = false;
        whenModal<TFrelation_add>([&](TFrelation_add *d) {
            seen = true;
            QTRY_COMPARE(d->focusWidget(), d->DBEdit1);
            QVERIFY(looks::opensOver(d, &w));
            d->DBEdit1->setText(QStringLiteral("欧阳晓明"));
            d->DBEdit2->setText(QStringLiteral("11010519491231002X"));
            d->DBEdit3->setText(QStringLiteral("010-88886666 转 8012"));
            d->DBEdit4->setText(QStringLiteral("北京市朝阳区第一社会福利院后勤保障部"));
            d->DBEdit5->setText(QStringLiteral("北京市朝阳区建国门外大街甲二十四号院三号楼"));
            d->DBEdit6->setText(QStringLiteral("每周六上午探望，节假日接老人回家"));
            QCOMPARE(looks::cutTexts(d), QStringList());
            // Ends the modal dialog, without which the click on sb_rel_add would never return.
            d->done(QDialog::Rejected);
        });
        w.sb_rel_add->click();
        QVERIFY(seen);
    }

    void relativeIdNumberIsCheckedWhenLeft()
    {
        TestProgramDir dir;
        MessageLog log;
        TFrelation_add d(1);
        d.DBEdit2->setText(QStringLiteral("123"));
        d.identLeft();
        d.DBEdit2->setText(QStringLiteral("110105193804120339"));
        d.identLeft();
        // One message for two calls: the short number is refused and the valid one passes
        // silently. The wording differs from that of the record window.
        QCOMPARE(log.texts(), QStringList{"输入的身份证号不正确"});
        QCOMPARE(d.DBEdit2->text(), QStringLiteral("110105193804120339"));
    }

    void identNumberCheckedWhenLeft_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << false;
        // Differs from the valid number only in the last character. The weighted sum of the first
        // 17 digits is 168, which leaves 3 when divided by 11, and a remainder of 3 calls for the
        // check character 9, not 8.
        QTest::newRow("wrong check character") << "110105193804120338" << false;
        QTest::newRow("valid, male") << "110105193804120339" << true;
    }
    void identNumberCheckedWhenLeft()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        TestProgramDir dir;
        MessageLog log;
        NewRecord w;
        // Starts from female, so that "男" in the valid row can only have come from the number,
        // whose 17th digit, 3, is odd.
        w.cb_sex->setCurrentIndex(1);
        w.e_ident->setText(number);
        w.identLeft();
        QCOMPARE(log.texts(), valid ? QStringList{} : QStringList{"身份证号不正确"});
        // The field keeps what was typed even when it is refused, so the user can correct it.
        QCOMPARE(w.e_ident->text(), number);
        if (valid) {
            QCOMPARE(w.dt_brith->DateTime().date(), QDate(1938, 4, 12));
            QCOMPARE(w.cb_sex->currentText(), QStringLiteral("男"));
        }
    }

    // Leaving the field is what checks it, the empty field included.
    void identCheckedOnLeavingTheField()
    {
        TestProgramDir dir;
        MessageLog log;
        TFelder w;
        w.edit_mode = 1;
        w.show();
        // Qt gives keyboard focus only inside the active window, so without this the field would
        // never gain focus and could not lose it.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.e_ident->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(w.e_ident->hasFocus());
        w.e_name->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(log.texts(), QStringList{"身份证号不正确"});
    }

    // The result is the lunar month and day: 1 February 2003 was the Chinese New Year, hence
    // "01-01". A date outside the range of the conversion gives an empty string.
    void lunarBirthday()
    {
        QCOMPARE(TFelder::lunarBirthday(QDate(2003, 2, 1)), QStringLiteral("01-01"));
        QCOMPARE(TFelder::lunarBirthday(QDate(1900, 1, 1)), QString());
    }

    void editWithoutChangesStoresNoMemo()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        const qint64 id = admitThroughWindow(h.bedFree, "HT-E");
        EditedRecord w(id);
        QCOMPARE(w.e_contract->text(), QStringLiteral("HT-E"));
        QCOMPARE(w.e_bed->text(), QStringLiteral("A1"));
        QVERIFY(w.save());
        // The memos of a resident are spread over three tables, and an unchanged record must add
        // to none of them.
        for (const char *t : {"elder_chg", "elder_chg_health", "elder_chg_manage"})
            QCOMPARE(memos(t, id), QStringList());
        // The newest entry of the operation log, which shows that the save did run and was not
        // skipped for lack of changes.
        QCOMPARE(DM.scalar("select content from sys_op_log order by id desc limit 1").toString(),
                 QStringLiteral("修改老人周老伯的记录"));
    }

    void editStoresChangeMemos()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        const qint64 id = admitThroughWindow(h.bedFree, "HT-M");
        // Written straight into the tables before the window is opened, so the window loads them
        // as the old values that the memos are compared with.
        DM.execute("update elder_health_info set ill='10000000000000' where elder_id=:e", {{":e", id}});
        DM.execute("update elder_base_info set remark='旧备注' where id=:e", {{":e", id}});
        EditedRecord w(id);
        QVERIFY(w.ill_boxes[0]->isChecked());
        w.m_elder->setPlainText(QStringLiteral("新备注"));
        w.e_name->setText(QStringLiteral("周老伯伯"));
        w.ill_boxes[0]->setChecked(false);
        w.ill_boxes[13]->setChecked(true);
        w.e_height->setText(QStringLiteral("168"));
        w.e_fee->setText(QStringLiteral("2600"));
        QVERIFY(w.save());
        // Changes are grouped by table, with one memo for each. Most entries end with a comma, but
        // the remark comes last and has none. An empty old value leaves nothing between "由" and
        // "改变", as with the height: "身高由改变为168".
        QCOMPARE(memos("elder_chg", id), QStringList{"姓名由周老伯改变为周老伯伯,备注由旧备注改变为新备注"});
        QCOMPARE(memos("elder_chg_health", id), QStringList{"身高由改变为168,糖尿病由有到无,偏头疼由无到有,"});
        QCOMPARE(memos("elder_chg_manage", id), QStringList{"月费用由1500改变为2600,"});
        // The memo row carries the name as it is after the edit, not the one the record was opened
        // with.
        QCOMPARE(DM.scalar("select elder_name from elder_chg_manage where elder_id=:e", {{":e", id}}).toString(),
                 QStringLiteral("周老伯伯"));
        QCOMPARE(DM.scalar("select month_fee from elder_base_info where id=:e", {{":e", id}}).toInt(), 2600);
    }

    void onlyTheRemarkEndsWithoutComma()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        const qint64 id = addElder(QStringLiteral("林老"), QStringLiteral("HT-L"), h.bedUsed, 1);
        EditedRecord w(id);
        w.m_elder->setPlainText(QStringLiteral("多走动"));
        QVERIFY(w.save());
        QCOMPARE(memos("elder_chg", id), QStringList{"备注由改变为多走动"});
        // A resident without a health row gets one.
        QCOMPARE(DM.scalar("select count(*) from elder_health_info where elder_id=:e", {{":e", id}}).toInt(), 1);
    }

    void editChecksAndStateSwitch()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        const qint64 id = admitThroughWindow(h.bedFree, "HT-S"); // trial stay
        addElder(QStringLiteral("他人"), QStringLiteral("HT-X"), h.bedUsed, 1);
        EditedRecord w(id);
        log.clear();
        w.e_fee->clear();
        QVERIFY(!w.save());
        w.e_fee->setText(QStringLiteral("1500"));
        w.e_contract->setText(QStringLiteral("HT-X"));
        QVERIFY(!w.save());
        QCOMPARE(log.texts(), (QStringList{"月费用不能为空", "合同号重复"}));
        // Back to the resident's own number. It is in the table already, so the check for
        // duplicates has to leave out the record being edited.
        w.e_contract->setText(QStringLiteral("HT-S"));
        w.cb_instate->setCurrentIndex(1);
        QVERIFY(w.save());
        QCOMPARE(bedState(h.bedFree), QStringLiteral("使用"));
        // One memo only: the two refused saves before it stored nothing.
        QCOMPARE(memos("elder_chg", id), QStringList{"住宿状态由试住改变为入住,"});
    }

    // A former resident is shown and stored in the state the move-out gave.
    void formerResidentKeepsState()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        const qint64 id = addElder(QStringLiteral("故老"), QStringLiteral("HT-D"), h.bedUsed, 4);
        EditedRecord w(id);
        QCOMPARE(w.cb_instate->currentText(), QStringLiteral("死亡"));
        // The state cannot be picked here, and the save must write back the stored 4 rather than
        // one of the states of a current resident.
        QVERIFY(!w.cb_instate->isEnabled());
        QVERIFY(w.save());
        QCOMPARE(DM.scalar("select instate from elder_base_info where id=:e", {{":e", id}}).toInt(), 4);
        QCOMPARE(bedState(h.bedUsed), QStringLiteral("使用"));
    }

    // The bed list's double-click reaches the record for viewing: it shows the
    // resident, takes no change and offers nothing that would make one.
    void viewingOpening()
    {
        TestProgramDir dir;
        Home h;
        MessageLog log;
        // Records requests for a file, so that the click on the photo further down can be shown to
        // have asked for none.
        FileAnswers files;
        const qint64 id = addElder(QStringLiteral("看老"), QStringLiteral("HT-V"), h.bedUsed, 1);
        DM.insert("insert into elder_relation(elder_id,name,gender) values(:e,'看子','男')", {{":e", id}});
        const QStringList before = snapshot({"elder_base_info", "elder_health_info", "elder_relation", "elder_chg"});
        bool seen = false;
        whenModal<TFelder>([&](TFelder *w) {
            QCOMPARE(w->e_name->text(), QStringLiteral("看老"));
            QVERIFY(!w->sb_save->isVisible());
            QVERIFY(!w->sb_select->isVisible());
            QVERIFY(!w->cb_elderstate->isEnabled());
            // Every field of every page is read-only or disabled; "取消" is the only button.
            QCOMPARE(looks::editableInputs(w), QStringList());
            QCOMPARE(looks::offeredButtons(w), QStringList{QStringLiteral("取消")});
            // Typing into a field changes nothing.
            QTest::keyClicks(w->e_name, QStringLiteral("x"));
            QTest::keyClicks(w->m_abnorm, QStringLiteral("x"));
            QCOMPARE(w->e_name->text(), QStringLiteral("看老"));
            QVERIFY(w->m_abnorm->toPlainText().isEmpty());
            // The pickers, the photo and the relatives' dialog do not open; nothing saves.
            const int modalsBefore = QApplication::topLevelWidgets().size();
            // Called directly because their buttons are hidden in this mode: the refusal has to
            // sit in the methods themselves, not only in the hidden buttons.
            w->chooseCaregivers();
            w->chooseBed();
            w->addRelative();
            w->grid_relation->setCurrentRow(0);
            w->editRelative();
            w->deleteRelative();
            QTest::mouseClick(w->Imag_photo, Qt::LeftButton);
            QCOMPARE(QApplication::topLevelWidgets().size(), modalsBefore);
            QVERIFY(!w->bedPicker());
            QVERIFY(files.requests.isEmpty());
            QVERIFY(!w->save());
            seen = true;
            w->done(QDialog::Rejected);
        });
        // Returns only after the handler above has closed the window, so the snapshot that follows
        // covers everything tried in it.
        QVERIFY(WindowRegistry::viewRecord(WindowKeys::residentRecord(), id));
        QVERIFY(seen);
        // The refused actions, save() included, stay silent in viewing mode.
        QCOMPARE(log.texts(), QStringList());
        QCOMPARE(snapshot({"elder_base_info", "elder_health_info", "elder_relation", "elder_chg"}), before);
    }

    // Every way of leaving the record without saving asks the question of
    // "取消", and No keeps the window with what was typed.
    void leavingWithoutSavingAsks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("mode");
        // Two modes times three ways gives six rows, named for example "Esc, edit".
        for (int mode : {1, 2})
            for (const char *way : {"取消", "Esc", "close box"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(way, mode == 1 ? "admission" : "edit")))
                    << QString::fromUtf8(way) << mode;
    }
    void leavingWithoutSavingAsks()
    {
        QFETCH(QString, way);
        QFETCH(int, mode);
        TestProgramDir dir;
        Home h;
        MessageLog log;
        QWidget caller;
        const qint64 id = addElder(QStringLiteral("留老"), QStringLiteral("HT-L"), h.bedUsed, 1);
        QPointer<TFelder> w = mode == 1 ? ResidentRecord::openForAdmission(&caller)
                                        : ResidentRecord::openForEdit(id, &caller);
        w->e_name->setText(QStringLiteral("新打的名字"));
        auto leave = [&] {
            if (way == QStringLiteral("取消"))
                w->sb_abort->click();
            else if (way == QStringLiteral("Esc"))
                QTest::keyClick(w->e_name, Qt::Key_Escape);
            else
                w->close();
        };
        log.answers.enqueue(QMessageBox::No);
        leave();
        // Tests the QPointer before using it, since a window that closed in spite of No may
        // already be deleted.
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->e_name->text(), QStringLiteral("新打的名字"));
        log.answers.enqueue(QMessageBox::Yes);
        leave();
        // One question for each attempt, so the close that follows Yes must not ask a second time.
        QCOMPARE(log.texts(), (QStringList{"确定退出么?", "确定退出么?"}));
        QTRY_VERIFY(!w);
    }

    // The window opens on its first field, at a size that shows its fields,
    // over its caller, without a maximize button.
    void opensOnItsFirstField_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("admission") << 1;
        QTest::newRow("edit") << 2;
    }
    void opensOnItsFirstField()
    {
        QFETCH(int, mode);
        TestProgramDir dir;
        Home h;
        MessageLog log;
        const qint64 id = addElder(QStringLiteral("首老"), QStringLiteral("HT-F"), h.bedUsed, 1);
        QWidget caller;
        caller.resize(1000, 700);
        caller.show();
        QPointer<TFelder> w = mode == 1 ? ResidentRecord::openForAdmission(&caller)
                                        : ResidentRecord::openForEdit(id, &caller);
        // Focus, position and widths are settled only once the window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->focusWidget(), w->e_contract);
        QCOMPARE(w->tabs->currentIndex(), 0);
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Named buttons, so that the window manager offers no maximize either.
        QVERIFY(w->windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(looks::opensOver(w, &caller));
        QCOMPARE(looks::cutTexts(w), QStringList());
        QVERIFY(w->dt_brith->width() >= w->dt_brith->sizeHint().width());
        w->done(QDialog::Rejected);
    }

    void photoFromAFile()
    {
        TestProgramDir dir;
        FileAnswers files;
        NewRecord w;
        QImage img(40, 50, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString good = dir.file("photo.png");
        QVERIFY(img.save(good));
        // The path is queued first because choosePhoto() takes it from here in place of a file
        // dialog.
        files.paths.enqueue(good);
        w.choosePhoto();
        QCOMPARE(w.photo_path, good);
        QVERIFY(!w.Imag_photo->pixmap().isNull());
        // This file was never written, so loading it fails and the photo label shows a text in
        // place of a picture.
        files.paths.enqueue(dir.file("missing.png"));
        w.choosePhoto();
        QCOMPARE(w.Imag_photo->text(), QStringLiteral("照片无法读取"));
    }
};

ARDVALE_TEST_MAIN(TestResidentRecord)
#include "test_record.moc"
