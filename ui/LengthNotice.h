#pragma once
// A one-line field holds at most its maximum length (32,767 characters unless
// a window sets less). Text typed or pasted past it is cut by the field; this
// makes the cut visible: the operator is told how much the field kept, so a
// long remark is never stored shortened without anyone knowing.
#include <QString>

namespace LengthNotice {
// Watches every line edit of the application from now on.
void install();
// The message for a field that kept `kept` characters.
QString message(int kept);
}
