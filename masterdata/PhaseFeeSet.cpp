#include "PhaseFeeSet.h"
#include "ui/OptionalDateEdit.h"
#include "IniFeeSet.h"
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// The lowest date of the pickers stands for "no date chosen" and shows blank.
const QDate kNoDate(1900, 1, 1);

QList<ListColumn> phaseColumns()
{
    QList<ListColumn> cols;
    cols << listColumn("start_date", u"开始日期", 90);
    cols << listColumn("end_date", u"截止日期", 90);
    cols << listColumn("remark", u"备注", 200, false);
    return cols;
}

// A date that may be blank: its calendar opens at today, and a date typed
// whole is kept when the field is left.
QDateEdit *optionalDateEdit(QWidget *parent) { return new TOptionalDateEdit(parent); }
}

Tfphase_fee_set::Tfphase_fee_set(QWidget *parent)
    : TFeeStandardList(QStringLiteral("阶段性费用设定"), FeeStandardStore::Kind::Phase, phaseColumns(),
                       QStringLiteral("阶段性费用设定表"), parent)
{
}

void Tfphase_fee_set::addRecord() { openEntry<TFphase_fee_add>(EntryMode::Add); }

void Tfphase_fee_set::modifyRecord() { openEntry<TFphase_fee_add>(EntryMode::Edit); }

TFphase_fee_add::TFphase_fee_add(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("阶段性费用编辑"));
    e_name = new QLineEdit(this);
    e_price = new QLineEdit(this);
    NumberKeys::install(e_price, NumberKeys::Point);
    dt_start = optionalDateEdit(this);
    dt_end = optionalDateEdit(this);
    e_remark = new QLineEdit(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("项目名称"), e_name);
    form->addRow(QStringLiteral("金        额"), e_price);
    form->addRow(QStringLiteral("开始日期"), dt_start);
    form->addRow(QStringLiteral("截止日期"), dt_end);
    form->addRow(QStringLiteral("备       注"), e_remark);
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消"), this);
    layOut(form, sb_ok, sb_cancel);
    fields().setTable(QStringLiteral("tphase_fee_set"));
    // The dates load through the list and are checked (and written) by checkDates(),
    // since an unchosen date is the pickers' lowest day, not an invalid one.
    fields()
        .add({e_name, "name", FieldKind::Text, QStringLiteral("项目名称"), QStringLiteral("请填写项目名称")})
        .add({e_price, "price", FieldKind::Money, QStringLiteral("金额"), QStringLiteral("请填写金额")})
        .add({dt_start, "start_date", FieldKind::Date, QStringLiteral("开始日期"), {}, 0, 0, false})
        .add({dt_end, "end_date", FieldKind::Date, QStringLiteral("截止日期"), {}, 0, 0, false})
        .add({e_remark, "remark", FieldKind::Text, QStringLiteral("备注")});
    connect(sb_ok, &QPushButton::clicked, this, &TFphase_fee_add::confirm);
    // Centred at the size its fields need, now that they are laid out.
    setDialogFrame(this);
}

bool TFphase_fee_add::isEmptyDate(const QDateEdit *edit) { return edit->date() <= kNoDate; }

void TFphase_fee_add::setDate(QDateEdit *edit, const QDate &date) { edit->setDate(date.isValid() ? date : kNoDate); }

bool TFphase_fee_add::checkDates(ColumnValues &values)
{
    if (!require(!isEmptyDate(dt_start), dt_start, QStringLiteral("请选择开始日期"))
        || !require(!isEmptyDate(dt_end), dt_end, QStringLiteral("请选择结束日期")))
        return false;
    values.append({QStringLiteral("start_date"), dt_start->date().toString(kDateFormat)});
    values.append({QStringLiteral("end_date"), dt_end->date().toString(kDateFormat)});
    return true;
}

void TFphase_fee_add::confirm()
{
    if (confirmFeeEntry(this, FeeStandardStore::Kind::Phase, true, [this](ColumnValues &v) { return checkDates(v); })
        && mode() == EntryMode::Add) {
        setDate(dt_start, QDate());
        setDate(dt_end, QDate());
    }
}

void TFphase_fee_add::done(int result)
{
    TEntryDialog::done(result);
    FeeStandardStore::removeUndatedPhases();
}
