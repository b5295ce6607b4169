/*
 * Gives the accident texts by code, with separate readings for the records and for the report.
 */
#include "NursingCodes.h"

namespace NursingCodes {
const QStringList &accidentTypeTexts()
{
    static const QStringList t{QStringLiteral("突发病"), QStringLiteral("骨折"), QStringLiteral("烫伤"),
                               QStringLiteral("碰伤"),   QStringLiteral("褥疮"), QStringLiteral("其他")};
    return t;
}

QString accidentTypeText(int code) { return accidentTypeTexts().value(code); }

QString accidentTypeReportText(int code)
{
    // Codes -1 and 9 both take the last text, as Other does, so "其他" must stay at the end.
    return code >= 0 && code < int(AccidentType::Other) ? accidentTypeTexts().at(code) : accidentTypeTexts().last();
}
}
