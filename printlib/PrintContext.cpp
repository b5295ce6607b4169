/*
 * Derives the settings file's path from the host folder on each call, and shows notices that block
 * until closed.
 */
#include "PrintContext.h"

#include <QDir>
#include <QMessageBox>

namespace qvprint {

QString TPrintContext::IniPath() const
{
    return QDir(HostFolder).filePath(QStringLiteral("parameter/printcfg.ini"));
}

void ShowPrintMessage(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, owner);
    box.exec();
}

} // namespace qvprint
