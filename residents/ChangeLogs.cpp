/*
 * Builds a read-only log window whose columns, menu and search fields depend on the log it was
 * created for. The constructor sets up the grid, then the search panel, and ends by showing the
 * log without a filter. search() collects the fields into one ChangeLogReads::Search and gives the
 * grid a new statement, while clear() only resets the fields. Search boxes that a log does not use
 * stay null, and both slots test for that.
 */
#include "ChangeLogs.h"
#include "MomentColumn.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include "ui/SearchPanel.h"
#include "ui/PopupMenu.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>

namespace {
struct LogLooks
{
    QString caption;
    QString exportStem; // empty: the log has no export
};

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// new log. Until it has a case here, such a log gets an empty caption and no export.
LogLooks looks(ChangeLogReads::Log log)
{
    using L = ChangeLogReads::Log;
    switch (log) {
    case L::Basic:
        return {QStringLiteral("老人基本信息变更记录"), QStringLiteral("老人基本信息变更记录")};
    case L::Health:
        return {QStringLiteral("老人健康档案变更记录"), QStringLiteral("健康变更记录")};
    case L::Manage:
        return {QStringLiteral("老人管理信息变更记录"), QStringLiteral("老人管理信息变更记录")};
    case L::Bed:
        return {QStringLiteral("床位变更记录"), QString()};
    }
    return {};
}

ListColumn hiddenColumn(const char *field)
{
    ListColumn c = listColumn(field, u"", 40);
    c.visible = false;
    return c;
}

// An editable list of one column's values: a choice or any typed text.
void fillPlaces(QComboBox *box, const QString &sql)
{
    box->clear();
    box->setEditable(true);
    for (const QSqlRecord &r : DM.rows(sql))
        box->addItem(r.value(0).toString());
    // A combo box selects its first item by itself when it is filled. Without this reset the first
    // search would filter by a place that nobody chose.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    box->setMinimumWidth(80);
}
} // namespace

TFelder_chg::TFelder_chg(Log log, QWidget *parent) : TListWindow(parent), m_log(log)
{
    const LogLooks l = looks(log);
    setWindowTitle(l.caption);
    QList<ListColumn> cols;
    cols << hiddenColumn("id");
    if (log == Log::Bed) {
        cols << listColumn("elder_code", u"合同编号", 90);
        cols << listColumn("elder_name", u"老人姓名", 80);
        // The footer goes to the column appended last, here elder_name. Moving a column without
        // its footer line puts the total under another one.
        cols.last().footer = {FooterKind::Text, QStringLiteral("合计：")};
        cols << listColumn("oldbedcode", u"原床位号", 70);
        cols.last().footer = {FooterKind::Count, {}};
        cols << listColumn("newbedcode", u"新床位号", 70) << listColumn("oldroom", u"原房间", 60)
             << listColumn("newroom", u"新房间", 60) << listColumn("oldfloor", u"原楼层", 55)
             << listColumn("newfloor", u"新楼层", 55) << listColumn("oldzone", u"原楼宇", 80)
             << listColumn("newzone", u"新楼宇", 80);
    } else {
        // The memo logs take the contract number from elder_con, the bed log from elder_code, so
        // the field names cannot be shared between the branches.
        cols << hiddenColumn("elder_id");
        cols << listColumn("elder_con", u"合同编号", 90);
        cols.last().footer = {FooterKind::Text, QStringLiteral("合计")};
        cols << listColumn("elder_name", u"老人姓名", 80);
        cols.last().footer = {FooterKind::Count, {}};
        cols << listColumn("chg_memo", u"变更记录", 420);
    }
    cols << listColumn("input_id", u"操作员", 80) << listColumn("input_date", u"操作时间", momentColumnWidth(grid()->view()));
    grid()->setColumns(cols);
    // The operator box of the memo logs is filled from the same statement, so the grid and the
    // search field offer the same operators.
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(ChangeLogReads::operatorsStatement()));

    // The memo logs export their grid from its popup menu; the bed log has no export.
    QMenu *menu = gridMenu();
    // actions() returns a copy of the list, so removing entries does not disturb the loop.
    for (QAction *a : menu->actions())
        menu->removeAction(a);
    if (!l.exportStem.isEmpty()) {
        setExportName(l.exportStem);
        addGuardedAction(menu, QStringLiteral("导出"), [this] { exportGrid(); });
    }
    setStatusBarVisible(false);

    // The panel reads m_log to choose its fields; the initialiser list has set it by now.
    buildSearchPanel();
    watchTable(ChangeLogReads::table(log));
    // The window opens on the whole log. The date range in the panel counts only from the first
    // press of the search button.
    const StoreStatement all = ChangeLogReads::all(log);
    grid()->setStatement(all.sql, all.params);
}

void TFelder_chg::buildSearchPanel()
{
    QHBoxLayout *s = searchLayout();
    auto labelled = [s, this](const QString &text, QWidget *w) {
        s->addWidget(new QLabel(text, this));
        s->addWidget(w);
    };
    range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), false, this);
    range->toLabel()->setText(QStringLiteral("至"));
    // The preset list starts empty, which counts as the pickers' range: today.
    range->combo()->setCurrentIndex(-1);
    labelled(QStringLiteral("变更日期"), range);
    e_contract = new QLineEdit(this);
    e_contract->setMaximumWidth(110);
    e_name = new QLineEdit(this);
    e_name->setMaximumWidth(90);
    if (m_log == Log::Bed) {
        cb_zone = new QComboBox(this);
        fillPlaces(cb_zone, QStringLiteral("select name from dict_zone "));
        cb_room = new QComboBox(this);
        fillPlaces(cb_room, QStringLiteral("select code from dict_room "));
        cb_bed = new QComboBox(this);
        fillPlaces(cb_bed, QStringLiteral("select name from dict_bed "));
        labelled(QStringLiteral("楼宇"), cb_zone);
        labelled(QStringLiteral("房间编号"), cb_room);
        labelled(QStringLiteral("床位编号"), cb_bed);
        labelled(QStringLiteral("老人姓名"), e_name);
        labelled(QStringLiteral("合同编号"), e_contract);
    } else {
        cb_op = new QComboBox(this);
        Combos::fillFromQuery(cb_op, ChangeLogReads::operatorsStatement());
        // Starts with no operator chosen, so the first search is not narrowed to the first one in
        // the list.
        cb_op->setCurrentIndex(-1);
        cb_op->setMinimumWidth(90);
        labelled(QStringLiteral("合同编号"), e_contract);
        labelled(QStringLiteral("老人姓名"), e_name);
        labelled(QStringLiteral("操作员"), cb_op);
    }
    bt_find = new QPushButton(QStringLiteral("查找"), this);
    bt_clear = new QPushButton(QStringLiteral("清空"), this);
    bt_close = new QPushButton(QStringLiteral("关闭"), this);
    for (QPushButton *b : {bt_find, bt_clear, bt_close}) {
        // Inside a QDialog push buttons are auto-default, and Enter in a search field would then
        // press one of them.
        b->setAutoDefault(false);
        s->addWidget(b);
    }
    s->addStretch(1);
    connect(bt_find, &QPushButton::clicked, this, &TFelder_chg::search);
    connect(bt_clear, &QPushButton::clicked, this, &TFelder_chg::clear);
    connect(bt_close, &QPushButton::clicked, this, &TListWindow::closePage);
}

void TFelder_chg::search()
{
    // Takes every value from the fields anew, so nothing of an earlier search remains. With the
    // preset list empty, useDates is true and the pickers' from and to apply; with "不限" it is
    // false, although both dates are still copied.
    ChangeLogReads::Search s;
    // An empty preset list is a range like any preset but "不限".
    s.useDates = Text::trim(range->presetText()) != QStringLiteral("不限");
    s.from = range->from();
    s.to = range->to();
    s.contract = Text::trim(e_contract->text());
    s.name = Text::trim(e_name->text());
    if (cb_op)
        s.operatorId = Combos::chosenId(cb_op);
    // The three place boxes are created together, so one test stands for all. Their text is passed
    // as typed, while contract and name are trimmed.
    if (cb_zone) {
        s.zone = cb_zone->currentText();
        s.room = cb_room->currentText();
        s.bed = cb_bed->currentText();
    }
    const StoreStatement st = ChangeLogReads::search(m_log, s);
    grid()->setStatement(st.sql, st.params);
}

void TFelder_chg::clear()
{
    // Sets no statement: the rows stay as they are until the next search.
    e_contract->clear();
    e_name->clear();
    if (cb_op)
        cb_op->setCurrentIndex(-1);
    for (QComboBox *c : {cb_zone, cb_room, cb_bed})
        if (c) {
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
    // Selects "不限" instead of emptying the list as at the start, because an empty preset counts as
    // a date range. A search right after clearing therefore has no date limit.
    range->combo()->setCurrentIndex(range->combo()->findText(QStringLiteral("不限")));
}
