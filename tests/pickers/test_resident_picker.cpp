// The resident picker: current residents (every resident for the payment
// report), its search, and the hand-over to each of its nine callers. The
// small caller below stands in for the entry windows that take a resident:
// it fills its own inputs from the one row handed over, as each caller does.
#include "AccountsTestUtil.h"
#include "pickers/ResidentPicker.h"
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct Residents
{
    rt::Home home;
    qint64 zhang, li, wang;
    Residents()
    {
        zhang = rt::addElder(QStringLiteral("张德明"), QStringLiteral("HT001"), home.bedUsed, 1,
                             QStringLiteral("2024-01-05"), QStringLiteral("王秀兰,,张桂芳"));
        li = rt::addElder(QStringLiteral("李_芳"), QStringLiteral("HT002"), 0, 0, QStringLiteral("2025-03-01"), QString());
        wang = rt::addElder(QStringLiteral("王振国"), QStringLiteral("HT003"), home.bedB, 2);
        DM.execute("update elder_base_info set ident='110105193804120339', gender=0 where id=:i", {{":i", zhang}});
        DM.execute("update elder_base_info set ident='110108194211030041', gender=1, care_people=NULL, care_level=NULL "
                   "where id=:i", {{":i", li}});
        at::addRelative(zhang, QStringLiteral("张建军"), QStringLiteral("儿子"));
        at::addRelative(li, QStringLiteral("李明"), QStringLiteral("儿子"));
        at::addRelative(zhang, QStringLiteral("张丽"), QStringLiteral("女儿"));
    }
};

// What a caller fills from the hand-over, as each caller's row of the table says.
class Caller : public QDialog
{
public:
    qint64 cur_elder_id = 0;
    QString cur_contract, cur_elder_name, cur_gender, cur_ident, cur_room_code, cur_in_date, cur_month_fee, cur_care_level;
    Money cur_balance = Money::fromFen(-1);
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

    void take(int kind, const ResidentChoice &c)
    {
        ++handOvers;
        cur_elder_id = c.id;
        switch (ResidentCallerKind(kind)) {
        case ResidentCallerKind::Leave:
            Edit1->setText(c.name);
            Edit2->setText(c.contract);
            Edit3->setText(c.roomCode);
            break;
        case ResidentCallerKind::CareService:
            cur_contract = c.contract;
            Edit1->setText(c.name);
            break;
        case ResidentCallerKind::Visit:
            Edit1->setText(c.name);
            Edit3->setText(c.roomCode);
            Edit7->setText(c.zoneName);
            relatives->clear();
            relatives->addItems(c.relatives);
            break;
        case ResidentCallerKind::Accident:
            Edit2->setText(c.carePeople);
            [[fallthrough]];
        case ResidentCallerKind::CareRecord:
            cur_elder_name = c.name;
            cur_contract = c.contract;
            Edit1->setText(c.contractAndName());
            break;
        case ResidentCallerKind::ElderBank:
            Edit1->setText(c.ident);
            Edit2->setText(c.contract);
            Edit3->setText(c.name);
            cur_balance = c.balance;
            Edit4->setText(c.balance.toShortString());
            relatives->clear();
            relatives->addItems(c.relatives);
            break;
        case ResidentCallerKind::DayShift:
        case ResidentCallerKind::NightShift:
            Edit1->setText(c.contract + c.name);
            ComboBox2->clear();
            ComboBox3->clear();
            ComboBox2->addItems(c.caregivers);
            ComboBox3->addItems(c.caregivers);
            break;
        case ResidentCallerKind::PaymentReport:
            Edit1->setText(c.name);
            cur_contract = c.contract;
            cur_elder_name = c.name;
            cur_gender = c.genderText;
            cur_ident = c.ident;
            cur_room_code = c.roomCode;
            cur_in_date = c.inDate;
            cur_month_fee = c.monthFee.toShortString();
            cur_care_level = c.careLevel;
            ++reports;
            break;
        default: break;
        }
    }

    void pick(int kind)
    {
        TFelder_select picker(this);
        QCOMPARE(picker.caller_kind, 0);
        QCOMPARE(picker.chosen_elder_id, qint64(0));
        picker.caller_kind = kind;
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
    std::unique_ptr<MessageLog> log;

private slots:
    void init()
    {
        dir = std::make_unique<TestProgramDir>();
        log = std::make_unique<MessageLog>();
        rt::logInOperator();
    }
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
        QCOMPARE(g->footerText(g->columnOf("gender")), QStringLiteral("2"));
        QCOMPARE(g->rowColour(1), QColor(0xAC, 0xFD, 0xEB));
    }

    void search_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ident");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("nothing typed") << "" << "" << "" << QStringList{"HT001", "HT002"};
        QTest::newRow("contract part") << "002" << "" << "" << QStringList{"HT002"};
        QTest::newRow("name trimmed") << "" << " 德明 " << "" << QStringList{"HT001"};
        QTest::newRow("underscore is literal") << "" << "_" << "" << QStringList{"HT002"};
        QTest::newRow("ID number") << "" << "" << "19421103" << QStringList{"HT002"};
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
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QCOMPARE(p.focusWidget(), p.Edit1);
        QLineEdit *e = line == 1 ? p.Edit1 : line == 2 ? p.Edit2 : p.Edit3;
        e->setText(text);
        click([&] { QTest::keyClick(e, Qt::Key_Return); });
        QCOMPARE(at::columnValues(p.grid, "contract"), QStringList{"HT002"});
        QVERIFY(p.isVisible());
    }

    void confirmWithoutAChoice()
    {
        Residents r;
        Caller caller;
        bool stayedOpen = false;
        at::whenModal<TFelder_select>([&](TFelder_select *p) {
            p->sb_ok->click();
            stayedOpen = p->isVisible();
            p->sb_cancel->click();
        });
        caller.pick(int(ResidentCallerKind::Leave));
        QVERIFY(stayedOpen);
        QCOMPARE(log->texts(), QStringList{"没选中老人"});
        QCOMPARE(log->boxes.first().caption, QStringLiteral("提示"));
        QCOMPARE(caller.handOvers, 0);
        QCOMPARE(caller.cur_elder_id, qint64(0));
    }

    void handOver_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("edits"); // Edit1 Edit2 Edit3 Edit4 Edit7
        QTest::addColumn<QString>("contract");  // cur_contract
        QTest::addColumn<QStringList>("items"); // the relatives, or the caregivers of ComboBox2 and ComboBox3
        QTest::newRow("1 leave") << 1 << QStringList{"张德明", "HT001", "101", "", ""} << "" << QStringList{};
        QTest::newRow("2 special service") << 2 << QStringList{"张德明", "", "", "", ""} << "HT001" << QStringList{};
        QTest::newRow("3 visit") << 3 << QStringList{"张德明", "", "101", "", "颐康楼"} << "" << QStringList{"张建军", "张丽"};
        QTest::newRow("4 care record") << 4 << QStringList{"HT001 张德明", "", "", "", ""} << "HT001" << QStringList{};
        QTest::newRow("5 accident") << 5 << QStringList{"HT001 张德明", "王秀兰,,张桂芳", "", "", ""} << "HT001"
                                    << QStringList{};
        QTest::newRow("6 elder bank") << 6 << QStringList{"110105193804120339", "HT001", "张德明", "0", ""} << ""
                                      << QStringList{"张建军", "张丽"};
        // Two commas between two names: exactly the two names.
        QTest::newRow("7 day shift") << 7 << QStringList{"HT001张德明", "", "", "", ""} << "" << QStringList{"王秀兰", "张桂芳"};
        QTest::newRow("8 night shift") << 8 << QStringList{"HT001张德明", "", "", "", ""} << "" << QStringList{"王秀兰", "张桂芳"};
    }
    void handOver()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, edits);
        QFETCH(QString, contract);
        QFETCH(QStringList, items);
        Residents r;
        Caller caller;
        bool closed = false;
        at::whenModal<TFelder_select>([&](TFelder_select *p) {
            QCOMPARE(p->caller_kind, kind);
            at::clickGridRow(p->grid, at::rowOf(p->grid, "id", r.zhang));
            QCOMPARE(p->chosen_elder_id, r.zhang);
            p->sb_ok->click();
            closed = !p->isVisible();
        });
        caller.pick(kind);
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
        ElderBankStore::book(r.zhang, BankMoveKind::Deposit, Money::fromFen(123456));
        ElderBankStore::book(r.zhang, BankMoveKind::Withdrawal, Money::fromFen(100));
        const auto c = [&] {
            std::optional<ResidentChoice> out;
            at::whenModal([&](QWidget *w) {
                auto *p = qobject_cast<TFelder_select *>(w);
                at::clickGridRow(p->grid, at::rowOf(p->grid, "id", r.zhang));
                p->sb_ok->click();
            });
            out = TFelder_select::choose(ResidentCallerKind::ElderBank);
            return out;
        }();
        QVERIFY(c);
        QCOMPARE(c->balance, Money::fromFen(123356));
        QCOMPARE(c->balance.toShortString(), QStringLiteral("1233.56"));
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
            at::clickGridRow(p->grid, at::rowOf(p->grid, "id", r.wang));
            p->sb_ok->click();
        });
        caller.pick(int(ResidentCallerKind::PaymentReport));
        QCOMPARE(listed, (QStringList{"HT001", "HT002", "HT003"}));
        QCOMPARE(caller.cur_elder_id, r.wang);
        QCOMPARE(caller.Edit1->text(), QStringLiteral("王振国"));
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
            at::clickGridRow(p->grid, at::rowOf(p->grid, "id", r.zhang));
            p->grid->view()->setFocus();
            QTest::keyClick(p->grid->view(), Qt::Key_Down);
            QCOMPARE(p->grid->value(p->grid->currentRow(), "id").toLongLong(), r.li);
            QCOMPARE(p->chosen_elder_id, r.li);
            p->sb_ok->click();
        });
        caller.pick(int(ResidentCallerKind::Leave));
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
            emit p->grid->view()->doubleClicked(i);
        });
        caller.pick(int(ResidentCallerKind::CareService));
        QCOMPARE(caller.cur_elder_id, r.li);
        QCOMPARE(caller.cur_contract, QStringLiteral("HT002"));

        Caller other;
        at::whenModal([&](QWidget *w) {
            auto *p = qobject_cast<TFelder_select *>(w);
            at::clickGridRow(p->grid, 0);
            p->sb_cancel->click();
        });
        other.pick(int(ResidentCallerKind::CareService));
        QCOMPARE(other.handOvers, 0);
        QCOMPARE(other.Edit1->text(), QString());
    }

    void caregiverSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two commas") << "王秀兰,,张桂芳" << QStringList{"王秀兰", "张桂芳"};
        QTest::newRow("leading and trailing") << ",刘小燕," << QStringList{"刘小燕"};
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
