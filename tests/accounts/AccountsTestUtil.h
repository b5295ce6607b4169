#pragma once
// What the money tests share: a logged-in operator, a resident, table
// snapshots and a failure injected at a chosen statement.
#include "ResidentTestUtil.h"
#include "accounts/ElderBankStore.h"

namespace at {

// Makes the first statement that contains `needle` fail (once armed).
struct FailAt
{
    explicit FailAt(const QString &needle)
    {
        DM.setStatementHook([needle](const QString &sql) {
            if (sql.contains(needle, Qt::CaseInsensitive))
                throw DbError(QStringLiteral("injected failure"));
        });
    }
    ~FailAt() { DM.setStatementHook({}); }
};

// Every table a money save may touch.
inline QStringList moneyTables()
{
    return {QStringLiteral("elder_bank"), QStringLiteral("sys_op_log"), QStringLiteral("elder_handin_fee"),
            QStringLiteral("elder_handin_all"), QStringLiteral("elder_spec_service")};
}

inline qint64 addRelative(qint64 elder, const QString &name, const QString &relation)
{
    return DM.insert("insert into elder_relation(elder_id,name,relation) values(:e,:n,:r)",
                     {{":e", elder}, {":n", name}, {":r", relation}});
}

} // namespace at
