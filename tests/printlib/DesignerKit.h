#pragma once

// Driving the designer as a user does: mouse events on the page panel and
// on items, keys on its controls.

#include "Designer.h"
#include "PrintTestKit.h"
#include "ReceiptFixture.h"
#include "LayoutStore.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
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

// A designer's surroundings as the host program gives them: a host folder of
// its own with its layout store, and the receipt grid "打印单" of three rows.
struct DesignerHost {
    QString module;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<qvprint::TLayoutStore> store;
    qvprint::TGridList grids;

    bool open(const QString &moduleName)
    {
        module = moduleName;
        dir = std::make_unique<QTemporaryDir>();
        if (!QDir(dir->path()).mkdir(QStringLiteral("parameter")))
            return false;
        store = std::make_unique<qvprint::TLayoutStore>(dir->path());
        store->Open();
        registerGrid(grids, QStringLiteral("打印单"), receiptRows(3));
        return true;
    }
    void close()
    {
        grids.Clear();
        store.reset();
        dir.reset();
    }
    qvprint::TPrintContext context()
    {
        qvprint::TPrintContext c;
        c.ModuleName = module;
        c.Store = store.get();
        c.Grids = &grids;
        c.HostFolder = dir->path();
        return c;
    }
    std::unique_ptr<qvprint::TFrmDesignMain> designer()
    {
        auto d = std::make_unique<qvprint::TFrmDesignMain>(context(), nullptr);
        d->show();
        return d;
    }
};

// Matches for the steps of a ModalScript.
inline ModalScript::Match named(const char *objectName)
{
    return [objectName](QWidget *w) { return w->objectName() == QLatin1String(objectName); };
}
template <typename T> ModalScript::Match ofType()
{
    return [](QWidget *w) { return qobject_cast<T *>(w) != nullptr; };
}
inline void clickSoon(QWidget *window, const char *name)
{
    if (auto *b = window->findChild<QAbstractButton *>(QLatin1String(name)))
        QTimer::singleShot(0, b, &QAbstractButton::click);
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
