// Setting questionnaires up through "满意度调查" as its menu registration opens
// it: titles, questions and their options, their checks, the deletes with
// what hangs on them, the title sort, and the pages of the preview.
#include "SurveyTestUtil.h"
#include "core/Messages.h"
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QCheckBox>

using namespace QuestionnaireStore;

namespace {
// Adds a questionnaire through "增加" as a person types it.
void addTitleByHand(TFquestiontitle *w, const QString &title, const QString &remark)
{
    // runModal takes two callables: the first triggers the opening, the second works on the dialog
    // once it is up. A QVERIFY that fails in this helper returns from the helper only, so the
    // calling test goes on and its own later comparisons have to hold too.
    QVERIFY(runModal<TFaddtitle>([&] { click([&] { w->sb_add->click(); }); },
                     [&](TFaddtitle *d) {
                         QCOMPARE(d->windowTitle(), QStringLiteral("添加问卷调查"));
                         d->e_title->setText(title);
                         d->e_remark->setText(remark);
                         click([&] { d->sb_ok->click(); });
                     }));
}

// Opens "编辑" on the current questionnaire and hands the question list to `act`.
void onQuestionList(TFquestiontitle *w, const std::function<void(TFaddq *)> &act)
{
    // The question list is itself modal, so dialogs that `act` opens are nested inside this call.
    // A check that fails in `act` leaves only that callable, so reject() still runs and closes the
    // list.
    QVERIFY(runModal<TFaddq>([&] { click([&] { w->sb_edit->click(); }); },
                     [&](TFaddq *q) {
                         act(q);
                         q->reject();
                     }));
}

// Takes the common form type, so it serves both the new and the edit dialog. `use` and `style` are
// combo box indexes: use 1 is enabled and 0 disabled, while style 0, 1, 2 is stored as qstyle 1,
// 2, 3. Every field is overwritten, so nothing loaded by an edit dialog survives.
void fillQuestion(TQuestionForm *d, const QString &name, const QString &script, int use, int style, const QString &memo)
{
    d->e_name->setText(name);
    d->m_script->setPlainText(script);
    d->cb_use->setCurrentIndex(use);
    d->cb_style->setCurrentIndex(style);
    d->m_options->setPlainText(memo);
}

// Sends a real mouse click to the header's viewport, which is the widget that receives mouse input
// in a scroll area. sectionViewportPosition takes horizontal scrolling into account, and the click
// lands five pixels inside the column's left edge.
void clickTitle(ListGrid *g, const QString &field)
{
    QHeaderView *h = g->view()->horizontalHeader();
    const int c = g->columnOf(field);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
}

// Reads the title from the model, not from the painted header, so a sort mark that is part of the
// text shows up in comparisons.
QString title(ListGrid *g, const QString &field)
{
    return g->model()->headerData(g->columnOf(field), Qt::Horizontal).toString();
}
} // namespace

// Each slot below is one test, and a slot ending in _data supplies the rows for the test of the
// same name. No state is held in members: each test that needs a database sets up its own program
// directory, questionnaires and message log.
class TestQuestionnaires : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after every test and after every data row, failed ones included. A check
    // that fails inside a dialog callback returns before reject(), so a dialog could otherwise
    // stay open into the next test.
    void cleanup() { WindowRegistry::destroyModals(); }

    void optionTextSplitsAtTheSeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // A run of separators counts as one boundary, so "A++B++++" gives A, B and then one empty
        // item for the end of the text. A separator at the very start gives no empty item, as the
        // last row shows with "+A+B".
        QTest::newRow("stored options") << "A++B++++" << QStringList{"A", "B", ""};
        QTest::newRow("no separator") << "A" << QStringList{"A"};
        QTest::newRow("empty") << "" << QStringList{""};
        QTest::newRow("blank lines between") << "好++++一般++差++++" << QStringList{"好", "一般", "差", ""};
        QTest::newRow("rest kept") << "+A+B" << QStringList{"A", "B"};
    }
    void optionTextSplitsAtTheSeparator()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        // The separator passed is a single "+", although stored options are joined with "++". That
        // is why a lone "+" typed inside an option also splits it.
        QCOMPARE(splitOptionText(text, QStringLiteral("+")), items);
    }

    // A title is added trimmed, changed as typed, and an empty title is refused
    // with the focus on it; a title of spaces passes and is stored empty.
    void titlesAreAddedAndChanged()
    {
        // The row counts in this test start from zero, so it relies on the new directory holding
        // no questionnaires.
        TestProgramDir dir;
        MessageLog log;
        TFquestiontitle *w = openSurveys();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("问卷调查管理"));

        QVERIFY(runModal<TFaddtitle>([&] { click([&] { w->sb_add->click(); }); },
                         [&](TFaddtitle *d) {
                             d->e_remark->setText(QStringLiteral("备注"));
                             click([&] { d->sb_ok->click(); });
                             QCOMPARE(log.texts(), QStringList{"请填写问卷标题!"});
                             QCOMPARE(log.boxes[0].caption, Msg::appTitle());
                             QVERIFY(d->isVisible());
                             // Focus may settle only after pending events have run, so the check
                             // polls. focusWidget() of the dialog names the child that has or
                             // would get the focus, so the result does not depend on the window
                             // being active.
                             QTRY_COMPARE(d->focusWidget(), d->e_title);
                             d->reject();
                         }));
        // The refused attempt must not leave a row behind, and the lists compared below would have
        // an extra entry if it did.
        QCOMPARE(countRows("zquestiontitle"), 0);

        addTitleByHand(w, QStringLiteral("  入住满意度  "), QStringLiteral(" 每季度 "));
        // These spaces pass the check that refused the empty title and still read back as "", so
        // the check looks at the text before trimming.
        addTitleByHand(w, QStringLiteral("   "), QString());
        QCOMPARE(columnValues(w->grid, "name"), (QStringList{"入住满意度", ""}));
        QCOMPARE(columnValues(w->grid, "remark"), (QStringList{"每季度", ""}));
        // Both new questionnaires start with an answer count of zero. The grid shows them without
        // being reopened, in the order they were added.
        QCOMPARE(columnValues(w->grid, "times"), (QStringList{"0", "0"}));
        QCOMPARE(w->grid->columns().at(w->grid->columnOf("id")).visible, false);
        QCOMPARE(title(w->grid, "name"), QStringLiteral("问卷标题"));
        QCOMPARE(title(w->grid, "times"), QStringLiteral("答卷数"));

        // "修改" loads the current questionnaire and stores the edits as typed.
        clickGridRow(w->grid, 0);
        QVERIFY(runModal<TFedittitle>([&] { click([&] { w->sb_modify->click(); }); },
                         [&](TFedittitle *d) {
                             QCOMPARE(d->windowTitle(), QStringLiteral("编辑问卷标题"));
                             QCOMPARE(d->e_title->text(), QStringLiteral("入住满意度"));
                             QCOMPARE(d->e_remark->text(), QStringLiteral("每季度"));
                             d->e_title->setText(QStringLiteral(" 餐饮满意度 "));
                             click([&] { d->sb_ok->click(); });
                         }));
        // The outer spaces stay here, while the add dialog removed them from the same kind of
        // input. The grid must show the stored edit and keep the edited row current.
        QCOMPARE(columnValues(w->grid, "name"), (QStringList{" 餐饮满意度 ", ""}));
        QCOMPARE(w->grid->currentRow(), 0);
        // The log still holds only the message from the first, refused attempt, so both adds and
        // the edit finished without a message.
        QCOMPARE(log.texts(), QStringList{"请填写问卷标题!"});
    }

    // The options as typed, their stored text and how they read back in the
    // edit dialog: blank lines and "+" inside a line included.
    void optionsAreStoredAndReadBack_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("readBack");
        // Each line is stored followed by "++", and one more "++" closes the text: 好++, 一般++, 差++
        // and the closing ++ give "好++一般++差++++".
        QTest::newRow("three options") << 1 << "好\n一般\n差" << "好++一般++差++++" << "好\n一般\n差";
        // A blank line adds a bare "++", so 好 and 一般 end up four plus signs apart. The line break
        // after 差 adds nothing. Reading back merges the runs, so the blank lines are gone in the
        // edit dialog.
        QTest::newRow("blank lines") << 2 << "好\n\n一般\n\n差\n" << "好++++一般++++差++++" << "好\n一般\n差";
        // With no lines at all only the closing "++" is stored. A text question may have no
        // options, unlike the choice styles in questionChecks.
        QTest::newRow("free text, no options") << 0 << "" << "++" << "";
        // "A+B" is stored intact as one line plus the closing mark, but reading splits at every
        // "+", so the edit dialog shows two options.
        QTest::newRow("plus inside a line") << 2 << "A+B" << "A+B++++" << "A\nB";
    }
    void optionsAreStoredAndReadBack()
    {
        QFETCH(int, style);
        QFETCH(QString, memo);
        QFETCH(QString, stored);
        QFETCH(QString, readBack);
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("入住满意度"));
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, rowOf(w->grid, title));
        onQuestionList(w, [&](TFaddq *q) {
            QCOMPARE(q->lb_title->text(), QStringLiteral("入住满意度"));
            QVERIFY(runModal<TFnewquestion>([&] { click([&] { q->sb_add->click(); }); },
                             [&](TFnewquestion *d) {
                                 QCOMPARE(d->lb_heading->text(), QStringLiteral("问卷:入住满意度 的新问题"));
                                 QCOMPARE(d->cb_use->currentText(), QStringLiteral("启用"));
                                 QCOMPARE(d->cb_style->currentText(), QStringLiteral("文本框"));
                                 fillQuestion(d, QStringLiteral(" 饭菜 "), QStringLiteral(" 您觉得饭菜如何? "), 1, style, memo);
                                 click([&] { d->sb_ok->click(); });
                             }));
            QCOMPARE(q->grid->rowCount(), 1);
            QCOMPARE(shownTexts(q->grid, "qname"), QStringList{"饭菜"});
            QCOMPARE(shownTexts(q->grid, "is_use"), QStringList{"使用"});
            const QSqlRecord r = DM.rows("select * from zquestionattrib").first();
            QCOMPARE(r.value("questionid").toLongLong(), title);
            QCOMPARE(r.value("qname").toString(), QStringLiteral("饭菜"));
            QCOMPARE(r.value("qscript").toString(), QStringLiteral("您觉得饭菜如何?"));
            QCOMPARE(r.value("is_must").toInt(), 1);
            QCOMPARE(r.value("is_use").toInt(), 1);
            // The combo index counts from zero and the column from one: index 1 is stored as 2,
            // which the preview draws as a single choice.
            QCOMPARE(r.value("qstyle").toInt(), style + 1);
            QCOMPARE(r.value("qscontent").toString(), stored);

            // Editing shows the options one a line and stores them again the same way.
            clickGridRow(q->grid, 0);
            QVERIFY(runModal<TFeidtquestion>([&] { click([&] { q->sb_modify->click(); }); },
                             [&](TFeidtquestion *d) {
                                 QCOMPARE(d->windowTitle(), QStringLiteral("问题编辑"));
                                 QCOMPARE(d->lb_heading->text(), QStringLiteral("饭菜"));
                                 QCOMPARE(d->m_options->toPlainText(), readBack);
                                 QCOMPARE(d->cb_style->currentIndex(), style);
                                 QCOMPARE(d->cb_use->currentIndex(), 1);
                                 // Only the use flag is changed, so the save that follows writes
                                 // back the options exactly as the dialog displayed them.
                                 d->cb_use->setCurrentIndex(0);
                                 click([&] { d->sb_ok->click(); });
                             }));
            QCOMPARE(shownTexts(q->grid, "is_use"), QStringList{"禁用"});
            // The expected text comes from readBack, not from `stored`, because a round trip can
            // change it. "A+B++++" is shown as two lines and is saved again as "A++B++++".
            QCOMPARE(DM.scalar("select qscontent from zquestionattrib").toString(), encodeOptions(readBack));
        });
        QCOMPARE(log.texts(), QStringList());
    }

    // The checks of both question dialogs, in order, each with its focus;
    // nothing is written until all pass.
    void questionChecks_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row breaks one rule and fills in the rest validly, so the single message logged
        // identifies the check that fired. The new dialog's messages end in two exclamation marks
        // and the edit dialog's in one.
        QTest::newRow("new: no name") << false << "" << "问?" << 1 << "好" << "请填写问题名称!!" << "name";
        QTest::newRow("new: no script") << false << "饭菜" << "" << 1 << "好" << "请填写话述脚本的内容!!" << "script";
        // Lines that are empty or hold only spaces do not count as options, so this memo is
        // refused although it is not empty.
        QTest::newRow("new: choice without options") << false << "饭菜" << "问?" << 2 << "\n \n" << "请输入样式内容!!" << "options";
        QTest::newRow("edit: no name") << true << " " << "问?" << 1 << "好" << "请填写问题名称!" << "name";
        QTest::newRow("edit: no script") << true << "饭菜" << "" << 1 << "好" << "请填写话述脚本的内容!" << "script";
        QTest::newRow("edit: choice without options") << true << "饭菜" << "问?" << 1 << "" << "请输入样式内容!" << "options";
    }
    void questionChecks()
    {
        QFETCH(bool, editing);
        QFETCH(QString, name);
        QFETCH(QString, script);
        QFETCH(int, style);
        QFETCH(QString, memo);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"));
        // The edit rows need a question to open. It also gives the snapshot taken next some
        // content, so an unwanted change to existing data would show as well as an unwanted
        // insert.
        addSurveyQuestion(title, {QStringLiteral("原题"), 2, QStringLiteral("好++差++++")});
        const QStringList before = surveyTables();
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        onQuestionList(w, [&](TFaddq *q) {
            if (editing)
                clickGridRow(q->grid, 0);
            // Asking for the common form type lets one callback test both dialogs; `editing` only
            // picks the button. The edit button acts on the current question, hence the row click
            // before it.
            QVERIFY(runModal<TQuestionForm>([&] { click([&] { (editing ? q->sb_modify : q->sb_add)->click(); }); },
                             [&](TQuestionForm *d) {
                                 fillQuestion(d, name, script, 1, style, memo);
                                 click([&] { d->sb_ok->click(); });
                                 QVERIFY(d->isVisible());
                                 // The three editors are different widget types, and the
                                 // conditional operator needs one common type, so each is cast to
                                 // QWidget.
                                 QWidget *expected = focus == "name" ? static_cast<QWidget *>(d->e_name)
                                     : focus == "script"             ? static_cast<QWidget *>(d->m_script)
                                                                     : static_cast<QWidget *>(d->m_options);
                                 QTRY_COMPARE(d->focusWidget(), expected);
                                 d->reject();
                             }));
        });
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(log.boxes[0].caption, editing ? QStringLiteral("提示") : Msg::appTitle());
        QCOMPARE(surveyTables(), before);
    }

    // Options longer than the column takes are refused by the database: the
    // error is shown and nothing is saved.
    void overlongOptionsAreRefused()
    {
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"));
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, rowOf(w->grid, title));
        onQuestionList(w, [&](TFaddq *q) {
            QVERIFY(runModal<TFnewquestion>([&] { click([&] { q->sb_add->click(); }); },
                             [&](TFnewquestion *d) {
                                 // Name and script are filled in validly, so the 130 characters of
                                 // option text are the only cause left for the refusal. The dialog
                                 // has to stay open afterwards, leaving the input there to be
                                 // shortened.
                                 fillQuestion(d, QStringLiteral("长"), QStringLiteral("问?"), 1, 1, QString(130, QLatin1Char('x')));
                                 click([&] { d->sb_ok->click(); });
                                 QVERIFY(d->isVisible());
                                 d->reject();
                             }));
        });
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].caption, Msg::appTitle());
        QCOMPARE(countRows("zquestionattrib"), 0);
    }

    // A questionnaire under survey cannot be deleted; otherwise it goes with
    // its questions and their answers, all or nothing.
    void deletingAQuestionnaire()
    {
        TestProgramDir dir;
        MessageLog log;
        // The 3 is what sets this questionnaire apart from the finished one; the sort test shows
        // the same argument appearing as the answer count. It is enough for the delete to be
        // refused.
        const qint64 running = addSurvey(QStringLiteral("调查中"), 3);
        const qint64 done = addSurvey(QStringLiteral("已结束"));
        const qint64 q1 = addSurveyQuestion(done, {QStringLiteral("饭菜"), 2, QStringLiteral("好++差++++")});
        addSurveyQuestion(done, {QStringLiteral("意见")});
        const qint64 other = addSurveyQuestion(running, {QStringLiteral("卫生")});
        // A stray answer kept from an earlier survey, and one of the running survey.
        DM.insert("insert into zquestionanswer(questionid,qstyle,answer,titleid) values(:q,2,'好',:t)", {{":q", q1}, {":t", done}});
        DM.insert("insert into zquestionanswer(questionid,qstyle,answer,titleid) values(:q,1,'干净',:t)", {{":q", other}, {":t", running}});
        TFquestiontitle *w = openSurveys();

        clickGridRow(w->grid, rowOf(w->grid, running));
        click([&] { w->sb_delete->click(); });
        // The refusal is the only message, so it comes before the delete question and no
        // confirmation is asked for.
        QCOMPARE(log.texts(), QStringList{"问卷正在调查,请先在本问卷上点击右键结束调查!"});
        QCOMPARE(log.boxes[0].caption, QStringLiteral("提示"));
        QCOMPARE(countRows("zquestiontitle"), 2);

        // "否" keeps it; a failing last statement keeps every table as it was.
        log.clear();
        clickGridRow(w->grid, rowOf(w->grid, done));
        const QStringList before = surveyTables();
        // One answer is queued, for the next question only. The later deletes go ahead with
        // nothing queued, so an unqueued question counts as agreed to.
        log.answers.enqueue(QMessageBox::No);
        click([&] { w->sb_delete->click(); });
        QCOMPARE(log.texts(), QStringList{"确定要删除吗?"});
        QCOMPARE(surveyTables(), before);
        // Failing the statement on the title table lets the deletes of answers and questions
        // before it run first. The snapshot can then match only if those are rolled back.
        FailAt fail(QStringLiteral("delete from zquestiontitle"),
                    FailOptions{.match = FailAt::StartingWith, .error = QStringLiteral("disk I/O error")});
        click([&] { w->sb_delete->click(); });
        // The failure has to be switched off before the last attempt, which repeats the same
        // delete on the same current row and must now succeed.
        fail.stop();
        QCOMPARE(log.lastText(), QStringLiteral("disk I/O error"));
        QCOMPARE(surveyTables(), before);

        click([&] { w->sb_delete->click(); });
        QCOMPARE(columnValues(w->grid, "name"), QStringList{"调查中"});
        // Two of the three questions belonged to the deleted questionnaire. The question and
        // answer of the running one must survive, which shows that the deletes are limited to one
        // questionnaire.
        QCOMPARE(countRows("zquestionattrib"), 1);
        QCOMPARE(countRows("zquestionanswer"), 1);
        QCOMPARE(DM.scalar("select answer from zquestionanswer").toString(), QStringLiteral("干净"));
    }

    // Deleting a question takes its answers with it.
    void deletingAQuestion()
    {
        TestProgramDir dir;
        MessageLog log;
        const qint64 title = addSurvey(QStringLiteral("问卷"));
        const qint64 food = addSurveyQuestion(title, {QStringLiteral("饭菜"), 2, QStringLiteral("好++差++++")});
        const qint64 room = addSurveyQuestion(title, {QStringLiteral("房间")});
        // Two answers go to the first question and one to the second, so the delete has to remove
        // several rows and still spare the other question's answer.
        for (qint64 q : {food, food, room})
            DM.insert("insert into zquestionanswer(questionid,qstyle,answer,titleid) values(:q,2,'好',:t)", {{":q", q}, {":t", title}});
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        onQuestionList(w, [&](TFaddq *q) {
            QCOMPARE(q->grid->rowCount(), 2);
            clickGridRow(q->grid, rowOf(q->grid, food));
            click([&] { q->sb_delete->click(); });
            QCOMPARE(shownTexts(q->grid, "qname"), QStringList{"房间"});
        });
        QCOMPARE(log.texts(), QStringList{"确定要删除吗?"});
        QCOMPARE(countRows("zquestionanswer"), 1);
        QCOMPARE(countRows("zquestionanswer", "where questionid=:q", {{":q", room}}), 1);
    }

    // The popup menu reaches the same actions as the buttons.
    void popupMenuNamesTheActions()
    {
        TestProgramDir dir;
        TFquestiontitle *w = openSurveys();
        QStringList items;
        for (QAction *a : w->popup->actions())
            if (!a->isSeparator())
                items << a->text();
        QCOMPARE(items, (QStringList{"编辑问卷内容", "修改问卷标题", "删除问卷标题", "添加问卷标题", "预览问卷内容", "回答问卷",
                                     "问卷统计", "结束问卷调查"}));
        QStringList buttons;
        for (QPushButton *b : {w->sb_add, w->sb_delete, w->sb_modify, w->sb_preview, w->sb_close, w->sb_edit, w->sb_count, w->sb_answer})
            buttons << b->text();
        QCOMPARE(buttons, (QStringList{"增加", "删除", "修改", "预览", "关闭", "编辑", "统计", "答卷"}));
        // "添加问卷标题" opens the add dialog as "增加" does.
        QVERIFY(runModal([&] { click([&] { w->popup->actions().at(3)->trigger(); }); },
                         [&](QWidget *m) {
                             // The action was picked by position, and actions() counts separators
                             // too, so adding an entry or separator ahead of it would open
                             // something else. The type is checked before the cast because this
                             // runModal call accepts any window.
                             QVERIFY(qobject_cast<TFaddtitle *>(m));
                             static_cast<QDialog *>(m)->reject();
                         }));
    }

    // A title click sorts; only the sorted column's title carries the mark.
    void titleClicksSortAndMarkTheTitle()
    {
        TestProgramDir dir;
        // The counts 3, 12 and 0 tell number order from text order: sorted as text they would come
        // out as 0, 12, 3.
        addSurvey(QStringLiteral("乙"), 3);
        addSurvey(QStringLiteral("甲"), 12);
        addSurvey(QStringLiteral("丙"), 0);
        TFquestiontitle *w = openSurveys();
        ListGrid *g = w->grid;
        clickTitle(g, "times");
        QCOMPARE(columnValues(g, "times"), (QStringList{"0", "3", "12"}));
        QCOMPARE(title(g, "times"), QStringLiteral("答卷数▲"));
        clickTitle(g, "times");
        QCOMPARE(columnValues(g, "times"), (QStringList{"12", "3", "0"}));
        QCOMPARE(title(g, "times"), QStringLiteral("答卷数▼"));
        // Moving to another column starts ascending again and takes the mark off the previous
        // title. The mark is part of the title text, so Qt's own sort indicator has to stay
        // hidden.
        clickTitle(g, "name");
        QCOMPARE(title(g, "name"), QStringLiteral("问卷标题▲"));
        QCOMPARE(title(g, "times"), QStringLiteral("答卷数"));
        QCOMPARE(title(g, "remark"), QStringLiteral("备注"));
        QVERIFY(!g->view()->horizontalHeader()->isSortIndicatorShown());
    }

    // Pages of seven enabled questions; the count of pages takes every
    // question, so a multiple of seven ends with an empty page.
    void previewPages_data()
    {
        QTest::addColumn<int>("enabled");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<QList<int>>("perPage");
        // The expected page counts follow questions / 7 + 1 in whole numbers: 0 gives 1, 7 gives
        // 2, 15 gives 3. Even an empty questionnaire therefore has one page.
        QTest::newRow("none") << 0 << 0 << QList<int>{0};
        QTest::newRow("seven") << 7 << 0 << QList<int>{7, 0};
        QTest::newRow("eight") << 8 << 0 << QList<int>{7, 1};
        QTest::newRow("nine, two disabled") << 7 << 2 << QList<int>{7, 0};
        QTest::newRow("fifteen") << 15 << 0 << QList<int>{7, 7, 1};
    }
    void previewPages()
    {
        QFETCH(int, enabled);
        QFETCH(int, disabled);
        QFETCH(QList<int>, perPage);
        TestProgramDir dir;
        const qint64 title = addSurvey(QStringLiteral("入住满意度"));
        QStringList scripts;
        for (int i = 0; i < enabled + disabled; ++i) {
            // The disabled ones come first, so a page that skipped them wrongly shows it.
            const bool on = i >= disabled;
            // The styles cycle through 1, 2 and 3, so pages mix all three kinds of box. The
            // expected scripts are gathered for enabled questions only, in the order they were
            // added.
            const SurveyRow r{QStringLiteral("问题%1").arg(i + 1), 1 + i % 3, QStringLiteral("好++一般++差++++"), on ? 1 : 0};
            addSurveyQuestion(title, r);
            if (on)
                scripts << r.name + QStringLiteral("?");
        }
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        QVERIFY(runModal<TFviewquestion>([&] { click([&] { w->sb_preview->click(); }); },
                         [&](TFviewquestion *v) {
                             QCOMPARE(v->windowTitle(), QStringLiteral("问题预览"));
                             QCOMPARE(v->lb_title->text(), QStringLiteral("入住满意度"));
                             // QCOMPARE wants both sides to be of the same type, so the list size
                             // is cast to int.
                             QCOMPARE(v->pageCount(), int(perPage.size()));
                             QStringList seen;
                             for (int p = 0; p < perPage.size(); ++p) {
                                 // Page numbers shown by the dialog start at 1 while p starts at
                                 // 0. Going back is possible from the second page on, and going
                                 // forward up to the last but one.
                                 QCOMPARE(v->currentPage(), p + 1);
                                 QCOMPARE(v->pages->boxes().size(), perPage[p]);
                                 QCOMPARE(v->sb_prior->isEnabled(), p > 0);
                                 QCOMPARE(v->sb_next->isEnabled(), p < perPage.size() - 1);
                                 for (const auto &b : v->pages->boxes())
                                     seen << b.script->text();
                                 if (p < perPage.size() - 1)
                                     click([&] { v->sb_next->click(); });
                             }
                             // Comparing the scripts gathered over all pages catches a question
                             // lost, repeated or out of order at a page break, which the counts
                             // per page would miss.
                             QCOMPARE(seen, scripts);
                             if (perPage.size() > 1) {
                                 click([&] { v->sb_prior->click(); });
                                 QCOMPARE(v->currentPage(), int(perPage.size()) - 1);
                             }
                             v->reject();
                         }));
    }

    // The boxes of a page at their places, with nothing chosen in a preview.
    void previewLayout()
    {
        TestProgramDir dir;
        const qint64 title = addSurvey(QStringLiteral("问卷"));
        addSurveyQuestion(title, {QStringLiteral("意见"), 1});
        addSurveyQuestion(title, {QStringLiteral("饭菜"), 2, QStringLiteral("好++一般++差++++")});
        addSurveyQuestion(title, {QStringLiteral("活动"), 3, QStringLiteral("唱歌++下棋++++")});
        TFquestiontitle *w = openSurveys();
        clickGridRow(w->grid, 0);
        QVERIFY(runModal<TFviewquestion>([&] { click([&] { w->sb_preview->click(); }); },
                         [&](TFviewquestion *v) {
                             const auto &boxes = v->pages->boxes();
                             QCOMPARE(boxes.size(), 3);
                             // The boxes start at 16, 96 and 176. They are 81 high but only 80
                             // apart, so neighbours overlap by one pixel.
                             for (int i = 0; i < 3; ++i)
                                 QCOMPARE(boxes[i].box->geometry(), QRect(16, 80 * (i + 1) - 64, 817, 81));
                             QCOMPARE(boxes[0].script->text(), QStringLiteral("意见?"));
                             QCOMPARE(boxes[0].script->geometry(), QRect(16, 16, 785, 25));
                             QVERIFY(boxes[0].edit);
                             QCOMPARE(boxes[0].edit->geometry(), QRect(46, 48, 745, 21));
                             QStringList kinds;
                             for (const auto &b : boxes)
                                 for (QLabel *l : b.box->findChildren<QLabel *>())
                                     if (l != b.script)
                                         kinds << l->text();
                             // With the script label left out, each box has one label, which names
                             // how to answer: free text, single choice or multiple choice.
                             QCOMPARE(kinds, (QStringList{"回答:", "单选:", "多选:"}));
                             QCOMPARE(boxes[1].choices.size(), 3);
                             QVERIFY(qobject_cast<QRadioButton *>(boxes[1].choices[2]));
                             QCOMPARE(boxes[1].choices[2]->text(), QStringLiteral("差"));
                             // Choices stand 104 pixels apart starting at 68, so the third one
                             // begins at 276.
                             QCOMPARE(boxes[1].choices[2]->geometry(), QRect(68 + 104 * 2, 48, 113, 17));
                             QVERIFY(qobject_cast<QCheckBox *>(boxes[2].choices[1]));
                             for (const auto &b : boxes)
                                 for (QAbstractButton *c : b.choices)
                                     QVERIFY(!c->isChecked());
                             v->reject();
                         }));
    }
};

// The class is defined in this source file and uses Q_OBJECT, so its generated meta-object code
// has to be included here, after the class definition, for the program to link.
ARDVALE_TEST_MAIN(TestQuestionnaires)
#include "test_questionnaires.moc"
