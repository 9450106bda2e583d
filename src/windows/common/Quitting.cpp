#include "windows/common/Quitting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

namespace rigmere::Quitting {

namespace {

bool drawing(const QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::Expose:
            return true;
        default:
            return false;
    }
}

// Sees every event the application handles, before anything it is sent to.
class Watch : public QObject {
public:
    std::function<bool()> waiting;
    bool begun = false;
    bool lastsToTheEnd = false;
    // From the request until the loop has ended.
    bool loopEnding = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Outside a running loop a request could only be deferred to it:
        // the byte in the pipe does that by itself.
        if (!begun && waiting && QThread::currentThread()->loopLevel() > 0 && waiting()) request();
        return loopEnding && drawing(event);
    }
};

Watch* watch() {
    static Watch* made = [] {
        auto* application = QCoreApplication::instance();
        auto* watching = new Watch;
        watching->setParent(application);
        application->installEventFilter(watching);
        QObject::connect(application, &QCoreApplication::aboutToQuit, watching, [watching] {
            // The windows stay on screen while the quit waits for what it
            // keeps, and draw again meanwhile.
            watching->loopEnding = false;
            // However the run ended (Quit, a signal, the last window closed),
            // the process ends with it.
            watching->begun = watching->lastsToTheEnd;
        });
        return watching;
    }();
    return made;
}

}  // namespace

void request() {
    if (!QCoreApplication::instance()) return;
    Watch* state = watch();
    if (state->begun) return;
    if (QThread::currentThread()->loopLevel() == 0) {
        // Ended before it began, the loop would go on regardless: the request
        // waits for it.
        QTimer::singleShot(0, QCoreApplication::instance(), &request);
        return;
    }
    state->begun = true;
    state->loopEnding = true;
    QCoreApplication::exit(0);
}

bool begun() { return QCoreApplication::instance() && watch()->begun; }

void lastsToTheEnd() {
    if (QCoreApplication::instance()) watch()->lastsToTheEnd = true;
}

void watchWaiting(std::function<bool()> take) {
    if (QCoreApplication::instance()) watch()->waiting = std::move(take);
}

}  // namespace rigmere::Quitting
