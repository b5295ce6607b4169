#include "CareServiceFeeSet.h"
#include "IniFeeSet.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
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
    : TFeeStandardList(QStringLiteral("特殊护理收费设定"), FeeStandardStore::Kind::Special, specificColumns(),
                       QStringLiteral("特殊护理费用表"), parent)
{
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(QStringLiteral("select id,name from dict_op")));
}

void Tfspecific_fee_set::addRecord() { openEntry<TFaddspecific_fee>(EntryMode::Add); }

void Tfspecific_fee_set::modifyRecord() { openEntry<TFaddspecific_fee>(EntryMode::Edit); }

TFaddspecific_fee::TFaddspecific_fee(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("添加特殊护理收费标准"));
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
    fields().setTable(QStringLiteral("tspecific_fee_set"));
    fields()
        .add({Edit1, "name", FieldKind::Text, QStringLiteral("项目名称"), QStringLiteral("请填写项目名称")})
        .add({Edit2, "price", FieldKind::Money, QStringLiteral("金额"), QStringLiteral("请填写金额")})
        .add({Memo1, "remark", FieldKind::Text, QStringLiteral("备注")});
    connect(sb_ok, &QPushButton::clicked, this, &TFaddspecific_fee::confirm);
    // Centred at the size its fields need, now that they are laid out.
    setDialogFrame(this);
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

void TFaddspecific_fee::confirm() { confirmFeeEntry(this, FeeStandardStore::Kind::Special, false); }
