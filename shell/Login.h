#pragma once
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;
#include "MainWindow.h"

// The login window: the first window of the program, alive until it ends.
// A successful login starts the session (core/Session.h) that every other
// window reads the operator from.
class TFlogin : public QWidget
{
    Q_OBJECT
public:
    explicit TFlogin(QWidget *parent = nullptr);
    ~TFlogin() override;

    QLineEdit *Euser = nullptr;
    QLineEdit *Epswd = nullptr;
    QPushButton *SB_login = nullptr;
    QToolButton *SpeedButton1 = nullptr;

    int failures() const { return m_failures; }
    TFmain *mainWindow() const { return m_main; }
    bool programEnded() const { return m_ended; }

    // Shows or hides the main menu's items by the role's rights string.
    void ApplyMenuRights(int role_id);

    // The opening animation (grows from the centre); off for tests and benchmarks.
    static void setAnimated(bool on);

public slots:
    void login();

signals:
    void loggedIn();
    // The program should end now (third failure, close button, main window closed).
    void programEnd();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void endProgram();
    void openMain();
    void prepareMain();
    int m_failures = 0;
    bool m_ended = false;
    QPointer<TFmain> m_main;
    // The main window built while the login waits for input; it becomes the
    // main window when a login is accepted.
    QPointer<TFmain> m_ready;
    bool m_preparing = false;
};

