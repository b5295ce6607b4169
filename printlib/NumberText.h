#pragma once

#include <QString>

namespace qvprint {

// The number the text spells (ASCII digits, optional sign, point and
// exponent, surrounding blanks allowed), or 0 when it spells none.
double TextToFloat(const QString &text, bool *ok = nullptr);
// Likewise for whole numbers.
int TextToInt(const QString &text, bool *ok = nullptr);

// The value rounded half away from zero to the given decimals and written
// without thousands separators ("0.00" style patterns); a value that rounds to
// zero carries no minus sign.
// Values too large to have fractional digits are written whole, every
// digit kept, never as "inf".
QString FormatFixed(double value, int decimals);
// The same for a number text: a plain decimal ("-123.456") is rounded in
// its own digits, so a value beyond a double's precision keeps them; any
// other number text goes through FormatFixed.
QString FormatFixedText(const QString &numberText, int decimals);

// The shortest general number text with up to 15 significant digits, with the
// exponent written as in "1E20" when one is needed.
QString FloatToStr(double value);

// How many digits follow the point in a number text ("2.25" gives 2).
int DecimalsOf(const QString &numberText);

} // namespace qvprint
