#include "CatName.h"
#include "AdminShared.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFcatname::TFcatname(Mode mode, int catId, const QString &catCode, int itemId, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_catId(catId), m_catCode(catCode), m_itemId(itemId)
{
    setWindowTitle(QStringLiteral("项目编辑"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Edit1 = new QLineEdit(this);
    Ememo = new QPlainTextEdit(this);
    Ememo->setFixedHeight(70);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名称："), Edit1);
    form->addRow(QStringLiteral("备注："), Ememo);
    bt_ok = new QPushButton(QStringLiteral("确定"), this);
    bt_cancel = new QPushButton(QStringLiteral("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_ok);
    buttons->addWidget(bt_cancel);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    Admin::noDefaultButtons(this);

    connect(Edit1, &QLineEdit::returnPressed, Ememo, qOverload<>(&QWidget::setFocus));
    Admin::onEnter(Ememo, [this] { bt_ok->click(); });
    connect(bt_ok, &QPushButton::clicked, this, &TFcatname::confirm);
    connect(bt_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFcatname::confirm()
{
    const QString name = Text::trim(Edit1->text());
    const QString memo = Text::trim(Ememo->toPlainText());
    if (m_mode == Mode::Add) {
        if (name.isEmpty()) {
            Msg::info(QStringLiteral("添加名称不能为空"), this);
            Edit1->setFocus();
            return;
        }
        // No order number: the table puts a new item after the others of its category.
        DM.insert(QStringLiteral("insert into dict_comm([name],cat_id,memo,cat_code) values(:name,:cat_id,:memo,:cat_code)"),
                  {{QStringLiteral(":name"), name},
                   {QStringLiteral(":cat_id"), m_catId},
                   {QStringLiteral(":memo"), memo},
                   {QStringLiteral(":cat_code"), m_catCode}});
    } else {
        if (name.isEmpty()) {
            Msg::info(QStringLiteral("名称不能为空"), this);
            Edit1->setFocus();
            return;
        }
        DM.execute(QStringLiteral("update dict_comm set [name]=:name,[memo]=:memo where id=:id"),
                   {{QStringLiteral(":name"), name}, {QStringLiteral(":memo"), memo}, {QStringLiteral(":id"), m_itemId}});
    }
    DataBus::notifyChanged(QStringLiteral("dict_comm"));
    accept();
}
