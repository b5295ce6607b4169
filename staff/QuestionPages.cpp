/*
 * Builds one page of questions at a time as widgets with fixed places, reads their answers back as
 * text and pages through a questionnaire. showPage reads the page from the store, has the area
 * rebuild its boxes and then calls pageShown, so a subclass can put kept answers back. The widgets
 * of a page die when the next is built, so priorPage and nextPage call leavingPage first. A
 * subclass calls start at the end of its constructor.
 */
#include "QuestionPages.h"
#include "codes/SurveyCodes.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace QuestionnaireStore;

namespace {
// The boxes' places on a page, in pixels.
constexpr int kBoxLeft = 16, kBoxWidth = 817, kBoxHeight = 81, kBoxStep = 80;
constexpr int kPageWidth = kBoxLeft + kBoxWidth + 16;
}

QuestionPageArea::QuestionPageArea(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(false);
    setMinimumSize(kPageWidth + 24, kBoxStep * PageSize + 40);
}

// The boxes hold plain pointers to children of the page, so the list is emptied together with the
// page that owns them. On the first call takeWidget returns null, which delete accepts.
void QuestionPageArea::build(const QList<Question> &questions, bool firstOptionChosen)
{
    m_boxes.clear();
    delete takeWidget();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    int i = 0;
    for (const Question &q : questions) {
        ++i;
        Box b;
        b.questionId = q.id;
        b.style = q.style;
        b.box = new QGroupBox(page);
        // i counts from 1, so the first box stands at 80 - 64 = 16 and the second at 96. A box is
        // one pixel higher than the step, which lets neighbouring frames share a line.
        b.box->setGeometry(kBoxLeft, kBoxStep * i - 64, kBoxWidth, kBoxHeight);
        b.box->setProperty("questionId", q.id);
        b.script = new QLabel(q.script, b.box);
        b.script->setGeometry(16, 16, 785, 25);
        b.script->setToolTip(q.script);
        auto *kind = new QLabel(SurveyCodes::answerLabel(q.style), b.box);
        kind->setGeometry(16, 48, 41, 13);
        if (q.style == QuestionStyle::FreeText) {
            b.edit = new QLineEdit(b.box);
            b.edit->setGeometry(46, 48, 745, 21);
        } else {
            const QStringList opts = q.optionList();
            for (int k = 0; k < opts.size(); ++k) {
                // Radio buttons with the same parent exclude one another, so the group box as
                // parent keeps the choice of one question apart from that of the next.
                QAbstractButton *c = q.style == QuestionStyle::SingleChoice ? static_cast<QAbstractButton *>(new QRadioButton(opts[k], b.box))
                                                                            : static_cast<QAbstractButton *>(new QCheckBox(opts[k], b.box));
                c->setGeometry(68 + 104 * k, 48, 113, 17);
                b.choices << c;
            }
            if (firstOptionChosen && q.style == QuestionStyle::SingleChoice && !b.choices.isEmpty())
                b.choices.first()->setChecked(true);
        }
        m_boxes << b;
    }
    // Seven boxes give a height of 80 * 7 + 32 = 592. A page without questions still gets the
    // height for one box.
    page->setFixedSize(kPageWidth, kBoxStep * std::max(i, 1) + 32);
    setWidget(page);
}

QString QuestionPageArea::answerOf(const Box &box)
{
    if (box.style == QuestionStyle::FreeText)
        return box.edit ? box.edit->text() : QString();
    QString out;
    for (const QAbstractButton *c : box.choices) {
        if (!c->isChecked())
            continue;
        if (box.style == QuestionStyle::SingleChoice)
            return c->text();
        // Ticking the first and third of A, B and C gives "A++C++". The closing "++" matters,
        // because restore drops the last piece after splitting.
        out += c->text() + QStringLiteral("++");
    }
    return out;
}

// Expects a box fresh from build: an empty answer to a choice question changes nothing and leaves
// the state build gave it.
void QuestionPageArea::restore(const Box &box, const QString &answer)
{
    if (box.style == QuestionStyle::FreeText) {
        if (box.edit)
            box.edit->setText(answer);
        return;
    }
    if (answer.isEmpty())
        return;
    if (box.style == QuestionStyle::SingleChoice) {
        for (QAbstractButton *c : box.choices)
            if (c->text() == answer)
                c->setChecked(true);
        return;
    }
    // "A++C++" splits into A, C and an empty rest, and the rest is dropped. The split returns at
    // least one item, so removeLast has something to remove.
    QStringList items = splitOptionText(answer, QStringLiteral("+"));
    items.removeLast();
    for (QAbstractButton *c : box.choices)
        c->setChecked(items.contains(c->text()));
}

TQuestionPages::TQuestionPages(qint64 titleId, const QString &title, QWidget *parent) : QDialog(parent), m_titleId(titleId)
{
    lb_title = new QLabel(title, this);
    QFont f = lb_title->font();
    f.setPointSize(16);
    f.setBold(true);
    lb_title->setFont(f);
    QPalette p = lb_title->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 0x80)); // navy
    lb_title->setPalette(p);
    lb_title->setAlignment(Qt::AlignCenter);
    pages = new QuestionPageArea(this);
    sb_prior = new QPushButton(QStringLiteral("上一页"), this);
    sb_next = new QPushButton(QStringLiteral("下一页"), this);
    // In a dialog, Enter presses an auto-default button; without this, Enter in an answer's edit
    // could turn the page.
    for (QPushButton *b : {sb_prior, sb_next})
        b->setAutoDefault(false);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lb_title);
    lay->addWidget(pages, 1);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(sb_prior);
    m_buttonRow->addWidget(sb_next);
    lay->addLayout(m_buttonRow);
    connect(sb_prior, &QPushButton::clicked, this, &TQuestionPages::priorPage);
    connect(sb_next, &QPushButton::clicked, this, &TQuestionPages::nextPage);
}

// Not called in this class's own constructor, because the virtual calls made by showPage would not
// yet reach the subclass there.
void TQuestionPages::start()
{
    m_total = questionCount(m_titleId);
    m_pages = QuestionnaireStore::pageCount(m_total);
    showPage(1);
}

void TQuestionPages::showPage(int page)
{
    // std::clamp needs its upper bound to be no less than the lower, so m_pages must be at least 1
    // even for a questionnaire without questions.
    m_page = std::clamp(page, 1, m_pages);
    pages->build(QuestionnaireStore::page(m_titleId, m_page), firstOptionChosen());
    sb_prior->setEnabled(m_page > 1);
    sb_next->setEnabled(m_page < m_pages);
    pageShown();
}

void TQuestionPages::priorPage()
{
    if (m_page <= 1)
        return;
    // Must come before showPage, which deletes the widgets that hold the answers and changes
    // m_page.
    leavingPage();
    showPage(m_page - 1);
}

void TQuestionPages::nextPage()
{
    if (m_page >= m_pages)
        return;
    leavingPage();
    showPage(m_page + 1);
}

TFviewquestion::TFviewquestion(qint64 titleId, const QString &title, QWidget *parent) : TQuestionPages(titleId, title, parent)
{
    setWindowTitle(QStringLiteral("问题预览"));
    setDialogFrame(this);
    start();
}
