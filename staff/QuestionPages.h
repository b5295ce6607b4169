#pragma once
// The pages of a questionnaire as a respondent sees them: seven enabled
// questions a page, each in a box with its script and its answer field (an
// edit, radio buttons or check boxes), paged with "上一页" and "下一页".
// The preview (TFviewquestion, "问题预览") is the pages alone; the answering
// window (QuestionnaireAnswer.h) keeps what is chosen on them.
#include "QuestionnaireStore.h"
#include <QDialog>
#include <QList>
#include <QScrollArea>

class QAbstractButton;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The page area: the boxes of one page at their fixed places.
class QuestionPageArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit QuestionPageArea(QWidget *parent = nullptr);

    struct Box
    {
        qint64 questionId = 0;
        QuestionStyle style = QuestionStyle::FreeText;
        QGroupBox *box = nullptr;
        QLabel *script = nullptr;
        QLineEdit *edit = nullptr;            // free text
        QList<QAbstractButton *> choices;     // radio buttons or check boxes, in option order
    };

    // Removes the page shown and lays out these questions; with
    // firstOptionChosen every single-choice question starts on its first option.
    void build(const QList<QuestionnaireStore::Question> &questions, bool firstOptionChosen);
    const QList<Box> &boxes() const { return m_boxes; }

    // The answer a box holds as it is stored: the typed text, the chosen
    // option (empty when none), or each ticked option followed by "++".
    static QString answerOf(const Box &box);
    // Shows a stored answer in its box again.
    static void restore(const Box &box, const QString &answer);

private:
    QList<Box> m_boxes;
};

// The pages with their title and the two paging buttons.
class TQuestionPages : public QDialog
{
    Q_OBJECT
public:
    TQuestionPages(qint64 titleId, const QString &title, QWidget *parent);

    QLabel *lb_title = nullptr;
    QuestionPageArea *pages = nullptr;
    QPushButton *sb_prior = nullptr; // 上一页
    QPushButton *sb_next = nullptr;  // 下一页

    qint64 titleId() const { return m_titleId; }
    int currentPage() const { return m_page; }
    int pageCount() const { return m_pages; }
    int questionTotal() const { return m_total; }

public slots:
    void priorPage();
    void nextPage();

protected:
    // Counts the questions and shows page 1 (called once the window is complete).
    void start();
    virtual bool firstOptionChosen() const { return false; }
    // The page on screen is about to be left.
    virtual void leavingPage() {}
    // A page was built.
    virtual void pageShown() {}
    void showPage(int page);
    // The row under the pages: stretch, then the paging buttons.
    QHBoxLayout *buttonRow() const { return m_buttonRow; }

private:
    QHBoxLayout *m_buttonRow = nullptr;
    qint64 m_titleId;
    int m_page = 1;
    int m_pages = 1;
    int m_total = 0;
};

// "问题预览": the pages with nothing chosen; nothing is kept.
class TFviewquestion : public TQuestionPages
{
    Q_OBJECT
public:
    TFviewquestion(qint64 titleId, const QString &title, QWidget *parent = nullptr);
};
