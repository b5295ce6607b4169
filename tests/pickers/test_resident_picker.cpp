// The resident picker: current residents (every resident when asked), its
// search, what it hands over as asked (by needs, or by a caller naming itself
// through caller_kind), and the hand-over to each of its nine callers. The
// small caller below stands in for the entry windows that take a resident:
// it fills its own inputs from the one row handed over, as each caller does.
#include "AccountsTestUtil.h"
#include "pickers/ResidentPicker.h"
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Three residents for the three cases the picker meets: zhang has a bed, caregivers and two
// relatives; li has no bed and NULL columns; wang has moved out. It writes to the database on
// construction, so it is built inside a test, after init(). home is declared first because the
// constructor body takes its beds.
struct Residents
{
    rt::Home home;
    qint64 zhang, li, wang;
    Residents()
    {
        // The doubled comma is deliberate: the accident caller gets this text unchanged, while the
        // shift callers get it split into two names.
        zhang = rt::addElder(QStringLiteral("张德明"), QStringLiteral("HT001"), home.bedUsed, 1,
                             QStringLiteral("2024-01-05"), QStringLiteral("王秀兰,,张桂芳"));
        // The underscore in the name serves the search test, where it has to be found as an
        // ordinary character.
        li = rt::addElder(QStringLiteral("李_芳"), QStringLiteral("HT002"), 0, 0, QStringLiteral("2025-03-01"), QString());
        wang = rt::addElder(QStringLiteral("王振国"), QStringLiteral("HT003"), home.bedB, 2);
        DM.execute("update elder_base_info set ident='110105193804120339', gender=0 where id=:i", {{":i", zhang}});
        // Sets real NULLs, so the list has to turn them into empty texts. Gender 1 is shown as 女.
        DM.execute("update elder_base_info set ident='110108194211030041', gender=1, care_people=NULL, care_level=NULL "
                   "where id=:i", {{":i", li}});
        at::addRelative(zhang, QStringLiteral("张建军"), QStringLiteral("儿子"));
        // Stands between the two relatives of zhang, so a hand-over that mixed residents would
        // show 李明 between 张建军 and 张丽.
        at::addRelative(li, QStringLiteral("李明"), QStringLiteral("儿子"));
        at::addRelative(zhang, QStringLiteral("张丽"), QStringLiteral("女儿"));
    }
};

// The nine callers, numbered as caller_kind numbers them.
enum CallerShape { Leave = 1, CareService, Visit, CareRecord, Accident, ElderBank, DayShift, NightShift, PaymentReport };

// What a caller fills from the hand-over, as each caller's row of the table says.
class Caller : public QDialog
{
public:
    // 0 means that nobody was handed over.
    qint64 cur_elder_id = 0;
    QString cur_contract, cur_elder_name, cur_gender, cur_ident, cur_room_code, cur_in_date, cur_month_fee, cur_care_level;
    // Starts at -1 fen, so the zero balance expected for the elder bank proves that the hand-over
    // wrote it.
    Money cur_balance = Money::fromFen(-1);
    // The edits start empty. The tests also compare the ones a kind does not fill, so writing to a
    // wrong edit shows up as a text where "" is expected.
    QLineEdit *Edit1 = new QLineEdit(this);
    QLineEdit *Edit2 = new QLineEdit(this);
    QLineEdit *Edit3 = new QLineEdit(this);
    QLineEdit *Edit4 = new QLineEdit(this);
    QLineEdit *Edit7 = new QLineEdit(this);
    QComboBox *relatives = new QComboBox(this);
    QComboBox *ComboBox2 = new QComboBox(this);
    QComboBox *ComboBox3 = new QComboBox(this);
    int handOvers = 0;
    int reports = 0; // kind 9 presses the report's "统计"

    Caller()
    {
        auto *l = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, Edit4, Edit7, relatives, ComboBox2, ComboBox3})
            l->addWidget(w);
    }

    // Runs as the slot of residentChosen, while the picker is still inside exec(). The count and
    // the id are set for every kind; the switch then copies just the fields that kind uses and
    // leaves the others as they were.
    void take(int kind, const ResidentChoice &c)
    {
        ++handOvers;
        cur_elder_id = c.id;
        switch (CallerShape(kind)) {
        case Leave:
            Edit1->setText(c.name);
            Edit2->setText(c.contract);
            Edit3->setText(c.roomCode);
            break;
        case CareService:
            cur_contract = c.contract;
            Edit1->setText(c.name);
            break;
        case Visit:
            Edit1->setText(c.name);
            Edit3->setText(c.roomCode);
            Edit7->setText(c.zoneName);
            // Emptied first, so a second hand-over replaces the relatives instead of adding to
            // them.
            relatives->clear();
            relatives->addItems(c.relatives);
            break;
        // Placed before CareRecord so that it can fall through: an accident takes the caregivers'
        // text as stored, both commas included, and then everything a care record takes.
        case Accident:
            Edit2->setText(c.carePeople);
            [[fallthrough]];
        case CareRecord:
            cur_elder_name = c.name;
            cur_contract = c.contract;
            // Puts a blank between the two, as in "HT001 张德明"; the shift callers below join them
            // without one, as in "HT001张德明".
            Edit1->setText(c.contractAndName());
            break;
        case ElderBank:
            Edit1->setText(c.ident);
            Edit2->setText(c.contract);
            Edit3->setText(c.name);
            // Kept as an amount for reckoning and shown as a short text in Edit4: 0 fen reads "0",
            // 123356 fen reads "1233.56".
            cur_balance = c.balance;
            Edit4->setText(c.balance.toShortString());
            relatives->clear();
            relatives->addItems(c.relatives);
            break;
        // Both shifts take the same fields, and both boxes get the same caregivers.
        case DayShift:
        case NightShift:
            Edit1->setText(c.contract + c.name);
            ComboBox2->clear();
            ComboBox3->clear();
            ComboBox2->addItems(c.caregivers);
            ComboBox3->addItems(c.caregivers);
            break;
        case PaymentReport:
            Edit1->setText(c.name);
            cur_contract = c.contract;
            cur_elder_name = c.name;
            cur_gender = c.genderText;
            cur_ident = c.ident;
            cur_room_code = c.roomCode;
            cur_in_date = c.inDate;
            cur_month_fee = c.monthFee.toShortString();
            cur_care_level = c.careLevel;
            // Comes last, when all the fields the report would read are filled.
            ++reports;
            break;
        default: break;
        }
    }

    // Opens the picker asking for needs, as the caller of that kind does.
    void pick(int kind, ResidentNeeds needs)
    {
        // A new picker for each call, so no choice is carried over from an earlier one. The checks
        // that follow pin its starting state: no caller, needs unset, nobody chosen.
        TFelder_select picker(this);
        QCOMPARE(picker.caller_kind, 0);
        QVERIFY(!picker.needs);
        QCOMPARE(picker.chosen_elder_id, qint64(0));
        // From here needs is set, even when the set is empty: {} asks for the row alone, which is
        // not the same as leaving needs unset. The kind is not told to the picker; it just steers
        // take().
        picker.needs = needs;
        // Connected before exec(), since the signal comes while that call is still running.
        QObject::connect(&picker, &TFelder_select::residentChosen, this,
                         [this, kind](const ResidentChoice &c) { take(kind, c); });
        picker.exec();
    }
};
}

class TestResidentPicker : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramDir> dir;
    // Collects the message boxes, so a test can check the text of one or that none appeared.
    std::unique_ptr<MessageLog> log;

private slots:
    // Qt Test runs this before every test row, so each row starts with a new directory, an empty
    // log and a logged-in operator.
    void init()
    {
        dir = std::make_unique<TestProgramDir>();
        log = std::make_unique<MessageLog>();
        rt::logInOperator();
    }
    // Runs after a failed test as well. DM is closed while the program directory still exists; the
    // directory object goes last.
    void cleanup()
    {
        log.reset();
        DM.close();
        dir.reset();
    }

    void listsCurrentResidents()
    {
        Residents r;
        TFelder_select p;
        QCOMPARE(p.windowTitle(), QStringLiteral("选择老人"));
        ListGrid *g = p.grid;
        QStringList titles = visibleTitles(g);
        QCOMPARE(titles, (QStringList{"合同号", "姓名", "性别", "身份证号", "大厦名称", "楼层", "房间号", "护理员"}));
        QCOMPARE(at::columnValues(g, "contract"), (QStringList{"HT001", "HT002"})); // the moved-out one is not offered
        // Rows are looked up by id, so the checks on single cells do not depend on the sort order.
        const int zr = at::rowOf(g, "id", r.zhang);
        QCOMPARE(g->value(zr, "zone_name").toString(), QStringLiteral("颐康楼"));
        QCOMPARE(g->value(zr, "floor_cnt").toInt(), 1);
        QCOMPARE(g->value(zr, "room_code").toString(), QStringLiteral("101"));
        // Without a bed: empty building and room, floor 0; empty texts for NULL.
        const int lr = at::rowOf(g, "id", r.li);
        QCOMPARE(g->value(lr, "zone_name"), QVariant(QString()));
        QCOMPARE(g->value(lr, "room_code"), QVariant(QString()));
        QCOMPARE(g->value(lr, "floor_cnt").toInt(), 0);
        QCOMPARE(g->value(lr, "care_people"), QVariant(QString()));
        QCOMPARE(g->text(lr, g->columnOf("gender")), QStringLiteral("女"));
        QCOMPARE(g->footerText(g->columnOf("oldername")), QStringLiteral("合计(人)"));
        // The label stands under the name and the number under the gender. It is 2 because the
        // resident who moved out is not counted either.
        QCOMPARE(g->footerText(g->columnOf("gender")), QStringLiteral("2"));
        QCOMPARE(g->rowColour(1), QColor(0xAC, 0xFD, 0xEB));
    }

    void search_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ident");
        // The contract numbers expected, in grid order. Nobody found means an empty list here.
        QTest::addColumn<QStringList>("found");
        QTest::newRow("nothing typed") << "" << "" << "" << QStringList{"HT001", "HT002"};
        QTest::newRow("contract part") << "002" << "" << "" << QStringList{"HT002"};
        QTest::newRow("name trimmed") << "" << " 德明 " << "" << QStringList{"HT001"};
        // In an SQL LIKE an unescaped "_" stands for any one character, so it would find HT001 as
        // well; only the name 李_芳 really contains it.
        QTest::newRow("underscore is literal") << "" << "_" << "" << QStringList{"HT002"};
        // A part from the middle of 110108194211030041 is enough.
        QTest::newRow("ID number") << "" << "" << "19421103" << QStringList{"HT002"};
        // HT001 belongs to 张德明 and 李 fits HT002, so each condition alone finds someone, but no row
        // meets both.
        QTest::newRow("all must hold") << "HT001" << "李" << "" << QStringList{};
        QTest::newRow("moved out is not found") << "HT003" << "" << "" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, contract);
        QFETCH(QString, name);
        QFETCH(QString, ident);
        QFETCH(QStringList, found);
        Residents r;
        TFelder_select p;
        // Chooses a resident first, so the last check has a choice to see dropped. Otherwise
        // confirming after a search could hand over someone who is no longer listed.
        at::clickGridRow(p.grid, 0);
        p.Edit1->setText(contract);
        p.Edit2->setText(name);
        p.Edit3->setText(ident);
        click([&] { p.sb_search->click(); });
        QCOMPARE(at::columnValues(p.grid, "contract"), found);
        QCOMPARE(p.chosen_elder_id, qint64(0)); // a search drops the choice
    }

    // Enter in any search line searches, and the picker opens on the first one.
    void enterInASearchLineSearches_data()
    {
        // 1 to 3 for Edit1 to Edit3. Each text fits HT002 and not HT001, so one expected result
        // serves every row.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("合同号") << 1 << "002";
        QTest::newRow("姓名") << 2 << "_";
        QTest::newRow("身份证号") << 3 << "19421103";
    }
    void enterInASearchLineSearches()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        Residents r;
        TFelder_select p;
        p.show();
        // The focus is checked next, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QCOMPARE(p.focusWidget(), p.Edit1);
        QLineEdit *e = line == 1 ? p.Edit1 : line == 2 ? p.Edit2 : p.Edit3;
        e->setText(text);
        click([&] { QTest::keyClick(e, Qt::Key_Return); });
        QCOMPARE(at::columnValues(p.grid, "contract"), QStringList{"HT002"});
        // A dialog may pass Enter on to its default button; still being open shows that the key
        // searched and neither confirmed nor cancelled.
        QVERIFY(p.isVisible());
    }

    void confirmWithoutAChoice()
    {
        Residents r;
        Caller caller;
        bool stayedOpen = false;
        at::whenModal<TFelder_select>([&](TFelder_select *p) {
            p->sb_ok->click();
            // Read between the two clicks, as the cancel below closes the picker in any case.
            // Without that cancel exec() would not return and the test would hang.
            stayedOpen = p->isVisible();
            p->sb_cancel->click();
        });
        caller.pick(Leave, {});
        QVERIFY(stayedOpen);
        QCOMPARE(log->texts(), QStringList{"没选中老人"});
        QCOMPARE(log->boxes.first().caption, QStringLiteral("提示"));
        QCOMPARE(caller.handOvers, 0);
        QCOMPARE(caller.cur_elder_id, qint64(0));
    }

    // Every row hands over zhang. Kind 9 is left out because it chooses among more residents and
    // has its own test further down.
    void handOver_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<ResidentNeeds>("needs"); // what that caller asks for
        // An empty text means that this caller leaves the edit alone.
        QTest::addColumn<QStringList>("edits"); // Edit1 Edit2 Edit3 Edit4 Edit7
        QTest::addColumn<QString>("contract");  // cur_contract
        QTest::addColumn<QStringList>("items"); // the relatives, or the caregivers of ComboBox2 and ComboBox3
        // Built without a flag, row is the empty set: it asks for nothing besides the resident's
        // row.
        const ResidentNeeds row, relatives = ResidentNeed::Relatives, caregivers = ResidentNeed::Caregivers;
        QTest::newRow("1 leave") << 1 << row << QStringList{"张德明", "HT001", "101", "", ""} << "" << QStringList{};
        QTest::newRow("2 special service") << 2 << row << QStringList{"张德明", "", "", "", ""} << "HT001" << QStringList{};
        QTest::newRow("3 visit") << 3 << relatives << QStringList{"张德明", "", "101", "", "颐康楼"} << ""
                                 << QStringList{"张建军", "张丽"};
        QTest::newRow("4 care record") << 4 << row << QStringList{"HT001 张德明", "", "", "", ""} << "HT001" << QStringList{};
        QTest::newRow("5 accident") << 5 << row << QStringList{"HT001 张德明", "王秀兰,,张桂芳", "", "", ""} << "HT001"
                                    << QStringList{};
        // Edit4 is "0" because no money has been booked for zhang in this test.
        QTest::newRow("6 elder bank") << 6 << (ResidentNeed::Balance | ResidentNeed::Relatives)
                                      << QStringList{"110105193804120339", "HT001", "张德明", "0", ""} << ""
                                      << QStringList{"张建军", "张丽"};
        // Two commas between two names: exactly the two names.
        QTest::newRow("7 day shift") << 7 << caregivers << QStringList{"HT001张德明", "", "", "", ""} << ""
                                     << QStringList{"王秀兰", "张桂芳"};
        QTest::newRow("8 night shift") << 8 << caregivers << QStringList{"HT001张德明", "", "", "", ""} << ""
                                       << QStringList{"王秀兰", "张桂芳"};
    }
    void handOver()
    {
        QFETCH(int, kind);
        QFETCH(ResidentNeeds, needs);
        QFETCH(QStringList, edits);
        QFETCH(QString, contract);
        QFETCH(QStringList, items);
        Residents r;
        Caller caller;
        bool closed = false;
        at::whenModal<TFelder_select>([&](TFelder_select *p) {
            // What the caller asked for has to reach the open picker unchanged.
            QVERIFY(p->needs == needs);
            at::clickGridRow(p->grid, at::rowOf(p->grid, "id", r.zhang));
            // The click alone makes the choice; the button then confirms it.
            QCOMPARE(p->chosen_elder_id, r.zhang);
            p->sb_ok->click();
            // Read inside the hand, so it shows that the button closed the picker and not the end
            // of pick().
            closed = !p->isVisible();
        });
        caller.pick(kind, needs);
        QVERIFY(closed);
        QCOMPARE(caller.handOvers, 1);
        QCOMPARE(caller.cur_elder_id, r.zhang);
        QCOMPARE((QStringList{caller.Edit1->text(), caller.Edit2->text(), caller.Edit3->text(), caller.Edit4->text(),
                              caller.Edit7->text()}),
                 edits);
        QCOMPARE(caller.cur_contract, contract);
        if (kind == 7 || kind == 8) {
            QCOMPARE(at::comboTexts(caller.ComboBox2), items);
            QCOMPARE(at::comboTexts(caller.ComboBox3), items);
        } else {
            // For the kinds that take no relatives the expected list is empty, which shows that
            // the box stayed untouched.
            QCOMPARE(at::comboTexts(caller.relatives), items);
        }
        if (kind == 6)
            QCOMPARE(caller.cur_balance, Money());
        QVERIFY(log->boxes.isEmpty());
    }

    // The bank's hand-over carries the balance by the one rule.
    void elderBankBalance()
    {
        Residents r;
        // A deposit of 123456 fen less a withdrawal of 100 fen leaves 123356 fen, shown as
        // "1233.56".
        ElderBankStore::book(r.zhang, BankMoveKind::Deposit, Money::fromFen(123456));
        ElderBankStore::book(r.zhang, BankMoveKind::Withdrawal, Money::fromFen(100));
        // Called on the spot, so c can be const. The hand is arranged before choose(), which opens
        // the picker and returns when it has closed; an empty result would mean that no one was
        // chosen.
        const auto c = [&] {
            std::optional<ResidentChoice> out;
            at::whenModal([&](QWidget *w) {
                auto *p = qobject_cast<TFelder_select *>(w);
                at::clickGridRow(p->grid, at::rowOf(p->grid, "id", r.zhang));
                p->sb_ok->click();
            });
            out = TFelder_select::choose(ResidentNeed::Balance | ResidentNeed::Relatives);
            return out;
        }();
        QVERIFY(c);
        QCOMPARE(c->balance, Money::fromFen(123356));
        QCOMPARE(c->balance.toShortString(), QStringLiteral("1233.56"));
    }

    // Besides the row the picker hands over only what is asked: by needs, or,
    // with needs unset, what the caller named by caller_kind needs. No caller
    // and nothing asked hands nothing over, and the picker stays open.
    void handsOverWhatIsAsked_data()
    {
        // A plain number, so that -1 can stand for needs left unset. 0 is a set that asks for
        // nothing extra, and the two behave differently: with caller_kind 0, needs 0 hands over
        // the row and -1 hands over nothing.
        QTest::addColumn<int>("needs"); // -1: unset
        QTest::addColumn<int>("callerKind");
        // Whether confirming hands over and closes; if false, the picker is expected to stay open.
        QTest::addColumn<bool>("handed");
        QTest::addColumn<qint64>("balance"); // fen
        QTest::addColumn<QStringList>("relatives");
        QTest::addColumn<QStringList>("caregivers");
        // The contracts shown before anything is chosen, since the needs also decide who is
        // listed.
        QTest::addColumn<QStringList>("listed");
        const QStringList none, relatives{"张建军", "张丽"}, caregivers{"王秀兰", "张桂芳"};
        const QStringList current{"HT001", "HT002"}, everyone{"HT001", "HT002", "HT003"};
        // 0xF sets the four lowest bits together; its row expects the balance, both name lists and
        // the moved-out resident at once.
        const int balance = int(ResidentNeed::Balance), allNeeds = 0xF;
        QTest::newRow("needs: the row alone") << 0 << 0 << true << qint64(0) << none << none << current;
        QTest::newRow("needs: balance") << balance << 0 << true << qint64(123356) << none << none << current;
        QTest::newRow("needs: relatives") << int(ResidentNeed::Relatives) << 0 << true << qint64(0) << relatives << none
                                          << current;
        QTest::newRow("needs: caregivers") << int(ResidentNeed::Caregivers) << 0 << true << qint64(0) << none
                                           << caregivers << current;
        QTest::newRow("needs: moved out too") << int(ResidentNeed::MovedOutToo) << 0 << true << qint64(0) << none << none
                                              << everyone;
        QTest::newRow("needs: everything") << allNeeds << 0 << true << qint64(123356) << relatives << caregivers
                                           << everyone;
        // Kind 6 by itself would bring the balance and the relatives, as its own row below shows.
        // The empty needs win, so neither comes.
        QTest::newRow("needs set: caller_kind ignored") << 0 << 6 << true << qint64(0) << none << none << current;
        QTest::newRow("caller_kind 0: no caller") << -1 << 0 << false << qint64(0) << none << none << current;
        // These four kinds need nothing extra and share one expectation; addRow gives each its own
        // name in the test report.
        for (int kind : {1, 2, 4, 5})
            QTest::addRow("caller_kind %d: the row alone", kind) << -1 << kind << true << qint64(0) << none << none
                                                                 << current;
        QTest::newRow("caller_kind 3: visit") << -1 << 3 << true << qint64(0) << relatives << none << current;
        QTest::newRow("caller_kind 6: elder bank") << -1 << 6 << true << qint64(123356) << relatives << none << current;
        QTest::newRow("caller_kind 7: day shift") << -1 << 7 << true << qint64(0) << none << caregivers << current;
        QTest::newRow("caller_kind 8: night shift") << -1 << 8 << true << qint64(0) << none << caregivers << current;
        // The one kind here that widens the list; it adds a resident to choose from, not a field
        // to hand over.
        QTest::newRow("caller_kind 9: payment report") << -1 << 9 << true << qint64(0) << none << none << everyone;
        // Just past the last caller, so it counts as no caller, the same as 0.
        QTest::newRow("caller_kind 10: no caller") << -1 << 10 << false << qint64(0) << none << none << current;
    }
    void handsOverWhatIsAsked()
    {
        QFETCH(int, needs);
        QFETCH(int, callerKind);
        QFETCH(bool, handed);
        QFETCH(qint64, balance);
        QFETCH(QStringList, relatives);
        QFETCH(QStringList, caregivers);
        QFETCH(QStringList, listed);
        Residents r;
        // Booked for every row, also where 0 is expected: the money exists, so a balance of 0
        // shows that it was not asked for, not that there was none. The relatives and caregivers
        // of zhang serve the same purpose.
        ElderBankStore::book(r.zhang, BankMoveKind::Deposit, Money::fromFen(123456));
        ElderBankStore::book(r.zhang, BankMoveKind::Withdrawal, Money::fromFen(100));
        TFelder_select picker;
        // For -1 needs stays unset, and the picker has to go by caller_kind.
        if (needs >= 0)
            picker.needs = ResidentNeeds::fromInt(needs);
        // Set before exec(), because the list shown already depends on it: kind 9 adds HT003.
        picker.caller_kind = callerKind;
        std::optional<ResidentChoice> got;
        int handOvers = 0;
        QObject::connect(&picker, &TFelder_select::residentChosen, &picker, [&](const ResidentChoice &c) {
            got = c;
            ++handOvers;
        });
        QStringList shown;
        bool stayedOpen = false;
        at::whenModal([&](QWidget *w) {
            auto *p = qobject_cast<TFelder_select *>(w);
            QVERIFY(p);
            // Taken before the click, so it is the list as the picker opened with it.
            shown = at::columnValues(p->grid, "contract");
            at::clickGridRow(p->grid, at::rowOf(p->grid, "id", r.zhang));
            p->sb_ok->click();
            stayedOpen = p->isVisible();
            // An open picker has to be cancelled here, or exec() below would never return.
            if (stayedOpen)
                p->sb_cancel->click();
        });
        picker.exec();
        QCOMPARE(shown, listed);
        QCOMPARE(stayedOpen, !handed);
        QCOMPARE(handOvers, handed ? 1 : 0);
        // Confirming for no caller stays silent, unlike confirming without a choice, which shows a
        // message.
        QVERIFY(log->boxes.isEmpty());
        // Without a hand-over got is empty and must not be read.
        if (!handed)
            return;
        QCOMPARE(got->id, r.zhang);
        QCOMPARE(got->contract, QStringLiteral("HT001"));
        QCOMPARE(got->balance, Money::fromFen(balance));
        QCOMPARE(got->relatives, relatives);
        QCOMPARE(got->caregivers, caregivers);
    }

    // The payment report chooses among every resident, moved out too, and
    // gets every text of the row; then it runs its report.
    void paymentReportChoosesAnyResident()
    {
        Residents r;
        Caller caller;
        QStringList listed;
        at::whenModal([&](QWidget *w) {
            auto *p = qobject_cast<TFelder_select *>(w);
            listed = at::columnValues(p->grid, "contract");
            // wang is the resident the other callers are not offered, so choosing him proves that
            // the wider list can be used and not just seen.
            at::clickGridRow(p->grid, at::rowOf(p->grid, "id", r.wang));
            p->sb_ok->click();
        });
        caller.pick(PaymentReport, ResidentNeed::MovedOutToo);
        QCOMPARE(listed, (QStringList{"HT001", "HT002", "HT003"}));
        QCOMPARE(caller.cur_elder_id, r.wang);
        QCOMPARE(caller.Edit1->text(), QStringLiteral("王振国"));
        // The room is still given although he has moved out.
        QCOMPARE((QStringList{caller.cur_contract, caller.cur_elder_name, caller.cur_gender, caller.cur_room_code,
                              caller.cur_in_date, caller.cur_month_fee, caller.cur_care_level}),
                 (QStringList{"HT003", "王振国", "男", "101", "2024-01-05", "2000", "一级护理"}));
        QCOMPARE(caller.reports, 1);
    }

    // The row handed over is the row the operator sees selected, keys
    // included: its id and its texts always belong together.
    void keysMoveTheChoiceWithTheTexts()
    {
        Residents r;
        Caller caller;
        at::whenModal([&](QWidget *w) {
            auto *p = qobject_cast<TFelder_select *>(w);
            // Starts on zhang, so the key has a row to leave; li is the next one down.
            at::clickGridRow(p->grid, at::rowOf(p->grid, "id", r.zhang));
            p->grid->view()->setFocus();
            QTest::keyClick(p->grid->view(), Qt::Key_Down);
            // The selected row and the chosen id are compared separately: if the key moved one and
            // not the other, the caller would get the id of one resident with the texts of
            // another.
            QCOMPARE(p->grid->value(p->grid->currentRow(), "id").toLongLong(), r.li);
            QCOMPARE(p->chosen_elder_id, r.li);
            p->sb_ok->click();
        });
        caller.pick(Leave, {});
        QCOMPARE(caller.cur_elder_id, r.li);
        QCOMPARE(caller.Edit1->text(), QStringLiteral("李_芳"));
        QCOMPARE(caller.Edit2->text(), QStringLiteral("HT002"));
    }

    void doubleClickConfirmsAndCancelWritesNothing()
    {
        Residents r;
        Caller caller;
        at::whenModal([&](QWidget *w) {
            auto *p = qobject_cast<TFelder_select *>(w);
            const int row = at::rowOf(p->grid, "id", r.li);
            at::clickGridRow(p->grid, row);
            const QModelIndex i = p->grid->view()->currentIndex();
            // The signal is sent directly, with the index the click has just made current. sb_ok
            // is not pressed, so the hand-over comes from the double click.
            emit p->grid->view()->doubleClicked(i);
        });
        caller.pick(CareService, {});
        QCOMPARE(caller.cur_elder_id, r.li);
        QCOMPARE(caller.cur_contract, QStringLiteral("HT002"));

        Caller other;
        at::whenModal([&](QWidget *w) {
            auto *p = qobject_cast<TFelder_select *>(w);
            // Chosen first, so that cancelling has a choice to discard.
            at::clickGridRow(p->grid, 0);
            p->sb_cancel->click();
        });
        other.pick(CareService, {});
        QCOMPARE(other.handOvers, 0);
        QCOMPARE(other.Edit1->text(), QString());
    }

    void caregiverSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // The empty part between the commas is dropped, so the two boxes of a shift get no blank
        // entry.
        QTest::newRow("two commas") << "王秀兰,,张桂芳" << QStringList{"王秀兰", "张桂芳"};
        QTest::newRow("leading and trailing") << ",刘小燕," << QStringList{"刘小燕"};
        // Gives no names at all, whereas a plain QString::split would return one empty text.
        QTest::newRow("empty") << "" << QStringList{};
    }
    void caregiverSplit()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(TFelder_select::splitCaregivers(text), names);
    }
};

ARDVALE_TEST_MAIN(TestResidentPicker)
#include "test_resident_picker.moc"
