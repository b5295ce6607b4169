/*
 * Shows the special-care prices as a list and provides the dialog that adds or edits one. The list
 * supplies only its kind, its extra columns and its dialog; searching, deleting and reloading come
 * from TFeeStandardList. The dialog binds its inputs to table columns, and the values go to
 * FeeStandardStore::save through TFeeStandardEntry.
 */
#include "CareServiceFeeSet.h"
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
    // Keeps the first 19 characters, the length of "yyyy-MM-dd HH:mm:ss", so fractions of a second
    // are not shown.
    cols.last().format = [](const QVariant &v) { return v.toString().left(19); };
    return cols;
}
}

Tfspecific_fee_set::Tfspecific_fee_set(QWidget *parent)
    : TFeeStandardList(QStringLiteral("特殊护理收费设定"), FeeStandardStore::Kind::Special, specificColumns(),
                       QStringLiteral("特殊护理费用表"), parent)
{
    // The column stores the operator's id; the pick list pairs each id in dict_op with a name.
    grid()->setPickList(QStringLiteral("input_id"), pickListFromQuery(QStringLiteral("select id,name from dict_op")));
    setEntryDialog<TFaddspecific_fee>();
}

TFaddspecific_fee::TFaddspecific_fee(QWidget *parent) : TFeeStandardEntry(FeeStandardStore::Kind::Special, parent)
{
    setWindowTitle(QStringLiteral("添加特殊护理收费标准"));
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(60);
    fields()
        .add({.widget = Edit1, .column = "name", .kind = FieldKind::Text, .label = QStringLiteral("项目名称"),
              .required = QStringLiteral("请填写项目名称"), .caption = QStringLiteral("项目")})
        .add({.widget = Edit2, .column = "price", .kind = FieldKind::Money, .label = QStringLiteral("金额"),
              .required = QStringLiteral("请填写金额"), .unit = QStringLiteral("元")})
        .add({Memo1, "remark", FieldKind::Text, QStringLiteral("备注")});
    // Comes after the fields are added, since it lays out what the list holds; the last text is
    // the confirm button's caption for editing.
    layOut(sb_ok = new QPushButton(QStringLiteral("确定添加"), this), sb_cancel = new QPushButton(QStringLiteral("取消退出"), this),
           QStringLiteral("确定修改"));
    // Centred at the size its fields need, now that they are laid out.
    setDialogFrame(this);
}

// Sets the title for the current mode, replacing the adding title the constructor gave.
void TFaddspecific_fee::modeChanged()
{
    setWindowTitle(mode() == EntryMode::Edit ? QStringLiteral("修改特殊护理收费设定") : QStringLiteral("添加特殊护理收费标准"));
}

void TFaddspecific_fee::showEvent(QShowEvent *e)
{
    TEntryDialog::showEvent(e);
    // Each showing starts in the item name, wherever the focus was left before.
    Edit1->setFocus();
}

