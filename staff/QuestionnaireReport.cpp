/*
 * Shows the counts of a running survey and, in SurveyEnd, asks for a file and ends the survey. The
 * counts window is filled once in its constructor, from the store's questions and answers, and is
 * not refreshed while open. Its free-text labels carry their question id as a property; the event
 * filter turns a click on one into showAnswers, which fills the answers window beside it. That
 * second window is shared through g_detail and is hidden, not deleted, when the counts close.
 */
#include "QuestionnaireReport.h"
#include "QuestionnaireStore.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include "ui/FileDialogs.h"
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace QuestionnaireStore;

namespace {
// Becomes null by itself when the window's parent deletes it, so showAnswers can tell that a new
// one is needed.
QPointer<TFcountdetail> g_detail;

// One line of the box's font, with a little room above and below.
int lineHeight(const QWidget *box) { return std::max(16, box->fontMetrics().height() + 2); }

// A label in line `line` (0 the first) of a group box: below the frame's
// caption, whatever height the style gives the caption, and one line high.
QLabel *label(const QString &text, QGroupBox *box, int left, int line, int width)
{
    auto *l = new QLabel(text, box);
    l->setGeometry(left, box->contentsRect().top() + 2 + line * lineHeight(box), width, lineHeight(box));
    return l;
}

// The height of a box holding `lines` lines of labels.
int boxHeight(const QGroupBox *box, int lines) { return box->contentsRect().top() + 2 + lines * lineHeight(box) + 8; }

void colour(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
} // namespace

// Qt::Window makes it a window of its own even with a parent; the parent then decides how long it
// lives, not where it is drawn.
TFcountdetail::TFcountdetail(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = memo->font();
    f.setPixelSize(24);
    f.setBold(true);
    memo->setFont(f);
    QPalette p = memo->palette();
    p.setColor(QPalette::Text, Qt::black);
    memo->setPalette(p);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(memo);
}

void TFcountdetail::showAnswers(qint64 questionId, const QString &caption)
{
    setWindowTitle(caption);
    memo->clear();
    const QStringList given = answers(questionId);
    if (given.isEmpty()) {
        memo->appendPlainText(QStringLiteral("还没有人回答过这个问题!"));
        return;
    }
    int n = 0;
    for (const QString &a : given) {
        // Blanks alone are no answer.
        if (Text::trim(a).isEmpty())
            continue;
        // The number goes in first and the answer is joined on afterwards, so a "%1" typed by a
        // respondent is not taken for a placeholder. Skipped blanks use up no number: "yes", "  ",
        // "no" are listed as 1 and 2.
        memo->appendPlainText(QStringLiteral("%1:  ").arg(++n) + a);
        memo->appendPlainText(QString());
    }
}

// The count is tested before the window is built, so shares are not worked out for a survey
// without sheets.
void TFcountquestion::open(qint64 titleId, QWidget *parent)
{
    const std::optional<Questionnaire> q = questionnaire(titleId);
    if (!q)
        return;
    if (q->times <= 0) {
        Msg::info(QStringLiteral("这份问卷没有可统计项或没有回答!"), parent);
        return;
    }
    TFcountquestion w(titleId, parent);
    w.exec();
}

TFcountdetail *TFcountquestion::detail() { return g_detail; }

TFcountquestion::TFcountquestion(qint64 titleId, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("问卷统计"));
    const std::optional<Questionnaire> q = questionnaire(titleId);
    // Read once and used for every share below, so the figures in the window rest on the same
    // number of sheets.
    m_times = q ? q->times : 0;
    area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *lay = new QVBoxLayout(body);
    lb_title = new QLabel(q ? q->name : QString(), body);
    QFont f = lb_title->font();
    f.setBold(true);
    f.setPointSize(14);
    lb_title->setFont(f);
    colour(lb_title, QColor(0, 0, 0x80));
    lb_title->setAlignment(Qt::AlignCenter);
    lb_times = new QLabel(QStringLiteral("已统计问卷%1份.").arg(m_times), body);
    lb_times->setAlignment(Qt::AlignRight);
    lay->addWidget(lb_title);
    lay->addWidget(lb_times);

    int boxes = 0;
    for (const Question &c : choiceQuestions(titleId)) {
        auto *box = new QGroupBox(c.name, body);
        box->setObjectName(QStringLiteral("gen_grpbox%1").arg(++boxes));
        auto *head = label((c.style == QuestionStyle::SingleChoice ? QStringLiteral("单选:") : QStringLiteral("多选:")) + c.script,
                           box, 16, 0, 540);
        colour(head, Qt::red);
        const QStringList opts = c.optionList();
        // Read once for the question and then counted for each of its options, which saves a query
        // per option.
        const QStringList given = answers(c.id);
        for (int r = 0; r < opts.size(); ++r) {
            const int n = chosenCount(given, opts[r]);
            label(opts[r], box, 16, r + 1, 192)->setObjectName(QStringLiteral("option"));
            label(QStringLiteral("选择人数:%1").arg(n), box, 220, r + 1, 192)->setObjectName(QStringLiteral("chosen"));
            // The share is of all sheets, not of all ticks, so the shares of a multiple-choice
            // question can add up to more than 100. If 3 of 4 sheets tick A and 2 tick B, they
            // read 75.00 and 50.00.
            label(shareText(n, m_times) + QStringLiteral("% 的人选择"), box, 420, r + 1, 120)->setObjectName(QStringLiteral("share"));
        }
        // The labels are placed by hand, so the outer layout cannot learn the height from them.
        // Three options need four lines, the script included.
        box->setFixedHeight(boxHeight(box, int(opts.size()) + 1));
        lay->addWidget(box);
    }
    for (const Question &t : freeTextQuestions(titleId)) {
        auto *box = new QGroupBox(t.name, body);
        // The counter runs on from the choice questions, which keeps the object names distinct
        // within the window.
        box->setObjectName(QStringLiteral("gen_grpbox%1").arg(++boxes));
        box->setFixedHeight(boxHeight(box, 1));
        QLabel *l = label(QStringLiteral("简答:") + t.script, box, 16, 0, 540);
        // This property is what the event filter recognises a clickable label by; the labels of
        // choice questions have none.
        l->setProperty("questionId", t.id);
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        lay->addWidget(box);
    }
    lay->addStretch();
    area->setWidget(body);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(area);
    setDialogFrame(this, QSize(600, 600));
}

// A QLabel has no clicked signal, so its events are watched here. Enter and Leave only change the
// colour and go on to the base class, while a mouse release ends here whichever button it was.
bool TFcountquestion::eventFilter(QObject *watched, QEvent *e)
{
    auto *l = qobject_cast<QLabel *>(watched);
    if (l && l->property("questionId").isValid()) {
        switch (e->type()) {
        case QEvent::Enter: colour(l, Qt::red); break;
        case QEvent::Leave: colour(l, Qt::black); break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
                showAnswers(l->property("questionId").toLongLong(), l);
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TFcountquestion::showAnswers(qint64 questionId, QLabel *label)
{
    // Without a parent window the counts window owns the answers window itself; it is then deleted
    // along with the counts, and the next click on another opening makes a new one.
    if (!g_detail) {
        // Kept by the window the counts were opened from, so it outlives them.
        g_detail = new TFcountdetail(parentWidget() ? parentWidget() : this);
        g_detail->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    placeDetail();
    g_detail->showAnswers(questionId, label->text());
    g_detail->show();
    // Showing the answers may take the keyboard focus; this gives it back to the counts, so that
    // Escape closes them.
    activateWindow();
    setFocus();
}

void TFcountquestion::placeDetail()
{
    if (!g_detail)
        return;
    const QRect f = frameGeometry();
    // right() is the last column inside the frame, hence the + 1: a frame 600 wide at x 100 ends
    // at 699 and the answers start at 700. Top and height come from geometry() without the frame,
    // because setGeometry leaves the frame out as well.
    g_detail->setGeometry(f.right() + 1, geometry().top(), 360, geometry().height());
}

void TFcountquestion::moveEvent(QMoveEvent *e)
{
    QDialog::moveEvent(e);
    // A hidden window needs no moving, since showAnswers places it again before showing it.
    if (g_detail && g_detail->isVisible())
        placeDetail();
}

// Accepting, rejecting and closing the dialog all pass through done, so the answers window is put
// away on each of these ways out.
void TFcountquestion::done(int r)
{
    if (g_detail)
        g_detail->hide();
    QDialog::done(r);
}

namespace SurveyEnd {
bool run(qint64 titleId, QWidget *parent)
{
    const std::optional<Questionnaire> q = questionnaire(titleId);
    if (!q)
        return false;
    if (q->times <= 0) {
        Msg::info(notStartedText(), parent);
        return false;
    }
    // These days serve the proposed file name only; endSurvey reads them afresh for the report.
    const SurveyDays days = surveyDays(titleId);
    QString stem = q->name + QLatin1Char('-') + days.first + QLatin1Char('-') + days.last;
    // A slash in the questionnaire's name would be read as a folder: "Food/Care" becomes
    // "Food_Care".
    stem.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString path = FileDialogs::saveFile(parent, QStringLiteral("统计结果"), stem + QStringLiteral(".txt"),
                                         QStringLiteral("(*.txt)"));
    if (path.isEmpty())
        return false;
    // The report is a text file whatever name was typed: another extension becomes ".txt".
    const QFileInfo chosen(path);
    // "report.csv" becomes "report.txt", "a.b.csv" becomes "a.b.txt" and a bare "report" gains the
    // extension, while "report.TXT" stays as typed.
    if (chosen.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) != 0 || !path.contains(QLatin1Char('.')))
        path = chosen.dir().filePath((chosen.suffix().isEmpty() ? chosen.fileName() : chosen.completeBaseName())
                                     + QStringLiteral(".txt"));
    // The count of sheets is tested again in there, since it may have changed while the file
    // dialog was open. A DbError, which also reports a file that could not be written, passes on
    // to the caller of run.
    const StoreResult r = endSurvey(titleId, path, Clock::today());
    if (!r) {
        Msg::info(r.message(), parent);
        return false;
    }
    Msg::info(q->name + QStringLiteral("的本次问卷调查已经结束."), parent);
    return true;
}
} // namespace SurveyEnd
