#pragma once
#include <QString>

// The Chinese capital form of an amount typed as decimal text, as a receipt's
// "大写" cell shows it: "1010.5" gives "壹仟零壹拾元伍角整", "0.5" "伍角整",
// "0" or an empty text "整". Leading zeros are the number they precede
// ("0009" gives "玖元整"); decimals past the second are dropped, not rounded.
QString MoneyToCapital(const QString &amount);
