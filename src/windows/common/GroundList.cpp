/*
 * Fills the exposed part of the viewport with the ground tone, then lets the base class paint over
 * it.
 */
#include "windows/common/GroundList.h"

#include <QPaintEvent>
#include <QPainter>

#include "windows/common/Tone.h"

namespace rigmere {

void GroundList::paintEvent(QPaintEvent* event) {
    // The painter is a temporary, so it has ended before the base class paints on the same
    // viewport.
    QPainter(viewport()).fillRect(event->rect(), Tone::ground());
    VirtualList::paintEvent(event);
}

}  // namespace rigmere
