#pragma once
// The system parameters ("dict_sysparam"): rows added, changed and deleted by
// the parameters window, each together with its operator-log row in one
// transaction, announced when it commits.
#include "core/StoreResult.h"
#include <QString>
#include <optional>

namespace ParameterStore {

struct Parameter
{
    int id = 0;
    QString name; // the key the program reads it by
    QString value;
    QString remark; // shown as "名称"
    QString comment;
    int catId = 0; // 1 built in, 2 added by a user
};

std::optional<Parameter> load(int id);
bool remarkTaken(const QString &remark);

// The upload password row, whose value is never shown in the clear.
bool isSecret(int catId, const QString &name);
// A row whose readers take a whole number (areas, fixed assets, day counts).
bool holdsWholeNumber(int catId, const QString &name);

// Adds a user's row (cat_id 2) under a new key; logs "添加系统参数" with the name as typed.
StoreResult add(const QString &remark, const QString &value, const QString &comment, const QString &typedName);
// Deletes a user's row; logs "删除系统参数" with its remark. Gone when there
// is no user's row of this id (a built-in row is never deleted).
StoreResult remove(int id, const QString &remark);
// Changes value and comment; logs "修改系统参数" with the remark (never the value).
// Gone when the row is not there.
StoreResult modify(int id, const QString &value, const QString &comment, const QString &remark);

} // namespace ParameterStore
