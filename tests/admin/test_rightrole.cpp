/*
 * Drives the role-rights dialog through its own widgets and compares three places that must agree:
 * the check tree, the role grid and the rows of dict_role_right. A role's rights are a string of
 * 82 characters, one per menu item, where position p belongs to tree node p - 1. Ticks travel down
 * to children, and a top-level node takes its state from them, so a partly ticked one still counts
 * as 1 when the string is built. Tests set up TestProgramDir first, then add their roles by SQL,
 * and open the dialog afterwards unless they are about reloading.
 */
#include "AdminTestUtil.h"
#include "admin/RightRole.h"
#include "shell/MenuTable.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
TFright_role *openRoles() { return openMenuDialog<TFright_role>(QStringLiteral("角色权限管理")); }

// Writes straight to the table, past the dialog's name checks. A dialog that is already showing
// does not list the new row until it reloads.
int addRole(const QString &name, const QString &rights)
{
    return int(DM.insert("insert into dict_role_right(name,allright) values(:n,:r)", {{":n", name}, {":r", rights}}));
}

// A missing row and an empty rights string both come back as an empty QString, so tests that care
// about the row's existence ask for it separately.
QString storedRights(int id)
{
    return DM.scalar("select allright from dict_role_right where id=:id", {{":id", id}}).toString();
}

// A rights string with "1" at the given 1-based positions.
QString grant(const QList<int> &positions, int length = 82)
{
    // Starts from all zeros, so grant({1, 4}) is "1001" followed by 78 zeros and grant({}) is 82
    // zeros.
    QString s(length, QLatin1Char('0'));
    // Positions must lie in 1..length, since p - 1 indexes the string directly.
    for (int p : positions)
        s[p - 1] = QLatin1Char('1');
    return s;
}

// Both ends are included: range(70, 79) gives ten positions. A from greater than to gives an empty
// list.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// Finds the row by id at the moment of the click, because sorting and reloading move rows. A
// failed QVERIFY leaves only this helper; the calling test is marked failed but runs on.
void clickRole(TFright_role *w, int id)
{
    const int row = w->rowOfRole(id);
    QVERIFY(row >= 0);
    clickCell(w->q_role, row);
}

}

// Qt Test runs each private slot as a test of its own. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestRightRole : public QObject
{
    Q_OBJECT
private slots:
    void treeMirrorsTheMenu()
    {
        TestProgramDir dir;
        TFright_role *w = openRoles();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("角色权限管理"));
        QCOMPARE(w->nodeCount(), MenuTable::ItemCount);
        QCOMPARE(w->RzCheckTree1->topLevelItemCount(), 12);
        int separators = 0;
        for (int i = 0; i < w->nodeCount(); ++i) {
            // Nodes count from 0 and menu positions from 1, hence i + 1. The same shift appears
            // wherever a test calls node().
            const MenuItemDef *item = MenuTable::byPos(i + 1);
            QCOMPARE(w->node(i)->text(0), item->caption);
            // A parentPos of 0 marks a top-level item. Comparing the two conditions catches both a
            // child at the top and a top-level item that was nested.
            QCOMPARE(w->node(i)->parent() == nullptr, item->parentPos == 0);
            QCOMPARE(w->node(i)->checkState(0), Qt::Unchecked);
            if (item->kind == MenuKind::Separator) {
                QCOMPARE(w->node(i)->text(0), QStringLiteral("-"));
                ++separators;
            }
        }
        QCOMPARE(separators, 11); // the menu's separators, at positions 4, 8, 13, ... 77
        QCOMPARE(w->node(0)->text(0), QStringLiteral("接待管理(&R)"));
        // The first branch holds positions 2 to 9, so the next top-level item sits at position 10.
        QCOMPARE(w->node(0)->childCount(), 8);
        QCOMPARE(w->rightsFromTree(), QString(82, '0'));
        // The grid shows only the name; its title is "角色名称".
        QCOMPARE(gridTitle(w->q_role, 1), QStringLiteral("角色名称"));
        QVERIFY(w->q_role->view()->isColumnHidden(0));
        QVERIFY(w->q_role->view()->isColumnHidden(2));
        // The program directory starts with a single role, the administrators' one. Its id is 1,
        // which later tests rely on.
        QCOMPARE(gridColumn(w->q_role, 1), QStringList{QStringLiteral("系统管理员")});
    }

    void rightsStringFromTheTree_data()
    {
        QTest::addColumn<QList<int>>("check");   // nodes ticked by the user, 1-based positions, in order
        QTest::addColumn<QList<int>>("uncheck"); // then unticked
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("probe"); // a top-level node and the state it shows
        QTest::addColumn<int>("probeState");
        // The positions of the 12 top-level items. Ticking them all reaches every node, because
        // each passes its tick to its children.
        const QList<int> roots = {1, 10, 22, 27, 30, 34, 40, 44, 49, 60, 70, 80};
        QTest::newRow("everything") << roots << QList<int>{} << QString(82, '1') << 70 << int(Qt::Checked);
        QTest::newRow("a top-level node checks its children") << QList<int>{70} << QList<int>{} << grant(range(70, 79)) << 70
                                                               << int(Qt::Checked);
        // replace(8, 1, "0") changes index 8, which is position 9. Its parent at position 1 turns
        // partly checked yet keeps its 1 in the string.
        QTest::newRow("everything but 退出: 0 at position 9 only")
            << roots << QList<int>{9} << QString(82, '1').replace(8, 1, QStringLiteral("0")) << 1 << int(Qt::PartiallyChecked);
        // Only 73 and 77 are ticked, but 70 appears in the result too: their parent becomes partly
        // checked, and partly checked is written as 1.
        QTest::newRow("a partly checked top level counts as shown")
            << QList<int>{73, 77} << QList<int>{} << grant({70, 73, 77}) << 70 << int(Qt::PartiallyChecked);
        QTest::newRow("separators take their positions") << QList<int>{4} << QList<int>{} << grant({1, 4}) << 1
                                                          << int(Qt::PartiallyChecked);
        // Ticking 80 also ticks 81 and 82. Unticking both leaves the parent with no ticked child,
        // so it clears itself and the string is all zeros.
        QTest::newRow("unticking every child unticks the top level") << QList<int>{80} << QList<int>{81, 82} << grant({}) << 80
                                                                      << int(Qt::Unchecked);
    }
    void rightsStringFromTheTree()
    {
        QFETCH(QList<int>, check);
        QFETCH(QList<int>, uncheck);
        QFETCH(QString, expected);
        QFETCH(int, probe);
        QFETCH(int, probeState);
        TestProgramDir dir;
        TFright_role *w = openRoles();
        // All ticks come before any untick. A top-level tick overwrites its children, so unticking
        // position 9 first would be undone by ticking position 1.
        for (int p : check)
            w->node(p - 1)->setCheckState(0, Qt::Checked);
        for (int p : uncheck)
            w->node(p - 1)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(w->rightsFromTree(), expected);
        QCOMPARE(int(w->node(probe - 1)->checkState(0)), probeState);
    }

    // An empty box means that no message may appear. A duplicate name empties the edit, while a
    // blank or accepted name leaves the typed text as it was, blanks included.
    void addingRolesChecksTheName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("editAfter");
        QTest::addColumn<QString>("stored"); // the new role's name; empty: no role added
        QTest::newRow("empty") << "" << QStringLiteral("角色名称不能为空") << "" << "";
        QTest::newRow("blanks only") << "   " << QStringLiteral("角色名称不能为空") << "   " << "";
        QTest::newRow("an existing name") << QStringLiteral("系统管理员") << QStringLiteral("角色名称不能重复") << "" << "";
        QTest::newRow("an existing name with blanks") << QStringLiteral(" 系统管理员 ") << QStringLiteral("角色名称不能重复") << ""
                                                      << "";
        QTest::newRow("new name, trimmed") << QStringLiteral("  护理员 ") << "" << QStringLiteral("  护理员 ")
                                           << QStringLiteral("护理员");
        // QString::trimmed() would strip U+3000, which Unicode counts as a space. This row
        // requires the dialog to keep it, so the stored name has four characters.
        QTest::newRow("full-width space is part of the name") << QStringLiteral("护理员\u3000") << "" << QStringLiteral("护理员\u3000")
                                                              << QStringLiteral("护理员\u3000");
    }
    void addingRolesChecksTheName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, editAfter);
        QFETCH(QString, stored);
        TestProgramDir dir;
        MessageLog log;
        TFright_role *w = openRoles();
        // Node 1 is position 2. Its parent at position 1 becomes partly checked, which is why the
        // stored string is expected to be grant({1, 2}).
        w->node(1)->setCheckState(0, Qt::Checked); // "咨询接待管理"
        w->rolename->setText(typed);
        // Takes the focus off the name edit, so that finding it there after a refusal shows that
        // the refusal put it there.
        w->setFocus();
        QVERIFY(click([&] { w->bt_add->click(); }));
        QCOMPARE(log.texts(), box.isEmpty() ? QStringList{} : QStringList{box});
        if (!box.isEmpty()) {
            QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
            QCOMPARE(w->focusWidget(), w->rolename);
        }
        QCOMPARE(w->rolename->text(), editAfter);
        // Leaves out the shipped role with id 1, so whatever remains came from the add button.
        const auto rows = DM.rows("select name,allright from dict_role_right where id<>1");
        QCOMPARE(rows.size(), stored.isEmpty() ? 0 : 1);
        if (!stored.isEmpty()) {
            QCOMPARE(rows[0].value(0).toString(), stored);
            QCOMPARE(rows[0].value(1).toString(), grant({1, 2}));
            QVERIFY(gridColumn(w->q_role, 1).contains(stored)); // the list was reloaded
        }
    }

    void clickingARoleShowsItsRightsFromAClearedTree()
    {
        TestProgramDir dir;
        MessageLog log;
        const int all = addRole(QStringLiteral("全部"), QString(82, '1'));
        // Four characters for 82 nodes. Positions 2 and 3 are granted, while position 1 is stored
        // as 0 although it has granted children.
        const int shortOne = addRole(QStringLiteral("短"), QStringLiteral("0110"));
        const int none = addRole(QStringLiteral("空"), QString());
        TFright_role *w = openRoles();
        clickRole(w, all);
        QCOMPARE(w->currentRoleId(), all);
        QCOMPARE(w->rolename->text(), QStringLiteral("全部"));
        QCOMPARE(w->rightsFromTree(), QString(82, '1'));

        // A shorter string grants nothing past its end, whatever the role before showed;
        // the top level follows its children.
        clickRole(w, shortOne);
        QCOMPARE(w->rolename->text(), QStringLiteral("短"));
        QCOMPARE(w->node(1)->checkState(0), Qt::Checked);
        QCOMPARE(w->node(3)->checkState(0), Qt::Unchecked);
        QCOMPARE(w->node(0)->checkState(0), Qt::PartiallyChecked);
        // Position 1 now reads 1 although the role stores 0 there, because the partly checked
        // parent counts. The tick at position 4 from the role shown before is gone.
        QCOMPARE(w->rightsFromTree(), grant({1, 2, 3}));
        QVERIFY(click([&] { w->bt_update->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("角色更新成功")});
        // Saving writes the whole tree back, so "0110" becomes "111" followed by 79 zeros.
        QCOMPARE(storedRights(shortOne), grant({1, 2, 3}));
        QCOMPARE(storedRights(all), QString(82, '1'));

        // A role with an empty string shows nothing ticked.
        clickRole(w, none);
        QCOMPARE(w->rightsFromTree(), QString(82, '0'));
    }

    void updatingRights_data()
    {
        QTest::addColumn<int>("situation"); // 0 none chosen, 1 chosen, 2 chosen then deleted elsewhere
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<bool>("rightsSaved");
        QTest::newRow("no role chosen") << 0 << QStringLiteral("甲") << QStringLiteral("请先选择角色") << QStringLiteral("甲") << false;
        QTest::newRow("role gone") << 2 << QStringLiteral("甲") << QStringLiteral("该角色已不存在，请重新选择") << QString() << false;
        QTest::newRow("empty name") << 1 << QStringLiteral("  ") << QStringLiteral("角色名称不能为空") << QStringLiteral("甲") << false;
        QTest::newRow("another role's name") << 1 << QStringLiteral("系统管理员") << QStringLiteral("角色名称不能重复")
                                             << QStringLiteral("甲") << false;
        QTest::newRow("own name kept") << 1 << QStringLiteral("甲") << QStringLiteral("角色更新成功") << QStringLiteral("甲") << true;
        QTest::newRow("renamed, trimmed") << 1 << QStringLiteral(" 丙 ") << QStringLiteral("角色更新成功") << QStringLiteral("丙")
                                          << true;
    }
    void updatingRights()
    {
        QFETCH(int, situation);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, storedName);
        QFETCH(bool, rightsSaved);
        TestProgramDir dir;
        MessageLog log;
        const int id = addRole(QStringLiteral("甲"), grant({1, 2}));
        TFright_role *w = openRoles();
        if (situation >= 1)
            clickRole(w, id);
        // The row is deleted behind the dialog's back after the click, so the dialog still holds
        // an id that no longer exists when update is pressed.
        if (situation == 2)
            DM.execute("delete from dict_role_right where id=:id", {{":id", id}});
        // Ticks positions 70 to 79 on top of what the chosen role showed. An accepted update must
        // store 1, 2 and 70 to 79; a refused one must leave only 1 and 2.
        w->node(69)->setCheckState(0, Qt::Checked); // "系统(&S)" and its items
        w->rolename->setText(typed);
        QVERIFY(click([&] { w->bt_update->click(); }));
        QCOMPARE(log.texts(), QStringList{box});
        QCOMPARE(DM.scalar("select name from dict_role_right where id=:id", {{":id", id}}).toString(), storedName);
        if (!storedName.isEmpty())
            QCOMPARE(storedRights(id), rightsSaved ? grant(QList<int>{1, 2} + range(70, 79)) : grant({1, 2}));
        QCOMPARE(DM.scalar("select count(*) from dict_role_right").toInt(), situation == 2 ? 1 : 2);
        if (box == QStringLiteral("角色名称不能重复"))
            QCOMPARE(w->rolename->text(), QString());
        // Finding the role gone also drops the selection and reloads the list, which leaves just
        // the administrators' role.
        if (situation == 2) {
            QCOMPARE(w->currentRoleId(), 0);
            QCOMPARE(w->q_role->rowCount(), 1);
        }
    }

    void deletingRoles()
    {
        TestProgramDir dir;
        MessageLog log;
        const int unused = addRole(QStringLiteral("临时"), grant({1}));
        TFright_role *w = openRoles();

        // The administrators' role has an operator: refused.
        clickRole(w, 1);
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("此角色有用户使用，不能删除")});
        QCOMPARE(w->q_role->rowCount(), 2);

        // An unused role goes at once, without a question; the edit and the tree stay.
        log.clear();
        clickRole(w, unused);
        // Taken after the click has filled the tree and before the delete, so the comparison below
        // shows that deleting leaves the tree alone.
        const QString treeBefore = w->rightsFromTree();
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(log.texts(), QStringList{});
        QVERIFY(!DM.scalar("select 1 from dict_role_right where id=:id", {{":id", unused}}).isValid());
        QCOMPARE(gridColumn(w->q_role, 1), QStringList{QStringLiteral("系统管理员")});
        QCOMPARE(w->rolename->text(), QStringLiteral("临时"));
        QCOMPARE(w->rightsFromTree(), treeBefore);

        // The deleted role is no longer the one an update would write.
        QVERIFY(click([&] { w->bt_update->click(); }));
        // The edit still shows the deleted role's name, so this refusal must come from the cleared
        // selection and not from an empty name.
        QCOMPARE(log.texts(), QStringList{QStringLiteral("请先选择角色")});
        QCOMPARE(DM.scalar("select count(*) from dict_role_right").toInt(), 1);
        log.clear();
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("请先选择角色")});
    }

    void roleListSortsAndReloadsOnEachShowing()
    {
        TestProgramDir dir;
        TFright_role *w = openRoles();
        addRole(QStringLiteral("b护工"), QString());
        addRole(QStringLiteral("a会计"), QString());
        // Both roles were added while the dialog was showing, and it still lists one row. The hide
        // and show that follow make it read the table again.
        QCOMPARE(w->q_role->rowCount(), 1);
        w->hide();
        w->show();
        QCOMPARE(gridColumn(w->q_role, 1), (QStringList{QStringLiteral("系统管理员"), QStringLiteral("b护工"), QStringLiteral("a会计")}));
        // Even records are shaded.
        QCOMPARE(w->q_role->model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xAC, 0xFD, 0xEB));
        QVERIFY(!w->q_role->model()->index(0, 1).data(Qt::BackgroundRole).isValid());

        QHeaderView *h = w->q_role->view()->horizontalHeader();
        // Emitting the header's signal stands in for a mouse click on the title and runs the same
        // connected slots.
        emit h->sectionClicked(1);
        QCOMPARE(gridColumn(w->q_role, 1), (QStringList{QStringLiteral("a会计"), QStringLiteral("b护工"), QStringLiteral("系统管理员")}));
        QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
        emit h->sectionClicked(1);
        // This descending order happens to equal the unsorted order by id, so the sort indicator
        // checked next is what tells the two apart.
        QCOMPARE(gridColumn(w->q_role, 1), (QStringList{QStringLiteral("系统管理员"), QStringLiteral("b护工"), QStringLiteral("a会计")}));
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
        // Hidden columns do not sort.
        emit h->sectionClicked(0);
        QCOMPARE(gridColumn(w->q_role, 1).first(), QStringLiteral("系统管理员"));
    }

    void exitClosesAndTheDialogIsKept()
    {
        TestProgramDir dir;
        TFright_role *w = openRoles();
        w->rolename->setText(QStringLiteral("保留"));
        w->bt_exit->click();
        QVERIFY(!w->isVisible());
        // Closing only hides the window. The menu returns the same object, so text typed earlier
        // is still in its edit.
        QCOMPARE(openRoles(), w);
        QCOMPARE(w->rolename->text(), QStringLiteral("保留"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object code would not be linked in.
ARDVALE_TEST_MAIN(TestRightRole)
#include "test_rightrole.moc"
