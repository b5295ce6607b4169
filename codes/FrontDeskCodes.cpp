#include "FrontDeskCodes.h"

namespace FrontDeskCodes {
const QStringList &leaveKindTexts()
{
    static const QStringList t{QStringLiteral("请假"), QStringLiteral("加班")};
    return t;
}
const QStringList &consultPurposeTexts()
{
    static const QStringList t{QStringLiteral("咨询"), QStringLiteral("看房"), QStringLiteral("预定"),
                               QStringLiteral("入住")};
    return t;
}
}
