#pragma once
class QWidget;

// Hides the tab page of a window that lives on one (its "关闭" or "退出"),
// as a list window's closePage() does, for windows that are not list windows.
void closeTabPage(QWidget *window);
