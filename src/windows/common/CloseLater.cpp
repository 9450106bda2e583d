/*
 * Queues a window's close for the event loop, and puts it off again while a popup of that window
 * is open.
 */
#include "windows/common/CloseLater.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "windows/common/OpenPopup.h"

namespace rigmere {

namespace {

void closeUnlessInPopup(const QPointer<QWidget>& window) {
    if (!window) return;
    if (QWidget* popup = OpenPopup::of(window)) {
        // Runs the whole check again, as the window may be gone or another popup open by then.
        OpenPopup::afterClosed(popup, [window] { closeUnlessInPopup(window); });
        return;
    }
    window->close();
}

}  // namespace

void closeLater(QWidget* window) {
    if (!window) return;
    QMetaObject::invokeMethod(
        window, [window = QPointer<QWidget>(window)] { closeUnlessInPopup(window); }, Qt::QueuedConnection);
}

}  // namespace rigmere
