#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// The one way the program talks to the user in a box. Captions, icons and
// buttons are part of each message; tests install an interceptor that reads
// each box and answers it instead of a person.
namespace Msg {

struct Box
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // The button Enter presses; NoButton: Yes when the box has Yes and No.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

QString appTitle(); // "养老院管理系统"

// Shows the box and returns the button pressed.
QMessageBox::StandardButton show(const Box &box, QWidget *parent = nullptr);

// "提示" with OK.
void info(const QString &text, QWidget *parent = nullptr);
// "提示" with OK and the warning icon, for refused input.
void warn(const QString &text, QWidget *parent = nullptr);
// "提示" with Yes and No and the question icon; true for Yes.
bool ask(const QString &text, QWidget *parent = nullptr);
// The application's default error display: the text captioned with the application title.
void error(const QString &text, QWidget *parent = nullptr);

using Interceptor = std::function<QMessageBox::StandardButton(const Box &)>;
// Installs (or, with an empty function, removes) the interceptor.
void setInterceptor(Interceptor interceptor);

} // namespace Msg
