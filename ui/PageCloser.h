#pragma once
class QWidget;
// Closes the tab page of a window that is not a list window (a report) the
// way a list window's "关闭" closes its own: the tab is hidden, the window kept.
void closeTabPage(QWidget *page);
