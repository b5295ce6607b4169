/*
 * Lists the staff and consultation texts by code; the lists are built on first use and shared by
 * reference.
 */
#include "StaffCodes.h"

namespace StaffCodes {
const QStringList &stateTexts()
{
    // Position 2 must remain "离职", since StaffReads::activeStatement leaves out state 2.
    static const QStringList t{QStringLiteral("正式"), QStringLiteral("试用"), QStringLiteral("离职")};
    return t;
}
const QStringList &categoryTexts()
{
    static const QStringList t{QStringLiteral("行政人员"), QStringLiteral("医护人员"), QStringLiteral("护理人员"),
                               QStringLiteral("其他")};
    return t;
}
const QStringList &genderTexts()
{
    // Male is 0 and female 1 here, while TIDNumInfo::Sex uses 1 and 2, so a sex taken from an ID
    // number needs converting before it indexes this list.
    static const QStringList t{QStringLiteral("男"), QStringLiteral("女")};
    return t;
}
const QStringList &marriageTexts()
{
    static const QStringList t{QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离异"),
                               QStringLiteral("丧偶")};
    return t;
}
}

const QStringList &ConsultPurpose::texts()
{
    static const QStringList t{QStringLiteral("咨询"), QStringLiteral("看房"), QStringLiteral("预定"), QStringLiteral("入住")};
    return t;
}

QString ConsultPurpose::text(int purpose)
{
    // A purpose outside 0 to 3 gives an empty string.
    return purpose >= 0 && purpose < texts().size() ? texts().at(purpose) : QString();
}
