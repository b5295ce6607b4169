#include "PhaseFeeSet.h"
#include "ui/OptionalDateEdit.h"
#include <QLineEdit>
#include <QPushButton>

namespace {
QList<ListColumn> phaseColumns()
{
    QList<ListColumn> cols;
    cols << listColumn("start_date", u"开始日期", 90);
    cols << listColumn("end_date", u"截止日期", 90);
    cols << listColumn("remark", u"备注", 200, false);
    return cols;
}
}

Tfphase_fee_set::Tfphase_fee_set(QWidget *parent)
    : TFeeStandardList(QStringLiteral("阶段性费用设定"), FeeStandardStore::Kind::Phase, phaseColumns(),
                       QStringLiteral("阶段性费用设定表"), parent)
{
    setEntryDialog<TFphase_fee_add>();
}

TFphase_fee_add::TFphase_fee_add(QWidget *parent) : TFeeStandardEntry(FeeStandardStore::Kind::Phase, parent)
{
    setWindowTitle(QStringLiteral("阶段性费用编辑"));
    e_name = new QLineEdit(this);
    e_price = new QLineEdit(this);
    // Dates that may be blank: the calendar opens at today, and a date typed
    // whole is kept when the field is left.
    dt_start = new TOptionalDateEdit(this);
    dt_end = new TOptionalDateEdit(this);
    e_remark = new QLineEdit(this);
    fields()
        .add({e_name, "name", FieldKind::Text, QStringLiteral("项目名称"), QStringLiteral("请填写项目名称")})
        .add({.widget = e_price, .column = "price", .kind = FieldKind::Money, .label = QStringLiteral("金额"),
              .required = QStringLiteral("请填写金额"), .caption = QStringLiteral("金        额")})
        .add({dt_start, "start_date", FieldKind::OptionalDate, QStringLiteral("开始日期"), QStringLiteral("请选择开始日期")})
        .add({dt_end, "end_date", FieldKind::OptionalDate, QStringLiteral("截止日期"), QStringLiteral("请选择结束日期")})
        .add({.widget = e_remark, .column = "remark", .kind = FieldKind::Text, .label = QStringLiteral("备注"),
              .caption = QStringLiteral("备       注")});
    layOut(sb_ok = new QPushButton(QStringLiteral("确定"), this), sb_cancel = new QPushButton(QStringLiteral("取消"), this));
    setStaysOpenWhenAdding(true);
    // Centred at the size its fields need, now that they are laid out.
    setDialogFrame(this);
}

void TFphase_fee_add::done(int result)
{
    TEntryDialog::done(result);
    // Rows stored without a date cannot be placed in time by any reader.
    FeeStandardStore::removeUndatedPhases();
}
