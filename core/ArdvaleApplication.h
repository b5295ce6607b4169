#pragma once
#include <QApplication>
#include <QLocale>
#include <functional>

// The application object. Errors that no window handles (above all DbError
// from a statement) are caught here, in one place, and shown with the
// application title; the window that raised them stays as it was.
class ArdvaleApplication : public QApplication
{
    Q_OBJECT
public:
    ArdvaleApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Runs an action the way an event handler runs: an error is shown, not thrown.
    static bool guarded(const std::function<void()> &action);
    static void showError(const std::exception &e);
    // The locale of the program's texts, set as the default at start-up.
    static QLocale chineseLocale();

private:
    static void keepDialogUnmaximized(class QDialog *dialog);
};
