/*
 * Builds the log viewer's statements from one shared column list, so the same grid columns fit
 * both, and supplies the pick list of accounts.
 */
#include "OperatorLog.h"
#include "ui/SearchPanel.h"

namespace OperatorLog {

namespace {
// The trailing space matters: ofDay appends its where clause directly.
const QString kSelect = QStringLiteral("select input_name,input_id,op_menu,content,input_date from sys_op_log ");
}

// The upper bound is exclusive: for 2024-03-05 it is the following day, so entries at any time on
// the 5th are included.
Statement ofDay(const QDate &day)
{
    // In the order the rows were written, as the log always listed them.
    return {kSelect + QStringLiteral("where input_date>=:today and input_date<:tomorrow order by id"),
            {{QStringLiteral(":today"), day.toString(QStringLiteral("yyyy-MM-dd"))},
             {QStringLiteral(":tomorrow"), SqlFilter::dayAfter(day)}}};
}

Statement search(const QString &operatorName, const std::optional<QPair<QDate, QDate>> &period)
{
    SqlFilter f(kSelect);
    if (!operatorName.isEmpty())
        f.addEquals(QStringLiteral("input_name"), operatorName);
    if (period)
        f.addDateRange(QStringLiteral("input_date"), period->first, period->second);
    return {f.sql() + QStringLiteral(" order by id"), f.params()};
}

PickList accounts() { return pickListFromQuery(QStringLiteral("select id,op_code from dict_op ")); }

}
