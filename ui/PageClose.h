#pragma once
// How a tab page that is not a list window closes: as a list window's "关闭",
// its tab is hidden and the home page shown; the window stays alive.
class QWidget;
void closeTabPage(QWidget *page);
