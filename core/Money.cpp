#include "Money.h"
#include <climits>
#include <cmath>

namespace {
// 9e15 fen: the largest fen count a stored REAL still holds exactly.
constexpr qint64 kLargestYuan = 90'000'000'000'000LL;
}

Money Money::fromSql(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt: {
        // Yuan times 100 must stay inside 64 bits: a stored whole number past
        // what a double counts exactly reads like any out-of-range amount.
        const qint64 yuan = v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(LLONG_MAX)
                                ? LLONG_MAX
                                : v.toLongLong();
        if (yuan > kLargestYuan || yuan < -kLargestYuan)
            return {};
        return Money(yuan * 100);
    }
    default:
        break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return {};
    const double fen = std::round(d * 100.0);
    if (std::fabs(fen) > 9.0e15) // past what a double counts exactly
        return {};
    return Money(static_cast<qint64>(fen));
}

std::optional<Money> Money::parse(const QString &text)
{
    // Blanks up to U+0020 around the text, as every typed field is trimmed.
    int b = 0, e = int(text.size());
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    if (b == e)
        return std::nullopt;
    bool negative = false;
    if (text.at(b) == QLatin1Char('-')) {
        negative = true;
        ++b;
    }
    qint64 whole = 0;
    int wholeDigits = 0, fracDigits = 0;
    qint64 frac = 0;
    bool point = false;
    for (int i = b; i < e; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'.') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (point) {
            if (++fracDigits > 2)
                return std::nullopt;
            frac = frac * 10 + (c - u'0');
        } else {
            // Leading zeros are the number they precede ("007" is 7).
            if (whole == 0 && c == u'0') {
                wholeDigits = std::max(wholeDigits, 1);
                continue;
            }
            if (++wholeDigits > 13)
                return std::nullopt;
            whole = whole * 10 + (c - u'0');
        }
    }
    if (wholeDigits == 0 && fracDigits == 0)
        return std::nullopt;
    if (fracDigits == 1)
        frac *= 10;
    const qint64 fen = whole * 100 + frac;
    if (fen > MaxFen)
        return std::nullopt;
    return Money(negative ? -fen : fen);
}

QVariant Money::toSql() const { return QVariant(double(m_fen) / 100.0); }

QString Money::toString() const
{
    const qint64 a = m_fen < 0 ? -m_fen : m_fen;
    return QStringLiteral("%1%2.%3")
        .arg(m_fen < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString Money::toShortString() const
{
    if (m_fen % 100 == 0)
        return QString::number(m_fen / 100);
    return toString();
}

Money Money::prorated(qint64 numerator, qint64 denominator) const
{
    if (denominator == 0)
        return {};
    // 128-bit intermediate: a fee of billions times a day count never overflows.
    const __int128 p = static_cast<__int128>(m_fen) * numerator;
    const __int128 d = denominator;
    __int128 q = p / d;
    const __int128 r = p % d;
    const bool negative = (p < 0) != (d < 0);
    const __int128 ar = r < 0 ? -r : r;
    const __int128 ad = d < 0 ? -d : d;
    if (ar * 2 >= ad)
        q += negative ? -1 : 1;
    return Money(static_cast<qint64>(q));
}
