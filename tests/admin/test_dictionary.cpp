/*
 * Drives the dictionary window and its item dialog through their widgets and compares what the
 * grid shows with the dict_comm and dict_comm_cat tables. A typical case opens the window, picks a
 * category by its code, presses a button and then checks names() against storedNames(). The item
 * dialog is modal, so fillItemDialog() has to be armed before the click that opens it, and the
 * case reads the ItemDialogSeen record once that click has returned. The place of an item rests on
 * ordernum, which adding, moving and reading all depend on, so several checks look at the number
 * as well as at the visible order.
 */
#include "AdminTestUtil.h"
#include "admin/CatName.h"
#include "admin/Dictionary.h"
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
TFdictionary *openDictionary() { return openMenuDialog<TFdictionary>(QStringLiteral("数据字典维护")); }

// Matches the code stored in the item's data under Qt::UserRole + 1, not the visible caption, so a
// renamed category is still found. QFAIL records the failure and returns from this helper only;
// the calling test goes on.
void chooseCategory(TFdictionary *w, const QString &code)
{
    for (int i = 0; i < w->Lv_cat->topLevelItemCount(); ++i)
        if (w->Lv_cat->topLevelItem(i)->data(0, Qt::UserRole + 1).toString() == code) {
            w->Lv_cat->setCurrentItem(w->Lv_cat->topLevelItem(i));
            return;
        }
    QFAIL("category not listed");
}

QStringList names(TFdictionary *w) { return gridColumn(w->sg_list, TFdictionary::ColName); }

// Bypasses the window and reads the table. The id breaks ties, so items that share an ordernum
// still come out in a fixed order, which movingItemsStepByStep() relies on.
QStringList storedNames(const QString &code)
{
    QStringList out;
    for (const auto &r : DM.rows("select name from dict_comm where cat_code=:c order by ordernum,id", {{":c", code}}))
        out << r.value(0).toString();
    return out;
}

// Acts on the item dialog the next button opens; records what it saw.
struct ItemDialogSeen
{
    // Stays false when no modal appeared or it was of another class, which tells "no dialog" apart
    // from a dialog whose fields were empty.
    bool opened = false;
    TFcatname::Mode mode = TFcatname::Mode::Add;
    QString name, memo;
};
// Must be called before the click that opens the dialog, because that click does not return until
// the dialog is closed. The record is kept as a bare pointer, so it has to outlive the dialog.
// With ok = false the texts are typed but the dialog is cancelled.
void fillItemDialog(ItemDialogSeen *seen, const QString &name, const QString &memo, bool ok = true)
{
    // Captured by value because the callback runs after this function has returned; references to
    // name and memo would be dangling by then.
    whenModal([=](QWidget *w) {
        auto *d = qobject_cast<TFcatname *>(w);
        if (!d)
            return;
        seen->opened = true;
        seen->mode = d->mode();
        // Both fields are read before they are overwritten, so the record holds what the dialog
        // proposed and not what the test typed.
        seen->name = d->Edit1->text();
        seen->memo = d->Ememo->toPlainText();
        d->Edit1->setText(name);
        d->Ememo->setPlainText(memo);
        click([&] { (ok ? d->bt_ok : d->bt_cancel)->click(); });
        if (d->isVisible()) // a refused entry leaves it open: cancel it
            d->bt_cancel->click();
    });
}
}

// Qt Test runs each private slot as a case, and a slot ending in _data supplies the rows for the
// slot of the same name. Each case makes its own TestProgramDir first, since the cases change rows
// and expect to start from the starter lists.
class TestDictionary : public QObject
{
    Q_OBJECT
private slots:
    void everyCategoryShipsWithAStarterList()
    {
        TestProgramDir dir;
        const QStringList codes = {"dept", "pos", "certif", "health", "politicalstatus", "nation", "nationality", "edu",
                                   "carelevel", "medium", "relation", "roomcat", "matcat", "supplier", "warename"};
        for (const QString &code : codes) {
            const auto cat = DM.rows("select id,name from dict_comm_cat where code=:c", {{":c", code}});
            // Exactly one row is required. The macro leaves the test on failure, so cat[0] below
            // is read only when it exists.
            QVERIFY2(cat.size() == 1, qPrintable(code));
            const auto items = DM.rows("select cat_id,ordernum from dict_comm where cat_code=:c", {{":c", code}});
            QVERIFY2(items.size() >= 4, qPrintable(code));
            QSet<int> orders;
            for (const auto &it : items) {
                // An item names its category twice, by cat_code and by cat_id; the query selects
                // by the one and this checks that the other agrees.
                QCOMPARE(it.value(0).toInt(), cat[0].value(0).toInt());
                orders.insert(it.value(1).toInt());
            }
            QCOMPARE(orders.size(), items.size()); // a distinct place for each item
        }
        // Each of the 15 codes was found exactly once above, so an equal total leaves no room for
        // a category outside the list.
        QCOMPARE(DM.scalar("select count(*) from dict_comm_cat").toInt(), codes.size());
        // The resident record proposes "汉族" by default.
        QCOMPARE(storedNames("nationality").first(), QStringLiteral("汉族"));
        QCOMPARE(storedNames("nationality").size(), 56);
    }

    void categoriesAndItems()
    {
        TestProgramDir dir;
        MessageLog log;
        TFdictionary *w = openDictionary();
        QCOMPARE(w->windowTitle(), QStringLiteral("数据字典维护"));
        QCOMPARE(w->Lv_cat->headerItem()->text(0), QStringLiteral("        分类"));
        QCOMPARE(w->Lv_cat->topLevelItemCount(), 15);
        QCOMPARE(w->Lv_cat->topLevelItem(8)->text(0), QStringLiteral("护理级别"));
        QCOMPARE(w->sg_list->rowCount(), 0);
        // The five columns include the hidden id column, so the user sees four.
        QCOMPARE(w->sg_list->columns().size(), 5);
        QVERIFY(w->sg_list->view()->isColumnHidden(TFdictionary::ColId));

        // "增加" needs a category first; no dialog opens.
        QVERIFY(click([&] { w->bt_add->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("请先选择分类")});

        // Choosing a category is enough to fill the grid; no button is pressed in between.
        chooseCategory(w, "carelevel");
        QCOMPARE(w->currentCatCode(), QStringLiteral("carelevel"));
        QCOMPARE(names(w), storedNames("carelevel"));
        // Each row carries the same caption in the move columns, so the expected list is that
        // caption repeated once per row.
        QCOMPARE(gridColumn(w->sg_list, TFdictionary::ColUp), QStringList(names(w).size(), QStringLiteral("上移")));
        QCOMPARE(gridColumn(w->sg_list, TFdictionary::ColDown), QStringList(names(w).size(), QStringLiteral("下移")));
        QCOMPARE(w->sg_list->text(0, TFdictionary::ColMemo), QStringLiteral("生活基本自理，以照看为主"));
        // A second choice has to replace the rows of the first, not add to them.
        chooseCategory(w, "roomcat");
        QCOMPARE(names(w), storedNames("roomcat"));
    }

    void addingAnItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");
        // The message expected for a refused entry; an empty text marks the row whose entry is
        // accepted, and addingAnItem() branches on it.
        QTest::addColumn<QString>("box");
        // Two blanks count as empty: the name is judged after trimming.
        QTest::newRow("empty name") << "  " << "x" << QStringLiteral("添加名称不能为空");
        QTest::newRow("added at the end, trimmed") << QStringLiteral(" 临终关怀 ") << QStringLiteral(" 安宁疗护 ") << QString();
    }
    void addingAnItem()
    {
        QFETCH(QString, name);
        QFETCH(QString, memo);
        QFETCH(QString, box);
        TestProgramDir dir;
        MessageLog log;
        TFdictionary *w = openDictionary();
        chooseCategory(w, "carelevel");
        // Taken before the dialog opens, so the result can be checked as "the same list" or "the
        // same list plus one at the end".
        const QStringList before = names(w);
        ItemDialogSeen seen;
        fillItemDialog(&seen, name, memo);
        QVERIFY(click([&] { w->bt_add->click(); }));
        QVERIFY(seen.opened);
        QCOMPARE(seen.mode, TFcatname::Mode::Add);
        QCOMPARE(seen.name, QString());
        QCOMPARE(log.texts(), box.isEmpty() ? QStringList{} : QStringList{box});
        // After a refusal there is no new row to look up, so the case ends once the grid is shown
        // to be unchanged.
        if (!box.isEmpty()) {
            QCOMPARE(names(w), before);
            return;
        }
        QCOMPARE(names(w), before + QStringList{QStringLiteral("临终关怀")});
        const auto r = DM.rows("select memo,cat_id,cat_code from dict_comm where name='临终关怀'");
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("安宁疗护"));
        // Both category keys have to be written, since everyCategoryShipsWithAStarterList()
        // expects them to agree on each item.
        QCOMPARE(r[0].value(1).toInt(), w->currentCatId());
        QCOMPARE(r[0].value(2).toString(), QStringLiteral("carelevel"));
        // Every reader's "order by ordernum" puts it last too.
        QCOMPARE(storedNames("carelevel").last(), QStringLiteral("临终关怀"));
    }

    void itemDialogKeysAndChecks()
    {
        TestProgramDir dir;
        MessageLog log;
        // Built directly and shown with show(), which returns at once, so the test can send keys
        // line by line without a modal callback.
        TFcatname d(TFcatname::Mode::Add, 9, "carelevel");
        QCOMPARE(d.windowTitle(), QStringLiteral("项目编辑"));
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.Edit1->setFocus();
        // Enter in the name field only moves on to the memo. The empty message log proves that it
        // did not press "确定", which would have complained about the missing name.
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        QCOMPARE(d.focusWidget(), d.Ememo);
        QVERIFY(log.boxes.isEmpty());
        // Enter in the memo presses "确定": with no name it is refused and the name gets the focus.
        click([&] { QTest::keyClick(d.Ememo, Qt::Key_Return); });
        QCOMPARE(log.texts(), QStringList{QStringLiteral("添加名称不能为空")});
        QCOMPARE(d.focusWidget(), d.Edit1);
        QVERIFY(d.isVisible());
        // With a name in place the same key now saves: the dialog closes as accepted and the item
        // lands at the end of its category.
        d.Edit1->setText(QStringLiteral("专护"));
        d.Ememo->setFocus();
        click([&] { QTest::keyClick(d.Ememo, Qt::Key_Return); });
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(storedNames("carelevel").last(), QStringLiteral("专护"));
        QCOMPARE(DM.scalar("select memo from dict_comm where name='专护'").toString(), QString()); // no line break stored

        // "取消" writes nothing.
        TFcatname cancel(TFcatname::Mode::Add, 9, "carelevel");
        cancel.show();
        cancel.Edit1->setText(QStringLiteral("不要"));
        cancel.bt_cancel->click();
        // An invalid variant means that the query found no row.
        QVERIFY(!DM.scalar("select 1 from dict_comm where name='不要'").isValid());
    }

    void modifyingTheRowPickedWithTheKeyboard()
    {
        TestProgramDir dir;
        MessageLog log;
        TFdictionary *w = openDictionary();
        chooseCategory(w, "relation");
        // Read from the grid before anything is selected, so that currentItemId() can be checked
        // against an independent value.
        const int id = w->sg_list->value(2, "id").toInt();
        // The click uses the name column because a click in a move column would change the order.
        // From row 0, two presses of Down lead to row 2.
        clickCell(w->sg_list, 0, TFdictionary::ColName);
        QTest::keyClick(w->sg_list->view(), Qt::Key_Down);
        QTest::keyClick(w->sg_list->view(), Qt::Key_Down);
        QCOMPARE(w->currentItemId(), id);

        // An empty name is refused.
        ItemDialogSeen seen;
        fillItemDialog(&seen, " ", "");
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("名称不能为空")});
        // The record shows that the dialog opened for editing and was filled with the name of row
        // 2, so the keyboard selection was followed and not the last clicked row.
        QCOMPARE(seen.mode, TFcatname::Mode::Edit);
        QCOMPARE(seen.name, QStringLiteral("女儿"));

        log.clear();
        fillItemDialog(&seen, QStringLiteral(" 长女 "), QStringLiteral(" 大女儿 "));
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(log.texts(), QStringList{});
        // Looked up by id: the edit has to change the existing row, and both texts are stored
        // trimmed.
        const auto r = DM.rows("select name,memo from dict_comm where id=:id", {{":id", id}});
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("长女"));
        QCOMPARE(r[0].value(1).toString(), QStringLiteral("大女儿"));
        QCOMPARE(names(w).at(2), QStringLiteral("长女"));
        // The selection has to survive the refresh after saving, otherwise the next press of the
        // button would act on another item.
        QCOMPARE(w->currentItemId(), id);

        // Opened again, the dialog shows the stored memo.
        fillItemDialog(&seen, QStringLiteral("长女"), QStringLiteral("大女儿"), false);
        QVERIFY(click([&] { w->bt_modify->click(); }));
        QCOMPARE(seen.memo, QStringLiteral("大女儿"));
    }

    void deletingAsksFirst()
    {
        TestProgramDir dir;
        MessageLog log;
        TFdictionary *w = openDictionary();
        chooseCategory(w, "warename");
        const QStringList before = names(w);
        clickCell(w->sg_list, 1, TFdictionary::ColName);
        // Queued before the click, because the question is asked and answered while the click is
        // still running.
        log.answers.enqueue(QMessageBox::No);
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QCOMPARE(log.texts(), QStringList{QStringLiteral("确定要删除吗?")});
        QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(log.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(names(w), before);
        // Nothing is queued this time; the default answer of the message log has to confirm, as
        // the item is expected to be gone.
        QVERIFY(click([&] { w->bt_delete->click(); }));
        QStringList after = before;
        after.removeAt(1);
        QCOMPARE(names(w), after);
        QCOMPARE(storedNames("warename"), after);

        // The popup menu presses the same buttons.
        const auto actions = w->PopupMenu1->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[1]->text(), QStringLiteral("删除"));
        log.clear();
        // Answering No lets the menu action reach the question without removing a second item.
        log.answers.enqueue(QMessageBox::No);
        actions[1]->trigger();
        QCOMPARE(log.texts(), QStringList{QStringLiteral("确定要删除吗?")});
    }

    void movingItemsStepByStep()
    {
        TestProgramDir dir;
        TFdictionary *w = openDictionary();
        chooseCategory(w, "health"); // 健康 1, 良好 2, 一般 3, 较差 4
        const QStringList start = names(w);
        QCOMPARE(start, (QStringList{"健康", "良好", "一般", "较差"}));
        // Reads the stored number, because a move that does not swap two items cannot be seen in
        // the grid.
        auto order = [](const QString &name) {
            return DM.scalar("select ordernum from dict_comm where cat_code='health' and name=:n", {{":n", name}}).toInt();
        };

        // "上移" on the first item still lowers its number; the order stays.
        clickCell(w->sg_list, 0, TFdictionary::ColUp);
        // 1 - 1 = 0: the number is lowered with no stop at the top.
        QCOMPARE(order("健康"), 0);
        QCOMPARE(names(w), start);

        // One step makes "一般" equal to "良好": the order holds until the numbers cross.
        clickCell(w->sg_list, 2, TFdictionary::ColUp);
        // 3 - 1 = 2, the number "良好" already has. The tie is broken by id, so "一般" stays behind
        // it.
        QCOMPARE(order("一般"), 2);
        QCOMPARE(names(w), start);
        // The second step gives 1, and the numbers are now 健康 0, 一般 1, 良好 2, 较差 4, so the two
        // items change places.
        clickCell(w->sg_list, 2, TFdictionary::ColUp);
        QCOMPARE(names(w), (QStringList{"健康", "一般", "良好", "较差"}));
        // The selection follows the moved item from row 2 to row 1, so further steps can act on
        // the same item.
        QCOMPARE(w->sg_list->text(w->sg_list->currentRow(), TFdictionary::ColName), QStringLiteral("一般"));

        clickCell(w->sg_list, 3, TFdictionary::ColDown);
        // 4 + 1 = 5: the last item has no neighbour to swap with, yet its number still grows.
        QCOMPARE(order("较差"), 5);
        // A click on the name column moves nothing.
        clickCell(w->sg_list, 0, TFdictionary::ColName);
        QCOMPARE(order("健康"), 0);
        QCOMPARE(names(w), (QStringList{"健康", "一般", "良好", "较差"}));
        QCOMPARE(storedNames("health"), names(w));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// here, after the class.
ARDVALE_TEST_MAIN(TestDictionary)
#include "test_dictionary.moc"
