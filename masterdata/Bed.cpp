/*
 * Lists beds with their room and building, and lets the operator search, add, change and delete
 * them. Tree clicks, the search fields and refresh() each build a statement on baseStatement() and
 * give it to the grid. The grid's selection is kept in cur_bed_id, which openDialog() passes to
 * the entry dialog. fillChoices() rebuilds the tree and the search lists at the start and whenever
 * the data bus reports a change to beds, rooms or buildings. Tquery_bed is the same window with
 * its editing tools disabled.
 */
#include "Bed.h"
#include "codes/ReadRules.h"
#include "AddBed.h"
#include "BuildingStore.h"
#include "LayoutCommon.h"
#include "ui/Combos.h"
#include "shell/WindowRegistry.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Building nodes carry IdRole and floor nodes FloorRole; treeClicked() tells the two apart by
// whether the node has a parent.
enum NodeRole { IdRole = Qt::UserRole, FloorRole };

// Refills a search list, keeping the choice when its item is still there.
void refill(QComboBox *box, const QString &sql)
{
    // Read before the refill, which replaces the items the choice belongs to.
    const qint64 chosen = Combos::chosenId(box);
    Combos::fillFromQuery(box, sql);
    // Putting the old choice back is not a new choice, so the box stays silent.
    const QSignalBlocker block(box);
    Combos::selectId(box, chosen > 0 ? QVariant(chosen) : QVariant());
}
}

// These texts are stored and compared as they stand: "空闲" colours a row, "使用" locks the room in
// the entry dialog, and "使用" or "试住" lets viewRecord() open the resident. A changed wording must
// change in those places too.
const QStringList &TFbed::bedStates()
{
    static const QStringList s = {QStringLiteral("空闲"), QStringLiteral("试住"), QStringLiteral("预约"),
                                  QStringLiteral("使用"), QStringLiteral("请假")};
    return s;
}

const QStringList &TFbed::bedTypes()
{
    static const QStringList s = {QStringLiteral("单人床"), QStringLiteral("双人床"), QStringLiteral("三人床")};
    return s;
}

// The search conditions name columns of this view, so v_bed must keep bed_id, room_id, zone_id,
// floor_cnt, bed_type and state.
const QString &TFbed::baseStatement()
{
    static const QString s = QStringLiteral("select * from v_bed");
    return s;
}

TFbed::TFbed(QWidget *parent) : TListWindow(parent)
{
    setWindowTitle(QStringLiteral("床位管理"));
    addStandardTools();
    // The grid's popup menu offers only adding, changing and deleting a bed.
    gridMenu()->removeAction(toolAction(ListTool::Refresh));
    addStatusPanel(QStringLiteral("右键点击操作"));

    auto *treeBox = new QGroupBox(QStringLiteral("楼宇/楼层"), this);
    auto *tl = new QVBoxLayout(treeBox);
    tv_zone = new QTreeWidget(treeBox);
    tv_zone->setHeaderHidden(true);
    tl->addWidget(tv_zone);
    treeBox->setFixedWidth(170);
    setSidePanel(treeBox);
    setGridCaption(QStringLiteral("床位信息"));

    auto *searchBox = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *g = new QGridLayout(searchBox);
    cb_bed = new QComboBox(searchBox);
    cb_room = new QComboBox(searchBox);
    cb_bedtype = new QComboBox(searchBox);
    cb_bedtype->setEditable(true);
    cb_bedtype->addItems(bedTypes());
    cb_zone = new QComboBox(searchBox);
    e_floor = new QLineEdit(searchBox);
    NumberKeys::install(e_floor);
    cb_state = new QComboBox(searchBox);
    cb_state->setEditable(true);
    cb_state->addItems(bedStates());
    // Adding items to an empty combo selects the first one. Left so, the first search would
    // silently ask for "单人床" and "空闲".
    for (QComboBox *b : {cb_bedtype, cb_state})
        b->setEditText(QString());
    for (QComboBox *b : {cb_bed, cb_room, cb_bedtype, cb_zone, cb_state}) {
        // Every field is sized by the column it stands in, not by its longest item.
        b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        b->setMinimumContentsLength(6);
        // An editable box has a line edit of its own, so both are filtered and Backspace is caught
        // whichever of them receives it.
        b->installEventFilter(this);
        if (b->lineEdit())
            b->lineEdit()->installEventFilter(this);
    }
    for (QWidget *f : std::initializer_list<QWidget *>{cb_bed, cb_room, cb_bedtype, cb_zone, e_floor, cb_state}) {
        f->setMinimumWidth(110);
        f->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    sb_query = new QPushButton(QStringLiteral("查询"), searchBox);
    Layout::putLabelled(g, 0, 0, QStringLiteral("床位编号"), cb_bed);
    Layout::putLabelled(g, 0, 1, QStringLiteral("房间编号"), cb_room);
    Layout::putLabelled(g, 0, 2, QStringLiteral("床位类型"), cb_bedtype);
    Layout::putLabelled(g, 1, 0, QStringLiteral("楼宇名称"), cb_zone);
    Layout::putLabelled(g, 1, 1, QStringLiteral("所在楼层"), e_floor);
    Layout::putLabelled(g, 1, 2, QStringLiteral("当前状态"), cb_state);
    // The button stands to the right of the three label and field pairs and spans both rows.
    g->addWidget(sb_query, 0, 6, 2, 1);
    // The three field columns share the width equally.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    searchLayout()->addWidget(searchBox, 1);

    QList<ListColumn> cols;
    cols << listColumn("bed_id", u"ID", 40);
    // Hidden but needed: selection, deletion and viewRecord() read the bed's id from this column.
    cols.last().visible = false;
    cols << listColumn("bed_code", u"床位编号", 90);
    // The caption stands under this column and the count it belongs to under the next.
    cols.last().footer = {FooterKind::Text, QStringLiteral("合计数量")};
    cols << listColumn("room_code", u"房间编号", 80);
    cols.last().footer = {FooterKind::Count, {}};
    cols << listColumn("zone_name", u"楼宇名称", 100) << listColumn("bed_type", u"床位类型", 80)
         << listColumn("fdirection", u"朝向", 60) << listColumn("floor_cnt", u"所在楼层", 70);
    cols << listColumn("price", u"购置价", 80);
    cols.last().align = Qt::AlignRight | Qt::AlignVCenter;
    cols << listColumn("state", u"当前状态", 70) << listColumn("remark", u"备注", 160);
    grid()->setColumns(cols);
    // Free beds stand out; the others keep the grid's colour.
    grid()->setRowColourRule([g = grid()](int row) -> std::optional<QColor> {
        // The value is in BBGGRR order: 0x00FFFF00 has blue and green full and red zero, so free
        // beds show cyan, not yellow.
        if (g->value(row, QStringLiteral("state")).toString() == QStringLiteral("空闲"))
            return delphiColor(0x00FFFF00);
        return std::nullopt;
    });
    setExportName(QStringLiteral("床位信息"));

    connect(tv_zone, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { treeClicked(item); });
    connect(sb_query, &QPushButton::clicked, this, &TFbed::query);
    // The chosen bed is the one the grid shows selected, whether by mouse or
    // keys; a reload selects none.
    connect(grid(), &ListGrid::rowChosen, this, [this](int row) {
        // A row below 0 means no selection and gives 0, which modifyRecord() takes as nothing
        // chosen.
        cur_bed_id = row >= 0 ? grid()->value(row, QStringLiteral("bed_id")).toInt() : 0;
    });

    // Beds, rooms and buildings changed elsewhere show here at once.
    // The question names the bed, so the operator sees which one goes.
    setIdField(QStringLiteral("bed_id"));
    setDelete(
        [this](int row) {
            // Trimming drops the joining space when the building or the room is empty.
            const QString where = Text::trim(grid()->value(row, QStringLiteral("zone_name")).toString() + QLatin1Char(' ')
                                             + grid()->value(row, QStringLiteral("room_code")).toString());
            // Both texts go into one arg() call, so a "%2" inside a bed code is not mistaken for
            // the second placeholder.
            return QStringLiteral("确定要删除此记录么?\n床位：%1（%2）")
                .arg(grid()->value(row, QStringLiteral("bed_code")).toString(), where);
        },
        BuildingStore::removeBed);
    watchTable(QStringLiteral("dict_bed"));
    watchTable(QStringLiteral("dict_room"));
    watchTable(QStringLiteral("dict_zone"));
    // The tree and the search lists are not part of the grid, so they need their own refill when
    // one of the three tables changes.
    connect(&DataBus::instance(), &DataBus::tableChanged, this, [this](const QString &t) {
        if (t == QLatin1String("dict_bed") || t == QLatin1String("dict_room") || t == QLatin1String("dict_zone"))
            fillChoices();
    });

    fillChoices();
    grid()->setStatement(baseStatement());
}

void TFbed::fillChoices()
{
    const auto zones = DM.rows(QStringLiteral("select id,[name],floor_cnt from dict_zone"));
    tv_zone->clear();
    for (const QSqlRecord &z : zones) {
        auto *node = new QTreeWidgetItem(tv_zone, {z.value("name").toString()});
        node->setData(0, IdRole, z.value("id").toLongLong());
        // However many floors a row claims, the tree offers at most the most a building has.
        const int floors = BuildingStore::boundedFloors(z.value("floor_cnt"));
        // In dict_zone floor_cnt is a number of floors: 3 gives the nodes 第1层 to 第3层, and 0 leaves
        // the building without children. In v_bed the column of the same name is the floor a bed
        // is on, which the stored n is compared with.
        for (int n = 1; n <= floors; ++n) {
            auto *floor = new QTreeWidgetItem(node, {QStringLiteral("第%1层").arg(n)});
            floor->setData(0, FloorRole, n);
        }
    }
    tv_zone->expandAll();
    refill(cb_zone, QStringLiteral("select id,[name] from dict_zone"));
    refill(cb_bed, QStringLiteral("select id,name from dict_bed "));
    // Room codes repeat across buildings, so each room is named with its building.
    refill(cb_room, QStringLiteral("select a.id,trim(coalesce(b.name,'')||' '||coalesce(a.code,'')) from dict_room a "
                                   "left join dict_zone b on a.zone_id=b.id order by b.name,a.code,a.id"));
}

void TFbed::treeClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    SqlFilter f(baseStatement());
    // Floor numbers repeat in each building, so a floor node filters by its parent's id as well;
    // 第2层 alone would bring the second floors of all buildings. A building node filters by its own
    // id only.
    if (item->parent()) {
        f.addEquals(QStringLiteral("floor_cnt"), item->data(0, FloorRole).toInt());
        f.addEquals(QStringLiteral("zone_id"), item->parent()->data(0, IdRole).toLongLong());
    } else {
        f.addEquals(QStringLiteral("zone_id"), item->data(0, IdRole).toLongLong());
    }
    grid()->setStatement(f.sql(), f.params());
    cb_bed->setFocus();
}

// Builds the statement from the fields that are filled in; an empty field adds no condition. Lists
// that carry ids yield 0 when nothing is chosen, which counts as empty.
void TFbed::query()
{
    SqlFilter f(baseStatement());
    if (const qint64 bed = Combos::chosenId(cb_bed))
        f.addEquals(QStringLiteral("bed_id"), bed);
    if (const qint64 room = Combos::chosenId(cb_room))
        f.addEquals(QStringLiteral("room_id"), room);
    // Type and state are editable, so the text decides, not the chosen item: a value typed by hand
    // is searched for even if the list does not offer it.
    if (!cb_bedtype->currentText().isEmpty())
        f.addEquals(QStringLiteral("bed_type"), cb_bedtype->currentText());
    if (const qint64 zone = Combos::chosenId(cb_zone))
        f.addEquals(QStringLiteral("zone_id"), zone);
    if (!cb_state->currentText().isEmpty())
        f.addEquals(QStringLiteral("state"), cb_state->currentText());
    const QString floor = Text::trim(e_floor->text());
    if (!floor.isEmpty()) {
        // A floor that is no whole number within what a building has (pasted
        // text, a number past the integer range) finds no bed, never another floor.
        bool ok = Text::isAllDigits(floor) && floor.size() <= 9;
        // Nine digits reach at most 999999999, which fits an int, so the conversion cannot
        // overflow. Leading zeros do no harm: "007" searches floor 7.
        const int n = ok ? floor.toInt(&ok) : 0;
        if (ok)
            f.addEquals(QStringLiteral("floor_cnt"), n);
        else
            f.add(QStringLiteral("1=0"));
    }
    grid()->setStatement(f.sql(), f.params());
}

bool TFbed::eventFilter(QObject *o, QEvent *e)
{
    // Backspace in a search list clears its choice.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Backspace) {
        for (QComboBox *b : {cb_bed, cb_room, cb_bedtype, cb_zone, cb_state})
            if (o == b || (b->lineEdit() && o == b->lineEdit())) {
                // Index -1 is what makes chosenId() report no choice in query(); the editable
                // boxes are searched by text, so theirs is emptied as well.
                b->setCurrentIndex(-1);
                if (b->isEditable())
                    b->setEditText(QString());
                // The key ends here, so the box loses its whole entry instead of one character.
                // The floor field is not in this list and keeps the usual Backspace.
                return true;
            }
    }
    return TListWindow::eventFilter(o, e);
}

void TFbed::openDialog(EntryMode mode)
{
    TFadd_bed dlg(this);
    // The chosen id goes along in both modes; start() ignores it when adding.
    dlg.start(mode, cur_bed_id);
    // Connected before exec(), which returns only once the dialog is closed, so the result text
    // appears as soon as a save is reported.
    connect(&dlg, &TEntryDialog::saved, this, [this] { setResult(QStringLiteral("操作成功")); });
    dlg.exec();
}

void TFbed::addRecord()
{
    openDialog(EntryMode::Add);
    // Reloaded even when the dialog was left without saving. The grid then selects no row, so a
    // bed must be chosen again before it can be changed.
    grid()->reload();
}

void TFbed::modifyRecord()
{
    // Without a selection no dialog opens; the status text says why, and the list is still
    // reloaded.
    if (cur_bed_id <= 0)
        setResult(QStringLiteral("没选中要修改的记录"));
    else
        openDialog(EntryMode::Edit);
    grid()->reload();
}

void TFbed::deleteRecord()
{
    // The question and the removal are the two functions given to setDelete() in the constructor.
    TListWindow::deleteRecord();
    // Whatever the answer, the list shows the beds as stored and no bed stays chosen.
    grid()->reload();
    cur_bed_id = 0;
}

// Drops the conditions of the last search or tree click, while the entries in the search fields
// stay and apply again at the next query().
void TFbed::refresh() { grid()->setStatement(baseStatement()); }

// Opens the record of the resident in the row's bed. It does nothing for a row below 0, for a bed
// that is neither "使用" nor "试住", or when no current resident is found.
void TFbed::viewRecord(int row)
{
    if (row < 0)
        return;
    const qint64 bedId = grid()->value(row, QStringLiteral("bed_id")).toLongLong();
    const QString state = grid()->value(row, QStringLiteral("state")).toString();
    if (bedId <= 0 || (state != QStringLiteral("使用") && state != QStringLiteral("试住")))
        return;
    // The condition for current residents is SQL text and goes in through arg(), while the bed id
    // is bound as a value. Ordering by id puts the lowest first, so the same resident comes up
    // each time if several match.
    const QVariant elder = DM.scalar(QStringLiteral("select id from elder_base_info where bed_id=:bedid and %1 order by id").arg(ResidentReads::currentCondition()),
                                     {{":bedid", bedId}});
    if (elder.isValid())
        WindowRegistry::viewRecord(WindowKeys::residentRecord(), elder.toLongLong(), this);
}

// The TFbed constructor has already run, so the tool actions exist and can be disabled here.
// Searching, the tree and viewRecord() stay as they are in TFbed.
Tquery_bed::Tquery_bed(QWidget *parent) : TFbed(parent)
{
    setWindowTitle(QStringLiteral("查询床位资料"));
    // The grid's popup menu offers the same three editing actions, so it is turned off as a whole.
    setGridMenuEnabled(false);
    for (ListTool t : {ListTool::Add, ListTool::Modify, ListTool::Delete})
        toolAction(t)->setEnabled(false);
}
