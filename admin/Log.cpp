#include "Log.h"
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

QPointer<TFlog> Flog;

namespace {
const QString kSelect = QStringLiteral("select input_name,input_id,op_menu,content,input_date from sys_op_log ");
}

TFlog::TFlog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("系统日志"));
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("操作日期"), this));
    range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("本日"), false, this);
    ComboBox3 = range->combo();
    DateTimePicker1 = range->fromEdit();
    DateTimePicker2 = range->toEdit();
    line->addWidget(range);
    line->addWidget(new QLabel(QStringLiteral("操作员"), this));
    Edit1 = new QLineEdit(this);
    line->addWidget(Edit1);
    bt_query = new QPushButton(QStringLiteral("查询"), this);
    bt_query->setAutoDefault(false);
    line->addWidget(bt_query);
    line->addStretch();

    DBGridEh1 = new ListGrid(this);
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
    // In the order the rows were written, as the log always listed them.
    DBGridEh1->setStatement(kSelect + QStringLiteral("where input_date>=:today and input_date<:tomorrow order by id"),
                            {{":today", Clock::today().toString(QStringLiteral("yyyy-MM-dd"))},
                             {":tomorrow", SqlFilter::dayAfter(Clock::today())}});
    setDialogFrame(this, QSize(860, 520));
    Flog = this;
}

void TFlog::fillAccounts()
{
    DBGridEh1->setPickList(QStringLiteral("input_id"), pickListFromQuery(QStringLiteral("select id,op_code from dict_op ")));
}

void TFlog::query()
{
    SqlFilter f(kSelect);
    const QString name = Text::trim(Edit1->text());
    if (!name.isEmpty())
        f.addEquals(QStringLiteral("input_name"), name);
    f.addDateRange(QStringLiteral("input_date"), *range);
    // Operators added since the dialog was built show their accounts too.
    fillAccounts();
    DBGridEh1->setStatement(f.sql() + QStringLiteral(" order by id"), f.params());
}
