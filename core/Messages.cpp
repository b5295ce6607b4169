/*
 * Builds every message box in one place: info, warn, ask and error each fill a Box and pass it to
 * show, which either hands it to the installed interceptor or runs a modal QMessageBox and returns
 * the button. The interceptor is shared by all callers until setInterceptor replaces it.
 */
#include "Messages.h"
#include <QApplication>
#include <algorithm>
#include <QGridLayout>
#include <QSpacerItem>

namespace {
Msg::Interceptor g_interceptor;
}

namespace Msg {

QString appTitle() { return QStringLiteral("养老院管理系统"); }

QMessageBox::StandardButton show(const Box &box, QWidget *parent)
{
    // Comes before any widget is made, so an intercepted box never opens and the parent plays no
    // part.
    if (g_interceptor)
        return g_interceptor(box);
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox mb(box.icon, box.caption, box.text, box.buttons, parent);
    // A box of a short text is still wide enough for its caption beside the
    // title bar's buttons, which would otherwise cut "提示" to "…".
    if (auto *grid = qobject_cast<QGridLayout *>(mb.layout())) {
        // A caption 50 pixels wide gives max(240, 210) = 240; one of 120 gives 280.
        const int width = std::max(240, mb.fontMetrics().horizontalAdvance(box.caption) + 160);
        // The spacer has no height and spans a new last row, so it widens the box without moving
        // its contents.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    if (box.defaultButton != QMessageBox::NoButton)
        mb.setDefaultButton(box.defaultButton);
    else if (box.buttons & QMessageBox::No)
        mb.setDefaultButton(QMessageBox::Yes);
    return static_cast<QMessageBox::StandardButton>(mb.exec());
}

void info(const QString &text, QWidget *parent)
{
    show({QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok}, parent);
}

void warn(const QString &text, QWidget *parent)
{
    show({QMessageBox::Warning, QStringLiteral("提示"), text, QMessageBox::Ok}, parent);
}

bool ask(const QString &text, QWidget *parent)
{
    return show({QMessageBox::Question, QStringLiteral("提示"), text, QMessageBox::Yes | QMessageBox::No}, parent)
        == QMessageBox::Yes;
}

void error(const QString &text, QWidget *parent)
{
    show({QMessageBox::Critical, appTitle(), text, QMessageBox::Ok}, parent);
}

void setInterceptor(Interceptor interceptor) { g_interceptor = std::move(interceptor); }

} // namespace Msg
