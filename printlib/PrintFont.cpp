/*
 * Converts item fonts and colours between their stored form and Qt's. FontToText writes eight
 * fields and TextToFont reads them back in the same order, so a change to one needs the same
 * change in the other. ToQFont makes the font to draw with and sees to the face substitutions
 * first.
 */
#include "PrintFont.h"

#include <QFontDatabase>
#include <cmath>
#include <mutex>

namespace qvprint {

// Red is the low byte, then green, then blue; the high byte is dropped. $00FF8000 gives red 0,
// green 128, blue 255, and $80000008 gives red 8 with no green or blue.
QColor ColorFromTColor(qint32 value)
{
    const quint32 v = static_cast<quint32>(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 TColorFromColor(const QColor &color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

QString DefaultFaceName()
{
    return QString::fromUtf8("宋体");
}

// Building from pointer and length copies the characters; a plain QString copy would go on sharing
// the literal's data.
QString HeapCopy(const QString &text)
{
    return QString(text.unicode(), text.size());
}

TItemFont TItemFont::ItemDefault()
{
    TItemFont f;
    f.Name = DefaultFaceName();
    f.Size = 9;
    f.Charset = 134;
    return f;
}

// At 96 dpi, 9 points give 9 x 96 / 72 = 12 pixels, and 8 points give 10.67, rounded to 11.
int TItemFont::PixelHeight(double pixelsPerMmY) const
{
    return int(std::lround(Size * pixelsPerMmY * 25.4 / 72.0));
}

QFont TItemFont::ToQFont(int pixelHeight) const
{
    InstallFontSubstitutions();
    QFont f;
    if (!Name.isEmpty())
        f.setFamily(HeapCopy(Name));
    // QFont does not accept a pixel size of 0 or less, which a strongly reduced page could ask
    // for.
    f.setPixelSize(qMax(1, pixelHeight));
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStrikeOut(StrikeOut);
    return f;
}

QString FontToText(const TItemFont &font)
{
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    QString t;
    t += font.Name + QLatin1Char(',');
    t += QString::number(font.Size) + QLatin1Char(',');
    // $80000008 is written as -2147483640 while Color still matches it; once Color is set to red,
    // 255 is written instead.
    const qint32 color = ColorFromTColor(font.StoredColor) == font.Color ? font.StoredColor : TColorFromColor(font.Color);
    t += QString::number(color) + QLatin1Char(',');
    t += QString::number(font.Charset & 0xFF) + QLatin1Char(',');
    t += flag(font.Bold) + QLatin1Char(',');
    t += flag(font.Italic) + QLatin1Char(',');
    t += flag(font.Underline) + QLatin1Char(',');
    t += flag(font.StrikeOut) + QLatin1Char(',');
    return t;
}

// A short text leaves the later fields at their defaults, so an empty text gives the plain default
// font. A field that is present but no number gets its own fallback: size 8, colour 0, character
// set 134.
TItemFont TextToFont(const QString &text)
{
    TItemFont font; // a new font: default face, 8 points, black, no style
    QString rest = text;
    for (int field = 1; field <= 8; ++field) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0)
            break; // a piece with no comma after it is not a field
        const QString piece = rest.left(comma);
        rest = rest.mid(comma + 1);
        bool ok = false;
        switch (field) {
        case 1:
            font.Name = piece;
            break;
        case 2: {
            const int v = piece.toInt(&ok);
            // A stored size outside what a page can show is damage, not a font.
            font.Size = ok ? qBound(1, v, MaxFontSize) : 8;
            break;
        }
        case 3: {
            const qint32 v = piece.toInt(&ok);
            font.StoredColor = ok ? v : 0;
            font.Color = ColorFromTColor(font.StoredColor);
            break;
        }
        case 4: {
            const int v = piece.toInt(&ok);
            font.Charset = ok ? (v & 0xFF) : 134;
            break;
        }
        // Only the exact text "1" sets a flag.
        case 5: font.Bold = piece == QLatin1String("1"); break;
        case 6: font.Italic = piece == QLatin1String("1"); break;
        case 7: font.Underline = piece == QLatin1String("1"); break;
        case 8: font.StrikeOut = piece == QLatin1String("1"); break;
        }
    }
    return font;
}

// Qt's substitution table serves the whole process, so the faces are added once, however often
// fonts are made.
void InstallFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList faces = {QString::fromUtf8("Noto Serif CJK SC"), QString::fromUtf8("Noto Sans CJK SC"),
                                   QString::fromUtf8("WenQuanYi Micro Hei")};
        QFont::insertSubstitutions(DefaultFaceName(), faces);
    });
}

} // namespace qvprint
