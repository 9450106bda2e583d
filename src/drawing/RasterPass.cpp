/*
 * Runs the callback directly on a pool thread, and otherwise hands it to the pool and blocks until
 * it ends.
 */
#include "drawing/RasterPass.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace rigmere {

void rasterPass(const std::function<void()>& drawing) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        drawing();
        return;
    }
    QSemaphore done;
    if (!pool->tryStart([&] {
            drawing();
            done.release();
        })) {
        drawing();
        return;
    }
    // The queued lambda refers to this frame's locals, so returning earlier would leave it
    // dangling.
    done.acquire();
}

}  // namespace rigmere
