#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace qvprint {

// Colours are stored as 32-bit values in blue-green-red order ($00BBGGRR),
// so 255 is red. All conversions go through these two helpers.
QColor ColorFromTColor(qint32 value);
qint32 TColorFromColor(const QColor &color);

// The largest font size a stored layout may carry, in points.
constexpr int MaxFontSize = 1000;

// The font of an item: face, size in points, colour, character set and the
// four style flags, as layouts store it. A QFont carries neither colour nor
// character set, so the item keeps its own record and makes a QFont to draw.
struct TItemFont {
    QString Name;
    int Size = 8;
    QColor Color = Qt::black;
    int Charset = 1;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    // The colour value as the layout stored it, written back unchanged while
    // Color is still what it names: a system colour ($80000008) keeps its
    // high byte through a load and a save.
    qint32 StoredColor = 0;

    // The font items start with: "宋体", 9 points, character set 134.
    static TItemFont ItemDefault();

    // Height in pixels of the font on a screen with this many pixels per mm
    // vertically (points x dpi / 72, rounded).
    int PixelHeight(double pixelsPerMmY) const;
    // A font to draw with, at the given pixel height.
    QFont ToQFont(int pixelHeight) const;

    // The same font; how its colour was stored does not count.
    bool operator==(const TItemFont &other) const
    {
        return Name == other.Name && Size == other.Size && Color == other.Color && Charset == other.Charset &&
               Bold == other.Bold && Italic == other.Italic && Underline == other.Underline &&
               StrikeOut == other.StrikeOut;
    }
};

// The stored text form: face, size, colour (signed decimal), character set,
// bold, italic, underline and strikeout, each field followed by a comma.
QString FontToText(const TItemFont &font);
TItemFont TextToFont(const QString &text);

// The face of the default item font, "宋体", as a text made at run time.
// Qt's font caches and substitution table keep the family names they are
// given for the life of the process; a string literal's characters lie in
// the library's image and vanish when the host unloads it. Every family name
// the library hands to Qt is therefore a copy on the heap.
QString DefaultFaceName();
QString HeapCopy(const QString &text);

// Font names of stored layouts map to installed faces ("宋体" to a CJK serif).
void InstallFontSubstitutions();

} // namespace qvprint
