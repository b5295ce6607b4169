#pragma once
#include "core/ArdvaleApplication.h"
#include "ui/FileDialogs.h"
#include "core/Messages.h"
#include <QList>
#include <QQueue>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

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
