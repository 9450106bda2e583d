#include "windows/common/PageGround.h"

#include <QPaintEvent>
#include <QPainter>

#include "windows/common/DraftingGrid.h"
#include "windows/common/Tone.h"

namespace rigmere {

PageGround::PageGround(QWidget* parent) : QWidget(parent) {}

void PageGround::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.fillRect(rect(), Tone::ground());
    DraftingGrid::paint(painter, size(), DraftingGrid::defaultStep, Tone::grid());
}

}  // namespace rigmere
