/*
 * Lists the leaves with their resident and bed, and starts the work on them from the toolbar, the
 * popup menu and the search row. The constructor and search() both start from baseStatement(), the
 * one bare and the other with conditions added. Adding, editing, viewing and returning run in a
 * modal TFelderleave_add; the last three go through openOnLeave(), which deals with a leave that
 * is gone. A refund is checked against the current row here and then handed to a window of its
 * own.
 */
#include "LeaveList.h"
#include "LifeLists.h"
#include "LeaveEntry.h"
#include "MomentColumn.h"
#include "ResidentLifeStore.h"
#include "codes/LeaveRules.h"
#include "core/Messages.h"
#include "core/Money.h"
#include "core/Text.h"
#include "shell/WindowRegistry.h"
#include "ui/PopupMenu.h"
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

QString TFelder_leave::baseStatement()
{
    // Inner joins: a leave appears only when its resident exists and has a row in v_bed. The text
    // ends without a where clause, and search() builds its filter on it.
    return QStringLiteral("select a.id,a.elder_id,a.leave_flag,a.cause,a.leave_date,a.resum_date,a.remark,a.input_id,"
                          "a.input_date,a.leave_num,b.contract,a.back_flag,a.back_sum,a.back_id,a.back_time,b.oldername,"
                          "c.zone_name,c.floor_cnt,c.room_code from elder_leave a join elder_base_info b on a.elder_id=b.id "
                          "join v_bed c on b.bed_id=c.bed_id");
}

TFelder_leave::TFelder_leave(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("老人请假外出"));
    QAction *add = addTool(ListTool::Add, QStringLiteral("请假"));
    QAction *modify = addTool(ListTool::Modify);
    QAction *remove = addTool(ListTool::Delete);
    QAction *back = addTool(QStringLiteral("销假"), [this] { returnLeave(); });
    QAction *refundTool = addTool(QStringLiteral("退费"), [this] { refund(); });
    refundTool->setToolTip(QStringLiteral("退伙食费"));
    QAction *reload = addTool(ListTool::Refresh);
    addOutputTools();
    setExportName(QStringLiteral("老人请假统计表"));
    // The question is the same for each row, so the lambda ignores the row number.
    setDelete([](int) { return QStringLiteral("确定要删除此记录么?"); }, ResidentLifeStore::removeLeave);

    // The popup menu in its own order.
    QMenu *menu = gridMenu();
    // The entries are taken out and put back because a menu shows its actions in the order they
    // were added.
    for (QAction *a : menu->actions())
        menu->removeAction(a);
    // The toolbar's own actions are reused, so enabling or disabling one affects both places. The
    // refund alone gets a separate action, because its caption in the menu is longer than on the
    // toolbar.
    menu->addAction(add);
    menu->addAction(modify);
    menu->addAction(back);
    addGuardedAction(menu, QStringLiteral("退伙食费"), [this] { refund(); });
    menu->addAction(reload);
    menu->addAction(remove);

    QHBoxLayout *s = searchLayout();
    Edit1 = LifeLists::nameField(this);
    ComboBox1 = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), false, this);
    ComboBox1->toLabel()->setText(QStringLiteral("至"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems(LeaveFlag::texts());
    // No state chosen means no filter on the state; search() adds one only from index 0 on.
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setMinimumWidth(80);
    btnQuery = LifeLists::searchRow(s,
                                    {{QStringLiteral("老人姓名"), Edit1},
                                     {QStringLiteral("请假日期范围"), ComboBox1},
                                     {QStringLiteral("状态"), ComboBox2}},
                                    this);
    connect(btnQuery, &QPushButton::clicked, this, &TFelder_leave::search);

    QList<ListColumn> cols;
    // Appends to cols by reference, so the place of each call decides the place of the column.
    auto hidden = [&](const char *field) {
        cols << listColumn(field, u"", 40);
        cols.last().visible = false;
    };
    hidden("id");
    hidden("elder_id");
    cols << listColumn("contract", u"合同号", 90);
    cols << listColumn("oldername", u"姓名", 75);
    cols.last().footer = {FooterKind::Text, QStringLiteral("合计(人)")};
    cols << listColumn("zone_name", u"楼宇名称", 80);
    cols.last().footer = {FooterKind::Count, {}};
    cols << listColumn("floor_cnt", u"楼层", 45) << listColumn("room_code", u"房间号", 60)
         << listColumn("leave_flag", u"状态", 60) << listColumn("leave_date", u"请假日期", 85)
         << listColumn("resum_date", u"销假日期", 85) << listColumn("leave_num", u"请假天数", 65)
         << listColumn("cause", u"请假原因", 120) << listColumn("remark", u"备注", 120)
         << listColumn("input_id", u"录入操作员", 80) << listColumn("input_date", u"录入日期", momentColumnWidth(grid()->view()))
         << listColumn("back_flag", u"是否退款", 65) << listColumn("back_sum", u"退款金额", 75);
    cols.last().align = Qt::AlignRight | Qt::AlignVCenter;
    // A null amount stays blank instead of being formatted as a sum of money.
    cols.last().format = [](const QVariant &v) { return v.isNull() ? QString() : Money::fromSql(v).toString(); };
    cols << listColumn("back_id", u"退款操作员", 80) << listColumn("back_time", u"退款时间", momentColumnWidth(grid()->view()));
    grid()->setColumns(cols);
    // leave_flag holds a position in LeaveFlag::texts(). The state box is filled from the same
    // list and search() compares its index with the column, so reordering the texts would change
    // what stored rows mean.
    grid()->setPickList(QStringLiteral("leave_flag"), pickListOfPositions(LeaveFlag::texts()));
    grid()->setPickList(QStringLiteral("back_flag"), pickListOfPositions({QStringLiteral("未退"), QStringLiteral("已退")}));
    // Read once and used for both operator columns, the one who entered the leave and the one who
    // refunded it.
    const PickList operators = pickListFromQuery(QStringLiteral("select id,name from dict_op"));
    grid()->setPickList(QStringLiteral("input_id"), operators);
    grid()->setPickList(QStringLiteral("back_id"), operators);
    // Residents still away stand out.
    grid()->setRowColourRule([g = grid()](int row) -> std::optional<QColor> {
        // toInt() turns a null into 0, so null is ruled out before the comparison and a row
        // without a state is never coloured.
        const QVariant f = g->value(row, QStringLiteral("leave_flag"));
        if (!f.isNull() && f.toInt() == LeaveFlag::Away)
            return delphiColor(0x00FFFF00);
        return std::nullopt;
    });
    // A table newly joined into baseStatement() belongs in this list as well, so that its changes
    // are watched too.
    for (const char *t : {"elder_leave", "elder_base_info", "dict_bed", "dict_room", "dict_zone"})
        watchTable(QString::fromLatin1(t));
    grid()->setStatement(baseStatement());
}

QAction *TFelder_leave::menuAction(const QString &caption) const
{
    // Compares the whole caption and returns the first match, or nullptr if there is none. The
    // refund is found under "退伙食费", not under the toolbar's "退费".
    for (QAction *a : gridMenu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void TFelder_leave::search()
{
    // Starts from the bare statement each time, so conditions of earlier searches do not pile up.
    SqlFilter f(baseStatement());
    LifeLists::addName(f, QStringLiteral("b.oldername"), Edit1);
    if (ComboBox2->currentIndex() >= 0)
        f.addEquals(QStringLiteral("a.leave_flag"), ComboBox2->currentIndex());
    f.addDateRange(QStringLiteral("a.leave_date"), *ComboBox1);
    grid()->setStatement(f.sql(), f.params());
}

void TFelder_leave::addRecord()
{
    TFelderleave_add d(this);
    d.openAdd();
    d.exec();
}

void TFelder_leave::openOnLeave(qint64 id, const std::function<bool(TFelderleave_add &)> &open)
{
    // An id of 0 or less means that there is no row to work on, and nothing happens. Otherwise
    // `open` prepares the dialog, which is shown only after it answers true, so an unfilled dialog
    // never appears.
    if (id <= 0)
        return;
    TFelderleave_add d(this);
    // A leave deleted meanwhile is said so, and the list read again.
    if (!open(d)) {
        Msg::info(StoreResult::goneText(), this);
        refresh();
        return;
    }
    d.exec();
}

void TFelder_leave::modifyRecord()
{
    // The id is needed twice: openOnLeave() tests it, and the captured copy tells the dialog which
    // leave to load.
    openOnLeave(currentId(), [id = currentId()](TFelderleave_add &d) { return d.openEdit(id); });
}

void TFelder_leave::viewRecord(int row)
{
    // A negative row becomes id 0, which openOnLeave() ignores.
    const qint64 id = row < 0 ? 0 : grid()->value(row, QStringLiteral("id")).toLongLong();
    openOnLeave(id, [id](TFelderleave_add &d) { return d.openEdit(id, true); });
}

void TFelder_leave::returnLeave()
{
    openOnLeave(currentId(), [id = currentId()](TFelderleave_add &d) { return d.openReturn(id); });
}

void TFelder_leave::refund()
{
    // Works on the row as the grid last read it. A null flag or number of days counts as 0 here,
    // since toInt() gives 0 for null.
    const int row = grid()->currentRow();
    if (row < 0 || currentId() <= 0)
        return;
    // An empty text means that the refund may go on; any other text is the reason shown to the
    // user, and the refund window stays closed.
    const QString no = LeaveRules::refusal(grid()->value(row, QStringLiteral("leave_flag")).toInt(),
                                           grid()->value(row, QStringLiteral("back_flag")).toInt(),
                                           grid()->value(row, QStringLiteral("leave_num")).toInt());
    if (!no.isEmpty()) {
        Msg::info(no, this);
        return;
    }
    // The refund pays into the elder bank, whose window it is.
    WindowRegistry::viewRecord(WindowKeys::leaveRefund(), currentId(), this);
}
