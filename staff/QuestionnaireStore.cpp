/*
 * Reads and writes questionnaires, their questions and the answers given, and works out the counts
 * and the final report. Changes run inside a Transaction, and a refusal returns before its commit.
 * Options and multiple-choice answers are kept as one text with "++" after each item;
 * encodeOptions, options and chosenCount rely on that form through splitOptionText. The count of
 * sheets, times, ties the parts together: submitSheet raises it, removeQuestionnaire refuses while
 * it is above 0, and endSurvey writes the report and sets it back.
 */
#include "QuestionnaireStore.h"
#include "core/Database.h"
#include "core/Text.h"
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlRecord>

namespace QuestionnaireStore {
namespace {
// The selects whose rows go to questionOf share this list, because it looks the columns up by
// name; a field added there must be added here.
const QString kQuestionColumns = QStringLiteral("id,questionid,qname,qscript,is_use,qstyle,qscontent");

Question questionOf(const QSqlRecord &r)
{
    Question q;
    q.id = r.value(QStringLiteral("id")).toLongLong();
    // In zquestionattrib the column questionid holds the id of the questionnaire, whereas in
    // zquestionanswer it holds the id of the question.
    q.titleId = r.value(QStringLiteral("questionid")).toLongLong();
    q.name = r.value(QStringLiteral("qname")).toString();
    q.script = r.value(QStringLiteral("qscript")).toString();
    q.enabled = r.value(QStringLiteral("is_use")).toInt() != 0;
    q.style = SurveyCodes::styleOf(r.value(QStringLiteral("qstyle")).toInt());
    q.content = r.value(QStringLiteral("qscontent")).toString();
    return q;
}

// The condition is put into the statement as it stands, so callers pass fixed text beginning with
// "and"; values belong in parameters. Ordering by id keeps the questions in the order of the
// pages.
QList<Question> questions(const QString &where, qint64 titleId)
{
    QList<Question> out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select ") + kQuestionColumns
                                           + QStringLiteral(" from zquestionattrib where questionid=:questionid ") + where
                                           + QStringLiteral(" order by id"),
                                       {{QStringLiteral(":questionid"), titleId}}))
        out << questionOf(r);
    return out;
}

// Shared by insert and update, and each adds the one parameter it needs besides. Name and script
// are trimmed, but the content goes in unchanged, because its separators carry meaning.
SqlParams questionParams(const Question &q)
{
    return {{QStringLiteral(":qname"), Text::trim(q.name)},
            {QStringLiteral(":qscript"), Text::trim(q.script)},
            {QStringLiteral(":is_use"), q.enabled ? 1 : 0},
            {QStringLiteral(":qstyle"), int(q.style)},
            {QStringLiteral(":qscontent"), q.content}};
}

QString day(const QVariant &moment)
{
    // Takes the first ten characters, the date part of a moment, and drops the time. A null or
    // unreadable moment gives an empty text.
    const QDate d = QDate::fromString(moment.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}
} // namespace

// Empty pieces between separators are skipped, but whatever follows the last separator is added
// even when empty, so the result has at least one item. "A++B++" split at "+" gives A, B and an
// empty text. An empty separator returns the whole text as one item.
QStringList splitOptionText(const QString &text, const QString &separator)
{
    QStringList out;
    QString rest = text;
    qsizetype at;
    while (!separator.isEmpty() && (at = rest.indexOf(separator)) >= 0) {
        if (at > 0)
            out << rest.left(at);
        rest.remove(0, at + separator.size());
    }
    out << rest;
    return out;
}

// The lines "A" and "B" become "A++B++++", and an empty memo becomes "++". Blank lines add
// separators only, so options gives no item back for them.
QString encodeOptions(const QString &memo)
{
    QString out;
    if (!memo.isEmpty()) {
        // A memo's lines, as its editor shows them: a last line break opens no line.
        QString text = memo;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        for (const QString &line : text.split(QLatin1Char('\n')))
            out += line + QStringLiteral("++");
    }
    return out + QStringLiteral("++");
}

QStringList options(const QString &stored)
{
    QStringList items = splitOptionText(stored, QStringLiteral("+"));
    // The last piece is dropped without looking at it, so the stored text has to end with a
    // separator: "A++B++++" gives A and B, but "A++B" would give A alone.
    items.removeLast();
    return items;
}

// --- questionnaires ---

std::optional<Questionnaire> questionnaire(qint64 id)
{
    const QList<QSqlRecord> rows =
        DM.rows(QStringLiteral("select id,name,remark,times from zquestiontitle where id=:id"), {{QStringLiteral(":id"), id}});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    // The values are taken by position, so this order must match the columns of the select above.
    return Questionnaire{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toInt()};
}

QString listStatement() { return QStringLiteral("select id,name,remark,times from zquestiontitle"); }

QString surveyRunningText() { return QStringLiteral("问卷正在调查,请先在本问卷上点击右键结束调查!"); }
QString notStartedText() { return QStringLiteral("本问卷还没有开始统计!"); }

StoreResult addQuestionnaire(const QString &name, const QString &remark)
{
    Transaction t;
    const qint64 id = DM.insert(QStringLiteral("insert into zquestiontitle([name],remark) values(:name,:remark)"),
                                {{QStringLiteral(":name"), Text::trim(name)}, {QStringLiteral(":remark"), Text::trim(remark)}});
    t.commit();
    return StoreResult::done(id);
}

StoreResult changeQuestionnaire(qint64 id, const QString &name, const QString &remark)
{
    Transaction t;
    // n is the number of rows hit; 0 means the questionnaire was no longer there, and
    // StoreResult::changed receives it to tell the caller.
    const int n = DM.execute(QStringLiteral("update zquestiontitle set [name]=:name,remark=:remark where id=:id"),
                             {{QStringLiteral(":name"), name}, {QStringLiteral(":remark"), remark}, {QStringLiteral(":id"), id}});
    t.commit();
    return StoreResult::changed(n, id);
}

StoreResult removeQuestionnaire(qint64 id)
{
    Transaction t;
    // Read inside the transaction that deletes, so the decision and the deletion belong together.
    // An invalid value means that no such row exists.
    const QVariant times = DM.scalar(QStringLiteral("select times from zquestiontitle where id=:id"), {{QStringLiteral(":id"), id}});
    if (!times.isValid())
        return StoreResult::gone();
    if (times.toInt() > 0)
        return StoreResult::refused(surveyRunningText());
    const SqlParams p{{QStringLiteral(":id"), id}};
    // The answers go first: the inner select finds them through the questions, which must still be
    // there. Answers are matched by either the questionnaire or the question they name.
    DM.execute(QStringLiteral("delete from zquestionanswer where titleid=:id "
                              "or questionid in (select id from zquestionattrib where questionid=:id)"),
               p);
    DM.execute(QStringLiteral("delete from zquestionattrib where questionid=:id"), p);
    const int n = DM.execute(QStringLiteral("delete from zquestiontitle where id=:id"), p);
    t.commit();
    return StoreResult::changed(n);
}

// --- questions ---

std::optional<Question> question(qint64 id)
{
    const QList<QSqlRecord> rows = DM.rows(QStringLiteral("select ") + kQuestionColumns
                                               + QStringLiteral(" from zquestionattrib where id=:id"),
                                           {{QStringLiteral(":id"), id}});
    if (rows.isEmpty())
        return std::nullopt;
    return questionOf(rows.first());
}

// The statement leaves :questionid open, and whoever runs it has to bind the id of the
// questionnaire.
QString questionListStatement()
{
    return QStringLiteral("select id,qname,qscript,is_use from zquestionattrib where questionid=:questionid order by id");
}

StoreResult addQuestion(const Question &q)
{
    Transaction t;
    // Looks for the questionnaire inside the same transaction, so that a question is not added to
    // one already deleted.
    if (!DM.scalar(QStringLiteral("select 1 from zquestiontitle where id=:id"), {{QStringLiteral(":id"), q.titleId}}).isValid())
        return StoreResult::gone();
    SqlParams p = questionParams(q);
    p << SqlParam{QStringLiteral(":questionid"), q.titleId};
    const qint64 id = DM.insert(QStringLiteral("insert into zquestionattrib(questionid,qname,qscript,is_must,is_use,qstyle,qscontent) "
                                               "values(:questionid,:qname,:qscript,1,:is_use,:qstyle,:qscontent)"),
                                p);
    t.commit();
    return StoreResult::done(id);
}

StoreResult changeQuestion(const Question &q)
{
    Transaction t;
    SqlParams p = questionParams(q);
    p << SqlParam{QStringLiteral(":id"), q.id};
    // The questionnaire's id is not among the columns set, so a question cannot move to another
    // questionnaire this way, whatever q.titleId holds.
    const int n = DM.execute(QStringLiteral("update zquestionattrib set qname=:qname,qscript=:qscript,is_use=:is_use,"
                                            "qstyle=:qstyle,qscontent=:qscontent where id=:id"),
                             p);
    t.commit();
    return StoreResult::changed(n, q.id);
}

StoreResult removeQuestion(qint64 id)
{
    Transaction t;
    const SqlParams p{{QStringLiteral(":id"), id}};
    // The question's answers go with it, in one transaction, but the count of sheets stays as it
    // is, because it counts respondents and not answers.
    DM.execute(QStringLiteral("delete from zquestionanswer where questionid=:id"), p);
    const int n = DM.execute(QStringLiteral("delete from zquestionattrib where id=:id"), p);
    t.commit();
    return StoreResult::changed(n);
}

// --- pages ---

int questionCount(qint64 titleId)
{
    return DM.scalar(QStringLiteral("select count(id) as [count] from zquestionattrib where questionid=:questionid"),
                     {{QStringLiteral(":questionid"), titleId}})
        .toInt();
}

QList<Question> page(qint64 titleId, int page)
{
    QList<Question> out;
    // A page below 1 would make the offset negative, so it yields an empty list instead.
    if (page < 1)
        return out;
    // The page and the questions it skips are taken under one condition and one order.
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select ") + kQuestionColumns
                                           + QStringLiteral(" from zquestionattrib where questionid=:questionid and is_use=1 "
                                                            "order by id limit :size offset :skip"),
                                       {{QStringLiteral(":questionid"), titleId},
                                        {QStringLiteral(":size"), PageSize},
                                        {QStringLiteral(":skip"), qint64(page - 1) * PageSize}}))
        out << questionOf(r);
    return out;
}

// --- answering ---

StoreResult submitSheet(qint64 titleId, const QList<Answer> &answers)
{
    Transaction t(QStringLiteral("提交答卷"));
    // in_date is not set here although surveyDays reads it, so its value is left to the table.
    for (const Answer &a : answers)
        DM.insert(QStringLiteral("insert into zquestionanswer([questionid],[qstyle],[answer],[titleid]) "
                                 "values(:questionid,:qstyle,:qanswer,:qtitleid)"),
                  {{QStringLiteral(":questionid"), a.questionId},
                   {QStringLiteral(":qstyle"), int(a.style)},
                   {QStringLiteral(":qanswer"), a.text},
                   {QStringLiteral(":qtitleid"), titleId}});
    // Counted on the row as it stands now: another program may have counted a
    // sheet meanwhile. A questionnaire deleted meanwhile takes no answers.
    const int n = DM.execute(QStringLiteral("update zquestiontitle set times=times+1 where id=:id"), {{QStringLiteral(":id"), titleId}});
    // Returning before the commit keeps the answers just inserted from being stored without their
    // questionnaire.
    if (n == 0)
        return StoreResult::gone();
    t.commit();
    return StoreResult::done(titleId);
}

// --- counts ---

int chosenCount(const QStringList &answers, const QString &option)
{
    int n = 0;
    for (const QString &a : answers)
        for (const QString &item : splitOptionText(a, QStringLiteral("+")))
            if (item == option)
                ++n;
    return n;
}

QString shareText(int n, int times)
{
    // Guards the division below; without sheets there is no share to give.
    if (times <= 0)
        return QString();
    // Two decimals, rounded half away from zero, with thousands separators.
    const qint64 hundredths = (qint64(n) * 10000 * 2 + times) / (qint64(times) * 2);
    QString whole = QString::number(hundredths / 100);
    // Goes from the right in steps of three and stops before the first digit, so 1200 becomes
    // "1,200" and 120 gets no comma.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    // The remainder is padded to two digits, so 5 hundredths read ".05" and not ".5".
    return whole + QLatin1Char('.') + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QStringList answers(qint64 questionId)
{
    QStringList out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select answer from zquestionanswer where questionid=:questionid order by id"),
                                       {{QStringLiteral(":questionid"), questionId}}))
        out << r.value(0).toString();
    return out;
}

// The 1 is the stored number of the free-text style, written out in both statements; renumbering
// the style would mean changing both.
QList<Question> choiceQuestions(qint64 titleId) { return questions(QStringLiteral("and qstyle<>1 and is_use=1"), titleId); }
QList<Question> freeTextQuestions(qint64 titleId) { return questions(QStringLiteral("and qstyle=1 and is_use=1"), titleId); }

// --- the end of a survey ---

SurveyDays surveyDays(qint64 titleId)
{
    // Without grouping, min and max return one row even when there are no answers; both values are
    // then null and day turns them into empty texts.
    const QList<QSqlRecord> rows =
        DM.rows(QStringLiteral("select min(in_date) as start1,max(in_date) as end1 from zquestionanswer where titleid=:titleid"),
                {{QStringLiteral(":titleid"), titleId}});
    if (rows.isEmpty())
        return {};
    return {day(rows.first().value(0)), day(rows.first().value(1))};
}

// Builds the report from the database as it stands at the call and changes nothing; endSurvey
// calls it inside its transaction, before the answers are deleted. An unknown questionnaire gives
// no lines.
QStringList reportLines(qint64 titleId, const QDate &today)
{
    QStringList out;
    const std::optional<Questionnaire> t = questionnaire(titleId);
    if (!t)
        return out;
    const SurveyDays days = surveyDays(titleId);
    out << t->name + QStringLiteral(":统计结果");
    out << QStringLiteral("问卷调查时间:") + days.first + QLatin1Char('-') + days.last;
    out << QStringLiteral("被调查人员数:") + QString::number(t->times);
    for (const Question &q : questions(QStringLiteral("and is_use=1"), titleId)) {
        const QStringList given = answers(q.id);
        out << QString();
        if (q.style == QuestionStyle::FreeText) {
            // Only answers with something in them count, blanks alone are no answer.
            QStringList valid;
            for (const QString &a : given)
                if (!Text::trim(a).isEmpty())
                    valid << Text::trim(a);
            out << q.name + QStringLiteral(",填空题,共有") + QString::number(valid.size()) + QStringLiteral("个有效答案.");
            out << QStringLiteral("问:") << QStringLiteral("    ") + q.script << QStringLiteral("答:");
            for (int m = 0; m < valid.size(); ++m)
                out << QStringLiteral("    %1:").arg(m + 1) + valid.at(m);
        } else {
            const QStringList opts = q.optionList();
            const QString kind = q.style == QuestionStyle::SingleChoice ? QStringLiteral("单选") : QStringLiteral("多选");
            out << q.name + QLatin1Char(',') + kind + QStringLiteral(",共有") + QString::number(opts.size())
                    + QStringLiteral("个选项.");
            out << QStringLiteral("问:") << QStringLiteral("    ") + q.script << QStringLiteral("答:");
            for (const QString &o : opts) {
                // The same counting and rounding as in the counts window, so report and screen
                // agree for the same data.
                const int n = chosenCount(given, o);
                out << QStringLiteral("    ") + o + QStringLiteral(":  有") + QString::number(n)
                        + QStringLiteral("人选择,占总调查人数的") + shareText(n, t->times) + QStringLiteral("%.");
            }
        }
    }
    out << QString();
    out << QStringLiteral("统计结束,统计时间:") + today.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('.');
    return out;
}

// The order is what protects the answers: the report is built and checked, then the file written,
// and the answers are deleted only after that. Each failure up to the file leaves before the first
// delete.
StoreResult endSurvey(qint64 titleId, const QString &path, const QDate &today)
{
    Transaction t(QStringLiteral("结束问卷调查"));
    // The report and the reset are decided on the data as it stands inside the
    // transaction: a sheet submitted since the window read it is reported too.
    const QVariant times = DM.scalar(QStringLiteral("select times from zquestiontitle where id=:id"), {{QStringLiteral(":id"), titleId}});
    if (!times.isValid())
        return StoreResult::gone();
    if (times.toInt() <= 0)
        return StoreResult::refused(notStartedText());
    const QString text = reportLines(titleId, today).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // Checked before the file is opened: a character that GBK cannot hold would be lost for good
    // once the answers are deleted.
    const QStringList unfit = Text::notInGbk(text);
    if (!unfit.isEmpty())
        return StoreResult::refused(QStringLiteral("统计结果中有GBK编码无法保存的字符:%1\n没有写入文件,问卷调查没有结束.")
                                        .arg(unfit.join(QLatin1Char(' '))));
    // QSaveFile writes to a temporary file and puts it in the place of the target on commit, so a
    // failed write leaves an existing file of that name as it was.
    QSaveFile file(path);
    // The three steps are tried in turn, and the first to fail ends the survey's closing with an
    // error that names the file without its folder.
    if (!file.open(QIODevice::WriteOnly) || file.write(Text::toGbk(text)) < 0 || !file.commit())
        throw DbError(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    const SqlParams p{{QStringLiteral(":id"), titleId}};
    DM.execute(QStringLiteral("delete  from zquestionanswer where titleid=:id"), p);
    // With the count back at 0 the questionnaire can be deleted or surveyed afresh; its questions
    // stay.
    DM.execute(QStringLiteral("update zquestiontitle set times=0 where id=:id"), p);
    t.commit();
    return StoreResult::done(titleId);
}

} // namespace QuestionnaireStore
