#include "NumberText.h"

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
    const double factor = std::pow(10.0, decimals);
    double rounded = std::round(value * factor) / factor;
    if (rounded == 0)
        rounded = 0; // no "-0.00"
    return QString::number(rounded, 'f', decimals);
}

QString FloatToStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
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
    for (qsizetype i = dot + 1; i < t.size() && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9'; ++i)
        ++n;
    return n;
}

} // namespace qvprint
