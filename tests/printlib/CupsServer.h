/*
 * Brings up a private print server for a test and reads back what was printed. start() prepares
 * the folders and two configuration files, launches cupsd, waits for its socket, points
 * CUPS_SERVER at it and only then has lpadmin create the queue. Jobs sent to that queue land in
 * one output file, which waitForJob() polls until it holds a complete PostScript document. Call
 * clearOutput() between jobs, since a finished one left in place would be taken for the next.
 * stop() ends the process, and the folder goes with the object.
 */
#pragma once

// A CUPS server of the test's own: cupsd in the foreground with its
// configuration, spool and socket in a temporary folder, one queue "q" that
// writes each job to a file, made the default. The machine's CUPS is never
// touched: clients reach this one through CUPS_SERVER.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace printtest {

class CupsServer {
public:
    // Runs before the members are destroyed, so cupsd is stopped while its folder still exists.
    ~CupsServer() { stop(); }

    // Starts the server; an empty text on success, else why it could not.
    QString start()
    {
        // Given a list of paths, findExecutable searches only there, so /usr/sbin need not be in
        // PATH.
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
        const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")});
        if (cupsd.isEmpty() || lpadmin.isEmpty())
            return QStringLiteral("cupsd or lpadmin is not installed (scripts/setup.sh installs cups)");
        if (geteuid() != 0)
            return QStringLiteral("cupsd runs with User lp only when started as root");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString d = m_dir.path();
        // QTemporaryDir makes its folder accessible to the owner alone. Processes running as lp
        // must be able to pass through it to reach the spool.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                     | QFileDevice::ExeOther);
        for (const char *sub : {"spool", "tmp", "cache", "state", "log", "ppd", "ssl"})
            QDir(d).mkdir(QLatin1String(sub));
        // These folders are written by processes running as lp, so the group gets full access and
        // others get none.
        for (const char *sub : {"spool", "tmp", "cache", "state"}) {
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("root:lp"), QDir(d).filePath(QLatin1String(sub))});
            QFile::setPermissions(QDir(d).filePath(QLatin1String(sub)),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
        }
        // The socket is the only address listened on, so no network port is opened. Neither
        // location asks for a login, which lets lpadmin add the queue without a password.
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket()));
        // FileDevice Yes is what permits a queue with a file: address; without it lpadmin could
        // not set up the output file. The single arg() replaces every %1.
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("FileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\nServerRoot %1\n"
                             "RequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                             "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                  .arg(d));
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // With -f cupsd stays in the foreground, so m_cupsd is the server itself and stop() can
        // end it; a daemon would detach from it.
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), QDir(d).filePath(QStringLiteral("cupsd.conf")),
                              QStringLiteral("-s"), QDir(d).filePath(QStringLiteral("cups-files.conf"))});
        if (!m_cupsd.waitForStarted(5000))
            return QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        // Being started does not mean being ready: the socket appears later. 100 rounds of 50 ms
        // allow about 5 seconds.
        for (int i = 0; i < 100 && !QFileInfo::exists(socket()); ++i)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket()))
            return QStringLiteral("cupsd made no socket: ") + QString::fromLocal8Bit(m_cupsd.readAll());
        // Set before lpadmin starts, because child processes inherit it; otherwise the queue would
        // be created on the machine's own server.
        qputenv("CUPS_SERVER", socket().toUtf8());
        QProcess admin;
        admin.setProcessChannelMode(QProcess::MergedChannels);
        // After -p, the -E option enables the queue and lets it accept jobs.
        admin.start(lpadmin, {QStringLiteral("-p"), QStringLiteral("q"), QStringLiteral("-E"), QStringLiteral("-v"),
                              QStringLiteral("file://") + output(), QStringLiteral("-m"),
                              QStringLiteral("drv:///sample.drv/generic.ppd")});
        admin.waitForFinished(20000);
        if (admin.exitCode() != 0)
            return QStringLiteral("lpadmin failed: ") + QString::fromLocal8Bit(admin.readAll());
        // Makes q the default, so jobs that name no printer reach it.
        admin.start(lpadmin, {QStringLiteral("-d"), QStringLiteral("q")});
        admin.waitForFinished(20000);
        if (admin.exitCode() != 0)
            return QStringLiteral("lpadmin -d failed: ") + QString::fromLocal8Bit(admin.readAll());
        return QString();
    }

    // Asks cupsd to end and kills it if it hasn't within 5 seconds; the last wait collects the
    // killed process. A second call finds nothing running and does nothing.
    void stop()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(2000);
        }
    }

    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    // Where the queue writes each job.
    QString output() const { return m_dir.filePath(QStringLiteral("out.ps")); }

    // Waits until the queue has written a finished job, and gives it.
    QByteArray waitForJob(int timeoutMs = 60000) const
    {
        // Kept outside the loop so that a timeout returns the last content read, which may be
        // empty or incomplete; callers must check it.
        QByteArray data;
        // Only the pauses are counted, 600 of them by default, so the real wait can run slightly
        // longer.
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            QFile f(output());
            if (f.open(QIODevice::ReadOnly)) {
                data = f.readAll();
                // The trailer carries the page count; a job ends with %%EOF and ^D.
                if (data.contains("%%Trailer") && data.contains("%%EOF") && QRegularExpression(QStringLiteral("%%Pages: \\d+"))
                                                              .match(QString::fromLatin1(data))
                                                              .hasMatch())
                    return data;
            }
            QThread::msleep(100);
        }
        return data;
    }
    // Removing a file that isn't there merely fails, so this can also be called before the first
    // job.
    void clearOutput() const { QFile::remove(output()); }

private:
    void write(const QString &name, const QString &text)
    {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    // Declared before m_cupsd and so destroyed after it: the folder outlives the process that uses
    // it.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
};

} // namespace printtest
