/*
 * Resolves names against one process-wide folder, looked up on each call, so setProgramDir()
 * affects only paths built afterwards.
 */
#include "AppPaths.h"
#include <QCoreApplication>

namespace {
QString g_dir;
}

namespace AppPaths {
QString programDir()
{
    return g_dir.isEmpty() ? QCoreApplication::applicationDirPath() : g_dir;
}

void setProgramDir(const QString &dir) { g_dir = dir; }

QString joinPath(const QString &dir, const QString &relative)
{
    if (dir.endsWith(QLatin1Char('/')))
        return dir + relative;
    return dir + QLatin1Char('/') + relative;
}

QString file(const QString &relative) { return joinPath(programDir(), relative); }
}
