#pragma once

#include <optional>

class QWidget;

namespace qvprint {

// Screen pixels per millimetre, horizontally and vertically. Layouts are kept
// in millimetres and shown in pixels; every conversion takes its factors from
// here, so a fixed resolution can be set (tests use 96 dpi on any display).
struct PixelsPerMm {
    double x = 96.0 / 25.4;
    double y = 96.0 / 25.4;
};

// The logical resolution of the window's screen (or the primary screen)
// divided by 25.4, unless a fixed value has been set.
PixelsPerMm ScreenPixelsPerMm(const QWidget *window = nullptr);

// Fixes the value ScreenPixelsPerMm returns; std::nullopt returns to the screen.
void SetPixelsPerMmOverride(std::optional<PixelsPerMm> value);

inline PixelsPerMm PixelsPerMmAtDpi(double dpiX, double dpiY)
{
    return PixelsPerMm{dpiX / 25.4, dpiY / 25.4};
}

} // namespace qvprint
