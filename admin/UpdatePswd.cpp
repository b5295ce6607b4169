#include "UpdatePswd.h"
#include "AdminShared.h"
#include "OperatorStore.h"
#include "core/Md5.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include <QLineEdit>
#include <QPushButton>

namespace {
// The digest stored for a password typed: lower-case MD5Hex of the text trimmed.
QString digestOf(const QLineEdit *e) { return MD5Hex(Text::trim(e->text())).toLower(); }
}

TFupdatepswd::TFupdatepswd(QWidget *parent) : TEntryDialog(parent)
{
    setWindowTitle(QStringLiteral("修改密码"));
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    for (QLineEdit *e : {Edit1, Edit2, Edit3}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(180);
    }
    // The passwords are read and checked here; none is a column of its own
    // (the store writes the digest).
    auto password = [](QLineEdit *e, const char *key, const QString &label) {
        return EntryField{.widget = e, .column = QLatin1String(key), .kind = FieldKind::Text, .label = label,
                          .saved = false, .caption = label + QStringLiteral("：")};
    };
    fields()
        .add(password(Edit1, "old", QStringLiteral("旧密码")))
        .add(password(Edit2, "new", QStringLiteral("新密码")))
        .add(password(Edit3, "confirm", QStringLiteral("确认密码")));
    layOut(bt_ok = new QPushButton(QStringLiteral("确认"), this), bt_back = new QPushButton(QStringLiteral("返回"), this));
    Admin::noDefaultButtons(this);
    setDialogFrame(this);
    setMode(EntryMode::Edit);

    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, Edit3, qOverload<>(&QWidget::setFocus));
    connect(Edit3, &QLineEdit::returnPressed, bt_ok, &QPushButton::click);
    connect(this, &TEntryDialog::saved, this, [this] { Msg::info(QStringLiteral("修改成功"), this); });
}

void TFupdatepswd::showEvent(QShowEvent *e)
{
    TEntryDialog::showEvent(e);
    fields().clear();
    Edit1->setFocus();
}

bool TFupdatepswd::checks(ColumnValues &)
{
    if (!Session::isActive())
        return false;
    if (digestOf(Edit1) != Session::current().passwordDigest) {
        Msg::info(QStringLiteral("原密码不一致，请重新输入"), this);
        // Selected, so the retyped password replaces the wrong one.
        Edit1->setFocus();
        Edit1->selectAll();
        return false;
    }
    if (Text::trim(Edit2->text()) != Text::trim(Edit3->text())) {
        Msg::info(QStringLiteral("新密码与确认密码不一致，请重新输入"), this);
        Edit2->setFocus();
        return false;
    }
    // The account was removed, or its password changed elsewhere, since this
    // login: the password in force stays as it is.
    if (!OperatorStore::passwordIs(Session::current().account, Session::current().passwordDigest)) {
        Msg::info(QStringLiteral("修改失败，当前操作员的账号或密码已被更改"), this);
        return false;
    }
    return true;
}

StoreResult TFupdatepswd::persist(const ColumnValues &)
{
    const QString newHash = digestOf(Edit2);
    const StoreResult r = OperatorStore::changePassword(Session::current().account, Session::current().passwordDigest, newHash);
    if (r)
        Session::setPasswordDigest(newHash);
    return r;
}
