/*
 * Lists the questionnaires in a grid and starts the work on the current one: title changes,
 * questions, preview, answering, counts and the end of a survey. Buttons, menu items and the
 * double click lead to shared slots, which take the questionnaire from the grid's current row,
 * then open a dialog or call the store, and reread the list where its rows may have changed. One
 * title dialog serves adding, and a class derived from it serves renaming; the latter must be
 * given its questionnaire with load() before it is shown.
 */
#include "Questionnaires.h"
#include "QuestionPages.h"
#include "QuestionnaireAnswer.h"
#include "QuestionnaireReport.h"
#include "QuestionnaireStore.h"
#include "Questions.h"
#include "core/DataBus.h"
#include "core/Messages.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include "ui/PopupMenu.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace QuestionnaireStore;

namespace {
// A message in the program's plain box, captioned with its title.
void plainMessage(const QString &text, QWidget *parent)
{
    Msg::show({QMessageBox::NoIcon, Msg::appTitle(), text, QMessageBox::Ok}, parent);
}
}

TFquestiontitle::TFquestiontitle(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("问卷调查管理"));
    grid = new ListGrid(this);
    QList<ListColumn> c;
    c << listColumn("id", u"id", 40);
    // last() is the column just added, so the flag has to be set before the next column goes in.
    // The id is hidden but cannot be left out: currentId(), reload() and deleteTitle() read it
    // from the row by this name.
    c.last().visible = false;
    c << listColumn("name", u"问卷标题", 260) << listColumn("remark", u"备注", 260) << listColumn("times", u"答卷数", 80);
    grid->setColumns(c);
    grid->setSortMarksInTitles(true);

    auto button = [this](const QString &caption) {
        auto *b = new QPushButton(caption, this);
        // Push buttons in a QDialog are auto-default, so without this Enter pressed in the grid
        // could click one of them, such as 增加.
        b->setAutoDefault(false);
        return b;
    };
    sb_add = button(QStringLiteral("增加"));
    sb_delete = button(QStringLiteral("删除"));
    sb_modify = button(QStringLiteral("修改"));
    sb_preview = button(QStringLiteral("预览"));
    sb_close = button(QStringLiteral("关闭"));
    sb_edit = button(QStringLiteral("编辑"));
    sb_count = button(QStringLiteral("统计"));
    sb_answer = button(QStringLiteral("答卷"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {sb_add, sb_delete, sb_modify, sb_edit, sb_preview, sb_answer, sb_count})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(sb_close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(grid, 1);
    lay->addLayout(buttons);

    connect(sb_add, &QPushButton::clicked, this, &TFquestiontitle::addTitle);
    connect(sb_delete, &QPushButton::clicked, this, &TFquestiontitle::deleteTitle);
    connect(sb_modify, &QPushButton::clicked, this, &TFquestiontitle::modifyTitle);
    connect(sb_preview, &QPushButton::clicked, this, &TFquestiontitle::preview);
    connect(sb_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(sb_edit, &QPushButton::clicked, this, &TFquestiontitle::editQuestions);
    connect(sb_count, &QPushButton::clicked, this, &TFquestiontitle::count);
    connect(sb_answer, &QPushButton::clicked, this, &TFquestiontitle::answer);
    // The row number is dropped: editQuestions() reads the current row, so this counts on the
    // double click having made its row current.
    connect(grid, &ListGrid::rowDoubleClicked, this, [this](int) { editQuestions(); });

    popup = new QMenu(this);
    // The member pointer is captured by value because the parameter is gone by the time the item
    // is triggered.
    auto item = [this](const QString &caption, void (TFquestiontitle::*slot)()) {
        addGuardedAction(popup, caption, [this, slot] { (this->*slot)(); });
    };
    item(QStringLiteral("编辑问卷内容"), &TFquestiontitle::editQuestions);
    item(QStringLiteral("修改问卷标题"), &TFquestiontitle::modifyTitle);
    item(QStringLiteral("删除问卷标题"), &TFquestiontitle::deleteTitle);
    item(QStringLiteral("添加问卷标题"), &TFquestiontitle::addTitle);
    item(QStringLiteral("预览问卷内容"), &TFquestiontitle::preview);
    popup->addSeparator();
    item(QStringLiteral("回答问卷"), &TFquestiontitle::answer);
    item(QStringLiteral("问卷统计"), &TFquestiontitle::count);
    // Ending a survey is offered in this menu only; it has no button.
    item(QStringLiteral("结束问卷调查"), &TFquestiontitle::endSurvey);
    popUpOnRightClick(grid->view(), popup);

    // Sheets counted, titles changed and surveys ended show at once, whoever wrote them.
    connect(&DataBus::instance(), &DataBus::tableChanged, this, [this](const QString &table) {
        // A notice that comes while the grid is not open is passed over, as showEvent() rereads
        // the list at the next opening.
        if (table == TitleTable && grid->isOpen())
            reload();
    });
    grid->setStatement(listStatement());
    setDialogFrame(this, QSize(720, 420));
}

void TFquestiontitle::showEvent(QShowEvent *e)
{
    // Kept between openings: each opening shows the questionnaires as they stand.
    reload();
    QDialog::showEvent(e);
}

// Rereads the list and puts the current row back on the same questionnaire. The id is taken before
// the reread because row numbers shift: if row 2 of the old list is now row 3, the loop finds it
// there. When the questionnaire is gone, or no row was current (id 0), nothing matches and the row
// the grid has after its reload stands.
void TFquestiontitle::reload()
{
    const qint64 id = currentId();
    grid->reload();
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, QStringLiteral("id")).toLongLong() == id) {
            grid->setCurrentRow(r);
            break;
        }
}

qint64 TFquestiontitle::currentId() const
{
    const int row = grid->currentRow();
    return row < 0 ? 0 : grid->value(row, QStringLiteral("id")).toLongLong();
}

void TFquestiontitle::addTitle()
{
    TFaddtitle dlg(this);
    if (dlg.exec() == QDialog::Accepted)
        reload();
}

void TFquestiontitle::modifyTitle()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    TFedittitle dlg(this);
    // The grid may be older than the table, so the record is read again before the dialog opens.
    // When it is gone, the user is told and the list is reread to drop the row.
    if (!dlg.load(id)) {
        Msg::info(StoreResult::goneText(), this);
        reload();
        return;
    }
    if (dlg.exec() == QDialog::Accepted)
        reload();
}

void TFquestiontitle::deleteTitle()
{
    const int row = grid->currentRow();
    if (row < 0)
        return;
    // This count is as old as the grid's last load and only spares the user a pointless question.
    // The store checks again when it deletes: a sheet submitted since the load passes here as 0
    // but is refused there, and the message below tells why.
    if (grid->value(row, QStringLiteral("times")).toInt() > 0) {
        Msg::info(surveyRunningText(), this);
        return;
    }
    if (!Msg::ask(QStringLiteral("确定要删除吗?"), this))
        return;
    const StoreResult r = removeQuestionnaire(grid->value(row, QStringLiteral("id")).toLongLong());
    if (!r)
        Msg::info(r.message(), this);
    // Reread after a refusal too, so that the list shows the state that caused it.
    reload();
}

void TFquestiontitle::preview()
{
    // Read from the store rather than the grid, so the preview is headed with the present name. A
    // questionnaire that is not found ends the call without a message, unlike in modifyTitle().
    const std::optional<Questionnaire> q = questionnaire(currentId());
    if (!q)
        return;
    TFviewquestion dlg(q->id, q->name, this);
    dlg.exec();
}

void TFquestiontitle::editQuestions()
{
    const std::optional<Questionnaire> q = questionnaire(currentId());
    if (!q)
        return;
    TFaddq dlg(q->id, q->name, this);
    dlg.exec();
}

void TFquestiontitle::answer()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    // True asks for a reread, since a submitted sheet raises the count in the 答卷数 column.
    if (TFanswerquestion::open(id, this))
        reload();
}

void TFquestiontitle::count()
{
    const qint64 id = currentId();
    if (id > 0)
        TFcountquestion::open(id, this);
}

void TFquestiontitle::endSurvey()
{
    const qint64 id = currentId();
    // The id is tested first, so nothing is started without a current row. A finished survey has
    // its count set back to 0, which the reread brings into the list; deleteTitle() then lets the
    // questionnaire go.
    if (id > 0 && SurveyEnd::run(id, this))
        reload();
}

TFaddtitle::TFaddtitle(QWidget *parent) : TFaddtitle(parent, QStringLiteral("添加问卷调查")) {}

// Builds the window for both uses; the caption is all that differs. OK is wired to save() here,
// which a derived class has to undo if it stores in another way.
TFaddtitle::TFaddtitle(QWidget *parent, const QString &caption) : QDialog(parent)
{
    setWindowTitle(caption);
    e_title = new QLineEdit(this);
    e_title->setMinimumWidth(300);
    e_remark = new QLineEdit(this);
    FieldList rows;
    rows.add({.widget = e_title, .label = "问卷标题"}).add({.widget = e_remark, .label = "备          注"});
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消"), this);
    layOutWithButtons(this, rows.form(this), sb_ok, sb_cancel);
    setDialogFrame(this);
    connect(sb_ok, &QPushButton::clicked, this, [this] { save(); });
}

bool TFaddtitle::save()
{
    // A title of spaces passes and is stored empty: the check reads the title as typed.
    if (e_title->text().isEmpty()) {
        plainMessage(QStringLiteral("请填写问卷标题!"), this);
        e_title->setFocus();
        return false;
    }
    addQuestionnaire(e_title->text(), e_remark->text());
    accept();
    return true;
}

TFedittitle::TFedittitle(QWidget *parent) : TFaddtitle(parent, QStringLiteral("编辑问卷标题"))
{
    // The base constructor has wired OK to save(), which would add a second questionnaire. That
    // connection is a lambda and cannot be named, so every connection from this click to the
    // dialog is removed; the new one must therefore be made afterwards.
    disconnect(sb_ok, &QPushButton::clicked, this, nullptr);
    connect(sb_ok, &QPushButton::clicked, this, [this] { saveChange(); });
}

bool TFedittitle::load(qint64 id)
{
    const std::optional<Questionnaire> q = questionnaire(id);
    if (!q)
        return false;
    // saveChange() writes to this id, so load() has to succeed before the dialog is run; until
    // then it is 0.
    m_id = id;
    e_title->setText(q->name);
    e_remark->setText(q->remark);
    return true;
}

bool TFedittitle::saveChange()
{
    // Stored as typed: a title is changed without the checks of a new one.
    const StoreResult r = changeQuestionnaire(m_id, e_title->text(), e_remark->text());
    // A failed change closes the dialog as well, with the rejected result, so modifyTitle() does
    // not take it for a stored one.
    if (!r) {
        Msg::info(r.message(), this);
        reject();
        return false;
    }
    accept();
    return true;
}
