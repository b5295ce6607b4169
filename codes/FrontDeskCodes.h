#pragma once
// The coded values of the front desk and the staff office, with their texts.
// Codes are positions in these lists, as stored.
#include <QStringList>

// "emp_leave.state": an employee's absence or extra hours.
enum class LeaveKind { Leave = 0, Overtime = 1 };

// "rec_reg.purpose": why a consultation came, in this order everywhere.
enum class ConsultPurpose { Enquiry = 0, Viewing = 1, Booking = 2, MovingIn = 3 };

namespace FrontDeskCodes {
const QStringList &leaveKindTexts();      // 请假 加班
const QStringList &consultPurposeTexts(); // 咨询 看房 预定 入住
}
