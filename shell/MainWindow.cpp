#include "MainWindow.h"
#include "About.h"
#include "BackupRestore.h"
#include "WindowRegistry.h"
#include "core/AppPaths.h"
#include "core/Heap.h"
#include "core/ArdvaleApplication.h"
#include "core/Clock.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Session.h"
#include "ui/FileDialogs.h"
#include "ui/ListGrid.h"
#include "ui/ListWindow.h"
#include "core/Messages.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include "calendar/SolarLunar.h"
#include "ui/PopupMenu.h"


namespace {

const QString kHomeCaption = QStringLiteral("首页");

// Heap written while the login waits: more than the largest window's first
// opening takes beside its list's own columns.
constexpr size_t kFirstWindowsHeap = size_t(4) << 20;

// Runs an action once, just after a window's first paint on screen: the
// window paints while it handles its exposure, and the action is queued from
// there. A desktop that never reports the exposure gets the action after half a second.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWindow *window, QObject *owner, std::function<void()> action)
        : QObject(owner), m_window(window), m_action(std::move(action))
    {
        setObjectName(QStringLiteral("afterFirstPaint"));
        window->installEventFilter(this);
        QTimer::singleShot(500, this, [this] { fire(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == m_window && e->type() == QEvent::Expose && m_window->isExposed())
            QTimer::singleShot(0, this, [this] { fire(); });
        return false;
    }

private:
    void fire()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_window)
            m_window->removeEventFilter(this);
        m_action();
        deleteLater();
    }

    QPointer<QWindow> m_window;
    std::function<void()> m_action;
    bool m_done = false;
};

// Opens "page/lc.html" beside the program in the home page, or says it is missing.
void loadHomePage(QTextBrowser *home)
{
    const QString page = AppPaths::file(QStringLiteral("page/lc.html"));
    if (QFileInfo::exists(page))
        home->setSource(QUrl::fromLocalFile(page));
    else
        home->setHtml(QStringLiteral("<p>找不到首页文件 %1</p>").arg(page.toHtmlEscaped()));
}

// The folder the last backup or restore went to or came from; the next file
// dialog of either opens there. Kept while the program runs.
QString g_lastFolder;

QString lastFolder() { return g_lastFolder.isEmpty() ? QDir::homePath() : g_lastFolder; }
void rememberFolderOf(const QString &file) { g_lastFolder = QFileInfo(file).absolutePath(); }

// Toolbar pictures: a coloured disc with one character, drawn beforehand at
// the two sizes the toolbar uses (tools/toolbar-icons makes them), so showing
// them costs a small read and no text layout.
QIcon toolIcon(const QString &key)
{
    static const QStringList known = {"birthday", "fee",    "bank",     "survey", "overtime",
                                      "stock",    "upload", "operator", "help",   "exit"};
    const QString name = known.contains(key) ? key : QStringLiteral("other");
    QIcon icon;
    for (const int size : {24, 48})
        icon.addFile(QStringLiteral(":/toolbar/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

QString weekdayName(int dayOfWeek)
{
    static const char16_t *names[] = {u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期日"};
    return QString::fromUtf16(names[(dayOfWeek - 1) % 7]);
}

} // namespace

TFmain::TFmain(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(Msg::appTitle());
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildMenu();
    buildToolbar();
    buildPages();
    fillDates();

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this,
            [this] { setStatusText(3, Clock::now().time().toString(QStringLiteral("HH:mm:ss"))); });
    m_clock->start();
    setStatusText(3, Clock::now().time().toString(QStringLiteral("HH:mm:ss")));

    m_tray = new QSystemTrayIcon(this);
    m_tray->setIcon(windowIcon().isNull() ? toolIcon(QStringLiteral("birthday")) : windowIcon());
    m_tray->setToolTip(QStringLiteral("养老院"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) {
            m_tray->hide();
            showMaximized();
            activateWindow();
        }
    });
    TListWindow::setPageCloser(&TFmain::hideTabOf);
}

TFmain::~TFmain() = default;

void TFmain::prepareToShow(const QRect &geometry)
{
    setGeometry(geometry);
    // Painting into an image polishes every child, lays the window out and
    // loads what its first paint needs (the style's pictures, the glyphs of
    // the menu, toolbar, tab and status texts).
    QImage image(geometry.size(), QImage::Format_ARGB32_Premultiplied);
    render(&image);
    ListGrid::prepareFirstLists(font());
    // The first windows after the login then grow into pages written now.
    heap::reserve(kFirstWindowsHeap);
}

void TFmain::buildMenu()
{
    QMenu *current = nullptr;
    for (const MenuItemDef &item : MenuTable::items()) {
        QAction *action = nullptr;
        if (item.kind == MenuKind::TopLevel) {
            current = menuBar()->addMenu(item.caption);
            action = current->menuAction();
        } else if (item.kind == MenuKind::Separator) {
            action = current->addSeparator();
        } else {
            action = current->addAction(item.caption);
            const int pos = item.pos;
            guardAction(action, [this, pos] { runMenuItem(pos); });
        }
        m_actions.insert(item.pos, action);
    }
}

void TFmain::buildToolbar()
{
    QToolBar *bar = addToolBar(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    for (const auto &def : MenuTable::toolButtons()) {
        auto *b = new QToolButton(bar);
        b->setText(def.caption);
        b->setToolTip(def.hint);
        b->setIcon(toolIcon(def.icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(60, 47);
        b->setAutoRaise(true);
        const QString menuCaption = def.menuCaption;
        connect(b, &QToolButton::clicked, this, [this, menuCaption] { runMenuCaption(menuCaption); });
        // A widget on a toolbar is shown and hidden through its action.
        m_toolActions.insert(def.caption, bar->addWidget(b));
        m_toolButtons.insert(def.caption, b);
    }
}

void TFmain::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setTabsClosable(true);
    m_pages->setDocumentMode(true);
    setCentralWidget(m_pages);

    auto *home = new QWidget;
    auto *lay = new QVBoxLayout(home);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_home = new QTextBrowser(home);
    m_home->setOpenLinks(false);
    m_home->setFrameShape(QFrame::NoFrame);
    connect(m_home, &QTextBrowser::anchorClicked, this, [this](const QUrl &u) { dispatchHomeLink(u); });
    lay->addWidget(m_home, 1);

    m_status = new QStatusBar(home);
    m_status->setSizeGripEnabled(false);
    const int widths[] = {50, 100, 50, 100, 50, 200, 50, 120};
    const QString fixed[] = {QStringLiteral("用户名："), QString(), QStringLiteral("时间："), QString(),
                             QStringLiteral("日期："), QString(), QStringLiteral("农历："), QString()};
    for (int i = 0; i < 8; ++i) {
        auto *l = new QLabel(fixed[i], m_status);
        l->setMinimumWidth(widths[i]);
        l->setObjectName(QStringLiteral("panel%1").arg(i));
        m_status->addWidget(l);
        m_panels.append(l);
    }
    lay->addWidget(m_status);

    m_pages->addTab(home, kHomeCaption);
    // The home page cannot be closed: it has no close button.
    m_pages->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
    m_pages->tabBar()->setTabButton(0, QTabBar::LeftSide, nullptr);
    connect(m_pages, &QTabWidget::tabCloseRequested, this, &TFmain::closeTabAt);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // Another page in front before the first paint: the home page waits
        // until it comes to the front itself.
        if (index != 0)
            delete m_home->findChild<QObject *>(QStringLiteral("afterFirstPaint"), Qt::FindDirectChildrenOnly);
        else if (m_home->source().isEmpty() && isVisible())
            loadHomePage(m_home);
    });
    connect(m_pages->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int) { hideTabAt(m_pages->currentIndex()); });
}

void TFmain::fillDates()
{
    const QDate d = Clock::today();
    setStatusText(5, QStringLiteral("%1年%2月%3日 %4").arg(d.year()).arg(d.month()).arg(d.day()).arg(weekdayName(d.dayOfWeek())));
    setStatusText(7, LunarStatusText(d));
}

QString TFmain::statusText(int panel) const { return m_panels.value(panel) ? m_panels[panel]->text() : QString(); }

void TFmain::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < m_panels.size())
        m_panels[panel]->setText(text);
}

QToolButton *TFmain::toolButton(const QString &caption) const { return m_toolButtons.value(caption); }

void TFmain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Each time the window is shown (after login, back from the tray) the home
    // page opens afresh, whatever page a plain link had led to. A restore from
    // minimised by the desktop is no new showing.
    if (!e->spontaneous()) {
        if (m_home->source().isEmpty()) {
            // The first showing: the page loads just after the window's first
            // paint, so that paint never waits for the page. When another page
            // is in front by then, the home page loads when it comes to the front.
            auto load = [home = QPointer<QTextBrowser>(m_home)] {
                if (home && home->source().isEmpty() && home->isVisible())
                    loadHomePage(home);
            };
            if (QWindow *w = windowHandle())
                new AfterFirstPaint(w, m_home, load);
            else
                QTimer::singleShot(0, m_home, load);
        } else {
            loadHomePage(m_home);
        }
    }
}

// ---- tab pages ----

bool TFmain::OpenTabPage(const QString &caption)
{
    if (caption.isEmpty())
        return false;
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->tabText(i) == caption) {
            m_pages->setTabVisible(i, true);
            m_pages->setCurrentIndex(i);
            return true;
        }
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    const int idx = m_pages->addTab(page, caption);
    m_pages->setCurrentIndex(idx);
    return false;
}

int TFmain::FindTabPage(const QString &caption)
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->tabText(i) == caption) {
            m_pages->setCurrentIndex(i);
            return i;
        }
    return -1;
}

QWidget *TFmain::tabWindow(const QString &caption) const
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->tabText(i) == caption) {
            QWidget *page = m_pages->widget(i);
            if (page->layout() && page->layout()->count() > 0)
                return page->layout()->itemAt(0)->widget();
            return nullptr;
        }
    return nullptr;
}

void TFmain::closeTabAt(int index)
{
    if (m_pages->count() <= 1 || index <= 0 || index >= m_pages->count())
        return;
    if (m_pages->tabText(index) == kHomeCaption)
        return;
    QWidget *page = m_pages->widget(index);
    m_pages->removeTab(index);
    page->deleteLater();
}

void TFmain::hideTabAt(int index)
{
    if (index <= 0 || index >= m_pages->count() || m_pages->tabText(index) == kHomeCaption)
        return;
    m_pages->setCurrentIndex(0);
    m_pages->setTabVisible(index, false);
}

void TFmain::hideTabOf(QWidget *window)
{
    // A list window lives in a page of the main window that holds it.
    TFmain *main = nullptr;
    for (QWidget *w = window; w && !main; w = w->parentWidget())
        main = qobject_cast<TFmain *>(w);
    if (!main)
        return;
    QTabWidget *pages = main->m_pages;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(window)) {
            main->hideTabAt(i);
            return;
        }
}

// ---- menu, rights and dispatch ----

void TFmain::applyRightsString(const QString &rights, bool restrictive)
{
    for (const MenuItemDef &item : MenuTable::items()) {
        bool show = true;
        if (restrictive)
            show = item.pos <= rights.size() && rights.at(item.pos - 1) == QLatin1Char('1');
        if (QAction *a = m_actions.value(item.pos))
            a->setVisible(show);
    }
    updateToolbarVisibility();
}

bool TFmain::isItemVisible(int pos) const
{
    QAction *a = m_actions.value(pos);
    return a && a->isVisible();
}

bool TFmain::isItemReachable(int pos) const
{
    const MenuItemDef *it = MenuTable::byPos(pos);
    if (!it || !isItemVisible(pos))
        return false;
    return it->parentPos == 0 || isItemVisible(it->parentPos);
}

void TFmain::updateToolbarVisibility()
{
    for (const auto &def : MenuTable::toolButtons())
        if (const MenuItemDef *it = MenuTable::byCaption(def.menuCaption))
            if (QAction *a = m_toolActions.value(def.caption))
                a->setVisible(isItemReachable(it->pos));
}

void TFmain::runMenuCaption(const QString &caption)
{
    if (const MenuItemDef *it = MenuTable::byCaption(caption))
        runMenuItem(it->pos);
}

void TFmain::runMenuItem(int pos)
{
    const MenuItemDef *item = MenuTable::byPos(pos);
    if (!item)
        return;
    // A handler returns at once while its item is out of the operator's reach;
    // the few without a rights check still need their menu to be reachable to be clicked.
    if (item->rightsCheck && !isItemReachable(pos))
        return;
    switch (item->kind) {
    case MenuKind::Tab:
        openTabItem(*item);
        break;
    case MenuKind::Modal:
        openModalItem(*item);
        break;
    case MenuKind::Other:
        runOtherItem(*item);
        break;
    default:
        break;
    }
}

void TFmain::openTabItem(const MenuItemDef &item)
{
    auto factory = WindowRegistry::tabFactory(item.caption);
    if (!factory)
        return;
    if (OpenTabPage(item.tabCaption))
        return;
    const int idx = FindTabPage(item.tabCaption);
    if (idx < 0)
        return;
    QWidget *page = m_pages->widget(idx);
    QWidget *window = nullptr;
    try {
        window = factory();
    } catch (...) {
        // A window that failed to build leaves no empty page behind.
        m_pages->removeTab(idx);
        page->deleteLater();
        throw;
    }
    if (!window) {
        m_pages->removeTab(idx);
        page->deleteLater();
        return;
    }
    window->setParent(page);
    window->setWindowFlags(Qt::Widget);
    page->layout()->addWidget(window);
    window->show();
}

void TFmain::openModalItem(const MenuItemDef &item)
{
    if (QDialog *dlg = WindowRegistry::modalInstance(item.caption))
        dlg->exec();
}

void TFmain::runOtherItem(const MenuItemDef &item)
{
    if (item.windowClass == QLatin1String("exit"))
        askExit();
    else if (item.windowClass == QLatin1String("backup"))
        backupDatabase();
    else if (item.windowClass == QLatin1String("restore"))
        restoreDatabase();
    else if (item.windowClass == QLatin1String("help"))
        openHelp();
}

bool TFmain::dispatchHomeLink(const QUrl &url)
{
    const QString address = QUrl::fromPercentEncoding(url.toEncoded());
    bool matched = false;
    for (const auto &kw : MenuTable::homeKeywords()) {
        if (!address.contains(kw.keyword))
            continue;
        matched = true;
        if (kw.menuCaption.isEmpty())
            continue;
        // A link is no menu: its window may be out of the operator's reach,
        // and a click that does nothing would look broken.
        const MenuItemDef *item = MenuTable::byCaption(kw.menuCaption);
        if (item && item->rightsCheck && !isItemReachable(item->pos))
            Msg::info(QStringLiteral("您没有使用“%1”的权限").arg(kw.menuCaption), this);
        else {
            runMenuCaption(kw.menuCaption);
            if (kw.thenAdd && item)
                if (auto *list = qobject_cast<TListWindow *>(tabWindow(item->tabCaption)))
                    list->addRecord();
        }
    }
    if (matched)
        return true;
    // A link followed before the deferred first load still resolves against the home page.
    if (m_home->source().isEmpty())
        loadHomePage(m_home);
    const QUrl target = m_home->source().resolved(url);
    if (target.isLocalFile() || target.scheme().isEmpty())
        m_home->setSource(target);
    else
        QDesktopServices::openUrl(target);
    return false;
}

// ---- help, about, exit, tray ----

void TFmain::openHelp()
{
    const QString file = AppPaths::file(QStringLiteral("help.chm"));
    if (!QFileInfo::exists(file)) {
        Msg::warn(QStringLiteral("找不到帮助文件 %1").arg(file), this);
        return;
    }
    // The desktop opens the file with whatever reads CHM files; without one, say so.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QString handler;
    if (!opener.isEmpty()) {
        QProcess q;
        q.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/vnd.ms-htmlhelp")});
        if (q.waitForFinished(3000))
            handler = QString::fromUtf8(q.readAllStandardOutput()).trimmed();
    }
    if (opener.isEmpty() || handler.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        Msg::warn(QStringLiteral("本机没有可以打开帮助文件（.chm）的程序，无法打开帮助文档。\n帮助文件位于：%1").arg(file), this);
}

void TFmain::showAbout()
{
    if (QDialog *dlg = WindowRegistry::modalInstance(QStringLiteral("关于")))
        dlg->exec();
}

void TFmain::askExit()
{
    if (Msg::ask(QStringLiteral("确定要退出吗?"), this))
        emit exitRequested();
}

void TFmain::closeEvent(QCloseEvent *e)
{
    e->accept();
    emit exitRequested();
}

void TFmain::minimiseToTray()
{
    m_tray->show();
    hide();
}

void TFmain::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // Without a notification area a hidden window could not be found again:
        // then the window simply stays minimised.
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            QTimer::singleShot(0, this, &TFmain::minimiseToTray);
        }
    }
}

// ---- backup and restore ----

void TFmain::backupDatabase()
{
    const QString proposed = AppPaths::joinPath(lastFolder(),
                                                Clock::today().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("zadazu.mdb"));
    const QString target = FileDialogs::saveFile(this, QStringLiteral("备份数据库"), proposed,
                                                 QStringLiteral("数据库文件 (*.mdb);;所有文件 (*)"));
    if (target.isEmpty())
        return;
    rememberFolderOf(target);
    try {
        BackupRestore::backupTo(target);
    } catch (const std::exception &e) {
        Msg::error(QStringLiteral("备份失败：%1").arg(QString::fromUtf8(e.what())), this);
        return;
    }
    Msg::info(QStringLiteral("备份成功"), this);
}

void TFmain::restoreDatabase()
{
    const QString source = FileDialogs::openFile(this, QStringLiteral("还原数据库"), lastFolder(),
                                                 QStringLiteral("数据库文件 (*.mdb);;所有文件 (*)"));
    if (source.isEmpty())
        return;
    rememberFolderOf(source);
    if (!source.endsWith(QStringLiteral("zadazu.mdb"), Qt::CaseSensitive)) {
        Msg::info(QStringLiteral("请选择zadazu.mdb文件"), this);
        return;
    }
    try {
        BackupRestore::restoreFrom(source);
    } catch (const std::exception &e) {
        Msg::error(QStringLiteral("恢复失败：%1").arg(QString::fromUtf8(e.what())), this);
        return;
    }
    dropWindowsOfReplacedData();
    Msg::info(QStringLiteral("恢复成功"), this);
    takeOperatorFromRestoredData();
}

void TFmain::takeOperatorFromRestoredData()
{
    // The operator's id and rights came from the replaced file. In the
    // restored one the id may be nobody, somebody else or a disabled account,
    // and the role may grant other rights: the menu follows the restored
    // rights, and without the same operator there the program ends, so that
    // nothing is written under another person's id.
    Operator op = Session::current();
    const auto rows = DM.rows(QStringLiteral("select role_id from dict_op where id=:id and op_code=:code and state=0"),
                              {{QStringLiteral(":id"), op.id}, {QStringLiteral(":code"), op.account}});
    if (rows.isEmpty()) {
        Msg::info(QStringLiteral("恢复的数据库中没有操作员“%1”，请重新登录").arg(op.name), this);
        Session::end();
        emit exitRequested();
        return;
    }
    op.roleId = rows.first().value(0).toInt();
    Session::begin(op);
    const QVariant rights = DM.scalar(QStringLiteral("select allright from dict_role_right where id=:id"),
                                      {{QStringLiteral(":id"), op.roleId}});
    const QString text = rights.isNull() ? QString() : rights.toString();
    // As at login: no rights row or an empty string leaves every item shown.
    applyRightsString(QString(), false);
    if (!text.isEmpty())
        applyRightsString(text, true);
}

void TFmain::dropWindowsOfReplacedData()
{
    // Rows on show came from the replaced file; their ids may name other rows
    // of the restored one, so no window may act on them any more. The pages go
    // with their windows (a later opening builds them afresh), the kept
    // dialogs are freed, and every list still alive reloads.
    for (int i = m_pages->count() - 1; i > 0; --i) {
        QWidget *page = m_pages->widget(i);
        m_pages->removeTab(i);
        delete page;
    }
    m_pages->setCurrentIndex(0);
    WindowRegistry::destroyModals();
    for (const QString &table : BackupRestore::requiredTables())
        DataBus::announce(table);
}
