/*
 * Stacks a notice and a map page and shows one of them, by whether the index holds a network.
 * buildMap() makes the layout and the sheet once, called from showEvent() or, while the pane is
 * visible, from networkChanged(). Until then sheet_ is null and updateSheet() returns early;
 * afterwards it carries the layout, the query and the open callback to the sheet.
 */
#include "windows/dante/panes/NetworkMapView.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include "preset/PresetIndex.h"
#include "windows/dante/model/NetMapSheetRules.h"
#include "windows/dante/panes/NetMapSheetView.h"
#include "windows/dante/panes/UnavailableNotice.h"
#include "windows/sheet/PaneDivider.h"
#include "windows/sheet/ZoomBar.h"

namespace rigmere {

NetworkMapView::NetworkMapView(const PresetIndex& index, Query query, Open open, QWidget* parent)
    : ZoomedPane(parent), index_(index), query_(std::move(query)), open_(std::move(open)) {
    stack_ = new QStackedLayout(this);
    notice_ = new UnavailableNotice(tr("No Portolan system attached"), QStringLiteral("network"), this);
    notice_->setDescription("Import a Portolan report (File \u25B8 Import Portolan System\u2026) and the switches, "
                            "uplinks and every device's ports draw here.");
    stack_->addWidget(notice_);

    content_ = new QWidget(this);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    header_ = new ZoomBar(380, content_);
    setZoomBar(header_);
    column_->addWidget(header_);
    column_->addWidget(new PaneDivider(content_));
    column_->addStretch(1);
    stack_->addWidget(content_);
    showContent();
}

NetworkMapView::~NetworkMapView() = default;

bool NetworkMapView::showsNotice() const { return stack_->currentWidget() == notice_; }

void NetworkMapView::setQuery(const Query& query) {
    query_ = query;
    refresh();
}

void NetworkMapView::networkChanged() {
    showContent();
    // A hidden pane puts the layout work off: showEvent() builds the map when the pane is next
    // shown.
    if (isVisible()) buildMap();
}

void NetworkMapView::showContent() {
    stack_->setCurrentWidget(index_.network() ? content_ : static_cast<QWidget*>(notice_));
}

void NetworkMapView::showEvent(QShowEvent* event) {
    ZoomedPane::showEvent(event);
    buildMap();
}

void NetworkMapView::buildMap() {
    // Without a network this returns with layout_ still empty, so a later call can build the map.
    if (layout_ || !index_.network()) return;
    layout_ = std::make_shared<const NetMapLayout>(index_, *index_.network(), NetMapMetrics::screen);
    header_->showSummary(NetMapSheetRules::summary(*layout_));
    sheet_ = new NetMapSheetView(content_);
    // This has to come before the sheet is added: the last item is taken out, and afterwards that
    // would be the sheet's own.
    delete column_->takeAt(column_->count() - 1);  // the stretch that stood for the sheet
    column_->addWidget(sheet_, 1);
    fit();  // counts a request; nothing is hosted yet to act on it
    host(sheet_);
}

void NetworkMapView::updateSheet() {
    if (!sheet_) return;
    if (sheet_->layout() != layout_) sheet_->setLayout(layout_);
    if (sheet_->query().raw() != query_.raw()) sheet_->setQuery(query_);
    sheet_->onOpen = open_;
}

}  // namespace rigmere
