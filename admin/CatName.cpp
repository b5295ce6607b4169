#include "CatName.h"
#include "AdminShared.h"
#include "DictionaryStore.h"
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFcatname::TFcatname(Mode mode, int catId, const QString &catCode, int itemId, QWidget *parent)
    : TEntryDialog(parent), m_catId(catId), m_catCode(catCode)
{
    setWindowTitle(QStringLiteral("项目编辑"));
    Edit1 = new QLineEdit(this);
    Ememo = new QPlainTextEdit(this);
    Ememo->setFixedHeight(70);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名称："), Edit1);
    form->addRow(QStringLiteral("备注："), Ememo);
    bt_ok = new QPushButton(QStringLiteral("确定"), this);
    bt_cancel = new QPushButton(QStringLiteral("取消"), this);
    layOut(form, bt_ok, bt_cancel);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A fixed single border, centred on the desktop.
    setDialogFrame(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fields().setTable(QStringLiteral("dict_comm"));
    fields()
        .add({Edit1, QStringLiteral("name"), FieldKind::Text, QStringLiteral("名称"),
              mode == Mode::Add ? QStringLiteral("添加名称不能为空") : QStringLiteral("名称不能为空")})
        .add({Ememo, QStringLiteral("memo"), FieldKind::Text, QStringLiteral("备注")});
    setMode(mode);
    setRecordId(mode == Mode::Add ? 0 : itemId);
    loadRecord();

    connect(Edit1, &QLineEdit::returnPressed, Ememo, qOverload<>(&QWidget::setFocus));
    Admin::onEnter(Ememo, [this] { bt_ok->click(); });
    connect(bt_ok, &QPushButton::clicked, this, &TFcatname::confirm);
}

StoreResult TFcatname::persist(const ColumnValues &values)
{
    QString name, memo;
    for (const auto &[column, value] : values) {
        if (column == QLatin1String("name"))
            name = value.toString();
        else if (column == QLatin1String("memo"))
            memo = value.toString();
    }
    if (mode() == Mode::Add)
        return DictionaryStore::addItem(m_catId, m_catCode, name, memo);
    return DictionaryStore::updateItem(recordId(), name, memo);
}
