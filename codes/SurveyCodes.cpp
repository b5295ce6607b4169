/*
 * Maps question codes to display texts; unknown styles fall back to free text, so callers need no
 * error path.
 */
#include "SurveyCodes.h"

namespace SurveyCodes {
const QStringList &styleTexts()
{
    static const QStringList t{QStringLiteral("文本框"), QStringLiteral("单选框"), QStringLiteral("多选框")};
    return t;
}

QuestionStyle styleOf(int code)
{
    switch (code) {
    case 2: return QuestionStyle::SingleChoice;
    case 3: return QuestionStyle::MultipleChoice;
    default: return QuestionStyle::FreeText;
    }
}

QString answerLabel(QuestionStyle style)
{
    switch (style) {
    case QuestionStyle::SingleChoice: return QStringLiteral("单选:");
    case QuestionStyle::MultipleChoice: return QStringLiteral("多选:");
    case QuestionStyle::FreeText: break;
    }
    return QStringLiteral("回答:");
}

// Every nonzero value counts as enabled, whereas enabledTexts() has only positions 0 and 1, so
// other values must not index it.
QString useText(int isUse) { return isUse != 0 ? QStringLiteral("使用") : QStringLiteral("禁用"); }

const QStringList &enabledTexts()
{
    static const QStringList t{QStringLiteral("禁用"), QStringLiteral("启用")};
    return t;
}
}
