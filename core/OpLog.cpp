/*
 * Writes one operator log row through the shared data module, with the texts bound as parameters
 * so that quotes in them cannot break the statement.
 */
#include "OpLog.h"
#include "Database.h"

void WriteOpLog(int op_id, const QString &op_name, const QString &op_menu, const QString &content)
{
    DM.execute(QStringLiteral("insert into sys_op_log(input_id,input_name,op_menu,content) "
                              "values(:input_id,:input_name,:op_menu,:content)"),
               {{QStringLiteral(":input_id"), op_id},
                {QStringLiteral(":input_name"), op_name},
                {QStringLiteral(":op_menu"), op_menu},
                {QStringLiteral(":content"), content}});
}
