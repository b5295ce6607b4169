// Times the two waits a person notices at the start of the day: from starting
// the program to the login window on screen, and from pressing the login
// button to the main window on screen. Beside them, measured in the same run
// by a second process of this program ("--bare"): a bare Qt application from
// its start to a plain dialog on screen, and from there to a plain main window
// on screen. Prints each figure, the limit, the ratio and the peak memory
// (VmHWM). Runs on a copy of the shipped database.
#include "bench/common/BenchKit.h"
#include "Registration.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Database.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>
#include <cstring>

namespace {
using bench::statusKb;

// Waits until a window is on screen, without the test library's naps.
bool waitExposed(QWidget *w)
{
    QElapsedTimer t;
    t.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return w->windowHandle() && w->windowHandle()->isExposed();
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The limit: a bare Qt application, a plain dialog, then a plain main window.
int bare(int argc, char **argv, QElapsedTimer &clock)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto *lay = new QVBoxLayout(&dialog);
    lay->addWidget(new QLabel(QStringLiteral("用户名")));
    lay->addWidget(new QLineEdit);
    lay->addWidget(new QLineEdit);
    lay->addWidget(new QPushButton(QStringLiteral("登录")));
    dialog.show();
    if (!waitExposed(&dialog))
        return 1;
    const double dialogShown = ms(clock);
    QElapsedTimer click;
    click.start();
    QMainWindow main;
    auto *pages = new QTabWidget;
    pages->addTab(new QTextBrowser, QStringLiteral("首页"));
    main.setCentralWidget(pages);
    main.statusBar()->showMessage(QStringLiteral("就绪"));
    dialog.hide();
    main.showMaximized();
    if (!waitExposed(&main))
        return 1;
    std::printf("%.3f %.3f %ld\n", dialogShown, ms(click), statusKb("VmHWM:"));
    return 0;
}

void line(const char *what, double figure, const char *limitName, double limit)
{
    std::printf("%-36s %8.1f ms | %-28s %8.1f ms | ratio %5.2f\n", what, figure, limitName, limit,
                limit > 0 ? figure / limit : 0.0);
}
}

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return bare(argc, argv, clock);

    QTemporaryDir dir;
    const QString shipped = QStringLiteral(ARDVALE_BIN_DIR);
    for (const QString &name : {QStringLiteral("zadazu.mdb"), QStringLiteral("help.chm")})
        QFile::copy(shipped + QLatin1Char('/') + name, dir.filePath(name));
    QDir().mkpath(dir.filePath(QStringLiteral("page")));
    QFile::copy(shipped + QStringLiteral("/page/lc.html"), dir.filePath(QStringLiteral("page/lc.html")));
    const double copied = ms(clock);

    ArdvaleApplication app(argc, argv);
    AppPaths::setProgramDir(dir.path());
    registerAllWindows();
    ArdvaleApplication::guarded([] { DM.connect(); });
    TFlogin::setAnimated(false);
    auto *login = new TFlogin;
    login->show();
    if (!waitExposed(login)) {
        std::fprintf(stderr, "the login window was not shown\n");
        return 1;
    }
    const double loginShown = ms(clock) - copied;

    login->Euser->setText(QStringLiteral("admin"));
    login->Epswd->setText(QStringLiteral("admin"));
    QElapsedTimer click;
    click.start();
    login->SB_login->click();
    if (!login->mainWindow() || !waitExposed(login->mainWindow())) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }
    const double mainShown = ms(click);
    // The home page follows just after the first paint.
    QElapsedTimer home;
    home.start();
    while (login->mainWindow()->homePage()->source().isEmpty() && home.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double homeShown = ms(click);
    const long peakKb = statusKb("VmHWM:");

    // The limit, in a process of its own so that it starts cold as this one did.
    QProcess bare;
    bare.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")});
    bare.waitForFinished(30000);
    const QList<QByteArray> limit = bare.readAllStandardOutput().simplified().split(' ');
    if (limit.size() < 3) {
        std::fprintf(stderr, "the bare application did not report\n");
        return 1;
    }
    line("start to login window shown", loginShown, "bare Qt app to a dialog", limit[0].toDouble());
    line("login click to main window shown", mainShown, "bare dialog to main window", limit[1].toDouble());
    std::printf("%-36s %8.1f ms\n", "login click to home page loaded", homeShown);
    std::printf("peak memory: %ld MB (bare Qt application: %ld MB)\n", peakKb / 1024, limit[2].toLong() / 1024);
    delete login;
    return 0;
}
