/*
 * Shrinks a window to the work area if needed, centres it, then pushes it back inside the edges.
 */
#include "WindowPlace.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void placeOver(QWidget *window, const QWidget *caller)
{
    const QWidget *over = caller ? caller->window() : nullptr;
    QScreen *screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->resize(window->size().boundedTo(area.size()));
    const QPoint centre = over && over->isVisible() ? over->frameGeometry().center() : area.center();
    QRect r(QPoint(0, 0), window->size());
    r.moveCenter(centre);
    // Within the work area: first the right and bottom edges, then the left and top.
    r.moveRight(std::min(r.right(), area.right()));
    r.moveBottom(std::min(r.bottom(), area.bottom()));
    // Left and top come last, so they win when a minimum size keeps the window larger than the
    // area, and its top-left corner stays in view.
    r.moveLeft(std::max(r.left(), area.left()));
    r.moveTop(std::max(r.top(), area.top()));
    window->move(r.topLeft());
}
