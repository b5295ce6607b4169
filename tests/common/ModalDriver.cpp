#include "ModalDriver.h"
#include <QCoreApplication>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QHash>
#include <QThread>
#include <QTimer>
#include <limits>
#include <vector>

namespace {

ModalClickRunner &clickRunner()
{
    static ModalClickRunner runner;
    return runner;
}

// Runs an armed hand's act the way a click does.
void runAct(const std::function<void(QWidget *)> &act, QWidget *w)
{
    if (const ModalClickRunner &run = clickRunner())
        run([&] { act(w); });
    else
        act(w);
}

QString windowName(const QMetaObject *expected)
{
    return expected ? QString::fromLatin1(expected->className()) : QStringLiteral("modal window");
}

// Watches every window shown from its making on and hands the first that is
// shown modally and is an `expected` (any, when null) to `found`; every one,
// when told to go on. The show event comes before the window is modal and
// before its event loop runs, so the hand-over is posted: it runs from that
// loop, with the window up.
class ModalWatch : public QObject
{
public:
    enum Reach { First, Every };
    ModalWatch(const QMetaObject *expected, QObject *parent = nullptr, Reach reach = First)
        : QObject(parent), m_expected(expected), m_reach(reach)
    {
        qApp->installEventFilter(this);
    }
    // A watch left behind goes with the application, after qApp is gone.
    ~ModalWatch() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    std::function<void(QWidget *)> found;
    bool handedOver() const { return m_handedOver; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || m_window || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && w->isModal() && (!m_expected || w->metaObject()->inherits(m_expected))) {
            m_window = w;
            QMetaObject::invokeMethod(this, &ModalWatch::handOver, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void handOver()
    {
        QWidget *w = m_window;
        if (!w || !w->isVisible()) {
            // Gone before its loop ran: wait for the next one.
            m_window = nullptr;
            return;
        }
        m_handedOver = true;
        if (m_reach == Every)
            m_window = nullptr; // the next one may come up while this one is answered
        if (found)
            found(w);
    }

    const QMetaObject *m_expected;
    const Reach m_reach;
    QPointer<QWidget> m_window;
    bool m_handedOver = false;
};

// The steps of a script, taken as the active modal window changes: it can
// only change when a window is shown or hidden, so each of those asks for a
// look on the loop's next pass. A window is taken only from its own loop (or
// one below it): a window over it that was closed inside its own loop is
// gone only once that loop has returned, and what it was opened for (a save,
// an export) has not finished before. A step that acts in a loop of its own
// is not overtaken: the next look comes once it returns.
class ModalTurns : public QObject
{
public:
    std::vector<std::pair<ModalScript::Match, ModalScript::Act>> steps;

    ModalTurns()
    {
        m_look.setSingleShot(true);
        connect(&m_look, &QTimer::timeout, this, &ModalTurns::look);
    }
    ~ModalTurns() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    void start()
    {
        qApp->installEventFilter(this);
        askForLook();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow())
            return false;
        // A modal window shown now runs in a loop one above the current one.
        if (event->type() == QEvent::Show && w->isModal())
            m_loopLevels.insert(w, QThread::currentThread()->loopLevel() + 1);
        askForLook();
        return false;
    }

private:
    void askForLook(int afterMs = 0)
    {
        if (!steps.empty() && !m_look.isActive())
            m_look.start(afterMs);
    }
    void look()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (m_acting || steps.empty() || !w)
            return;
        if (QThread::currentThread()->loopLevel() > m_loopLevels.value(w, std::numeric_limits<int>::max())) {
            askForLook(10); // a loop above the window's own is still on its way out
            return;
        }
        if (!steps.front().first(w))
            return;
        const auto step = steps.front();
        steps.erase(steps.begin());
        m_acting = true;
        runAct(step.second, w);
        m_acting = false;
        // The next step may be for the same window, or the windows may have
        // changed while this one acted.
        askForLook();
    }
    QTimer m_look;
    QHash<QWidget *, int> m_loopLevels;
    bool m_acting = false;
};

} // namespace

ModalScript::ModalScript() : m_turns(std::make_unique<ModalTurns>()) {}
ModalScript::~ModalScript() = default;

ModalScript &ModalScript::on(Match match, Act act)
{
    static_cast<ModalTurns *>(m_turns.get())->steps.emplace_back(std::move(match), std::move(act));
    return *this;
}

void ModalScript::start() { static_cast<ModalTurns *>(m_turns.get())->start(); }

bool ModalScript::done() const { return static_cast<ModalTurns *>(m_turns.get())->steps.empty(); }

void setModalClickRunner(ModalClickRunner runner) { clickRunner() = std::move(runner); }

EveryModal::EveryModal(const QMetaObject *expected, std::function<void(QWidget *)> act)
{
    auto watch = std::make_unique<ModalWatch>(expected, nullptr, ModalWatch::Every);
    watch->found = [act = std::move(act)](QWidget *w) { runAct(act, w); };
    m_watch = std::move(watch);
}

EveryModal::~EveryModal() = default;

void whenModalOf(const QMetaObject *expected, std::function<void(QWidget *)> act, int timeoutMs)
{
    // Owned by the application, so a hand still armed when the tests end goes with it.
    auto *watch = new ModalWatch(expected, qApp);
    const QByteArray test = QTest::currentTestFunction();
    watch->found = [watch, act = std::move(act)](QWidget *w) {
        QPointer<QWidget> window = w;
        runAct(act, w);
        // A failed check inside `act` leaves the window up: close it so the test goes on.
        if (window && QApplication::activeModalWidget() == window)
            if (auto *d = qobject_cast<QDialog *>(window.data()))
                d->reject();
        watch->deleteLater();
    };
    QTimer::singleShot(timeoutMs, watch, [watch, test, why = QStringLiteral("whenModal: no %1 came up within %2 ms")
                                                             .arg(windowName(expected))
                                                             .arg(timeoutMs)] {
        if (watch->handedOver())
            return;
        watch->deleteLater();
        // Blamed on the test that armed the hand while it runs; later only said.
        if (!test.isEmpty() && test == QTest::currentTestFunction())
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        else
            qWarning("%s", qPrintable(why));
    });
}

bool runModal(const std::function<void()> &open, const std::function<void(QWidget *)> &answer, int timeoutMs)
{
    return runModalOf(nullptr, open, answer, timeoutMs);
}

bool runModalOf(const QMetaObject *expected, const std::function<void()> &open,
                const std::function<void(QWidget *)> &answer, int timeoutMs)
{
    QWidget *const before = QApplication::activeModalWidget();
    QPointer<QWidget> dialog;
    QString waitedFor = windowName(expected);
    bool answering = false;
    QString failure;
    QElapsedTimer clock;
    clock.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    auto giveUp = [&](const QString &why) {
        failure = why;
        if (QWidget *m = QApplication::activeModalWidget(); m && m != before) {
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        }
    };
    // Still open once the time after the answer is up. Judged only once the
    // answer has returned: an answer that opens windows of its own takes its time.
    auto checkLeftOpen = [&] {
        if (!failure.isEmpty() || !dialog || !dialog->isVisible())
            return;
        if (clock.elapsed() > timeoutMs)
            giveUp(QStringLiteral("the %1 was still open %2 ms after the answer").arg(waitedFor).arg(timeoutMs));
        else
            deadline.start(int(timeoutMs - clock.elapsed()) + 1);
    };
    ModalWatch watch(expected);
    watch.found = [&](QWidget *m) {
        if (!failure.isEmpty())
            return;
        dialog = m;
        if (!expected)
            waitedFor = QString::fromLatin1(m->metaObject()->className());
        clock.restart();
        deadline.stop();
        answering = true;
        answer(m);
        answering = false;
        checkLeftOpen();
    };
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        if (!failure.isEmpty() || answering)
            return;
        if (!watch.handedOver())
            giveUp(QStringLiteral("no %1 came up within %2 ms").arg(waitedFor).arg(timeoutMs));
        else
            checkLeftOpen();
    });
    deadline.start(timeoutMs);
    open();
    deadline.stop();
    if (failure.isEmpty() && !watch.handedOver())
        failure = QStringLiteral("no %1 came up").arg(waitedFor);
    if (!failure.isEmpty()) {
        qWarning("runModal: %s", qPrintable(failure));
        return false;
    }
    return true;
}
