#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace qvprint {

// Symbologies of a barcode item, as stored in "v_barType".
enum TBarType {
    bcCode_2_5_interleaved = 0,
    bcCode_2_5_industrial,
    bcCode_2_5_matrix,
    bcCode39,
    bcCode39Extended,
    bcCode128A,
    bcCode128B,
    bcCode128C,
    bcCode93,
    bcCode93Extended,
    bcCodeMSI,
    bcCodePostNet,
    bcCodeCodabar,
    bcCodeEAN8,
    bcCodeEAN13,
    bcCodeUPC_A,
    bcCodeUPC_E0,
    bcCodeUPC_E1,
    bcCodeUPC_Supp2,
    bcCodeUPC_Supp5,
    bcCodeEAN128A,
    bcCodeEAN128B,
    bcCodeEAN128C,
};
constexpr int BarTypeCount = 23;

// The name the property dialog lists for a symbology ("Code39", ...).
QString BarTypeName(int barType);

// Draws the bars of the text into the rectangle, filling it: background in
// one colour, bars in the other, turned by angle x 90 degrees anticlockwise
// (0-3), so that at 90 degrees the symbol reads upwards. Returns an empty
// text, or the reason the text cannot be encoded (then only the background is
// drawn). Numeric symbologies refuse anything but digits with
// "条码必须为数字类型！".
QString DrawBarcode(QPainter &painter, const QRect &rect, int barType, bool addCheck,
                    const QString &text, int angle, const QColor &background, const QColor &bars);

} // namespace qvprint
