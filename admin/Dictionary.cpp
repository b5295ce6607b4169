/*
 * Shows the dictionary categories on the left and the chosen one's items in a grid, where they can
 * be added, edited, deleted and reordered. Selecting a category leads to chooseCategory, which
 * sets m_catId and m_catCode; the item query and the item dialog depend on them. Writes go through
 * DictionaryStore, and the tableChanged signal for dict_comm brings control back to reloadItems,
 * which keeps the selection steady.
 */
#include "Dictionary.h"
#include "AdminShared.h"
#include "ui/EntryDialog.h"
#include "CatName.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "DictionaryStore.h"
#include "ui/ListGrid.h"
#include "core/Messages.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

TFdictionary::TFdictionary(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("数据字典维护"));
    setDialogFrame(this);

    Lv_cat = new QTreeWidget(this);
    Lv_cat->setObjectName(QStringLiteral("Lv_cat"));
    Lv_cat->setHeaderLabels({QStringLiteral("        分类")});
    Lv_cat->setRootIsDecorated(false);
    Lv_cat->setFixedWidth(160);

    sg_list = new ListGrid(this);
    sg_list->setObjectName(QStringLiteral("sg_list"));
    // The items show in their list order: no title sorts. Each move cell shows its own action.
    ListColumn id = listColumn("id", u"id", 40, false);
    // Hidden but still needed: currentItemId, rowOfItem and cellClicked read the item's id from
    // this column.
    id.visible = false;
    ListColumn up = listColumn("up", u"上移", 48, false);
    up.align = Qt::AlignCenter;
    ListColumn down = listColumn("down", u"下移", 48, false);
    down.align = Qt::AlignCenter;
    // The order must match enum Column, because cellClicked compares the clicked index with ColUp
    // (3) and ColDown (4).
    sg_list->setColumns({id, listColumn("name", u"名称", 170, false), listColumn("memo", u"备注", 220, false), up, down});

    bt_add = new QPushButton(QStringLiteral("增加"), this);
    bt_delete = new QPushButton(QStringLiteral("删除"), this);
    bt_modify = new QPushButton(QStringLiteral("修改"), this);
    bt_exit = new QPushButton(QStringLiteral("退出"), this);
    PopupMenu1 = Admin::attachGridMenu(sg_list, {bt_add, bt_delete, bt_modify});

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bt_add, bt_delete, bt_modify, bt_exit})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(Lv_cat);
    lay->addWidget(sg_list, 1);
    lay->addLayout(buttons);
    Admin::noDefaultButtons(this);
    // A fixed single border.
    setFixedSize(760, 480);

    // Categories are read once, when the window is built. Each tree item carries its id in
    // UserRole and its code in UserRole + 1, where chooseCategory picks them up.
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,name,code from dict_comm_cat"))) {
        auto *it = new QTreeWidgetItem(Lv_cat, {r.value(1).toString()});
        it->setData(0, Qt::UserRole, r.value(0).toInt());
        it->setData(0, Qt::UserRole + 1, r.value(2).toString());
    }

    // An emptied selection is ignored, so the last category and its items stay in place.
    connect(Lv_cat, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> sel = Lv_cat->selectedItems();
        if (!sel.isEmpty())
            chooseCategory(Lv_cat->indexOfTopLevelItem(sel.first()));
    });
    connect(sg_list->view(), &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { cellClicked(i.row(), i.column()); });
    connect(bt_add, &QPushButton::clicked, this, &TFdictionary::addItem);
    connect(bt_delete, &QPushButton::clicked, this, &TFdictionary::deleteItem);
    connect(bt_modify, &QPushButton::clicked, this, &TFdictionary::modifyItem);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::close);
    // Items changed anywhere (the item dialog included) show here at once.
    connect(&DataBus::instance(), &DataBus::tableChanged, this, [this](const QString &table) {
        if (table == QLatin1String("dict_comm"))
            reloadItems();
    });
}

void TFdictionary::chooseCategory(int listIndex)
{
    // topLevelItem gives null for an index outside the tree, such as -1; the current category is
    // then kept.
    QTreeWidgetItem *it = Lv_cat->topLevelItem(listIndex);
    if (!it)
        return;
    m_catId = it->data(0, Qt::UserRole).toInt();
    m_catCode = it->data(0, Qt::UserRole + 1).toString();
    {
        // A row of the category left behind is never the current item of this one.
        const QSignalBlocker block(sg_list);
        // With no current row, reloadItems finds keep = 0 and keepRow = -1, so the new category
        // opens without a selected item.
        sg_list->setCurrentRow(-1);
    }
    reloadItems();
}

int TFdictionary::currentItemId() const
{
    const int row = sg_list->currentRow();
    return row < 0 ? 0 : sg_list->value(row, QStringLiteral("id")).toInt();
}

int TFdictionary::rowOfItem(int id) const
{
    for (int r = 0; r < sg_list->rowCount(); ++r)
        if (sg_list->value(r, QStringLiteral("id")).toInt() == id)
            return r;
    return -1;
}

void TFdictionary::reloadItems()
{
    // Until a category is chosen m_catId is 0, and a change announced for dict_comm has nothing to
    // refresh.
    if (m_catId == 0)
        return;
    // Both the id and the row must be read before setStatement replaces the rows they refer to.
    const int keep = currentItemId();
    const int keepRow = sg_list->currentRow();
    // Keeps the grid object's own signals quiet while its rows and current row are being replaced.
    const QSignalBlocker block(sg_list);
    // Equal order numbers keep the order the items were made in.
    sg_list->setStatement(QStringLiteral("select id,[name],memo,'上移' as [up],'下移' as [down] "
                                         "from dict_comm where cat_id=:catid order by ordernum,id"),
                          {{QStringLiteral(":catid"), m_catId}});
    // The row that was current stays current, wherever it moved; when it is
    // gone, the row that took its place is the chosen one.
    const int row = rowOfItem(keep);
    // If the last of five rows (row 4) was deleted, four remain and qMin(4, 3) selects row 3, the
    // new last one. An emptied list gives -1, no current row.
    sg_list->setCurrentRow(row >= 0 ? row : qMin(keepRow, sg_list->rowCount() - 1));
}

void TFdictionary::cellClicked(int row, int column)
{
    if (row < 0 || row >= sg_list->rowCount())
        return;
    const int id = sg_list->value(row, QStringLiteral("id")).toInt();
    // A click on a move cell also makes its row current, so the reload after the move follows that
    // item.
    if (sg_list->currentRow() != row)
        sg_list->setCurrentRow(row);
    if (column != ColUp && column != ColDown)
        return;
    // With order numbers 3 and 5, moving the second item up gives 4 and the list looks the same;
    // another click gives 3, and the tie is then settled by the lower id.
    DictionaryStore::moveItem(id, column == ColUp ? -1 : 1);
}

void TFdictionary::addItem()
{
    // A new item needs the category's id and code, so without a category the dialog is not opened.
    if (m_catId == 0) {
        Msg::info(QStringLiteral("请先选择分类"), this);
        return;
    }
    TFcatname dlg(TFcatname::Mode::Add, m_catId, m_catCode);
    // The result of exec is not needed: a saved item reaches the grid through the tableChanged
    // connection.
    dlg.exec();
}

void TFdictionary::modifyItem()
{
    const int id = currentItemId();
    if (id == 0)
        return;
    TFcatname dlg(TFcatname::Mode::Edit, m_catId, m_catCode, id);
    dlg.exec();
}

void TFdictionary::deleteItem()
{
    const int id = currentItemId();
    if (id == 0)
        return;
    if (Msg::ask(QStringLiteral("确定要删除吗?"), this))
        DictionaryStore::removeItem(id);
    // Runs whatever the answer or the store's result, so an item that was already deleted
    // elsewhere also leaves the list.
    reloadItems();
}
