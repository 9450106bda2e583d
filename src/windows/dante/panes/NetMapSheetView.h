#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "diagrams/layout/NetMapLayout.h"
#include "diagrams/render/NetMapRenderer.h"
#include "preset/Query.h"
#include "windows/dante/model/DanteItem.h"
#include "windows/sheet/SheetView.h"

namespace rigmere {

// The network map on the zoomable sheet: drawn whole by the network map
// renderer on every pass, which highlights the hovered box (with the links
// that start at it) or link. Hover, clicks and tooltips are answered from
// the last pass's hit lists (boxes before links, the first listed first,
// links within 5 screen points at any zoom). A single click selects a box,
// which is outlined and framed by zoom-to-selection with what it is wired
// to; a double-click on a device's box or link tells `onOpen` that device.
class NetMapSheetView : public SheetView {
    Q_OBJECT
public:
    explicit NetMapSheetView(QWidget* parent = nullptr);

    const std::shared_ptr<const NetMapLayout>& layout() const { return layout_; }
    // Every assignment re-sizes the sheet at the current zoom and redraws.
    void setLayout(std::shared_ptr<const NetMapLayout> layout);
    const Query& query() const { return query_; }
    void setQuery(const Query& query);

    std::function<void(const SidebarItem&)> onOpen;

    const std::optional<std::string>& hovered() const { return hovered_; }
    const std::optional<std::string>& selected() const { return selected_; }
    const NetMapHits& hits() const { return hits_; }
    int drawings() const { return drawings_; }

    QSizeF sheetSize() const override;
    std::optional<QRectF> selectionRect() const override;

protected:
    void draw(QPainter& painter) override;
    void sheetMouseMoved(const SheetPointer& pointer) override;
    void sheetMouseDown(const SheetPointer& pointer) override;
    void sheetMouseExited() override;
    ShownText sheetToolTip(QPointF view, QRectF& area) override;

private:
    std::optional<size_t> boxAt(QPointF view) const;
    const NetLink* linkAt(QPointF view) const;
    void setHovered(std::optional<std::string> id);

    std::shared_ptr<const NetMapLayout> layout_;
    Query query_;
    std::optional<std::string> hovered_;
    std::optional<std::string> selected_;
    NetMapHits hits_;
    int drawings_ = 0;
};

}  // namespace rigmere
