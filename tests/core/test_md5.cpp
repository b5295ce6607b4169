/*
 * Pins down the program's MD5 text digest, which departs from the standard at certain lengths, and
 * the text handling before it. Text is turned into GBK bytes, digested and written as upper-case
 * hex, so a change in encoding or trimming changes the digest. Fixed digests cover the special
 * lengths, and Qt's own MD5 is the reference for the rest.
 */
#include "TestSupport.h"
#include "core/Md5.h"
#include "core/Text.h"
#include <QCryptographicHash>

class TestMd5 : public QObject
{
    Q_OBJECT
private slots:
    void digest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Standard MD5 has a digest for empty input too; here the result is an empty text, so
        // callers can meet a digest without 32 characters.
        QTest::newRow("empty text gives empty text") << QString() << QString();
        QTest::newRow("abc") << "abc" << "900150983CD24FB0D6963F7D28E17F72";
        QTest::newRow("55 a: one block more than RFC 1321") << QString(55, 'a') << "ADACA3989F39A26BD7B0A3ABE27DD41C";
        QTest::newRow("56 a: as RFC 1321") << QString(56, 'a') << "3B0C8AC703F828B04C6C197006D17218";
        QTest::newRow("64 a: length counts 16 per block") << QString(64, 'a') << "7A9DA752A7DB340230595C820534FC49";
    }
    void digest()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MD5Hex(text), expected);
    }

    // Below 64 bytes, except 55, the digest is the published MD5 of the bytes.
    void shortTextsMatchPublishedMd5()
    {
        // Starts at 1 because empty input has its own rule. At 55 bytes the marker byte and the
        // 8-byte length fill a block exactly, 55 + 1 + 8 = 64, yet a further block is expected.
        for (int len = 1; len < 64; ++len) {
            const QByteArray bytes(len, 'x');
            const QString published = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
            if (len == 55)
                QVERIFY2(MD5HexBytes(bytes) != published, "55 bytes take an extra block");
            else
                QCOMPARE(MD5HexBytes(bytes), published);
        }
    }

    void chineseTextIsDigestedAsGbkBytes()
    {
        QCOMPARE(Text::toGbk(QStringLiteral("张三")), QByteArray("\xD5\xC5\xC8\xFD"));
        // Two bytes per character, four in all; as UTF-8 the same name would be six bytes and give
        // another digest.
        const QByteArray gbk("\xD5\xC5\xC8\xFD");
        QCOMPARE(MD5Hex(QStringLiteral("张三")),
                 QString::fromLatin1(QCryptographicHash::hash(gbk, QCryptographicHash::Md5).toHex().toUpper()));
    }

    void trimStopsAtU0020()
    {
        // Tab, carriage return, line feed and space all lie at or below U+0020, so they go from
        // both ends.
        QCOMPARE(Text::trim(QStringLiteral(" \t admin \r\n")), QStringLiteral("admin"));
        // The full-width space is part of the text (it changes the digest).
        QCOMPARE(Text::trim(QStringLiteral("\u3000pw\u3000")), QStringLiteral("\u3000pw\u3000"));
    }

    // The characters code page 936 cannot hold, each named once.
    void charactersOutsideGbkAreNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("unfit");
        QTest::newRow("Chinese and ASCII") << "张三 ok\r\n" << QStringList();
        QTest::newRow("euro sign of code page 936") << "€" << QStringList();
        // The emoji is two UTF-16 units but is reported as one string, and once although it occurs
        // twice.
        QTest::newRow("emoji, a surrogate pair, twice") << "好😀差😀" << QStringList{"😀"};
        QTest::newRow("Korean and Thai") << "한ก张" << QStringList{"한", "ก"};
    }
    void charactersOutsideGbkAreNamed()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, unfit);
        QCOMPARE(Text::notInGbk(text), unfit);
    }
};

ARDVALE_TEST_MAIN(TestMd5)
#include "test_md5.moc"
