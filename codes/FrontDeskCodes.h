#pragma once
// The coded values of the staff office's records, with their texts.
// Codes are positions in these lists, as stored.
#include <QStringList>

// "emp_leave.state": an employee's absence or extra hours.
enum class LeaveKind { Leave = 0, Overtime = 1 };

namespace FrontDeskCodes {
const QStringList &leaveKindTexts(); // 请假 加班
}
