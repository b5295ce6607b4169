#pragma once
// "答卷": one respondent fills in one answer sheet of a questionnaire, page by
// page. The sheet is kept here until it is submitted, then stored whole, its
// answers and the count of sheets together.
#include "QuestionPages.h"
#include <QSet>

class TFanswerquestion : public TQuestionPages
{
    Q_OBJECT
public:
    // Opens the window on a questionnaire and waits until it closes; a
    // questionnaire without questions is refused with a message. True when a
    // sheet was submitted.
    static bool open(qint64 titleId, QWidget *parent = nullptr);

    TFanswerquestion(const QuestionnaireStore::Questionnaire &q, QWidget *parent = nullptr);

    QLabel *lb_status = nullptr;     // 已统计问卷 n 份.
    QPushButton *sb_submit = nullptr; // 确定
    QPushButton *sb_cancel = nullptr; // 取消

    // The answers collected so far, one per question, in the order first collected.
    const QList<QuestionnaireStore::Answer> &sheet() const { return m_sheet; }

public slots:
    bool submit();
    // "取消" and closing the window ask first; the sheet is dropped.
    void reject() override;

protected:
    bool firstOptionChosen() const override { return true; }
    void leavingPage() override { collect(); }
    void pageShown() override;

private:
    // Takes the answers of the page on screen into the sheet.
    void collect();
    QList<QuestionnaireStore::Answer> m_sheet;
    QSet<int> m_visited;
};
