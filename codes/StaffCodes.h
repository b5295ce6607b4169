#pragma once
// The coded values of an employee row ("emp_base_info") and the texts shown
// for them. Codes are positions in these lists, as stored.
#include <QString>
#include <QStringList>

// "state": where an employee stands. Active staff are those not Left; the
// staff pickers offer only them.
enum class StaffState { Regular = 0, Probation = 1, Left = 2 };

// "tend_flag": the kind of work. Medical and nursing staff hand over shifts.
enum class StaffCategory { Administrative = 0, Medical = 1, Nursing = 2, Other = 3 };

namespace StaffCodes {
const QStringList &stateTexts();    // 正式 试用 离职
const QStringList &categoryTexts(); // 行政人员 医护人员 护理人员 其他
const QStringList &genderTexts();   // 男 女
const QStringList &marriageTexts(); // 未婚 已婚 离异 丧偶
// Code -1 (or any code off the list) for "not chosen".
constexpr int NotChosen = -1;
}

// "purpose" of a reception consultation: why the enquirer came. The code is
// the position in the list, in this order wherever it is shown.
namespace ConsultPurpose {
enum Value { Enquiry = 0, Viewing = 1, Booking = 2, Admission = 3 };
const QStringList &texts(); // 咨询 看房 预定 入住
QString text(int purpose);  // empty for a value outside the set
}
