#pragma once
#include "ShellFixture.h"
#include "shell/WindowRegistry.h"
#include <QApplication>
#include <QTableWidget>
#include <QTimer>
#include <functional>

// The kept dialog of a menu item, built the way the menu builds it, and shown.
template <class T> T *openMenuDialog(const QString &caption)
{
    T *w = qobject_cast<T *>(WindowRegistry::modalInstance(caption));
    if (w) {
        w->show();
        QCoreApplication::processEvents();
    }
    return w;
}

// Handles the next modal window once it is up (the way a person would act on it).
// Calls done(false) when no modal window appeared within two seconds.
inline void whenModal(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        QWidget *w = QApplication::activeModalWidget();
        if (w || ++*tries > 200) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(10);
}

inline QStringList gridColumn(const QTableWidget *grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
    return out;
}
