#pragma once
#include "core/ArdvaleApplication.h"
#include "ui/FileDialogs.h"
#include "core/Messages.h"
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

// Drives one modal dialog: runs `open` (which shows the dialog modally and
// returns when it closes), hands the dialog to `answer` as soon as it is the
// active modal window, and returns true once `open` has returned. Returns
// false, with a warning naming the window it waited for, when none came up
// within `timeoutMs`, or when it was still open `timeoutMs` after the answer;
// the dialog is then rejected so the test goes on instead of hanging.
// Failing QCOMPARE/QVERIFY checks inside `answer` fail the test as usual.
bool runModal(const std::function<void()> &open, const std::function<void(QWidget *)> &answer, int timeoutMs = 5000);

// The same for a dialog of one class: only a W counts as come up, and the
// warning names W.
bool runModalOf(const QMetaObject *expected, const std::function<void()> &open,
                const std::function<void(QWidget *)> &answer, int timeoutMs);
template <class W>
bool runModal(const std::function<void()> &open, const std::function<void(W *)> &answer, int timeoutMs = 5000)
{
    return runModalOf(&W::staticMetaObject, open, [&](QWidget *w) { answer(static_cast<W *>(w)); }, timeoutMs);
}

// Hands the next modal window to `act` as soon as one is up, for a test that
// arms the hand and then clicks what opens the window: `act` runs the way a
// click does, and a dialog it leaves up is rejected so the test goes on. When
// none came up within `timeoutMs` the test fails, naming the window it
// waited for. Where the opening is one call, runModal says more.
void whenModalOf(const QMetaObject *expected, std::function<void(QWidget *)> act, int timeoutMs);
inline void whenModal(std::function<void(QWidget *)> act, int timeoutMs = 5000)
{
    whenModalOf(nullptr, std::move(act), timeoutMs);
}
// The same for a window of one class: only a W counts as come up.
template <class W> void whenModal(std::function<void(W *)> act, int timeoutMs = 5000)
{
    whenModalOf(&W::staticMetaObject, [act = std::move(act)](QWidget *w) { act(static_cast<W *>(w)); }, timeoutMs);
}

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
