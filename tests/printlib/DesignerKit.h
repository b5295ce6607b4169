#pragma once

// Driving the designer as a user does: mouse events on the page panel and
// on items, keys on its controls.

#include "Designer.h"
#include "PrintTestKit.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>

namespace printtest {

inline void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// A press, moves in steps and a release, all on one widget (which holds the
// mouse while the button is down), in that widget's coordinates.
inline void drag(QWidget *w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier, int steps = 4)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
    for (int i = 1; i <= steps; ++i)
        sendMouse(w, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton, mods);
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
}

// A drag of an item that moves under the mouse: the mouse travels by delta
// over the page, and each event's position is taken relative to where the
// item is at that moment, as the window system reports it.
inline void dragItem(QWidget *item, QPoint at, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     int steps = 4)
{
    const QPoint start = item->mapToParent(at);
    sendMouse(item, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
    for (int i = 1; i <= steps; ++i)
        sendMouse(item, QEvent::MouseMove, start + delta * i / steps - item->pos(), Qt::NoButton, Qt::LeftButton,
                  mods);
    sendMouse(item, QEvent::MouseButtonRelease, start + delta - item->pos(), Qt::LeftButton, Qt::NoButton, mods);
}

inline void click(QWidget *w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, at, button, button, mods);
    sendMouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton, mods);
}

inline QString pane(QWidget *d, const char *name)
{
    auto *l = d->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<no pane %1>").arg(QLatin1String(name));
}

// Places an item with a tool button and a drag over the page.
inline qvprint::TCustomTool *place(qvprint::TFrmDesignMain &d, const char *toolButton, QRect r)
{
    clickChild(&d, toolButton);
    drag(d.PagePanel(), r.topLeft(), r.topLeft() + QPoint(r.width(), r.height()));
    return d.Page().Items.Last();
}

// A key as the user types it into one of the designer's controls.
inline void key(qvprint::TFrmDesignMain &d, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = d.findChild<QScrollArea *>(QStringLiteral("ScrollBox"));
    QTest::keyClick(target, k, mods);
}

} // namespace printtest
