// The monthly fee standards, driven through the main window as an operator
// would: the list-window pattern on a real window and its entry dialog.
#include "LayoutTestUtil.h"
#include "ListTestUtil.h"
#include "ShellFixture.h"
#include "core/DataBus.h"
#include "masterdata/MonthCharge.h"
#include "ui/GridPrinter.h"
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {
// One stored fee row. The fees are kept as text so that a test can see the exact form in which
// they come back, such as "120"; the total is compared as a number.
struct Rec
{
    // stored() fills this struct by position. Seven members share one type, so a changed order
    // here would still compile and quietly swap the values.
    QString level, room, bed, food, tend, manage, memo;
    qint64 total;
};

// Reads the table itself and not the grid, so the results do not depend on what the window shows.
// Sorting by id puts the rows in the order they were added, which lets tests refer to them as
// rows[0], rows[1] and so on.
QList<Rec> stored()
{
    QList<Rec> out;
    for (const auto &r : DM.rows("select * from fix_charge order by id"))
        out.append({r.value("tend_level").toString(), r.value("room_type").toString(), r.value("bed_fee").toString(),
                    r.value("food_fee").toString(), r.value("tend_fee").toString(), r.value("manage_fee").toString(),
                    r.value("memo").toString(), r.value("total_fee").toLongLong()});
    return out;
}

// Adds a row without going through the entry dialog. The care fee is always 100 and the management
// fee 50, hence the 150 in the total: 1000 and 300 give 1450. The memo goes in untrimmed, which a
// later test uses.
qint64 addRow(const QString &level, const QString &room, int bed, int food, const QString &memo = QString())
{
    const qint64 id = DM.insert("insert into fix_charge(tend_level,room_type,bed_fee,food_fee,tend_fee,manage_fee,total_fee,memo) "
                                "values(:l,:r,:b,:f,100,50,:t,:m)",
                                {{":l", level}, {":r", room}, {":b", bed}, {":f", food}, {":t", bed + food + 150}, {":m", memo}});
    return id;
}

// The numbers run on across both groups: 101 to 103 for the care levels, 104 and 105 for the room
// types. The rising order is what lets a test find these entries at the end of the lists.
void fillDictionary()
{
    int i = 100;
    for (const char *n : {"自理", "半护理", "全护理"})
        addDictItem("carelevel", QString::fromUtf8(n), ++i);
    for (const char *n : {"单人间", "双人间"})
        addDictItem("roomcat", QString::fromUtf8(n), ++i);
}
}

// Each test runs between init(), which sets up a fresh program directory, dictionary, login and
// open fee window, and cleanup(), which takes them down again. The tests then work through w as an
// operator would: tools and keys on the grid, and the entry dialog handled by a whenModal
// callback. Such a callback must be registered before the step that opens the dialog, since that
// step returns only after the dialog has closed.
class TestMonthCharge : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramDir> dir;
    std::unique_ptr<TFlogin> login;
    // m and w are borrowed, not owned. They are set anew by each init() and must not be used once
    // cleanup() has dropped the login.
    TFmain *m = nullptr;
    TFmonth_charge *w = nullptr;

    // The menu item and the tab have different captions, so both are spelled out. w becomes null
    // if the tab is missing or holds another kind of window. The close test calls this a second
    // time to reopen the page.
    void open()
    {
        m->runMenuCaption(QStringLiteral("月收费标准设定"));
        w = qobject_cast<TFmonth_charge *>(m->tabWindow(QStringLiteral("月收费标准")));
    }

private slots:
    // The order matters: the directory first, then the dictionary entries the dialog's lists will
    // offer, then the login that leads to the main window. When a check in here fails, Qt Test
    // skips the test itself.
    void init()
    {
        dir = std::make_unique<TestProgramDir>();
        fillDictionary();
        login = loginAsAdmin();
        m = login->mainWindow();
        QVERIFY(m);
        open();
        QVERIFY(w);
    }
    void cleanup()
    {
        // The PDF target is set through a static call and would outlive the test that set it.
        // Clearing it here also covers a test that stopped at a failed check.
        GridPrinter::setPdfOutput(QString());
        // The login, with the windows reached through it, goes before the directory they work in.
        login.reset();
        dir.reset();
    }

    // Pins down what the operator finds on opening the window: titles, tool order, popup order, an
    // open table and no record chosen. The popup lists "修改" before "删除", the other way round from
    // the toolbar.
    void opensAsItsTabWithItsTools()
    {
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("月收费标准设置"));
        QCOMPARE(w->toolCaptions(), (QStringList{"增加", "删除", "修改", "刷新", "|", "打印", "导出", "预览", "|", "关闭"}));
        QStringList menu;
        for (QAction *a : w->gridMenu()->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"增加", "修改", "删除", "刷新"}));
        QCOMPARE(w->statusCaption(), QStringLiteral("操作内容："));
        // Showing the page opened the table.
        QVERIFY(w->grid()->isOpen());
        QCOMPARE(w->grid()->statement(), QStringLiteral("select * from fix_charge"));
        QCOMPARE(w->edit_mode, 0);
        QCOMPARE(w->cur_id, 0);
        QStringList titles;
        // visibleColumns() gives indexes into columns(), not running numbers. Column 0 is hidden,
        // so the eight titles belong to columns 1 to 8, which the column numbers in the other
        // tests follow.
        for (int c : w->grid()->visibleColumns())
            titles << w->grid()->columns()[c].title;
        QCOMPARE(titles, (QStringList{"护理级别", "房间类型", "床位费", "伙食费", "护理费", "管理费", "合计", "说明"}));
    }

    void hiddenMenuItemOpensNothing()
    {
        // One character per right, all granted, before a single one is switched off.
        QString rights(82, QLatin1Char('1'));
        rights[61] = QLatin1Char('0'); // "月收费标准设定"
        addOperator("fee0", "pw", rights);
        TFlogin other;
        other.show();
        typeLogin(other, "fee0", "pw");
        QVERIFY(other.mainWindow());
        other.mainWindow()->runMenuCaption(QStringLiteral("月收费标准设定"));
        // The menu call must have no effect: one page is there and no fee tab has been added to
        // it.
        QCOMPARE(other.mainWindow()->pages()->count(), 1);
    }

    // Walks through one add: three saves are refused, one field at a time, and the fourth goes
    // through. After each refusal the focus must be on the field that was named.
    void addChecksFieldsInOrderAndSaves()
    {
        MessageLog log;
        bool ran = false;
        // The callback runs while the trigger further down is still waiting for the dialog. A
        // failed check in here leaves only the callback, so `ran` shows that it was reached at
        // all.
        whenModal<TFadd_monthcharge>([&](TFadd_monthcharge *d) {
            // The focus checks below need the dialog to be the active window,
            // which a loaded machine may take a moment to make it.
            QVERIFY(QTest::qWaitForWindowActive(d));
            ran = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("月费用编辑"));
            QCOMPARE(w->edit_mode, 1);
            // Listed by order number: the test's items come after the shipped ones.
            const int n = d->edit1->count();
            // Guards the n - 3 below against a negative index.
            QVERIFY(n >= 3);
            QCOMPARE(d->edit1->itemText(n - 3), QStringLiteral("自理"));
            QCOMPARE(d->edit1->itemText(n - 1), QStringLiteral("全护理"));
            QCOMPARE(d->ComboBox1->itemText(d->ComboBox1->count() - 1), QStringLiteral("双人间"));
            QCOMPARE(d->edit1->currentText(), QString());
            QCOMPARE(d->Edit2->text(), QStringLiteral("0"));
            click([&] { d->bt_save->click(); });
            QCOMPARE(log.texts(), QStringList{"请选择护理级别"});
            QVERIFY(d->edit1->hasFocus());
            // Spaces alone count as no choice, so the same message has to come again.
            d->edit1->setEditText(QStringLiteral("  "));
            click([&] { d->bt_save->click(); });
            QCOMPARE(log.lastText(), QStringLiteral("请选择护理级别"));
            // The last three entries are 自理, 半护理 and 全护理, so n - 2 picks 半护理, the level expected
            // in the stored row.
            d->edit1->setCurrentIndex(n - 2);
            click([&] { d->bt_save->click(); });
            QCOMPARE(log.lastText(), QStringLiteral("请选择房间类型"));
            QVERIFY(d->ComboBox1->hasFocus());
            // The spaces around the name must be gone in the stored row.
            d->ComboBox1->setEditText(QStringLiteral(" 双人间 "));
            // Fee fields take digits and the point; letters are dropped.
            d->Edit2->clear();
            // Typed keys pass through the field's filter, which setText would bypass: of 1, a, 2,
            // x and 0 the digits stay and make 120.
            QTest::keyClicks(d->Edit2, "1a2x0");
            QCOMPARE(d->Edit2->text(), QStringLiteral("120"));
            // A blank fee is stored as 0, so the total further down is the bed fee alone, 120.
            for (QLineEdit *e : {d->Edit3, d->Edit4, d->Edit5})
                e->setText(QStringLiteral(" "));
            d->Memo1->setPlainText(QStringLiteral("  靠南  \n"));
            QVERIFY(click([&] { d->bt_save->click(); }));
            // Three boxes for the three refused saves, so the successful one added none.
            QCOMPARE(log.boxes.size(), 3);
            QVERIFY(!d->isVisible());
        });
        QVERIFY(click([&] { w->toolAction(ListTool::Add)->trigger(); }));
        QVERIFY(ran);
        const QList<Rec> rows = stored();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].level, QStringLiteral("半护理"));
        QCOMPARE(rows[0].room, QStringLiteral("双人间"));
        QCOMPARE(rows[0].bed, QStringLiteral("120"));
        QCOMPARE(rows[0].food, QStringLiteral("0"));
        QCOMPARE(rows[0].memo, QStringLiteral("靠南"));
        QCOMPARE(rows[0].total, 120);
        QCOMPARE(w->result(), QStringLiteral("操作成功"));
        // The new row is in the grid without the test asking for a reload.
        QCOMPARE(w->grid()->rowCount(), 1);
        QCOMPARE(w->edit_mode, 0);
        QCOMPARE(w->cur_id, 0);
    }

    // Saves the same level and room type twice with all fees empty. Both rows must be kept, since
    // the pair is not treated as unique.
    void emptyFeesSaveZeroAndPairsMayRepeat()
    {
        for (int i = 0; i < 2; ++i) {
            // Registered inside the loop, because each callback serves one dialog.
            whenModal([&](QWidget *modal) {
                auto *d = qobject_cast<TFadd_monthcharge *>(modal);
                d->edit1->setEditText(QStringLiteral("全护理"));
                d->ComboBox1->setEditText(QStringLiteral("单人间"));
                for (QLineEdit *e : {d->Edit2, d->Edit3, d->Edit4, d->Edit5})
                    e->clear();
                click([&] { d->bt_save->click(); });
            });
            w->addRecord();
        }
        const QList<Rec> rows = stored();
        QCOMPARE(rows.size(), 2);
        for (const Rec &r : rows) {
            QCOMPARE(r.level, QStringLiteral("全护理"));
            QCOMPARE((QStringList{r.bed, r.food, r.tend, r.manage}), QStringList(4, "0"));
            QCOMPARE(r.total, 0);
        }
        QCOMPARE(w->grid()->rowCount(), 2);
    }

    void feeWithFractionIsRefusedAndNothingSaved()
    {
        MessageLog log;
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<TFadd_monthcharge *>(modal);
            d->edit1->setEditText(QStringLiteral("自理"));
            d->ComboBox1->setEditText(QStringLiteral("单人间"));
            d->Edit3->setText(QStringLiteral("12.5"));
            // click returns false here, unlike for the save that succeeds in the add test.
            QVERIFY(!click([&] { d->bt_save->click(); }));
            QCOMPARE(log.boxes.size(), 1);
            QCOMPARE(log.boxes[0].caption, QStringLiteral("养老院管理系统"));
            QVERIFY(log.boxes[0].text.contains(QStringLiteral("12.5")));
            QVERIFY(d->isVisible());
            // The refused save left the dialog open, so it has to be closed here or addRecord()
            // below would not return.
            d->bt_return->click();
        });
        w->addRecord();
        QCOMPARE(stored().size(), 0);
        QCOMPARE(w->result(), QString());
    }

    // Goes from no selection to a change by keyboard selection, then to a delete refused and a
    // delete confirmed. Rows on both sides of the changed one are checked too, so a write to the
    // wrong record would show.
    void modifyEditsTheRowItShows()
    {
        MessageLog log;
        const qint64 a = addRow("自理", "单人间", 1000, 300, "甲");
        addRow("半护理", "双人间", 1200, 350, " 乙 ");
        const qint64 c = addRow("全护理", "单人间", 1500, 400, "丙");
        // The rows were added behind the window, and the grid has them without a reload by the
        // test.
        QCOMPARE(w->grid()->rowCount(), 3);

        w->modifyRecord();
        QCOMPARE(log.texts(), QStringList{"没选中要修改的记录"});

        // The operator clicks the first row, then moves to the second with the keyboard.
        QTest::mouseClick(w->grid()->view()->viewport(), Qt::LeftButton, {},
                          w->grid()->view()->visualRect(w->grid()->model()->index(0, 1)).center());
        QCOMPARE(w->cur_id, a);
        QTest::keyClick(w->grid()->view(), Qt::Key_Down);
        QCOMPARE(w->grid()->currentRow(), 1);
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<TFadd_monthcharge *>(modal);
            QCOMPARE(w->edit_mode, 2);
            // The expected id comes from the row the grid shows, which ties the dialog to what the
            // operator sees highlighted.
            QCOMPARE(d->recordId(), w->grid()->value(1, "id").toLongLong());
            QCOMPARE(d->edit1->currentText(), QStringLiteral("半护理"));
            QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("双人间"));
            // The text alone could be right with no entry selected; the index shows that the
            // matching entry of the list was picked.
            QCOMPARE(d->ComboBox1->currentIndex(), d->ComboBox1->findText(QStringLiteral("双人间")));
            QCOMPARE(d->Edit2->text(), QStringLiteral("1200"));
            // The memo was stored with a space on each side and is shown trimmed.
            QCOMPARE(d->Memo1->toPlainText(), QStringLiteral("乙"));
            d->Edit3->setText(QStringLiteral("600"));
            click([&] { d->bt_save->click(); });
        });
        w->modifyRecord();
        const QList<Rec> rows = stored();
        QCOMPARE(rows[0].food, QStringLiteral("300"));
        QCOMPARE(rows[1].food, QStringLiteral("600"));
        // Only the food fee went from 350 to 600, and the total has to be worked out again: 1200 +
        // 600 + 150 = 1950.
        QCOMPARE(rows[1].total, 1200 + 600 + 150);
        QCOMPARE(rows[2].food, QStringLiteral("400"));
        QCOMPARE(w->cur_id, 0);

        // Delete asks; No keeps the row, Yes deletes the current row and reports it.
        w->grid()->setCurrentRow(2);
        QCOMPARE(w->cur_id, c);
        log.clear();
        // The queued "No" is used up by the first delete. The second finds no answer waiting,
        // which counts as agreement, and removes the row.
        log.answers << QMessageBox::No;
        QVERIFY(click([&] { w->toolAction(ListTool::Delete)->trigger(); }));
        QCOMPARE(log.texts(), QStringList{"确定要删除此记录么?\n护理级别：全护理，房间类型：单人间"});
        QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(stored().size(), 3);
        QVERIFY(click([&] { w->toolAction(ListTool::Delete)->trigger(); }));
        QCOMPARE(stored().size(), 2);
        QCOMPARE(DM.scalar("select count(*) from fix_charge where id=:id", {{":id", c}}).toInt(), 0);
        QCOMPARE(w->result(), QStringLiteral("删除成功"));
        QCOMPARE(w->grid()->rowCount(), 2);
        // The deleted row is no longer anyone's current row: "修改" changes nothing.
        log.clear();
        w->modifyRecord();
        QCOMPARE(log.texts(), QStringList{"没选中要修改的记录"});
    }

    void sortShadeFooterAndTheGridsOutputs()
    {
        const char *levels[] = {"b级", "d级", "a级", "e级", "c级"};
        // The letters are out of order so that sorting has something to move. 'e级' is added at i =
        // 3 and so has a bed fee of 1003 and a total of 1003 + 300 + 150 = 1453, figures the
        // export and print checks look for.
        for (int i = 0; i < 5; ++i)
            addRow(QString::fromUtf8(levels[i]), "单人间", 1000 + i, 300, QStringLiteral("备注%1").arg(i));
        ListGrid *g = w->grid();
        QCOMPARE(g->footerText(1), QStringLiteral("合计："));
        // The footer shows the number of rows under the room type. It is not a row of the model,
        // whose count is 5 as well.
        QCOMPARE(g->footerText(2), QStringLiteral("5"));
        QCOMPARE(g->model()->rowCount(), 5);
        QCOMPARE(g->model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xAC, 0xFD, 0xEB));
        QVERIFY(!g->model()->index(2, 1).data(Qt::BackgroundRole).isValid());

        QHeaderView *h = g->view()->horizontalHeader();
        // Five pixels into the section is well away from its middle and still on the title of
        // column 1.
        const QPoint levelTitle(h->sectionViewportPosition(1) + 5, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, levelTitle);
        QCOMPARE(g->text(0, 1), QStringLiteral("a级"));
        QCOMPARE(g->text(4, 1), QStringLiteral("e级"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, levelTitle);
        QCOMPARE(g->text(0, 1), QStringLiteral("e级"));
        // "说明" has no title button.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(8) + 5, h->height() / 2));
        // The order is still descending by level, so the click on column 8 did not sort.
        QCOMPARE(g->text(0, 1), QStringLiteral("e级"));
        QCOMPARE(g->footerText(1), QStringLiteral("合计："));

        // "导出": every row, the visible columns with their titles, as the grid shows them.
        FileAnswers files;
        // One path is queued for one export. The second export finds none, which acts as a
        // cancelled dialog, yet it still counts as a request.
        files.paths << dir->file("out.xlsx");
        QVERIFY(click([&] { w->toolAction(ListTool::Export)->trigger(); }));
        QCOMPARE(files.requests[0].proposed, QStringLiteral("月收费标准.xlsx"));
        const QJsonObject b = readXlsx(dir->file("out.xlsx"));
        const QJsonArray rows = b.value("rows").toArray();
        // One title row, five records and the footer make seven, so the records are at indexes 1
        // to 5 and the footer at 6.
        QCOMPARE(rows.size(), 1 + 5 + 1);
        QStringList titles;
        // Each cell is itself an array with its value at index 1.
        for (const auto &c : rows[0].toArray())
            titles << c.toArray().at(1).toString();
        QCOMPARE(titles, (QStringList{"护理级别", "房间类型", "床位费", "伙食费", "护理费", "管理费", "合计", "说明"}));
        QCOMPARE(rows[1].toArray()[0].toArray()[1].toString(), QStringLiteral("e级"));
        // The hidden column is not exported, so positions shift by one against the grid: the bed
        // fee is at 2 here and the total at 6.
        QCOMPARE(rows[1].toArray()[2].toArray()[1].toDouble(), 1003.0);
        QCOMPARE(rows[1].toArray()[6].toArray()[1].toInt(), 1003 + 300 + 150);
        QCOMPARE(rows[6].toArray()[0].toArray()[1].toString(), QStringLiteral("合计："));
        // A cancelled dialog writes nothing.
        QVERIFY(click([&] { w->exportGrid(); }));
        QCOMPARE(files.requests.size(), 2);

        // "打印" into a PDF: title, column titles, rows and the footer.
        const QString pdf = dir->file("print.pdf");
        GridPrinter::setPdfOutput(pdf);
        QVERIFY(click([&] { w->toolAction(ListTool::Print)->trigger(); }));
        // The CJK font maps some glyphs to radicals: compare in compatibility form, spaces aside.
        const QString text = pdfText(pdf).normalized(QString::NormalizationForm_KC).remove(QLatin1Char(' '));
        for (const char *s : {"月收费标准设置", "护理级别", "房间类型", "说明", "a级", "e级", "备注4", "合计：", "1453", "第1"})
            QVERIFY2(text.contains(QString::fromUtf8(s).normalized(QString::NormalizationForm_KC)), s);

        // "预览": the preview window with the grid's pages.
        int pages = 0;
        whenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *p) {
            auto *pw = p->findChild<QPrintPreviewWidget *>();
            QVERIFY(pw);
            pages = pw->pageCount();
            p->reject();
        });
        QVERIFY(click([&] { w->toolAction(ListTool::Preview)->trigger(); }));
        QCOMPARE(pages, 1);

        // The popup menu presses the same buttons.
        bool opened = false;
        whenModal([&](QWidget *modal) {
            opened = qobject_cast<TFadd_monthcharge *>(modal) != nullptr;
            // Rejected whatever type it is, so that an unexpected dialog fails the check below and
            // does not leave the test hanging.
            static_cast<QDialog *>(modal)->reject();
        });
        w->gridMenu()->actions().at(0)->trigger();
        QVERIFY(opened);
    }

    // Gives the page a sort and a result text, closes it, adds a row while it is hidden and opens
    // it again. The sort and the text must survive, while the rows must be up to date.
    void closeHidesThePageAndReopensItAsLeft()
    {
        addRow("b级", "单人间", 1, 1);
        addRow("a级", "双人间", 2, 2);
        w->grid()->titleClicked(1);
        w->setResult(QStringLiteral("删除成功"));
        QTabWidget *pages = m->pages();
        const int idx = pages->currentIndex();
        QVERIFY(idx > 0);
        w->toolAction(ListTool::Close)->trigger();
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!pages->isTabVisible(idx));
        // A QPointer turns null if the window is destroyed, so the comparison after reopening
        // shows that the page was hidden and kept, not built again.
        QPointer<TFmonth_charge> before = w;
        // Another window changes the table while the page is hidden.
        addRow("c级", "单人间", 3, 3);
        open();
        QCOMPARE(w, before.data());
        QVERIFY(pages->isTabVisible(idx));
        QCOMPARE(pages->currentIndex(), idx);
        QCOMPARE(w->grid()->sortColumn(), 1);
        QCOMPARE(w->grid()->rowCount(), 3);
        // The row added meanwhile has taken its place in the ascending order, with 'a级' still on
        // top.
        QCOMPARE(w->grid()->text(0, 1), QStringLiteral("a级"));
        QCOMPARE(w->result(), QStringLiteral("删除成功"));
    }

    // A real paste (Ctrl+V passes the key filter) into a fee field is checked too.
    void pastedFeeIsChecked()
    {
        TestProgramDir dir;
        addDictItem("carelevel", "自理", 101);
        addDictItem("roomcat", "单人间", 102);
        TFadd_monthcharge d(1, 0);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        MessageLog log;
        d.edit1->setEditText("自理");
        d.ComboBox1->setEditText("单人间");
        QApplication::clipboard()->setText(QStringLiteral("1e999"));
        // Emptied first, so that the field holds the pasted text and nothing else.
        d.Edit2->clear();
        d.Edit2->setFocus();
        QTest::keyClick(d.Edit2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.Edit2->text(), QStringLiteral("1e999"));
        click([&] { d.bt_save->click(); });
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QVERIFY2(log.boxes[0].text.startsWith(QStringLiteral("床位费须为")), qPrintable(log.boxes[0].text));
        QCOMPARE(count("fix_charge"), 0);
        // A whole amount is stored in whole fen and totalled as a whole number.
        d.Edit2->setText("1200");
        d.Edit3->setText("450.00");
        click([&] { d.bt_save->click(); });
        QCOMPARE(DM.scalar("select bed_fee||'/'||food_fee||'/'||total_fee from fix_charge").toString(),
                 QStringLiteral("1200.0/450.0/1650"));
    }
};

// Comes after the class, as does the moc file that follows, because both need its full definition.
ARDVALE_TEST_MAIN(TestMonthCharge)
#include "test_monthcharge.moc"
