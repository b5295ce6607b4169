#pragma once
#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class ListGrid;
class QTreeWidget;
class QTreeWidgetItem;

// "角色权限管理": the roles, and each role's menu rights edited in a check tree
// that mirrors the main menu, one node per position of the rights string.
class TFright_role : public QDialog
{
    Q_OBJECT
public:
    explicit TFright_role(QWidget *parent = nullptr);

    QLineEdit *rolename = nullptr;
    ListGrid *q_role = nullptr; // the role grid: id (hidden), "角色名称", allright (hidden)
    QTreeWidget *RzCheckTree1 = nullptr;
    QPushButton *bt_add = nullptr;
    QPushButton *bt_delete = nullptr;
    QPushButton *bt_update = nullptr;
    QPushButton *bt_exit = nullptr;

    int currentRoleId() const { return m_roleId; }
    // The node at a 0-based position of the rights string.
    QTreeWidgetItem *node(int index) const { return m_nodes.value(index); }
    int nodeCount() const { return int(m_nodes.size()); }
    // "1" for each checked or partly checked node, "0" for the others.
    QString rightsFromTree() const;
    // Clears the tree, then checks the node of each "1" of the string.
    void loadRights(const QString &rights);
    // The grid row of a role, -1 when it is not listed.
    int rowOfRole(int id) const;

public slots:
    void roleClicked(int row);
    void addRole();
    void updateRights();
    void deleteRole();
    void reloadRoles();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void buildTree();
    // The typed name, trimmed, when it is usable for the role (0 for a new one);
    // otherwise the refusal is shown and an empty text returned.
    QString checkedName(int roleId);

    // Chooses the current role's row again after a reload, without loading it into the tree.
    void chooseCurrentRole();
    QList<QTreeWidgetItem *> m_nodes;
    int m_roleId = 0;
};
