/*
 * Hands a shared object to a task on the reading queue, so that its release happens there;
 * untilGone delays that hand-over until a QObject is destroyed.
 */
#include "windows/common/FreedAway.h"

#include <QCoreApplication>
#include <QObject>

#include "windows/common/ReadQueue.h"

namespace rigmere::FreedAway {

void letGo(std::shared_ptr<const void> held) {
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application nothing is queued, and the caller's thread drops `held`.
    if (!held || !application) return;
    ReadQueue::runFor(
        application,
        [held = std::move(held)]() mutable -> ReadQueue::Then {
            // Released while the task runs, not whenever the queue destroys the closure.
            held.reset();
            return {};
        },
        ReadQueue::Lane::pages);
}

void untilGone(QObject* holder, std::shared_ptr<const void> held) {
    if (!holder || !held) return;
    QObject::connect(holder, &QObject::destroyed, [held = std::move(held)]() mutable { letGo(std::move(held)); });
}

}  // namespace rigmere::FreedAway
