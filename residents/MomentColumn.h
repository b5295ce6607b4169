#pragma once
// Moments of entry are stored with their milliseconds ("yyyy-MM-dd
// HH:mm:ss.zzz"); a list shows them whole in a column this wide.
#include <QFontMetrics>
#include <QString>
#include <QWidget>

inline int momentColumnWidth(const QWidget *view)
{
    return QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("0000-00-00 00:00:00.000")) + 16;
}
