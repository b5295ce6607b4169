#pragma once
// Reading the operator log ("sys_op_log") for the log viewer: its statements
// and the accounts shown for operator ids. The rows themselves are written by
// the login and by each store's save (Session::log), never here.
#include "ui/ListGrid.h"
#include <QDate>
#include <optional>

namespace OperatorLog {
struct Statement
{
    QString sql;
    SqlParams params;
};
// The rows of one day.
Statement ofDay(const QDate &day);
// The rows of an operator by name (empty: every operator) within a period
// (none: any time), the days compared as "yyyy-MM-dd" texts.
Statement search(const QString &operatorName, const std::optional<QPair<QDate, QDate>> &period);
// Every operator id with its account, for the "登录名" column.
PickList accounts();
}
