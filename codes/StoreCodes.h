#pragma once
// The value sets and number rules of the store: how a receipt was paid, the
// quantities goods are counted in, and the voucher numbers of receipts and issues.
#include "core/Money.h"
#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <compare>
#include <optional>

// "payway" of a receipt: the ways offered; the operator may also type another.
namespace StorePayway {
const QStringList &texts(); // "付现" "刷卡" "银行转帐" "挂帐"
}

// A quantity of goods in hundredths, so 0.5 kg of tea and 15 towels add up
// exactly. Stored as a REAL rounded to two decimals, like money.
class StoreQuantity
{
public:
    static constexpr qint64 MaxHundredths = 99'999'999'999LL; // 999,999,999.99

    constexpr StoreQuantity() = default;
    static constexpr StoreQuantity fromHundredths(qint64 h) { return StoreQuantity(h); }
    static constexpr StoreQuantity fromWhole(qint64 n) { return StoreQuantity(n * 100); }
    // A stored REAL or INTEGER, rounded to hundredths; NULL and non-numbers read as 0.
    static StoreQuantity fromSql(const QVariant &v);
    // A typed quantity: ASCII digits with at most one '.' and at most two
    // decimals ("15", "2.5", ".5", "3."); blanks around it are allowed, signs,
    // separators, exponents and full-width digits are not.
    static std::optional<StoreQuantity> parse(const QString &text);

    constexpr qint64 hundredths() const { return m_h; }
    constexpr bool isWhole() const { return m_h % 100 == 0; }
    constexpr qint64 whole() const { return m_h / 100; }
    QVariant toSql() const;
    // The shortest decimal form: "15", "2.5", "0.05".
    QString toString() const;
    // price × this quantity, rounded half away from zero to the fen; nothing
    // when the cost would pass the largest amount money holds.
    std::optional<Money> times(Money price) const;

    constexpr StoreQuantity operator+(StoreQuantity o) const { return StoreQuantity(m_h + o.m_h); }
    constexpr StoreQuantity operator-(StoreQuantity o) const { return StoreQuantity(m_h - o.m_h); }
    StoreQuantity &operator+=(StoreQuantity o) { m_h += o.m_h; return *this; }
    constexpr auto operator<=>(const StoreQuantity &) const = default;

private:
    constexpr explicit StoreQuantity(qint64 h) : m_h(h) {}
    qint64 m_h = 0;
};
Q_DECLARE_METATYPE(StoreQuantity)

// Voucher numbers: a prefix ("dx" receipts, "ck" issues), the day as
// yyyymmdd and four digits, 14 characters in all ("dx201011150007").
namespace StoreVoucher {
inline const QString ReceiptPrefix = QStringLiteral("dx");
inline const QString IssuePrefix = QStringLiteral("ck");
// The number for a draw of 0..9998 on a day.
QString make(const QString &prefix, const QDate &day, int draw);
// A fresh draw for today (Clock).
QString draw(const QString &prefix);
}
