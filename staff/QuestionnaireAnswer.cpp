/*
 * Keeps the answers of one respondent in memory while the pages are turned and stores them in one
 * go on submission. Leaving a page runs collect, which merges its boxes into m_sheet by question
 * id; coming back runs pageShown, which fills the rebuilt boxes from there. submit collects the
 * page on screen itself, since no page turn has done so.
 */
#include "QuestionnaireAnswer.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "ui/EntryDialog.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace QuestionnaireStore;

bool TFanswerquestion::open(qint64 titleId, QWidget *parent)
{
    const std::optional<Questionnaire> q = questionnaire(titleId);
    if (!q)
        return false;
    if (questionCount(titleId) == 0) {
        Msg::info(QStringLiteral("这份问卷还没有问题!"), parent);
        return false;
    }
    TFanswerquestion w(*q, parent);
    return w.exec() == QDialog::Accepted;
}

TFanswerquestion::TFanswerquestion(const Questionnaire &q, QWidget *parent) : TQuestionPages(q.id, q.name, parent)
{
    setWindowTitle(QStringLiteral("答卷"));
    lb_status = new QLabel(QStringLiteral("已统计问卷%1份.").arg(q.times), this);
    sb_submit = new QPushButton(QStringLiteral("确定"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消"), this);
    // Keeps Enter in an answer's edit from submitting or cancelling the sheet.
    for (QPushButton *b : {sb_submit, sb_cancel})
        b->setAutoDefault(false);
    buttonRow()->insertWidget(0, lb_status);
    buttonRow()->addSpacing(24);
    buttonRow()->addWidget(sb_submit);
    buttonRow()->addWidget(sb_cancel);
    connect(sb_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(sb_cancel, &QPushButton::clicked, this, &TFanswerquestion::reject);
    setDialogFrame(this);
    start();
}

void TFanswerquestion::collect()
{
    for (const QuestionPageArea::Box &b : pages->boxes()) {
        const QString text = QuestionPageArea::answerOf(b);
        // An answer already held is overwritten in place, so going back and forth gives no
        // question a second entry and keeps the order of first collection.
        auto it = std::find_if(m_sheet.begin(), m_sheet.end(), [&](const Answer &a) { return a.questionId == b.questionId; });
        if (it != m_sheet.end()) {
            it->style = b.style;
            it->text = text;
        } else {
            m_sheet << Answer{b.questionId, b.style, text};
        }
    }
    m_visited.insert(currentPage());
}

// The questions are read anew for each showing, so one that was not on the page before has no
// entry in the sheet and keeps its default.
void TFanswerquestion::pageShown()
{
    // A page seen before shows what was chosen on it; a new page its defaults.
    if (!m_visited.contains(currentPage()))
        return;
    for (const QuestionPageArea::Box &b : pages->boxes())
        for (const Answer &a : std::as_const(m_sheet))
            if (a.questionId == b.questionId)
                QuestionPageArea::restore(b, a.text);
}

bool TFanswerquestion::submit()
{
    // Tested before collect, so answers on the last page may still be absent from the sheet. With
    // ten questions on two pages, the first arrival on page 2 finds seven entries, and the page
    // number settles it.
    const bool allSeen = m_sheet.size() == questionTotal() || currentPage() == pageCount();
    const QString question = allSeen ? QStringLiteral("确定要提交吗?")
                                     : QStringLiteral("还有您没有看到的问题,继续回答请按否,如果要提交答卷请按是");
    if (!Msg::ask(question, this))
        return false;
    collect();
    StoreResult r = StoreResult::done();
    try {
        r = submitSheet(titleId(), m_sheet);
    } catch (const DbError &e) {
        // Nothing of the sheet was stored: it stays here to be submitted again.
        Msg::info(QStringLiteral("问卷提交失败!\n") + e.text(), this);
        return false;
    }
    // A refusal means the questionnaire is gone, so trying again is pointless. The base class's
    // reject closes the window without the question that this class's own would ask.
    if (!r) {
        Msg::info(r.message(), this);
        QDialog::reject();
        return false;
    }
    accept();
    return true;
}

// Escape and the window's close button arrive here too, through QDialog; answering no leaves the
// window open with its sheet.
void TFanswerquestion::reject()
{
    if (Msg::ask(QStringLiteral("确定要退出吗?"), this))
        QDialog::reject();
}
