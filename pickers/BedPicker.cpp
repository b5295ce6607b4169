/*
 * Searches the beds of v_bed and hands a chosen one to the window that asked for it. Taking a row
 * stores its bed, room and building ids; confirm() finds the stored bed in the grid again, emits
 * bedChosen and closes, while the other two ids serve the popup's resident windows. The search
 * fields only replace the grid's statement. A caller kind of 1 or 2 must be set beforehand, or
 * confirm() hands over nothing.
 */
#include "pickers/BedPicker.h"
#include "codes/ResidentTypes.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "shell/WindowRegistry.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include "ui/WindowPlace.h"
#include "ui/PopupMenu.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>
#include <QVBoxLayout>

// The grid's titles with "▲" or "▼" on the column sorted last.
class ArrowTitles : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // No section has the number -1, so no title carries an arrow before the first sort.
    int column = -1;
    bool ascending = true;
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Row headers, other roles and the remaining columns pass through unchanged; only the
        // title text of the sorted column is extended.
        QVariant v = QIdentityProxyModel::headerData(section, o, role);
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section == column)
            return v.toString() + (ascending ? QStringLiteral("▲") : QStringLiteral("▼"));
        return v;
    }
    // The titles change while the source model does not, so the header has to be told. Without
    // columns, columnCount() - 1 would be -1, and max() keeps the last section at 0.
    void changed() { emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1)); }
};

namespace {
// Expects the id in the first column of the query and the text in the second; further columns,
// such as floor_cnt for the buildings, are ignored.
void fillIds(QComboBox *box, const QString &sql)
{
    box->clear();
    for (const QSqlRecord &r : DM.rows(sql))
        box->addItem(r.value(1).toString(), QVariant::fromValue<qlonglong>(r.value(0).toLongLong()));
    // The first item added becomes current by itself. Without this reset the window would open
    // with a bed, room and building already chosen, and the first search would be narrowed to
    // them.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// The id of the item whose text is typed or chosen; 0 for an empty box, -1
// for a text no item carries.
qint64 idOf(QComboBox *box)
{
    const QString t = Text::trim(box->currentText());
    if (t.isEmpty())
        return 0;
    // The current item is kept if it bears the text in the box. This matters when two rooms share
    // the code 101: the one picked from the list keeps its own id, while a typed 101 that matches
    // no current item takes the first found.
    int i = box->currentIndex();
    if (i < 0 || box->itemText(i) != t)
        i = box->findText(t, Qt::MatchExactly);
    return i < 0 ? -1 : box->itemData(i).toLongLong();
}
} // namespace

QString TFquery_bed::baseStatement() { return QStringLiteral("select * from v_bed"); }

// Qt::Window makes this a window of its own although it has a parent; the parent is still the one
// it is placed over.
TFquery_bed::TFquery_bed(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("床位查询"));
    auto *lay = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *g = new QGridLayout(box);
    // Each box starts blank even when it has items, because a filled box counts as a search
    // condition.
    auto editable = [box](const QStringList &items = {}) {
        auto *c = new QComboBox(box);
        c->setEditable(true);
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        c->setMinimumWidth(110);
        return c;
    };
    cb_bed = editable();
    cb_room = editable();
    cb_bedtype = editable({QStringLiteral("单人床"), QStringLiteral("双人床"), QStringLiteral("三人床")});
    cb_zone = editable();
    e_floor = new QLineEdit(box);
    NumberKeys::install(e_floor);
    cb_state = editable({BedState::free(), BedState::trial(), BedState::reserved(), BedState::used(), BedState::leave()});
    sb_query = new QPushButton(QStringLiteral("查询"), box);
    sb_ok = new QPushButton(QStringLiteral("确定"), box);
    sb_close = new QPushButton(QStringLiteral("关闭"), box);
    sb_refresh = new QPushButton(QStringLiteral("刷新"), box);
    auto put = [g](int r, int c, const QString &label, QWidget *w) {
        // A label and its field take two columns, so c = 2 fills columns 4 and 5, and the buttons
        // follow from column 6.
        g->addWidget(new QLabel(label), r, c * 2);
        g->addWidget(w, r, c * 2 + 1);
    };
    put(0, 0, QStringLiteral("床位编号"), cb_bed);
    put(0, 1, QStringLiteral("房间编号"), cb_room);
    put(0, 2, QStringLiteral("床位类型"), cb_bedtype);
    put(1, 0, QStringLiteral("楼宇名称"), cb_zone);
    put(1, 1, QStringLiteral("所在楼层"), e_floor);
    put(1, 2, QStringLiteral("当前状态"), cb_state);
    g->addWidget(sb_query, 0, 6);
    g->addWidget(sb_ok, 0, 7);
    g->addWidget(sb_close, 1, 6);
    g->addWidget(sb_refresh, 1, 7);
    lay->addWidget(box);

    auto *gridBox = new QGroupBox(QStringLiteral("床位信息"), this);
    auto *gl = new QVBoxLayout(gridBox);
    grid = new ListGrid(gridBox);
    gl->addWidget(grid);
    lay->addWidget(gridBox, 1);

    QList<ListColumn> cols;
    // Hidden but needed: rowClicked() and confirm() read these ids by name from the row.
    for (const char *hidden : {"bed_id", "room_id", "zone_id"}) {
        cols << listColumn(hidden, u"", 40);
        cols.last().visible = false;
    }
    cols << listColumn("bed_code", u"床位编号", 90) << listColumn("room_code", u"房间编号", 80)
         << listColumn("zone_name", u"大厦名称", 100) << listColumn("bed_type", u"床位类型", 80)
         << listColumn("fdirection", u"朝向", 60) << listColumn("floor_cnt", u"所在楼层", 70)
         << listColumn("price", u"购置价", 80) << listColumn("state", u"当前状态", 70)
         << listColumn("remark", u"备注", 160);
    grid->setColumns(cols);
    // Used and trial beds have colours of their own; every other state, an empty one included,
    // gets the last colour.
    grid->setRowColourRule([g = grid](int row) -> std::optional<QColor> {
        const QString s = g->value(row, QStringLiteral("state")).toString();
        if (s == BedState::used())
            return delphiColor(0x008080FF);
        if (s == BedState::trial())
            return delphiColor(0x00FBA900);
        return delphiColor(0x0000A200);
    });
    m_titles = new ArrowTitles(this);
    m_titles->setSourceModel(grid->model());
    // Only the header reads its titles through the proxy. The table keeps the grid's own model,
    // and since the proxy maps one to one, section numbers are the same in both.
    grid->view()->horizontalHeader()->setModel(m_titles);
    connect(grid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) {
        // Column and direction are read from the grid, not worked out from the click, so the arrow
        // follows the sort the grid reports.
        m_titles->column = grid->sortColumn();
        m_titles->ascending = grid->sortAscending();
        m_titles->changed();
        // The arrow in the title is the one sign of the sort: the header draws none of its own.
        grid->view()->horizontalHeader()->setSortIndicatorShown(false);
    });

    popup = new QMenu(this);
    addGuardedAction(popup, QStringLiteral("房间所住老人"), [this] { roomResidents(); });
    addGuardedAction(popup, QStringLiteral("楼宇所住老人"), [this] { zoneResidents(); });
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Right-clicking a row takes it first, so the popup acts on that row. On empty space the
        // popup still opens and works with the ids taken last.
        const QModelIndex i = grid->view()->indexAt(pos);
        if (i.isValid()) {
            grid->setCurrentRow(i.row());
            rowClicked(i.row());
        }
        // The position is relative to the viewport, not to the view with its headers, so it is
        // mapped from there.
        popup->popup(grid->view()->viewport()->mapToGlobal(pos));
    });

    connect(sb_query, &QPushButton::clicked, this, &TFquery_bed::query);
    connect(sb_ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(sb_close, &QPushButton::clicked, this, &QWidget::close);
    connect(sb_refresh, &QPushButton::clicked, this, &TFquery_bed::refresh);
    connect(grid, &ListGrid::rowClicked, this, &TFquery_bed::rowClicked);
    connect(grid, &ListGrid::rowDoubleClicked, this, [this](int row) {
        // confirm() goes by cur_bed_id, so the row has to be taken before it is called.
        rowClicked(row);
        confirm();
    });

    fillIds(cb_zone, QStringLiteral("select id,[name],floor_cnt from dict_zone"));
    fillIds(cb_bed, QStringLiteral("select id,name from dict_bed "));
    fillIds(cb_room, QStringLiteral("select id,code from dict_room "));
    grid->setStatement(baseStatement());
    resize(860, 520);
}

void TFquery_bed::showEvent(QShowEvent *e)
{
    // Over the window that asked for a bed, on the first search field.
    if (!e->spontaneous() && !m_placed) {
        // Placed once only, so a window shown again stays where the operator has moved it.
        m_placed = true;
        placeOver(this, parentWidget());
        cb_bed->setFocus(Qt::OtherFocusReason);
    }
    QWidget::showEvent(e);
}

QString TFquery_bed::columnTitle(int column) const
{
    // Asks the proxy and not the grid, so the arrow is part of the title returned.
    return m_titles->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void TFquery_bed::rowClicked(int row)
{
    // A row outside the grid leaves the ids taken last in force.
    if (row < 0 || row >= grid->rowCount())
        return;
    // The row's own ids: room codes repeat across buildings, so no text is matched.
    cur_bed_id = grid->value(row, QStringLiteral("bed_id")).toLongLong();
    cur_room_id = grid->value(row, QStringLiteral("room_id")).toLongLong();
    cur_zone_id = grid->value(row, QStringLiteral("zone_id")).toLongLong();
}

void TFquery_bed::query()
{
    struct Chosen
    {
        QComboBox *box;
        QString label;
        qint64 id;
    };
    // The order is fixed: the ids are read back below by position as bed, room and building.
    QList<Chosen> lists = {{cb_bed, QStringLiteral("床位编号"), 0},
                           {cb_room, QStringLiteral("房间编号"), 0},
                           {cb_zone, QStringLiteral("楼宇名称"), 0}};
    for (Chosen &c : lists) {
        c.id = idOf(c.box);
        // A negative id means a text that no item carries. The search stops there, since leaving
        // the field out would show beds the operator did not ask for. A blank box gives 0 and
        // passes.
        if (c.id < 0) {
            Msg::info(QStringLiteral("请从列表中选择") + c.label, this);
            c.box->setFocus();
            return;
        }
    }
    const qint64 bed = lists[0].id, room = lists[1].id, zone = lists[2].id;
    const QString type = Text::trim(cb_bedtype->currentText());
    const QString state = Text::trim(cb_state->currentText());
    const QString floorText = Text::trim(e_floor->text());

    // The first filled field decides which further fields count.
    SqlFilter f(baseStatement());
    // A chosen bed is unique, so the other fields are ignored. Without a bed or room, the type 单人床
    // with a building and floor 3 gives three conditions: bed_type, zone_id and floor_cnt = 3.
    if (bed > 0) {
        f.addEquals(QStringLiteral("bed_id"), bed);
    } else if (room > 0) {
        // Building and floor are not looked at here, as a room already settles both; type and
        // state still narrow its beds.
        f.addEquals(QStringLiteral("room_id"), room);
        if (!type.isEmpty())
            f.addEquals(QStringLiteral("bed_type"), type);
        if (!state.isEmpty())
            f.addEquals(QStringLiteral("state"), state);
    } else if (!type.isEmpty()) {
        f.addEquals(QStringLiteral("bed_type"), type);
        if (zone > 0)
            f.addEquals(QStringLiteral("zone_id"), zone);
        if (!floorText.isEmpty())
            f.addEquals(QStringLiteral("floor_cnt"), floorText.toInt());
        if (!state.isEmpty())
            f.addEquals(QStringLiteral("state"), state);
    } else if (zone > 0) {
        // Reached only with bed, room and type blank, so the type needs no test here. The floor is
        // compared as a number, not as text.
        f.addEquals(QStringLiteral("zone_id"), zone);
        if (!floorText.isEmpty())
            f.addEquals(QStringLiteral("floor_cnt"), floorText.toInt());
        if (!state.isEmpty())
            f.addEquals(QStringLiteral("state"), state);
    } else if (!floorText.isEmpty()) {
        f.addEquals(QStringLiteral("floor_cnt"), floorText.toInt());
        if (!state.isEmpty())
            f.addEquals(QStringLiteral("state"), state);
    } else if (!state.isEmpty()) {
        f.addEquals(QStringLiteral("state"), state);
    }
    // With no field filled no condition was added, and the full list is shown. The values travel
    // separately from the statement as parameters.
    grid->setStatement(f.sql(), f.params());
}

// Drops the filter from the grid but leaves the search fields as they were filled.
void TFquery_bed::refresh() { grid->setStatement(baseStatement()); }

bool TFquery_bed::confirm()
{
    // Nothing is handed over without a bed taken or for a caller kind other than 1 and 2; the
    // window then stays open.
    if (cur_bed_id <= 0 || (caller_kind != 1 && caller_kind != 2))
        return false;
    int row = grid->currentRow();
    // The stored bed need not be the current row, for instance after a new search, so the rows are
    // then searched for its id. If the grid no longer shows that bed, row stays -1 and the method
    // gives up.
    if (row < 0 || grid->value(row, QStringLiteral("bed_id")).toLongLong() != cur_bed_id) {
        row = -1;
        for (int r = 0; r < grid->rowCount() && row < 0; ++r)
            if (grid->value(r, QStringLiteral("bed_id")).toLongLong() == cur_bed_id)
                row = r;
    }
    if (row < 0)
        return false;
    BedChoice c;
    c.bedId = cur_bed_id;
    c.zoneName = grid->value(row, QStringLiteral("zone_name")).toString();
    c.floor = grid->value(row, QStringLiteral("floor_cnt")).toString();
    c.roomCode = grid->value(row, QStringLiteral("room_code")).toString();
    c.bedCode = grid->value(row, QStringLiteral("bed_code")).toString();
    c.state = grid->value(row, QStringLiteral("state")).toString();
    // Caller kind 1 may not take an occupied bed. Kind 2 may, and finds the state in the choice it
    // receives.
    if (caller_kind == 1 && BedState::occupied(c.state)) {
        Msg::info(QStringLiteral("已经有人使用"), this);
        return false;
    }
    // Sent before closing, so a directly connected receiver has handled the choice by the time the
    // window closes.
    emit bedChosen(c);
    close();
    return true;
}

void TFquery_bed::roomResidents()
{
    // Without a room id above 0 the menu entry does nothing. The id is that of the row taken last,
    // which need not be in the current search result.
    if (cur_room_id > 0)
        WindowRegistry::viewRecord(WindowKeys::roomResidents(), cur_room_id, this);
}

void TFquery_bed::zoneResidents()
{
    if (cur_zone_id > 0)
        WindowRegistry::viewRecord(WindowKeys::buildingResidents(), cur_zone_id, this);
}
