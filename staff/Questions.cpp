/*
 * Manages the questions of one questionnaire: a list window, and a form shared by the dialogs for
 * a new question and for an existing one. The form gathers and checks the fields but knows neither
 * the question's id nor its questionnaire; the derived dialogs add these before they call the
 * store. Options are typed one per line and pass through the store's "++" text on the way in and
 * out. The list follows the question table's change notices, so the slots that open a dialog do
 * not reread it afterwards.
 */
#include "Questions.h"
#include "codes/SurveyCodes.h"
#include "core/DataBus.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include "ui/PopupMenu.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace QuestionnaireStore;

TFaddq::TFaddq(qint64 titleId, const QString &title, QWidget *parent) : QDialog(parent), m_titleId(titleId), m_title(title)
{
    setWindowTitle(QStringLiteral("问卷问题管理"));
    lb_title = new QLabel(title, this);
    QFont f = lb_title->font();
    f.setPointSize(14);
    f.setBold(true);
    lb_title->setFont(f);
    auto *group = new QGroupBox(QStringLiteral("问题列表"), this);
    grid = new ListGrid(group);
    QList<ListColumn> c;
    c << listColumn("id", u"id", 40);
    // Applies to the column added last, so it must come before the next ones. The hidden id is
    // what currentId() reads.
    c.last().visible = false;
    c << listColumn("qname", u"问题名称", 160) << listColumn("qscript", u"话述脚本", 360) << listColumn("is_use", u"使用情况", 70);
    // Still the is_use column, as it was added last; another column appended above would take over
    // this format. The stored number is shown as a text, while the value in the row stays a
    // number.
    c.last().format = [](const QVariant &v) { return SurveyCodes::useText(v.toInt()); };
    grid->setColumns(c);
    auto *g = new QVBoxLayout(group);
    g->addWidget(grid);

    auto button = [this](const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        return b;
    };
    sb_add = button(QStringLiteral("增加"));
    sb_delete = button(QStringLiteral("删除"));
    sb_modify = button(QStringLiteral("修改"));
    sb_close = button(QStringLiteral("关闭"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {sb_add, sb_delete, sb_modify, sb_close})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lb_title);
    lay->addWidget(group, 1);
    lay->addLayout(buttons);

    connect(sb_add, &QPushButton::clicked, this, &TFaddq::addQuestion);
    connect(sb_delete, &QPushButton::clicked, this, &TFaddq::deleteQuestion);
    connect(sb_modify, &QPushButton::clicked, this, &TFaddq::modifyQuestion);
    connect(sb_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &ListGrid::rowDoubleClicked, this, [this](int) { modifyQuestion(); });
    popup = new QMenu(this);
    addGuardedAction(popup, QStringLiteral("问题编辑"), [this] { modifyQuestion(); });
    addGuardedAction(popup, QStringLiteral("删除问题"), [this] { deleteQuestion(); });
    addGuardedAction(popup, QStringLiteral("添加问题"), [this] { addQuestion(); });
    popUpOnRightClick(grid->view(), popup);
    // addQuestion() and modifyQuestion() leave the reread to this handler once their dialogs
    // close. The notice names only the table, so a change to another questionnaire's questions
    // rereads this list too.
    connect(&DataBus::instance(), &DataBus::tableChanged, this, [this](const QString &table) {
        if (table == QuestionTable)
            grid->reload();
    });
    // Despite its name the parameter takes the questionnaire's id, which is fixed for the life of
    // the window.
    grid->setStatement(questionListStatement(), {{QStringLiteral(":questionid"), titleId}});
    setDialogFrame(this, QSize(680, 420));
}

qint64 TFaddq::currentId() const
{
    const int row = grid->currentRow();
    return row < 0 ? 0 : grid->value(row, QStringLiteral("id")).toLongLong();
}

void TFaddq::addQuestion()
{
    TFnewquestion dlg(m_titleId, m_title, this);
    dlg.exec();
}

void TFaddq::deleteQuestion()
{
    // Taken before the question is asked: if the list is reread while the box is open, the
    // question deleted is still the one that was current at the click.
    const qint64 id = currentId();
    if (id <= 0 || !Msg::ask(QStringLiteral("确定要删除吗?"), this))
        return;
    const StoreResult r = removeQuestion(id);
    if (!r)
        Msg::info(r.message(), this);
    // Reread whatever the result, so a question that was already gone leaves the list.
    grid->reload();
}

void TFaddq::modifyQuestion()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    TFeidtquestion dlg(this);
    // Fills the form before it is shown. A row whose question no longer exists is reported and
    // dropped by the reread instead of opening an empty form.
    if (!dlg.load(id)) {
        Msg::info(StoreResult::goneText(), this);
        grid->reload();
        return;
    }
    dlg.exec();
}

// Lays out the fields common to both dialogs. OK is left without an action of this class: each
// derived constructor connects it to its own save(), since one adds and the other changes.
TQuestionForm::TQuestionForm(const QString &caption, const QString &note, const QString &confirm, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    lb_heading = new QLabel(this);
    QFont f = lb_heading->font();
    f.setBold(true);
    lb_heading->setFont(f);
    e_name = new QLineEdit(this);
    e_name->setMinimumWidth(360);
    m_script = new QPlainTextEdit(this);
    m_script->setFixedHeight(70);
    cb_use = new QComboBox(this);
    cb_use->addItems(SurveyCodes::enabledTexts());
    // Index 1 means enabled, as question() and load() read it, so a new question starts enabled
    // although the label asks whether it is disabled.
    cb_use->setCurrentIndex(1);
    cb_style = new QComboBox(this);
    cb_style->addItems(SurveyCodes::styleTexts());
    // The first style is the one that checks() accepts without options.
    cb_style->setCurrentIndex(0);
    m_options = new QPlainTextEdit(this);
    m_options->setFixedHeight(110);
    auto *lb_note = new QLabel(note, this);
    lb_note->setWordWrap(true);
    FieldList rows;
    rows.add({.widget = lb_heading})
        .add({.widget = e_name, .label = "问题名称:"})
        .add({.widget = m_script, .label = "话述脚本:"})
        .add({.widget = cb_use, .label = "是否禁用:"})
        .add({.widget = cb_style, .label = "问题样式:"})
        .add({.widget = m_options, .label = "式样内容:"});
    QGridLayout *form = rows.form(this);
    // The note explains the options: it stands under them, in the fields' column.
    form->addWidget(lb_note, form->rowCount(), 1);
    sb_ok = new QPushButton(confirm, this);
    sb_cancel = new QPushButton(QStringLiteral("取消"), this);
    layOutWithButtons(this, form, sb_ok, sb_cancel);
    setDialogFrame(this);
}

// Turns the fields into a record without checking them, so checks() comes first. The id and
// titleId stay 0 and are the caller's to fill in.
QuestionnaireStore::Question TQuestionForm::question() const
{
    Question q;
    q.name = e_name->text();
    q.script = m_script->toPlainText();
    q.enabled = cb_use->currentIndex() == 1;
    // Style codes start at 1 and list positions at 0: the second entry, index 1, is code 2, and
    // load() subtracts the 1 again. The order of styleTexts() must therefore follow the codes.
    q.style = SurveyCodes::styleOf(cb_style->currentIndex() + 1);
    // Encoded for every style, so options left in the box of a free-text question are stored with
    // it. Three lines A, B and C become "A++B++C++++".
    q.content = encodeOptions(m_options->toPlainText());
    return q;
}

// Tests name, script and options in that order and stops at the first empty one, giving it the
// focus. The caller chooses the kind of box and a mark to add: with "!" the text "请填写问题名称!" ends
// in two marks.
bool TQuestionForm::checks(bool inBox, const QString &mark)
{
    auto refuse = [&](QWidget *field, const char16_t *text) {
        const QString message = QString::fromUtf16(text) + mark;
        if (inBox)
            Msg::info(message, this);
        else
            Msg::show({QMessageBox::NoIcon, Msg::appTitle(), message, QMessageBox::Ok}, this);
        field->setFocus();
        return false;
    };
    // Trimming serves the test alone: a name of spaces is refused, while " A " passes and
    // question() hands it on with its spaces.
    if (Text::trim(e_name->text()).isEmpty())
        return refuse(e_name, u"请填写问题名称!");
    if (Text::trim(m_script->toPlainText()).isEmpty())
        return refuse(m_script, u"请填写话述脚本的内容!");
    // Blank lines hold no option: a memo of nothing else is empty.
    if (cb_style->currentIndex() != 0 && Text::trim(m_options->toPlainText()).isEmpty())
        return refuse(m_options, u"请输入样式内容!");
    return true;
}

TFnewquestion::TFnewquestion(qint64 titleId, const QString &title, QWidget *parent)
    : TQuestionForm(QStringLiteral("添加新问题"), QStringLiteral("请在式样内容输入单选或多选的选项.文本框不用填此框."),
                    QStringLiteral("添加"), parent),
      m_titleId(titleId)
{
    lb_heading->setText(QStringLiteral("问卷:") + title + QStringLiteral(" 的新问题"));
    connect(sb_ok, &QPushButton::clicked, this, [this] { save(); });
}

bool TFnewquestion::save()
{
    if (!checks(false, QStringLiteral("!")))
        return false;
    // Inside this class the name means the form's own question(), which hides the store's function
    // that reads a question by id.
    Question q = question();
    // The form leaves this at 0, and without it the new question would belong to no questionnaire
    // of the list.
    q.titleId = m_titleId;
    const StoreResult r = addQuestion(q);
    // The dialog stays open after a failure, so the typed texts are kept for another try.
    if (!r) {
        Msg::info(r.message(), this);
        return false;
    }
    accept();
    return true;
}

TFeidtquestion::TFeidtquestion(QWidget *parent)
    : TQuestionForm(QStringLiteral("问题编辑"), QStringLiteral("请在上框输入单选或多选的选项,每个选项占一行,文本框式样不用填."),
                    QStringLiteral("编辑"), parent)
{
    connect(sb_ok, &QPushButton::clicked, this, [this] { save(); });
}

bool TFeidtquestion::load(qint64 id)
{
    // The namespace has to be written out: the form's member question() hides the store's
    // function, even with the using directive above.
    const std::optional<Question> q = QuestionnaireStore::question(id);
    if (!q)
        return false;
    // Kept for save(), which needs the id and questionnaire that no field shows.
    m_question = *q;
    lb_heading->setText(q->name);
    e_name->setText(q->name);
    m_script->setPlainText(q->script);
    cb_use->setCurrentIndex(q->enabled ? 1 : 0);
    cb_style->setCurrentIndex(int(q->style) - 1);
    // The options come back one per line, the reverse of encodeOptions(): "A++B++++" splits into
    // A, B and an empty last item, which is dropped. Empty items in between go too, so
    // "A++++B++++" also gives just A and B, and the next save writes it without the gap.
    m_options->setPlainText(q->optionList().join(QLatin1Char('\n')));
    return true;
}

bool TFeidtquestion::save()
{
    if (!checks(true, QString()))
        return false;
    // The record is built anew from the fields, so the id and questionnaire are put back from the
    // loaded one; otherwise the change would go to id 0.
    Question q = TQuestionForm::question();
    q.id = m_question.id;
    q.titleId = m_question.titleId;
    const StoreResult r = changeQuestion(q);
    if (!r) {
        Msg::info(r.message(), this);
        // Unlike a new question, a failed change ends the dialog, and the texts typed in it are
        // dropped.
        reject();
        return false;
    }
    accept();
    return true;
}
