#pragma once
// Driving modal windows from a test, for any Qt Widgets program: the
// program's window tests and the print library's alike. It needs Qt Widgets
// and Qt Test only.
#include <QMetaObject>
#include <QWidget>
#include <functional>
#include <memory>

// A window counts as come up once it is shown modally; it is handed over from
// the event loop that runs it, when its showing is done. Only windows shown
// after a helper was called count.

// Drives one modal dialog: runs `open` (which shows the dialog modally and
// returns when it closes), hands the dialog to `answer` as soon as it is up,
// and returns true once `open` has returned. Returns false, with a warning
// naming the window it waited for, when none came up within `timeoutMs`, or
// when it was still open `timeoutMs` after the answer; the dialog is then
// rejected so the test goes on instead of hanging.
// Failing QCOMPARE/QVERIFY checks inside `answer` fail the test as usual.
bool runModal(const std::function<void()> &open, const std::function<void(QWidget *)> &answer, int timeoutMs = 5000);

// The same for a dialog of one class: only a W counts as come up, and the
// warning names W.
bool runModalOf(const QMetaObject *expected, const std::function<void()> &open,
                const std::function<void(QWidget *)> &answer, int timeoutMs);
template <class W>
bool runModal(const std::function<void()> &open, const std::function<void(W *)> &answer, int timeoutMs = 5000)
{
    return runModalOf(&W::staticMetaObject, open, [&](QWidget *w) { answer(static_cast<W *>(w)); }, timeoutMs);
}

// Hands the next modal window to `act` as soon as one is up, for a test that
// arms the hand and then clicks what opens the window: `act` runs the way a
// click does, and a dialog it leaves up is rejected so the test goes on. When
// none came up within `timeoutMs` the test fails, naming the window it
// waited for. Where the opening is one call, runModal says more.
void whenModalOf(const QMetaObject *expected, std::function<void(QWidget *)> act, int timeoutMs);
inline void whenModal(std::function<void(QWidget *)> act, int timeoutMs = 5000)
{
    whenModalOf(nullptr, std::move(act), timeoutMs);
}
// The same for a window of one class: only a W counts as come up.
template <class W> void whenModal(std::function<void(W *)> act, int timeoutMs = 5000)
{
    whenModalOf(&W::staticMetaObject, [act = std::move(act)](QWidget *w) { act(static_cast<W *>(w)); }, timeoutMs);
}

// Hands every modal window shown while it stands (of class `expected`, any
// when null) to `act`, for a test that counts the windows a call shows, none
// included. `act` answers each; it runs as an armed hand's does.
class EveryModal
{
public:
    EveryModal(const QMetaObject *expected, std::function<void(QWidget *)> act);
    ~EveryModal();
    EveryModal(const EveryModal &) = delete;
    EveryModal &operator=(const EveryModal &) = delete;

private:
    std::unique_ptr<QObject> m_watch;
};

// Answers modal windows in turn, for a dialog that opens others over itself:
// each step waits until the active modal window is one it matches and acts on
// it without blocking (a button it clicks is clicked once the step returns).
// The active modal window is looked at again whenever a window is shown or
// hidden, so a step may take a window that comes back on top as the one over
// it closes. A step left when the script goes is simply not taken.
class ModalScript
{
public:
    using Match = std::function<bool(QWidget *)>;
    using Act = std::function<void(QWidget *)>;
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;
    ModalScript &on(Match match, Act act);
    void start();
    bool done() const;

private:
    std::unique_ptr<QObject> m_turns;
};

// How an armed hand's act is run "the way a click does": the program under
// test installs its own (errors shown as its clicks show them); by default the
// act is simply called.
using ModalClickRunner = std::function<void(const std::function<void()> &)>;
void setModalClickRunner(ModalClickRunner runner);
