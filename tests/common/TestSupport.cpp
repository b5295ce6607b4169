#include "TestSupport.h"
#include "ui/LengthNotice.h"
#include "Registration.h"
#include "shell/Login.h"
#include "shell/WindowRegistry.h"
#include "core/AppPaths.h"
#include "core/Database.h"
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <memory>

void ardvaleTestInit()
{
    registerAllWindows();
    LengthNotice::install();
    TFlogin::setAnimated(false);
}

QString TestProgramDir::shippedDir()
{
    const QByteArray env = qgetenv("ARDVALE_BIN_DIR");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : QString::fromLocal8Bit(env);
}

namespace {
void copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    QDir().mkpath(to);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyTree(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
        else
            QFile::copy(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
    }
}
}

TestProgramDir::TestProgramDir(bool withDatabase)
{
    const QString shipped = shippedDir();
    QDir src(shipped);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.fileName() == QLatin1String("zadazu.mdb") && !withDatabase)
            continue;
        if (fi.isDir())
            copyTree(fi.absoluteFilePath(), m_dir.filePath(fi.fileName()));
        else if (!fi.isExecutable() || fi.suffix() == QLatin1String("so"))
            QFile::copy(fi.absoluteFilePath(), m_dir.filePath(fi.fileName()));
    }
    AppPaths::setProgramDir(m_dir.path());
    if (withDatabase)
        DM.connect();
    else
        DM.close();
}

bool TestProgramDir::useDatabase(const QString &source)
{
    DM.close();
    const QString to = file(QStringLiteral("zadazu.mdb"));
    QFile::remove(to);
    if (!QFile::copy(source, to))
        return false;
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    DM.connect();
    return true;
}

TestProgramDir::~TestProgramDir()
{
    WindowRegistry::destroyModals();
    DM.close();
    AppPaths::setProgramDir(QString());
}

MessageLog::MessageLog()
{
    Msg::setInterceptor([this](const Msg::Box &b) {
        boxes.append(b);
        if (!answers.isEmpty())
            return answers.dequeue();
        return (b.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
}

MessageLog::~MessageLog() { Msg::setInterceptor({}); }

QStringList MessageLog::texts() const
{
    QStringList out;
    for (const auto &b : boxes)
        out << b.text;
    return out;
}

FileAnswers::FileAnswers()
{
    FileDialogs::setAnswerer([this](const FileDialogs::Request &r) {
        requests.append(r);
        return paths.isEmpty() ? QString() : paths.dequeue();
    });
}

FileAnswers::~FileAnswers() { FileDialogs::setAnswerer({}); }

void whenModalOf(const QMetaObject *expected, std::function<void(QWidget *)> act, int timeoutMs)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QByteArray test = QTest::currentTestFunction();
    const QString waitedFor = expected ? QString::fromLatin1(expected->className()) : QStringLiteral("modal window");
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && (!expected || w->metaObject()->inherits(expected))) {
            timer->stop();
            timer->deleteLater();
            click([&] { act(w); });
            // A failed check inside `act` leaves the window up: close it so the test goes on.
            if (QApplication::activeModalWidget() == w)
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
            return;
        }
        if (clock->elapsed() <= timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        const QString why = QStringLiteral("whenModal: no %1 came up within %2 ms").arg(waitedFor).arg(timeoutMs);
        // Blamed on the test that armed the hand while it runs; later only said.
        if (!test.isEmpty() && test == QTest::currentTestFunction())
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        else
            qWarning("%s", qPrintable(why));
    });
    timer->start();
}

FailAt::FailAt(const QString &needle, Options o)
{
    DM.setStatementHook([this, needle, o, armed = o.armOn.isEmpty()](const QString &sql) mutable {
        seen << sql;
        if (fired)
            afterFailure << sql;
        if (fired && o.once)
            return;
        const bool match = o.match == StartingWith ? sql.trimmed().startsWith(needle, Qt::CaseInsensitive)
                                                   : sql.contains(needle, Qt::CaseInsensitive);
        if (armed && match) {
            fired = true;
            throw DbError(o.error);
        }
        if (!armed && sql.contains(o.armOn, Qt::CaseInsensitive))
            armed = true;
    });
}

FailAt::~FailAt() { stop(); }

void FailAt::stop() { DM.setStatementHook({}); }

bool runModal(const std::function<void()> &open, const std::function<void(QWidget *)> &answer, int timeoutMs)
{
    return runModalOf(nullptr, open, answer, timeoutMs);
}

bool runModalOf(const QMetaObject *expected, const std::function<void()> &open,
                const std::function<void(QWidget *)> &answer, int timeoutMs)
{
    QWidget *const before = QApplication::activeModalWidget();
    QPointer<QWidget> dialog;
    QString waitedFor = expected ? QString::fromLatin1(expected->className()) : QStringLiteral("modal window");
    bool seen = false;
    QString failure;
    QElapsedTimer clock;
    clock.start();
    auto giveUp = [&](const QString &why) {
        failure = why;
        if (QWidget *m = QApplication::activeModalWidget(); m && m != before) {
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        }
    };
    auto comeUp = [&](QWidget *m) {
        return m && m != before && (!expected || m->metaObject()->inherits(expected));
    };
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!failure.isEmpty())
            return;
        QWidget *m = QApplication::activeModalWidget();
        if (!seen) {
            if (comeUp(m)) {
                seen = true;
                dialog = m;
                if (!expected)
                    waitedFor = QString::fromLatin1(m->metaObject()->className());
                clock.restart();
                answer(m);
            } else if (clock.elapsed() > timeoutMs) {
                giveUp(QStringLiteral("no %1 came up within %2 ms").arg(waitedFor).arg(timeoutMs));
            }
            return;
        }
        if (dialog && dialog->isVisible() && clock.elapsed() > timeoutMs)
            giveUp(QStringLiteral("the %1 was still open %2 ms after the answer").arg(waitedFor).arg(timeoutMs));
    });
    poll.start();
    open();
    poll.stop();
    if (failure.isEmpty() && !seen)
        failure = QStringLiteral("no %1 came up").arg(waitedFor);
    if (!failure.isEmpty()) {
        qWarning("runModal: %s", qPrintable(failure));
        return false;
    }
    return true;
}
