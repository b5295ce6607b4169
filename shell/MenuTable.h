#pragma once
#include <QList>
#include <QString>

// The main menu as one table. Its order is the order of a role's rights string
// (one character per position, separators and top-level items included), and it
// drives the menu bar, the toolbar, the home-page links and the rights tree alike.
enum class MenuKind { TopLevel, Separator, Tab, Modal, Other };

struct MenuItemDef
{
    int pos = 0;            // 1-based position in the rights string
    QString caption;        // as the menu shows it, accelerator mark included
    MenuKind kind = MenuKind::Other;
    QString tabCaption;     // the fixed caption of its tab page (Tab items)
    QString windowClass;    // the window it opens, e.g. "TFlog"; for Other items the action
    bool rightsCheck = true; // false for the few handlers that always act
    int parentPos = 0;      // the top-level item above it; 0 for a top-level item
};

namespace MenuTable {
constexpr int ItemCount = 82;
const QList<MenuItemDef> &items();          // in menu order, pos 1..82
const MenuItemDef *byPos(int pos);
const MenuItemDef *byCaption(const QString &caption); // first item with this caption

struct ToolButtonDef
{
    QString caption;
    QString hint;
    QString menuCaption;
    QString icon;
};
const QList<ToolButtonDef> &toolButtons();

struct HomeKeywordDef
{
    QString keyword;
    QString menuCaption; // empty: the link does nothing but is not followed
    bool thenAdd = false; // the opened list then adds a row, as its add button does
};
const QList<HomeKeywordDef> &homeKeywords();
}
