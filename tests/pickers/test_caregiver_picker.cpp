// The caregiver picker: active staff with tick boxes, its searches, and the
// hand-over of the ticked names into a resident's record (a small record
// stands in for the resident record window here).
#include "GridHands.h"
#include "StaffTestUtil.h"
#include "pickers/CaregiverPicker.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The record's side: its read-only "护理员" edit and the caregivers it stores.
class Record : public QDialog
{
public:
    QLineEdit *e_people = new QLineEdit(this);
    // Starts filled, so a test can tell a hand-over of no names, which empties it, from no
    // hand-over at all, which leaves this text.
    QString care_people_names = QStringLiteral("旧护理员");
    // Counts deliveries of the signal: an empty hand-over still gives 1, leaving by the back
    // button gives 0.
    int handOvers = 0;
    QList<qint64> ids;

    Record()
    {
        e_people->setReadOnly(true);
        e_people->setText(care_people_names);
        (new QVBoxLayout(this))->addWidget(e_people);
    }

    // Blocks in exec() until the picker closes, so a test has to arrange its whenModal hand before
    // calling this. The slot runs while exec() is still going, and the record is already up to
    // date when this returns.
    void pickCaregivers()
    {
        TFmultpeople_select picker(this);
        QObject::connect(&picker, &TFmultpeople_select::caregiversChosen, this,
                         [this](const QString &names, const QList<qint64> &chosen) {
                             ++handOvers;
                             care_people_names = names;
                             e_people->setText(names);
                             ids = chosen;
                         });
        picker.exec();
    }
};

QStringList column(const LineGrid *g, int col)
{
    return shownColumn(g, col);
}

// Gives the row as shown, counted from 0, or -1 when the name is not listed.
int rowOf(const LineGrid *g, const QString &name)
{
    return column(g, TFmultpeople_select::NameColumn).indexOf(name);
}

// A click on the tick box before the name.
void tick(LineGrid *g, const QString &name)
{
    // A failed QVERIFY leaves this helper, not the test that called it; the failure is still
    // recorded against that test.
    QVERIFY(tickLine(g, rowOf(g, name), TFmultpeople_select::NameColumn, true));
}

Qt::ItemFlags cellFlags(const LineGrid *g, int row, int col)
{
    return g->model()->flags(g->model()->index(row, col));
}

// An invalid variant means the cell has no tick box. toInt() turns that into 0, the same number as
// Qt::Unchecked, so a test for a missing box has to ask isValid().
QVariant tickState(const LineGrid *g, int row, int col)
{
    return g->model()->index(row, col).data(Qt::CheckStateRole);
}

}

// Each test builds its own program directory, then the staff, then the picker or the record. They
// are destroyed in reverse order, so the windows go before the data they were built on.
class TestCaregiverPicker : public QObject
{
    Q_OBJECT
private slots:
    void listsActiveStaffWithTickBoxes()
    {
        TestProgramDir dir;
        Staff s;
        // A position since removed from the dictionary shows an empty name.
        DM.execute("delete from dict_comm where cat_code='pos' and name='护士'");
        // Built after the delete above, so its list is read with the position already gone from
        // the dictionary; 陈静 is the one expected with an empty position below.
        TFmultpeople_select p;
        p.show();
        QCOMPARE(p.windowTitle(), QStringLiteral("选择护理员"));
        QCOMPARE(comboTexts(p.ComboBox1), (QStringList{"姓名", "档案编号", "身份证号", "部门", "职务"}));
        LineGrid *g = p.AdvStringGrid1;
        QStringList headers;
        // Six titles are expected for columns 0 to PosColumn, the first of them blank, so
        // inserting or moving a column before PosColumn breaks this comparison.
        for (int c = 0; c <= TFmultpeople_select::PosColumn; ++c)
            headers << g->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"", "姓名", "档案编号", "性别", "部门", "职务"}));
        // Hidden, yet filled: the ids are read from this column a few lines down.
        QVERIFY(g->view()->isColumnHidden(TFmultpeople_select::IdColumn));
        QVERIFY(g->view()->isColumnHidden(TFmultpeople_select::TickColumn));
        // Table order, the departed left out.
        QCOMPARE(column(g, TFmultpeople_select::NameColumn), (QStringList{"李慧敏", "王秀兰", "陈静", "赵海"}));
        QCOMPARE(column(g, TFmultpeople_select::IdColumn),
                 (QStringList{QString::number(s.doctor), QString::number(s.nurse), QString::number(s.nurse2),
                              QString::number(s.trainee)}));
        QCOMPARE(column(g, TFmultpeople_select::FileNoColumn), (QStringList{"D01", "N01", "N02", "C01"}));
        QCOMPARE(column(g, TFmultpeople_select::GenderColumn), (QStringList{"女", "女", "女", "男"}));
        QCOMPARE(column(g, TFmultpeople_select::DeptColumn), (QStringList{"医务室", "护理部", "医务室", "护理部"}));
        QCOMPARE(column(g, TFmultpeople_select::PosColumn), (QStringList{"医生", "护士长", "", "护理员"}));
        for (int r = 0; r < g->rowCount(); ++r) {
            QVERIFY(cellFlags(g, r, TFmultpeople_select::NameColumn) & Qt::ItemIsUserCheckable);
            QCOMPARE(tickState(g, r, TFmultpeople_select::NameColumn).toInt(), int(Qt::Unchecked));
            // The names are shown, never typed over.
            QVERIFY(!(cellFlags(g, r, TFmultpeople_select::NameColumn) & Qt::ItemIsEditable));
        }
        QCOMPARE(p.tickedNames(), QString());
    }

    void search_data()
    {
        // Otherwise the index in ComboBox1: 0 姓名, 1 档案编号, 2 身份证号, 3 部门, 4 职务.
        QTest::addColumn<int>("field"); // -1: none
        QTest::addColumn<QString>("value");
        // The names expected in the grid. A search that finds nobody is written as a list of one
        // empty text, not as an empty list.
        QTest::addColumn<QStringList>("names");
        const QStringList active{"李慧敏", "王秀兰", "陈静", "赵海"};
        // Without a chosen field the value is ignored: 陈 would match one name, yet all four stay
        // listed.
        QTest::newRow("no field") << -1 << "陈" << active;
        // The blanks around the value are dropped, and a part of the name is enough.
        QTest::newRow("姓名") << 0 << " 陈 " << QStringList{"陈静"};
        QTest::newRow("姓名 empty") << 0 << "" << active;
        QTest::newRow("姓名 of the departed") << 0 << "吴" << QStringList{""};
        QTest::newRow("档案编号") << 1 << "N0" << QStringList{"王秀兰", "陈静"};
        QTest::newRow("身份证号") << 2 << "5101" << QStringList{"赵海"};
        QTest::newRow("部门") << 3 << "护理部" << QStringList{"王秀兰", "赵海"};
        QTest::newRow("部门 empty") << 3 << "" << active;
        QTest::newRow("职务") << 4 << "医生" << QStringList{"李慧敏"};
        QTest::newRow("职务 empty: all active") << 4 << "" << active;
        QTest::newRow("职务 of the departed only") << 4 << "会计" << QStringList{""};
    }
    void search()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QStringList, names);
        TestProgramDir dir;
        Staff s;
        TFmultpeople_select p;
        if (field >= 0) {
            // An old text is put in first, so the next check sees that choosing a field really
            // empties the box.
            p.ComboBox2->setEditText("旧值");
            click([&] { p.fieldChosen(field); });
            QCOMPARE(p.ComboBox2->currentText(), QString());
            if (field == 3)
                QCOMPARE(p.ComboBox2->itemData(p.ComboBox2->findText("护理部")).toLongLong(), dictId("dept", "护理部"));
            // Fields 0 to 2 are typed freely and offer no items; the department field offers
            // entries that carry their dictionary id.
            if (field < 3)
                QCOMPARE(p.ComboBox2->count(), 0);
        }
        // A value on offer is picked as an item, so its data comes along with it; another value is
        // typed in as it stands, blanks included.
        const int i = p.ComboBox2->findText(value);
        if (i >= 0)
            p.ComboBox2->setCurrentIndex(i);
        else
            p.ComboBox2->setEditText(value);
        click([&] { p.sb_search->click(); });
        // Nobody found leaves one empty row without a tick box.
        QCOMPARE(column(p.AdvStringGrid1, TFmultpeople_select::NameColumn), names);
        // The filler row must not pass for a person: ticking it fails, and no id comes out of it.
        if (names == QStringList{""}) {
            QVERIFY(!(cellFlags(p.AdvStringGrid1, 0, TFmultpeople_select::NameColumn) & Qt::ItemIsUserCheckable));
            QVERIFY(!tickState(p.AdvStringGrid1, 0, TFmultpeople_select::NameColumn).isValid());
            QVERIFY(!tickLine(p.AdvStringGrid1, 0, TFmultpeople_select::NameColumn, true));
            QCOMPARE(p.tickedIds(), QList<qint64>());
        }
    }

    void tickedNamesGoToTheRecordInGridOrder()
    {
        TestProgramDir dir;
        Staff s;
        Record record;
        // Arranged before pickCaregivers(), because exec() blocks; the hand works while the picker
        // is open.
        whenModal<TFmultpeople_select>([&](TFmultpeople_select *p) {
            QVERIFY(p);
            // Ticked bottom-up; handed over in grid order.
            tick(p->AdvStringGrid1, "赵海");
            tick(p->AdvStringGrid1, "王秀兰");
            p->sb_ok->click();
            QVERIFY(!p->isVisible());
        });
        record.pickCaregivers();
        QCOMPARE(record.handOvers, 1);
        QCOMPARE(record.care_people_names, QStringLiteral("王秀兰,赵海"));
        QCOMPARE(record.e_people->text(), QStringLiteral("王秀兰,赵海"));
        // The ids keep the same order as the names, so position 0 is 王秀兰 in both lists.
        QCOMPARE(record.ids, (QList<qint64>{s.nurse, s.trainee}));
    }

    void nothingTickedClearsTheCaregivers()
    {
        TestProgramDir dir;
        Staff s;
        Record record;
        // Confirming with no tick is a valid answer: one hand-over takes place, and its empty text
        // replaces the old caregiver.
        whenModal<TFmultpeople_select>([&](TFmultpeople_select *p) { p->sb_ok->click(); });
        record.pickCaregivers();
        QCOMPARE(record.handOvers, 1);
        QCOMPARE(record.care_people_names, QString());
        QCOMPARE(record.e_people->text(), QString());
    }

    void backWritesNothing()
    {
        TestProgramDir dir;
        Staff s;
        Record record;
        whenModal<TFmultpeople_select>([&](TFmultpeople_select *p) {
            // Ticked first, so there is something for the back button to throw away.
            tick(p->AdvStringGrid1, "陈静");
            p->sb_back->click();
        });
        record.pickCaregivers();
        QCOMPARE(record.handOvers, 0);
        QCOMPARE(record.care_people_names, QStringLiteral("旧护理员"));
        QCOMPARE(record.e_people->text(), QStringLiteral("旧护理员"));
    }

    void aSearchStartsTheTicksAfresh()
    {
        TestProgramDir dir;
        Staff s;
        Record record;
        whenModal<TFmultpeople_select>([&](TFmultpeople_select *p) {
            // 李慧敏 belongs to 医务室 and is therefore still listed after the search below. Her tick
            // has to go because of the search itself, not because her row vanished, and 陈静 alone
            // is handed over.
            tick(p->AdvStringGrid1, "李慧敏");
            click([&] { p->fieldChosen(3); });
            p->ComboBox2->setCurrentIndex(p->ComboBox2->findText("医务室"));
            p->sb_search->click();
            QCOMPARE(p->tickedNames(), QString());
            tick(p->AdvStringGrid1, "陈静");
            p->sb_ok->click();
        });
        record.pickCaregivers();
        QCOMPARE(record.care_people_names, QStringLiteral("陈静"));
        QCOMPARE(record.ids, QList<qint64>{s.nurse2});
    }
};

ARDVALE_TEST_MAIN(TestCaregiverPicker)
#include "test_caregiver_picker.moc"
