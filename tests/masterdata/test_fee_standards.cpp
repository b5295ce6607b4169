/*
 * Checks the three fee lists (initial, phase, special care) and the dialogs that add and edit
 * their rows, driving the real widgets and then reading the database. The data-driven tests carry
 * a kind number through makeList and addFee so that one body runs against each list; the longer
 * tests walk a single list through adding, editing and cancelling. Every test creates its own
 * TestProgramDir before it touches a table or widget, because the exact row counts depend on
 * starting empty. For a modal dialog, a whenModal handler is registered before the click that
 * opens it. The last test also measures the bed and monthly-charge dialogs.
 */
#include "core/Session.h"
#include "LayoutTestUtil.h"
#include "masterdata/IniFeeSet.h"
#include "masterdata/PhaseFeeSet.h"
#include "masterdata/CareServiceFeeSet.h"
#include "masterdata/AddBed.h"
#include "masterdata/MonthCharge.h"
#include "ui/EntryDialog.h"
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QDateEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

namespace {
// The values travel through int columns of the test data, and their order matters: Initial is 0,
// Phase 1, Special 2. The later dialog tests use the bare numbers 0 to 2 in the same order, so
// keep both in step when a kind is added.
enum Kind { Initial, Phase, Special };

// The caller owns the list. Any value other than Initial or Phase falls through to the special
// care list, as it also does in addFee, so the two agree on which list reads which table.
std::unique_ptr<TFeeStandardList> makeList(int kind)
{
    switch (kind) {
    case Initial: return std::make_unique<TFini_fee_set>();
    case Phase: return std::make_unique<Tfphase_fee_set>();
    default: return std::make_unique<Tfspecific_fee_set>();
    }
}

// One row of the list's table with the given name and price.
void addFee(int kind, const QString &name, double price = 100)
{
    // Name and price are bound as parameters, so names holding %, _ or a backslash reach the table
    // unchanged, which the search test relies on.
    switch (kind) {
    case Initial:
        DM.insert("insert into tini_fee_set(name,price,state,remark) values(:n,:p,'不退','')", {{":n", name}, {":p", price}});
        break;
    case Phase:
        // Both dates are given because closing the phase fee dialog removes rows without them.
        DM.insert("insert into tphase_fee_set(name,price,start_date,end_date,remark) values(:n,:p,'2025-01-01','2025-12-31','')",
                  {{":n", name}, {":p", price}});
        break;
    default:
        DM.insert("insert into tspecific_fee_set(name,price,remark,input_id) values(:n,:p,'',1)", {{":n", name}, {":p", price}});
    }
}

// The table name is joined into the statement because SQL cannot bind an identifier as a
// parameter. Pass only fixed names or a list's own table().
int rows(const QString &table) { return DM.scalar("select count(*) from " + table).toInt(); }

}

// Qt Test runs each private slot as a test and pairs it by name with the slot ending in _data,
// running it once per row. Renaming one of a pair without the other leaves its QFETCH calls with
// no data.
class TestFeeStandards : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds what differs between the lists; what they share, such as the tool bar, the
    // context menu and the footer, is spelled out once in the test body.
    void listsShareTheirLayout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("exportName");
        QTest::newRow("initial") << int(Initial) << "入住初始费设定" << QStringList{"项目", "金额（元）", "出院退款", "备注"}
                                 << "入住初始费设定表.xlsx";
        QTest::newRow("phase") << int(Phase) << "阶段性费用设定"
                               << QStringList{"项目", "金额（元）", "开始日期", "截止日期", "备注"} << "阶段性费用设定表.xlsx";
        // The export name cannot be derived from the caption: the other two append 表.xlsx to
        // theirs, while this list uses a wording of its own.
        QTest::newRow("special") << int(Special) << "特殊护理收费设定"
                                 << QStringList{"项目", "金额（元）", "备注", "操作员", "输入日期"} << "特殊护理费用表.xlsx";
    }
    void listsShareTheirLayout()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, columns);
        QFETCH(QString, exportName);
        // Declared first so that it is destroyed last, after the widgets that work on its
        // database.
        TestProgramDir dir;
        addFee(kind, "床位押金", 3000);
        addFee(kind, "体检费", 260);
        auto w = makeList(kind);
        w->show();
        ListGrid *g = w->grid();
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(visibleTitles(g), columns);
        QCOMPARE(w->toolCaptions(), (QStringList{"增加", "修改", "删除", "刷新", "|", "打印", "预览", "导出", "|", "关闭"}));
        QStringList menu;
        for (QAction *a : w->gridMenu()->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"增加", "修改", "删除", "刷新"}));
        QCOMPARE(w->statusCaption(), QStringLiteral("操作结果："));
        QCOMPARE(g->footerText(g->columnOf("name")), QStringLiteral("合计："));
        // The footer counts rows and does not add up amounts: the two fees of 3000 and 260 give 2,
        // not 3260.
        QCOMPARE(g->footerText(g->columnOf("price")), QStringLiteral("2"));
        QVERIFY(!g->columns().at(g->columnOf("remark")).sortable);
        QVERIFY(g->columns().at(g->columnOf("price")).sortable);
        FileAnswers files; // cancelled: nothing written
        click([&] { w->exportGrid(); });
        QCOMPARE(files.requests.size(), 1);
        // Only the end of the proposal is compared, so a folder in front of the file name does not
        // matter.
        QVERIFY2(files.requests[0].proposed.endsWith(exportName), qPrintable(files.requests[0].proposed));
    }

    void searchMatchesTypedTextLiterally_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // The names come in pairs that only a literal search can tell apart: as a LIKE pattern,
        // a_b服务 would also match axb服务. They are written in code-point order (% before 0, _ before
        // x) because the result is compared through sortedColumn.
        const QStringList all = {"100%护理", "1000护理", "a_b服务", "axb服务", "反斜杠\\费"};
        for (int kind : {Initial, Phase, Special}) {
            const QByteArray k = QByteArray::number(kind);
            // Two blanks count as no search at all, so all five names are expected.
            QTest::newRow(k + " empty") << kind << "  " << all;
            // Taken as wildcards, % and _ would each match all five names; taken literally, each
            // finds the single name that contains it. The backslash row checks that this character
            // stands for itself too.
            QTest::newRow(k + " percent") << kind << "%" << QStringList{"100%护理"};
            QTest::newRow(k + " underscore") << kind << "_" << QStringList{"a_b服务"};
            QTest::newRow(k + " backslash") << kind << "\\" << QStringList{"反斜杠\\费"};
            // The blanks around the text are dropped and the rest may sit anywhere in the name.
            // Without the trimming nothing would match, as no name contains a blank.
            QTest::newRow(k + " part of a name") << kind << " 护理 " << QStringList{"100%护理", "1000护理"};
            QTest::newRow(k + " nothing") << kind << "押金" << QStringList{};
        }
    }
    void searchMatchesTypedTextLiterally()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestProgramDir dir;
        for (const char *n : {"100%护理", "1000护理", "a_b服务", "axb服务", "反斜杠\\费"})
            addFee(kind, QString::fromUtf8(n));
        auto w = makeList(kind);
        w->show();
        w->e_search->setText(typed);
        click([&] { w->sb_find->click(); });
        QCOMPARE(sortedColumn(w->grid(), "name"), found);
        // "刷新" keeps the search.
        click([&] { w->refresh(); });
        QCOMPARE(w->grid()->rowCount(), int(found.size()));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("initial") << int(Initial);
        QTest::newRow("phase") << int(Phase);
        QTest::newRow("special") << int(Special);
    }
    // Runs the deletion twice on one row: refused, the row must still be in the table; confirmed,
    // it must be gone from both table and grid. The table is checked separately because the grid
    // alone would not prove the deletion was written.
    void deleteAsksFirst()
    {
        QFETCH(int, kind);
        TestProgramDir dir;
        addFee(kind, "体检费");
        auto w = makeList(kind);
        w->show();
        MessageLog log;
        w->grid()->setCurrentRow(0);
        log.answers.enqueue(QMessageBox::No);
        click([&] { w->deleteRecord(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除此记录么?\n项目：体检费"});
        QCOMPARE(log.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(log.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(rows(w->table()), 1);
        // Selects the row again so that the second deletion does not depend on the selection
        // surviving the refusal. No answer is queued this time, so the log's default reply
        // applies, and the empty table afterwards shows that it lets the deletion through.
        w->grid()->setCurrentRow(0);
        click([&] { w->deleteRecord(); });
        QCOMPARE(rows(w->table()), 0);
        QCOMPARE(w->grid()->rowCount(), 0);
        QCOMPARE(w->result(), QStringLiteral("删除成功"));
    }

    // The rows fix the order name, price, state. Where several entries are missing, only the first
    // is reported: "no price" also lacks a state (-1, nothing selected) yet expects the message
    // about the amount. A name of blanks counts as missing even when everything else is filled in.
    void initialFeeChecksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << "" << "" << -1 << "请输入项目名称!";
        QTest::newRow("blank name") << "  " << "100" << 0 << "请输入项目名称!";
        QTest::newRow("no price") << "押金" << "" << -1 << "请输入金额!";
        QTest::newRow("no state") << "押金" << "100" << -1 << "请选择状态!";
    }
    void initialFeeChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(int, state);
        QFETCH(QString, message);
        TestProgramDir dir;
        TFini_fee_set list;
        // The dialog is declared after the list it is given, so it is destroyed while that list
        // still exists.
        TFini_fee_add d(&list);
        d.setMode(EntryMode::Add);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("初始费编辑"));
        QCOMPARE(itemTexts(d.cb_state), (QStringList{"不退", "退还"}));
        MessageLog log;
        d.e_name->setText(name);
        d.e_price->setText(price);
        d.cb_state->setCurrentIndex(state);
        click([&] { d.sb_ok->click(); });
        // Compares the whole log, so a second message after the first refusal would fail here as
        // well.
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QCOMPARE(rows("tini_fee_set"), 0);
        QVERIFY(d.isVisible());
    }

    void initialFeesAreWrittenWhenConfirmed()
    {
        TestProgramDir dir;
        // m is a raw pointer obtained from login, so login has to stay in scope until the end.
        auto login = loginAsAdmin();
        TFmain *m = login->mainWindow();
        click([&] { m->runMenuCaption("入住初始费用设定"); });
        // The tab's caption differs from the menu caption that opens it, and also from the list's
        // window title, so the three strings are not interchangeable.
        auto *list = qobject_cast<TFini_fee_set *>(m->tabWindow("初始费设置"));
        QVERIFY(list);

        // Three in a row: each is in the table as soon as it is confirmed, and the dialog stays open.
        QList<int> written;
        whenModal<TFini_fee_add>([&](TFini_fee_add *d) {
            const char *names[] = {"床位押金", "体检费", "生活用品费"};
            for (int i = 0; i < 3; ++i) {
                d->e_name->setText(QString::fromUtf8(names[i]));
                d->e_price->setText(QString::number(100 * (i + 1)));
                // Index 1 is 退还 and index 0 is 不退, so only the first of the three fees is
                // refundable. The prices run 100, 200, 300.
                d->cb_state->setCurrentIndex(i == 0 ? 1 : 0);
                d->sb_ok->click();
                // Counted while the dialog is still open. If rows were held back until it closed,
                // the list would read 0, 0, 0 instead of 1, 2, 3.
                written << rows("tini_fee_set");
                QVERIFY(d->isVisible());
                QVERIFY(d->e_name->text().isEmpty());
                QCOMPARE(d->cb_state->currentIndex(), -1);
            }
            d->sb_cancel->click();
        });
        // This click returns only after the handler has cancelled the dialog, so the counts
        // gathered in written can be compared straight afterwards. Cancelling does not take back
        // the three confirmed rows.
        click([&] { list->addRecord(); });
        QCOMPARE(written, (QList<int>{1, 2, 3}));
        QCOMPARE(list->grid()->rowCount(), 3);
        // Only refundable fees are coloured.
        for (int r = 0; r < 3; ++r)
            QCOMPARE(list->grid()->rowColour(r),
                     list->grid()->value(r, "state").toString() == QStringLiteral("退还") ? QColor(0, 0xFF, 0xFF) : QColor());

        // "取消" takes an edit back.
        const int row = columnValues(list->grid(), "name").indexOf("体检费");
        list->grid()->setCurrentRow(row);
        whenModal<TFini_fee_add>([&](TFini_fee_add *d) {
            QCOMPARE(d->e_name->text(), QStringLiteral("体检费"));
            QCOMPARE(d->cb_state->currentText(), QStringLiteral("不退"));
            d->e_name->setText("改过的名字");
            d->sb_cancel->click();
        });
        click([&] { list->modifyRecord(); });
        QCOMPARE(DM.scalar("select count(*) from tini_fee_set where name='体检费'").toInt(), 1);

        // "确定" in an edit writes it and closes.
        list->grid()->setCurrentRow(row);
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TFini_fee_add *>(w);
            d->e_price->setText("260");
            d->cb_state->setCurrentIndex(1);
            d->sb_ok->click();
            QVERIFY(!d->isVisible());
        });
        click([&] { list->modifyRecord(); });
        // One string covers both changed fields. The price is held as a floating value, so joining
        // it as text turns 260 into 260.0, followed by the new state.
        QCOMPARE(DM.scalar("select price||state from tini_fee_set where name='体检费'").toString(), QStringLiteral("260.0退还"));

        // Closing the tab loses nothing that was confirmed.
        const QPointer<TFini_fee_set> closed = list;
        const int tab = m->FindTabPage("初始费设置");
        m->closeTabAt(tab);
        // Deferred deletions normally wait for the event loop; sending them here destroys the
        // closed page before the menu opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rows("tini_fee_set"), 3);
        click([&] { m->runMenuCaption("入住初始费用设定"); });
        auto *again = qobject_cast<TFini_fee_set *>(m->tabWindow("初始费设置"));
        QVERIFY(!closed);
        QVERIFY(again);
        QCOMPARE(again->grid()->rowCount(), 3);
    }

    void refusedPriceKeepsTheEntry_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("initial") << int(Initial);
        QTest::newRow("phase") << int(Phase);
        QTest::newRow("special") << int(Special);
    }
    // A price that is no amount is refused before anything is written, with a
    // message naming the field (never the engine's text); the entry stays in
    // the dialog to be corrected and confirmed again.
    void refusedPriceKeepsTheEntry()
    {
        QFETCH(int, kind);
        TestProgramDir dir;
        auto list = makeList(kind);
        list->show();
        std::unique_ptr<TEntryDialog> d;
        // The three dialogs name their fields differently. These pointers give the shared steps
        // below one set of names; the widgets still belong to the dialog.
        QLineEdit *name = nullptr, *price = nullptr;
        QPushButton *ok = nullptr;
        if (kind == Initial) {
            auto *i = new TFini_fee_add(list.get());
            // The other required fields get valid values in each branch, so the price is the only
            // thing left to refuse.
            i->cb_state->setCurrentIndex(0);
            d.reset(i);
            name = i->e_name;
            price = i->e_price;
            ok = i->sb_ok;
        } else if (kind == Phase) {
            auto *p = new TFphase_fee_add(list.get());
            p->dt_start->setOptionalDate(QDate(2025, 1, 1));
            p->dt_end->setOptionalDate(QDate(2025, 12, 31));
            d.reset(p);
            name = p->e_name;
            price = p->e_price;
            ok = p->sb_ok;
        } else {
            auto *c = new TFaddspecific_fee(list.get());
            d.reset(c);
            name = c->Edit1;
            price = c->Edit2;
            ok = c->sb_ok;
        }
        d->setMode(EntryMode::Add);
        d->show();
        MessageLog log;
        name->setText("床位押金");
        price->setText("1.2.3");
        QVERIFY(click([&] { ok->click(); }));
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QVERIFY2(log.boxes[0].text.startsWith(QStringLiteral("金额须为")), qPrintable(log.boxes[0].text));
        QVERIFY(!log.boxes[0].text.contains(QStringLiteral("REAL")));
        QCOMPARE(rows(list->table()), 0);
        QVERIFY(d->isVisible());
        QCOMPARE(name->text(), QStringLiteral("床位押金"));
        // Only the price is typed again. The query below then finds the row by its name, which
        // proves that the name kept from the refused attempt was the one written.
        price->setText("3000");
        QVERIFY(click([&] { ok->click(); }));
        QCOMPARE(DM.scalar("select price from " + list->table() + " where name='床位押金'").toDouble(), 3000.0);
        // The list's addRecord is not involved here, so the new row in its grid shows that the
        // dialog itself brings the list it was given up to date.
        QCOMPARE(list->grid()->rowCount(), 1);
    }

    // The order is name, price, start date, end date. After the first row, which is wholly empty,
    // each row lacks exactly one entry, so its message can have only one cause. A null QDate
    // leaves its field blank, and a price of one blank counts as missing.
    void phaseFeeChecksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("message");
        const QDate d(2025, 6, 1);
        QTest::newRow("nothing") << "" << "" << QDate() << QDate() << "请填写项目名称";
        QTest::newRow("no price") << "取暖费" << " " << d << d << "请填写金额";
        QTest::newRow("no start") << "取暖费" << "600" << QDate() << d << "请选择开始日期";
        QTest::newRow("no end") << "取暖费" << "600" << d << QDate() << "请选择结束日期";
    }
    void phaseFeeChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, message);
        TestProgramDir dir;
        // Built without a list, so the checks have to work when there is none to refresh.
        TFphase_fee_add d;
        d.setMode(EntryMode::Add);
        d.show();
        // A new entry must not start with a preset date, or the "please choose" checks for the
        // dates could not come up.
        QVERIFY(d.dt_start->isBlank());
        QCOMPARE(d.dt_start->text().trimmed(), QString());
        MessageLog log;
        d.e_name->setText(name);
        d.e_price->setText(price);
        d.dt_start->setOptionalDate(start);
        d.dt_end->setOptionalDate(end);
        click([&] { d.sb_ok->click(); });
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(rows("tphase_fee_set"), 0);
    }

    void phaseFeesAreWrittenAndUndatedRowsRemoved()
    {
        TestProgramDir dir;
        // A row without dates, as older data may hold.
        DM.insert("insert into tphase_fee_set(name,price) values('残缺',1)");
        Tfphase_fee_set list;
        list.show();
        QCOMPARE(list.grid()->rowCount(), 1);
        int afterFirst = 0;
        whenModal<TFphase_fee_add>([&](TFphase_fee_add *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("阶段性费用编辑"));
            // The blanks around the name are there on purpose: the stored name is expected without
            // them.
            d->e_name->setText(" 冬季取暖费 ");
            d->e_price->setText("600");
            d->dt_start->setOptionalDate(QDate(2025, 11, 15));
            d->dt_end->setOptionalDate(QDate(2026, 3, 15));
            d->sb_ok->click();
            // Two rows at this point, the undated one and the new one. Confirming therefore does
            // not clean up; only one row is left after the dialog has closed.
            afterFirst = rows("tphase_fee_set");
            QVERIFY(d->isVisible());
            QVERIFY(d->dt_start->isBlank());
            d->close();
        });
        click([&] { list.addRecord(); });
        QCOMPARE(afterFirst, 2);
        const auto r = DM.rows("select name,price,start_date,end_date from tphase_fee_set");
        QCOMPARE(r.size(), 1); // the undated row went when the dialog closed
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("冬季取暖费"));
        // Dates are stored as text in year-month-day form.
        QCOMPARE(r[0].value(2).toString(), QStringLiteral("2025-11-15"));
        QCOMPARE(r[0].value(3).toString(), QStringLiteral("2026-03-15"));
        QCOMPARE(list.grid()->rowCount(), 1);

        // Edit: "取消" takes it back, "确定" writes it.
        addFee(Phase, "夏季空调费", 300);
        list.grid()->setCurrentRow(columnValues(list.grid(), "name").indexOf("冬季取暖费"));
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TFphase_fee_add *>(w);
            QCOMPARE(d->dt_end->date(), QDate(2026, 3, 15));
            d->e_price->setText("1");
            d->sb_cancel->click();
        });
        click([&] { list.modifyRecord(); });
        QCOMPARE(DM.scalar("select price from tphase_fee_set where name='冬季取暖费'").toDouble(), 600.0);
        // No row is selected again, so this edit relies on the cancelled one having left the same
        // fee current.
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TFphase_fee_add *>(w);
            d->dt_end->setOptionalDate(QDate(2026, 3, 31));
            d->sb_ok->click();
        });
        click([&] { list.modifyRecord(); });
        QCOMPARE(DM.scalar("select end_date from tphase_fee_set where name='冬季取暖费'").toString(), QStringLiteral("2026-03-31"));
        // Even records are shaded.
        QCOMPARE(list.grid()->rowCount(), 2);
        // Records count from one here: index 0 is the first and stays plain, index 1 is the second
        // and is shaded.
        QCOMPARE(list.grid()->rowColour(0), QColor());
        QCOMPARE(list.grid()->rowColour(1), QColor(0xAC, 0xFD, 0xEB));
    }

    void specialCarePrices()
    {
        TestProgramDir dir;
        auto login = loginAsAdmin();
        // A second operator besides the one logged in, so that the author of a row and the person
        // editing it can be told apart at the end.
        const int op = addOperator("nurse", "nurse", QString());
        DM.insert("insert into tspecific_fee_set(name,price,remark,input_id) values('陪同就医',80,'按次',:op)", {{":op", op}});
        Tfspecific_fee_set list;
        list.show();
        ListGrid *g = list.grid();
        // The column holds an id but displays the operator's name. The insert gave no input date
        // either, yet the grid shows a full stamp of 19 characters, as in 2025-01-01 08:00:00.
        QCOMPARE(g->text(0, g->columnOf("input_id")), QStringLiteral("操作员nurse"));
        QCOMPARE(g->text(0, g->columnOf("input_date")).size(), 19);

        MessageLog log;
        whenModal<TFaddspecific_fee>([&](TFaddspecific_fee *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("添加特殊护理收费标准"));
            QCOMPARE(d->sb_ok->text(), QStringLiteral("确定添加"));
            QCOMPARE(d->focusWidget(), d->Edit1);
            // Three confirmations in one opening: a name of blanks, then a name without a price,
            // then a complete entry. The log must hold exactly two messages afterwards, so the
            // third attempt has to pass silently.
            d->Edit1->setText("  ");
            d->sb_ok->click();
            d->Edit1->setText("鼻饲护理");
            d->sb_ok->click();
            // Sent as key strokes because setText would bypass the field's input filter; the
            // letter is dropped and 300 remains.
            QTest::keyClicks(d->Edit2, "3a00");
            QCOMPARE(d->Edit2->text(), QStringLiteral("300"));
            d->Memo1->setPlainText("按月");
            d->sb_ok->click();
        });
        click([&] { list.addRecord(); });
        QCOMPARE(log.texts(), (QStringList{"请填写项目名称", "请填写金额"}));
        const auto r = DM.rows("select name,price,remark,input_id from tspecific_fee_set where name='鼻饲护理'");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value(1).toDouble(), 300.0);
        // A new row is credited to the operator logged in.
        QCOMPARE(r[0].value(3).toInt(), Session::opId());
        QCOMPARE(g->rowCount(), 2);

        g->setCurrentRow(columnValues(g, "name").indexOf("陪同就医"));
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TFaddspecific_fee *>(w);
            QCOMPARE(d->windowTitle(), QStringLiteral("修改特殊护理收费设定"));
            QCOMPARE(d->sb_ok->text(), QStringLiteral("确定修改"));
            QCOMPARE(d->Edit1->text(), QStringLiteral("陪同就医"));
            QCOMPARE(d->Edit2->text(), QStringLiteral("80"));
            QCOMPARE(d->Memo1->toPlainText(), QStringLiteral("按次"));
            d->Edit2->setText("100");
            d->sb_ok->click();
        });
        click([&] { list.modifyRecord(); });
        QCOMPARE(DM.scalar("select price from tspecific_fee_set where name='陪同就医'").toDouble(), 100.0);
        // An edit changes the price but not the author: the row still belongs to the operator who
        // entered it, although another one was logged in when it was modified.
        QCOMPARE(DM.scalar("select input_id from tspecific_fee_set where name='陪同就医'").toInt(), op);
    }

    // Every fee dialog refuses a price that is no amount with a message naming
    // the field, never the engine's text.
    void feeDialogsCheckTheirPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("price");
        // Four prices for each of three dialogs make twelve rows, tagged like "0 1.2.3". Each
        // fails as an amount in its own way: a second decimal point, a negative value, a number
        // too large for a double, and no number at all.
        for (int kind : {0, 1, 2})
            for (const char *p : {"1.2.3", "-5", "1e999", "abc"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(QLatin1String(p)))) << kind << QString::fromLatin1(p);
    }
    void feeDialogsCheckTheirPrice()
    {
        QFETCH(int, kind);
        QFETCH(QString, price);
        TestProgramDir dir;
        std::unique_ptr<TEntryDialog> d;
        QLineEdit *name = nullptr, *edit = nullptr;
        QPushButton *ok = nullptr;
        QString table;
        if (kind == 0) {
            auto *i = new TFini_fee_add;
            i->cb_state->setCurrentIndex(0);
            // The dialog is handed to d first, and the field pointers are then taken from the
            // still valid raw pointer.
            d.reset(i), name = i->e_name, edit = i->e_price, ok = i->sb_ok, table = "tini_fee_set";
        } else if (kind == 1) {
            auto *p = new TFphase_fee_add;
            p->dt_start->setOptionalDate(QDate(2025, 1, 1));
            p->dt_end->setOptionalDate(QDate(2025, 12, 31));
            d.reset(p), name = p->e_name, edit = p->e_price, ok = p->sb_ok, table = "tphase_fee_set";
        } else {
            auto *c = new TFaddspecific_fee;
            d.reset(c), name = c->Edit1, edit = c->Edit2, ok = c->sb_ok, table = "tspecific_fee_set";
        }
        d->show();
        MessageLog log;
        name->setText("押金");
        // setText does not pass through an input filter, so even text that could not be typed
        // reaches the check made on confirming.
        edit->setText(price);
        QVERIFY(click([&] { ok->click(); }));
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QVERIFY2(log.boxes[0].text.startsWith(QStringLiteral("金额须为")), qPrintable(log.boxes[0].text));
        QCOMPARE(count(table), 0);
        // The refusal puts the focus on the price, ready to be corrected. Asking the dialog for
        // its focus widget works even if the window is not the active one.
        QCOMPARE(d->focusWidget(), edit);
    }

    // The fee and bed dialogs open centred on the screen, showing every field whole.
    void dialogsOpenCentredAndWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("initial fee") << 0;
        QTest::newRow("phase fee") << 1;
        QTest::newRow("special care") << 2;
        QTest::newRow("bed") << 3;
        QTest::newRow("monthly standard") << 4;
    }
    // Opens each dialog without its list, then checks its position on the screen and the size and
    // place of each registered field.
    void dialogsOpenCentredAndWhole()
    {
        QFETCH(int, kind);
        TestProgramDir dir;
        std::unique_ptr<TEntryDialog> d;
        switch (kind) {
        case 0: d = std::make_unique<TFini_fee_add>(); break;
        case 1: d = std::make_unique<TFphase_fee_add>(); break;
        case 2: d = std::make_unique<TFaddspecific_fee>(); break;
        case 3: d = std::make_unique<TFadd_bed>(); break;
        default: d = std::make_unique<TFadd_monthcharge>(1, 0); break;
        }
        d->show();
        // Position and size are read only once the window has really appeared, since showing it
        // can still change them.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(d->width() >= d->minimumSizeHint().width() && d->height() >= d->minimumSizeHint().height());
        // Two pixels of tolerance absorb the rounding when odd and even sizes are halved. The area
        // available to windows is used, which leaves out a task bar or dock.
        QVERIFY2(qAbs(d->geometry().center().x() - screen.center().x()) <= 2
                     && qAbs(d->geometry().center().y() - screen.center().y()) <= 2,
                 qPrintable(QStringLiteral("at %1,%2 %3x%4").arg(d->x()).arg(d->y()).arg(d->width()).arg(d->height())));
        for (const EntryField &f : d->fields().fields()) {
            QVERIFY(f.widget->isVisible());
            // A field may sit inside nested containers, so its corner is mapped to the dialog's
            // coordinates before it is compared with the dialog's rectangle.
            const QRect r(f.widget->mapTo(d.get(), QPoint(0, 0)), f.widget->size());
            QVERIFY2(d->rect().contains(r), qPrintable(f.label));
            // At least the size it needs (or the size it was given, for a fixed one).
            const QSize need = f.widget->minimumSizeHint().boundedTo(f.widget->maximumSize()).expandedTo(f.widget->minimumSize());
            // For a field whose hint is 120 wide, need is 120 if it may grow freely, 80 if it is
            // fixed at 80, and 150 if its minimum is 150.
            QVERIFY2(f.widget->width() >= need.width() && f.widget->height() >= need.height(), qPrintable(f.label));
        }
    }
};

// The class uses Q_OBJECT inside a .cpp, so its generated meta-object code has to be included at
// the end of this same file.
ARDVALE_TEST_MAIN(TestFeeStandards)
#include "test_fee_standards.moc"
