#pragma once
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace rigmere::test {

// Waits for a window to take the keyboard, or to be on screen, looking at
// it through a guard on every turn of the event loop. A window may go
// during the wait (the welcome window once a file it handed on has opened,
// a panel once answered, a window closed by its own key), and QTest's own
// waits read the widget they were handed on every turn, gone or not. The
// widget must be there when the wait begins. False when the window went or
// the time ran out; a caller goes on only through its own guard.
namespace windowwaits {

inline QWindow* handleOf(const QPointer<QWidget>& widget) {
    QWidget* window = widget ? widget->window() : nullptr;
    return window ? window->windowHandle() : nullptr;
}

template <typename State>
bool waitFor(const QPointer<QWidget>& widget, State state, int timeout) {
    const auto reached = [&] {
        QWindow* handle = handleOf(widget);
        return handle && state(*handle);
    };
    if (!handleOf(widget)) return false;
    (void)QTest::qWaitFor([&] { return !widget || reached(); }, timeout);
    return reached();
}

}  // namespace windowwaits

inline bool waitActive(QWidget* widget, int timeout = 5000) {
    return windowwaits::waitFor(QPointer<QWidget>(widget), [](QWindow& handle) { return handle.isActive(); }, timeout);
}

inline bool waitExposed(QWidget* widget, int timeout = 5000) {
    return windowwaits::waitFor(QPointer<QWidget>(widget), [](QWindow& handle) { return handle.isExposed(); }, timeout);
}

}  // namespace rigmere::test
