#pragma once
class QWidget;

// Puts a window over the window it was opened from: centred on the caller's
// window, kept within the caller's screen (never off its edges), and no
// larger than that screen's work area. Without a caller the window is
// centred on the primary screen.
void placeOver(QWidget *window, const QWidget *caller);
