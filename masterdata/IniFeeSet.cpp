#include "IniFeeSet.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QComboBox>
#include <QFormLayout>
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

bool confirmFeeEntry(TEntryDialog *d, FeeStandardStore::Kind kind, bool stayOpenWhenAdding,
                     const std::function<bool(ColumnValues &)> &checks)
{
    ColumnValues values;
    if (!d->fields().read(&values) || (checks && !checks(values)))
        return false;
    const bool adding = d->mode() == EntryMode::Add;
    if (const StoreResult r = FeeStandardStore::save(kind, adding ? 0 : d->recordId(), values); !r) {
        Msg::info(r.message(), d);
        return false;
    }
    if (adding && stayOpenWhenAdding) {
        // Ready for the next item.
        d->fields().clear();
        if (!d->fields().fields().isEmpty())
            d->fields().fields().first().widget->setFocus();
    } else {
        d->accept();
    }
    return true;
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
}

void TFini_fee_set::addRecord() { openEntry<TFini_fee_add>(EntryMode::Add); }

void TFini_fee_set::modifyRecord() { openEntry<TFini_fee_add>(EntryMode::Edit); }

TFini_fee_add::TFini_fee_add(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("初始费编辑"));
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
    fields().setTable(QStringLiteral("tini_fee_set"));
    fields()
        .add({e_name, "name", FieldKind::Text, QStringLiteral("项目名称"), QStringLiteral("请输入项目名称!")})
        .add({e_price, "price", FieldKind::Money, QStringLiteral("金额"), QStringLiteral("请输入金额!")})
        .add({cb_state, "state", FieldKind::ComboText, QStringLiteral("退还状态"), QStringLiteral("请选择状态!")})
        .add({e_remark, "remark", FieldKind::Text, QStringLiteral("备注")});
    connect(sb_ok, &QPushButton::clicked, this, &TFini_fee_add::confirm);
    // Centred at the size its fields need, now that they are laid out.
    setDialogFrame(this);
}

void TFini_fee_add::confirm() { confirmFeeEntry(this, FeeStandardStore::Kind::Initial, true); }
