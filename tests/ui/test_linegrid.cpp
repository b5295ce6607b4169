// The line grid: typed rows in and out, the shown texts and their alignment,
// the title sort, footers outside the model, editing with the keyboard, and
// the tables it hands to the print job.
#include "TestSupport.h"
#include "core/Database.h"
#include "ui/LineGrid.h"
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
QVariant fen(qint64 f)
{
    return QVariant::fromValue(Money::fromFen(f));
}

const FlagList kFlags{{0, QStringLiteral("交付")}, {1, QStringLiteral("免除")}, {2, QStringLiteral("挂账")}};

// The columns of a payment-like grid: one of each kind, two of them hidden.
QList<LineColumn> lineColumns()
{
    return {
        {.field = "id", .title = "id", .visible = false},
        {.field = "item", .title = "项目", .width = 120, .editable = true, .footer = {FooterKind::Text, "合计金额"}},
        {.field = "sum", .title = "金额", .kind = LineKind::Money, .editable = true, .footer = {FooterKind::Sum}},
        {.field = "flag", .title = "状态", .kind = LineKind::Flag, .editable = true, .flags = kFlags},
        {.field = "day", .title = "日期", .kind = LineKind::Date, .editable = true},
        {.field = "cycle", .title = "周期费用", .kind = LineKind::Money, .blankZero = true},
        {.field = "print", .title = "打印", .kind = LineKind::Check, .editable = true, .footer = {FooterKind::Count}},
        {.field = "stored", .title = "stored", .kind = LineKind::Flag, .visible = false, .flags = kFlags},
    };
}

QList<QVariantList> lineRows()
{
    return {
        {qint64(11), "床位费", fen(90000), QVariant(), QDate(2024, 3, 1), fen(90000), false, QVariant()},
        {qint64(12), "护理费", fen(150050), 2, QDate(2024, 1, 15), fen(0), true, 2},
        {qint64(13), "伙食费", fen(-500), 0, QVariant(), QVariant(), false, QVariant()},
        {qint64(14), "押金", fen(90000), 1, QDate(2023, 12, 31), fen(5), true, 1},
    };
}

// A shown window holding one grid, so keys reach the grid and its editors.
struct GridHost
{
    QWidget window;
    LineGrid *grid;
    GridHost()
    {
        auto *lay = new QVBoxLayout(&window);
        grid = new LineGrid(&window);
        lay->addWidget(grid);
        grid->setColumns(lineColumns());
        grid->setRows(lineRows());
        window.resize(900, 300);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Keys to whatever holds the focus (the grid, then the editor a key opened).
    static void type(const QString &keys)
    {
        for (const QChar c : keys)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // Puts the cursor on a cell and types there as the operator does.
    void typeAt(int row, const QString &field, const std::function<void()> &keys)
    {
        grid->view()->setFocus();
        grid->view()->setCurrentIndex(grid->model()->index(row, grid->columnOf(field)));
        keys();
        QApplication::processEvents();
    }
};

QStringList ids(const LineGrid &g)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.value(r, "id").toString();
    return out;
}
} // namespace

class TestLineGrid : public QObject
{
    Q_OBJECT
private slots:
    // Rows come back as the values that went in, in one model reset, and each
    // kind shows its text: amounts in yuan aligned right, a fee of none empty,
    // a flag by its text, a date as yyyy-MM-dd, a tick as a check box.
    void rowsInAndOutAsTypedValues()
    {
        LineGrid g;
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        g.setColumns(lineColumns());
        QSignalSpy resets(g.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(g.model(), &QAbstractItemModel::dataChanged);
        g.setRows(lineRows());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(g.rows(), lineRows());
        QCOMPARE(g.row(1), lineRows().at(1));

        QCOMPARE(g.money(1, "sum"), Money::fromFen(150050));
        QCOMPARE(g.flag(1, "flag"), std::optional<int>(2));
        QCOMPARE(g.flag(0, "flag"), std::nullopt);
        QCOMPARE(g.date(0, "day"), QDate(2024, 3, 1));
        QVERIFY(!g.date(2, "day").isValid());
        QVERIFY(g.checked(1, "print"));
        QVERIFY(!g.checked(0, "print"));

        const QStringList shown{g.text(1, "item"), g.text(1, "sum"), g.text(1, "flag"), g.text(1, "day"),
                                g.text(1, "cycle")};
        QCOMPARE(shown, (QStringList{"护理费", "1500.50", "挂账", "2024-01-15", ""}));
        QCOMPARE(g.text(0, "sum"), QStringLiteral("900"));
        QCOMPARE(g.text(2, "sum"), QStringLiteral("-5"));
        QCOMPARE(g.text(0, "flag"), QString());
        QCOMPARE(g.text(3, "cycle"), QStringLiteral("0.05"));
        QCOMPARE(g.text(2, "cycle"), QString());

        QAbstractItemModel *m = g.model();
        const auto align = [&](int row, const QString &field) {
            return Qt::Alignment(m->index(row, g.columnOf(field)).data(Qt::TextAlignmentRole).toInt()) &
                   Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(align(0, "sum"), Qt::AlignRight);
        QCOMPARE(align(0, "cycle"), Qt::AlignRight);
        QCOMPARE(align(0, "item"), Qt::AlignLeft);
        QCOMPARE(align(0, "day"), Qt::AlignLeft);
        QCOMPARE(m->index(1, g.columnOf("print")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m->index(0, g.columnOf("print")).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(m->index(0, g.columnOf("print")).data(Qt::DisplayRole), QVariant());
        QVERIFY(g.view()->isColumnHidden(g.columnOf("id")));
        QVERIFY(g.view()->isColumnHidden(g.columnOf("stored")));
        QVERIFY(!(m->flags(m->index(0, g.columnOf("cycle"))) & Qt::ItemIsEditable));
        QVERIFY(m->flags(m->index(0, g.columnOf("print"))) & Qt::ItemIsUserCheckable);

        // Rows in and out one at a time; a value set by code is no edit.
        QSignalSpy edited(&g, &LineGrid::valueEdited);
        g.appendRow({qint64(15), "药费", fen(1), QVariant(), QVariant(), QVariant(), false, QVariant()});
        g.insertRow(0, {qint64(10), "杂费", fen(2), QVariant(), QVariant(), QVariant(), false, QVariant()});
        QCOMPARE(ids(g), (QStringList{"10", "11", "12", "13", "14", "15"}));
        g.removeRow(2);
        g.removeRow(99);
        QCOMPARE(ids(g), (QStringList{"10", "11", "13", "14", "15"}));
        g.setValue(1, "flag", 1);
        QCOMPARE(g.flag(1, "flag"), std::optional<int>(1));
        QCOMPARE(g.text(1, "flag"), QStringLiteral("免除"));
        QCOMPARE(edited.count(), 0);
        g.setRows(QList<QVariantList>());
        QCOMPARE(g.rowCount(), 0);
    }

    // A column may ask where its cells sit: a quantity kept as text sits right
    // under the amounts beside it, while its text and value stay as they went
    // in; a column that asks nothing sits where its kind puts it.
    void aColumnAsksWhereItsCellsSit()
    {
        LineGrid g;
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        g.setColumns({{.field = "unit", .title = "单位"},
                      {.field = "price", .title = "入库单价", .kind = LineKind::Money},
                      {.field = "cnt", .title = "数量", .align = right},
                      {.field = "day", .title = "日期", .kind = LineKind::Date, .align = Qt::AlignHCenter | Qt::AlignVCenter},
                      {.field = "sum", .title = "花费", .kind = LineKind::Money}});
        g.setRows({{"箱", fen(1250), "12.5", QDate(2026, 12, 1), fen(15625)}});
        QAbstractItemModel *m = g.model();
        QStringList sits;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QVariant a = m->index(0, c).data(Qt::TextAlignmentRole);
            sits << QString::number(a.toInt(), 16);
        }
        const auto hex = [](Qt::Alignment a) { return QString::number(int(a), 16); };
        QCOMPARE(sits, (QStringList{hex(Qt::AlignLeft | Qt::AlignVCenter), hex(right), hex(right),
                                    hex(Qt::AlignHCenter | Qt::AlignVCenter), hex(right)}));
        QCOMPARE(g.text(0, "cnt"), QStringLiteral("12.5"));
        QCOMPARE(g.value(0, "cnt"), QVariant(QStringLiteral("12.5")));
        QCOMPARE(g.text(0, "day"), QStringLiteral("2026-12-01"));
    }

    // A tick box drawn before a text (a person to pick): ticking the name
    // sets the hidden Check column; a row with no value there has no box.
    void tickBoxBeforeAText()
    {
        LineGrid g;
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        g.setColumns({{.field = "name", .title = "姓名", .check = "ticked"},
                      {.field = "ticked", .title = "ticked", .kind = LineKind::Check, .visible = false, .editable = true}});
        g.setRows({{"李慧敏", false}, {"王秀兰", true}, {"", QVariant()}});
        QSignalSpy edited(&g, &LineGrid::valueEdited);
        QAbstractItemModel *m = g.model();
        const QModelIndex first = m->index(0, 0), second = m->index(1, 0), empty = m->index(2, 0);
        QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(second.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(first.data().toString(), QStringLiteral("李慧敏"));
        QVERIFY(!empty.data(Qt::CheckStateRole).isValid());
        QVERIFY(m->flags(first) & Qt::ItemIsUserCheckable);
        QVERIFY(!(m->flags(first) & Qt::ItemIsEditable));
        QVERIFY(!(m->flags(empty) & Qt::ItemIsUserCheckable));

        QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
        QVERIFY(m->setData(first, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(g.checked(0, "ticked"));
        QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.first().at(1).toInt(), 1);
        bool nameRedrawn = false;
        for (const auto &c : changed)
            nameRedrawn = nameRedrawn || c.at(0).toModelIndex() == first;
        QVERIFY(nameRedrawn);
        QVERIFY(!m->setData(empty, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(g.value(2, "ticked").isNull());
        // The name itself is not typed over.
        QVERIFY(!m->setData(first, "x", Qt::EditRole));
        QCOMPARE(g.value(0, "name").toString(), QStringLiteral("李慧敏"));
    }

    // A title click sorts by the column's typed value (amounts by fen, not by
    // text; empty cells first); the next click reverses; ties keep their order.
    void titleSortByTypedValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");
        // 900 < 1500.50 as amounts, though "1500.50" < "900" as texts.
        QTest::newRow("money") << "sum" << QStringList{"13", "11", "14", "12"} << QStringList{"12", "11", "14", "13"};
        QTest::newRow("flag, none first") << "flag" << QStringList{"11", "13", "14", "12"}
                                          << QStringList{"12", "14", "13", "11"};
        QTest::newRow("date, none first") << "day" << QStringList{"13", "14", "12", "11"}
                                          << QStringList{"11", "12", "14", "13"};
        QTest::newRow("check") << "print" << QStringList{"11", "13", "12", "14"} << QStringList{"12", "14", "11", "13"};
        QTest::newRow("blank zero by its amount") << "cycle" << QStringList{"13", "12", "14", "11"}
                                                  << QStringList{"11", "14", "12", "13"};
    }
    void titleSortByTypedValue()
    {
        QFETCH(QString, field);
        LineGrid g;
        g.setColumns(lineColumns());
        g.setRows(lineRows());
        const int column = g.columnOf(field);
        g.setCurrentRow(1); // 12
        emit g.view()->horizontalHeader()->sectionClicked(column);
        QTEST(ids(g), "ascending");
        QCOMPARE(g.sortColumn(), column);
        QVERIFY(g.sortAscending());
        QCOMPARE(g.view()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(g.value(g.currentRow(), "id").toString(), QStringLiteral("12")); // the cursor stays on its row
        emit g.view()->horizontalHeader()->sectionClicked(column);
        QTEST(ids(g), "descending");
        QVERIFY(!g.sortAscending());
        QCOMPARE(g.view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // What comes back is in the shown order.
        QCOMPARE(g.rows().first().first().toString(), ids(g).first());
        // Filling again shows the rows as given, unsorted.
        g.setRows(lineRows());
        QCOMPARE(ids(g), (QStringList{"11", "12", "13", "14"}));
        QCOMPARE(g.sortColumn(), -1);
    }

    void titleSortOfTextsAndFixedColumns()
    {
        LineGrid g;
        QList<LineColumn> cols = lineColumns();
        cols[1].sortable = false;
        g.setColumns(cols);
        g.setRows(lineRows());
        g.titleClicked(1);
        QCOMPARE(ids(g), (QStringList{"11", "12", "13", "14"}));
        QCOMPARE(g.sortColumn(), -1);
        // Ties keep the order they had: two amounts of 900.
        g.titleClicked(g.columnOf("day"));
        QCOMPARE(ids(g), (QStringList{"13", "14", "12", "11"}));
        g.titleClicked(g.columnOf("sum"));
        QCOMPARE(ids(g), (QStringList{"13", "14", "11", "12"}));
        // Ids held as numbers order as numbers.
        g.setRows({{qint64(9)}, {qint64(10)}, {qint64(100)}});
        g.titleClicked(0);
        QCOMPARE(ids(g), (QStringList{"9", "10", "100"}));
    }

    // Footers live under the grid, outside the model: the sum of the rows
    // listed, a count, a fixed text; they follow every change of the rows.
    void footersFollowTheRows()
    {
        GridHost h;
        LineGrid &g = *h.grid;
        QVERIFY(g.hasFooter());
        QCOMPARE(g.model()->rowCount(), 4);
        QCOMPARE(g.footerText("item"), QStringLiteral("合计金额"));
        QCOMPARE(g.footerText("sum"), QStringLiteral("3295.50")); // 900 + 1500.50 - 5 + 900
        QCOMPARE(g.footerText("print"), QStringLiteral("4"));
        QCOMPARE(g.footerText("flag"), QString());
        g.setValue(0, "sum", fen(100));
        QCOMPARE(g.footerText("sum"), QStringLiteral("2396.50"));
        g.removeRow(1);
        QCOMPARE(g.footerText("sum"), QStringLiteral("896"));
        QCOMPARE(g.footerText("print"), QStringLiteral("3"));
        g.appendRow({qint64(20), "x", fen(99), QVariant(), QVariant(), QVariant(), false, QVariant()});
        QCOMPARE(g.footerText("sum"), QStringLiteral("896.99"));
        g.titleClicked(g.columnOf("sum"));
        QCOMPARE(g.footerText("sum"), QStringLiteral("896.99"));
        QCOMPARE(g.model()->rowCount(), 4);
        g.setFooterText("item", "合计");
        QCOMPARE(g.footerText("item"), QStringLiteral("合计"));
        g.setRows({});
        QCOMPARE(g.footerText("sum"), QStringLiteral("0"));

        // The strip is shown under the grid, as wide as it.
        QVERIFY(h.show());
        auto *strip = g.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).last();
        QVERIFY(strip->isVisible());
        QVERIFY(strip->geometry().top() >= g.view()->geometry().bottom());

        // A grid with no footer shows no strip.
        LineGrid bare;
        bare.setColumns({{.field = "a", .title = "a"}});
        QVERIFY(!bare.hasFooter());
    }

    // Editing with the keyboard alone: typing over an amount, a flag chosen
    // with the arrow keys, a tick with the space bar, a date typed; columns
    // that are not editable take no keys; a text that is no amount is refused.
    void keyboardEditing()
    {
        GridHost h;
        QVERIFY(h.show());
        LineGrid &g = *h.grid;
        QSignalSpy edited(&g, &LineGrid::valueEdited);

        h.typeAt(0, "sum", [] {
            GridHost::type("12.5");
            GridHost::key(Qt::Key_Return);
        });
        QCOMPARE(g.money(0, "sum"), Money::fromFen(1250));
        QCOMPARE(g.footerText("sum"), QStringLiteral("2408"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.last().at(1).toInt(), g.columnOf("sum"));

        // Letters are dropped from an amount; three decimals are no amount.
        h.typeAt(0, "sum", [] {
            GridHost::type("1.x234");
            GridHost::key(Qt::Key_Return);
        });
        QCOMPARE(g.money(0, "sum"), Money::fromFen(1250));
        QCOMPARE(edited.count(), 1);

        h.typeAt(0, "flag", [] {
            GridHost::key(Qt::Key_F2);
            auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
            QVERIFY(box);
            QCOMPARE(box->count(), 3);
            QTest::keyClick(box, Qt::Key_Down); // none chosen yet: the first, "交付"
        });
        QCOMPARE(g.flag(0, "flag"), std::optional<int>(0));
        h.typeAt(0, "flag", [] {
            GridHost::key(Qt::Key_F2);
            GridHost::key(Qt::Key_Down);
        });
        QCOMPARE(g.flag(0, "flag"), std::optional<int>(1));
        QCOMPARE(g.text(0, "flag"), QStringLiteral("免除"));
        QCOMPARE(edited.count(), 3);

        h.typeAt(0, "print", [] { GridHost::key(Qt::Key_Space); });
        QVERIFY(g.checked(0, "print"));
        h.typeAt(0, "print", [] { GridHost::key(Qt::Key_Space); });
        QVERIFY(!g.checked(0, "print"));
        QCOMPARE(edited.count(), 5);

        h.typeAt(2, "day", [] {
            GridHost::key(Qt::Key_F2);
            auto *edit = qobject_cast<QDateEdit *>(QApplication::focusWidget());
            QVERIFY(edit);
            edit->setDate(QDate(2025, 2, 28));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(g.date(2, "day"), QDate(2025, 2, 28));
        QCOMPARE(g.text(2, "day"), QStringLiteral("2025-02-28"));

        h.typeAt(1, "item", [] {
            GridHost::type("Room 2");
            GridHost::key(Qt::Key_Return);
        });
        QCOMPARE(g.value(1, "item").toString(), QStringLiteral("Room 2"));
        QCOMPARE(edited.count(), 7);

        // The cycle fee is shown, never typed over.
        h.typeAt(0, "cycle", [] {
            GridHost::type("7");
            GridHost::key(Qt::Key_Return);
        });
        QCOMPARE(g.money(0, "cycle"), Money::fromFen(90000));
        QCOMPARE(edited.count(), 7);
    }

    // The print job takes the visible columns, titles first, the texts shown,
    // no footer; a list grid gives its table the same way.
    void printTables()
    {
        LineGrid g;
        g.setColumns(lineColumns());
        g.setRows(lineRows());
        g.titleClicked(g.columnOf("sum"));
        const ardvale::PrintTable t = g.printTable("打印单");
        QCOMPARE(t.name, QStringLiteral("打印单"));
        QCOMPARE(t.rows, 5);
        QCOMPARE(t.columns, 6);
        QStringList titles, first;
        for (int c = 0; c < t.columns; ++c) {
            titles << t.cell(0, c);
            first << t.cell(1, c);
        }
        QCOMPARE(titles, (QStringList{"项目", "金额", "状态", "日期", "周期费用", "打印"}));
        QCOMPARE(first, (QStringList{"伙食费", "-5", "交付", "", "", ""}));
        QCOMPARE(t.cell(4, 1), QStringLiteral("1500.50"));
        QCOMPARE(t.cell(4, 5), QStringLiteral("√"));

        const auto rows = ardvale::PrintTable::fromRows("基本信息", {{"a", "b"}, {"1", "2"}});
        QCOMPARE(rows.rows, 2);
        QCOMPARE(rows.columns, 2);
        QCOMPARE(rows.cell(1, 1), QStringLiteral("2"));

        TestProgramDir dir;
        ListGrid list;
        list.setColumns({{.field = "id", .title = "id", .visible = false},
                         {.field = "name", .title = "名称"},
                         {.field = "n", .title = "数", .format = [](const QVariant &v) { return v.toString() + "个"; }}});
        list.setStatement("select 1 as id, '甲' as name, 3 as n union all select 2, '乙', 4");
        const ardvale::PrintTable lt = listPrintTable(list, "名单");
        QCOMPARE(lt.rows, 3);
        QCOMPARE(lt.columns, 2);
        QCOMPARE(lt.cell(0, 0), QStringLiteral("名称"));
        QCOMPARE(lt.cell(2, 0), QStringLiteral("乙"));
        QCOMPARE(lt.cell(2, 1), QStringLiteral("4个"));
    }
};

ARDVALE_TEST_MAIN(TestLineGrid)
#include "test_linegrid.moc"
