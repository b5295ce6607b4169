/*
 * Lists residents whose state is 2 or higher, each with the bed still named in their record. The
 * constructor sets up the search row, columns and watched tables, then loads the unfiltered
 * statement; a search replaces that statement with the same base plus its conditions. The hidden
 * id column carries the resident's key from the query to the double-click.
 */
#include "MovedOutList.h"
#include "LifeLists.h"
#include "core/Text.h"
#include "shell/WindowRegistry.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

QString TFelder_backlist::baseStatement()
{
    // The inner join drops a resident with no matching row in v_bed. update_date serves as the
    // move-out date, both in its column and in the search.
    return QStringLiteral("select a.id,a.contract,a.oldername,a.gender,a.in_date,a.update_date,a.quit_cause,a.quit_memo,"
                          "b.zone_name,b.room_code,b.bed_code from elder_base_info a join v_bed b on a.bed_id=b.bed_id "
                          "where a.instate>=2");
}

TFelder_backlist::TFelder_backlist(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("退住老人列表"));
    addTool(ListTool::Refresh);
    addOutputTools();
    gridMenu()->addAction(toolAction(ListTool::Export));
    gridMenu()->addAction(toolAction(ListTool::Print));
    setExportName(QStringLiteral("退住老人列表"));

    QHBoxLayout *s = searchLayout();
    ComboBox1 = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("本日"), false, this);
    Edit1 = LifeLists::nameField(this);
    btnQuery = LifeLists::searchRow(s, {{QStringLiteral("退住日期"), ComboBox1}, {QStringLiteral("老人姓名"), Edit1}}, this);
    connect(btnQuery, &QPushButton::clicked, this, &TFelder_backlist::search);

    QList<ListColumn> cols;
    cols << listColumn("id", u"ID", 40);
    // cols.last() is the column just appended, so each setting must follow its own column
    // directly.
    cols.last().visible = false;
    cols << listColumn("contract", u"合同号", 90);
    cols.last().footer = {FooterKind::Text, QStringLiteral("合计：")};
    cols << listColumn("oldername", u"老人姓名", 80);
    cols.last().footer = {FooterKind::Count, {}};
    cols << listColumn("gender", u"性别", 45) << listColumn("in_date", u"入住日期", 85)
         << listColumn("zone_name", u"楼宇", 80) << listColumn("room_code", u"房间号", 60)
         << listColumn("bed_code", u"床位号", 75) << listColumn("update_date", u"退住日期", 85)
         << listColumn("quit_cause", u"退住原因", 140) << listColumn("quit_memo", u"备注", 160);
    grid()->setColumns(cols);
    grid()->setPickList(QStringLiteral("gender"), pickListOfPositions({QStringLiteral("男"), QStringLiteral("女")}));
    for (const char *t : {"elder_base_info", "dict_bed", "dict_room", "dict_zone"})
        watchTable(QString::fromLatin1(t));
    // Opened on every former resident, whatever the preset reads; "查询" narrows.
    grid()->setStatement(baseStatement());
}

void TFelder_backlist::search()
{
    // The filter starts from the base each time, so conditions of an earlier search do not pile
    // up. The flag says that the base already has a where.
    SqlFilter f(baseStatement(), SqlFilter::BaseWithWhere);
    LifeLists::addName(f, QStringLiteral("a.oldername"), Edit1);
    f.addDateRange(QStringLiteral("a.update_date"), *ComboBox1);
    grid()->setStatement(f.sql(), f.params());
}

void TFelder_backlist::viewRecord(int row)
{
    // A negative row stands for no record, so nothing opens.
    if (row < 0)
        return;
    if (const qint64 id = grid()->value(row, QStringLiteral("id")).toLongLong(); id > 0)
        WindowRegistry::viewRecord(WindowKeys::settlement(), id, this);
}
