#pragma once
// An amount of money in whole fen (1/100 yuan), held in 64 bits. Every amount
// is read, summed, compared, prorated and shown as Money; floating point only
// appears at the database boundary, where a REAL column is read back rounded
// to the nearest fen and written from the exact fen count.
//
//   Money due = Money::parse(edit->text()).value_or(Money());   // "1,500" is refused
//   due += Money::fromFen(250);
//   DM.execute("... price=:p", {{":p", due.toSql()}});
//   label->setText(due.toString());                              // "1502.50"
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

class Money
{
public:
    // The largest amount a money text may give: 9,999,999,999.99 yuan. Well
    // inside both 64-bit fen and the exact range of a REAL column.
    static constexpr qint64 MaxFen = 999'999'999'999LL;

    constexpr Money() = default;
    static constexpr Money fromFen(qint64 fen) { return Money(fen); }
    static constexpr Money fromYuan(qint64 yuan) { return Money(yuan * 100); }
    // A stored REAL or INTEGER amount, rounded to the nearest fen; NULL, an
    // empty text and a value that is no number read as 0.
    static Money fromSql(const QVariant &v);
    // A money text: optional blanks, an optional '-', digits with at most one
    // '.' and at most two decimals ("12", "12.5", "0.05", ".5"). Anything else
    // (exponents, separators, full-width digits, three decimals, "inf", an
    // amount past MaxFen) gives no value.
    static std::optional<Money> parse(const QString &text);

    constexpr qint64 fen() const { return m_fen; }
    // The value to bind for a REAL column: exactly the fen count over 100.
    QVariant toSql() const;
    // "1502.50", "-0.05": two decimals, no separators.
    QString toString() const;
    // Whole yuan when there are no fen ("1500"), else two decimals ("1500.50").
    QString toShortString() const;

    constexpr bool isZero() const { return m_fen == 0; }
    constexpr bool isNegative() const { return m_fen < 0; }

    // amount × numerator / denominator, rounded half away from zero to the fen
    // (a month's fee for the days left of it, for instance).
    Money prorated(qint64 numerator, qint64 denominator) const;

    constexpr Money operator+(Money o) const { return Money(m_fen + o.m_fen); }
    constexpr Money operator-(Money o) const { return Money(m_fen - o.m_fen); }
    constexpr Money operator-() const { return Money(-m_fen); }
    constexpr Money operator*(qint64 n) const { return Money(m_fen * n); }
    Money &operator+=(Money o) { m_fen += o.m_fen; return *this; }
    Money &operator-=(Money o) { m_fen -= o.m_fen; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 fen) : m_fen(fen) {}
    qint64 m_fen = 0;
};

Q_DECLARE_METATYPE(Money)
