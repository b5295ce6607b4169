/*
 * Checks barcode painting at two levels: whole TptBarCode items rendered as widgets, and
 * DrawBarcode called straight on a painter. The round trip sets up an item, renders it to an
 * image, saves that as a PNG and compares what the external zbarimg program reads from it with the
 * expected text. The other tests need no decoder: they sample pixels, or read the message an item
 * keeps after painting. Qt Test runs initTestCase first, which fixes the resolution and looks for
 * the decoder that the round trip depends on.
 */
#include "Barcode.h"
#include "PixelsPerMm.h"
#include "ttext.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace qvprint;

// A barcode item's painting, rendered to an image, must decode back to its
// data with an independent decoder.
class TestBarcode : public QObject {
    Q_OBJECT
    QString m_zbarimg;
    // The directory is deleted together with the test object, and the decoded images with it.
    QTemporaryDir m_dir;

    // Renders the item on a white sheet with room around it for quiet zones;
    // like on the designer's page, the item paints over the page, with no
    // window background of its own.
    QImage renderItem(TptBarCode &item)
    {
        // The extra 120 pixels are 60 on each side, matching the offset passed to render below: an
        // item of 520 by 140 gets a sheet of 640 by 260.
        QImage sheet(item.Width() + 120, item.Height() + 120, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        item.render(&p, QPoint(60, 60), QRegion(), QWidget::DrawChildren);
        p.end();
        return sheet;
    }

    // Failures come back as bracketed texts instead of stopping the test, so the caller's
    // comparison fails and shows the reason. An image without a readable symbol gives an empty
    // string.
    QString decode(const QImage &image, const QString &name)
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        if (!image.save(path))
            return QStringLiteral("<not saved>");
        QProcess zbar;
        // UPC symbols are reported as themselves, not as EAN-13.
        zbar.start(m_zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Supca.enable"),
                               QStringLiteral("-Supce.enable"), path});
        // This is also false when the program could not be started, so that case reports a timeout
        // too.
        if (!zbar.waitForFinished(30000))
            return QStringLiteral("<timeout>");
        // Trimming drops the line end that follows the symbol's data.
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }

private slots:
    void initTestCase()
    {
        // Pins the scale to 96 dpi so that results do not depend on the screen of the machine.
        SetPixelsPerMmOverride(PixelsPerMmAtDpi(96, 96));
        QVERIFY(m_dir.isValid());
        m_zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    }

    void everyTypeHasItsName()
    {
        QCOMPARE(BarTypeName(bcCode_2_5_interleaved), QStringLiteral("Code_2_5_interleaved"));
        QCOMPARE(BarTypeName(bcCodeEAN128C), QStringLiteral("CodeEAN128C"));
        // BarTypeCount is one past the last type, so it has no name.
        QCOMPARE(BarTypeName(BarTypeCount), QString());
    }

    void decodesBack_data()
    {
        QTest::addColumn<int>("barType");
        QTest::addColumn<QString>("text");
        // The angle counts quarter turns: 1 is 90 degrees, 3 is 270.
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("showText");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("Code128B") << int(bcCode128B) << "Ardvale-2024" << 0 << true << "Ardvale-2024";
        QTest::newRow("Code128A") << int(bcCode128A) << "ROOM 12" << 0 << true << "ROOM 12";
        QTest::newRow("Code128C") << int(bcCode128C) << "20240229" << 0 << false << "20240229";
        QTest::newRow("Code128 turned 90") << int(bcCode128B) << "A1B2C3" << 1 << true << "A1B2C3";
        QTest::newRow("Code128 turned 180") << int(bcCode128B) << "A1B2C3" << 2 << true << "A1B2C3";
        QTest::newRow("Code128 turned 270") << int(bcCode128B) << "A1B2C3" << 3 << true << "A1B2C3";
        QTest::newRow("Code39") << int(bcCode39) << "CARE-7" << 0 << true << "CARE-7";
        // The reader has no full-ASCII mode: it reports the shift pairs that
        // stand for lower-case letters in extended Code 39.
        QTest::newRow("Code39Extended") << int(bcCode39Extended) << "Care7" << 0 << true << "C+A+R+E7";
        QTest::newRow("Code93") << int(bcCode93) << "CARE93" << 0 << true << "CARE93";
        QTest::newRow("Code93Extended") << int(bcCode93Extended) << "care93" << 0 << true << "care93";
        QTest::newRow("interleaved 2 of 5") << int(bcCode_2_5_interleaved) << "12345670" << 0 << true << "12345670";
        // The check digit brings the weighted sum up to a multiple of ten: with weights 1 and 3 in
        // turn these twelve digits give 128, so 2 is added. The next row passes the same digit in
        // and must not get a second one.
        QTest::newRow("EAN13 adds its check digit") << int(bcCodeEAN13) << "690123456789" << 0 << true << "6901234567892";
        QTest::newRow("EAN13 with its check digit") << int(bcCodeEAN13) << "6901234567892" << 0 << false << "6901234567892";
        QTest::newRow("EAN8") << int(bcCodeEAN8) << "1234567" << 0 << true << "12345670";
        QTest::newRow("UPC-A") << int(bcCodeUPC_A) << "03600029145" << 0 << true << "036000291452";
        // Six digits gain a leading 0 and a check digit. They expand to 01234500006, whose
        // weighted sum is 45, so the check digit is 5.
        QTest::newRow("UPC-E0") << int(bcCodeUPC_E0) << "123456" << 0 << true << "01234565";
        QTest::newRow("Codabar") << int(bcCodeCodabar) << "A40156B" << 0 << true << "A40156B";
        // The parentheses only mark the application identifier for the reader's eye and are not
        // encoded.
        QTest::newRow("EAN128") << int(bcCodeEAN128B) << "(10)ABC123" << 0 << true << "10ABC123";
    }
    void decodesBack()
    {
        if (m_zbarimg.isEmpty())
            QSKIP("zbarimg is not installed");
        QFETCH(int, barType);
        QFETCH(QString, text);
        QFETCH(int, angle);
        QFETCH(bool, showText);
        QFETCH(QString, decoded);
        TptBarCode item;
        item.SetShowBorder(true);
        item.SetPen(QPen(Qt::white)); // no frame line beside the bars
        item.SetBarType(barType);
        item.SetCaption(text);
        item.SetShowText(showText);
        item.SetBounds(0, 0, 520, 140);
        item.SetAngle(TAngleDegree(angle));
        const QImage image = renderItem(item);
        // The error is set while painting, so it can only be checked after renderItem. Testing it
        // before decoding shows the item's own message instead of an empty decode.
        QVERIFY2(item.PaintError().isEmpty(), qPrintable(item.PaintError()));
        QCOMPARE(decode(image, QString::fromLatin1(QTest::currentDataTag())), decoded);
    }

    // Symbologies the decoder does not read still draw bars over the whole
    // bar area and nothing in the text band.
    void drawsEveryType_data()
    {
        QTest::addColumn<int>("barType");
        QTest::addColumn<QString>("text");
        // The two supplements get exactly 2 and 5 digits, and types from bcCodeEAN128A upwards get
        // a bracketed identifier. That last test relies on the order of the enum, so a plain type
        // added after it would get the bracketed text as well.
        for (int t = 0; t < BarTypeCount; ++t) {
            QString text = QStringLiteral("1234567");
            if (t == bcCodeUPC_Supp2)
                text = QStringLiteral("12");
            else if (t == bcCodeUPC_Supp5)
                text = QStringLiteral("12345");
            else if (t >= bcCodeEAN128A)
                text = QStringLiteral("[10]123");
            QTest::newRow(qPrintable(BarTypeName(t))) << t << text;
        }
    }
    void drawsEveryType()
    {
        QFETCH(int, barType);
        QFETCH(QString, text);
        QImage img(300, 100, QImage::Format_RGB32);
        // Gray has a level of 160, between the two thresholds below, so untouched pixels count as
        // neither dark nor light.
        img.fill(Qt::gray);
        QPainter p(&img);
        const QString error = DrawBarcode(p, QRect(0, 0, 300, 80), barType, false, text, 0, Qt::white, Qt::black);
        p.end();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        int dark = 0, light = 0;
        for (int x = 0; x < 300; ++x) {
            const int g = qGray(img.pixel(x, 40));
            dark += g < 64;
            light += g > 192;
        }
        QVERIFY(dark > 20 && light > 20);
        // The bar area ends at y = 80, so a pixel at y = 90 must still have the fill colour.
        QCOMPARE(img.pixel(150, 90), QColor(Qt::gray).rgb());
    }

    void refusals_data()
    {
        QTest::addColumn<int>("barType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString numeric = QStringLiteral("条码必须为数字类型！");
        QTest::newRow("EAN13 letters") << int(bcCodeEAN13) << "69012A" << numeric;
        QTest::newRow("2 of 5 letters") << int(bcCode_2_5_interleaved) << "12AB" << numeric;
        QTest::newRow("Code128C letters") << int(bcCode128C) << "12 34" << numeric;
        // Unicode classes these characters as digits too, so this row holds the check to ASCII 0
        // to 9.
        QTest::newRow("full-width digits") << int(bcCodeEAN8) << "１２３" << numeric;
        QTest::newRow("EAN8 too long") << int(bcCodeEAN8) << "123456789" << "条码长度不正确！";
    }
    void refusals()
    {
        QFETCH(int, barType);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TptBarCode item;
        item.SetBarType(barType);
        item.SetCaption(text);
        QImage img(item.size(), QImage::Format_RGB32);
        // Rendering is what runs the check; the picture itself is not looked at.
        item.render(&img);
        QCOMPARE(item.PaintError(), message);
    }

    // Empty text is not an error: no message comes back, and the background is still painted. The
    // image is not filled beforehand, so the white at its centre is left to DrawBarcode.
    void emptyTextDrawsNoBars()
    {
        QImage img(100, 50, QImage::Format_RGB32);
        QPainter p(&img);
        QCOMPARE(DrawBarcode(p, QRect(0, 0, 100, 50), bcCode128B, false, QString(), 0, Qt::white, Qt::black), QString());
        p.end();
        QCOMPARE(img.pixel(50, 25), QColor(Qt::white).rgb());
    }
};

// The items are widgets and need the application object that this main creates.
QTEST_MAIN(TestBarcode)
#include "test_barcode.moc"
