#pragma once
// The coded values of a questionnaire's question ("zquestionattrib") and the
// texts shown for them.
#include <QString>
#include <QStringList>

// "qstyle": how a question is answered.
enum class QuestionStyle { FreeText = 1, SingleChoice = 2, MultipleChoice = 3 };

namespace SurveyCodes {
// The style choice, in code order: 文本框 单选框 多选框 (index = code - 1).
const QStringList &styleTexts();
// A stored code as a style; a code off the list reads as free text.
QuestionStyle styleOf(int code);
// The answer label of a question's page box: 回答: 单选: 多选:
QString answerLabel(QuestionStyle style);
// "is_use": 使用 for an enabled question, 禁用 otherwise.
QString useText(int isUse);
// The enabled choice of a question dialog, in code order: 禁用 启用 (index = is_use).
const QStringList &enabledTexts();
}
