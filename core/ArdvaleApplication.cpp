#include "ArdvaleApplication.h"
#include <QDialog>
#include "Database.h"
#include "Heap.h"
#include "Messages.h"
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Before main, so that Qt's own start-up allocates under the same policy.
const bool g_heapKept = heap::keepFreed();
} // namespace

ArdvaleApplication::ArdvaleApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Ardvale"));
    // No display name: the desktop platforms append it to every window title
    // ("提示 — 养老院管理系统"), and each box and dialog must carry exactly its
    // own caption. The main and login windows name the program themselves.
    // A Chinese program whatever the machine's language: month and weekday
    // names of calendar pop-ups, numbers shown by Qt's widgets, and Qt's own
    // texts (message-box buttons, file dialogs) in Chinese.
    QLocale::setDefault(chineseLocale());
    auto *qtTr = new QTranslator(this);
    if (qtTr->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTr);
    else
        delete qtTr;
    // The home's layouts name "宋体"; the installed CJK serif face stands in for it.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
}

void ArdvaleApplication::showError(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        Msg::error(db->text());
    else
        Msg::error(QString::fromUtf8(e.what()));
}

bool ArdvaleApplication::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
}

QLocale ArdvaleApplication::chineseLocale() { return QLocale(QLocale::Chinese, QLocale::China); }

// A dialog has no maximize button unless it asks for one (the designer and
// the preview do). Without an explicit set of buttons the X11 window managers
// offer every function, maximize included, whatever Qt's defaults say; the
// buttons are named before the window is created, so it is created with them.
void ArdvaleApplication::keepDialogUnmaximized(QDialog *dialog)
{
    const Qt::WindowFlags flags = dialog->windowFlags();
    if (!dialog->isWindow() || dialog->testAttribute(Qt::WA_WState_Created)
        || (flags & (Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint | Qt::FramelessWindowHint)))
        return;
    dialog->overrideWindowFlags(flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                | Qt::WindowCloseButtonHint);
}

bool ArdvaleApplication::notify(QObject *receiver, QEvent *event)
{
    // Calendar pop-ups start the week on Monday and head their columns
    // "一 二 … 日", as Chinese calendars do, rather than "周一 周二 …".
    if (event->type() == QEvent::Polish) {
        if (auto *cal = qobject_cast<QCalendarWidget *>(receiver)) {
            cal->setFirstDayOfWeek(Qt::Monday);
            cal->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        } else if (auto *dialog = qobject_cast<QDialog *>(receiver)) {
            keepDialogUnmaximized(dialog);
        }
    }
    // A click into a date picks the part under the pointer (year, month or
    // day) so the digits typed next replace it, as on the desktops the home
    // knew; otherwise they are inserted into the old number and refused.
    QPointer<QLineEdit> line;
    QPointer<QDateTimeEdit> date;
    if (event->type() == QEvent::MouseButtonRelease)
        if ((line = qobject_cast<QLineEdit *>(receiver)))
            date = qobject_cast<QDateTimeEdit *>(line->parentWidget());
    try {
        const bool handled = QApplication::notify(receiver, event);
        if (date && line && date->isEnabled() && !date->isReadOnly() && !line->hasSelectedText())
            date->setSelectedSection(date->currentSection());
        return handled;
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
}
