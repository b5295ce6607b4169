/*
 * Holds the leave texts, whose positions are the LeaveKind values.
 */
#include "FrontDeskCodes.h"

namespace FrontDeskCodes {
const QStringList &leaveKindTexts()
{
    static const QStringList t{QStringLiteral("请假"), QStringLiteral("加班")};
    return t;
}
}
