#pragma once
#include "MenuTable.h"
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

class QAction;
class QMenu;
class QTabWidget;
class QTextBrowser;
class QTimer;
class QToolBar;
class QToolButton;
class QSystemTrayIcon;
class QStatusBar;

// The main window: menu, toolbar, the tab pages with the home page, the tray
// icon, help, backup and restore, about, and the way out of the program.
class TFmain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFmain(QWidget *parent = nullptr);
    ~TFmain() override;

    // Lays the window out at the size it will show in and paints it once
    // off screen, so its first showing finds styles, fonts and pictures
    // ready. Reads nothing from the database.
    void prepareToShow(const QRect &geometry);

    bool OpenTabPage(const QString &caption);
    int FindTabPage(const QString &caption);

    // Shows or hides the menu items by a rights string; an empty string shows all.
    void applyRightsString(const QString &rights, bool restrictive);
    // The item is shown and so is the top-level item above it.
    bool isItemReachable(int pos) const;
    bool isItemVisible(int pos) const;

    // What a click on the item does (the toolbar and the home page run the same).
    void runMenuItem(int pos);
    void runMenuCaption(const QString &caption);
    // A home-page link: the keyword actions, or ordinary navigation.
    // Returns true when at least one keyword matched (navigation cancelled).
    bool dispatchHomeLink(const QUrl &url);

    // Hides the tab page that holds the window and shows the home page,
    // leaving the page and its window alive (a list window's "关闭").
    static void hideTabOf(QWidget *window);
    void hideTabAt(int index);
    void closeTabAt(int index);

    QTabWidget *pages() const { return m_pages; }
    QWidget *tabWindow(const QString &caption) const;
    QStatusBar *homeStatusBar() const { return m_status; }
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);
    QAction *menuAction(int pos) const { return m_actions.value(pos); }
    QToolButton *toolButton(const QString &caption) const;
    QTextBrowser *homePage() const { return m_home; }

    void backupDatabase();
    void restoreDatabase();
    void openHelp();
    void showAbout();
    void askExit();

signals:
    void exitRequested(); // the program should end (the login window closes)

protected:
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buildMenu();
    void buildToolbar();
    void buildPages();
    void fillDates();
    void openTabItem(const MenuItemDef &item);
    void openModalItem(const MenuItemDef &item);
    void runOtherItem(const MenuItemDef &item);
    void updateToolbarVisibility();
    void minimiseToTray();
    void dropWindowsOfReplacedData();
    void takeOperatorFromRestoredData();

    QHash<int, QAction *> m_actions;
    QHash<QString, QToolButton *> m_toolButtons;
    QHash<QString, QAction *> m_toolActions;
    QTabWidget *m_pages = nullptr;
    QTextBrowser *m_home = nullptr;
    QStatusBar *m_status = nullptr;
    QList<QLabel *> m_panels;
    QTimer *m_clock = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
};

