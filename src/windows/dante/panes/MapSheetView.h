#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagrams/layout/MapLayout.h"
#include "diagrams/render/MapRenderer.h"
#include "preset/Query.h"
#include "windows/sheet/SheetTiles.h"
#include "windows/sheet/SheetView.h"

namespace rigmere {

// The signal-flow map on the zoomable sheet. Each drawing hands the whole
// layout to the map renderer and keeps the boxes it lists; hover, clicks and
// tooltips take the first box under the pointer, else the wire the layout's
// wire index finds within 5 screen points at any zoom (wires touching the
// selected box first, else in layout order, as a whole drawing lists them).
// The renderer's list of wires holds only those near the last tile drawn.
// It keeps the hovered item and the selected device, marks the selected box,
// frames the selection and what is wired to it for zoom-to-selection, and
// tells `onOpen` the device a double-click opens.
//
// The map without hover is kept as tiles at the current zoom: a change of
// hover lays the hovered item over them instead of drawing the map again.
// A selection keeps a second set, the map with every box and wire as they
// look away from a selection, and makes the selection's tiles from it by
// drawing again only where the selected device's box, wires and tags and
// the boxes wired to it lie; clearing the selection shows the first set.
class MapSheetView : public SheetView {
    Q_OBJECT
public:
    explicit MapSheetView(QWidget* parent = nullptr);

    // The map shown; the pane owns it, the view only reads it. Every
    // assignment re-sizes the sheet at the current zoom and redraws.
    const std::shared_ptr<const MapLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<const MapLayout> layout);
    const Query& query() const { return query_; }
    void setQuery(const Query& query);

    std::function<void(const std::string&)> onOpen;

    const std::optional<std::string>& hovered() const { return hovered_; }
    const std::optional<std::string>& selected() const { return selected_; }
    // Redraws only when the selection changes.
    void select(const std::optional<std::string>& name);

    const MapHits& hits() const { return hits_; }
    // Passes of the whole map the view has drawn (tiles and uncached hovers).
    int drawings() const { return drawings_; }

    QSizeF sheetSize() const override;
    std::optional<QRectF> selectionRect() const override;

protected:
    void draw(QPainter& painter) override;
    void sheetMouseMoved(const SheetPointer& pointer) override;
    void sheetMouseDown(const SheetPointer& pointer) override;
    void sheetMouseExited() override;
    ShownText sheetToolTip(QPointF view, QRectF& area) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<size_t> boxAt(QPointF view) const;
    const MapEdge* edgeAt(QPointF view) const;
    void setHovered(std::optional<std::string> id);
    void stillChanged();
    // Draws the map with its selection (thread-safely, with the text engine
    // given) into a painter mapping view coordinates.
    using PartRender = std::function<void(QPainter& painter, const TextEngine& engine)>;
    // Draws over each tile (the away-from-all drawing of its area) the parts
    // the selection changes; false, having drawn nothing, where those cover
    // so much that drawing the tiles whole costs less.
    bool patchSelection(const std::vector<SheetTiles::Patched>& tiles, const PartRender& render);
    const std::vector<MapRect>& selectionReach(const FlowPalette& palette);

    std::shared_ptr<const MapLayout> layout_;
    Query query_;
    std::optional<std::string> hovered_;
    std::optional<std::string> selected_;
    MapHits hits_;
    // The layout the hits point into, kept alive until the next drawing.
    std::shared_ptr<const MapLayout> hitsLayout_;
    SheetTiles still_;
    SheetTiles away_;
    SheetTiles chosen_;
    uint64_t generation_ = 0;
    uint64_t chosenGeneration_ = 0;
    // Where the selection changes the drawing, in sheet points, for the
    // layout, selection and scale it was found for.
    std::vector<MapRect> reach_;
    std::shared_ptr<const MapLayout> reachLayout_;
    std::optional<std::string> reachSelected_;
    double reachScale_ = 0;
    int drawings_ = 0;
};

}  // namespace rigmere
