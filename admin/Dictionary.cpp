#include "Dictionary.h"
#include "AdminShared.h"
#include "ui/EntryDialog.h"
#include "CatName.h"
#include "shell/WindowRegistry.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Messages.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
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

    sg_list = new QTableWidget(0, 5, this);
    sg_list->setObjectName(QStringLiteral("sg_list"));
    sg_list->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("名称"), QStringLiteral("备注"),
                                        QStringLiteral("上移"), QStringLiteral("下移")});
    Admin::setupGrid(sg_list);
    sg_list->setColumnHidden(ColId, true);
    sg_list->setColumnWidth(ColName, 170);
    sg_list->setColumnWidth(ColMemo, 220);
    sg_list->setColumnWidth(ColUp, 48);
    sg_list->setColumnWidth(ColDown, 48);
    sg_list->setContextMenuPolicy(Qt::CustomContextMenu);

    bt_add = new QPushButton(QStringLiteral("增加"), this);
    bt_delete = new QPushButton(QStringLiteral("删除"), this);
    bt_modify = new QPushButton(QStringLiteral("修改"), this);
    bt_exit = new QPushButton(QStringLiteral("退出"), this);
    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("增加")), &QAction::triggered, bt_add, &QPushButton::click);
    connect(PopupMenu1->addAction(QStringLiteral("删除")), &QAction::triggered, bt_delete, &QPushButton::click);
    connect(PopupMenu1->addAction(QStringLiteral("修改")), &QAction::triggered, bt_modify, &QPushButton::click);
    connect(sg_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(sg_list->viewport()->mapToGlobal(p)); });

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

    for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,name,code from dict_comm_cat"))) {
        auto *it = new QTreeWidgetItem(Lv_cat, {r.value(1).toString()});
        it->setData(0, Qt::UserRole, r.value(0).toInt());
        it->setData(0, Qt::UserRole + 1, r.value(2).toString());
    }

    connect(Lv_cat, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> sel = Lv_cat->selectedItems();
        if (!sel.isEmpty())
            chooseCategory(Lv_cat->indexOfTopLevelItem(sel.first()));
    });
    connect(sg_list, &QTableWidget::cellClicked, this, &TFdictionary::cellClicked);
    connect(bt_add, &QPushButton::clicked, this, &TFdictionary::addItem);
    connect(bt_delete, &QPushButton::clicked, this, &TFdictionary::deleteItem);
    connect(bt_modify, &QPushButton::clicked, this, &TFdictionary::modifyItem);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::close);
    // Items changed anywhere (the item dialog included) show here at once.
    connect(&DataBus::instance(), &DataBus::tableChanged, this, [this](const QString &table) {
        if (table == QLatin1String("dict_comm"))
            reloadItems();
    });
    WindowRegistry::setInstance(QStringLiteral("Fdictionary"), this);
}

void TFdictionary::chooseCategory(int listIndex)
{
    QTreeWidgetItem *it = Lv_cat->topLevelItem(listIndex);
    if (!it)
        return;
    m_catId = it->data(0, Qt::UserRole).toInt();
    m_catCode = it->data(0, Qt::UserRole + 1).toString();
    {
        const QSignalBlocker block(sg_list);
        sg_list->setRowCount(0);
    }
    reloadItems();
}

int TFdictionary::currentItemId() const
{
    const int row = sg_list->currentRow();
    if (row < 0 || row >= sg_list->rowCount() || !sg_list->item(row, ColId))
        return 0;
    return sg_list->item(row, ColId)->text().toInt();
}

int TFdictionary::rowOfItem(int id) const
{
    for (int r = 0; r < sg_list->rowCount(); ++r)
        if (sg_list->item(r, ColId)->text().toInt() == id)
            return r;
    return -1;
}

void TFdictionary::reloadItems()
{
    if (m_catId == 0)
        return;
    const int keep = currentItemId();
    // Equal order numbers keep the order the items were made in.
    const QList<QSqlRecord> rows = DM.rows(QStringLiteral("select id,[name],memo,'上移' as [up],'下移' as [down] "
                                                          "from dict_comm where cat_id=:catid order by ordernum,id"),
                                           {{QStringLiteral(":catid"), m_catId}});
    const QSignalBlocker block(sg_list);
    sg_list->setRowCount(0);
    sg_list->setRowCount(int(rows.size()));
    const QColor buttonFace = palette().color(QPalette::Button);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 5; ++c) {
            auto *it = new QTableWidgetItem(rows[r].value(c).toString());
            if (c == ColUp || c == ColDown) {
                // Drawn like a small button: each cell shows its own action.
                it->setTextAlignment(Qt::AlignCenter);
                it->setBackground(buttonFace);
            }
            sg_list->setItem(r, c, it);
        }
    }
    // The row that was current stays current, wherever it moved.
    const int row = rowOfItem(keep);
    if (row >= 0)
        sg_list->setCurrentCell(row, ColName);
    else if (sg_list->rowCount() > 0)
        sg_list->setCurrentCell(0, ColName);
}

void TFdictionary::cellClicked(int row, int column)
{
    if (row < 0 || row >= sg_list->rowCount())
        return;
    const int id = sg_list->item(row, ColId)->text().toInt();
    if (column != ColUp && column != ColDown)
        return;
    // One step of the item's own number; it passes a neighbour only when their numbers cross.
    DM.execute(column == ColUp ? QStringLiteral("update dict_comm set ordernum=ordernum-1 where id=:id")
                               : QStringLiteral("update dict_comm set ordernum=ordernum+1 where id=:id"),
               {{QStringLiteral(":id"), id}});
    sg_list->setCurrentCell(row, ColName);
    DataBus::notifyChanged(QStringLiteral("dict_comm"));
}

void TFdictionary::addItem()
{
    if (m_catId == 0) {
        Msg::info(QStringLiteral("请先选择分类"), this);
        return;
    }
    TFcatname dlg(TFcatname::Mode::Add, m_catId, m_catCode);
    dlg.exec();
}

void TFdictionary::modifyItem()
{
    const int id = currentItemId();
    if (id == 0)
        return;
    const int row = sg_list->currentRow();
    TFcatname dlg(TFcatname::Mode::Edit, m_catId, m_catCode, id);
    dlg.Edit1->setText(sg_list->item(row, ColName)->text());
    dlg.Ememo->setPlainText(sg_list->item(row, ColMemo)->text());
    dlg.exec();
}

void TFdictionary::deleteItem()
{
    const int id = currentItemId();
    if (id == 0)
        return;
    if (Msg::ask(QStringLiteral("确定要删除吗?"), this))
        DM.execute(QStringLiteral("delete from dict_comm where id=:id"), {{QStringLiteral(":id"), id}});
    DataBus::notifyChanged(QStringLiteral("dict_comm"));
}
