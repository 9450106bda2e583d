/*
 * Fills a strip one unit high and as wide as the layout allows with the frame tone faded to 0.3.
 */
#include "windows/sheet/PaneDivider.h"

#include <QPainter>

#include "windows/common/Tone.h"

namespace rigmere {

PaneDivider::PaneDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PaneDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Tone::faded(Tone::frameLine(), 0.3));
}

}  // namespace rigmere
