#include "PhaseFeeSet.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
const QString kTable = QStringLiteral("tphase_fee_set");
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

QDateEdit *optionalDateEdit(QWidget *parent)
{
    auto *e = new QDateEdit(parent);
    e->setDisplayFormat(kDateFormat);
    e->setCalendarPopup(true);
    e->setMinimumDate(kNoDate);
    e->setSpecialValueText(QStringLiteral(" "));
    e->setDate(kNoDate);
    return e;
}
}

Tfphase_fee_set::Tfphase_fee_set(QWidget *parent)
    : TFeeStandardList(QStringLiteral("阶段性费用设定"), kTable, phaseColumns(), QStringLiteral("阶段性费用设定表"), parent)
{
}

void Tfphase_fee_set::addRecord() { openEntry<TFphase_fee_add>(EntryMode::Add); }

void Tfphase_fee_set::modifyRecord() { openEntry<TFphase_fee_add>(EntryMode::Edit); }

TFphase_fee_add::TFphase_fee_add(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("阶段性费用编辑"));
    setDialogFrame(this);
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
    connect(sb_ok, &QPushButton::clicked, this, &TFphase_fee_add::confirm);
}

bool TFphase_fee_add::isEmptyDate(const QDateEdit *edit) { return edit->date() <= kNoDate; }

void TFphase_fee_add::setDate(QDateEdit *edit, const QDate &date) { edit->setDate(date.isValid() ? date : kNoDate); }

void TFphase_fee_add::load()
{
    const auto rows = DM.rows(QStringLiteral("select name,price,start_date,end_date,remark from tphase_fee_set where id=:id"),
                              {{":id", cur_id}});
    if (rows.isEmpty())
        return;
    const QSqlRecord &r = rows.first();
    e_name->setText(r.value("name").toString());
    e_price->setText(r.value("price").toString());
    setDate(dt_start, QDate::fromString(r.value("start_date").toString().left(10), kDateFormat));
    setDate(dt_end, QDate::fromString(r.value("end_date").toString().left(10), kDateFormat));
    e_remark->setText(r.value("remark").toString());
}

void TFphase_fee_add::confirm()
{
    if (!requireText(e_name, QStringLiteral("请填写项目名称")) || !requireText(e_price, QStringLiteral("请填写金额"))
        || !require(!isEmptyDate(dt_start), dt_start, QStringLiteral("请选择开始日期"))
        || !require(!isEmptyDate(dt_end), dt_end, QStringLiteral("请选择结束日期")))
        return;
    SqlParams params = {{":name", fieldText(e_name)},
                        {":price", fieldText(e_price)},
                        {":start", dt_start->date().toString(kDateFormat)},
                        {":end", dt_end->date().toString(kDateFormat)},
                        {":remark", fieldText(e_remark)}};
    if (mode() == EntryMode::Edit) {
        params.append({":id", cur_id});
        DM.execute(QStringLiteral("update tphase_fee_set set name=:name,price=:price,start_date=:start,end_date=:end,"
                                  "remark=:remark where id=:id"),
                   params);
        DataBus::notifyChanged(kTable);
        accept();
        return;
    }
    DM.insert(QStringLiteral("insert into tphase_fee_set(name,price,start_date,end_date,remark) "
                             "values(:name,:price,:start,:end,:remark)"),
              params);
    DataBus::notifyChanged(kTable);
    e_name->clear();
    e_price->clear();
    setDate(dt_start, QDate());
    setDate(dt_end, QDate());
    e_remark->clear();
    e_name->setFocus();
}

void TFphase_fee_add::done(int result)
{
    TEntryDialog::done(result);
    const int removed = DM.execute(QStringLiteral("delete from tphase_fee_set where start_date is null or end_date is null "));
    if (removed > 0)
        DataBus::notifyChanged(kTable);
}
