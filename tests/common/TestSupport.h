#pragma once
#include "core/ArdvaleApplication.h"
#include "ui/FileDialogs.h"
#include "core/Messages.h"
#include "ModalDriver.h"
#include <QList>
#include <QQueue>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// A program folder of its own for one test: a fresh copy of the shipped
// "zadazu.mdb" and the files that lie beside the program, connected.
class TestProgramDir
{
public:
    explicit TestProgramDir(bool withDatabase = true);
    ~TestProgramDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    static QString shippedDir(); // the build's program folder
    // Connects to a fresh copy of another "zadazu.mdb" (the demo home's, say)
    // in place of the shipped one; false when it could not be copied.
    bool useDatabase(const QString &source);

private:
    QTemporaryDir m_dir;
};

// Reads every box the program shows and answers it (OK, or Yes unless told).
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    QList<Msg::Box> boxes;
    QQueue<QMessageBox::StandardButton> answers;
    QStringList texts() const;
    QString lastText() const { return boxes.isEmpty() ? QString() : boxes.last().text; }
    void clear() { boxes.clear(); }
};

// Answers file dialogs with the queued paths (an empty text cancels).
class FileAnswers
{
public:
    FileAnswers();
    ~FileAnswers();
    QQueue<QString> paths;
    QList<FileDialogs::Request> requests;
};

// Makes a statement fail while it stands, as a full disk or a damaged file
// would: a statement containing (or starting with) `needle`, case ignored,
// throws `error`. With `armOn` only once a statement containing it ran (the
// save's own write); with `once` only the first match. Every statement run
// meanwhile is kept in `seen`, those after the failure also in `afterFailure`.
struct FailOptions
{
    enum Match { Containing, StartingWith };
    Match match = Containing;
    QString error = QStringLiteral("injected failure");
    QString armOn;
    bool once = false;
};

class FailAt
{
public:
    using Options = FailOptions;
    static constexpr FailOptions::Match Containing = FailOptions::Containing;
    static constexpr FailOptions::Match StartingWith = FailOptions::StartingWith;
    explicit FailAt(const QString &needle, Options options = {});
    ~FailAt();
    FailAt(const FailAt &) = delete;
    FailAt &operator=(const FailAt &) = delete;
    void stop(); // every statement runs again

    QStringList seen;
    QStringList afterFailure;
    bool fired = false;
};

// Runs a slot the way a click does: an error is shown in the error box.
inline bool click(const std::function<void()> &action) { return ArdvaleApplication::guarded(action); }

#define ARDVALE_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                       \
        ArdvaleApplication app(argc, argv);                                                                            \
        ardvaleTestInit();                                                                                             \
        TestObject tc;                                                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

void ardvaleTestInit();
