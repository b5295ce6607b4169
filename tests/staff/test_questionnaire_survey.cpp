// A survey through "满意度调查" as its menu registration opens it: answering
// sheets page by page ("答卷"), the counts ("统计") with the answers of a
// free-text question, and the end of the survey with its report in code page
// 936 ("结束问卷调查").
#include "SurveyTestUtil.h"
#include "WindowLooks.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "staff/QuestionnaireAnswer.h"
#include "staff/QuestionnaireReport.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringDecoder>

using namespace QuestionnaireStore;

namespace {
// Three options, each followed by "++", with one more "++" closing the list. The pieces between
// the separators give choices[0] to choices[2]: "好", "一般", "差".
const QString kGood = QStringLiteral("好++一般++差++++");

// Opens "答卷" on the questionnaire of the grid's first row and hands the window to `act`.
void onSheet(TFquestiontitle *w, const std::function<void(TFanswerquestion *)> &act)
{
    // The row is clicked before the button, so the sheet opens on that questionnaire. The tests
    // that use this helper add a single survey, which makes row 0 theirs.
    clickGridRow(w->grid, 0);
    QVERIFY(runModal<TFanswerquestion>([&] { click([&] { w->sb_answer->click(); }); },
                     [&](TFanswerquestion *a) {
                         // The window is on screen while this runs, so `act` must do its work and
                         // its checks here and keep no pointer to it. A failed QVERIFY or QCOMPARE
                         // inside `act` returns from that lambda alone; the calling test goes on
                         // to its next line with the failure recorded.
                         act(a);
                     }));
}

// Each stored answer as "question name:style:answer:survey id", in the order of insertion, for
// example "饭菜:2:好:1". The inner join drops an answer whose question row is gone. The four values
// go into one arg() call, so a "%1" inside an answer would stay as text.
QStringList storedAnswers()
{
    QStringList out;
    for (const QSqlRecord &r : DM.rows("select a.questionid,q.qname,a.qstyle,a.answer,a.titleid from zquestionanswer a "
                                       "join zquestionattrib q on q.id=a.questionid order by a.id"))
        out << QStringLiteral("%1:%2:%3:%4").arg(r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                                                 r.value(4).toString());
    return out;
}

// The number of sheets counted for a survey, read from the table and not from the grid. A null
// value comes out as 0.
int times(qint64 title) { return DM.scalar("select times from zquestiontitle where id=:id", {{":id", title}}).toInt(); }

// Puts an answer straight into the table, past the answering window, so the survey's `times` does
// not move; the caller sets the matching number through addSurvey. Without `at` the statement
// leaves in_date out and the column takes its default. Tests that check the reported period pass
// it.
void addAnswer(qint64 title, qint64 question, int style, const QString &answer, const QString &at = QString())
{
    if (at.isEmpty())
        DM.insert("insert into zquestionanswer(questionid,qstyle,answer,titleid) values(:q,:s,:a,:t)",
                  {{":q", question}, {":s", style}, {":a", answer}, {":t", title}});
    else
        DM.insert("insert into zquestionanswer(questionid,qstyle,answer,titleid,in_date) values(:q,:s,:a,:t,:d)",
                  {{":q", question}, {":s", style}, {":a", answer}, {":t", title}, {":d", at}});
}

// The figures of a counting window, one text per option: "option|选择人数:n|share".
QStringList countFigures(TFcountquestion *c)
{
    QStringList out;
    // The boxes are numbered from 1 without gaps, and the first number not found ends the loop. A
    // box after a gap would be missed here.
    for (int i = 1;; ++i) {
        auto *box = c->findChild<QGroupBox *>(QStringLiteral("gen_grpbox%1").arg(i));
        if (!box)
            break;
        // The labels of one option share a position in these three lists. The loop below runs over
        // the option labels, so each of them needs its `chosen` and `share` label too, or the
        // index runs past the end.
        const auto opts = box->findChildren<QLabel *>(QStringLiteral("option"));
        const auto chosen = box->findChildren<QLabel *>(QStringLiteral("chosen"));
        const auto share = box->findChildren<QLabel *>(QStringLiteral("share"));
        for (int r = 0; r < opts.size(); ++r)
            out << box->title() + QLatin1Char(':') + opts[r]->text() + QLatin1Char('|') + chosen[r]->text() + QLatin1Char('|')
                    + share[r]->text();
    }
    return out;
}

// The raw bytes, opened without text mode so that CR LF pairs arrive unchanged. A file that cannot
// be opened gives an empty array, which then fails the caller's content check.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Each test creates its TestProgramDir and MessageLog first, fills the survey tables, and opens
// the survey window after that, so the grid already holds the survey when a row is clicked.
// Windows are driven through their own buttons, and results are read from the message log, the
// tables and the grid.
class TestQuestionnaireSurvey : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The fixed day is what the last line of the report
    // prints, "统计时间:2026-12-17".
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0))); }
    // Runs after a failed test as well, so a fixed clock, a statement hook or an open modal window
    // left by a test that stopped early does not reach the next one.
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        DM.setStatementHook({});
        WindowRegistry::destroyModals();
    }

    // What a sheet stores for each kind of question: the typed text, the
    // chosen option (the first when untouched), the ticked options each
    // followed by "++", or nothing.
    void aSheetStoresEachAnswerAsGiven()
    {
        TestProgramDir dir;
        MessageLog log;
        // The second argument is the number of sheets already counted. It shows as "已统计问卷2份." in
        // the window and becomes 3 once this sheet is submitted.
        const qint64 title = addSurvey(QStringLiteral("入住满意度"), 2);
        // A question is given as its text, its style and its options, with an optional last value
        // of 0 to disable it. Style 1 is free text, 2 takes one option, 3 takes several.
        addSurveyQuestion(title, {QStringLiteral("意见"), 1});
        addSurveyQuestion(title, {QStringLiteral("饭菜"), 2, kGood});
        addSurveyQuestion(title, {QStringLiteral("卫生"), 2, kGood});
        addSurveyQuestion(title, {QStringLiteral("活动"), 3, QStringLiteral("唱歌++下棋++散步++++")});
        addSurveyQuestion(title, {QStringLiteral("兴趣"), 3, QStringLiteral("书法++园艺++++")});
        TFquestiontitle *w = openSurveys();
        onSheet(w, [&](TFanswerquestion *a) {
            QCOMPARE(a->windowTitle(), QStringLiteral("答卷"));
            QCOMPARE(a->lb_title->text(), QStringLiteral("入住满意度"));
            QCOMPARE(a->lb_status->text(), QStringLiteral("已统计问卷2份."));
            const auto &b = a->pages->boxes();
            QCOMPARE(b.size(), 5);
            // A single choice starts with its first option checked. "饭菜" is not touched below and
            // still stores "好".
            QVERIFY(b[1].choices[0]->isChecked());
            b[0].edit->setText(QStringLiteral("张三说很好"));
            b[2].choices[2]->click();
            // The first and third of three options are ticked, which stores "唱歌++散步++". "兴趣" has
            // nothing ticked and stores an empty answer, but it still gets its row.
            b[3].choices[0]->click();
            b[3].choices[2]->click();
            // No reply is queued in `log.answers`, so the question is answered with yes and the
            // sheet is stored.
            click([&] { a->sb_submit->click(); });
        });
        QCOMPARE(log.texts(), QStringList{"确定要提交吗?"});
        QCOMPARE(storedAnswers(), (QStringList{QStringLiteral("意见:1:张三说很好:%1").arg(title),
                                               QStringLiteral("饭菜:2:好:%1").arg(title), QStringLiteral("卫生:2:差:%1").arg(title),
                                               QStringLiteral("活动:3:唱歌++散步++:%1").arg(title),
                                               QStringLiteral("兴趣:3::%1").arg(title)}));
        QCOMPARE(times(title), 3);
        // The list behind the sheet shows the new count without being opened again.
        QCOMPARE(columnValues(w->grid, "times"), QStringList{"3"});
    }

    // Leaving a page keeps its answers; coming back shows them again.
    void pagesKeepTheirAnswers()
    {
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"));
        // Question 1 is free text, question 9 takes several options and the seven between take
        // one. A page holds seven questions, so 8 and 9 land on page 2 and each style is carried
        // across a page change.
        for (int i = 1; i <= 9; ++i)
            addSurveyQuestion(title, {QStringLiteral("问题%1").arg(i), i == 1 ? 1 : i == 9 ? 3 : 2, kGood});
        TFquestiontitle *w = openSurveys();
        onSheet(w, [&](TFanswerquestion *a) {
            a->pages->boxes()[0].edit->setText(QStringLiteral("第一页"));
            // Index 3 on page 1 is question 4, here set to "一般". Question 3 stays at its first
            // option, which the return to this page checks as well.
            a->pages->boxes()[3].choices[1]->click();
            click([&] { a->sb_next->click(); });
            QCOMPARE(a->currentPage(), 2);
            QCOMPARE(a->pages->boxes().size(), 2);
            QVERIFY(a->pages->boxes()[0].choices[0]->isChecked());
            // boxes() is asked again after each page change, because it covers the current page
            // alone: index 0 is now question 8, not question 1.
            a->pages->boxes()[0].choices[2]->click();
            a->pages->boxes()[1].choices[0]->click();
            a->pages->boxes()[1].choices[1]->click();
            // Going back must save page 2 as going forward saved page 1. The second visit to page
            // 2 further down proves it.
            click([&] { a->sb_prior->click(); });
            QCOMPARE(a->pages->boxes()[0].edit->text(), QStringLiteral("第一页"));
            QVERIFY(a->pages->boxes()[3].choices[1]->isChecked());
            QVERIFY(!a->pages->boxes()[3].choices[0]->isChecked());
            QVERIFY(a->pages->boxes()[2].choices[0]->isChecked());
            click([&] { a->sb_next->click(); });
            QVERIFY(a->pages->boxes()[0].choices[2]->isChecked());
            QVERIFY(a->pages->boxes()[1].choices[0]->isChecked());
            QVERIFY(a->pages->boxes()[1].choices[1]->isChecked());
            QVERIFY(!a->pages->boxes()[1].choices[2]->isChecked());
            click([&] { a->sb_submit->click(); });
        });
        QCOMPARE(log.texts(), QStringList{"确定要提交吗?"});
        // The answers are stored in question order, whichever page they were given on. Index 7 is
        // question 8 and index 8 is question 9, both from page 2.
        const QStringList stored = storedAnswers();
        QCOMPARE(stored.size(), 9);
        QCOMPARE(stored[0], QStringLiteral("问题1:1:第一页:%1").arg(title));
        QCOMPARE(stored[3], QStringLiteral("问题4:2:一般:%1").arg(title));
        QCOMPARE(stored[7], QStringLiteral("问题8:2:差:%1").arg(title));
        QCOMPARE(stored[8], QStringLiteral("问题9:3:好++一般++:%1").arg(title));
    }

    // Which question "确定" asks, that "否" keeps the window with nothing
    // stored, and what "是" stores: pages never shown give no answers.
    void submitting_data()
    {
        QTest::addColumn<int>("enabled");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<int>("onPage");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("rows");
        const QString unseen = QStringLiteral("还有您没有看到的问题,继续回答请按否,如果要提交答卷请按是");
        const QString sure = QStringLiteral("确定要提交吗?");
        // Seven of the nine questions have been shown, so the question warns of unseen ones and
        // yes stores seven rows. In the next row page 2 was opened, and its two untouched
        // questions are stored too, with their first option.
        QTest::newRow("two pages, from page 1") << 9 << 0 << 1 << unseen << 7;
        QTest::newRow("two pages, from page 2") << 9 << 0 << 2 << sure << 9;
        QTest::newRow("seven, from page 1") << 7 << 0 << 1 << unseen << 7;
        // Exactly seven questions still leave a second, empty page. Until it has been opened the
        // sheet counts as not fully seen, so the row above gets the warning although no question
        // is left to show.
        QTest::newRow("seven, from the empty page 2") << 7 << 0 << 2 << sure << 7;
        // Disabled questions still let the sheet open. Submitting it stores no answers but counts
        // as one sheet.
        QTest::newRow("all disabled") << 0 << 3 << 1 << sure << 0;
    }
    void submitting()
    {
        QFETCH(int, enabled);
        QFETCH(int, disabled);
        QFETCH(int, onPage);
        QFETCH(QString, question);
        QFETCH(int, rows);
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"));
        // The enabled questions come first and the disabled ones follow; the last value of the
        // question switches it on or off.
        for (int i = 0; i < enabled + disabled; ++i)
            addSurveyQuestion(title, {QStringLiteral("问题%1").arg(i + 1), 2, kGood, i < enabled ? 1 : 0});
        TFquestiontitle *w = openSurveys();
        onSheet(w, [&](TFanswerquestion *a) {
            // A sheet opens on page 1, so the loop does nothing for rows that submit from there.
            while (a->currentPage() < onPage)
                click([&] { a->sb_next->click(); });
            // One "No" is queued for the first click. The second click finds the queue empty and
            // is answered with yes, so both outcomes are checked on the same sheet.
            log.answers.enqueue(QMessageBox::No);
            click([&] { a->sb_submit->click(); });
            QVERIFY(a->isVisible());
            QCOMPARE(countRows("zquestionanswer"), 0);
            QCOMPARE(times(title), 0);
            click([&] { a->sb_submit->click(); });
        });
        QCOMPARE(log.texts(), (QStringList{question, question}));
        QCOMPARE(countRows("zquestionanswer"), rows);
        QCOMPARE(times(title), 1);
    }

    // "取消" asks; "是" closes and writes nothing.
    void cancellingWritesNothing()
    {
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"), 4);
        addSurveyQuestion(title, {QStringLiteral("饭菜"), 2, kGood});
        TFquestiontitle *w = openSurveys();
        onSheet(w, [&](TFanswerquestion *a) {
            // The first click is answered with no and must leave the window open; the second falls
            // back to yes and closes it.
            log.answers.enqueue(QMessageBox::No);
            click([&] { a->sb_cancel->click(); });
            QVERIFY(a->isVisible());
            click([&] { a->sb_cancel->click(); });
            QVERIFY(!a->isVisible());
        });
        QCOMPARE(log.texts(), (QStringList{"确定要退出吗?", "确定要退出吗?"}));
        QCOMPARE(countRows("zquestionanswer"), 0);
        // The survey began with 4 counted sheets and still has 4.
        QCOMPARE(times(title), 4);
    }

    // A survey without any question rows is refused with a hint and no sheet opens, which is why a
    // plain click is enough here. One whose questions are all disabled does open, as the data of
    // `submitting` shows.
    void aQuestionnaireWithoutQuestionsIsNotAnswered()
    {
        TestProgramDir dir;
        MessageLog log;
        addSurvey(QStringLiteral("空问卷"));
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        click([&] { w->sb_answer->click(); });
        QCOMPARE(log.texts(), QStringList{"这份问卷还没有问题!"});
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
    }

    // A sheet counts only when all its answers were stored: a failure at its
    // last statement leaves every table as it was and the sheet in the
    // window, which submits it once the fault is gone.
    void aSheetIsStoredWholeOrNotAtAll()
    {
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"), 1);
        addSurveyQuestion(title, {QStringLiteral("意见"), 1});
        addSurveyQuestion(title, {QStringLiteral("饭菜"), 2, kGood});
        // A picture of the survey tables before the sheet, compared after the failed submission to
        // show that no answer row stayed behind.
        const QStringList before = surveyTables();
        TFquestiontitle *w = openSurveys();
        onSheet(w, [&](TFanswerquestion *a) {
            a->pages->boxes()[0].edit->setText(QStringLiteral("好"));
            // The fault hits the statement that raises the count, the last of the submission. By
            // then the answers have been written, so they have to be undone together with it.
            FailAt fail(QStringLiteral("update zquestiontitle set times"),
                        FailOptions{.match = FailAt::StartingWith, .error = QStringLiteral("disk I/O error")});
            click([&] { a->sb_submit->click(); });
            // Ends the fault before the second click. Otherwise that submission would fail in the
            // same way.
            fail.stop();
            QVERIFY(a->isVisible());
            QCOMPARE(surveyTables(), before);
            QCOMPARE(a->pages->boxes()[0].edit->text(), QStringLiteral("好"));
            // Another program counts a sheet meanwhile: this one is counted on top.
            DM.execute("update zquestiontitle set times=times+1");
            // The count must be raised from the value in the table, not from the one read when the
            // window opened. It was 1, the other program made it 2, and this sheet makes it 3; the
            // old value plus one would give 2.
            click([&] { a->sb_submit->click(); });
        });
        QCOMPARE(log.texts(), (QStringList{"确定要提交吗?", "问卷提交失败!\ndisk I/O error", "确定要提交吗?"}));
        QCOMPARE(storedAnswers(), (QStringList{QStringLiteral("意见:1:好:%1").arg(title), QStringLiteral("饭菜:2:好:%1").arg(title)}));
        QCOMPARE(times(title), 3);
    }

    // A questionnaire deleted by another program while a sheet is open takes no answers.
    void aSheetOfADeletedQuestionnaireIsNotStored()
    {
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"));
        addSurveyQuestion(title, {QStringLiteral("饭菜"), 2, kGood});
        TFquestiontitle *w = openSurveys();
        onSheet(w, [&](TFanswerquestion *a) {
            // Takes away the survey row and leaves its question, so it is the missing title that
            // must stop the submission. The sheet then closes, since it can no longer be stored,
            // and the list is read again and comes up empty.
            DM.execute("delete from zquestiontitle");
            click([&] { a->sb_submit->click(); });
            QVERIFY(!a->isVisible());
        });
        QCOMPARE(log.texts(), (QStringList{"确定要提交吗?", StoreResult::goneText()}));
        QCOMPARE(countRows("zquestionanswer"), 0);
        QCOMPARE(w->grid->rowCount(), 0);
    }

    // The counts: every item of a stored answer that equals the option counts,
    // the share is taken of the sheets counted.
    void counts_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("figures");
        QTest::newRow("one of four") << 2 << "好++差++++" << 4 << QStringList{"好", "差", "差", "差"}
                                     << QStringList{"饭菜:好|选择人数:1|25.00% 的人选择", "饭菜:差|选择人数:3|75.00% 的人选择"};
        // Shares have two rounded decimals: 1 of 3 sheets is 33.33%, 2 of 3 is 66.67%.
        QTest::newRow("one of three") << 2 << "好++差++++" << 3 << QStringList{"好", "差", "差"}
                                      << QStringList{"饭菜:好|选择人数:1|33.33% 的人选择", "饭菜:差|选择人数:2|66.67% 的人选择"};
        // With several options allowed the shares may add up to more than 100%: "好" is in both
        // sheets and "差" in one, giving 100% and 50%.
        QTest::newRow("multiple choice") << 3 << "好++差++++" << 2 << QStringList{"好++差++", "好++"}
                                         << QStringList{"饭菜:好|选择人数:2|100.00% 的人选择", "饭菜:差|选择人数:1|50.00% 的人选择"};
        // "不好" contains "好", so a plain text search would count "好" twice. The answer is split at
        // "++" and whole items are compared, which gives 0. The empty answer chooses nothing, but
        // its sheet stays in the total: 2 of 3 is 66.67%.
        QTest::newRow("exact items") << 3 << "好++不好++++" << 3 << QStringList{"不好++", "", "不好++"}
                                     << QStringList{"饭菜:好|选择人数:0|0.00% 的人选择", "饭菜:不好|选择人数:2|66.67% 的人选择"};
    }
    void counts()
    {
        QFETCH(int, style);
        QFETCH(QString, options);
        QFETCH(int, sheets);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, figures);
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("入住满意度"), sheets);
        const qint64 q = addSurveyQuestion(title, {QStringLiteral("饭菜"), style, options});
        // A disabled question must get no box. It would otherwise add its lines to the figures
        // compared below.
        addSurveyQuestion(title, {QStringLiteral("停用"), 2, kGood, 0});
        for (const QString &a : answers)
            addAnswer(title, q, style, a);
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        QVERIFY(runModal<TFcountquestion>([&] { click([&] { w->sb_count->click(); }); },
                         [&](TFcountquestion *c) {
                             QCOMPARE(c->windowTitle(), QStringLiteral("问卷统计"));
                             QCOMPARE(c->lb_title->text(), QStringLiteral("入住满意度"));
                             QCOMPARE(c->lb_times->text(), QStringLiteral("已统计问卷%1份.").arg(sheets));
                             QCOMPARE(countFigures(c), figures);
                             // Every line lies inside its box's frame, below the caption, and is read whole.
                             for (QGroupBox *box : c->findChildren<QGroupBox *>())
                                 for (QLabel *l : box->findChildren<QLabel *>()) {
                                     // contentsRect() leaves out the frame and the caption, so a
                                     // line pushed up under the caption or past the lower edge
                                     // fails here.
                                     QVERIFY2(box->contentsRect().contains(l->geometry()), qPrintable(l->text()));
                                     QVERIFY2(l->height() >= l->fontMetrics().height(), qPrintable(l->text()));
                                 }
                             QCOMPARE(looks::cutTexts(c), QStringList());
                             c->reject();
                         }));
        QCOMPARE(log.texts(), QStringList());
    }

    // A click on a free-text question lists its answers beside the counts;
    // blank answers are left out.
    void freeTextAnswersAreListed()
    {
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"), 4);
        addSurveyQuestion(title, {QStringLiteral("饭菜"), 2, kGood});
        const qint64 said = addSurveyQuestion(title, {QStringLiteral("意见"), 1});
        addSurveyQuestion(title, {QStringLiteral("建议"), 1});
        // Two of the four answers are blank, one with spaces and one empty. The listed ones are
        // numbered on their own, so "多些活动" is 2 and not 4.
        for (const QString &a : {QStringLiteral("很好"), QStringLiteral("  "), QString(), QStringLiteral("多些活动")})
            addAnswer(title, said, 1, a);
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        QVERIFY(runModal<TFcountquestion>([&] { click([&] { w->sb_count->click(); }); },
                         [&](TFcountquestion *c) {
                             // Boxes are numbered in question order: 1 is the choice question, 2
                             // and 3 are the free-text ones.
                             auto *second = c->findChild<QGroupBox *>("gen_grpbox2");
                             auto *third = c->findChild<QGroupBox *>("gen_grpbox3");
                             QVERIFY(second && third);
                             QCOMPARE(second->title(), QStringLiteral("意见"));
                             QLabel *l = second->findChild<QLabel *>();
                             QCOMPARE(l->text(), QStringLiteral("简答:意见?"));
                             QTest::mouseClick(l, Qt::LeftButton);
                             TFcountdetail *d = TFcountquestion::detail();
                             QVERIFY(d && d->isVisible());
                             QCOMPARE(d->windowTitle(), QStringLiteral("简答:意见?"));
                             QCOMPARE(d->memo->toPlainText(), QStringLiteral("1:  很好\n\n2:  多些活动\n"));
                             // QRect::right() is the last column inside the rectangle, so one more
                             // is the first column beside the counting window's frame.
                             QCOMPARE(d->geometry().left(), c->frameGeometry().right() + 1);
                             QTest::mouseClick(third->findChild<QLabel *>(), Qt::LeftButton);
                             // One detail window serves all the questions: the second click
                             // replaces its text and opens no other window. It is hidden when the
                             // counting window closes, as checked below.
                             QCOMPARE(TFcountquestion::detail(), d);
                             QCOMPARE(d->memo->toPlainText(), QStringLiteral("还没有人回答过这个问题!"));
                             c->reject();
                             QVERIFY(!d->isVisible());
                         }));
        QCOMPARE(log.texts(), QStringList());
    }

    // With no sheet counted, both counting and ending are refused, each with its own message.
    void nothingToCountOrEndWithoutSheets()
    {
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"));
        addSurveyQuestion(title, {QStringLiteral("饭菜"), 2, kGood});
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        click([&] { w->sb_count->click(); });
        // The command that ends a survey is taken as the last entry of the popup menu. An entry
        // added behind it would make this and the other ending tests trigger the wrong command.
        click([&] { w->popup->actions().last()->trigger(); });
        QCOMPARE(log.texts(), (QStringList{"这份问卷没有可统计项或没有回答!", "本问卷还没有开始统计!"}));
    }

    // Ending a survey writes its report in code page 936 with CR LF line
    // ends, deletes the answers and counts from 0 again.
    void endingASurveyWritesTheReport()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        const qint64 title = addSurvey(QStringLiteral("入住满意度"), 3);
        const qint64 food = addSurveyQuestion(title, {QStringLiteral("饭菜"), 2, kGood});
        const qint64 service = addSurveyQuestion(title, {QStringLiteral("服务"), 3, QStringLiteral("好++不好++++")});
        const qint64 said = addSurveyQuestion(title, {QStringLiteral("意见"), 1});
        addSurveyQuestion(title, {QStringLiteral("建议"), 1});
        addSurveyQuestion(title, {QStringLiteral("停用"), 2, kGood, 0});
        // One list per sheet, holding the answers to "饭菜", "服务" and "意见" in that order. Of the
        // last column " 张三 " alone counts: it is trimmed for the report, and the blank ones are
        // left out, hence "共有1个有效答案".
        const QList<QStringList> sheets = {{"好", "不好++", " 张三 "}, {"好", "好++不好++", "  "}, {"差", "", ""}};
        // The earliest and the latest day form the period in the proposed file name and in the
        // report's second line. The time of day is dropped.
        const QStringList days = {"2026-12-01 09:30:00.000", "2026-12-08 15:00:00.000", "2026-12-15 18:45:10.500"};
        for (int s = 0; s < 3; ++s) {
            addAnswer(title, food, 2, sheets[s][0], days[s]);
            addAnswer(title, service, 3, sheets[s][1], days[s]);
            addAnswer(title, said, 1, sheets[s][2], days[s]);
        }
        const QString path = dir.file("结果.txt");
        // The path must be queued before the command runs, since the file dialog asks for it while
        // the command is at work.
        files.paths.enqueue(path);
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        click([&] { w->popup->actions().last()->trigger(); });
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(files.requests[0].caption, QStringLiteral("统计结果"));
        QCOMPARE(files.requests[0].proposed, QStringLiteral("入住满意度-2026.12.01-2026.12.15.txt"));
        QCOMPARE(log.texts(), QStringList{"入住满意度的本次问卷调查已经结束."});

        const QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.endsWith("\r\n"));
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        // "张三" in code page 936.
        QVERIFY(bytes.contains("    1:\xD5\xC5\xC8\xFD\r\n"));
        QStringDecoder gbk("GBK");
        const QString text = gbk.decode(bytes);
        // The error state is known once the bytes have been decoded, so this has to follow the
        // line above.
        QVERIFY(!gbk.hasError());
        // The file ends with CR LF, so the split gives one empty text after the closing line; that
        // is the last entry expected here.
        QCOMPARE(text.split(QStringLiteral("\r\n")),
                 (QStringList{"入住满意度:统计结果",
                              "问卷调查时间:2026.12.01-2026.12.15",
                              "被调查人员数:3",
                              "",
                              "饭菜,单选,共有3个选项.",
                              "问:",
                              "    饭菜?",
                              "答:",
                              "    好:  有2人选择,占总调查人数的66.67%.",
                              "    一般:  有0人选择,占总调查人数的0.00%.",
                              "    差:  有1人选择,占总调查人数的33.33%.",
                              "",
                              "服务,多选,共有2个选项.",
                              "问:",
                              "    服务?",
                              "答:",
                              "    好:  有1人选择,占总调查人数的33.33%.",
                              "    不好:  有2人选择,占总调查人数的66.67%.",
                              "",
                              "意见,填空题,共有1个有效答案.",
                              "问:",
                              "    意见?",
                              "答:",
                              "    1:张三",
                              "",
                              "建议,填空题,共有0个有效答案.",
                              "问:",
                              "    建议?",
                              "答:",
                              "",
                              "统计结束,统计时间:2026-12-17.",
                              ""}));

        QCOMPARE(countRows("zquestionanswer"), 0);
        QCOMPARE(times(title), 0);
        QCOMPARE(columnValues(w->grid, "times"), QStringList{"0"});
        // Ending a survey keeps its questions, the disabled one included, although that one is
        // absent from the report.
        QCOMPARE(countRows("zquestionattrib"), 5);
        // Over, the questionnaire counts nothing and can be deleted.
        log.clear();
        click([&] { w->sb_count->click(); });
        click([&] { w->sb_delete->click(); });
        QCOMPARE(log.texts(), (QStringList{"这份问卷没有可统计项或没有回答!", "确定要删除吗?"}));
        QCOMPARE(countRows("zquestiontitle"), 0);
    }

    // The file chosen, and what becomes of the survey: another extension
    // becomes ".txt"; a cancelled dialog, a text code page 936 cannot hold
    // or a file that cannot be written end nothing.
    void endingTheSurvey_data()
    {
        // An empty `written` means that no file appears and the survey goes on. An empty `message`
        // means that no box is shown, and "error" is a marker for a box whose wording is not
        // compared.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("message");
        QTest::newRow("txt") << "r.txt" << "好" << "r.txt" << "问卷的本次问卷调查已经结束.";
        QTest::newRow("doc becomes txt") << "r.doc" << "好" << "r.txt" << "问卷的本次问卷调查已经结束.";
        QTest::newRow("no extension") << "r" << "好" << "r.txt" << "问卷的本次问卷调查已经结束.";
        QTest::newRow("cancelled") << "" << "好" << "" << "";
        QTest::newRow("not in code page 936") << "r.txt" << "好😀" << ""
                                              << "统计结果中有GBK编码无法保存的字符:😀\n没有写入文件,问卷调查没有结束.";
        QTest::newRow("folder missing") << "no/such/r.txt" << "好" << "" << "error";
    }
    void endingTheSurvey()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, answer);
        QFETCH(QString, written);
        QFETCH(QString, message);
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        const qint64 title = addSurvey(QStringLiteral("问卷"), 1);
        const qint64 q = addSurveyQuestion(title, {QStringLiteral("意见"), 1});
        addAnswer(title, q, 1, answer);
        // A folder of its own for the report, so that its listing shows the written file and
        // nothing else the program keeps in its directory.
        QDir out(dir.file("out"));
        QVERIFY(out.mkpath("."));
        // A cancelled file dialog is played by a null path. For "no/such/r.txt" the folders in
        // between are not created, so the file cannot be opened for writing.
        files.paths.enqueue(chosen.isEmpty() ? QString() : out.filePath(chosen));
        const QStringList before = surveyTables();
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        click([&] { w->popup->actions().last()->trigger(); });
        QCOMPARE(files.requests.size(), 1);
        QStringList names = out.entryList(QDir::Files);
        QCOMPARE(names, written.isEmpty() ? QStringList() : QStringList{written});
        if (message == "error") {
            QCOMPARE(log.boxes.size(), 1);
            QCOMPARE(log.boxes[0].caption, Msg::appTitle());
        } else {
            QCOMPARE(log.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        }
        if (written.isEmpty()) {
            // No table may change when nothing was written; the answers are deleted after the
            // report is on disk, not before.
            QCOMPARE(surveyTables(), before);
        } else {
            QCOMPARE(times(title), 0);
            QCOMPARE(countRows("zquestionanswer"), 0);
            // The two bytes are "好" in code page 936, the answer in each row that writes a file.
            QVERIFY(fileBytes(out.filePath(written)).contains("    1:\xBA\xC3\r\n"));
        }
    }

    // Sheets without answers (every question disabled) report no dates.
    void aSurveyWithoutAnswersReportsNoDates()
    {
        TestProgramDir dir;
        MessageLog log;
        FileAnswers files;
        // Two sheets are counted but no answer row exists, so there is no first or last day. Both
        // stay empty between their hyphens, giving "问卷--.txt" as the file name and "-" as the
        // period, while the number of people still comes from the count.
        const qint64 title = addSurvey(QStringLiteral("问卷"), 2);
        addSurveyQuestion(title, {QStringLiteral("停用"), 2, kGood, 0});
        files.paths.enqueue(dir.file("r.txt"));
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        click([&] { w->popup->actions().last()->trigger(); });
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(files.requests[0].proposed, QStringLiteral("问卷--.txt"));
        QStringDecoder gbk("GBK");
        const QStringList lines = QString(gbk.decode(fileBytes(dir.file("r.txt")))).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 3), (QStringList{"问卷:统计结果", "问卷调查时间:-", "被调查人员数:2"}));
        QCOMPARE(times(title), 0);
    }
};

// The include after this line brings in the code that moc generates. A Q_OBJECT class declared in
// a .cpp file needs it there, after the class, to link.
ARDVALE_TEST_MAIN(TestQuestionnaireSurvey)
#include "test_questionnaire_survey.moc"
