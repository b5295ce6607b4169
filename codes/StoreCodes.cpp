/*
 * Converts store quantities between database values, typed text and integer hundredths, and builds
 * voucher numbers. fromSql() and parse() bring values in, toSql() and toString() take them out,
 * and times() prices them. Arithmetic stays in integers, so doubles appear only at the database
 * boundary.
 */
#include "StoreCodes.h"
#include "core/Clock.h"
#include "core/Text.h"
#include <QRandomGenerator>
#include <cmath>

const QStringList &StorePayway::texts()
{
    static const QStringList t{QStringLiteral("付现"), QStringLiteral("刷卡"), QStringLiteral("银行转帐"),
                               QStringLiteral("挂帐")};
    return t;
}

StoreQuantity StoreQuantity::fromSql(const QVariant &v)
{
    if (v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return {};
    // Rounding absorbs binary error: a stored 0.29 times 100 falls just under 29, and truncating
    // would give 28.
    return StoreQuantity(qint64(std::llround(d * 100.0)));
}

std::optional<StoreQuantity> StoreQuantity::parse(const QString &text)
{
    const QString s = Text::trim(text);
    qint64 whole = 0;
    qint64 frac = 0;
    int decimals = 0;
    bool point = false;
    bool digits = false;
    for (const QChar c : s) {
        if (c == QLatin1Char('.')) {
            if (point)
                return std::nullopt;
            point = true;
        } else if (Text::isDigit(c)) {
            digits = true;
            const int d = c.unicode() - '0';
            if (point) {
                if (++decimals > 2)
                    return std::nullopt;
                frac = frac * 10 + d;
            } else {
                whole = whole * 10 + d;
                // Tested after each digit, so long input is refused before it can overflow; two
                // decimals still fit below the limit.
                if (whole > MaxHundredths / 100)
                    return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // Pads to hundredths: "2.5" leaves frac 5, which becomes 50 and yields 250.
    for (int i = decimals; i < 2; ++i)
        frac *= 10;
    return StoreQuantity(whole * 100 + frac);
}

std::optional<Money> StoreQuantity::times(Money price) const
{
    // The product is in hundredths of a fen and may exceed 64 bits, so the limit is scaled by 100
    // to match.
    const __int128 p = static_cast<__int128>(price.fen()) * m_h;
    const __int128 limit = static_cast<__int128>(Money::MaxFen) * 100;
    if (p > limit || p < -limit)
        return std::nullopt;
    return price.prorated(m_h, 100);
}

QVariant StoreQuantity::toSql() const { return QVariant(double(m_h) / 100.0); }

QString StoreQuantity::toString() const
{
    const qint64 a = m_h < 0 ? -m_h : m_h;
    QString s = QString::number(a / 100);
    const qint64 f = a % 100;
    // 250 gives ".5", 205 keeps its zero as ".05".
    if (f != 0)
        s += f % 10 == 0 ? QStringLiteral(".%1").arg(f / 10) : QStringLiteral(".%1").arg(f, 2, 10, QLatin1Char('0'));
    return m_h < 0 ? QLatin1Char('-') + s : s;
}

QString StoreVoucher::make(const QString &prefix, const QDate &day, int draw)
{
    return prefix + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(draw, 4, 10, QLatin1Char('0'));
}

QString StoreVoucher::draw(const QString &prefix)
{
    return make(prefix, Clock::today(), int(QRandomGenerator::global()->bounded(9999)));
}
