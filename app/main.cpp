#include "Registration.h"
#include "shell/Login.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"
#include "core/ArdvaleApplication.h"
#include "core/Database.h"
#include "ui/LengthNotice.h"

int main(int argc, char **argv)
{
    ArdvaleApplication app(argc, argv);
    registerAllWindows();
    LengthNotice::install();
    Startup::openDatabase();
    auto *login = new TFlogin;
    QObject::connect(login, &TFlogin::programEnd, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    login->show();
    const int rc = app.exec();
    delete login;
    // The kept dialogs of the main menu go with the program, before the application object.
    WindowRegistry::destroyModals();
    DM.close();
    return rc;
}
