/*
 * Builds a one-row search bar and turns what the operator entered into at most one condition on an
 * SqlFilter. Building connects no signals, so the owner has to route a field change to chooseField
 * and a click to its own search. The order matters for 部门 and 职务: chooseField loads the dictionary
 * items whose data addCondition later reads back.
 */
#include "pickers/StaffSearchLine.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>

StaffSearchLine StaffSearchLine::build(QWidget *parent)
{
    StaffSearchLine line;
    auto &field = line.field;
    auto &value = line.value;
    auto &button = line.button;
    auto &layout = line.layout;
    field = new QComboBox(parent);
    field->addItems({QStringLiteral("姓名"), QStringLiteral("档案编号"), QStringLiteral("身份证号"), QStringLiteral("部门"),
                     QStringLiteral("职务")});
    // With no field selected, addCondition sees an empty field name, which matches neither branch,
    // so a typed value alone filters nothing.
    field->setCurrentIndex(-1);
    value = new QComboBox(parent);
    value->setEditable(true);
    value->setMinimumWidth(140);
    button = new QPushButton(QStringLiteral("查找"), parent);
    // Keeps Enter in a dialog from pressing this button merely because it has the focus or comes
    // first.
    button->setAutoDefault(false);
    layout = new QHBoxLayout;
    layout->addWidget(new QLabel(QStringLiteral("按"), parent));
    layout->addWidget(field);
    layout->addWidget(value);
    layout->addWidget(button);
    layout->addStretch();
    return line;
}

void StaffSearchLine::chooseField(int index)
{
    field->setCurrentIndex(index);
    value->clear();
    value->setEditText(QString());
    const QString f = field->itemText(index);
    if (f == QStringLiteral("部门"))
        Combos::fillFromDictionary(value, QStringLiteral("dept"));
    else if (f == QStringLiteral("职务"))
        Combos::fillFromDictionary(value, QStringLiteral("pos"));
    // Filling an empty combo can make its first item current; without this reset the first
    // department would be searched before anyone chose it.
    value->setCurrentIndex(-1);
    value->setEditText(QString());
}

void StaffSearchLine::addCondition(SqlFilter &filter) const
{
    const QString f = field->currentIndex() >= 0 ? field->currentText() : QString();
    const QString v = Text::trim(value->currentText());
    static const QHash<QString, QString> texts{{QStringLiteral("姓名"), QStringLiteral("name")},
                                               {QStringLiteral("档案编号"), QStringLiteral("file_no")},
                                               {QStringLiteral("身份证号"), QStringLiteral("id_no")}};
    if (v.isEmpty())
        return; // an empty value matches every row
    if (texts.contains(f)) {
        filter.addContains(texts.value(f), v);
    } else if (f == QStringLiteral("部门") || f == QStringLiteral("职务")) {
        // Only a complete name counts: typing 财务 when the list holds 财务部 gives -1 and no
        // condition. A match filters on the item's data, not on its text.
        const int i = value->findText(v, Qt::MatchExactly);
        if (i >= 0)
            filter.addEquals(f == QStringLiteral("部门") ? QStringLiteral("dept") : QStringLiteral("pos"), value->itemData(i));
    }
}
