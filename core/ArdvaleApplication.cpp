#include "ArdvaleApplication.h"
#include "Database.h"
#include "Messages.h"
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

ArdvaleApplication::ArdvaleApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Ardvale"));
    // No display name: the desktop platforms append it to every window title
    // ("提示 — 养老院管理系统"), and each box and dialog must carry exactly its
    // own caption. The main and login windows name the program themselves.
    // Qt's own texts (message-box buttons) in Chinese, like the rest of the program.
    auto *qtTr = new QTranslator(this);
    if (qtTr->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTr);
    // The home's layouts name "宋体"; the installed CJK serif face stands in for it.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
}

void ArdvaleApplication::showError(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        Msg::error(db->text());
    else
        Msg::error(QString::fromUtf8(e.what()));
}

bool ArdvaleApplication::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
}

bool ArdvaleApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
}
