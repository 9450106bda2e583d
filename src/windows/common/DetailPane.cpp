/*
 * Shows one page at a time, filling the pane to its edges.
 */
#include "windows/common/DetailPane.h"

#include <QVBoxLayout>

namespace rigmere {

DetailPane::DetailPane(QWidget* parent) : PageGround(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setMinimumSize(960, 640);
}

void DetailPane::setPage(QWidget* page) {
    if (page_) {
        layout()->removeWidget(page_);
        page_->deleteLater();
        // Deletion waits for the event loop, so the old page is hidden until then.
        page_->hide();
    }
    page_ = page;
    if (page_) layout()->addWidget(page_);
}

}  // namespace rigmere
