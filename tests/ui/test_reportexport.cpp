// A report's export to .xlsx, .odt and .csv: what each file holds when read
// back by other programs' readers, the dialog's answers, and the earlier file
// left whole when a write fails part-way.
#include "ListTestUtil.h"
#include "TestSupport.h"
#include "ui/ReportExport.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Rows of texts as a report hands them over; the second column a number.
GridSheet reportSheet()
{
    GridSheet s;
    s.titleRow = QStringLiteral("事故报表 2026年12月");
    s.sheetName = QStringLiteral("事故报表");
    // The bar splits a title over two title rows: 饮食情况|午 gives 饮食情况 in the first and 午 in the
    // second. A title without a bar leaves its second cell empty.
    s.titles = {QStringLiteral("老人姓名"), QStringLiteral("次数"), QStringLiteral("饮食情况|午"),
                QStringLiteral("饮食情况|晚")};
    // Static because the cell function below reads these rows after reportSheet has returned. The
    // values cover the awkward cases: a comma, quotes, a line break, an empty text, and a whole
    // number beside a fraction.
    static const QList<QVariantList> rows = {
        {QStringLiteral("王秀兰"), 2.0, QStringLiteral("米饭, 青菜"), QStringLiteral("说\"好\"")},
        {QStringLiteral("李建国"), 12.5, QString(), QStringLiteral("两行\n第二行")},
    };
    s.rowCount = int(rows.size());
    // Row and column both count from 0, and numbers stay doubles here, which the workbook test
    // relies on.
    s.cell = [](int r, int c) { return rows.at(r).at(c); };
    s.footers = {{QStringLiteral("合计："), QStringLiteral("14.5"), QString(), QString()}};
    return s;
}

// Every table cell's text of an .odt, in document order, read by Python's zip and XML readers.
QStringList odtCells(const QString &path)
{
    // Prints one line per table cell. A line break inside a cell is printed as a backslash and an
    // n, so that each output line still stands for one cell. A wrong mimetype entry stops the
    // script before it prints anything.
    static const char *script = R"PY(
import re, sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
assert z.read('mimetype') == b'application/vnd.oasis.opendocument.text'
root = ET.fromstring(z.read('content.xml'))
T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'
P = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}p'
for cell in root.iter(T + 'table-cell'):
    # A line break inside a paragraph; the writer's indentation after it is layout, not text.
    text = '\n'.join(''.join(p.itertext()) for p in cell.iter(P))
    print(re.sub(r'\s*\n\s*', r'\\n', text))
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    p.waitForFinished(30000);
    // A failed script only warns here; the caller's comparison of the cells is what fails the
    // test.
    if (p.exitCode() != 0)
        qWarning("odt: %s", p.readAllStandardError().constData());
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Drops just the newline after the last cell, which would otherwise add an empty entry to the
    // split. Trimming instead would also lose the empty cells that end the footer row.
    out.chop(1);
    return out.split(QLatin1Char('\n'));
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT
private slots:
    void csvIsUtf8WithMarkQuotedAndCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.csv");
        ReportExport::write(path, reportSheet(), ReportExport::Format::Csv);
        // The three bytes of the UTF-8 mark are joined on as raw bytes. Only fields with a comma,
        // a quote or a line break are quoted, and inner quotes are doubled, so 说"好" becomes
        // "说""好""". Records end in CR LF, while the break inside a cell stays a plain LF.
        const QByteArray expected = QByteArray("\xEF\xBB\xBF")
                                    + QStringLiteral("事故报表 2026年12月\r\n"
                                                     "老人姓名,次数,饮食情况,饮食情况\r\n"
                                                     ",,午,晚\r\n"
                                                     "王秀兰,2,\"米饭, 青菜\",\"说\"\"好\"\"\"\r\n"
                                                     "李建国,12.5,,\"两行\n第二行\"\r\n"
                                                     "合计：,14.5,,\r\n")
                                          .toUtf8();
        QCOMPARE(fileBytes(path), expected);
    }

    void odtHoldsTitlesRowsAndFooterInItsTable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.odt");
        ReportExport::write(path, reportSheet(), ReportExport::Format::Odt);
        const QStringList cells = odtCells(path);
        // Five rows of four cells: two title rows, two residents and the footer. The sheet's title
        // is not among the table's cells.
        const QStringList expected = {
            "老人姓名", "次数", "饮食情况", "饮食情况", "", "", "午", "晚",
            "王秀兰", "2", "米饭, 青菜", "说\"好\"",
            "李建国", "12.5", "", "两行\\n第二行",
            "合计：", "14.5", "", ""};
        QCOMPARE(cells, expected);
    }

    void xlsxKeepsNumbersAsNumbers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.xlsx");
        ReportExport::write(path, reportSheet(), ReportExport::Format::Xlsx);
        const QJsonObject book = readXlsx(path);
        const QJsonArray rows = book.value("rows").toArray();
        // Title row, two title rows, then the first resident.
        QCOMPARE(rows.at(3).toArray().at(0).toArray().at(1).toString(), QStringLiteral("王秀兰"));
        QCOMPARE(rows.at(4).toArray().at(1).toArray().at(1).toDouble(), 12.5);
    }

    void failedWriteLeavesTheEarlierFileWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "r.xlsx";
        QTest::newRow("odt") << "r.odt";
        QTest::newRow("csv") << "r.csv";
    }
    void failedWriteLeavesTheEarlierFileWhole()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        {
            // The inner block closes the file, so its bytes are on disk before the export starts.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier report");
        }
        GridSheet sheet = reportSheet();
        // The replacement calls this copy; calling sheet.cell from inside itself would never end.
        const auto cell = sheet.cell;
        sheet.cell = [cell](int r, int c) -> QVariant {
            // Row 0 is still answered, so the failure comes once the rows have begun to be read,
            // not before.
            if (r == 1)
                throw ExportError(QStringLiteral("磁盘已满"));
            return cell(r, c);
        };
        bool thrown = false;
        try {
            // The format comes from the suffix and is dereferenced unchecked, so each name in the
            // data needs a suffix that formatOf knows.
            ReportExport::write(path, sheet, *ReportExport::formatOf(path));
        } catch (const ExportError &) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(fileBytes(path), QByteArray("earlier report"));
        // Hidden files are listed too, so a partial file left behind under a dotted name would
        // also fail the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void dialogAnswers()
    {
        TestProgramDir program(false);
        QTemporaryDir dir;
        MessageLog log;
        // Answers are queued ahead of the call that uses them: files.paths gives the chosen path,
        // log.answers the button pressed in the message box.
        FileAnswers files;
        const GridSheet sheet = reportSheet();

        // Cancelled: nothing written, nothing to log.
        files.paths.enqueue(QString());
        QCOMPARE(ReportExport::exportSheet(sheet, "事故报表"), QString());
        QCOMPARE(files.requests.last().proposed, QStringLiteral("事故报表.xlsx"));
        QVERIFY(files.requests.last().filter.contains("*.odt"));

        // A name without a known suffix becomes a workbook.
        files.paths.enqueue(dir.filePath("月报"));
        QCOMPARE(ReportExport::exportSheet(sheet, "事故报表"), dir.filePath("月报.xlsx"));
        QVERIFY(QFile::exists(dir.filePath("月报.xlsx")));

        // An existing file is replaced only on Yes; No keeps it and reports no file.
        const QString csv = dir.filePath("月报.csv");
        // Creates an empty file, closed at the end of the statement. Its size of 0 later shows
        // that No wrote nothing.
        QFile(csv).open(QIODevice::WriteOnly);
        files.paths.enqueue(csv);
        log.answers.enqueue(QMessageBox::No);
        QCOMPARE(ReportExport::exportSheet(sheet, "事故报表"), QString());
        QCOMPARE(QFileInfo(csv).size(), 0);
        QVERIFY(log.lastText().contains("是否覆盖"));
        files.paths.enqueue(csv);
        log.answers.enqueue(QMessageBox::Yes);
        QCOMPARE(ReportExport::exportSheet(sheet, "事故报表"), csv);
        // The UTF-8 mark shows that Yes replaced the empty file with CSV content, the format its
        // suffix names.
        QVERIFY(fileBytes(csv).startsWith("\xEF\xBB\xBF"));

        // A folder that is not there: the box says why, and no path comes back.
        log.clear();
        files.paths.enqueue(dir.filePath("无此文件夹/r.odt"));
        // The failure has to end in a message box and an empty path; an exception leaving
        // exportSheet would fail the test.
        QCOMPARE(ReportExport::exportSheet(sheet, "事故报表"), QString());
        QVERIFY2(log.lastText().contains("导出失败"), qPrintable(log.lastText()));
    }
};

ARDVALE_TEST_MAIN(TestReportExport)
#include "test_reportexport.moc"
