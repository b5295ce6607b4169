// Times the two waits a person notices at the start of the day: from starting
// the program to the login window on screen, and from pressing the login
// button to the main window on screen. Each start is a process of its own,
// so each figure is a cold one; the benchmark starts --repeat pairs (3) in
// turns and prints the first pair and the best:
//   - the program ("--program"): the login window shown, then left waiting
//     for input as long as an operator takes to type (0.8 s), then the login
//     clicked; the main window timed until it is on screen (its first paint);
//   - its limit ("--bare"): a bare Qt application with a plain dialog of the
//     login window's texts in its faces and sizes, then a bare main window
//     of the same shape: the same menus (captions from the
//     menu table), a toolbar of ten pictures with their captions, the tab
//     pages with a text browser and a status bar of eight panels.
// Peak memory (VmHWM) is each process's own. Runs on a copy of the shipped database.
//
//   QT_QPA_PLATFORM=offscreen build/bench-bin/bench_startup [--repeat K]
#include "bench/common/BenchKit.h"
#include "core/Messages.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "shell/MenuTable.h"
#include "shell/Startup.h"
#include "ui/LengthNotice.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

namespace {
using bench::statusKb;

constexpr int kTypingMs = 800; // the login window waits for input this long

// Waits until a window is on screen, without the test library's naps.
bool waitExposed(QWidget *w)
{
    QElapsedTimer t;
    t.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return w->windowHandle() && w->windowHandle()->isExposed();
}

// Lets the events of a waiting window run for a while (an operator typing).
void idle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double us(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e3; }

// The limit: a bare Qt application, a plain dialog, then a plain main window
// of the main window's shape.
int bare(int argc, char **argv, QElapsedTimer &clock)
{
    QApplication app(argc, argv);
    // The login window's texts in its faces and sizes (a bold 30-pixel title,
    // 13, 15 and 20 pixels), as plain labels and a plain button: a dialog
    // that draws less than the login would not be the same work.
    QDialog dialog;
    auto *lay = new QVBoxLayout(&dialog);
    auto label = [&](const QString &text, int pixels, bool bold) {
        auto *l = new QLabel(text);
        QFont f = l->font();
        f.setPixelSize(pixels);
        f.setBold(bold);
        l->setFont(f);
        lay->addWidget(l);
        return l;
    };
    label(Msg::appTitle(), 30, true);
    label(QStringLiteral("Ardvale · 住养 · 护理 · 财务"), 13, false);
    label(QStringLiteral("×"), 20, false);
    label(QStringLiteral("用户名"), 15, false);
    lay->addWidget(new QLineEdit);
    label(QStringLiteral("密  码"), 15, false);
    lay->addWidget(new QLineEdit);
    auto *button = new QPushButton(QStringLiteral("登 录"));
    QFont bf = button->font();
    bf.setPixelSize(15);
    button->setFont(bf);
    lay->addWidget(button);
    dialog.show();
    if (!waitExposed(&dialog))
        return 1;
    QCoreApplication::processEvents();
    const double dialogShown = us(clock);
    idle(kTypingMs);

    QElapsedTimer click;
    click.start();
    QMainWindow main;
    QMenu *menu = nullptr;
    for (const MenuItemDef &item : MenuTable::items()) {
        if (item.kind == MenuKind::TopLevel)
            menu = main.menuBar()->addMenu(item.caption);
        else if (item.kind == MenuKind::Separator)
            menu->addSeparator();
        else
            menu->addAction(item.caption);
    }
    QToolBar *bar = main.addToolBar(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    int n = 0;
    for (const auto &def : MenuTable::toolButtons()) {
        QPixmap picture(24, 24);
        picture.fill(QColor::fromHsv((n++ * 36) % 360, 160, 200));
        auto *b = new QToolButton(bar);
        b->setText(def.caption);
        b->setIcon(QIcon(picture));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(60, 47);
        b->setAutoRaise(true);
        bar->addWidget(b);
    }
    auto *pages = new QTabWidget;
    pages->setDocumentMode(true);
    auto *home = new QWidget;
    auto *homeLay = new QVBoxLayout(home);
    homeLay->setContentsMargins(0, 0, 0, 0);
    homeLay->addWidget(new QTextBrowser, 1);
    auto *status = new QStatusBar;
    for (int i = 0; i < 8; ++i)
        status->addWidget(new QLabel(QStringLiteral("用户名：")));
    homeLay->addWidget(status);
    pages->addTab(home, QStringLiteral("首页"));
    main.setCentralWidget(pages);
    dialog.hide();
    if (QScreen *s = QGuiApplication::primaryScreen())
        main.setGeometry(s->availableGeometry());
    main.showMaximized();
    if (!waitExposed(&main))
        return 1;
    std::printf("%.1f %.1f %ld\n", dialogShown, us(click), statusKb("VmHWM:"));
    return 0;
}

// The program: start, login window, the login clicked after a while.
int program(int argc, char **argv, QElapsedTimer &clock)
{
    QTemporaryDir dir;
    const QString shipped = QStringLiteral(ARDVALE_BIN_DIR);
    for (const QString &name : {QStringLiteral("zadazu.mdb"), QStringLiteral("help.chm")})
        QFile::copy(shipped + QLatin1Char('/') + name, dir.filePath(name));
    QDir().mkpath(dir.filePath(QStringLiteral("page")));
    QFile::copy(shipped + QStringLiteral("/page/lc.html"), dir.filePath(QStringLiteral("page/lc.html")));
    const double copied = us(clock);

    // The program's own start, step by step as its main() takes it.
    ArdvaleApplication app(argc, argv);
    AppPaths::setProgramDir(dir.path());
    registerAllWindows();
    LengthNotice::install();
    Startup::openDatabase();
    TFlogin::setAnimated(false);
    auto *login = new TFlogin;
    login->show();
    if (!waitExposed(login)) {
        std::fprintf(stderr, "the login window was not shown\n");
        return 1;
    }
    QCoreApplication::processEvents();
    const double loginShown = us(clock) - copied;
    idle(kTypingMs);

    login->Euser->setText(QStringLiteral("admin"));
    login->Epswd->setText(QStringLiteral("admin"));
    QElapsedTimer click;
    click.start();
    login->SB_login->click();
    if (!login->mainWindow() || !waitExposed(login->mainWindow())) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }
    const double mainShown = us(click);
    delete login;
    std::printf("%.1f %.1f %ld\n", loginShown, mainShown, statusKb("VmHWM:"));
    return 0;
}

// One start of this program as a child process: its three figures.
bool child(const char *mode, double &first, double &second, long &peakKb)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", mode, p.readAllStandardError().constData());
        return false;
    }
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (f.size() < 3)
        return false;
    first = f[0].toDouble();
    second = f[1].toDouble();
    peakKb = f[2].toLong();
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return bare(argc, argv, clock);
    if (argc > 1 && std::strcmp(argv[1], "--program") == 0)
        return program(argc, argv, clock);

    const int repeat = std::max(2, bench::argValue(argc, argv, "--repeat", 3));
    QCoreApplication app(argc, argv);
    bench::Figure login, shown;
    for (int i = 0; i < repeat; ++i) {
        double bareDialog = 0, bareMain = 0, loginShown = 0, mainShown = 0;
        long bareKb = 0, programKb = 0;
        if (!child("--bare", bareDialog, bareMain, bareKb) || !child("--program", loginShown, mainShown, programKb))
            return 1;
        const bench::Run l{bareDialog, bareKb}, p{loginShown, programKb}, lm{bareMain, bareKb}, pm{mainShown, programKb};
        if (i == 0) {
            login.limitCold = login.limitBest = l;
            login.cold = login.best = p;
            shown.limitCold = shown.limitBest = lm;
            shown.cold = shown.best = pm;
        }
        if (l.us < login.limitBest.us)
            login.limitBest = l;
        if (p.us < login.best.us)
            login.best = p;
        if (lm.us < shown.limitBest.us)
            shown.limitBest = lm;
        if (pm.us < shown.best.us)
            shown.best = pm;
        for (bench::Figure *f : {&login, &shown}) {
            f->peakKb = std::max(f->peakKb, programKb);
            f->limitPeakKb = std::max(f->limitPeakKb, bareKb);
        }
    }
    std::printf("%d starts of each, in turns; each figure cold by its nature (a process of its own)\n\n", repeat);
    bench::printHeader();
    bench::print("start to login window shown", login, "bare dialog, same texts");
    bench::print("login click to main window shown", shown, "bare main window");
    return 0;
}
