#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <optional>

#include "ReadWaits.h"
#include "windows/intercom/IntercomWindow.h"

namespace rigmere::intercomtest {

// An intercom window shown off screen at a laptop's size, so focus and clicks
// behave as on a display.
struct ShownIntercomWindow {
    ShownIntercomWindow(std::shared_ptr<const IntercomFile> file, shell::Dispatch dispatch,
                        std::shared_ptr<NotesStore> notes, std::optional<IntercomItem> item)
        : window(std::move(file), std::move(dispatch), std::move(notes), std::move(item)) {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1440, 900);
        window.show();
        QApplication::processEvents();
        // What the first page reads (a unit log of a snapshot) comes first.
        (void)test::finishReads();
        QApplication::processEvents();
    }
    ~ShownIntercomWindow() { window.hide(); }
    IntercomWindow window;
};

// The left button's release at `at`: what the pages' rows act on.
inline void releaseClick(QWidget* widget, const QPointF& at) {
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

}  // namespace rigmere::intercomtest
