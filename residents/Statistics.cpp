/*
 * Shows the resident counts as a page of tabs, one grid to a tab, with a toolbar above them. The
 * captions and SQL come from ResidentStatReads::tabs(), while the columns are set here, and the
 * two lists are matched by position. The constructor builds the grids first and then calls load(),
 * which hands each grid its statement; refresh() goes through load() again. An event filter on the
 * tab bar records the clicked index, and printing, preview and export all take their grid and
 * title from it.
 */
#include "Statistics.h"
#include "StatisticsStore.h"
#include "core/Session.h"
#include "ui/GridExport.h"
#include "ui/GridPrinter.h"
#include "ui/ListGrid.h"
#include "ui/PageClose.h"
#include <QAction>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The field has to be spelled like the alias in the tab's SQL, such as statsum or trial.
ListColumn countColumn(const char *field, const char16_t *title)
{
    ListColumn c = listColumn(field, title, 90);
    c.align = Qt::AlignRight | Qt::AlignVCenter;
    c.footer = {FooterKind::Sum, {}};
    return c;
}

ListColumn nameColumn(const char *field, const char16_t *title)
{
    ListColumn c = listColumn(field, title, 120);
    c.footer = {FooterKind::Text, QStringLiteral("统计")};
    return c;
}
} // namespace

TFelder_stat::TFelder_stat(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("老人信息统计"));
    auto *lay = new QVBoxLayout(this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->setMovable(false);
    m_toolBar->addAction(QStringLiteral("刷新"), this, &TFelder_stat::refresh);
    m_toolBar->addAction(QStringLiteral("打印"), this, &TFelder_stat::printTab);
    m_toolBar->addAction(QStringLiteral("预览"), this, &TFelder_stat::previewTab);
    m_toolBar->addAction(QStringLiteral("导出"), this, &TFelder_stat::exportTab);
    m_toolBar->addAction(QStringLiteral("关闭"), this, &TFelder_stat::closePage);
    lay->addWidget(m_toolBar);

    PageControl1 = new QTabWidget(this);
    lay->addWidget(PageControl1, 1);
    // One entry for each tab, in the order of ResidentStatReads::tabs(). A tab added there needs
    // its columns here too, or columns.at(i) runs past the end.
    const QList<QList<ListColumn>> columns = {
        {nameColumn("instatei", u"状态"), countColumn("statsum", u"人数")},
        {nameColumn("care_level", u"护理级别"), countColumn("statsum", u"人数")},
        {nameColumn("zone_name", u"楼宇名称"), countColumn("statsum", u"入住老人数")},
        {nameColumn("zone_name", u"楼宇名称"), countColumn("trial", u"试住老人数"), countColumn("admitted", u"入住老人数"),
         countColumn("moved_out", u"退住老人数"), countColumn("transferred", u"转院老人数"),
         countColumn("deceased", u"死亡老人数")},
    };
    const QList<ResidentStatReads::Tab> tabs = ResidentStatReads::tabs();
    for (int i = 0; i < tabs.size(); ++i) {
        auto *g = new ListGrid(PageControl1);
        g->setColumns(columns.at(i));
        // These grids count; they are not shaded.
        g->setRowColourRule([](int) { return std::optional<QColor>(); });
        grids << g;
        PageControl1->addTab(g, tabs.at(i).caption);
    }
    // Presses on the tabs go to the tab bar, a child widget, so this page sees them only through a
    // filter.
    PageControl1->tabBar()->installEventFilter(this);
    load();
}

QAction *TFelder_stat::action(const QString &caption) const
{
    for (QAction *a : m_toolBar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void TFelder_stat::load()
{
    const QList<ResidentStatReads::Tab> tabs = ResidentStatReads::tabs();
    for (int i = 0; i < tabs.size(); ++i)
        grids.at(i)->setStatement(tabs.at(i).sql);
}

// The press is only observed: the base class result is passed on, so the tab bar still switches
// tabs. Keyboard changes send no mouse press and leave the remembered index alone.
bool TFelder_stat::eventFilter(QObject *o, QEvent *e)
{
    if (o == PageControl1->tabBar() && e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton)
            tabClicked(PageControl1->tabBar()->tabAt(m->position().toPoint()));
    }
    return QWidget::eventFilter(o, e);
}

// The range check keeps the index valid for grids.at() in the print, preview and export slots.
void TFelder_stat::tabClicked(int index)
{
    // A click beside the tabs leaves the tab that was remembered.
    if (index >= 0 && index < grids.size())
        m_remembered = index;
}

void TFelder_stat::refresh()
{
    load();
    PageControl1->setCurrentIndex(0);
}

void TFelder_stat::printTab()
{
    GridPrinter::print(*grids.at(m_remembered), PageControl1->tabText(m_remembered), this);
}

void TFelder_stat::previewTab()
{
    GridPrinter::preview(*grids.at(m_remembered), PageControl1->tabText(m_remembered), this);
}

void TFelder_stat::exportTab()
{
    // The log tells of a file written, not of a dialog cancelled.
    if (GridExport::exportGrid(*grids.at(m_remembered), PageControl1->tabText(m_remembered), this))
        Session::log(QStringLiteral("老人信息统计"), QStringLiteral("导出老人统计信息"));
}

void TFelder_stat::closePage() { closeTabPage(this); }
