/*
 * Checks the string grid in two ways: by reading back stored cell text, and by rendering the
 * widget to an image and testing single pixels. The storage tests cover the formatting applied on
 * writing, the header lists and the fixed cells. The paint tests start from one shared shape with
 * known cell sizes and distinct line colours, so that CellRect leads to pixels with a predictable
 * colour. The grid's own methods take column before row, while the Qt model and the paint hooks
 * take row before column.
 */
#include "CvGrids.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace qvprint;

class TestCvGrid : public QObject {
    Q_OBJECT

    // A 6 x 12 grid of 40 x 20 cells, one fixed row and column.
    static void shape(TCvStringGrid &g)
    {
        // Larger than the 240 x 240 that 6 columns of 40 and 12 rows of 20 need, so the cells
        // under test are in view without scrolling.
        g.resize(400, 400);
        g.SetColCount(6);
        g.SetRowCount(12);
        g.SetDefaultColWidth(40);
        g.SetDefaultRowHeight(20);
        g.SetLineColor(QColor(0, 128, 0));
        g.SetBottomLineColor(QColor(0, 0, 255));
    }

    // CellRect counts from the viewport, but grab() renders the whole widget with its frame, so
    // the point is mapped before the image is read.
    static QRgb pixelAt(TCvStringGrid &g, const QImage &img, QPoint viewportPoint)
    {
        return img.pixel(g.viewport()->mapTo(&g, viewportPoint));
    }

private slots:
    void colPropertyFormatsStoredValues_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        // An entry of digits is the number of decimals to keep.
        QTest::newRow("2 decimals") << "2" << "7.5" << "7.50";
        // Text that is no number is stored as zero in the column's format.
        QTest::newRow("2 decimals, not a number") << "2" << "abc" << "0.00";
        QTest::newRow("2 decimals, rounding half up") << "2" << "2.345" << "2.35";
        QTest::newRow("whole number") << "0" << "3.6" << "4";
        // 2.5 is exact in binary, so this row tells rounding half up (3) from rounding half to
        // even (2).
        QTest::newRow("whole number, half") << "0" << "2.5" << "3";
        // Rounded to one decimal this is a negative zero; the sign must go, giving "0.0" and not
        // "-0.0".
        QTest::newRow("negative rounds to zero") << "1" << "-0.04" << "0.0";
        QTest::newRow("N, not a number") << "N" << "abc" << "0";
        QTest::newRow("N keeps 3.25") << "N" << "3.25" << "3.25";
        QTest::newRow("n, large") << "n" << "1e20" << "1E20";
        // The 17 zeros and digits past the first place lie beyond 15 significant digits, so plain
        // 0.1 remains.
        QTest::newRow("N, 15 digits") << "N" << "0.1000000000000000055" << "0.1";
        QTest::newRow("other entry") << "x" << "7.5" << "7.5";
        // A negative count is no format, and the text stays as typed.
        QTest::newRow("negative entry") << "-1" << "7.5" << "7.5";
        // An empty cell stays empty and is not turned into "0.00", unlike the "abc" above.
        QTest::newRow("empty value") << "2" << "" << "";
    }
    void colPropertyFormatsStoredValues()
    {
        QFETCH(QString, entry);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        TCvStringGrid g;
        // The list is indexed by column from 0, so the third entry belongs to column 2.
        g.SetColProperty({QString(), QString(), entry});
        // By the program, by the row and column lists, and by the in-place editor.
        g.SetCells(2, 1, value);
        QCOMPARE(g.Cells(2, 1), stored);
        // Writes row 2, its third text landing in column 2.
        g.SetRows(2, {QString(), QString(), value});
        QCOMPARE(g.Cells(2, 2), stored);
        // Writes column 2, its fourth text landing in row 3.
        g.SetCols(2, {QString(), QString(), QString(), value});
        QCOMPARE(g.Cells(2, 3), stored);
        QLineEdit editor;
        editor.setText(value);
        // The model index is row 4, column 2, the cell read back below as Cells(2, 4).
        g.itemDelegate()->setModelData(&editor, g.model(), g.model()->index(4, 2));
        QCOMPARE(g.Cells(2, 4), stored);
    }

    void fixedCellsAndColumnsWithoutEntryStoreUnchanged()
    {
        TCvStringGrid g;
        // Entries for columns 0 and 1. Column 0 is fixed, so only column 1 formats, and only below
        // the fixed row.
        g.SetColProperty({QStringLiteral("2"), QStringLiteral("2")});
        g.SetCells(1, 0, QStringLiteral("7.5")); // fixed row
        g.SetCells(0, 3, QStringLiteral("7.5")); // fixed column
        g.SetCells(3, 3, QStringLiteral("7.5")); // no entry
        QCOMPARE(g.Cells(1, 0), QStringLiteral("7.5"));
        QCOMPARE(g.Cells(0, 3), QStringLiteral("7.5"));
        QCOMPARE(g.Cells(3, 3), QStringLiteral("7.5"));
        // The counterpart to the three above: an ordinary cell in a column with an entry does
        // change.
        g.SetCells(1, 3, QStringLiteral("7.5"));
        QCOMPARE(g.Cells(1, 3), QStringLiteral("7.50"));
        // A later format list does not reformat what is stored.
        g.SetColProperty({QString(), QStringLiteral("0")});
        // Formatting happens when a cell is written, so "7.50" stays although the new entry asks
        // for a whole number.
        QCOMPARE(g.Cells(1, 3), QStringLiteral("7.50"));
        // The editor offers no fixed cell.
        QWidget parent;
        // Row 0, column 1 lies in the fixed row. A null editor is how a Qt delegate refuses
        // editing.
        QVERIFY(g.itemDelegate()->createEditor(&parent, {}, g.model()->index(0, 1)) == nullptr);
        QVERIFY(g.itemDelegate()->createEditor(&parent, {}, g.model()->index(1, 1)) != nullptr);
    }

    void headerLists()
    {
        TCvStringGrid g;
        g.SetColCount(5);
        g.SetRowCount(4);
        // Fills the whole header row, so the cells past the end of the shorter list below can be
        // seen to be cleared.
        for (int c = 0; c < 5; ++c)
            g.SetCells(c, 0, QStringLiteral("old"));
        g.SetHCol({QStringLiteral("序号"), QStringLiteral("字段名称"), QStringLiteral("列 标 题")});
        QCOMPARE(g.Rows(0), (QStringList{"序号", "字段名称", "列 标 题", "", ""}));
        // Starts at row 1 and leaves the corner cell to SetHCol, which is why "序号" is still first
        // in the column.
        g.SetHRow({QStringLiteral("一"), QStringLiteral("二")});
        QCOMPARE(g.Cols(0), (QStringList{"序号", "一", "二", ""}));
        // The list comes back as given, three entries, not padded to the five columns.
        QCOMPARE(g.HCol().size(), 3);
    }

    // A row has the thick line when its number is above 0 and a multiple of bottomRow; 0 switches
    // the lines off.
    void bottomRowLines_data()
    {
        QTest::addColumn<int>("bottomRow");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("thick");
        QTest::newRow("row 5 of every 5") << 5 << 5 << true;
        QTest::newRow("row 10 of every 5") << 5 << 10 << true;
        QTest::newRow("row 4 of every 5") << 5 << 4 << false;
        QTest::newRow("row 6 of every 5") << 5 << 6 << false;
        QTest::newRow("row 0 never") << 1 << 0 << false;
        QTest::newRow("every row") << 1 << 3 << true;
        QTest::newRow("off") << 0 << 5 << false;
    }
    void bottomRowLines()
    {
        QFETCH(int, bottomRow);
        QFETCH(int, row);
        QFETCH(bool, thick);
        TCvStringGrid g;
        shape(g);
        g.SetBottomRow(bottomRow);
        const QImage img = g.grab().toImage();
        const QRect cell = g.CellRect(2, row);
        // The middle of the cell keeps the samples clear of the vertical lines.
        const int x = cell.center().x();
        const QRgb bottom = pixelAt(g, img, QPoint(x, cell.bottom()));
        // Two pixels above the bottom edge is still line colour when the line is thick, and is
        // past the line when it is thin.
        const QRgb above = pixelAt(g, img, QPoint(x, cell.bottom() - 2));
        QCOMPARE(QColor(bottom), thick ? QColor(0, 0, 255) : QColor(0, 128, 0));
        QCOMPARE(QColor(above) == QColor(0, 0, 255), thick);
        // The right line is always the line colour.
        QCOMPARE(QColor(pixelAt(g, img, QPoint(cell.right(), cell.center().y()))), QColor(0, 128, 0));
    }

    void reverseLineColour()
    {
        TCvStringGrid g;
        shape(g);
        QCOMPARE(g.GridLineColor(), QColor(0, 128, 0));
        // The background now equals the line colour, which would hide the lines, so GridLineColor
        // switches to the reverse colour.
        g.SetColor(QColor(0, 128, 0));
        QCOMPARE(g.GridLineColor(), g.ReverseLineColor());
        QCOMPARE(g.ReverseLineColor(), QColor(255, 0, 0));
        // The string grid's own cell lines stay in the line colour.
        const QImage img = g.grab().toImage();
        const QRect cell = g.CellRect(3, 3);
        QCOMPARE(QColor(pixelAt(g, img, QPoint(cell.center().x(), cell.bottom()))), QColor(0, 128, 0));
    }

    void lineColourTakesEffectAtTheNextPaint()
    {
        TCvStringGrid g;
        shape(g);
        g.SetLineColor(QColor(200, 0, 200));
        const QRect cell = g.CellRect(3, 3);
        QCOMPARE(QColor(pixelAt(g, g.grab().toImage(), QPoint(cell.center().x(), cell.bottom()))), QColor(200, 0, 200));
    }

    void selectedCellsUseTheHighlightColours()
    {
        TCvStringGrid g;
        shape(g);
        g.SetHighLightBackColor(QColor(255, 255, 0));
        g.SetHighLightTextColor(QColor(0, 0, 255));
        g.SetColor(Qt::white);
        // Row 2, column 3, the same cell as CellState(3, 2) below.
        g.setCurrentCell(2, 3);
        QVERIFY(g.CellState(3, 2).testFlag(gdSelected));
        // The widget is never shown, so it has no focus and the cell is selected without being
        // focused.
        QVERIFY(!g.CellState(3, 2).testFlag(gdFocused));
        const QImage img = g.grab().toImage();
        const QRect cell = g.CellRect(3, 2);
        // The cell holds no text, so its centre shows the bare background.
        QCOMPARE(QColor(pixelAt(g, img, cell.center())), QColor(255, 255, 0));
        // The neighbour in the same row stays white: the selection is one cell, not the row.
        QCOMPARE(QColor(pixelAt(g, img, g.CellRect(4, 2).center())), QColor(Qt::white));
        // Fixed cells are never selected.
        g.setCurrentCell(0, 0);
        QVERIFY(!g.selectionModel()->isSelected(g.model()->index(0, 0)));
        QCOMPARE(g.CellState(0, 0), TGridDrawState(gdFixed));
    }

    void cellHooks()
    {
        TCvStringGrid g;
        shape(g);
        g.SetColor(Qt::white);
        g.SetCells(3, 2, QStringLiteral("W"));
        QList<QPoint> seen;
        // The hook changes the cell by assigning to the brush reference; for other cells it leaves
        // the brush as it came.
        g.OnGetCellColor = [&](TCvStringGrid *, int aRow, int aCol, TGridDrawState, QBrush &brush, QFont &, QColor &) {
            seen << QPoint(aCol, aRow);
            if (aRow == 2 && aCol == 3)
                brush = QBrush(QColor(255, 0, 255));
        };
        g.OnGetAlignment = [](TCvStringGrid *, int aRow, int aCol, TAlignment &a) {
            if (aRow == 2 && aCol == 3)
                a = taRightJustify;
        };
        const QImage img = g.grab().toImage();
        QVERIFY(seen.contains(QPoint(3, 2)));
        const QRect cell = g.CellRect(3, 2);
        // Three pixels in from the corner, clear of the grid lines and of right-aligned text.
        QCOMPARE(QColor(pixelAt(g, img, cell.topLeft() + QPoint(3, 3))), QColor(255, 0, 255));
        // The text sits right-aligned: the left half of the cell has no ink.
        int leftInk = 0, rightInk = 0;
        // Ink is any pixel with a grey value under 100. The magenta background comes to 127 and
        // does not count, but the green lines come to 64 and would, so the loops stay inside the
        // cell's edges.
        for (int y = cell.top() + 2; y < cell.bottom() - 2; ++y)
            for (int x = cell.left() + 1; x < cell.right() - 1; ++x)
                if (qGray(pixelAt(g, img, QPoint(x, y))) < 100)
                    (x < cell.center().x() ? leftInk : rightInk)++;
        QCOMPARE(leftInk, 0);
        QVERIFY(rightInk > 0);
    }

    void cellRectangleForEditors()
    {
        TCvStringGrid g;
        shape(g);
        // Two columns of 40 give x 80, three rows of 20 give y 60; the fixed row and column count
        // like the others.
        QCOMPARE(g.CellRect(2, 3), QRect(80, 60, 40, 20));
    }
};

QTEST_MAIN(TestCvGrid)
#include "test_grid.moc"
