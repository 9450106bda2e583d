#include "windows/common/WindowOrder.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace rigmere::WindowOrder {

namespace {

struct Order {
    std::vector<QPointer<QWidget>> used;  // the window used last first
    QPointer<QWidget> broughtForward;
    unsigned long long count = 0;
};

Order& order() {
    static Order instance;
    return instance;
}

// The window the user works in when `widget` has the keyboard: a sheet
// counts for the window it belongs to.
QWidget* homeWindow(QWidget* widget) {
    QWidget* window = widget ? widget->window() : nullptr;
    while (window && qobject_cast<QDialog*>(window) && window->parentWidget()) window = window->parentWidget()->window();
    return window;
}

bool isKnown(const QWidget* window) {
    const auto& used = order().used;
    return std::any_of(used.begin(), used.end(), [window](const QPointer<QWidget>& each) { return each == window; });
}

void moveToFront(QWidget* window) {
    auto& used = order().used;
    std::erase_if(used, [window](const QPointer<QWidget>& each) { return !each || each == window; });
    used.insert(used.begin(), window);
}

// The window the keyboard goes to when `gone` has gone: the visible one
// used last.
QWidget* nextInOrder(const QWidget* gone) {
    for (const QPointer<QWidget>& each : order().used)
        if (each && each != gone && each->isVisible() && !each->isMinimized()) return each;
    return nullptr;
}

void handOver(const QPointer<QWidget>& gone) {
    if (gone && gone->isVisible()) return;
    // Another window took the keyboard meanwhile (the user's click, a window
    // manager's choice, a window just opened): it keeps it.
    if (QWidget* active = QApplication::activeWindow(); active && active != gone && active->isVisible()) return;
    if (QWidget* next = nextInOrder(gone)) giveKeyboard(next);
}

// Hands the keyboard on when the window it watches hides.
class HandOverOnHide : public QObject {
public:
    explicit HandOverOnHide(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // On the next turn: the window is still going (closing, being
        // deleted) and the server has yet to tell where the keyboard went.
        if (watched == window_ && event->type() == QEvent::Hide)
            QTimer::singleShot(0, qApp, [gone = QPointer<QWidget>(window_)] { handOver(gone); });
        return false;
    }

private:
    QWidget* window_;
};

void followActivations() {
    static bool following = false;
    if (following) return;
    following = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
        if (QWidget* home = homeWindow(focusedWidgetOf(now)); home && isKnown(home)) moveToFront(home);
    });
}

void remember(QWidget* window) {
    followActivations();
    if (!isKnown(window)) new HandOverOnHide(window);
    moveToFront(window);
}

}  // namespace

void giveKeyboard(QWidget* window) {
    window->raise();
    window->activateWindow();
}

void bringForward(QWidget* window) {
    remember(window);
    Order& o = order();
    o.broughtForward = window;
    ++o.count;
    window->show();
    giveKeyboard(window);
}

void noteUsed(QWidget* window) {
    if (QWidget* home = homeWindow(window)) remember(home);
}

unsigned long long broughtForwardCount() { return order().count; }

QWidget* focusedWidgetOf(const QWindow* now) {
    if (!now) return nullptr;
    // By the time the focus window's change is told, the kit has made its
    // widget the active window, unless a popup is open.
    for (QWidget* candidate : {QApplication::activePopupWidget(), QApplication::activeModalWidget(),
                               QApplication::activeWindow()})
        if (candidate && candidate->windowHandle() == now) return candidate;
    return nullptr;
}

QWidget* lastBroughtForward() {
    QWidget* window = order().broughtForward;
    return window && window->isVisible() ? window : nullptr;
}

}  // namespace rigmere::WindowOrder
