#include "IniFeeSet.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Text.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
const QString kTable = QStringLiteral("tini_fee_set");

QList<ListColumn> iniColumns()
{
    QList<ListColumn> cols;
    cols << listColumn("state", u"出院退款", 80);
    cols << listColumn("remark", u"备注", 200, false);
    return cols;
}
}

TFini_fee_set::TFini_fee_set(QWidget *parent)
    : TFeeStandardList(QStringLiteral("入住初始费设定"), kTable, iniColumns(), QStringLiteral("入住初始费设定表"), parent)
{
    // Refundable fees stand out; the others keep the grid's colour.
    grid()->setRowColourRule([g = grid()](int row) -> std::optional<QColor> {
        if (g->value(row, QStringLiteral("state")).toString() == QStringLiteral("退还"))
            return delphiColor(0x00FFFF00);
        return std::nullopt;
    });
}

void TFini_fee_set::addRecord() { openEntry<TFini_fee_add>(EntryMode::Add); }

void TFini_fee_set::modifyRecord() { openEntry<TFini_fee_add>(EntryMode::Edit); }

TFini_fee_add::TFini_fee_add(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("初始费编辑"));
    setDialogFrame(this);
    e_name = new QLineEdit(this);
    e_price = new QLineEdit(this);
    NumberKeys::install(e_price, NumberKeys::Point);
    cb_state = new QComboBox(this);
    cb_state->addItems({QStringLiteral("不退"), QStringLiteral("退还")});
    cb_state->setCurrentIndex(-1);
    e_remark = new QLineEdit(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("项目名称"), e_name);
    form->addRow(QStringLiteral("金额"), e_price);
    form->addRow(QStringLiteral("退还状态"), cb_state);
    form->addRow(QStringLiteral("备       注"), e_remark);
    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_cancel = new QPushButton(QStringLiteral("取消"), this);
    // Nothing is written before "确定", so "取消" leaves the stored fee as it was.
    layOut(form, sb_ok, sb_cancel);
    connect(sb_ok, &QPushButton::clicked, this, &TFini_fee_add::confirm);
}

void TFini_fee_add::load()
{
    const auto rows = DM.rows(QStringLiteral("select name,price,state,remark from tini_fee_set where id=:id"), {{":id", cur_id}});
    if (rows.isEmpty())
        return;
    const QSqlRecord &r = rows.first();
    e_name->setText(r.value("name").toString());
    e_price->setText(r.value("price").toString());
    cb_state->setCurrentIndex(cb_state->findText(r.value("state").toString()));
    e_remark->setText(r.value("remark").toString());
}

void TFini_fee_add::confirm()
{
    if (!requireText(e_name, QStringLiteral("请输入项目名称!")) || !requireText(e_price, QStringLiteral("请输入金额!"))
        || !requireText(cb_state, QStringLiteral("请选择状态!")))
        return;
    const SqlParams params = {{":name", fieldText(e_name)},
                              {":price", fieldText(e_price)},
                              {":state", cb_state->currentText()},
                              {":remark", fieldText(e_remark)}};
    if (mode() == EntryMode::Edit) {
        SqlParams p = params;
        p.append({":id", cur_id});
        DM.execute(QStringLiteral("update tini_fee_set set name=:name,price=:price,state=:state,remark=:remark where id=:id"), p);
        DataBus::notifyChanged(kTable);
        accept();
        return;
    }
    DM.insert(QStringLiteral("insert into tini_fee_set(name,price,state,remark) values(:name,:price,:state,:remark)"), params);
    DataBus::notifyChanged(kTable);
    // Ready for the next item.
    e_name->clear();
    e_price->clear();
    cb_state->setCurrentIndex(-1);
    e_remark->clear();
    e_name->setFocus();
}
