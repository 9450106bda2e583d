#pragma once
#include <QScrollArea>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "windows/dante/model/TrailStripModel.h"

namespace rigmere {

// The strip of devices visited lately, oldest first, above the Dante
// window's page; each chip opens its device again. Scrolls sideways, never
// wraps a name.
class TrailStrip : public QScrollArea {
public:
    using Open = std::function<void(const SidebarItem& device)>;

    TrailStrip(const std::vector<SidebarItem>& trail, const std::optional<SidebarItem>& current,
               const PresetIndex& index, Open open, QWidget* parent = nullptr);

    const std::vector<TrailStripModel::Entry>& entries() const { return entries_; }
    // Each chip's rectangle in the strip's content.
    const std::vector<QRectF>& chips() const { return chips_; }
    void press(size_t entry);

private:
    class Content;

    std::vector<TrailStripModel::Entry> entries_;
    std::vector<QRectF> chips_;
    Open open_;
};

}  // namespace rigmere
