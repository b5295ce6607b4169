#pragma once
// The operators ("dict_op") and their roles ("dict_role_right"): every write
// of the operator, role and password windows, with the rules that keep the
// system administrable. Each write runs in one transaction and announces its
// table when it commits; it answers done, gone (the row was deleted
// elsewhere) or refused with the operator's message.
#include "core/StoreResult.h"
#include <QList>
#include <QString>
#include <optional>

namespace OperatorStore {

struct Role
{
    int id = 0;
    QString name;
    QString allright;
};
// Every role, in the order the engine gives them.
QList<Role> roles();

// What an operator row holds, apart from the password.
struct OperatorValues
{
    QString account;         // op_code
    QString name;
    int roleId = 0;
    std::optional<int> state; // none: a new operator starts active, a changed one keeps its state
    QString remark;
};

// An operator "can administer" when it can log in (state 0) and its role shows
// both "操作员管理" and "角色权限管理" with their top-level menu; a role with no
// row or an empty rights string shows everything.
bool rightsReachAdministration(const QString &allright);
// How many operators can administer now.
int administratorCount();
// This operator is the only one who can administer.
bool isLastAdministrator(int id);

bool accountTaken(const QString &account, int exceptId = 0);
// Adds an operator; passwordDigest is the lower-case MD5Hex of the trimmed password.
StoreResult addOperator(const OperatorValues &values, const QString &passwordDigest);
// Changes account, role, name, remark and (when given) state; never the password.
// Refused when the logged-in operator would disable the own account
// ("不能停用当前登录的操作员", field "state"), or when nobody could administer afterwards.
StoreResult modifyOperator(int id, const OperatorValues &values);
// Refused for the logged-in operator's own account ("不能删除当前登录的操作员")
// and for the last one who can administer.
StoreResult removeOperator(int id);

bool roleNameTaken(const QString &name, int exceptId = 0);
bool roleInUse(int roleId);
StoreResult addRole(const QString &name, const QString &allright);
// Gone when the role no longer exists; refused when the new rights would
// leave nobody who can administer.
StoreResult updateRole(int roleId, const QString &name, const QString &allright);
// Deletes a role that no operator uses: refused while one does
// ("此角色有用户使用，不能删除"), gone when it was not there.
StoreResult removeRole(int roleId);

// The account still exists with this password digest.
bool passwordIs(const QString &account, const QString &digest);
// The logged-in operator's own password: changes the row of this account
// whose password is still oldDigest. Gone when no row matched.
StoreResult changePassword(const QString &account, const QString &oldDigest, const QString &newDigest);

} // namespace OperatorStore
