#include "LengthNotice.h"
#include "core/Messages.h"
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {
class Watcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Polish) {
            if (auto *edit = qobject_cast<QLineEdit *>(o); edit && !edit->property("ardvaleLengthNotice").toBool()) {
                edit->setProperty("ardvaleLengthNotice", true);
                // The field rejects input for other reasons too (a validator);
                // only a field filled to its limit was cut.
                connect(edit, &QLineEdit::inputRejected, edit, [edit] {
                    if (edit->text().size() < edit->maxLength())
                        return;
                    // Told after the key or paste is done, so the box does not
                    // interrupt the field's own handling of it.
                    QPointer<QLineEdit> guard(edit);
                    QTimer::singleShot(0, edit, [guard] {
                        if (guard)
                            Msg::info(LengthNotice::message(guard->maxLength()), guard->window());
                    });
                });
            }
        }
        return false;
    }
};
}

namespace LengthNotice {
QString message(int kept) { return QStringLiteral("输入的内容过长，只保留了前%1个字符").arg(kept); }

void install()
{
    static Watcher *watcher = nullptr;
    if (!watcher) {
        watcher = new Watcher(qApp);
        qApp->installEventFilter(watcher);
    }
}
}
