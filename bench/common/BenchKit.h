#pragma once
// What the benchmarks share: the program opened on a copy of the shipped
// database in a folder of the benchmark's own, a timer that lets the windows
// paint, and the process's memory as the kernel reports it.
#include "Registration.h"
#include "core/AppPaths.h"
#include "core/ArdvaleApplication.h"
#include "core/Database.h"
#include "core/Messages.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace bench {

// A line of /proc/self/status in kB ("VmRSS:", "VmHWM:"), or -1.
inline long statusKb(const char *key)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) {
            kb = std::atol(line + n);
            break;
        }
    std::fclose(f);
    return kb;
}

// Milliseconds for `f` and the painting it leaves to do.
inline qint64 timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    QCoreApplication::processEvents();
    return t.elapsed();
}

// A figure beside the same statements through libsqlite3 alone, and their
// ratio; a negative limit prints the figure alone.
inline void report(const char *what, qint64 ms, qint64 limit, int width = 40)
{
    if (limit < 0) {
        std::printf("%-*s %6lld ms\n", width, what, static_cast<long long>(ms));
        return;
    }
    std::printf("%-*s %6lld ms   libsqlite3 alone %5lld ms   ratio %.1f\n", width, what, static_cast<long long>(ms),
                static_cast<long long>(limit), double(ms) / double(limit > 0 ? limit : 1));
}

// Copies the shipped database and the region codes into `folder`, points the
// program there with every window registered, and connects. Message boxes are
// told on stderr (all but the `quiet` texts) and answered "是" where they ask,
// else OK when `answerYes` is false. Returns the database's path, or an empty
// text when it could not be opened.
inline QString openShippedCopy(const QString &folder, const QStringList &quiet = {}, bool answerYes = false)
{
    const QString file = folder + QStringLiteral("/zadazu.mdb");
    QFile::copy(QStringLiteral(ARDVALE_BIN_DIR "/zadazu.mdb"), file);
    QFile::copy(QStringLiteral(ARDVALE_BIN_DIR "/regioncode.dat"), folder + QStringLiteral("/regioncode.dat"));
    AppPaths::setProgramDir(folder);
    registerAllWindows();
    Msg::setInterceptor([quiet, answerYes](const Msg::Box &b) {
        if (!quiet.contains(b.text))
            std::fprintf(stderr, "box: %s\n", qPrintable(b.text));
        return answerYes && b.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    if (!ArdvaleApplication::guarded([] { DM.connect(); }))
        return {};
    return file;
}

} // namespace bench
