#pragma once
// Watches the program open its own windows: every dialog each time it shows,
// and every window put into a new tab page when the page first shows, in
// order, named by class (or by `describe`, when it gives a name). Dialogs are
// closed as soon as they show, modal or not, so a test can open them through
// the program's registrations without a hand on each one. Message boxes are
// left to MessageLog; pages that were already there when the watch began are
// not counted.
//
//   WindowWatch watch;
//   m->runMenuCaption("楼宇管理");
//   QCOMPARE(watch.seen(), QStringList{"TFmansion"});
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>
#include <functional>

class WindowWatch : public QObject
{
public:
    explicit WindowWatch(std::function<QString(QWidget *)> describe = {}) : m_describe(std::move(describe))
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QStackedWidget *stack : top->findChildren<QStackedWidget *>())
                for (int i = 0; i < stack->count(); ++i)
                    m_pages << stack->widget(i);
        qApp->installEventFilter(this);
    }
    ~WindowWatch() override { qApp->removeEventFilter(this); }

    QStringList seen() const
    {
        QStringList out;
        for (const Seen &s : m_seen) {
            if (!s.name.isEmpty() || !s.page) {
                out << s.name;
                continue;
            }
            // A page holds its window in its layout, added just after the page showed.
            QWidget *inside = s.page->layout() && s.page->layout()->count() > 0 ? s.page->layout()->itemAt(0)->widget() : nullptr;
            out << QString::fromLatin1((inside ? inside : s.page.data())->metaObject()->className());
        }
        return out;
    }
    void clear() { m_seen.clear(); }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        const bool page = qobject_cast<QStackedWidget *>(w->parentWidget()) != nullptr;
        auto *dialog = qobject_cast<QDialog *>(w);
        if (page ? m_pages.contains(w) : (!dialog || qobject_cast<QMessageBox *>(w)))
            return false;
        if (page) {
            m_pages << w;
            m_seen << Seen{w, {}};
            return false;
        }
        QString what = m_describe ? m_describe(w) : QString();
        m_seen << Seen{{}, what.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : what};
        QPointer<QDialog> closing(dialog);
        QTimer::singleShot(0, dialog, [closing] {
            if (closing)
                closing->done(QDialog::Rejected);
        });
        return false;
    }

private:
    struct Seen
    {
        QPointer<QWidget> page; // a tab page, named by the window it holds
        QString name;           // a dialog, named when it showed
    };
    std::function<QString(QWidget *)> m_describe;
    QList<QPointer<QWidget>> m_pages;
    QList<Seen> m_seen;
};
