// The list grid's own reading of rows: values as the data module reads them,
// parameters, errors, the in-memory title sort against SQLite's "order by",
// the model's contract, and date conditions that SQLite's indexes serve.
#include "ListTestUtil.h"
#include "TestSupport.h"
#include "core/Database.h"
#include "ui/FooterStrip.h"
#include "ui/ListGrid.h"
#include "ui/ListGridStore.h"
#include "ui/SearchPanel.h"
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <cstring>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(FooterStrip::Span)

namespace {
// A table of mixed cells: NULLs, whole and real numbers that meet, texts
// that differ in case and trailing spaces, and a blob. The columns declare
// the three collations SQLite has.
void makeSortProbe()
{
    DM.execute(QStringLiteral("create table sort_probe(id integer primary key, mixed any, nc text collate nocase,"
                              " bin text, rt text collate rtrim)"));
    const QList<QVariant> mixed{QVariant(),
                                qlonglong(1),
                                1.0,
                                0.5,
                                QStringLiteral("a"),
                                QStringLiteral("B"),
                                qlonglong(-3),
                                QVariant(),
                                QByteArray("\x01\x02", 2),
                                qlonglong(9007199254740993LL), // 2^53+1: not a double
                                9007199254740992.0,
                                QStringLiteral("10"),
                                QStringLiteral("9"),
                                -0.0,
                                qlonglong(0),
                                QStringLiteral("张三"),
                                1e300,
                                qlonglong(1)};
    const QStringList texts{"b", "B", "a", "A", "ab", "Ab", "a ", "", "张", "Z", "z", "b", "10", "9", "aB", "_", "a", "B"};
    for (int i = 0; i < mixed.size(); ++i) {
        const QVariant t = (i % 5 == 3) ? QVariant() : QVariant(texts.at(i));
        DM.insert(QStringLiteral("insert into sort_probe(id,mixed,nc,bin,rt) values(:i,:m,:t,:t,:t)"),
                  {{":i", i + 1}, {":m", mixed.at(i)}, {":t", t}});
    }
}

QList<qlonglong> gridIds(const ListGrid &g)
{
    QList<qlonglong> ids;
    for (int r = 0; r < g.rowCount(); ++r)
        ids << g.value(r, QStringLiteral("id")).toLongLong();
    return ids;
}

QList<qlonglong> sqlIds(const QString &sql, const SqlParams &params = {})
{
    QList<qlonglong> ids;
    for (const QSqlRecord &r : DM.rows(sql, params))
        ids << r.value(0).toLongLong();
    return ids;
}
}

class TestListGrid : public QObject
{
    Q_OBJECT
private slots:
    // Each column sorted both ways gives the rows of SQLite's own order by;
    // rows that tie keep the statement's order (by id here), both ways.
    void titleSortMatchesSqlite_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("mixed types") << "mixed";
        QTest::newRow("nocase column") << "nc";
        QTest::newRow("binary column") << "bin";
        QTest::newRow("rtrim column") << "rt";
        QTest::newRow("nocase column under another name") << "alias";
        QTest::newRow("computed text (binary)") << "expr";
        QTest::newRow("whole numbers only") << "id";
    }
    void titleSortMatchesSqlite()
    {
        QFETCH(QString, field);
        TestProgramDir dir;
        makeSortProbe();
        const QString base = QStringLiteral(
            "select p.id, p.mixed, p.nc, p.bin, p.rt, p.nc as alias, p.nc||'' as expr from sort_probe p order by p.id");
        ListGrid g;
        g.setColumns({listColumn("id", u"编号"), listColumn("mixed", u"混合"), listColumn("nc", u"甲"),
                      listColumn("bin", u"乙"), listColumn("rt", u"丙"), listColumn("alias", u"丁"),
                      listColumn("expr", u"戊")});
        g.setStatement(base);
        const int col = g.columnOf(field);
        QVERIFY(col >= 0);
        int statements = 0;
        DM.setStatementHook([&](const QString &) { ++statements; });
        g.titleClicked(col);
        g.titleClicked(col);
        g.titleClicked(col);
        DM.setStatementHook({});
        // Sorting ran no statement.
        QCOMPARE(statements, 0);
        QVERIFY(g.sortAscending());
        QCOMPARE(gridIds(g), sqlIds(QStringLiteral("select id from (%1) order by %2, id").arg(base, field)));
        g.titleClicked(col);
        QVERIFY(!g.sortAscending());
        QCOMPARE(gridIds(g), sqlIds(QStringLiteral("select id from (%1) order by %2 desc, id").arg(base, field)));
        // A refresh reads the rows again and keeps the order.
        g.reload();
        QCOMPARE(gridIds(g), sqlIds(QStringLiteral("select id from (%1) order by %2 desc, id").arg(base, field)));
    }

    // Cells reach windows as the data module's queries give them.
    void valuesAndTextsAsTheDataModuleReadsThem()
    {
        TestProgramDir dir;
        makeSortProbe();
        const QString sql = QStringLiteral("select id, mixed, nc from sort_probe order by id");
        ListGrid g;
        g.setColumns({listColumn("id", u"编号"), listColumn("mixed", u"混合"), listColumn("NC", u"甲"),
                      listColumn("missing", u"无")});
        g.setStatement(sql);
        const QList<QSqlRecord> rows = DM.rows(sql);
        QCOMPARE(g.rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 3; ++c) {
                const QVariant want = rows[r].value(c);
                const QVariant got = g.value(r, c);
                QCOMPARE(got.typeId(), want.typeId());
                QCOMPARE(got.isNull(), want.isNull());
                QCOMPARE(got, want);
                QCOMPARE(g.text(r, c), want.toString());
            }
            QVERIFY(g.value(r, 3).isNull());
            QCOMPARE(g.text(r, 3), QString());
        }
        // The same field twice, and "table.field", find their column.
        ListGrid h;
        h.setColumns({listColumn("id", u"编号"), listColumn("sort_probe.nc", u"甲"), listColumn("id", u"又")});
        h.setStatement(QStringLiteral("select sort_probe.id, sort_probe.nc from sort_probe order by id"));
        QCOMPARE(h.value(1, 1).toString(), QStringLiteral("B"));
        QCOMPARE(h.value(1, 2).toLongLong(), 2);
    }

    // A statement of many rows outgrows the heap and then its first mappings
    // several times over: every cell must still read back as SQLite gave it,
    // after a reload into the same memory, after a smaller statement and a
    // bigger one again, and in a title sort.
    void bigListsKeepEveryCell()
    {
        TestProgramDir dir;
        const QString many = QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<:n) "
            "select i as id, '名' || i || substr('xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx', 1, i % 31) as name, "
            "case when i % 7 = 0 then null else i * 0.25 end as amount from n");
        ListGrid g;
        g.setColumns({listColumn("id", u"编号"), listColumn("name", u"名称"), listColumn("amount", u"金额")});
        auto expectRows = [&g](int n) {
            QCOMPARE(g.rowCount(), n);
            // Rows around each power of two (where the columns grow) and the last ones.
            QList<int> probe{0, 1, n - 2, n - 1};
            for (int p = 64; p < n; p *= 2)
                probe << p - 1 << p << p + 1;
            for (int r : probe) {
                if (r < 0 || r >= n)
                    continue;
                const qlonglong i = r + 1;
                QCOMPARE(g.value(r, 0).toLongLong(), i);
                QCOMPARE(g.text(r, 1), QStringLiteral("名%1").arg(i) + QString(int(i % 31), QLatin1Char('x')));
                if (i % 7 == 0)
                    QVERIFY(g.value(r, 2).isNull());
                else
                    QCOMPARE(g.value(r, 2).toDouble(), double(i) * 0.25);
            }
        };
        g.setStatement(many, {{":n", 400000}});
        expectRows(400000);
        g.reload();
        expectRows(400000);
        g.setStatement(many, {{":n", 1000}});
        expectRows(1000);
        g.setStatement(many, {{":n", 700000}});
        expectRows(700000);
        g.titleClicked(0);
        g.titleClicked(0); // descending
        QCOMPARE(g.value(0, 0).toLongLong(), 700000);
        QCOMPARE(g.text(699999, 1), QStringLiteral("名1x"));
        QCOMPARE(g.footerText(0), QString());
    }

    // The pages of a released list are kept for the next one, with a reserve
    // written while the login waits: the next list reads only its own cells,
    // never what the pages held before, and what is kept stays under its cap.
    void nextListsReadTheirOwnCellsFromKeptPages()
    {
        TestProgramDir dir;
        listgrid::pages::prepare(4, size_t(512) << 10);
        listgrid::pages::waitPrepared();
        QVERIFY(listgrid::pages::keptBytes() >= size_t(4) * (512 << 10));
        const QString sql = QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<:n) "
            "select i * :k as id, 't' || (i * :k % 1000003) as name, i * :k * 0.5 as half from n");
        for (int k : {3, 5, 2}) {
            const int n = 300000 - k * 20000;
            auto g = std::make_unique<ListGrid>();
            g->setColumns({listColumn("id", u"编号"), listColumn("name", u"名称"), listColumn("half", u"半")});
            g->setStatement(sql, {{":n", n}, {":k", k}});
            QCOMPARE(g->rowCount(), n);
            for (int r = 0; r < n; ++r) {
                const qlonglong v = qlonglong(r + 1) * k;
                if (g->value(r, 0).toLongLong() != v || g->text(r, 1) != QStringLiteral("t%1").arg(v % 1000003) ||
                    g->value(r, 2).toDouble() != double(v) * 0.5)
                    QFAIL(qPrintable(QStringLiteral("list %1, row %2: %3 %4 %5")
                                         .arg(k)
                                         .arg(r)
                                         .arg(g->value(r, 0).toString(), g->text(r, 1), g->value(r, 2).toString())));
            }
        }
        QVERIFY(listgrid::pages::keptBytes() > 0);
        {
            // Twenty released columns of 4 MB: no more than the cap is kept.
            std::vector<listgrid::PodArray<qint64>> columns(20);
            for (auto &c : columns)
                for (qint64 i = 0; i < 500000; ++i)
                    c.push(i);
        }
        QVERIFY(listgrid::pages::keptBytes() <= listgrid::pages::kKeptCap);
    }

    // Grids share the laid-out texts of their font. Grids in many other fonts
    // (the table of fonts growing meanwhile) leave the first grid's texts as
    // they were: it paints the same cells after them as before.
    void gridsInOtherFontsLeaveAGridsTextsWhole()
    {
        TestProgramDir dir;
        const QString sql = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<12) "
                                           "select i as id, '老人'||i as name from n");
        auto open = [&](ListGrid &g, int pointSize) {
            QFont f = g.font();
            f.setPointSize(pointSize);
            g.setFont(f);
            g.setColumns({listColumn("id", u"编号", 60), listColumn("name", u"姓名", 120)});
            g.setStatement(sql);
            g.resize(260, 300);
            return g.view()->viewport()->grab().toImage();
        };
        ListGrid first;
        const QImage before = open(first, 10);
        // Enough fonts for a hash table of them to have grown more than once.
        for (int pointSize = 6; pointSize < 140; ++pointSize) {
            ListGrid other;
            QVERIFY(!open(other, pointSize).isNull());
        }
        QCOMPARE(first.view()->viewport()->grab().toImage(), before);
    }

    // Repeated short texts are kept once, and a column whose first texts do
    // not repeat stops looking for repeats: either way every cell reads back
    // as the statement gave it, the repeats that come late included.
    void repeatedTextsReadBackWhetherKeptOnceOrNot()
    {
        TestProgramDir dir;
        ListGrid g;
        g.setColumns({listColumn("late", u"后重复"), listColumn("early", u"先重复"), listColumn("mixed", u"混合")});
        g.setStatement(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<20000) "
            "select case when i<=6000 then 'u'||i else 'r'||(i%7) end as late, '项目'||(i%3) as early, "
            "case when i%2=0 then 'a' else '乙'||(i%50) end as mixed from n"));
        QCOMPARE(g.rowCount(), 20000);
        for (int r = 0; r < 20000; ++r) {
            const int i = r + 1;
            const QString late = i <= 6000 ? QStringLiteral("u%1").arg(i) : QStringLiteral("r%1").arg(i % 7);
            const QString early = QStringLiteral("项目%1").arg(i % 3);
            const QString mixed = i % 2 == 0 ? QStringLiteral("a") : QStringLiteral("乙%1").arg(i % 50);
            if (g.text(r, 0) != late || g.text(r, 1) != early || g.text(r, 2) != mixed)
                QFAIL(qPrintable(QStringLiteral("row %1: %2 %3 %4").arg(r).arg(g.text(r, 0), g.text(r, 1), g.text(r, 2))));
        }
    }

    // Kept pages go out in the size asked for: a larger kept mapping is split
    // and its rest stays kept; asked for less than it has at least, a kept
    // mapping smaller than the most asked for is taken whole. Nothing is lost
    // or handed out twice on the way.
    void keptPagesAreSplitToTheSizeAskedFor()
    {
        using namespace listgrid::pages;
        // Set aside whatever earlier lists left, so the figures below are this test's.
        std::vector<std::pair<void *, size_t>> before;
        for (size_t got = 0; void *p = take(1, kKeptCap, &got);)
            before.emplace_back(p, got);
        QCOMPARE(keptBytes(), size_t(0));

        void *map = mapHuge(kHuge);
        QVERIFY(map != MAP_FAILED);
        give(map, kHuge);
        size_t got = 0;
        char *first = static_cast<char *>(take(256 << 10, 256 << 10, &got));
        QCOMPARE(static_cast<void *>(first), map);
        QCOMPARE(got, size_t(256 << 10));
        QCOMPARE(keptBytes(), kHuge - (256 << 10));
        QVERIFY(!take(kHuge, kHuge, &got));
        char *rest = static_cast<char *>(take(1 << 20, kHuge, &got));
        QCOMPARE(rest, first + (256 << 10));
        QCOMPARE(got, kHuge - (256 << 10));
        QCOMPARE(keptBytes(), size_t(0));
        // Both pieces are usable memory of their own.
        std::memset(first, 1, 256 << 10);
        std::memset(rest, 2, kHuge - (256 << 10));
        QCOMPARE(int(first[(256 << 10) - 1]), 1);
        QCOMPARE(int(rest[0]), 2);
        give(first, 256 << 10);
        give(rest, kHuge - (256 << 10));
        QCOMPARE(keptBytes(), kHuge);
        for (const auto &[p, bytes] : before)
            give(p, bytes);
    }

    // A footer text too long for its column (the count of twenty thousand
    // residents under a narrow column) is drawn across the empty cells after
    // it, as many as it needs, never over a cell with a text of its own.
    void footerTextsSpillIntoEmptyCellsAfterThem_data()
    {
        using Span = FooterStrip::Span;
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<QList<int>>("widths"); // in characters a column holds
        QTest::addColumn<QList<Span>>("expected");
        QTest::newRow("every text fits") << QStringList{"合计", "12", "", "300"} << QList<int>{} << QList<int>{4, 4, 4, 4}
                                         << QList<Span>{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
        QTest::newRow("a count spills into one empty cell")
            << QStringList{"合计(人)：", "20000", "", "", "x"} << QList<int>{} << QList<int>{6, 3, 3, 3, 3}
            << QList<Span>{{0, 0}, {1, 2}, {3, 3}, {4, 4}};
        QTest::newRow("a count takes two empty cells") << QStringList{"1234567", "", "", ""} << QList<int>{}
                                                       << QList<int>{3, 2, 3, 9} << QList<Span>{{0, 2}, {3, 3}};
        QTest::newRow("never over a text of its own") << QStringList{"20000", "合计"} << QList<int>{} << QList<int>{3, 9}
                                                      << QList<Span>{{0, 0}, {1, 1}};
        QTest::newRow("past a hidden column") << QStringList{"20000", "", ""} << QList<int>{1} << QList<int>{3, 9, 3}
                                              << QList<Span>{{0, 2}};
        QTest::newRow("no room anywhere: its own cells, cut short")
            << QStringList{"123456789", "", ""} << QList<int>{} << QList<int>{2, 2, 2} << QList<Span>{{0, 2}};
        QTest::newRow("a hidden first column") << QStringList{"x", "y"} << QList<int>{0} << QList<int>{1, 1}
                                               << QList<Span>{{1, 1}};
    }
    void footerTextsSpillIntoEmptyCellsAfterThem()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, hidden);
        QFETCH(QList<int>, widths);
        QFETCH(QList<FooterStrip::Span>, expected);
        const auto isHidden = [&](int c) { return hidden.contains(c); };
        const auto fits = [&](int first, int last) {
            int room = 0;
            for (int c = first; c <= last; ++c)
                room += isHidden(c) ? 0 : widths.at(c);
            return int(texts.at(first).size()) <= room;
        };
        QCOMPARE(FooterStrip::spans(texts, isHidden, fits), expected);
    }

    // A column that moves into kept huge pages grows on from there by moving
    // those pages, not copying them, into a larger place of its own, with
    // pages written ahead of it meanwhile: every value must survive each
    // move, from a piece split off a kept mapping into a fresh one.
    void aColumnGrowsOnFromKeptHugePages()
    {
        using namespace listgrid::pages;
        std::vector<std::pair<void *, size_t>> before;
        for (size_t got = 0; void *p = take(1, kKeptCap, &got);)
            before.emplace_back(p, got);
        void *map = mapHuge(6 * kHuge);
        QVERIFY(map != MAP_FAILED);
        give(map, 6 * kHuge);

        listgrid::PodArray<qint32> a;
        const qint32 n = qint32(40 * kHuge / sizeof(qint32)); // 80 MB: beyond every kept piece
        bool tookKept = false;
        for (qint32 i = 0; i < n; ++i) {
            a.push(i ^ 0x5a5a5a5a);
            if (a.data() == map)
                tookKept = true;
        }
        QVERIFY2(tookKept, "the column never took the kept pages");
        QVERIFY(a.data() != map);
        qint32 wrong = 0;
        for (qint32 i = 0; i < n; ++i)
            wrong += a[size_t(i)] != (i ^ 0x5a5a5a5a);
        QCOMPARE(wrong, 0);
        a.shrink();
        QCOMPARE(a.size(), size_t(n));
        QCOMPARE(a[size_t(n - 1)], (n - 1) ^ 0x5a5a5a5a);
        a.clear();
        for (size_t got = 0; void *p = take(1, kKeptCap, &got);)
            ::munmap(p, got);
        for (const auto &[p, bytes] : before)
            give(p, bytes);
    }

    // A column keeps small values in 32 bits and one type for all its cells
    // until a cell needs more: a number beyond 32 bits, a double, or a second
    // type arriving late must leave every earlier cell as SQLite gave it, and
    // the title sort must still order the rows as SQLite does.
    void columnsGrowWhenALateCellNeedsMore_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("a number beyond 32 bits, after negatives") << "big";
        QTest::newRow("the smallest 32-bit number and one below it") << "edge";
        QTest::newRow("a double after whole numbers") << "real";
        QTest::newRow("a text after whole numbers") << "late_text";
        QTest::newRow("NULLs first, then numbers") << "nulls_first";
        QTest::newRow("whole numbers within 32 bits") << "small";
        // Texts that repeat are kept once: each cell must still read its own.
        QTest::newRow("repeated texts, the empty one among them") << "repeats";
        QTest::newRow("repeated texts around the longest kept once") << "long_repeats";
        QTest::newRow("blobs and texts of the same bytes") << "blob_or_text";
    }
    void columnsGrowWhenALateCellNeedsMore()
    {
        QFETCH(QString, field);
        TestProgramDir dir;
        const QString sql = QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<5000) "
            "select i as id, "
            "case when i = 4000 then 1099511627776 else 2500 - i end as big, "
            "case when i = 3000 then -2147483649 when i % 2 then -2147483648 else 2147483647 end as edge, "
            "case when i = 2000 then 0.5 else i % 17 end as real, "
            "case when i = 3500 then 'zz' else i % 13 end as late_text, "
            "case when i <= 1000 then null else i * 3 end as nulls_first, "
            "(i * 7919) % 1000 - 500 as small, "
            "case when i % 9 = 0 then '' else '项' || (i * 37 % 300) end as repeats, "
            "substr('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnop', 1, 58 + i % 12) "
            "|| (i % 3) as long_repeats, "
            "case when i % 2 then cast('同' || (i % 7) as blob) else '同' || (i % 7) end as blob_or_text from n");
        ListGrid g;
        g.setColumns({listColumn("id", u"编号"), listColumn(field.toLatin1().constData(), u"值")});
        g.setStatement(sql);
        const QList<QSqlRecord> rows = DM.rows(sql);
        QCOMPARE(g.rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            const QVariant want = rows[r].value(field);
            const QVariant got = g.value(r, 1);
            if (got != want || got.typeId() != want.typeId())
                QFAIL(qPrintable(QStringLiteral("row %1: %2 instead of %3").arg(r).arg(got.toString(), want.toString())));
        }
        g.titleClicked(1);
        QCOMPARE(gridIds(g), sqlIds(QStringLiteral("select id from (%1) order by %2, id").arg(sql, field)));
        g.titleClicked(1);
        QCOMPARE(gridIds(g), sqlIds(QStringLiteral("select id from (%1) order by %2 desc, id").arg(sql, field)));
    }

    // Parameters bind as the data module binds them.
    void parametersBindAsTheDataModuleDoes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("int") << QVariant(7);
        QTest::newRow("long long") << QVariant(qlonglong(1) << 40);
        QTest::newRow("double") << QVariant(2.5);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("text") << QVariant(QStringLiteral("张三"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("null text is empty text") << QVariant(QString());
        QTest::newRow("no value is NULL") << QVariant();
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29));
        QTest::newRow("moment") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 5, 9, 12)));
    }
    void parametersBindAsTheDataModuleDoes()
    {
        QFETCH(QVariant, value);
        TestProgramDir dir;
        const QString sql = QStringLiteral("select :v as v, typeof(:v) as t, :unset as u");
        const SqlParams params{{":v", value}, {":notInTheStatement", 1}};
        ListGrid g;
        g.setColumns({listColumn("v", u"值"), listColumn("t", u"类型"), listColumn("u", u"空")});
        g.setStatement(sql, params);
        const QList<QSqlRecord> want = DM.rows(QStringLiteral("select :v as v, typeof(:v) as t, null as u"), {{":v", value}});
        QCOMPARE(g.rowCount(), 1);
        QCOMPARE(g.value(0, 1).toString(), want[0].value(1).toString());
        QCOMPARE(g.value(0, 0), want[0].value(0));
        QVERIFY(g.value(0, 2).isNull());
    }

    // An engine error is a DbError with the engine's text. Before any row is
    // read the grid keeps its rows; an error in the middle of the rows leaves
    // it empty, with its old statement, which a refresh brings back.
    void enginesErrorsAreDbErrors()
    {
        TestProgramDir dir;
        makeSortProbe();
        ListGrid g;
        g.setColumns({{.field = "id", .title = "编号", .footer = {FooterKind::Count}}, listColumn("x", u"值")});
        const QString good = QStringLiteral("select id, id as x from sort_probe order by id");
        g.setStatement(good);
        QCOMPARE(g.rowCount(), 18);

        try {
            g.setStatement(QStringLiteral("select id, no_such_field as x from sort_probe"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("no such column")), qPrintable(e.text()));
        }
        QCOMPARE(g.rowCount(), 18);
        QVERIFY_THROWS_EXCEPTION(DbError, g.setStatement(QStringLiteral("select 1 as id; select 2 as id")));
        QCOMPARE(g.rowCount(), 18);

        // The data module's statement hook sees the grid's statements too.
        DM.setStatementHook([](const QString &sql) {
            if (sql.contains(QStringLiteral("sort_probe")))
                throw DbError(QStringLiteral("injected"));
        });
        QVERIFY_THROWS_EXCEPTION(DbError, g.reload());
        DM.setStatementHook({});
        QCOMPARE(g.rowCount(), 18);
        QCOMPARE(g.statement(), good);

        // abs() of the smallest integer overflows at the fourth row.
        try {
            g.setStatement(QStringLiteral("select id, case when id>3 then abs(-9223372036854775807-1) else id end as x "
                                          "from sort_probe order by id"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("integer overflow")), qPrintable(e.text()));
        }
        QCOMPARE(g.rowCount(), 0);
        QCOMPARE(g.footerText(0), QStringLiteral("0"));
        QCOMPARE(g.statement(), good);
        g.reload();
        QCOMPARE(g.rowCount(), 18);
        QCOMPARE(g.footerText(0), QStringLiteral("18"));
    }

    // The model keeps Qt's item-model contract through loads, sorts, pick
    // lists, new columns and failed loads.
    void modelKeepsTheItemModelContract()
    {
        TestProgramDir dir;
        makeSortProbe();
        ListGrid g;
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        g.setColumns({listColumn("id", u"编号"), listColumn("mixed", u"混合"), listColumn("nc", u"甲|乙")});
        g.setStatement(QStringLiteral("select * from sort_probe"));
        g.setPickList(QStringLiteral("nc"), {{QStringLiteral("a"), QStringLiteral("甲")}});
        g.titleClicked(1);
        g.titleClicked(1);
        g.setCurrentRow(3);
        g.reload();
        QVERIFY_THROWS_EXCEPTION(DbError, g.setStatement(QStringLiteral("select * from nowhere")));
        QVERIFY_THROWS_EXCEPTION(DbError, g.setStatement(QStringLiteral(
                                              "select id, case when id>3 then abs(-9223372036854775807-1) end as mixed "
                                              "from sort_probe order by id")));
        g.setStatement(QStringLiteral("select * from sort_probe where id<0"));
        g.setColumns({listColumn("bin", u"乙")});
        g.setStatement(QStringLiteral("select * from sort_probe"));
        QCOMPARE(g.model()->rowCount(), 18);
        QCOMPARE(g.model()->index(2, 0).data().toString(), QStringLiteral("a"));
    }

    // What a user sees of each cell: the selection over the row's colour,
    // shaded even records or a window's own colour rule, a remark with line
    // breaks on one line, a text too long for its column cut inside it, and
    // numbers against the right edge.
    void cellsShowColoursAndTextsOnOneLine()
    {
        TestProgramDir dir;
        DM.execute(QStringLiteral("create table paint_probe(id integer primary key, memo text, price real)"));
        const QString longText = QString(QStringLiteral("护理费用说明")).repeated(40);
        const QStringList memos{QStringLiteral("第一行\n第二行"), longText, QString(), QStringLiteral("甲")};
        for (int i = 0; i < memos.size(); ++i)
            DM.insert(QStringLiteral("insert into paint_probe(id,memo,price) values(:i,:m,:p)"),
                      {{":i", i + 1}, {":m", memos.at(i).isEmpty() ? QVariant() : QVariant(memos.at(i))}, {":p", 12.5}});
        ListGrid g;
        g.setColumns({listColumn("id", u"编号", 40), listColumn("memo", u"说明", 220),
                      {.field = "price", .title = "金额", .width = 90, .align = Qt::AlignRight | Qt::AlignVCenter}});
        g.setStatement(QStringLiteral("select * from paint_probe order by id"));
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setCurrentRow(0);

        QTableView *v = g.view();
        const QPalette pal = v->palette();
        const QColor base = pal.color(QPalette::Base);
        auto grab = [&] { return v->viewport()->grab().toImage(); };
        auto cell = [&](int row, int col) { return v->visualRect(g.model()->index(row, col)); };
        // A cell's colour where no text is drawn: its lower right corner, inside the grid lines.
        auto background = [&](const QImage &img, int row, int col) {
            const QRect r = cell(row, col);
            return img.pixelColor(r.right() - 2, r.bottom() - 1);
        };
        // The columns of a cell's rectangle holding pixels far from its background.
        auto inked = [&](const QImage &img, int row, int col) {
            const QRect r = cell(row, col);
            const QColor bg = background(img, row, col);
            int first = -1, last = -1;
            for (int x = r.left(); x < r.right() - 1; ++x)
                for (int y = r.top() + 1; y < r.bottom(); ++y) {
                    const QColor c = img.pixelColor(x, y);
                    if (std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) + std::abs(c.blue() - bg.blue()) > 200) {
                        if (first < 0)
                            first = x;
                        last = x;
                        break;
                    }
                }
            return qMakePair(first, last);
        };

        QImage img = grab();
        const QColor selected = background(img, 0, 1);
        QVERIFY2(selected == pal.color(QPalette::Active, QPalette::Highlight) ||
                     selected == pal.color(QPalette::Inactive, QPalette::Highlight),
                 qPrintable(selected.name()));
        QCOMPARE(background(img, 1, 1), evenRecordColour());
        QCOMPARE(background(img, 2, 1), base);
        QCOMPARE(background(img, 3, 1), evenRecordColour());

        // Both lines of the remark, side by side on the row's one line.
        const QFontMetrics fm(v->font());
        const auto remark = inked(img, 0, 1);
        QVERIFY(remark.first >= cell(0, 1).left());
        QVERIFY2(remark.second - remark.first > fm.horizontalAdvance(QStringLiteral("第一行 第二")),
                 qPrintable(QStringLiteral("%1..%2").arg(remark.first).arg(remark.second)));
        // The long text stops inside its own cell; the price stands at the right edge.
        const auto cut = inked(img, 1, 1);
        QVERIFY(cut.first >= 0);
        QVERIFY(cut.second < cell(1, 1).right() - 1);
        QCOMPARE(inked(img, 2, 1).first, -1); // NULL: nothing drawn
        const auto price = inked(img, 1, 2);
        QVERIFY(price.first > cell(1, 2).center().x());
        QVERIFY(price.second >= cell(1, 2).right() - 8);

        // A window's rule colours rows by their values instead of shading even records.
        g.setRowColourRule([&g](int row) -> std::optional<QColor> {
            if (g.value(row, QStringLiteral("memo")).isNull())
                return QColor(Qt::red);
            return std::nullopt;
        });
        img = grab();
        QCOMPARE(background(img, 2, 1), QColor(Qt::red));
        QCOMPARE(background(img, 1, 1), base);
        // The selection follows the keys, and the row it left shows its own colour again.
        g.setCurrentRow(2);
        img = grab();
        QVERIFY(background(img, 2, 1) != QColor(Qt::red));
        QCOMPARE(background(img, 0, 1), base);
    }

    // The half-open range on the stored text takes exactly the rows date()
    // took, and SQLite answers it from the index.
    void dateRangesUseTheIndex_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("one day") << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("month") << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("year end") << QDate(2024, 12, 31) << QDate(2025, 1, 1);
        QTest::newRow("reversed") << QDate(2024, 3, 1) << QDate(2024, 2, 1);
        QTest::newRow("last day there is") << QDate(9999, 12, 31) << QDate(9999, 12, 31);
    }
    void dateRangesUseTheIndex()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        TestProgramDir dir;
        const QStringList moments{"2024-02-28 23:59:59.999", "2024-02-29", "2024-02-29 00:00:00.000",
                                  "2024-02-29 23:59:59.999", "2024-03-01 00:00:00.000", "2024-02-01 08:00:00",
                                  "2024-12-31 23:59:59.999", "2025-01-01 00:00:00.000", "2025-01-02 00:00:00.000",
                                  "9999-12-31 23:59:59.999", "9999-12-31"};
        DM.execute(QStringLiteral("delete from sys_op_log"));
        for (const QString &m : moments)
            DM.insert(QStringLiteral("insert into sys_op_log(input_id,input_name,op_menu,content,input_date) "
                                     "values(1,'a','m',:c,:d)"),
                      {{":c", m}, {":d", m}});
        SqlFilter f(QStringLiteral("select id from sys_op_log"));
        f.addDateRange(QStringLiteral("input_date"), from, to);
        const QList<qlonglong> got = sqlIds(f.sql() + QStringLiteral(" order by id"), f.params());
        const QList<qlonglong> want = sqlIds(
            QStringLiteral("select id from sys_op_log where date(input_date)>=:a and date(input_date)<=:b order by id"),
            {{":a", from.toString(QStringLiteral("yyyy-MM-dd"))}, {":b", to.toString(QStringLiteral("yyyy-MM-dd"))}});
        QCOMPARE(got, want);
        QString plan;
        for (const QSqlRecord &r : DM.rows(QStringLiteral("explain query plan ") + f.sql(), f.params()))
            plan += r.value(3).toString() + QLatin1Char('\n');
        QVERIFY2(plan.contains(QStringLiteral("INDEX sys_op_log_date")), qPrintable(plan));
    }

    // Every date condition a list searches with is served by an index.
    void everyDateSearchedTableHasItsIndex()
    {
        TestProgramDir dir;
        // The operator log's "today" and its search by date range; the
        // resident list's search by admission day.
        const QList<QPair<QString, QString>> searches{
            {QStringLiteral("sys_op_log"), QStringLiteral("input_date")},
            {QStringLiteral("elder_base_info"), QStringLiteral("in_date")},
        };
        for (const auto &[table, column] : searches) {
            SqlFilter f(QStringLiteral("select * from ") + table);
            f.addDateRange(column, QDate(2024, 1, 1), QDate(2024, 1, 31));
            QString plan;
            for (const QSqlRecord &r : DM.rows(QStringLiteral("explain query plan ") + f.sql(), f.params()))
                plan += r.value(3).toString();
            QVERIFY2(plan.contains(QStringLiteral("INDEX")), qPrintable(table + QLatin1Char(' ') + plan));
        }
    }
};

ARDVALE_TEST_MAIN(TestListGrid)
#include "test_listgrid.moc"
