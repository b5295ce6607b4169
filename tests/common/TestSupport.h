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
// false, with a warning naming the reason, when no dialog came up within
// `timeoutMs`, or when the dialog was still open `timeoutMs` after the
// answer; the dialog is then rejected so the test goes on instead of hanging.
// Failing QCOMPARE/QVERIFY checks inside `answer` fail the test as usual.
bool runModal(const std::function<void()> &open, const std::function<void(QWidget *)> &answer, int timeoutMs = 5000);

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
