#pragma once
#include "WindowKeys.h"
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QWidget>
#include <functional>

// How the main menu reaches windows that live in other parts of the program.
// Each part registers, by menu caption, how to build the window of an item;
// an item nobody registered yet does nothing. An open window is reached
// through what opened it: a tab page by its caption in the main window, a
// kept dialog by its menu caption here.
namespace WindowRegistry {

using TabFactory = std::function<QWidget *()>;
using ModalFactory = std::function<QDialog *()>;

void registerTab(const QString &menuCaption, TabFactory factory);
void registerModal(const QString &menuCaption, ModalFactory factory);
bool has(const QString &menuCaption);
// Every menu caption a window is registered for, tab or modal.
QStringList registeredCaptions();
TabFactory tabFactory(const QString &menuCaption);
// The kept dialog of a modal item, built at its first use.
QDialog *modalInstance(const QString &menuCaption);
// The kept dialog if it was built already, else nullptr.
QDialog *existingModal(const QString &menuCaption);
// Frees every kept dialog (at the end of the program, and between tests).
void destroyModals();

// How one window shows a record that another part of the program owns, for
// viewing only (the bed list opening a resident's record, for instance). The
// owner registers the viewer by its key (WindowKeys.h); without one nothing opens.
// An empty viewer takes a registration back.
using RecordViewer = std::function<void(qint64 id, QWidget *parent)>;
void registerRecordViewer(const WindowKey &key, RecordViewer viewer);
bool viewRecord(const WindowKey &key, qint64 id, QWidget *parent = nullptr);
bool hasRecordViewer(const WindowKey &key);

// How one window opens a window another part of the program owns on data it
// hands over, rather than on a stored record (a consultation of the reception
// turned into an admission opens the resident record filled from it). The
// fields handed over are named with the key (WindowKeys.h). A key served this
// way counts as registered for hasRecordViewer().
using DataViewer = std::function<void(const QVariantHash &data, QWidget *parent)>;
void registerDataViewer(const WindowKey &key, DataViewer viewer);
bool viewData(const WindowKey &key, const QVariantHash &data, QWidget *parent = nullptr);

} // namespace WindowRegistry
