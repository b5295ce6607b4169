/*
 * Reads and writes operators and roles while guarding against a change that leaves nobody able to
 * administer. modifyOperator, removeOperator and updateRole share one order of steps: open a
 * Transaction, count administrators, write, ask lockedOut, commit. Returning before the commit
 * undoes the write. administratorCount and isLastAdministrator both judge rights through
 * rightsReachAdministration, so a change to that rule affects them all.
 */
#include "OperatorStore.h"
#include "AdminShared.h"
#include "core/Database.h"
#include "core/Session.h"
#include "shell/MenuTable.h"

namespace OperatorStore {

namespace {
// The rights-string positions (1-based) an administrator needs: both windows
// and the top-level menu above them.
QList<int> administrationPositions()
{
    QList<int> out;
    for (const char16_t *caption : {u"操作员管理", u"角色权限管理"}) {
        const MenuItemDef *it = MenuTable::byCaption(QString::fromUtf16(caption));
        // A caption that the menu table does not hold adds no requirement.
        if (!it)
            continue;
        out << it->pos;
        // The two windows may share a parent, which is listed once: positions 12 and 13 under
        // parent 10 give 12, 10, 13.
        if (it->parentPos > 0 && !out.contains(it->parentPos))
            out << it->parentPos;
    }
    return out;
}

// A change that leaves nobody able to administer is refused, unless there was
// nobody before it either (then the change cannot be what locked everyone out).
// Runs inside the change's transaction, after its write.
bool lockedOut(int before) { return before > 0 && administratorCount() == 0; }
}

QList<Role> roles()
{
    QList<Role> out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,name,allright from dict_role_right ")))
        out.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString()});
    return out;
}

bool rightsReachAdministration(const QString &allright)
{
    // An empty rights string means no restriction, not an absence of rights.
    if (allright.isEmpty())
        return true;
    // Positions count from 1, so position 3 is character 2. For "101", position 3 passes, position
    // 2 fails on '0', and position 4 fails because the string is too short. The length test must
    // come first, as at() requires a valid index.
    for (int pos : administrationPositions())
        if (pos > allright.size() || allright.at(pos - 1) != QLatin1Char('1'))
            return false;
    return true;
}

int administratorCount()
{
    // Roles are few: their rights are judged here, by the rule the login applies.
    int count = 0;
    // The left join keeps active operators whose role row does not exist. Their r.id is null, and
    // the loop counts them as having full rights; an inner join would lose them.
    const QList<QSqlRecord> rows =
        DM.rows(QStringLiteral("select r.id,r.allright from dict_op o left join dict_role_right r on r.id=o.role_id "
                               "where o.state=0"));
    for (const QSqlRecord &r : rows)
        if (r.value(0).isNull() || rightsReachAdministration(r.value(1).toString()))
            ++count;
    return count;
}

bool isLastAdministrator(int id)
{
    // With none or several administrators, nobody is the last one. With exactly one, it is enough
    // to test below whether this operator qualifies.
    if (administratorCount() != 1)
        return false;
    const QList<QSqlRecord> rows =
        DM.rows(QStringLiteral("select o.state,r.id,r.allright from dict_op o left join dict_role_right r on r.id=o.role_id "
                               "where o.id=:id"),
                {{QStringLiteral(":id"), id}});
    // Applies the same conditions as administratorCount: state 0, and either no role row or
    // sufficient rights. An unknown id gives no row and so false.
    return !rows.isEmpty() && rows[0].value(0).toInt() == 0
        && (rows[0].value(1).isNull() || rightsReachAdministration(rows[0].value(2).toString()));
}

bool accountTaken(const QString &account, int exceptId)
{
    // The row with exceptId is left out, so an operator being edited does not clash with its own
    // account. A match yields the value 1; no match yields an invalid QVariant.
    return DM.scalar(QStringLiteral("select 1 from dict_op where op_code=:code and id<>:id"),
                     {{QStringLiteral(":code"), account}, {QStringLiteral(":id"), exceptId}})
        .isValid();
}

// No lockedOut test is needed, since inserting an operator cannot lower the number of
// administrators.
StoreResult addOperator(const OperatorValues &v, const QString &passwordDigest)
{
    Transaction tx;
    const qint64 id = DM.insert(QStringLiteral("insert into dict_op(op_code,role_id,passwd,name,state,remark) "
                                               "values(:op_code,:role_id,:passwd,:name,:state,:remark)"),
                                {{QStringLiteral(":op_code"), v.account},
                                 {QStringLiteral(":role_id"), v.roleId},
                                 {QStringLiteral(":passwd"), passwordDigest},
                                 {QStringLiteral(":name"), v.name},
                                 {QStringLiteral(":state"), v.state.value_or(0)},
                                 {QStringLiteral(":remark"), v.remark}});
    tx.commit();
    return StoreResult::done(id);
}

StoreResult modifyOperator(int id, const OperatorValues &v)
{
    // Only a given, non-zero state is refused here; operators may still change their own other
    // values.
    if (v.state && *v.state != 0 && Session::opId() == id)
        return StoreResult::refused(QStringLiteral("不能停用当前登录的操作员"), QStringLiteral("state"));
    Transaction tx;
    // Must be counted before the update, because lockedOut needs it to tell whether this change
    // caused the loss.
    const int before = administratorCount();
    SqlParams params = {{QStringLiteral(":op_code"), v.account},
                        {QStringLiteral(":role_id"), v.roleId},
                        {QStringLiteral(":name"), v.name},
                        {QStringLiteral(":remark"), v.remark},
                        {QStringLiteral(":id"), id}};
    QString setState;
    // The SQL fragment and its parameter are added together. Without a state, %1 becomes empty and
    // the statement has no :state to bind; with one, the fragment's trailing comma separates it
    // from remark.
    if (v.state) {
        setState = QStringLiteral("state=:state,");
        params.append({QStringLiteral(":state"), *v.state});
    }
    const int changed = DM.execute(QStringLiteral("update dict_op set op_code=:op_code,role_id=:role_id,[name]=:name,%1"
                                                  "remark=:remark where id=:id")
                                       .arg(setState),
                                   params);
    if (changed == 0)
        return StoreResult::gone();
    // The count is taken after the update and before the commit, so it includes the new values.
    // Moving the sole administrator to a role without the rights gives 1 before and 0 now, which
    // is refused; 0 before and 0 now passes.
    if (lockedOut(before))
        return StoreResult::refused(Admin::lastAdministratorMessage()); // rolled back on the way out
    tx.commit();
    return StoreResult::done(id);
}

StoreResult removeOperator(int id)
{
    // Tested before the transaction opens, as it needs nothing from the database.
    if (Session::opId() == id)
        return StoreResult::refused(QStringLiteral("不能删除当前登录的操作员"));
    Transaction tx;
    const int before = administratorCount();
    if (DM.execute(QStringLiteral("delete from dict_op where id=:id"), {{QStringLiteral(":id"), id}}) == 0)
        return StoreResult::gone();
    // Deleting one of two administrators leaves one and goes through; deleting the only one is
    // refused and the row stays.
    if (lockedOut(before))
        return StoreResult::refused(Admin::lastAdministratorMessage());
    tx.commit();
    return StoreResult::done(id);
}

bool roleNameTaken(const QString &name, int exceptId)
{
    return DM.scalar(QStringLiteral("select 1 from dict_role_right where name=:name and id<>:id"),
                     {{QStringLiteral(":name"), name}, {QStringLiteral(":id"), exceptId}})
        .isValid();
}

bool roleInUse(int roleId)
{
    // The state is not looked at, so a disabled operator also keeps its role in use.
    return DM.scalar(QStringLiteral("select 1 from dict_op where role_id=:id"), {{QStringLiteral(":id"), roleId}}).isValid();
}

StoreResult addRole(const QString &name, const QString &allright)
{
    Transaction tx;
    const qint64 id = DM.insert(QStringLiteral("insert into dict_role_right(name,allright) values(:name,:allright)"),
                                {{QStringLiteral(":name"), name}, {QStringLiteral(":allright"), allright}});
    tx.commit();
    return StoreResult::done(id);
}

StoreResult updateRole(int roleId, const QString &name, const QString &allright)
{
    Transaction tx;
    // One role can serve many operators, so new rights may change the count by more than one;
    // counting everybody again covers that.
    const int before = administratorCount();
    const int changed = DM.execute(QStringLiteral("update dict_role_right set name=:name,allright=:allright where id=:id"),
                                   {{QStringLiteral(":name"), name},
                                    {QStringLiteral(":allright"), allright},
                                    {QStringLiteral(":id"), roleId}});
    if (changed == 0)
        return StoreResult::gone();
    if (lockedOut(before))
        return StoreResult::refused(Admin::lastAdministratorMessage());
    tx.commit();
    return StoreResult::done(roleId);
}

StoreResult removeRole(int roleId)
{
    Transaction tx;
    // Must come before the delete: an operator left with a role id but no role row would count as
    // having full rights. As only unused roles are deleted, no administrator check follows.
    if (roleInUse(roleId))
        return StoreResult::refused(QStringLiteral("此角色有用户使用，不能删除"));
    if (DM.execute(QStringLiteral("delete from dict_role_right where id=:id"), {{QStringLiteral(":id"), roleId}}) == 0)
        return StoreResult::gone();
    tx.commit();
    return StoreResult::done(roleId);
}

bool passwordIs(const QString &account, const QString &digest)
{
    // Account and digest are matched in one query, so an unknown account and a wrong password both
    // give false.
    return DM.scalar(QStringLiteral("select 1 from dict_op where op_code=:username and passwd=:passwd"),
                     {{QStringLiteral(":username"), account}, {QStringLiteral(":passwd"), digest}})
        .isValid();
}

StoreResult changePassword(const QString &account, const QString &oldDigest, const QString &newDigest)
{
    Transaction tx;
    // Having the old digest in the where clause makes check and change one step. If the password
    // was changed in the meantime, no row matches and the result is gone.
    const int changed = DM.execute(QStringLiteral("update dict_op set passwd=:newwd where op_code=:username and passwd=:oldwd "),
                                   {{QStringLiteral(":newwd"), newDigest},
                                    {QStringLiteral(":username"), account},
                                    {QStringLiteral(":oldwd"), oldDigest}});
    if (changed == 0)
        return StoreResult::gone();
    tx.commit();
    // The row is found by account, so there is no id to return.
    return StoreResult::done();
}

} // namespace OperatorStore
