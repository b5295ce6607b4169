#pragma once
#include <QString>

// Adds one row to the operator log "sys_op_log"; the moment comes from the
// table's default. Errors go to the caller like any statement's.
void WriteOpLog(int op_id, const QString &op_name, const QString &op_menu, const QString &content);
