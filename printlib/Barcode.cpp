#include "Barcode.h"

#include "ttext.h"

#include <QPainter>
#include <zint.h>

#include <memory>

namespace qvprint {

namespace {

struct Symbology {
    const char *name;
    int zint;        // symbology when the check digit is left to zint
    int zintWithChk; // symbology when the text already carries it (0: none)
    int fullLength;  // digits including the check digit (0: free length)
    bool numeric;
    bool checkOption; // the check digit is optional and follows BarCheck
};

// Indexed by TBarType.
const Symbology kSymbologies[BarTypeCount] = {
    {"Code_2_5_interleaved", BARCODE_C25INTER, 0, 0, true, true},
    {"Code_2_5_industrial", BARCODE_C25IND, 0, 0, true, true},
    {"Code_2_5_matrix", BARCODE_C25STANDARD, 0, 0, true, true},
    {"Code39", BARCODE_CODE39, 0, 0, false, true},
    {"Code39Extended", BARCODE_EXCODE39, 0, 0, false, true},
    {"Code128A", BARCODE_CODE128, 0, 0, false, false},
    {"Code128B", BARCODE_CODE128B, 0, 0, false, false},
    {"Code128C", BARCODE_CODE128, 0, 0, true, false},
    {"Code93", BARCODE_CODE93, 0, 0, false, false},
    {"Code93Extended", BARCODE_CODE93, 0, 0, false, false},
    {"CodeMSI", BARCODE_MSI_PLESSEY, 0, 0, true, true},
    {"CodePostNet", BARCODE_POSTNET, 0, 0, true, false},
    {"CodeCodabar", BARCODE_CODABAR, 0, 0, false, true},
    {"CodeEAN8", BARCODE_EANX, BARCODE_EANX_CHK, 8, true, false},
    {"CodeEAN13", BARCODE_EANX, BARCODE_EANX_CHK, 13, true, false},
    {"CodeUPC_A", BARCODE_UPCA, BARCODE_UPCA_CHK, 12, true, false},
    {"CodeUPC_E0", BARCODE_UPCE, BARCODE_UPCE_CHK, 8, true, false},
    {"CodeUPC_E1", BARCODE_UPCE, BARCODE_UPCE_CHK, 8, true, false},
    {"CodeUPC_Supp2", BARCODE_EANX, 0, 2, true, false},
    {"CodeUPC_Supp5", BARCODE_EANX, 0, 5, true, false},
    {"CodeEAN128A", BARCODE_GS1_128, 0, 0, false, false},
    {"CodeEAN128B", BARCODE_GS1_128, 0, 0, false, false},
    {"CodeEAN128C", BARCODE_GS1_128, 0, 0, false, false},
};

bool allDigits(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

bool isCodabarGuard(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    return u >= 'A' && u <= 'D';
}

struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// Prepares the symbol and the data for the symbology; returns the refusal text.
QString prepare(int barType, bool addCheck, QString text, zint_symbol *symbol, QByteArray *data)
{
    const Symbology &s = kSymbologies[barType];
    if (s.numeric && !allDigits(text))
        return QStringLiteral("条码必须为数字类型！");

    symbol->symbology = s.zint;
    symbol->input_mode = UNICODE_MODE;
    if (s.checkOption && addCheck)
        symbol->option_2 = 1;

    if (s.fullLength > 0) {
        const QString wrongLength = QStringLiteral("条码长度不正确！");
        if (barType == bcCodeUPC_E0 || barType == bcCodeUPC_E1) {
            // Six digits take the number system of the symbology in front.
            if (text.size() <= 6)
                text = (barType == bcCodeUPC_E1 ? QStringLiteral("1") : QStringLiteral("0"))
                       + text.rightJustified(6, QLatin1Char('0'));
        }
        if (text.size() > s.fullLength)
            return wrongLength;
        if (s.zintWithChk == 0) {
            text = text.rightJustified(s.fullLength, QLatin1Char('0'));
        } else if (text.size() == s.fullLength) {
            symbol->symbology = s.zintWithChk;
        } else {
            text = text.rightJustified(s.fullLength - 1, QLatin1Char('0'));
        }
    }

    if (barType == bcCodeCodabar && !(text.size() >= 2 && isCodabarGuard(text.front())
                                      && isCodabarGuard(text.back())))
        text = QLatin1Char('A') + text + QLatin1Char('B');

    if (s.zint == BARCODE_GS1_128) {
        symbol->input_mode = GS1_MODE | GS1NOCHECK_MODE;
        if (text.startsWith(QLatin1Char('(')))
            symbol->input_mode |= GS1PARENS_MODE;
    }

    *data = text.toUtf8();
    return QString();
}

} // namespace

QString BarTypeName(int barType)
{
    if (barType < 0 || barType >= BarTypeCount)
        return QString();
    return QString::fromLatin1(kSymbologies[barType].name);
}

QString DrawBarcode(QPainter &painter, const QRect &rect, int barType, bool addCheck,
                    const QString &text, int angle, const QColor &background, const QColor &bars)
{
    if (rect.width() > 0 && rect.height() > 0)
        painter.fillRect(rect, background);
    if (barType < 0 || barType >= BarTypeCount)
        return QStringLiteral("未知的条码类型");
    if (text.isEmpty())
        return QString();

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return QStringLiteral("条码生成失败");
    symbol->show_hrt = 0;          // the item writes its own text band
    symbol->guard_descent = 0;     // all bars fill the same height
    QByteArray data;
    // A text the symbology refuses is refused even where no bars fit.
    const QString refusal = prepare(barType, addCheck, text, symbol.get(), &data);
    if (!refusal.isEmpty())
        return refusal;
    if (rect.width() <= 0 || rect.height() <= 0)
        return QString();

    int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                             int(data.size()));
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return QString::fromUtf8(symbol->errtxt);

    angle &= 3;
    const int w = rect.width();
    const int h = rect.height();
    // The symbol's own box: along the bars' run and along a bar.
    const int boxW = (angle % 2 == 0) ? w : h;
    const int boxH = (angle % 2 == 0) ? h : w;
    const QPoint origin = rect.topLeft() + TextOrigin(0, angle, w, h, 0, 0);
    const double sx = boxW / double(symbol->vector->width);
    const double sy = boxH / double(symbol->vector->height);

    painter.save();
    // Bars rarely fall on whole pixels once stretched to the box; blending
    // their edges keeps the width ratios the reader depends on.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(origin);
    painter.rotate(-90.0 * angle);
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next) {
        const QColor colour = (r->colour == 8) ? background : bars; // 8 is zint's white
        painter.fillRect(QRectF(r->x * sx, r->y * sy, r->width * sx, r->height * sy), colour);
    }
    painter.restore();
    return QString();
}

} // namespace qvprint
