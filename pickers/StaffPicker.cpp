/*
 * Shows active staff in a grid and hands one of them over as a StaffChoice. Pick lists translate
 * the stored gender, department, position and state codes for display, so a row yields both the id
 * and its label. Selecting a row sets chosen_staff_id, which a search or a hand-over resets to 0.
 * confirm goes ahead only with a chosen row and a caller_kind in the known range, and choose
 * supplies that kind and waits for the answer.
 */
#include "pickers/StaffPicker.h"
#include "pickers/StaffSearchLine.h"
#include "codes/ReadRules.h"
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
PickList dictionary(const QString &category)
{
    return pickListFromQuery(DictionaryReads::statement(), {{QStringLiteral(":cat"), category}});
}
}

TFpeople_select::TFpeople_select(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择员工"));
    m_line = StaffSearchLine::build(this);
    const StaffSearchLine &line = m_line;
    cb_field = line.field;
    cb_value = line.value;
    sb_search = line.button;
    QHBoxLayout *search = line.layout;

    grid = new ListGrid(this);
    QList<ListColumn> cols;
    cols << listColumn("file_no", u"档案编号", 80) << listColumn("name", u"姓名", 70) << listColumn("gender", u"性别", 40)
         << listColumn("id_no", u"身份证号", 150) << listColumn("dept", u"部门", 80) << listColumn("pos", u"职务", 80)
         << listColumn("entry_date", u"入职日期", 80) << listColumn("state", u"state", 40) << listColumn("id", u"id", 40);
    // state and id are hidden but stay in the grid, because rowChoice and the selection handler
    // read them by name.
    cols[7].visible = false;
    cols[8].visible = false;
    grid->setColumns(cols);
    grid->setPickList(QStringLiteral("gender"), {{0, QStringLiteral("男")}, {1, QStringLiteral("女")}});
    grid->setPickList(QStringLiteral("dept"), dictionary(QStringLiteral("dept")));
    grid->setPickList(QStringLiteral("pos"), dictionary(QStringLiteral("pos")));
    // A state code is its position in stateTexts: code 0 shows the first text, code 1 the second.
    // Reordering that list would therefore relabel stored states.
    PickList states;
    for (int i = 0; i < StaffCodes::stateTexts().size(); ++i)
        states.append({i, StaffCodes::stateTexts().at(i)});
    grid->setPickList(QStringLiteral("state"), states);

    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    auto *fields = new QVBoxLayout;
    fields->addLayout(search);
    fields->addWidget(grid, 1);
    layOutWithButtons(this, fields, sb_ok, sb_back);

    connect(cb_field, &QComboBox::activated, this, &TFpeople_select::fieldChosen);
    connect(sb_search, &QPushButton::clicked, this, &TFpeople_select::search);
    connect(sb_ok, &QPushButton::clicked, this, &TFpeople_select::confirm);
    connect(grid, &ListGrid::rowDoubleClicked, this, [this] { confirm(); });
    // The row the operator chose, by mouse or keys; the hand-over reads this same row.
    // A mouse press moves the current cell before it selects the row, so the
    // choice is taken once the selection has settled.
    connect(grid, &ListGrid::rowChosen, this, [this](int row) {
        // When the selection is lost the row is negative, and the id returns to 0 so that a stale
        // choice cannot be confirmed.
        chosen_staff_id = row < 0 ? 0 : grid->value(row, QStringLiteral("id")).toLongLong();
    });

    grid->setStatement(StaffReads::activeStatement());
    setDialogFrame(this, QSize(720, 460));
}

void TFpeople_select::fieldChosen(int index) { m_line.chooseField(index); }

void TFpeople_select::search()
{
    // Each search starts from the active-staff statement again, so conditions do not pile up from
    // one search to the next.
    SqlFilter f(StaffReads::activeStatement(), SqlFilter::BaseWithWhere);
    m_line.addCondition(f);
    grid->setStatement(f.sql(), f.params());
    // Reset after the reload, not before it, so that an id stored by a selection signal during the
    // reload does not survive.
    chosen_staff_id = 0;
}

// Department and position are each taken twice: value gives the dictionary id and text the name
// shown for it. Fields are found by name, so moving grid columns does not affect this.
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
    if (row < 0 || chosen_staff_id <= 0)
        return;
    // This is a range test, so it relies on Transfer and Reception being the lowest and highest
    // kinds; one added outside them would be turned away here without a message.
    if (caller_kind < int(StaffCallerKind::Transfer) || caller_kind > int(StaffCallerKind::Reception))
        return;
    // The id and the texts come from one row: the one chosen now.
    const StaffChoice choice = rowChoice(row);
    // Cleared once the row has been copied and before the signal goes out, so a second confirm
    // triggered while a receiver is running finds nothing chosen and returns.
    chosen_staff_id = 0;
    emit staffChosen(choice);
    accept();
}

std::optional<StaffChoice> TFpeople_select::choose(StaffCallerKind kind, QWidget *parent)
{
    TFpeople_select picker(parent);
    // The constructor does not use the kind, so setting it here is early enough; confirm checks it
    // later. Without it the confirm button could do nothing unless the default happened to be in
    // range.
    picker.caller_kind = int(kind);
    std::optional<StaffChoice> out;
    // The choice is copied out while exec is running. Closing the dialog in another way leaves the
    // result empty, which the caller has to test.
    connect(&picker, &TFpeople_select::staffChosen, &picker, [&out](const StaffChoice &c) { out = c; });
    picker.exec();
    return out;
}
