// A grid's title row keeps its size hint between layout passes, and works it
// out again whenever what it shows changes: each step below is checked
// against Qt's own header over the same model.
#include "TestSupport.h"
#include "ui/TitleRow.h"
#include <QStandardItemModel>
#include <QTableView>
#include <functional>

namespace {

// Qt's header keeps its hint until a section is resized (not, say, when the
// sort indicator appears): a resize there and back makes it work it out anew.
QSize freshHint(QHeaderView *h)
{
    int shown = 0;
    while (shown < h->count() && h->isSectionHidden(shown))
        ++shown;
    if (shown < h->count()) {
        const int size = h->sectionSize(shown);
        h->resizeSection(shown, size + 1);
        h->resizeSection(shown, size);
    }
    return h->sizeHint();
}

struct Pair
{
    QStandardItemModel model{3, 4};
    QTableView ours, plain;
    TitleRow *titles = nullptr, *rows = nullptr;

    Pair()
    {
        for (int c = 0; c < 4; ++c)
            model.setHorizontalHeaderItem(c, new QStandardItem(QStringLiteral("列%1").arg(c)));
        // The tallest title, in a column one step hides.
        model.horizontalHeaderItem(2)->setText(QStringLiteral("一\n二\n三"));
        titles = new TitleRow(Qt::Horizontal, &ours);
        rows = new TitleRow(Qt::Vertical, &ours);
        ours.setHorizontalHeader(titles);
        ours.setVerticalHeader(rows);
        for (QTableView *v : {&ours, &plain}) {
            v->setModel(&model);
            v->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
            v->resize(500, 300);
            v->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&ours));
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
    }
    void both(const std::function<void(QTableView &)> &change)
    {
        change(ours);
        change(plain);
    }
};

} // namespace

class TestTitleRow : public QObject
{
    Q_OBJECT
private slots:
    void theHintFollowsWhatTheRowShows_data()
    {
        using Step = std::function<void(Pair &)>;
        QTest::addColumn<Step>("step");
        QTest::newRow("a title of four lines")
            << Step([](Pair &p) { p.model.horizontalHeaderItem(1)->setText(QStringLiteral("四\n行\n标\n题")); });
        QTest::newRow("the tallest title's column hidden")
            << Step([](Pair &p) { p.both([](QTableView &v) { v.setColumnHidden(2, true); }); });
        QTest::newRow("a larger font") << Step([](Pair &p) {
            p.both([](QTableView &v) {
                QFont f = v.horizontalHeader()->font();
                f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() * 2 : 30);
                v.horizontalHeader()->setFont(f);
                v.verticalHeader()->setFont(f);
            });
        });
        QTest::newRow("rows up to a four-digit number") << Step([](Pair &p) { p.model.setRowCount(1200); });
        QTest::newRow("every row removed") << Step([](Pair &p) { p.model.removeRows(0, p.model.rowCount()); });
        QTest::newRow("a column added with a taller title") << Step([](Pair &p) {
            p.model.setColumnCount(5);
            p.model.setHorizontalHeaderItem(4, new QStandardItem(QStringLiteral("第\n五\n列\n标\n题")));
        });
        QTest::newRow("the model reset to other titles") << Step([](Pair &p) {
            p.model.clear();
            p.model.setHorizontalHeaderLabels({QStringLiteral("甲"), QStringLiteral("乙")});
        });
        QTest::newRow("the sort indicator shown") << Step([](Pair &p) {
            p.both([](QTableView &v) {
                v.horizontalHeader()->setSortIndicatorShown(true);
                v.horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
            });
        });
    }
    void theHintFollowsWhatTheRowShows()
    {
        using Step = std::function<void(Pair &)>;
        QFETCH(Step, step);
        Pair p;
        // The hint kept through resizes of the stretched column.
        QCOMPARE(p.titles->sizeHint(), freshHint(p.plain.horizontalHeader()));
        p.both([](QTableView &v) { v.resize(700, 300); });
        QCOMPARE(p.titles->sizeHint(), freshHint(p.plain.horizontalHeader()));
        const QSize before = p.titles->sizeHint();
        const QSize rowsBefore = p.rows->sizeHint();
        step(p);
        QCoreApplication::processEvents();
        QCOMPARE(p.titles->sizeHint(), freshHint(p.plain.horizontalHeader()));
        QCOMPARE(p.rows->sizeHint(), freshHint(p.plain.verticalHeader()));
        // Each step changes one hint or the other: a step that changed
        // neither would show nothing about the cache.
        QVERIFY(p.titles->sizeHint() != before || p.rows->sizeHint() != rowsBefore);
        // The view lays its title row out by the hint.
        p.both([](QTableView &v) { v.resize(701, 300); });
        QCoreApplication::processEvents();
        QCOMPARE(p.ours.horizontalHeader()->height(), p.plain.horizontalHeader()->height());
    }
};

ARDVALE_TEST_MAIN(TestTitleRow)
#include "test_titlerow.moc"
