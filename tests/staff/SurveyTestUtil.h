#pragma once
// The questionnaire window as the menu opens it, and the hands that set
// questionnaires up through its dialogs.
#include "GridHands.h"
#include "ShellFixture.h"
#include "core/Database.h"
#include "shell/WindowRegistry.h"
#include "staff/QuestionPages.h"
#include "staff/Questionnaires.h"
#include "staff/Questions.h"
#include "ui/ListGrid.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The kept "满意度调查" window, built by its menu registration and shown.
inline TFquestiontitle *openSurveys()
{
    auto *w = qobject_cast<TFquestiontitle *>(WindowRegistry::modalInstance(QStringLiteral("满意度调查")));
    if (w) {
        w->show();
        QCoreApplication::processEvents();
    }
    return w;
}

inline int rowOf(const ListGrid *g, qint64 id)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, QStringLiteral("id")).toLongLong() == id)
            return r;
    return -1;
}

// A questionnaire and its questions written straight into the tables: the
// fixture of tests that are about something else than setting up.
struct SurveyRow
{
    QString name;
    int style = 1;
    QString content = QStringLiteral("++");
    int enabled = 1;
};

inline qint64 addSurvey(const QString &title, int times = 0)
{
    return DM.insert(QStringLiteral("insert into zquestiontitle(name,remark,times) values(:n,'',:t)"), {{":n", title}, {":t", times}});
}

inline qint64 addSurveyQuestion(qint64 titleId, const SurveyRow &q)
{
    return DM.insert(QStringLiteral("insert into zquestionattrib(questionid,qname,qscript,is_must,is_use,qstyle,qscontent) "
                                    "values(:t,:n,:s,1,:u,:st,:c)"),
                     {{":t", titleId}, {":n", q.name}, {":s", q.name + QStringLiteral("?")}, {":u", q.enabled},
                      {":st", q.style}, {":c", q.content}});
}

inline int countRows(const char *table, const QString &where = QString(), const SqlParams &p = {})
{
    return DM.scalar(QStringLiteral("select count(*) from %1 %2").arg(QLatin1String(table), where), p).toInt();
}

// Every row of the three tables, as text: what a failed save must leave as it was.
inline QStringList surveyTables()
{
    QStringList out;
    for (const char *sql : {"select * from zquestiontitle order by id", "select * from zquestionattrib order by id",
                            "select * from zquestionanswer order by id"})
        for (const QSqlRecord &r : DM.rows(QString::fromLatin1(sql))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << QString::fromLatin1(sql).section(QLatin1Char(' '), 3, 3) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    return out;
}

// The texts one column of a list grid shows, top to bottom.
inline QStringList shownTexts(const ListGrid *g, const char *field)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->text(r, g->columnOf(QString::fromLatin1(field)));
    return out;
}
