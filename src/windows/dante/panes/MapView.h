#pragma once
#include <functional>
#include <memory>
#include <string>

#include "diagrams/layout/MapLayout.h"
#include "windows/dante/model/DanteItem.h"
#include "preset/Query.h"
#include "windows/sheet/ZoomedPane.h"

class QVBoxLayout;

namespace rigmere {

class MapSheetView;
class PresetIndex;
class ZoomBar;

// The map laid out for one preset index, kept by the window while the page
// comes and goes, so that a second visit shows the map without laying it out
// again. The window keeps every index it has shown alive, so an address is
// never reused for another preset while the window stands.
class MapLayoutCache {
public:
    std::shared_ptr<const MapLayout> layoutFor(const PresetIndex& index);

private:
    const PresetIndex* index_ = nullptr;
    std::shared_ptr<const MapLayout> layout_;
};

// The Dante window's "Signal flow" page: a header with the zoom controls and
// the map's counts, a divider, and the signal-flow map on a zoomable sheet.
// The map is laid out once, when the pane is first shown, and fitted; the
// window's search query only redraws it. `open` shows the page of the
// device whose box is double-clicked.
// With a `cache` the layout is taken from it (and made there when missing).
// `cameraSelects` (for the render mode's picture of a selection) keeps a
// device selected: the one wired to the most others among the less wired.
class MapView : public ZoomedPane {
    Q_OBJECT
public:
    // The device of a box, by its name and its place among the devices of that name.
    using Open = std::function<void(const SidebarItem& device)>;

    MapView(const PresetIndex& index, Query query, Open open, bool cameraSelects = false,
            MapLayoutCache* cache = nullptr, QWidget* parent = nullptr);
    ~MapView() override;

    // The window's search text changed.
    void setQuery(const Query& query);

    const std::shared_ptr<const MapLayout>& layout() const { return layout_; }
    MapSheetView* sheet() const { return sheet_; }
    ZoomBar* header() const { return header_; }

protected:
    void showEvent(QShowEvent* event) override;
    void updateSheet() override;

private:
    const PresetIndex& index_;
    Query query_;
    Open open_;
    bool cameraSelects_;
    MapLayoutCache* cache_;
    std::shared_ptr<const MapLayout> layout_;
    ZoomBar* header_;
    QVBoxLayout* column_;
    MapSheetView* sheet_ = nullptr;
};

}  // namespace rigmere
