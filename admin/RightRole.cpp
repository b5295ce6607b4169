#include "RightRole.h"
#include "AdminShared.h"
#include "ui/EntryDialog.h"
#include "shell/MenuTable.h"
#include "OperatorStore.h"
#include "ui/ListGrid.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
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

    q_role = new ListGrid(this);
    q_role->setObjectName(QStringLiteral("q_role"));
    ListColumn id = listColumn("id", u"id", 40, false);
    id.visible = false;
    ListColumn rights = listColumn("allright", u"allright", 40, false);
    rights.visible = false;
    q_role->setColumns({id, listColumn("name", u"角色名称", 200), rights});
    q_role->setFixedWidth(230);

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

    // A role chosen by the mouse or the keys shows its name and rights.
    connect(q_role, &ListGrid::rowChosen, this, [this](int row) {
        if (row >= 0)
            roleClicked(row);
        else
            m_roleId = 0; // the name and the tree stay; nothing is chosen to update or delete
    });
    // A title click runs the list again in its new order: the chosen role stays chosen.
    // A click on the chosen row shows it again as stored, dropping unsaved edits.
    connect(q_role, &ListGrid::rowClicked, this, [this](int row) {
        if (q_role->currentRow() == row)
            roleClicked(row);
    });
    connect(q_role, &ListGrid::loaded, this, &TFright_role::chooseCurrentRole);
    connect(bt_add, &QPushButton::clicked, this, &TFright_role::addRole);
    connect(bt_update, &QPushButton::clicked, this, &TFright_role::updateRights);
    connect(bt_delete, &QPushButton::clicked, this, &TFright_role::deleteRole);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::close);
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
        if (q_role->value(r, QStringLiteral("id")).toInt() == id)
            return r;
    return -1;
}

void TFright_role::reloadRoles()
{
    {
        const QSignalBlocker block(q_role);
        q_role->setStatement(QStringLiteral("select id,name,allright from dict_role_right "));
    }
    chooseCurrentRole();
}

void TFright_role::chooseCurrentRole()
{
    const QSignalBlocker block(q_role);
    q_role->setCurrentRow(rowOfRole(m_roleId));
}

void TFright_role::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    reloadRoles();
}

void TFright_role::roleClicked(int row)
{
    const QVariant id = q_role->value(row, QStringLiteral("id"));
    if (id.isNull())
        return;
    m_roleId = id.toInt();
    rolename->setText(q_role->value(row, QStringLiteral("name")).toString());
    loadRights(q_role->value(row, QStringLiteral("allright")).toString());
}

QString TFright_role::checkedName(int roleId)
{
    const QString name = Text::trim(rolename->text());
    if (name.isEmpty()) {
        Msg::info(QStringLiteral("角色名称不能为空"), this);
        rolename->setFocus();
        return {};
    }
    if (OperatorStore::roleNameTaken(name, roleId)) {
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
    OperatorStore::addRole(name, rights);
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
    const QString name = checkedName(m_roleId);
    if (name.isEmpty())
        return;
    const StoreResult r = OperatorStore::updateRole(m_roleId, name, rights);
    if (r.isRefused()) {
        // The tree keeps the ticks, so the operator sees what was refused.
        Msg::info(r.message(), this);
        return;
    }
    if (r) {
        Msg::info(QStringLiteral("角色更新成功"), this);
    } else {
        m_roleId = 0;
        Msg::info(QStringLiteral("该角色已不存在，请重新选择"), this);
    }
    reloadRoles();
}

void TFright_role::deleteRole()
{
    if (m_roleId == 0) {
        Msg::info(QStringLiteral("请先选择角色"), this);
        return;
    }
    if (const StoreResult r = OperatorStore::removeRole(m_roleId); r.isRefused()) {
        Msg::info(r.message(), this);
        return;
    }
    // The name edit and the tree keep what they showed; the deleted role is no longer the current one.
    m_roleId = 0;
    reloadRoles();
}
