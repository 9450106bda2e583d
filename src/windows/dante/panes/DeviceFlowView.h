#pragma once
#include <functional>
#include <memory>
#include <string>

#include "diagrams/layout/FlowLayout.h"
#include "preset/PresetModel.h"
#include "windows/sheet/ZoomedPane.h"

class QStackedLayout;

namespace rigmere {

class FlowDiagramSheetView;
class PresetIndex;
class UnavailableNotice;

// The flow diagram pane of the Dante window's device page: the device's flow
// diagram on a zoomable sheet, or a notice when nothing is patched to or from
// it. The diagram is laid out again whenever the pane comes into view, the
// device or the showing of unused channels changes, or a network system is
// attached (its path tags change). Fit and fit-selection both fit the whole
// diagram; double-clicking a row or a box shows that device through `open`.
class DeviceFlowView : public ZoomedPane {
    Q_OBJECT
public:
    using Open = std::function<void(const FlowDevice& device)>;

    DeviceFlowView(const PresetIndex& index, const Device& device, Open open, bool showUnused, QWidget* parent = nullptr);
    ~DeviceFlowView() override;

    void setDevice(const Device& device);
    void setShowUnused(bool showUnused);
    // The index's network match changed: the path tags are laid out again.
    void networkChanged();

    const std::shared_ptr<const FlowLayout>& layout() const { return layout_; }
    FlowDiagramSheetView* sheet() const { return sheet_; }
    UnavailableNotice* notice() const { return notice_; }
    bool showsNotice() const;

protected:
    void showEvent(QShowEvent* event) override;
    void updateSheet() override;
    bool hasSelection() const override { return false; }

private:
    void rebuild();

    const PresetIndex& index_;
    const Device* device_;  // one of the index's devices
    Open open_;
    bool showUnused_;
    std::shared_ptr<const FlowLayout> layout_;
    QStackedLayout* stack_;
    UnavailableNotice* notice_;
    FlowDiagramSheetView* sheet_ = nullptr;
};

}  // namespace rigmere
