#include "OperatorLog.h"
#include "ui/SearchPanel.h"

namespace OperatorLog {

namespace {
const QString kSelect = QStringLiteral("select input_name,input_id,op_menu,content,input_date from sys_op_log ");
}

Statement ofDay(const QDate &day)
{
    return {kSelect + QStringLiteral("where date(input_date)=:today"),
            {{QStringLiteral(":today"), day.toString(QStringLiteral("yyyy-MM-dd"))}}};
}

Statement search(const QString &operatorName, const std::optional<QPair<QDate, QDate>> &period)
{
    SqlFilter f(kSelect);
    if (!operatorName.isEmpty())
        f.addEquals(QStringLiteral("input_name"), operatorName);
    if (period)
        f.addDateRange(QStringLiteral("input_date"), period->first, period->second);
    return {f.sql(), f.params()};
}

PickList accounts() { return pickListFromQuery(QStringLiteral("select id,op_code from dict_op ")); }

}
