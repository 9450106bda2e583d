#include "windows/common/DetailPane.h"

#include <QPainter>
#include <QVBoxLayout>

#include "windows/common/DraftingGrid.h"
#include "windows/common/Tone.h"

namespace rigmere {

DetailPane::DetailPane(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setMinimumSize(960, 640);
}

void DetailPane::setPage(QWidget* page) {
    if (page_) {
        layout()->removeWidget(page_);
        page_->deleteLater();
        page_->hide();
    }
    page_ = page;
    if (page_) layout()->addWidget(page_);
}

void DetailPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Tone::ground());
    DraftingGrid::paint(painter, QSizeF(size()), DraftingGrid::defaultStep, Tone::grid());
}

}  // namespace rigmere
