/*
 * Builds the list window from a toolbar, a body with the grid and a result bar, and routes each
 * standard button to its handler. Buttons and the grid's popup menu share the same QAction
 * objects, which end in runTool() and from there in handlers that a derived window may override.
 * The handlers take the row from the grid and its id from the id column, then hand over to an
 * entry dialog, the store call, the printer or the export. Changes come back through DataBus: a
 * watched table's announcement reloads the grid and sets m_reloaded, which deleteRecord() reads to
 * avoid a second reload.
 */
#include "ListWindow.h"
#include "PageClose.h"
#include "EntryDialog.h"
#include "ResultBar.h"
#include <QGroupBox>
#include "GridPrinter.h"
#include "core/ArdvaleApplication.h"
#include "core/DataBus.h"
#include "core/Messages.h"
#include "ui/GridExport.h"
#include "PopupMenu.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The caption is also the key under which addTool() files the button, so changing one here changes
// what toolButton() and toolCaptions() answer to.
QString defaultCaption(ListTool t)
{
    switch (t) {
    case ListTool::Add: return QStringLiteral("增加");
    case ListTool::Modify: return QStringLiteral("修改");
    case ListTool::Delete: return QStringLiteral("删除");
    case ListTool::Refresh: return QStringLiteral("刷新");
    case ListTool::Print: return QStringLiteral("打印");
    case ListTool::Preview: return QStringLiteral("预览");
    case ListTool::Export: return QStringLiteral("导出");
    case ListTool::Close: return QStringLiteral("关闭");
    }
    return {};
}
}

TListWindow::TListWindow(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->setMovable(false);
    lay->addWidget(m_toolBar);
    // The body is a horizontal row around the m_main column, so a side panel can stand left of
    // both the search panel and the grid.
    m_body = new QWidget(this);
    auto *body = new QHBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_main = new QVBoxLayout;
    m_main->setContentsMargins(0, 0, 0, 0);
    m_main->setSpacing(0);
    body->addLayout(m_main, 1);
    m_grid = new ListGrid(this);
    m_main->addWidget(m_grid, 1);
    lay->addWidget(m_body, 1);
    m_status = new ResultBar(this);
    lay->addWidget(m_status);

    m_menu = new QMenu(this);
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click selects its row first, so the popup acts on the row it was opened on.
        const QModelIndex at = m_grid->view()->indexAt(pos);
        if (at.isValid() && m_grid->currentRow() != at.row())
            m_grid->setCurrentRow(at.row());
        // Tested only after the row is selected, so a right click still moves the current row when
        // the menu is off or empty. The position is relative to the viewport, not to the view with
        // its headers, hence the mapping through viewport().
        if (m_menuEnabled && !m_menu->isEmpty())
            m_menu->popup(m_grid->view()->viewport()->mapToGlobal(pos));
    });
    connect(m_grid, &ListGrid::rowDoubleClicked, this, [this](int row) { viewRecord(row); });
}

// Goes through the other overload for the button and then files the action by tool, which is what
// lets toolAction() and setReadOnly() find it. The menu holds the same action, so disabling it
// greys both places.
QAction *TListWindow::addTool(ListTool tool, const QString &caption)
{
    const QString text = caption.isEmpty() ? defaultCaption(tool) : caption;
    QAction *a = addTool(text, [this, tool] { runTool(tool); });
    m_tools.insert(int(tool), a);
    // The popup menu mirrors the add, modify, delete and refresh buttons by pressing them.
    if (tool == ListTool::Add || tool == ListTool::Modify || tool == ListTool::Delete || tool == ListTool::Refresh)
        m_menu->addAction(a);
    return a;
}

QAction *TListWindow::addTool(const QString &caption, const std::function<void()> &handler)
{
    auto *a = new QAction(caption, this);
    // A failed save or read is shown here, at the slot: an exception must not
    // unwind through Qt's own frames (QAction::activate), which are not made for it.
    guardAction(a, handler);
    m_toolBar->addAction(a);
    if (auto *b = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a))) {
        b->setAutoRaise(true);
        // Filed by caption: a second button with the same caption takes over the lookup, while
        // m_toolOrder lists both.
        m_buttons.insert(caption, b);
    }
    m_toolOrder << caption;
    return a;
}

void TListWindow::addToolDivider()
{
    m_toolBar->addSeparator();
    m_toolOrder << QStringLiteral("|");
}

void TListWindow::addStandardTools(const QString &addCaption)
{
    addTool(ListTool::Add, addCaption);
    addTool(ListTool::Modify);
    addTool(ListTool::Delete);
    addTool(ListTool::Refresh);
    addOutputTools();
}

// A handler of the window's own goes in as a plain captioned button, so toolAction() returns null
// for Print or Export then; toolButton() still finds it by its usual caption. Preview keeps to the
// grid in either case.
void TListWindow::addOutputTools(const std::function<void()> &print, const std::function<void()> &exportList)
{
    addToolDivider();
    if (print)
        addTool(defaultCaption(ListTool::Print), print);
    else
        addTool(ListTool::Print);
    addTool(ListTool::Preview);
    if (exportList)
        addTool(defaultCaption(ListTool::Export), exportList);
    else
        addTool(ListTool::Export);
    addToolDivider();
    addTool(ListTool::Close);
}

QHBoxLayout *TListWindow::searchLayout()
{
    if (!m_searchPanel) {
        m_searchPanel = new QWidget(this);
        auto *l = new QHBoxLayout(m_searchPanel);
        l->setContentsMargins(6, 4, 6, 4);
        // Index 0 puts the panel above the grid even though the grid was laid out first.
        m_main->insertWidget(0, m_searchPanel);
    }
    return static_cast<QHBoxLayout *>(m_searchPanel->layout());
}

void TListWindow::setGridCaption(const QString &caption)
{
    // The grid moves into a captioned frame where it stood.
    if (m_gridGroup) {
        m_gridGroup->setTitle(caption);
        return;
    }
    // The place is read before the grid leaves the layout, as it depends on the search panel: 1
    // when searchLayout() has already run, otherwise 0. The frame is given stretch 1 again because
    // the stretch belonged to the removed layout item.
    const int at = m_main->indexOf(m_grid);
    m_gridGroup = new QGroupBox(caption, this);
    auto *inner = new QVBoxLayout(m_gridGroup);
    inner->setContentsMargins(2, 2, 2, 2);
    m_main->removeWidget(m_grid);
    inner->addWidget(m_grid);
    m_main->insertWidget(at, m_gridGroup, 1);
}

void TListWindow::setSidePanel(QWidget *panel)
{
    static_cast<QHBoxLayout *>(m_body->layout())->insertWidget(0, panel);
}

QLabel *TListWindow::addStatusPanel(const QString &text)
{
    auto *l = new QLabel(text, m_status);
    m_status->addWidget(l);
    return l;
}

void TListWindow::setStatusCaption(const QString &caption) { m_status->setCaption(caption); }
void TListWindow::setStatusBarVisible(bool on) { m_status->setVisible(on); }
void TListWindow::setResult(const QString &text) { m_status->setResult(text); }
QString TListWindow::result() const { return m_status->result(); }
QString TListWindow::statusCaption() const { return m_status->caption(); }
QToolButton *TListWindow::toolButton(const QString &caption) const { return m_buttons.value(caption); }
QStringList TListWindow::toolCaptions() const { return m_toolOrder; }
void TListWindow::setGridMenuEnabled(bool on) { m_menuEnabled = on; }

// An id cell that is null or not a number also gives 0, so callers treat anything not above 0 as
// "no record".
qint64 TListWindow::currentId() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? 0 : m_grid->value(row, m_idField).toLongLong();
}

void TListWindow::setDelete(const RowQuestion &question, const RowStoreCall &remove)
{
    m_deleteQuestion = question;
    m_deleteCall = remove;
}

// The field is read when the question is asked, not when it is set up. The returned function keeps
// this window's pointer and must not outlive it. Both texts go into one arg() call, so a value
// that itself contains "%1" is shown as it is and not filled in again.
TListWindow::RowQuestion TListWindow::namingQuestion(const QString &label, const QString &field) const
{
    return [this, label, field](int row) {
        return QStringLiteral("确定要删除此记录么?\n%1：%2").arg(label, m_grid->value(row, field).toString());
    };
}

void TListWindow::setEntryDialog(const EntryFactory &make) { m_entry = make; }
void TListWindow::setEntryDialog(EntryMode mode, const EntryFactory &make) { m_entryFor.insert(int(mode), make); }

// Only tools already added are disabled, so call it after the toolbar is built; openEntry() and
// deleteRecord() test m_readOnly themselves. Turning it off also turns the popup menu on, whatever
// setGridMenuEnabled() said before.
void TListWindow::setReadOnly(bool on)
{
    m_readOnly = on;
    for (ListTool t : {ListTool::Add, ListTool::Modify, ListTool::Delete})
        if (QAction *a = toolAction(t))
            a->setEnabled(!on);
    setGridMenuEnabled(!on);
}

bool TListWindow::openEntry(EntryMode mode, qint64 id)
{
    // A dialog set for this mode goes before the general one. Testing contains() first keeps
    // operator[] from inserting an empty entry.
    const EntryFactory &make = m_entryFor.contains(int(mode)) ? m_entryFor[int(mode)] : m_entry;
    if (!make || (m_readOnly && mode != EntryMode::View))
        return false;
    // The window is the dialog's parent for display, but the unique_ptr owns it and destroys it on
    // every way out.
    std::unique_ptr<TEntryDialog> dlg = make(this);
    if (!dlg->openRecord(mode, id)) {
        // Deleted since the list was read: say so and show the list as it is.
        Msg::info(StoreResult::goneText(), this);
        m_grid->reload();
        return false;
    }
    return dlg->exec() == QDialog::Accepted;
}

// The result is dropped here and in modifyRecord(): neither reloads after a save, so the new row
// appears through a table named to watchTable().
void TListWindow::addRecord() { openEntry(EntryMode::Add, 0); }

void TListWindow::modifyRecord()
{
    if (const qint64 id = currentId(); id > 0)
        openEntry(EntryMode::Edit, id);
}

void TListWindow::viewRecord(int row)
{
    // Takes precedence over viewing, and modifyRecord() works on the grid's current row, not on
    // the row passed in.
    if (m_modifyOnDoubleClick) {
        modifyRecord();
        return;
    }
    if (row < 0 || !m_viewOnDoubleClick)
        return;
    if (const qint64 id = m_grid->value(row, m_idField).toLongLong(); id > 0)
        openEntry(EntryMode::View, id);
}

void TListWindow::watchTable(const QString &table)
{
    // One connection serves all tables, made with the first; the lambda looks in m_watched when
    // the signal arrives, so tables added later are covered. A second connection would reload the
    // grid twice for one change.
    if (m_watched.isEmpty())
        connect(&DataBus::instance(), &DataBus::tableChanged, this, [this](const QString &t) {
            // Another window's save is not this window's error: a failed reload is shown on its own.
            if (m_watched.contains(t) && m_grid->isOpen()) {
                // Set before the reload is tried, so a reload that fails still counts and
                // deleteRecord() doesn't repeat it.
                m_reloaded = true;
                ArdvaleApplication::guarded([this] { m_grid->reload(); });
            }
        });
    m_watched << table;
}

// The handlers for add, modify, delete, refresh and export are virtual, so a derived window's
// override runs from the button and the menu alike.
void TListWindow::runTool(ListTool tool)
{
    switch (tool) {
    case ListTool::Add: addRecord(); break;
    case ListTool::Modify: modifyRecord(); break;
    case ListTool::Delete: deleteRecord(); break;
    case ListTool::Refresh: refresh(); break;
    case ListTool::Print: printGrid(); break;
    case ListTool::Preview: previewGrid(); break;
    case ListTool::Export: exportGrid(); break;
    case ListTool::Close: closePage(); break;
    }
}

void TListWindow::deleteRecord()
{
    if (m_readOnly || !m_deleteCall)
        return;
    // Row and id are taken before the question is shown, so the record deleted is the one the
    // question named, even if the current row moves meanwhile.
    const int row = m_grid->currentRow();
    const qint64 id = currentId();
    if (row < 0 || id <= 0)
        return;
    const QString question = m_deleteQuestion ? m_deleteQuestion(row) : QStringLiteral("确定要删除此记录么?");
    if (!Msg::ask(question, this))
        return;
    // Cleared right before the store call, since an earlier announcement, such as another window's
    // save, may have left it true and the reload below would then be skipped.
    m_reloaded = false;
    const StoreResult r = m_deleteCall(id);
    if (r) {
        afterDelete(id);
        // Comes after afterDelete(), so this text replaces any result set there.
        setResult(QStringLiteral("删除成功"));
    } else {
        Msg::info(r.message(), this);
    }
    // The announcement of the delete reloaded the list when it watches the
    // table; otherwise (and after a refusal or a row gone) it reloads here.
    if (!m_reloaded)
        m_grid->reload();
}

void TListWindow::refresh() { m_grid->reload(); }

void TListWindow::printGrid() { GridPrinter::print(*m_grid, windowTitle(), this); }
void TListWindow::previewGrid() { GridPrinter::preview(*m_grid, windowTitle(), this); }

void TListWindow::exportGrid()
{
    GridExport::exportGrid(*m_grid, m_exportName.isEmpty() ? windowTitle() : m_exportName, this);
}

namespace {
// One closer for the whole process, shared by all list windows; setting another replaces it.
std::function<void(QWidget *)> g_pageCloser;
}

void TListWindow::setPageCloser(std::function<void(QWidget *)> closer) { g_pageCloser = std::move(closer); }

void TListWindow::closePage()
{
    closeTabPage(this);
}

// Takes any widget, so pages that are not list windows can close the same way. Until a closer is
// set it does nothing.
void closeTabPage(QWidget *page)
{
    if (g_pageCloser)
        g_pageCloser(page);
}

void TListWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // don't reload. The first show does count if the grid is already open by then.
    if (m_reloadOnShow && !e->spontaneous() && m_grid->isOpen())
        m_grid->reload();
}
