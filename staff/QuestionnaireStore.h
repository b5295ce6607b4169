#pragma once
// The questionnaires' tables and rules: "zquestiontitle" (a questionnaire and
// the number of sheets submitted since its survey last ended), "zquestionattrib"
// (its questions and their options), "zquestionanswer" (the answers of the
// submitted sheets). Every write here is one transaction; the windows hold no SQL.
#include "codes/SurveyCodes.h"
#include "core/StoreResult.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace QuestionnaireStore {

inline const QString TitleTable = QStringLiteral("zquestiontitle");
inline const QString QuestionTable = QStringLiteral("zquestionattrib");
inline const QString AnswerTable = QStringLiteral("zquestionanswer");

// --- the option text ---
// Splits a text at every occurrence of the separator: the pieces before each
// one, empty pieces dropped, then the rest after the last separator, kept even
// when empty ("A++B++++" at "+" gives A, B and ""; "" gives one empty item).
QStringList splitOptionText(const QString &text, const QString &separator);
// The options as typed, one per line, stored: each line followed by "++",
// then one more "++" ("好\n差" gives "好++差++++", an empty memo "++").
QString encodeOptions(const QString &memo);
// The options of a stored option text: its items split at "+", all but the last.
QStringList options(const QString &stored);

// --- questionnaires ---
struct Questionnaire
{
    qint64 id = 0;
    QString name;
    QString remark;
    int times = 0; // sheets submitted since the survey last ended
};
std::optional<Questionnaire> questionnaire(qint64 id);
// The statement of the questionnaire list.
QString listStatement();
StoreResult addQuestionnaire(const QString &name, const QString &remark);
StoreResult changeQuestionnaire(qint64 id, const QString &name, const QString &remark);
// Deletes a questionnaire with its questions and their answers; refused while
// a survey runs on it (sheets counted since it last ended).
StoreResult removeQuestionnaire(qint64 id);
QString surveyRunningText(); // 问卷正在调查,请先在本问卷上点击右键结束调查!

// --- questions ---
struct Question
{
    qint64 id = 0;
    qint64 titleId = 0;
    QString name;
    QString script;
    bool enabled = true;
    QuestionStyle style = QuestionStyle::FreeText;
    QString content; // the stored option text
    QStringList optionList() const { return options(content); }
};
std::optional<Question> question(qint64 id);
// The statement of a questionnaire's question list (parameter ":questionid").
QString questionListStatement();
StoreResult addQuestion(const Question &q);
StoreResult changeQuestion(const Question &q);
// Deletes a question with its answers.
StoreResult removeQuestion(qint64 id);

// --- pages: seven enabled questions each, in the order of their ids ---
constexpr int PageSize = 7;
// All questions of a questionnaire, enabled or not.
int questionCount(qint64 titleId);
// Pages for that many questions: one more than the full pages, so a
// questionnaire of 7 questions has an empty second page.
constexpr int pageCount(int total) { return total / PageSize + 1; }
// The enabled questions of page `page` (from 1).
QList<Question> page(qint64 titleId, int page);

// --- answering ---
struct Answer
{
    qint64 questionId = 0;
    QuestionStyle style = QuestionStyle::FreeText;
    QString text;
};
// Stores a submitted sheet: its answers and the count of sheets are written
// together or not at all. Gone when the questionnaire was deleted meanwhile.
StoreResult submitSheet(qint64 titleId, const QList<Answer> &answers);

// --- counts ---
// How many answers name an option: the stored answers of the question split
// at "+", every item that equals the option counts (so "不好" never counts for "好").
int chosenCount(const QStringList &answers, const QString &option);
// n * 100 / times with thousands separators and two decimals ("33.33").
QString shareText(int n, int times);
// The stored answers of a question, in the order they were stored.
QStringList answers(qint64 questionId);
// The enabled choice questions, then the enabled free-text questions.
QList<Question> choiceQuestions(qint64 titleId);
QList<Question> freeTextQuestions(qint64 titleId);

// --- the end of a survey ---
// The first and last day an answer was stored, "yyyy.MM.dd"; empty without answers.
struct SurveyDays
{
    QString first;
    QString last;
};
SurveyDays surveyDays(qint64 titleId);
// The report's lines (without line ends) as the data stands.
QStringList reportLines(qint64 titleId, const QDate &today);
// Writes the report to `path` in code page 936 with CR LF line ends (through
// a temporary file renamed into place), then deletes the questionnaire's
// answers and sets its count back to 0, all in one transaction: a file that
// cannot be written throws DbError and nothing is deleted. Refused when no
// sheet was counted, or when a text of the report has characters code page
// 936 cannot hold (the message names them; nothing is written).
StoreResult endSurvey(qint64 titleId, const QString &path, const QDate &today);
QString notStartedText(); // 本问卷还没有开始统计!

} // namespace QuestionnaireStore
