#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "diagrams/layout/FlowLayout.h"
#include "diagrams/render/FlowRenderer.h"
#include "windows/sheet/SheetView.h"

namespace rigmere {

// One device's flow diagram on the zoomable sheet, drawn as a single piece
// with the screen metrics. The row under the pointer is highlighted, every
// row answers a tooltip, and a double-click opens the device at the far end
// of a row, or the device whose box is under the pointer, through `onOpen`.
class FlowDiagramSheetView : public SheetView {
    Q_OBJECT
public:
    explicit FlowDiagramSheetView(QWidget* parent = nullptr);

    const std::shared_ptr<const FlowLayout>& layout() const { return layout_; }
    // Cuts the new layout as one piece and re-sizes the sheet.
    void setLayout(std::shared_ptr<const FlowLayout> layout);
    const FlowMetrics& metrics() const { return metrics_; }

    std::function<void(const FlowDevice&)> onOpen;

    const std::optional<std::string>& hovered() const { return hovered_; }
    const FlowHits& hits() const { return hits_; }
    int drawings() const { return drawings_; }

    QSizeF sheetSize() const override { return contentSize_; }

protected:
    void draw(QPainter& painter) override;
    void sheetMouseMoved(const SheetPointer& pointer) override;
    void sheetMouseDown(const SheetPointer& pointer) override;
    void sheetMouseExited() override;
    ShownText sheetToolTip(QPointF view, QRectF& area) override;

private:
    void rebuild();
    const std::pair<QRectF, FlowLink>* rowAt(QPointF view) const;
    void setHovered(std::optional<std::string> id);

    std::shared_ptr<const FlowLayout> layout_;
    FlowMetrics metrics_ = FlowMetrics::screen;
    std::optional<FlowChunk> chunk_;
    std::optional<std::string> hovered_;
    FlowHits hits_;
    QSizeF contentSize_{100, 100};
    int drawings_ = 0;
};

}  // namespace rigmere
