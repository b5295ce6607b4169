#pragma once
// What the money tests share: a logged-in operator, a resident, table
// snapshots and a failure injected at a chosen statement.
#include "GridHands.h"
#include "HomeFixture.h"
#include "accounts/ElderBankStore.h"
#include "core/Clock.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>

namespace at {

// The shared hands, by the names the money tests call them.
using ::clickGridRow;
using ::columnValues;
using ::comboTexts;
using ::whenModal;

using ::FailAt;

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

inline int rowOf(const ListGrid *g, const QString &field, const QVariant &value) { return rowWhere(g, field, value); }

inline int count(const QString &table)
{
    return DM.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

} // namespace at
