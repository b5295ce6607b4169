/*
 * Finds the pixels per millimetre from the first source that answers: the process-wide override,
 * the given window, the primary screen, and finally the 96 dpi defaults of the struct.
 */
#include "PixelsPerMm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qvprint {

namespace {
std::optional<PixelsPerMm> &overrideValue()
{
    static std::optional<PixelsPerMm> value;
    return value;
}
} // namespace

PixelsPerMm ScreenPixelsPerMm(const QWidget *window)
{
    if (overrideValue())
        return *overrideValue();
    if (window)
        return PixelsPerMmAtDpi(window->logicalDpiX(), window->logicalDpiY());
    // Without an application object, or with no screen attached, there is nothing to ask.
    if (qGuiApp) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return PixelsPerMmAtDpi(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
    }
    return PixelsPerMm{};
}

void SetPixelsPerMmOverride(std::optional<PixelsPerMm> value)
{
    overrideValue() = value;
}

} // namespace qvprint
