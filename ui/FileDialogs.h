#pragma once
#include <QString>
#include <functional>

class QWidget;

// Asks the user for a file name. Tests install an answerer in place of the dialog.
namespace FileDialogs {

enum class Mode { Save, Open };

struct Request
{
    Mode mode = Mode::Save;
    QString caption;
    QString proposed; // the proposed file name or folder
    QString filter;
    // Save only: whether the dialog itself asks before an existing file is
    // chosen. Off where the caller asks its own question.
    bool confirmOverwrite = true;
};

// Returns the chosen path, or an empty text when the user cancels.
QString ask(const Request &request, QWidget *parent = nullptr);
QString saveFile(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                 bool confirmOverwrite = true);
QString openFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);

using Answerer = std::function<QString(const Request &)>;
void setAnswerer(Answerer answerer);

} // namespace FileDialogs
