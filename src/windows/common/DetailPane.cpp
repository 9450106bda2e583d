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
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const QColor ground = Tone::ground(), grid = Tone::grid();
    if (ground_.size() != pixels || ground_.devicePixelRatio() != ratio || groundTone_ != ground || gridTone_ != grid) {
        ground_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        ground_.setDevicePixelRatio(ratio);
        groundTone_ = ground;
        gridTone_ = grid;
        QPainter drawing(&ground_);
        drawing.fillRect(rect(), ground);
        DraftingGrid::paint(drawing, QSizeF(size()), DraftingGrid::defaultStep, grid);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), ground_);
}

}  // namespace rigmere
