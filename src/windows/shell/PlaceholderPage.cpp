/*
 * Fills a page with one notice and paints the ground and grid behind it; the texts are read back
 * from the notice, as the page keeps no copy.
 */
#include "windows/shell/PlaceholderPage.h"

#include <QPainter>
#include <QVBoxLayout>

#include "windows/common/DraftingGrid.h"
#include "windows/common/EmptyState.h"
#include "windows/common/Tone.h"

namespace rigmere::shell {

PlaceholderPage::PlaceholderPage(const QString& symbol, const ShownText& title, const ShownText& description,
                                 QWidget* parent)
    : DocumentPage(parent), notice_(new EmptyState(symbol, title, description, this)) {
    auto* layout = new QVBoxLayout(this);
    // Without margins the notice is laid out over the whole page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(notice_);
}

const QString& PlaceholderPage::title() const { return notice_->title(); }
const QString& PlaceholderPage::description() const { return notice_->description(); }

void PlaceholderPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The ground goes first, as it would paint over a grid drawn before it.
    painter.fillRect(rect(), Tone::ground());
    DraftingGrid::paint(painter, size(), DraftingGrid::defaultStep, Tone::grid());
}

}  // namespace rigmere::shell
