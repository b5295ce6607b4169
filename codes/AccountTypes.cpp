#include "codes/AccountTypes.h"

const QStringList &PayMeans::texts()
{
    static const QStringList t{QStringLiteral("现金"), QStringLiteral("刷卡"), QStringLiteral("老人银行"),
                               QStringLiteral("转账")};
    return t;
}

QString PayMeans::text(int means)
{
    return means >= 0 && means < texts().size() ? texts().at(means) : QString();
}

QString FeeItemFlag::text(int flag)
{
    switch (flag) {
    case Paid: return QStringLiteral("交付");
    case Waived: return QStringLiteral("免除");
    case OnAccount: return QStringLiteral("挂账");
    default: return {};
    }
}
