/*
 * Reads numbers out of texts and writes numbers as texts. The readers trim the text, let only
 * number characters through and leave the parsing to Qt, which uses the C locale whatever the
 * user's settings are. The writers to fixed decimals round half away from zero, either on the
 * double or, for a plain decimal text, on its own digits, where binary error cannot creep in. No
 * state is kept between calls.
 */
#include "NumberText.h"

#include <QRegularExpression>

#include <cmath>

namespace qvprint {

namespace {
// Blanks are the characters up to U+0020, as the rest of the system trims.
QString trimBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

// Only the characters are checked, not their order: "1e" or "--" passes here and is then refused
// by Qt's conversion in the callers.
bool spellsNumber(const QString &t)
{
    // QString::toDouble also takes "inf" and "nan"; a cell never means those.
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.' || u == 'e' || u == 'E'))
            return false;
    }
    return true;
}
} // namespace

double TextToFloat(const QString &text, bool *ok)
{
    const QString t = trimBlanks(text);
    bool good = false;
    double v = 0;
    if (spellsNumber(t)) {
        v = t.toDouble(&good);
        // A text such as "1e999" overflows a double; it counts as no number and gives 0, so no
        // infinity reaches a caller's sums.
        if (!good || !std::isfinite(v)) {
            good = false;
            v = 0;
        }
    }
    if (ok)
        *ok = good;
    return v;
}

int TextToInt(const QString &text, bool *ok)
{
    const QString t = trimBlanks(text);
    bool good = false;
    int v = 0;
    // "12.5" and "1e3" pass spellsNumber but not toInt, so they give 0 with ok false instead of
    // being cut to a whole number.
    if (spellsNumber(t))
        v = t.toInt(&good, 10);
    if (!good)
        v = 0;
    if (ok)
        *ok = good;
    return v;
}

QString FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // From 2^53 on a double holds no fraction: nothing to round, and
    // multiplying by the factor could overflow.
    if (!std::isfinite(value))
        return QString::number(0.0, 'f', decimals);
    if (std::fabs(value) >= 9007199254740992.0)
        return QString::number(value, 'f', decimals);
    const double factor = std::pow(10.0, decimals);
    // The scaling is done in binary: 1.005 times 100 falls just below 100.5 and gives "1.00",
    // where FormatFixedText gives "1.01" for the same digits.
    double rounded = std::round(value * factor) / factor;
    if (rounded == 0)
        rounded = 0; // no "-0.00"
    return QString::number(rounded, 'f', decimals);
}

QString FormatFixedText(const QString &numberText, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    const QString t = trimBlanks(numberText);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        negative = t.at(i++) == QLatin1Char('-');
    QString whole, frac;
    bool dot = false, plain = i < t.size();
    for (; i < t.size() && plain; ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') && !dot)
            dot = true;
        else if (c.unicode() >= '0' && c.unicode() <= '9')
            (dot ? frac : whole).append(c);
        else
            plain = false;
    }
    // A second point, an exponent or a text without digits leads here: with 2 decimals "1e3" gives
    // "1000.00", while "" and "1.2.3" give "0.00".
    if (!plain || (whole.isEmpty() && frac.isEmpty()))
        return FormatFixed(TextToFloat(numberText), decimals);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Digits kept, then half away from zero on the first dropped digit.
    QString digits = whole + frac.leftJustified(decimals, QLatin1Char('0'), true);
    const bool up = frac.size() > decimals && frac.at(decimals).unicode() >= '5';
    // Carry by hand: for "9.996" and 2 decimals the kept digits are "999" and the first dropped
    // one is 6, so each 9 turns to 0, a 1 goes in front, and "1000" is split below into "10.00".
    if (up) {
        qsizetype k = digits.size() - 1;
        while (k >= 0 && digits.at(k) == QLatin1Char('9'))
            digits[k--] = QLatin1Char('0');
        if (k >= 0)
            digits[k] = QChar(digits.at(k).unicode() + 1);
        else
            digits.prepend(QLatin1Char('1'));
    }
    QString intPart = digits.left(digits.size() - decimals);
    const QString fracPart = digits.right(decimals);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    // The sign is decided on the rounded digits, so "-0.004" with 2 decimals becomes "0.00".
    bool zero = intPart == QLatin1String("0");
    for (qsizetype k = 0; zero && k < fracPart.size(); ++k)
        zero = fracPart.at(k) == QLatin1Char('0');
    QString out = (negative && !zero ? QStringLiteral("-") : QString()) + intPart;
    if (decimals > 0)
        out += QLatin1Char('.') + fracPart;
    return out;
}

QString FloatToStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Qt writes "1e+20" and "1e-07"; the plus sign and the padding zero are taken out below,
    // giving "1E20" and "1E-7".
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    if (exponent.startsWith(QLatin1Char('+')) || negative)
        exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
}

int DecimalsOf(const QString &numberText)
{
    const QString t = trimBlanks(numberText);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    // Trailing zeros count and an exponent ends the run, so "1.50e3" gives 2.
    for (qsizetype i = dot + 1; i < t.size() && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9'; ++i)
        ++n;
    return n;
}

} // namespace qvprint
