#include "CareServiceFeeSet.h"
#include "core/Session.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Text.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
const QString kTable = QStringLiteral("tspecific_fee_set");

QList<ListColumn> specificColumns()
{
    QList<ListColumn> cols;
    cols << listColumn("remark", u"备注", 200, false);
    cols << listColumn("input_id", u"操作员", 90);
    cols << listColumn("input_date", u"输入日期", 140);
    cols.last().format = [](const QVariant &v) { return v.toString().left(19); };
    return cols;
}
}

Tfspecific_fee_set::Tfspecific_fee_set(QWidget *parent)
    : TFeeStandardList(QStringLiteral("特殊护理收费设定"), kTable, specificColumns(), QStringLiteral("特殊护理费用表"), parent)
{
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(QStringLiteral("select id,name from dict_op")));
}

void Tfspecific_fee_set::addRecord() { openEntry<TFaddspecific_fee>(EntryMode::Add); }

void Tfspecific_fee_set::modifyRecord() { openEntry<TFaddspecific_fee>(EntryMode::Edit); }

TFaddspecific_fee::TFaddspecific_fee(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("添加特殊护理收费标准"));
    setDialogFrame(this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    NumberKeys::install(Edit2, NumberKeys::Point);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(60);
    auto *price = new QHBoxLayout;
    price->addWidget(Edit2);
    price->addWidget(new QLabel(QStringLiteral("元"), this));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("项目"), Edit1);
    form->addRow(QStringLiteral("金额"), price);
    form->addRow(QStringLiteral("备注"), Memo1);
    sb_ok = new QPushButton(QStringLiteral("确定添加"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消退出"), this);
    layOut(form, sb_ok, sb_cancel, QStringLiteral("确定修改"));
    connect(sb_ok, &QPushButton::clicked, this, &TFaddspecific_fee::confirm);
}

void TFaddspecific_fee::modeChanged()
{
    setWindowTitle(mode() == EntryMode::Edit ? QStringLiteral("修改特殊护理收费设定") : QStringLiteral("添加特殊护理收费标准"));
}

void TFaddspecific_fee::showEvent(QShowEvent *e)
{
    TEntryDialog::showEvent(e);
    Edit1->setFocus();
}

void TFaddspecific_fee::load()
{
    const auto rows = DM.rows(QStringLiteral("select name,price,remark from tspecific_fee_set where id=:id"), {{":id", cur_id}});
    if (rows.isEmpty())
        return;
    const QSqlRecord &r = rows.first();
    Edit1->setText(r.value("name").toString());
    Edit2->setText(r.value("price").toString());
    Memo1->setPlainText(r.value("remark").toString());
}

void TFaddspecific_fee::confirm()
{
    if (!requireText(Edit1, QStringLiteral("请填写项目名称")) || !requireText(Edit2, QStringLiteral("请填写金额")))
        return;
    // The texts go in as typed.
    SqlParams params = {{":name", Edit1->text()}, {":price", Edit2->text()}, {":remark", Memo1->toPlainText()}};
    if (mode() == EntryMode::Edit) {
        params.append({":id", cur_id});
        DM.execute(QStringLiteral("UPDATE tspecific_fee_set SET name=:name,price=:price,remark=:remark WHERE id=:id"), params);
    } else {
        params.append({":input_id", Session::opId()});
        DM.insert(QStringLiteral("INSERT INTO tspecific_fee_set (name,price,remark,input_id) VALUES (:name,:price,:remark,:input_id)"),
                  params);
    }
    DataBus::notifyChanged(kTable);
    accept();
}
