// Times the two waits a person notices at the start of the day: from starting
// the program to the login window on screen, and from pressing the login
// button to the main window on screen. Runs on a copy of the shipped database.
#include "Registration.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Database.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    QTemporaryDir dir;
    const QString shipped = QStringLiteral(ARDVALE_BIN_DIR);
    for (const QString &name : {QStringLiteral("zadazu.mdb"), QStringLiteral("help.chm")})
        QFile::copy(shipped + QLatin1Char('/') + name, dir.filePath(name));
    QDir().mkpath(dir.filePath(QStringLiteral("page")));
    QFile::copy(shipped + QStringLiteral("/page/lc.html"), dir.filePath(QStringLiteral("page/lc.html")));
    const qint64 copied = clock.elapsed();

    ArdvaleApplication app(argc, argv);
    AppPaths::setProgramDir(dir.path());
    registerAllWindows();
    ArdvaleApplication::guarded([] { DM.connect(); });
    TFlogin::setAnimated(false);
    auto *login = new TFlogin;
    login->show();
    if (!QTest::qWaitForWindowExposed(login, 10000)) {
        std::fprintf(stderr, "the login window was not shown\n");
        return 1;
    }
    const qint64 loginShown = clock.elapsed() - copied;

    login->Euser->setText(QStringLiteral("admin"));
    login->Epswd->setText(QStringLiteral("admin"));
    QElapsedTimer click;
    click.start();
    login->SB_login->click();
    if (!login->mainWindow() || !QTest::qWaitForWindowExposed(login->mainWindow(), 10000)) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }
    const qint64 mainShown = click.elapsed();
    std::printf("start to login window shown: %lld ms\n", static_cast<long long>(loginShown));
    std::printf("login click to main window shown: %lld ms\n", static_cast<long long>(mainShown));
    delete login;
    return 0;
}
