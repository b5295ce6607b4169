/*
 * Keeps the tables that link a menu caption or a window key to the code that opens the window.
 * Registration fills them, and the menu and other windows look things up in them. Tab factories
 * are handed out for the caller to run, while modal dialogs are built here at first use and kept.
 * A lookup that finds nothing gives an empty factory, nullptr or false, which the caller has to
 * test for.
 */
#include "WindowRegistry.h"
#include <QHash>

namespace {
struct Registry
{
    QHash<QString, WindowRegistry::TabFactory> tabs;
    QHash<QString, WindowRegistry::ModalFactory> modals;
    // A QPointer turns null when its dialog is deleted elsewhere, so no dangling pointer is handed
    // out.
    QHash<QString, QPointer<QDialog>> kept;
    QHash<QString, WindowRegistry::RecordViewer> viewers;
    QHash<QString, WindowRegistry::DataViewer> dataViewers;
};
Registry &reg()
{
    // Built at the first call, so registering does not depend on the order of static
    // initialisation.
    static Registry r;
    return r;
}
}

namespace WindowRegistry {

void registerTab(const QString &menuCaption, TabFactory factory) { reg().tabs.insert(menuCaption, std::move(factory)); }
void registerModal(const QString &menuCaption, ModalFactory factory)
{
    reg().modals.insert(menuCaption, std::move(factory));
}
bool has(const QString &menuCaption) { return reg().tabs.contains(menuCaption) || reg().modals.contains(menuCaption); }
QStringList registeredCaptions()
{
    QStringList out = reg().tabs.keys();
    out += reg().modals.keys();
    out.removeDuplicates();
    out.sort();
    return out;
}

TabFactory tabFactory(const QString &menuCaption) { return reg().tabs.value(menuCaption); }

QDialog *existingModal(const QString &menuCaption) { return reg().kept.value(menuCaption).data(); }

QDialog *modalInstance(const QString &menuCaption)
{
    // A new caption gets an empty slot here. A slot whose dialog was deleted is empty too, and is
    // filled with a fresh one.
    QPointer<QDialog> &slot = reg().kept[menuCaption];
    if (!slot) {
        auto f = reg().modals.value(menuCaption);
        if (!f)
            return nullptr;
        slot = f();
    }
    return slot.data();
}

void destroyModals()
{
    for (auto &p : reg().kept)
        delete p.data();
    reg().kept.clear();
}

void registerRecordViewer(const WindowKey &key, RecordViewer viewer)
{
    if (viewer)
        reg().viewers.insert(key.name(), std::move(viewer));
    else
        reg().viewers.remove(key.name());
}

bool hasRecordViewer(const WindowKey &key)
{
    return bool(reg().viewers.value(key.name())) || bool(reg().dataViewers.value(key.name()));
}

void registerDataViewer(const WindowKey &key, DataViewer viewer)
{
    if (viewer)
        reg().dataViewers.insert(key.name(), std::move(viewer));
    else
        reg().dataViewers.remove(key.name());
}

bool viewData(const WindowKey &key, const QVariantHash &data, QWidget *parent)
{
    const auto viewer = reg().dataViewers.value(key.name());
    if (!viewer)
        return false;
    viewer(data, parent);
    return true;
}

bool viewRecord(const WindowKey &key, qint64 id, QWidget *parent)
{
    const auto viewer = reg().viewers.value(key.name());
    if (!viewer)
        return false;
    viewer(id, parent);
    return true;
}


} // namespace WindowRegistry
