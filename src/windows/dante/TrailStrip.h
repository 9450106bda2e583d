#pragma once
#include <QScrollArea>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "windows/dante/model/TrailStripModel.h"

namespace rigmere {

// The strip of devices visited lately, oldest first, above the Dante
// window's page; each chip opens its device again. Scrolls sideways (the
// wheel either way, the arrow keys, Home and End once Tab has reached it),
// never wraps a name, and keeps the current device's chip in view.
class TrailStrip : public QScrollArea {
public:
    using Open = std::function<void(const SidebarItem& device)>;

    TrailStrip(const std::vector<SidebarItem>& trail, const std::optional<SidebarItem>& current,
               const PresetIndex& index, Open open, QWidget* parent = nullptr);

    const std::vector<TrailStripModel::Entry>& entries() const { return entries_; }
    // Each chip's rectangle in the strip's content, and its text as drawn.
    const std::vector<QRectF>& chips() const { return chips_; }
    const std::vector<QString>& labels() const { return labels_; }
    void press(size_t entry);

    // A chip's text: the device's own name cut in its middle when long,
    // what the entry adds after the name (the model) whole.
    static QString chipLabel(const TrailStripModel::Entry& entry);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Content;
    // Scrolls so that the current device's chip shows whole.
    void keepCurrentInView();

    std::vector<TrailStripModel::Entry> entries_;
    std::vector<QRectF> chips_;
    std::vector<QString> labels_;
    Open open_;
};

}  // namespace rigmere
