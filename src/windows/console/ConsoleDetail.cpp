/*
 * Keeps one page in a margin-free column and paints the ground and grid behind it.
 */
#include "windows/console/ConsoleDetail.h"

#include <QPainter>
#include <QVBoxLayout>

#include "windows/common/DraftingGrid.h"
#include "windows/common/Tone.h"

namespace rigmere {

ConsoleDetail::ConsoleDetail(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setMinimumSize(960, 640);
}

void ConsoleDetail::setPage(QWidget* page) {
    if (page_) {
        layout()->removeWidget(page_);
        // deleteLater keeps the old page alive until control returns to the event loop, so it is
        // also hidden to vanish at once.
        page_->deleteLater();
        page_->hide();
    }
    page_ = page;
    if (page_) layout()->addWidget(page_);
}

void ConsoleDetail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Tone::ground());
    DraftingGrid::paint(painter, QSizeF(size()), DraftingGrid::defaultStep, Tone::grid());
}

}  // namespace rigmere
