// A new home set up through the main menu, as a person would: a building, a
// room in it and two beds, seen in the bed list by building and floor; the
// building cannot take another building's name; initial and phase fees are
// still there after their windows were closed and opened again.
#include "LayoutTestUtil.h"
#include "masterdata/IniFeeSet.h"
#include "masterdata/PhaseFeeSet.h"
#include "masterdata/AddBed.h"
#include "masterdata/Bed.h"
#include "ui/Combos.h"
#include "masterdata/Mansion.h"
#include "masterdata/Room.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

// A single slot holds the whole walk because each step uses what the earlier ones stored: the room
// needs the building, the beds need the room. Qt Test gives each slot its own run, so splitting it
// would mean building that data again.
class TestLayoutWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    void setUpAHome()
    {
        TestProgramDir dir;
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        QVERIFY(m);
        // Kept open for the whole walk, so that the last line can prove the refused name was the
        // only message shown.
        MessageLog log;

        // Buildings: "颐康楼" with three floors, then "松鹤楼".
        whenModal<TFmansion>([&](TFmansion *d) {
            for (const char *name : {"颐康楼", "松鹤楼"}) {
                d->e_name->setText(QString::fromUtf8(name));
                d->e_floor->setText("3");
                d->e_room->setText("10");
                d->sb_add->click();
                QCOMPARE(d->statusText(), QStringLiteral("添加成功"));
            }
            d->sb_exit->click();
        });
        click([&] { m->runMenuCaption("楼宇管理"); });
        // The id identifies the building later on, when a changed name is exactly what has to be
        // ruled out.
        const qint64 zone = DM.scalar("select id from dict_zone where name='颐康楼'").toLongLong();
        QVERIFY(zone > 0);

        // A room on its second floor.
        whenModal<TFroom>([&](TFroom *d) {
            d->e_code->setText("201");
            d->cb_roomtype->setCurrentIndex(d->cb_roomtype->findText("双人间"));
            // Chosen by id, not by its text. The floor is looked up after the building is set;
            // findText returns -1 for an entry that is not there, which would leave that box
            // without a selection.
            Combos::selectId(d->cb_zone, zone);
            d->cb_floor->setCurrentIndex(d->cb_floor->findText("2"));
            d->e_bedcnt->setText("2");
            d->cb_state->setCurrentIndex(0);
            d->sb_add->click();
            QCOMPARE(d->statusText(), QStringLiteral("添加成功"));
            d->sb_exit->click();
        });
        click([&] { m->runMenuCaption("房间管理"); });

        // Two beds in it, from the bed list.
        click([&] { m->runMenuCaption("床位管理"); });
        auto *beds = qobject_cast<TFbed *>(m->tabWindow("床位管理"));
        QVERIFY(beds);
        for (const char *code : {"YK201-1", "YK201-2"}) {
            whenModal([&, code](QWidget *w) {
                auto *d = qobject_cast<TFadd_bed *>(w);
                QVERIFY(d);
                d->e_code->setText(QString::fromUtf8(code));
                d->cb_room->setCurrentIndex(d->cb_room->findText("颐康楼 201"));
                // Nobody enters the floor: the dialog takes it from the chosen room, which was put
                // on floor 2.
                QCOMPARE(d->l_floor->text(), QStringLiteral("2"));
                d->e_price->setText("880");
                d->sb_save->click();
            });
            click([&] { beds->addRecord(); });
            QCOMPARE(beds->result(), QStringLiteral("操作成功"));
        }
        QCOMPARE(beds->grid()->rowCount(), 2);

        // By building and floor in the tree.
        QTreeWidgetItem *building = nullptr;
        // Buildings are searched by name, as their order in the tree is not assumed. If none
        // matches, building stays null and the walk stops at the check below.
        for (int i = 0; i < beds->tv_zone->topLevelItemCount(); ++i)
            if (beds->tv_zone->topLevelItem(i)->text(0) == QStringLiteral("颐康楼"))
                building = beds->tv_zone->topLevelItem(i);
        QVERIFY(building);
        // Children count from zero, so child(1) is the second floor, where room 201 lies, and
        // shows both beds; child(0) is the first floor and must be empty.
        click([&] { beds->treeClicked(building->child(1)); });
        QCOMPARE(sortedColumn(beds->grid(), "bed_code"), (QStringList{"YK201-1", "YK201-2"}));
        // The bed dialog was given no state, so 空闲 is what a new bed starts with.
        QCOMPARE(columnValues(beds->grid(), "state"), (QStringList{"空闲", "空闲"}));
        click([&] { beds->treeClicked(building->child(0)); });
        QCOMPARE(beds->grid()->rowCount(), 0);

        // The building may not take the other building's name.
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TFmansion *>(w);
            for (int r = 0; r < d->sg_list->rowCount(); ++r)
                if (d->sg_list->value(r, "name").toString() == QStringLiteral("颐康楼"))
                    d->selectRow(r);
            d->e_name->setText("松鹤楼");
            d->sb_modify->click();
            d->sb_exit->click();
        });
        click([&] { m->runMenuCaption("楼宇管理"); });
        QCOMPARE(log.lastText(), QStringLiteral("名称重复请检查"));
        // A rename that had gone through would give two buildings of this name. The next line also
        // checks by id that the first one kept its own.
        QCOMPARE(DM.scalar("select count(*) from dict_zone where name='松鹤楼'").toInt(), 1);
        QCOMPARE(DM.scalar("select name from dict_zone where id=:id", {{":id", zone}}).toString(), QStringLiteral("颐康楼"));

        // Initial and phase fees, found again after their pages were closed.
        click([&] { m->runMenuCaption("入住初始费用设定"); });
        auto *ini = qobject_cast<TFini_fee_set *>(m->tabWindow("初始费设置"));
        QVERIFY(ini);
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TFini_fee_add *>(w);
            d->e_name->setText("床位押金");
            d->e_price->setText("3000");
            d->cb_state->setCurrentIndex(d->cb_state->findText("退还"));
            d->sb_ok->click();
            // Confirming leaves the dialog open for another entry, so it has to be cancelled to
            // let addRecord return; the confirmed fee stays.
            d->sb_cancel->click();
        });
        click([&] { ini->addRecord(); });
        click([&] { m->runMenuCaption("阶段性收费设定"); });
        auto *phase = qobject_cast<Tfphase_fee_set *>(m->tabWindow("阶段性费用"));
        QVERIFY(phase);
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TFphase_fee_add *>(w);
            d->e_name->setText("冬季取暖费");
            d->e_price->setText("600");
            d->dt_start->setOptionalDate(QDate(2025, 11, 15));
            d->dt_end->setOptionalDate(QDate(2026, 3, 15));
            d->sb_ok->click();
            d->sb_cancel->click();
        });
        click([&] { phase->addRecord(); });

        m->closeTabAt(m->FindTabPage("初始费设置"));
        m->closeTabAt(m->FindTabPage("阶段性费用"));
        // Destroys the closed pages now instead of at the next turn of the event loop. Until ini
        // and phase are fetched again below, they must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        click([&] { m->runMenuCaption("入住初始费用设定"); });
        click([&] { m->runMenuCaption("阶段性收费设定"); });
        ini = qobject_cast<TFini_fee_set *>(m->tabWindow("初始费设置"));
        phase = qobject_cast<Tfphase_fee_set *>(m->tabWindow("阶段性费用"));
        QVERIFY(ini && phase);
        // Exactly one name in each list also shows that closing and opening again did not
        // duplicate anything.
        QCOMPARE(columnValues(ini->grid(), "name"), QStringList{"床位押金"});
        QCOMPARE(columnValues(phase->grid(), "name"), QStringList{"冬季取暖费"});
        QCOMPARE(columnValues(phase->grid(), "start_date"), QStringList{"2025-11-15"});
        QCOMPARE(log.texts(), QStringList{"名称重复请检查"});
    }
};

// The generated meta-object code of a Q_OBJECT class defined in a .cpp must be included in that
// file.
ARDVALE_TEST_MAIN(TestLayoutWalkthrough)
#include "test_layout_walkthrough.moc"
