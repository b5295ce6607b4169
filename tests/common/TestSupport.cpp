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

bool runModal(const std::function<void()> &open, const std::function<void(QWidget *)> &answer, int timeoutMs)
{
    QWidget *const before = QApplication::activeModalWidget();
    QPointer<QWidget> dialog;
    bool seen = false;
    const char *failure = nullptr;
    QElapsedTimer clock;
    clock.start();
    auto giveUp = [&](const char *why) {
        failure = why;
        if (QWidget *m = QApplication::activeModalWidget(); m && m != before) {
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        }
    };
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (failure)
            return;
        QWidget *m = QApplication::activeModalWidget();
        if (!seen) {
            if (m && m != before) {
                seen = true;
                dialog = m;
                clock.restart();
                answer(m);
            } else if (clock.elapsed() > timeoutMs) {
                giveUp("no modal dialog came up");
            }
            return;
        }
        if (dialog && dialog->isVisible() && clock.elapsed() > timeoutMs)
            giveUp("the modal dialog was still open after the answer");
    });
    poll.start();
    open();
    poll.stop();
    if (!failure && !seen)
        failure = "no modal dialog came up";
    if (failure) {
        qWarning("runModal: %s", failure);
        return false;
    }
    return true;
}
