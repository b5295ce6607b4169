/*
 * Turns a request for a file name into a path. Both wrappers pack their arguments into a Request
 * and go through ask, which prefers the installed answerer to Qt's dialog.
 */
#include "FileDialogs.h"
#include <QFileDialog>

namespace {
FileDialogs::Answerer g_answerer;
}

namespace FileDialogs {

QString ask(const Request &r, QWidget *parent)
{
    // The answerer gets the request alone, without the parent.
    if (g_answerer)
        return g_answerer(r);
    if (r.mode == Mode::Save)
        return QFileDialog::getSaveFileName(parent, r.caption, r.proposed, r.filter, nullptr,
                                            r.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    return QFileDialog::getOpenFileName(parent, r.caption, r.proposed, r.filter);
}

QString saveFile(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                 bool confirmOverwrite)
{
    return ask({Mode::Save, caption, proposed, filter, confirmOverwrite}, parent);
}

QString openFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    return ask({Mode::Open, caption, folder, filter}, parent);
}

// Passing an empty Answerer brings the real dialogs back, since ask tests it on every call.
void setAnswerer(Answerer answerer) { g_answerer = std::move(answerer); }

} // namespace FileDialogs
