/*
 * Turns the integer codes of payments and fees into display texts and lists some of the sets in a
 * fixed order. The lists are built on the first call and returned by reference. A code without a
 * text gives an empty string, not an error.
 */
#include "codes/AccountTypes.h"

const QStringList &PayMeans::texts()
{
    // The position is the PayMeans code, so reordering these texts would change the meaning of
    // stored values.
    static const QStringList t{QStringLiteral("现金"), QStringLiteral("刷卡"), QStringLiteral("老人银行"),
                               QStringLiteral("转账")};
    return t;
}

QString PayMeans::text(int means)
{
    return means >= 0 && means < texts().size() ? texts().at(means) : QString();
}

QString FeeKind::label(int kind)
{
    // TrialStay (5) has no label and ends in the empty default.
    switch (kind) {
    case Month: return QStringLiteral("入住");
    case Initial: return QStringLiteral("初始费用");
    case SpecialCare: return QStringLiteral("特殊费用");
    case Phase: return QStringLiteral("阶段性费用");
    default: return {};
    }
}

const QList<int> &PayMode::all()
{
    static const QList<int> modes{Deposit, Admission, Renewal, Phase, SpecialCare};
    return modes;
}

QString PayMode::caption(int mode)
{
    switch (mode) {
    case Deposit: return QStringLiteral("备用金交费");
    case Admission: return QStringLiteral("入住交费");
    case Renewal: return QStringLiteral("续费管理");
    case Phase: return QStringLiteral("阶段性交费");
    case SpecialCare: return QStringLiteral("特殊护理交费");
    default: return {};
    }
}

std::optional<int> PayMode::feeKind(int mode)
{
    // Phase and SpecialCare are 5 and 6 here but 3 and 2 in FeeKind, so a mode cannot be passed on
    // as a kind. Admission gives nullopt, as an unknown mode does; 0 could not stand for "no
    // filter" because it is FeeKind::Month.
    switch (mode) {
    case Deposit: return FeeKind::Initial;
    case Renewal: return FeeKind::Month;
    case Phase: return FeeKind::Phase;
    case SpecialCare: return FeeKind::SpecialCare;
    default: return std::nullopt;
    }
}

QString FeeItemFlag::text(int flag)
{
    // AppendedMonth (3) has no text and gives an empty string.
    switch (flag) {
    case Paid: return QStringLiteral("交付");
    case Waived: return QStringLiteral("免除");
    case OnAccount: return QStringLiteral("挂账");
    default: return {};
    }
}

const QList<int> &CashierPayway::all()
{
    static const QList<int> codes{Cash, Card, Cheque, BankTransfer};
    return codes;
}

QString CashierPayway::text(int payway, Wording wording)
{
    switch (payway) {
    case Cash: return QStringLiteral("现金");
    case Card: return QStringLiteral("刷卡");
    case Cheque: return QStringLiteral("支票");
    case BankTransfer:
        switch (wording) {
        case Wording::Entry: return QStringLiteral("银行转帐");
        case Wording::Journal: return QStringLiteral("转账");
        case Wording::Search: return QStringLiteral("银行转账");
        }
        break;
    default: break;
    }
    return {};
}

QStringList CashierPayway::texts(Wording wording)
{
    // Codes start at 1, so position 0 holds Cash; all() turns a position back into its code.
    QStringList t;
    for (int code : all())
        t << text(code, wording);
    return t;
}
