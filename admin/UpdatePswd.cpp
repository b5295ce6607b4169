#include "UpdatePswd.h"
#include "AdminShared.h"
#include "ui/EntryDialog.h"
#include "core/Session.h"
#include "shell/WindowRegistry.h"
#include "OperatorStore.h"
#include "core/Md5.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFupdatepswd::TFupdatepswd(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修改密码"));
    setDialogFrame(this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("旧密码："), Edit1);
    form->addRow(QStringLiteral("新密码："), Edit2);
    form->addRow(QStringLiteral("确认密码："), Edit3);
    for (QLineEdit *e : {Edit1, Edit2, Edit3}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(180);
    }
    bt_ok = new QPushButton(QStringLiteral("确认"), this);
    bt_back = new QPushButton(QStringLiteral("返回"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_ok);
    buttons->addWidget(bt_back);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    Admin::noDefaultButtons(this);

    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, Edit3, qOverload<>(&QWidget::setFocus));
    connect(Edit3, &QLineEdit::returnPressed, bt_ok, &QPushButton::click);
    connect(bt_ok, &QPushButton::clicked, this, &TFupdatepswd::confirm);
    connect(bt_back, &QPushButton::clicked, this, &QDialog::close);
    WindowRegistry::setInstance(QStringLiteral("Fupdatepswd"), this);
}

void TFupdatepswd::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

void TFupdatepswd::confirm()
{
    if (!Session::isActive())
        return;
    const QString oldHash = Session::current().passwordDigest;
    if (MD5Hex(Text::trim(Edit1->text())).toLower() != oldHash) {
        Msg::info(QStringLiteral("原密码不一致，请重新输入"), this);
        // Selected, so the retyped password replaces the wrong one.
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    const QString fresh = Text::trim(Edit2->text());
    if (fresh != Text::trim(Edit3->text())) {
        Msg::info(QStringLiteral("新密码与确认密码不一致，请重新输入"), this);
        Edit2->setFocus();
        return;
    }
    const QString newHash = MD5Hex(fresh).toLower();
    // Nothing changes when the account was removed or its password changed
    // elsewhere since this login: then the password in force stays as it was.
    if (!OperatorStore::changePassword(Session::current().account, oldHash, newHash)) {
        Msg::info(QStringLiteral("修改失败，当前操作员的账号或密码已被更改"), this);
        return;
    }
    Session::setPasswordDigest(newHash);
    Msg::info(QStringLiteral("修改成功"), this);
    close();
}
