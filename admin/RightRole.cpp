#include "RightRole.h"
#include "AdminShared.h"
#include "ui/EntryDialog.h"
#include "shell/MenuTable.h"
#include "shell/WindowRegistry.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TFright_role::TFright_role(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("角色权限管理"));
    setDialogFrame(this);
    resize(760, 560);

    auto *ops = new QGroupBox(QStringLiteral("操作"), this);
    auto *opsLay = new QHBoxLayout(ops);
    opsLay->addWidget(new QLabel(QStringLiteral("角色名称"), ops));
    rolename = new QLineEdit(ops);
    rolename->setObjectName(QStringLiteral("rolename"));
    opsLay->addWidget(rolename, 1);
    bt_add = new QPushButton(QStringLiteral("添加角色"), ops);
    bt_delete = new QPushButton(QStringLiteral("删除角色"), ops);
    bt_update = new QPushButton(QStringLiteral("更新权限"), ops);
    bt_exit = new QPushButton(QStringLiteral("退出"), ops);
    for (QPushButton *b : {bt_add, bt_delete, bt_update, bt_exit})
        opsLay->addWidget(b);

    q_role = new QTableWidget(0, 3, this);
    q_role->setObjectName(QStringLiteral("q_role"));
    q_role->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("角色名称"), QStringLiteral("allright")});
    Admin::setupGrid(q_role);
    q_role->setColumnHidden(0, true);
    q_role->setColumnHidden(2, true);
    q_role->horizontalHeader()->setStretchLastSection(false);
    q_role->setColumnWidth(1, 200);
    q_role->setFixedWidth(230);
    m_sort = new Admin::TitleSort(q_role, {QString(), QStringLiteral("name"), QString()}, Admin::TitleSort::Marks::Indicator);

    RzCheckTree1 = new QTreeWidget(this);
    RzCheckTree1->setObjectName(QStringLiteral("RzCheckTree1"));
    RzCheckTree1->setHeaderHidden(true);
    buildTree();

    auto *body = new QHBoxLayout;
    body->addWidget(q_role);
    body->addWidget(RzCheckTree1, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(ops);
    lay->addLayout(body, 1);
    Admin::noDefaultButtons(this);

    connect(q_role, &QTableWidget::cellClicked, this, [this](int row, int) { roleClicked(row); });
    connect(m_sort, &Admin::TitleSort::changed, this, &TFright_role::reloadRoles);
    connect(bt_add, &QPushButton::clicked, this, &TFright_role::addRole);
    connect(bt_update, &QPushButton::clicked, this, &TFright_role::updateRights);
    connect(bt_delete, &QPushButton::clicked, this, &TFright_role::deleteRole);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::close);
    WindowRegistry::setInstance(QStringLiteral("Fright_role"), this);
}

void TFright_role::buildTree()
{
    // One node per menu position, in the order of the rights string: each
    // top-level item with its children below it, separators included.
    QTreeWidgetItem *root = nullptr;
    for (const MenuItemDef &item : MenuTable::items()) {
        QTreeWidgetItem *n = nullptr;
        if (item.parentPos == 0 || !root) {
            n = new QTreeWidgetItem(RzCheckTree1, {item.caption});
            n->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            root = n;
        } else {
            n = new QTreeWidgetItem(root, {item.caption});
            n->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        }
        n->setCheckState(0, Qt::Unchecked);
        m_nodes.append(n);
    }
    RzCheckTree1->expandAll();
}

QString TFright_role::rightsFromTree() const
{
    QString s;
    s.reserve(m_nodes.size());
    for (const QTreeWidgetItem *n : m_nodes)
        s += n->checkState(0) == Qt::Unchecked ? QLatin1Char('0') : QLatin1Char('1');
    return s;
}

void TFright_role::loadRights(const QString &rights)
{
    // Every item node is set from the string, unticked when the string does not
    // reach it: ticks of the role shown before never carry over into this one.
    // A top-level node follows its children (ticked, partly ticked or not), so
    // setting it never ticks children the string does not grant.
    for (int i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i]->childCount() == 0)
            m_nodes[i]->setCheckState(0, i < rights.size() && rights.at(i) == QLatin1Char('1') ? Qt::Checked : Qt::Unchecked);
}

int TFright_role::rowOfRole(int id) const
{
    for (int r = 0; r < q_role->rowCount(); ++r)
        if (q_role->item(r, 0) && q_role->item(r, 0)->text().toInt() == id)
            return r;
    return -1;
}

void TFright_role::reloadRoles()
{
    const QList<Admin::Role> roles = Admin::loadRoles(m_sort->orderBy());
    q_role->setRowCount(0);
    q_role->setRowCount(int(roles.size()));
    for (int r = 0; r < roles.size(); ++r) {
        q_role->setItem(r, 0, new QTableWidgetItem(QString::number(roles[r].id)));
        q_role->setItem(r, 1, new QTableWidgetItem(roles[r].name));
        q_role->setItem(r, 2, new QTableWidgetItem(roles[r].allright));
    }
    Admin::shadeEvenRows(q_role);
    const int row = rowOfRole(m_roleId);
    if (row >= 0)
        q_role->selectRow(row);
    else
        q_role->clearSelection();
}

void TFright_role::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    reloadRoles();
}

void TFright_role::roleClicked(int row)
{
    QTableWidgetItem *idItem = q_role->item(row, 0);
    if (!idItem || idItem->text().isEmpty())
        return;
    m_roleId = idItem->text().toInt();
    rolename->setText(q_role->item(row, 1)->text());
    loadRights(q_role->item(row, 2)->text());
}

QString TFright_role::checkedName(int roleId)
{
    const QString name = Text::trim(rolename->text());
    if (name.isEmpty()) {
        Msg::info(QStringLiteral("角色名称不能为空"), this);
        rolename->setFocus();
        return {};
    }
    const QVariant taken = DM.scalar(QStringLiteral("select 1 from dict_role_right where name=:name and id<>:id"),
                                     {{QStringLiteral(":name"), name}, {QStringLiteral(":id"), roleId}});
    if (taken.isValid()) {
        Msg::info(QStringLiteral("角色名称不能重复"), this);
        rolename->clear();
        rolename->setFocus();
        return {};
    }
    return name;
}

void TFright_role::addRole()
{
    const QString rights = rightsFromTree();
    const QString name = checkedName(0);
    if (name.isEmpty())
        return;
    DM.insert(QStringLiteral("insert into dict_role_right(name,allright) values(:name,:allright)"),
              {{QStringLiteral(":name"), name}, {QStringLiteral(":allright"), rights}});
    DataBus::notifyChanged(QStringLiteral("dict_role_right"));
    reloadRoles();
}

void TFright_role::updateRights()
{
    const QString rights = rightsFromTree();
    // Only a role that was chosen and still exists can be updated.
    if (m_roleId == 0) {
        Msg::info(QStringLiteral("请先选择角色"), this);
        return;
    }
    if (!DM.scalar(QStringLiteral("select 1 from dict_role_right where id=:id"), {{QStringLiteral(":id"), m_roleId}}).isValid()) {
        m_roleId = 0;
        Msg::info(QStringLiteral("该角色已不存在，请重新选择"), this);
        reloadRoles();
        return;
    }
    const QString name = checkedName(m_roleId);
    if (name.isEmpty())
        return;
    const int changed = DM.execute(QStringLiteral("update dict_role_right set name=:name,allright=:allright where id=:id"),
                                   {{QStringLiteral(":name"), name},
                                    {QStringLiteral(":allright"), rights},
                                    {QStringLiteral(":id"), m_roleId}});
    if (changed == 0) {
        m_roleId = 0;
        Msg::info(QStringLiteral("该角色已不存在，请重新选择"), this);
    } else {
        DataBus::notifyChanged(QStringLiteral("dict_role_right"));
        Msg::info(QStringLiteral("角色更新成功"), this);
    }
    reloadRoles();
}

void TFright_role::deleteRole()
{
    if (m_roleId == 0) {
        Msg::info(QStringLiteral("请先选择角色"), this);
        return;
    }
    if (DM.scalar(QStringLiteral("select 1 from dict_op where role_id=:id"), {{QStringLiteral(":id"), m_roleId}}).isValid()) {
        Msg::info(QStringLiteral("此角色有用户使用，不能删除"), this);
        return;
    }
    DM.execute(QStringLiteral("delete from dict_role_right where id=:id"), {{QStringLiteral(":id"), m_roleId}});
    // The name edit and the tree keep what they showed; the deleted role is no longer the current one.
    m_roleId = 0;
    DataBus::notifyChanged(QStringLiteral("dict_role_right"));
    reloadRoles();
}
