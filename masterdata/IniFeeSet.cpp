#include "IniFeeSet.h"
#include "core/Text.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
QList<ListColumn> iniColumns()
{
    QList<ListColumn> cols;
    cols << listColumn("state", u"出院退款", 80);
    cols << listColumn("remark", u"备注", 200, false);
    return cols;
}
}

TFini_fee_set::TFini_fee_set(QWidget *parent)
    : TFeeStandardList(QStringLiteral("入住初始费设定"), FeeStandardStore::Kind::Initial, iniColumns(),
                       QStringLiteral("入住初始费设定表"), parent)
{
    // Refundable fees stand out; the others keep the grid's colour.
    grid()->setRowColourRule([g = grid()](int row) -> std::optional<QColor> {
        if (g->value(row, QStringLiteral("state")).toString() == QStringLiteral("退还"))
            return delphiColor(0x00FFFF00);
        return std::nullopt;
    });
    setEntryDialog<TFini_fee_add>();
}

TFini_fee_add::TFini_fee_add(QWidget *parent) : TFeeStandardEntry(FeeStandardStore::Kind::Initial, parent)
{
    setWindowTitle(QStringLiteral("初始费编辑"));
    e_name = new QLineEdit(this);
    e_price = new QLineEdit(this);
    cb_state = new QComboBox(this);
    cb_state->addItems({QStringLiteral("不退"), QStringLiteral("退还")});
    cb_state->setCurrentIndex(-1);
    e_remark = new QLineEdit(this);
    fields()
        .add({e_name, "name", FieldKind::Text, QStringLiteral("项目名称"), QStringLiteral("请输入项目名称!")})
        .add({e_price, "price", FieldKind::Money, QStringLiteral("金额"), QStringLiteral("请输入金额!")})
        .add({cb_state, "state", FieldKind::ComboText, QStringLiteral("退还状态"), QStringLiteral("请选择状态!")})
        .add({.widget = e_remark, .column = "remark", .kind = FieldKind::Text, .label = QStringLiteral("备注"),
              .caption = QStringLiteral("备       注")});
    // Nothing is written before "确定", so "取消" leaves the stored fee as it was.
    layOut(sb_ok = new QPushButton(QStringLiteral("确定"), this), sb_cancel = new QPushButton(QStringLiteral("取消"), this));
    setStaysOpenWhenAdding(true);
    // Centred at the size its fields need, now that they are laid out.
    setDialogFrame(this);
}
