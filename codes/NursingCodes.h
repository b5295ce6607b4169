#pragma once
// The coded values of the nurses' records, with their texts. Codes are
// positions in these lists, as stored.
#include <QString>
#include <QStringList>

// "accident_record.health_memo": what kind of accident it was; -1 when the
// operator chose none.
enum class AccidentType { SuddenIllness = 0, Fracture = 1, Scald = 2, Bruise = 3, Bedsore = 4, Other = 5 };

namespace NursingCodes {
constexpr int NoAccidentType = -1;
const QStringList &accidentTypeTexts(); // 突发病 骨折 烫伤 碰伤 褥疮 其他
// The text of a code; empty for one off the list (a record saved without a type).
QString accidentTypeText(int code);
// The report's reading of a code: any code off the list counts as "其他".
QString accidentTypeReportText(int code);
}
