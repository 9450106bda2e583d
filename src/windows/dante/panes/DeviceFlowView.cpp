/*
 * Switches a pane between a device's flow diagram and a notice that nothing is patched. Every
 * change goes through rebuild, which makes a new layout and picks the page; updateSheet then hands
 * that layout to the sheet. The sheet is created only once a layout has something to show.
 */
#include "windows/dante/panes/DeviceFlowView.h"

#include <QShowEvent>
#include <QStackedLayout>

#include "preset/PresetIndex.h"
#include "windows/common/ShownSentence.h"
#include "windows/dante/model/FlowSheetRules.h"
#include "windows/dante/panes/FlowDiagramSheetView.h"
#include "windows/dante/panes/UnavailableNotice.h"

namespace rigmere {

DeviceFlowView::DeviceFlowView(const PresetIndex& index, const Device& device, Open open, bool showUnused, QWidget* parent)
    : ZoomedPane(parent), index_(index), device_(&device), open_(std::move(open)), showUnused_(showUnused) {
    // The notice is the only page at first, and no layout exists until the first rebuild.
    stack_ = new QStackedLayout(this);
    notice_ = new UnavailableNotice(tr(FlowSheetRules::nothingPatchedTitle), QStringLiteral("route"), this);
    notice_->setDescription(FlowSheetRules::nothingPatchedText(index_, *device_));
    stack_->addWidget(notice_);
}

DeviceFlowView::~DeviceFlowView() = default;

bool DeviceFlowView::showsNotice() const { return stack_->currentWidget() == notice_; }

void DeviceFlowView::setDevice(const Device& device) {
    // Devices are compared by address, so the same object with altered contents does not trigger a
    // new layout here.
    const bool changed = &device != device_;
    device_ = &device;
    if (changed) rebuild();
}

void DeviceFlowView::setShowUnused(bool showUnused) {
    if (showUnused == showUnused_) return;
    showUnused_ = showUnused;
    rebuild();
}

void DeviceFlowView::networkChanged() { rebuild(); }

void DeviceFlowView::showEvent(QShowEvent* event) {
    ZoomedPane::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and need no new layout.
    if (!event->spontaneous()) rebuild();
}

void DeviceFlowView::rebuild() {
    // Each rebuild makes a new object, which is how updateSheet recognises a change by comparing
    // pointers alone.
    layout_ = std::make_shared<const FlowLayout>(*device_, index_, showUnused_);
    notice_->setDescription(FlowSheetRules::nothingPatchedText(index_, *device_));
    if (layout_->isEmpty()) {
        stack_->setCurrentWidget(notice_);
        return;
    }
    if (!sheet_) {
        sheet_ = new FlowDiagramSheetView(this);
        stack_->addWidget(sheet_);
        stack_->setCurrentWidget(sheet_);
        host(sheet_);
        return;
    }
    stack_->setCurrentWidget(sheet_);
    refresh();
}

void DeviceFlowView::updateSheet() {
    // The sheet may not exist yet, or may be hidden behind the notice with an empty layout.
    if (!sheet_ || !layout_ || layout_->isEmpty()) return;
    if (sheet_->layout() != layout_) sheet_->setLayout(layout_);
    sheet_->onOpen = open_;
}

}  // namespace rigmere
