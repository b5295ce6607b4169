/*
 * Tests the identity number functions: splitting a 15- or 18-character number into a TIDNumInfo,
 * computing its check character, and turning its six-digit region code into a place name. The
 * region table is state shared by the whole process: LoadRegionCodes fills or empties it and
 * GetIdRegionName reads it without being handed a table, so a test that looks up names loads its
 * own rows first. Those rows go through a file in a temporary directory, and the last test uses
 * the shipped file instead. ParseIdNumber fills in the region code but leaves the name empty, so
 * naming a region is a separate second call.
 */
#include "calendar/IdNumber.h"
#include "core/AppPaths.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

class TestIdNumber : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots as tests. A slot ending in _data is not a test itself: it
    // supplies the rows, and the slot of the same name without the suffix runs once for each row.
    void parse_data();
    void parse();
    void refusedNumbersLeaveTheRecordCleared_data();
    void refusedNumbersLeaveTheRecordCleared();
    void checkCharacter_data();
    void checkCharacter();
    void regionNames_data();
    void regionNames();
    void regionNameUnchangedWhenNotFound_data();
    void regionNameUnchangedWhenNotFound();
    void loadSkipsMalformedLines();
    void loadAnyLineEnd_data();
    void loadAnyLineEnd();
    void loadMissingOrEmptyFile();
    void shippedRegionFile();

private:
    // Declared outside the slots section, so Qt Test does not run it as a test. The result is
    // false if the file cannot be written, otherwise whatever LoadRegionCodes returns, so callers
    // wrap it in QVERIFY.
    bool loadLines(const QStringList &lines, const QByteArray &eol = "\n");
    // Lives as long as the test object and deletes its directory on destruction. Each loadLines
    // call overwrites the same regions.dat in it.
    QTemporaryDir m_dir;
};

bool TestIdNumber::loadLines(const QStringList &lines, const QByteArray &eol)
{
    const QString path = m_dir.filePath(QStringLiteral("regions.dat"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The table file is GBK text, so the Chinese names must be encoded the same way here. The line
    // end is appended as raw bytes after encoding, which lets a test choose any line end; the last
    // line gets one too.
    QStringEncoder gbk("GBK");
    for (const QString &line : lines)
        f.write(QByteArray(gbk.encode(line)) + eol);
    // Closing flushes the buffered rows to disk before the loader opens the file by path.
    f.close();
    return LoadRegionCodes(path);
}

void TestIdNumber::parse_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("check");
    // The region is 110105, the date 19491231, and the 17th digit 2 is even, hence sex 2 (female).
    // The weighted sum of the first 17 digits is 167, and 167 mod 11 = 2 stands for X. Check
    // result 2 means a match; the next row shows that a small x counts as well.
    QTest::newRow("18, check X") << "11010519491231002X" << true << 1 << "110105" << QDate(1949, 12, 31) << 2 << 2;
    QTest::newRow("18, check x") << "11010519491231002x" << true << 1 << "110105" << QDate(1949, 12, 31) << 2 << 2;
    QTest::newRow("18, male") << "440524188001010014" << true << 1 << "440524" << QDate(1880, 1, 1) << 1 << 2;
    QTest::newRow("18, leap day") << "320102198002290013" << true << 1 << "320102" << QDate(1980, 2, 29) << 1 << 2;
    // The short form has a two-digit year and no check character: 491231 becomes 1949-12-31, and
    // the last digit gives the sex. The check result stays 0 although the number is valid, so 0
    // alone does not mean refusal.
    QTest::newRow("15, female") << "110105491231002" << true << 0 << "110105" << QDate(1949, 12, 31) << 2 << 0;
    QTest::newRow("15, male, century 19") << "320102000101003" << true << 0 << "320102" << QDate(1900, 1, 1) << 1 << 0;
    // A wrong check character refuses the number after the date and sex are read.
    QTest::newRow("18, wrong check") << "110105194912310021" << false << 1 << "110105" << QDate(1949, 12, 31) << 2 << 0;
    // 30 February is no date: refused although the check character matches.
    QTest::newRow("18, 30 February") << "110105194902300012" << false << 1 << "110105" << QDate() << 0 << 0;
    // A bad date stops the parse after kind and region are stored, leaving date, sex and check at
    // their empty values.
    QTest::newRow("15, month 13") << "110105491331002" << false << 0 << "110105" << QDate() << 0 << 0;
    // QDate has no year 0, so this date is invalid as well.
    QTest::newRow("18, year 0") << "110105000001010012" << false << 1 << "110105" << QDate() << 0 << 0;
}

void TestIdNumber::parse()
{
    QFETCH(QString, number);
    TIDNumInfo info;
    // Filled beforehand so that the last comparison shows the parse clearing an old name.
    info.RegionName = QStringLiteral("stale");
    QTEST(ParseIdNumber(number, info), "valid");
    // QTEST needs the tested value to have exactly the column's type, hence the int casts here and
    // below.
    QTEST(int(info.IDKind), "kind");
    QTEST(info.RegionCode, "region");
    QTEST(info.BirthDate, "birth");
    QTEST(int(info.Sex), "sex");
    QTEST(int(info.CheckResult), "check");
    QCOMPARE(info.RegionName, QString()); // the parse clears it
}

void TestIdNumber::refusedNumbersLeaveTheRecordCleared_data()
{
    QTest::addColumn<QString>("number");
    // These numbers fail on length or on a character, before any part is stored. That differs from
    // a bad date or a wrong but well-formed check character, where the parts already read stay in
    // the record.
    QTest::newRow("16 characters") << "1101051949123100";
    QTest::newRow("17 characters") << "11010519491231002";
    QTest::newRow("19 characters") << "11010519491231002X1";
    QTest::newRow("letter in the first 17") << "1101051949123100AX";
    QTest::newRow("X inside") << "1101051949123100X2";
    QTest::newRow("letter in 15") << "11010549123100A";
    QTest::newRow("18th not a digit or X") << "11010519491231002Y";
    // The first digit is a full-width 1. It is a single QChar, so the length is still 15, and
    // QChar::isDigit would accept it; only ASCII digits may pass.
    QTest::newRow("full-width digit") << QStringLiteral("１10105491231002");
    QTest::newRow("empty") << "";
}

void TestIdNumber::refusedNumbersLeaveTheRecordCleared()
{
    QFETCH(QString, number);
    TIDNumInfo info;
    // Every field starts with a value other than its cleared one, so a field the parse forgot to
    // reset would show up.
    info.IDKind = 1;
    info.RegionCode = QStringLiteral("999999");
    info.RegionName = QStringLiteral("stale");
    info.BirthDate = QDate(2000, 1, 1);
    info.Sex = 1;
    info.CheckResult = 2;
    QVERIFY(!ParseIdNumber(number, info));
    QCOMPARE(int(info.IDKind), 0);
    QCOMPARE(info.RegionCode, QString());
    QCOMPARE(info.RegionName, QString());
    QVERIFY(!info.BirthDate.isValid());
    QCOMPARE(int(info.Sex), 0);
    QCOMPARE(int(info.CheckResult), 0);
}

void TestIdNumber::checkCharacter_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QChar>("check");
    // One number for each remainder of the weighted sum (0 .. 10).
    const char *numbers[] = {"320102198001010008", "320102198001010016", "320102198001010024",
                             "320102198001010032", "320102198001010040", "320102198001010059",
                             "320102198001010067", "320102198001010075", "320102198001010083",
                             "320102198001010091", "32010219800101018X"};
    // Index 17 is the 18th character, the expected check. In the first ten numbers only the 17th
    // digit changes, from 0 to 9. Its weight is 2, so the remainder moves by 2 each time and the
    // checks run 8, 6, 4, 2, 0, 9, 7, 5, 3, 1. The eleventh number supplies the remaining one, X.
    for (const char *n : numbers)
        QTest::newRow(n) << QString::fromLatin1(n) << QChar::fromLatin1(n[17]);
    // Ends in 0 where X is right: the result is computed from the first 17 digits alone.
    QTest::newRow("the 18th is not read") << "110105194912310020" << QChar('X');
    // A blank is the answer for any length other than 18, even for 17 digits, which would be
    // enough to compute a check.
    QTest::newRow("15 characters") << "110105491231002" << QChar(' ');
    QTest::newRow("17 characters") << "11010519491231002" << QChar(' ');
    QTest::newRow("empty") << "" << QChar(' ');
}

void TestIdNumber::checkCharacter()
{
    QFETCH(QString, number);
    QTEST(IdCheckChar(number), "check");
}

// Keep the rows in ascending order of code, because the lookup bisects the table. The 100000 row
// is there on purpose: it shows that code 100101 is refused for its province number and not
// because a row is absent.
static const QStringList kRegionLines = {
    QStringLiteral("# test regions"),
    QStringLiteral("100000,不算省"),
    QStringLiteral("110000,北京市"),
    QStringLiteral("110100,市辖区"),
    QStringLiteral("110101,东城区"),
    QStringLiteral("110200,县"),
    QStringLiteral("110228,密云县"),
    QStringLiteral("320000,江苏省"),
    QStringLiteral("320100,南京市"),
    QStringLiteral("320101,市辖区"),
    QStringLiteral("320102,玄武区"),
    QStringLiteral("329901,孤县"), // its city row is missing
    QStringLiteral("440000,广东省"),
    QStringLiteral("440300,深圳市"),
    QStringLiteral("440305,南山区"),
};

void TestIdNumber::regionNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // The name is joined from up to three rows: 320102 takes 320000, 320100 and then 320102
    // itself.
    QTest::newRow("province, city, county") << "320102" << "江苏省南京市玄武区";
    // 市辖区 and 县 are mere groupings at city level, so 110100 adds nothing, yet the county row
    // 110101 is still appended.
    QTest::newRow("city 市辖区 left out") << "110101" << "北京市东城区";
    QTest::newRow("city 县 left out") << "110228" << "北京市密云县";
    QTest::newRow("county 市辖区 left out") << "320101" << "江苏省南京市";
    QTest::newRow("county missing: province and city") << "320199" << "江苏省南京市";
    // Row 329901 exists, but without a row 329900 the lookup stops at the province.
    QTest::newRow("city missing: county not looked up") << "329901" << "江苏省";
    // Here the county code equals the city code 320100, so a plain three-step join would repeat
    // 南京市.
    QTest::newRow("county part 00 named once") << "320100" << "江苏省南京市";
    QTest::newRow("city part 00 named once") << "320000" << "江苏省";
    QTest::newRow("municipality 00") << "110000" << "北京市";
    QTest::newRow("another province") << "440305" << "广东省深圳市南山区";
}

void TestIdNumber::regionNames()
{
    QVERIFY(loadLines(kRegionLines));
    QFETCH(QString, code);
    TIDNumInfo info;
    info.RegionCode = code;
    QVERIFY(GetIdRegionName(info));
    QTEST(info.RegionName, "name");
}

void TestIdNumber::regionNameUnchangedWhenNotFound_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("province not in the table") << "510101";
    QTest::newRow("province 10 or below") << "100101";
    QTest::newRow("not six characters") << "32010";
    QTest::newRow("not digits") << "32A102";
    QTest::newRow("empty") << "";
}

void TestIdNumber::regionNameUnchangedWhenNotFound()
{
    QVERIFY(loadLines(kRegionLines));
    QFETCH(QString, code);
    TIDNumInfo info;
    info.RegionCode = code;
    // A failed lookup must not touch the name, unlike a failed parse, which clears it.
    info.RegionName = QStringLiteral("keep");
    QVERIFY(!GetIdRegionName(info));
    QCOMPARE(info.RegionName, QStringLiteral("keep"));
}

void TestIdNumber::loadSkipsMalformedLines()
{
    // Only 110000, 110100 and 110101 are well formed; every other line would
    // name a region if it had been loaded.
    const QStringList lines = {
        QString(),
        QStringLiteral("#120000,天津市"),
        QStringLiteral("110000,北京市"),
        QStringLiteral("1101,北京市市辖"),
        QStringLiteral("110100,市辖区"),
        QStringLiteral("110101,东城区"),
        QStringLiteral("120000,天津市,"),
        QStringLiteral("130000 ,河北省"),
        QStringLiteral("140000,"),
        QStringLiteral("15000A,内蒙古"),
        QStringLiteral("160000,甲,乙"),
        QStringLiteral("170000"),
        QStringLiteral("210000, 辽宁省"),
    };
    // With CR LF line ends, a CR left on a name would also make the 110101 comparison fail.
    QVERIFY(loadLines(lines, "\r\n"));
    // A null name marks a code that must not be found. Code 120000 covers two lines at once, the
    // commented-out one and the one with a trailing comma.
    const struct { const char *code; const char *name; } expected[] = {
        {"110101", "北京市东城区"}, {"120000", nullptr}, {"130000", nullptr}, {"140000", nullptr},
        {"150000", nullptr}, {"160000", nullptr}, {"170000", nullptr},
        {"210000", " 辽宁省"}}; // a blank after the comma is part of the name
    for (const auto &e : expected) {
        TIDNumInfo info;
        info.RegionCode = QString::fromLatin1(e.code);
        QCOMPARE(GetIdRegionName(info), e.name != nullptr);
        if (e.name)
            QCOMPARE(info.RegionName, QString::fromUtf8(e.name));
    }
}

void TestIdNumber::loadAnyLineEnd_data()
{
    QTest::addColumn<QByteArray>("eol");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    // A reader that splits only at LF would see this whole file as one line starting with #, and
    // load nothing.
    QTest::newRow("CR") << QByteArray("\r");
}

void TestIdNumber::loadAnyLineEnd()
{
    QFETCH(QByteArray, eol);
    QVERIFY(loadLines(kRegionLines, eol));
    TIDNumInfo info;
    info.RegionCode = QStringLiteral("440305"); // the last line: every line was read
    QVERIFY(GetIdRegionName(info));
    QCOMPARE(info.RegionName, QStringLiteral("广东省深圳市南山区"));
}

void TestIdNumber::loadMissingOrEmptyFile()
{
    // Loads a table that contains 320102 first; otherwise the failed lookup below would prove
    // nothing.
    QVERIFY(loadLines(kRegionLines));
    // A missing file empties the table: no name is found any more.
    QVERIFY(!LoadRegionCodes(m_dir.filePath(QStringLiteral("missing.dat"))));
    TIDNumInfo info;
    info.RegionCode = QStringLiteral("320102");
    QVERIFY(!GetIdRegionName(info));
    // A file without one well-formed line loads nothing.
    QVERIFY(!loadLines({QStringLiteral("# nothing"), QString(), QStringLiteral("1100,x")}));
    QVERIFY(!GetIdRegionName(info));
}

void TestIdNumber::shippedRegionFile()
{
    const QString binDir = qEnvironmentVariable("ARDVALE_BIN_DIR");
    // The variable has to name the directory holding regioncode.dat; without it the test fails
    // instead of being skipped.
    QVERIFY2(!binDir.isEmpty(), "ARDVALE_BIN_DIR not set");
    AppPaths::setProgramDir(binDir);
    const QString path = AppPaths::file(QStringLiteral("regioncode.dat"));
    QVERIFY(LoadRegionCodes(path));

    // The file is code page 936 text in ascending order of code, as the
    // bisection needs.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringDecoder gbk("GBK");
    const QString text = gbk.decode(f.readAll());
    QVERIFY(!gbk.hasError());
    int previous = 0, rows = 0;
    // Skipping empty parts drops the empty piece after the final line end, which would otherwise
    // fail the two-field check.
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        QCOMPARE(fields.size(), 2);
        const int code = fields.at(0).toInt();
        // Strictly greater also rejects duplicates, and since toInt gives 0 for text that is not a
        // number, such a code fails here too.
        QVERIFY2(code > previous, qPrintable(line));
        previous = code;
        ++rows;
    }
    // Guards against a file that is well formed but cut short.
    QVERIFY(rows > 3000);

    const struct { const char *code; const char *name; } samples[] = {
        {"110105", "北京市朝阳区"}, {"320102", "江苏省南京市玄武区"},
        {"440305", "广东省深圳市南山区"}, {"320100", "江苏省南京市"},
        {"650000", "新疆维吾尔自治区"}, {"110228", "北京市密云县"}};
    for (const auto &s : samples) {
        TIDNumInfo info;
        // Appending 491231002 to the code makes a valid 15-digit number, such as 110105491231002,
        // so no check character has to be worked out. The parse supplies the region code that the
        // lookup then uses.
        QVERIFY(ParseIdNumber(QString::fromLatin1(s.code) + QStringLiteral("491231002"), info));
        QVERIFY(GetIdRegionName(info));
        QCOMPARE(info.RegionName, QString::fromUtf8(s.name));
    }
    AppPaths::setProgramDir(QString());
}

// Supplies main and runs the slots. The moc output is included below because the Q_OBJECT class is
// defined in a source file rather than a header.
QTEST_MAIN(TestIdNumber)
#include "test_idnumber.moc"
