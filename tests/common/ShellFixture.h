#pragma once
#include "TestSupport.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "core/Database.h"
#include "core/Md5.h"
#include <QLineEdit>
#include <QPushButton>
#include <memory>

// Logs in through the real login window, as a person would type it.
inline void typeLogin(TFlogin &w, const QString &account, const QString &password)
{
    w.Euser->clear();
    w.Epswd->clear();
    // Latin text is typed key by key; other text arrives whole, as from an input method.
    auto type = [](QLineEdit *e, const QString &text) {
        bool latin = true;
        for (QChar c : text)
            latin = latin && c.unicode() < 0x80;
        if (latin)
            QTest::keyClicks(e, text);
        else
            e->setText(text);
    };
    type(w.Euser, account);
    type(w.Epswd, password);
    click([&] { w.SB_login->click(); });
}

// A role with the given rights string (a null string: no role row at all) and one operator in it.
inline int addOperator(const QString &account, const QString &password, const QString &rights, int state = 0)
{
    int roleId = 9999;
    if (!rights.isNull())
        roleId = int(DM.insert("insert into dict_role_right(name,allright) values(:n,:r)",
                               {{":n", QStringLiteral("角色") + account}, {":r", rights}}));
    return int(DM.insert("insert into dict_op(op_code,name,passwd,role_id,state) values(:c,:n,:p,:r,:s)",
                         {{":c", account}, {":n", QStringLiteral("操作员") + account},
                          {":p", MD5Hex(password).toLower()}, {":r", roleId}, {":s", state}}));
}

// The shipped administrator, logged in.
inline std::unique_ptr<TFlogin> loginAsAdmin()
{
    auto w = std::make_unique<TFlogin>();
    w->show();
    typeLogin(*w, QStringLiteral("admin"), QStringLiteral("admin"));
    return w;
}
