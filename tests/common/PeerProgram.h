#pragma once
// Another program on this test's database file: `ardvale_peer`, started as
// its own process on the program folder the test works in.
//
//   QCOMPARE(Peer::run({"pay", QString::number(elder), "0"}), QStringLiteral("ok"));
//   Peer holder({"hold", "3000"}); holder.waitFor("locked"); ... holder.finish();
#include "core/AppPaths.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

class Peer
{
public:
    explicit Peer(const QStringList &args)
    {
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/ardvale_peer"));
        m_process.setArguments(QStringList{AppPaths::programDir()} + args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~Peer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Waits until the peer prints `line` (its output meanwhile kept).
    bool waitFor(const QString &line, int timeoutMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (!m_out.split(QLatin1Char('\n')).contains(line)) {
            if (t.elapsed() > timeoutMs || (m_process.state() == QProcess::NotRunning && !m_process.bytesAvailable()))
                return false;
            m_process.waitForReadyRead(100);
            m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        }
        return true;
    }
    // Waits for the end; the last line the peer printed ("ok", "refused: ...").
    QString finish(int timeoutMs = 60000)
    {
        m_process.waitForFinished(timeoutMs);
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        const QStringList lines = m_out.trimmed().split(QLatin1Char('\n'));
        return lines.isEmpty() ? QString() : lines.last();
    }
    static QString run(const QStringList &args)
    {
        Peer p(args);
        return p.finish();
    }

private:
    QProcess m_process;
    QString m_out;
};
