#include "windows/common/OpenPopup.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <utility>

namespace rigmere::OpenPopup {

namespace {

// Watches one popup until it hides or goes, then hands `then` to the event
// loop and goes itself.
class Closing : public QObject {
public:
    Closing(QWidget* popup, std::function<void()> then) : QObject(popup), then_(std::move(then)) {
        popup->installEventFilter(this);
    }
    // Gone with the popup (deleted while shown).
    ~Closing() override { fire(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            fire();
            deleteLater();
        }
        return false;
    }

private:
    void fire() {
        std::function<void()> then = std::exchange(then_, nullptr);
        if (then && qApp) QMetaObject::invokeMethod(qApp, std::move(then), Qt::QueuedConnection);
    }

    std::function<void()> then_;
};

}  // namespace

QWidget* now() { return QApplication::activePopupWidget(); }

QWidget* of(const QWidget* window) {
    QWidget* popup = now();
    if (!popup || popup == window) return nullptr;
    for (const QWidget* owner = popup->parentWidget(); owner; owner = owner->parentWidget())
        if (owner == window) return popup;
    return nullptr;
}

void afterClosed(QWidget* popup, std::function<void()> then) {
    if (popup && then) new Closing(popup, std::move(then));
}

}  // namespace rigmere::OpenPopup
