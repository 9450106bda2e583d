/*
 * Builds the signal-flow page in two stages. The constructor sets up the header and a stretch as
 * placeholder; the first show takes or makes the layout, puts the sheet in the stretch's place and
 * hosts it. After that updateSheet() carries the layout, the query and the open callback to the
 * sheet, and does nothing while there is no sheet.
 */
#include "windows/dante/panes/MapView.h"

#include <QVBoxLayout>

#include "preset/PresetIndex.h"
#include "windows/dante/model/MapSheetRules.h"
#include "windows/dante/panes/MapSheetView.h"
#include "windows/sheet/PaneDivider.h"
#include "windows/sheet/ZoomBar.h"

namespace rigmere {

std::shared_ptr<const MapLayout> MapLayoutCache::layoutFor(const PresetIndex& index) {
    // The key is the index's address, and one layout is kept: asking with another index replaces
    // it, while a pane that holds the old one keeps it alive through its shared pointer.
    if (index_ != &index || !layout_) {
        layout_ = std::make_shared<const MapLayout>(index, MapMetrics::screen);
        index_ = &index;
    }
    return layout_;
}

MapView::MapView(const PresetIndex& index, Query query, Open open, bool cameraSelects, MapLayoutCache* cache,
                 QWidget* parent)
    : ZoomedPane(parent),
      index_(index),
      query_(std::move(query)),
      open_(std::move(open)),
      cameraSelects_(cameraSelects),
      cache_(cache) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    header_ = new ZoomBar(360, this);
    setZoomBar(header_);
    column_->addWidget(header_);
    column_->addWidget(new PaneDivider(this));
    column_->addStretch(1);
}

MapView::~MapView() = default;

void MapView::setQuery(const Query& query) {
    query_ = query;
    refresh();
}

void MapView::showEvent(QShowEvent* event) {
    ZoomedPane::showEvent(event);
    if (layout_) return;
    layout_ = cache_ ? cache_->layoutFor(index_) : std::make_shared<const MapLayout>(index_, MapMetrics::screen);
    header_->showSummary(MapSheetRules::summary(*layout_));
    sheet_ = new MapSheetView(this);
    delete column_->takeAt(column_->count() - 1);  // the stretch that stood for the sheet
    column_->addWidget(sheet_, 1);
    fit();  // counts a request; nothing is hosted yet to act on it
    host(sheet_);
}

void MapView::updateSheet() {
    if (!sheet_) return;
    if (sheet_->layout() != layout_) sheet_->setLayout(layout_);
    if (sheet_->query().raw() != query_.raw()) sheet_->setQuery(query_);
    sheet_->onOpen = [this](const std::string& box) {
        if (!open_) return;
        // The node supplies the ordinal that tells devices of one name apart; a box without a node
        // opens under its own id.
        const MapNode* node = layout_->node(box);
        open_(node ? SidebarItem::device(node->name, node->ordinal) : SidebarItem::device(box));
    };
    if (cameraSelects_ && !sheet_->selected()) sheet_->select(MapSheetRules::preselection(*layout_));
}

}  // namespace rigmere
