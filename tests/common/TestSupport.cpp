/*
 * Gives each test a private program folder and answers for the person who would otherwise sit at
 * the message boxes and file dialogs. A helper object hooks itself in when constructed, as the
 * folder behind AppPaths and DM or as a callback for boxes, dialogs or SQL statements, and unhooks
 * itself when destroyed. The callbacks hold the helper's address, so it must stay alive while they
 * are installed.
 */
#include "TestSupport.h"
#include "ui/LengthNotice.h"
#include "Registration.h"
#include "shell/Login.h"
#include "shell/WindowRegistry.h"
#include "core/AppPaths.h"
#include "core/Database.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

void ardvaleTestInit()
{
    registerAllWindows();
    LengthNotice::install();
    TFlogin::setAnimated(false);
    setModalClickRunner([](const std::function<void()> &act) { click(act); });
}

QString TestProgramDir::shippedDir()
{
    // An empty variable counts as unset: tests run from /b/tests then use /b/tests/../bin, that is
    // /b/bin.
    const QByteArray env = qgetenv("ARDVALE_BIN_DIR");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : QString::fromLocal8Bit(env);
}

namespace {
void copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    // QFile::copy creates no folders, so the target has to exist before the first file goes in.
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
        // Folders are tested first because on Unix they usually carry the execute bit too and
        // would be skipped as programs. Shared libraries are kept despite that bit.
        if (fi.isDir())
            copyTree(fi.absoluteFilePath(), m_dir.filePath(fi.fileName()));
        else if (!fi.isExecutable() || fi.suffix() == QLatin1String("so"))
            QFile::copy(fi.absoluteFilePath(), m_dir.filePath(fi.fileName()));
    }
    // Must precede connect(), which finds the database through this folder.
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
    // QFile::copy refuses to overwrite. If the copy then fails, DM stays closed.
    QFile::remove(to);
    if (!QFile::copy(source, to))
        return false;
    // The copy inherits the source's permissions, so a read-only source would give a database that
    // takes no writes.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    DM.connect();
    return true;
}

TestProgramDir::~TestProgramDir()
{
    // Windows go while the connection still stands, and the connection closes before m_dir deletes
    // the folder, which happens after this body.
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
        // With nothing queued, a Yes/No box gets Yes and a box without Yes gets Ok.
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

FailAt::FailAt(const QString &needle, Options o)
{
    DM.setStatementHook([this, needle, o, armed = o.armOn.isEmpty()](const QString &sql) mutable {
        seen << sql;
        // The failing statement itself is only in seen, since fired is still false when it passes
        // here.
        if (fired)
            afterFailure << sql;
        if (fired && o.once)
            return;
        const bool match = o.match == StartingWith ? sql.trimmed().startsWith(needle, Qt::CaseInsensitive)
                                                   : sql.contains(needle, Qt::CaseInsensitive);
        // Checked before arming, so the arming statement never fails itself: with armOn "update a"
        // and needle "a", the first "update a" only arms and the next match throws.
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
