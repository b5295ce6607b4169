#pragma once
// The search line both staff pickers share: "按 [姓名|档案编号|身份证号|部门|职务]
// [value] 查找". Texts are searched as contained; a department or position is
// the chosen dictionary item (a typed text that names none adds no condition).
#include <QString>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QWidget;
class SqlFilter;

struct StaffSearchLine
{
    QComboBox *field = nullptr;
    QComboBox *value = nullptr;
    QPushButton *button = nullptr;
    QHBoxLayout *layout = nullptr;

    // Makes the line's widgets as children of the picker.
    static StaffSearchLine build(QWidget *parent);
    // The field chosen: its value list is the dictionary for 部门 and 职务, else empty.
    void chooseField(int index);
    // The condition of the line, added to the filter (none for an empty value).
    void addCondition(SqlFilter &filter) const;
};
