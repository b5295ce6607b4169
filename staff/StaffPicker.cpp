/*
 * Lets the operator find one employee and hands that row back to the calling dialog. choose() runs
 * the picker modally; selecting a grid row records its id in chosen_staff_id, and confirm() turns
 * the current row into a StaffChoice, emits it and closes. The search rebuilds the grid's
 * statement from the active staff each time. Closing the dialog without confirming returns an
 * empty optional.
 */
#include "StaffPicker.h"
#include "StaffStore.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Maps the dictionary ids of one category to their names, so the grid can show a name while the
// cell keeps the id.
PickList dictionary(const QString &category)
{
    return pickListFromQuery(StaffStore::dictionaryStatement(), {{QStringLiteral(":cat"), category}});
}
}

TFpeople_select::TFpeople_select(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择员工"));
    cb_field = new QComboBox(this);
    cb_field->addItems({QStringLiteral("姓名"), QStringLiteral("档案编号"), QStringLiteral("身份证号"),
                        QStringLiteral("部门"), QStringLiteral("职务")});
    // Starts with no field chosen; search() then adds no condition and lists all active staff.
    cb_field->setCurrentIndex(-1);
    cb_value = new QComboBox(this);
    cb_value->setEditable(true);
    cb_value->setMinimumWidth(140);
    sb_search = new QPushButton(QStringLiteral("查找"), this);
    // Keeps Enter in the dialog from pressing the search button, which Qt would otherwise make a
    // candidate for the default button.
    sb_search->setAutoDefault(false);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("按"), this));
    search->addWidget(cb_field);
    search->addWidget(cb_value);
    search->addWidget(sb_search);
    search->addStretch();

    grid = new ListGrid(this);
    QList<ListColumn> cols;
    cols << listColumn("file_no", u"档案编号", 80) << listColumn("name", u"姓名", 70) << listColumn("gender", u"性别", 40)
         << listColumn("id_no", u"身份证号", 150) << listColumn("dept", u"部门", 80) << listColumn("pos", u"职务", 80)
         << listColumn("entry_date", u"入职日期", 80) << listColumn("state", u"state", 40) << listColumn("id", u"id", 40);
    // Indexes 7 and 8 are state and id by their place in the list above; a column inserted before
    // them shifts both. They are hidden, yet rowChoice() and the selection handler read them.
    cols[7].visible = false;
    cols[8].visible = false;
    grid->setColumns(cols);
    grid->setPickList(QStringLiteral("gender"), {{0, QStringLiteral("男")}, {1, QStringLiteral("女")}});
    grid->setPickList(QStringLiteral("dept"), dictionary(QStringLiteral("dept")));
    grid->setPickList(QStringLiteral("pos"), dictionary(QStringLiteral("pos")));
    PickList states;
    // A state's code is its position in stateTexts(): code 0 shows the first text, code 1 the
    // second.
    for (int i = 0; i < StaffCodes::stateTexts().size(); ++i)
        states.append({i, StaffCodes::stateTexts().at(i)});
    grid->setPickList(QStringLiteral("state"), states);

    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    auto *fields = new QVBoxLayout;
    fields->addLayout(search);
    fields->addWidget(grid, 1);
    layOutWithButtons(this, fields, sb_ok, sb_back);

    // activated fires only for a choice by the operator, so the setCurrentIndex() inside
    // fieldChosen() doesn't call it again.
    connect(cb_field, &QComboBox::activated, this, &TFpeople_select::fieldChosen);
    connect(sb_search, &QPushButton::clicked, this, &TFpeople_select::search);
    connect(sb_ok, &QPushButton::clicked, this, &TFpeople_select::confirm);
    connect(grid, &ListGrid::rowDoubleClicked, this, [this] { confirm(); });
    // The row the operator chose, by mouse or keys; the hand-over reads this same row.
    connect(grid, &ListGrid::currentRowChanged, this, [this] {
        const int row = grid->currentRow();
        chosen_staff_id = row < 0 ? 0 : grid->value(row, QStringLiteral("id")).toLongLong();
    });

    grid->setStatement(StaffStore::activeStaffStatement());
    setDialogFrame(this, QSize(720, 460));
}

void TFpeople_select::fieldChosen(int index)
{
    cb_field->setCurrentIndex(index);
    // Drops the previous field's items, so that no department ids remain when the field becomes
    // the position.
    cb_value->clear();
    const QString field = cb_field->itemText(index);
    if (field == QStringLiteral("部门"))
        Combos::fillFromDictionary(cb_value, QStringLiteral("dept"));
    else if (field == QStringLiteral("职务"))
        Combos::fillFromDictionary(cb_value, QStringLiteral("pos"));
    // Filling an empty combo box makes its first item current. Both resets undo that, so nothing
    // is searched for until a value is picked or typed.
    cb_value->setCurrentIndex(-1);
    cb_value->setEditText(QString());
}

void TFpeople_select::search()
{
    // Begins again from the base statement, so searches don't pile up. BaseWithWhere tells the
    // filter that this statement already has a where clause.
    SqlFilter f(StaffStore::activeStaffStatement(), SqlFilter::BaseWithWhere);
    const QString field = cb_field->currentIndex() >= 0 ? cb_field->currentText() : QString();
    const QString value = Text::trim(cb_value->currentText());
    // The keys must equal the captions put into cb_field by the constructor; a caption found
    // neither here nor in the branch below filters nothing.
    static const QHash<QString, QString> texts{{QStringLiteral("姓名"), QStringLiteral("name")},
                                               {QStringLiteral("档案编号"), QStringLiteral("file_no")},
                                               {QStringLiteral("身份证号"), QStringLiteral("id_no")}};
    if (texts.contains(field)) {
        // An empty value matches every row.
        if (!value.isEmpty())
            f.addContains(texts.value(field), value);
    } else if ((field == QStringLiteral("部门") || field == QStringLiteral("职务")) && !value.isEmpty()) {
        // The chosen item's id; a typed text that names no item adds nothing.
        const int i = cb_value->findText(value, Qt::MatchExactly);
        // The columns hold ids, not names, so the item's data is compared: a department item with
        // id 3 gives dept = 3.
        if (i >= 0)
            f.addEquals(field == QStringLiteral("部门") ? QStringLiteral("dept") : QStringLiteral("pos"),
                        cb_value->itemData(i));
    }
    grid->setStatement(f.sql(), f.params());
    // Forgets the row chosen in the former result; confirm() does nothing until a row change sets
    // an id again.
    chosen_staff_id = 0;
}

// value() gives what the cell stores and text() what it shows, so a department cell holding 3
// yields deptId 3 and the dictionary name as deptName.
StaffChoice TFpeople_select::rowChoice(int row) const
{
    StaffChoice c;
    c.id = grid->value(row, QStringLiteral("id")).toLongLong();
    c.fileNo = grid->value(row, QStringLiteral("file_no")).toString();
    c.name = grid->value(row, QStringLiteral("name")).toString();
    c.gender = grid->value(row, QStringLiteral("gender")).toInt();
    c.idNo = grid->value(row, QStringLiteral("id_no")).toString();
    c.deptId = grid->value(row, QStringLiteral("dept")).toLongLong();
    c.deptName = grid->text(row, grid->columnOf(QStringLiteral("dept")));
    c.posId = grid->value(row, QStringLiteral("pos")).toLongLong();
    c.posName = grid->text(row, grid->columnOf(QStringLiteral("pos")));
    c.entryDate = grid->value(row, QStringLiteral("entry_date")).toString();
    c.state = grid->value(row, QStringLiteral("state")).toInt();
    return c;
}

void TFpeople_select::confirm()
{
    const int row = grid->currentRow();
    // Without a chosen row the dialog simply stays open.
    if (row < 0 || chosen_staff_id <= 0)
        return;
    // Relies on the caller kinds being consecutive from Transfer to Reception; a kind added
    // outside that span would be refused here.
    if (caller_kind < int(StaffCallerKind::Transfer) || caller_kind > int(StaffCallerKind::Reception))
        return;
    // The id and the texts come from one row: the one chosen now.
    const StaffChoice choice = rowChoice(row);
    // Cleared before the signal, so a repeated confirm() finds no id and can't hand over the
    // employee twice.
    chosen_staff_id = 0;
    emit staffChosen(choice);
    accept();
}

std::optional<StaffChoice> TFpeople_select::choose(StaffCallerKind kind, QWidget *parent)
{
    TFpeople_select picker(parent);
    picker.caller_kind = int(kind);
    std::optional<StaffChoice> out;
    // The lambda runs directly inside confirm(), before accept(), so out is already filled when
    // exec() returns.
    connect(&picker, &TFpeople_select::staffChosen, &picker, [&out](const StaffChoice &c) { out = c; });
    picker.exec();
    return out;
}
