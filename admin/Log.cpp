/*
 * Lists operator log entries in a grid, filtered by period and operator name. The constructor
 * builds the controls and opens with today's entries; after that, query turns the controls'
 * contents into a new statement. OperatorLog supplies the SQL with its parameters, and the grid
 * takes both through setStatement.
 */
#include "Log.h"
#include "OperatorLog.h"
#include "core/Clock.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>



TFlog::TFlog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("系统日志"));
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("操作日期"), this));
    range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("本日"), false, this);
    // This pointer and the next two refer to controls belonging to range, not to separate widgets.
    ComboBox3 = range->combo();
    DateTimePicker1 = range->fromEdit();
    DateTimePicker2 = range->toEdit();
    line->addWidget(range);
    line->addWidget(new QLabel(QStringLiteral("操作员"), this));
    Edit1 = new QLineEdit(this);
    line->addWidget(Edit1);
    bt_query = new QPushButton(QStringLiteral("查询"), this);
    // Push buttons in a QDialog are auto-default; without this, Enter in the operator field would
    // press the button.
    bt_query->setAutoDefault(false);
    line->addWidget(bt_query);
    line->addStretch();

    DBGridEh1 = new ListGrid(this);
    // The field names must match the columns selected in OperatorLog.
    DBGridEh1->setColumns({
        {.field = "input_name", .title = "操作员", .width = 90},
        {.field = "input_id", .title = "登录名", .width = 90},
        {.field = "op_menu", .title = "操作模块", .width = 120},
        {.field = "content", .title = "操作内容", .width = 300},
        {.field = "input_date", .title = "操作时间", .width = 170},
    });
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(line);
    lay->addWidget(DBGridEh1, 1);
    connect(bt_query, &QPushButton::clicked, this, &TFlog::query);

    fillAccounts();
    // The opening list is fixed to today and does not read the controls.
    const OperatorLog::Statement today = OperatorLog::ofDay(Clock::today());
    DBGridEh1->setStatement(today.sql, today.params);
    setDialogFrame(this, QSize(860, 520));
}

void TFlog::fillAccounts()
{
    DBGridEh1->setPickList(QStringLiteral("input_id"), OperatorLog::accounts());
}

void TFlog::query()
{
    std::optional<QPair<QDate, QDate>> period;
    // When the range is unrestricted, period stays empty and the search gets no date condition.
    if (!range->unrestricted())
        period = qMakePair(range->from(), range->to());
    // Trimming turns a blank-only entry into an empty name, which means every operator.
    const OperatorLog::Statement s = OperatorLog::search(Text::trim(Edit1->text()), period);
    // Operators added since the dialog was built show their accounts too.
    fillAccounts();
    DBGridEh1->setStatement(s.sql, s.params);
}
