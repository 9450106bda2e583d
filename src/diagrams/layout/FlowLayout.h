#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "preset/PresetModel.h"
#include "preset/Subscription.h"

namespace rigmere {

class PresetIndex;

// The per-device flow diagram: one device in the middle, what feeds it on the
// left (one row per receive channel), what it feeds on the right (one row per
// subscription to one of its transmit channels), rows of one other device
// gathered under a caption, and lanes fanning each transmit channel out to
// its rows. Built once, then only read; it measures no text.

enum class FlowSide { source, destination };

// A half-open range of indices.
struct FlowRange {
    size_t begin = 0;
    size_t end = 0;
    bool operator==(const FlowRange&) const = default;
    size_t size() const { return end > begin ? end - begin : 0; }
    bool empty() const { return end <= begin; }
    bool contains(size_t i) const { return i >= begin && i < end; }
};

// A device the diagram shows: its name and its place among the devices of
// that name in the file, as two devices may share a name.
struct FlowDevice {
    std::string name;
    size_t ordinal = 0;
    bool operator==(const FlowDevice&) const = default;
};

// One row of the diagram.
struct FlowLink {
    std::string id;  // "s"/"d" and the channel's identity, joined by U+001F
    FlowSide side = FlowSide::source;
    std::string otherDevice;  // the far end; empty for an unused row
    // What tells the far device apart where another of the file bears its
    // name ("SB-32 · 2 of 2"); a row keeps it whole and cuts the name first.
    std::string otherTelling;
    bool otherInFile = true;  // whether the far device is in the preset
    std::string otherChannel;
    std::optional<int64_t> otherChannelId;
    int64_t myChannelId = 0;
    std::string myChannel;
    SubscriptionStatus status = SubscriptionStatus::ok;
    std::string tooltip;
    bool unused = false;  // a channel that carries nothing in this save
    std::string path;     // short network path tag, or empty
    // The far device's place among the devices of its name in the file: a
    // receiver may share its name with another.
    size_t otherOrdinal = 0;
    bool operator==(const FlowLink&) const = default;
};

// A run of consecutive rows of one side with the same other device.
struct FlowGroup {
    std::string device;  // empty for a run of unused rows
    bool inFile = true;
    std::string makerModel;  // with the device's place where another shares its name and model
    FlowRange rows;
    size_t ordinal = 0;  // the device's place among the devices of its name
    // Another device of the file bears its name: the group is captioned even
    // for one row, so its caption can say which device it is.
    bool shared = false;
    bool operator==(const FlowGroup&) const = default;
};

// One step of a column's vertical sequence: a group caption, a row, or the
// gap between two groups.
struct FlowSlot {
    enum class Kind { header, row, spacer };
    Kind kind = Kind::spacer;
    size_t index = 0;  // the group (header) or the row (row)
    bool operator==(const FlowSlot&) const = default;

    static FlowSlot header(size_t group) { return {Kind::header, group}; }
    static FlowSlot row(size_t row) { return {Kind::row, row}; }
    static FlowSlot spacer() { return {Kind::spacer, 0}; }
};

// The dimensions of one rendering, in points.
struct FlowMetrics {
    double rowH, headerH, spacerH, outerW, centerW, gap, centerHeaderH, corner, pad, portR, fontSize, smallSize,
        lineWidth;

    double totalWidth() const { return centerW + 2 * outerW + 2 * gap; }
    bool operator==(const FlowMetrics&) const = default;

    static const FlowMetrics screen;
    static const FlowMetrics print;
};

// One page-sized piece of the diagram: a stretch of each column's slots.
struct FlowChunk {
    size_t index = 0;
    FlowRange source;
    FlowRange dest;
    double height = 0;  // centre title band and margin included
    bool operator==(const FlowChunk&) const = default;
};

class FlowLayout {
public:
    // The lines from one transmit channel to the destination rows it feeds.
    struct Lane {
        int64_t txId = 0;
        std::string label;
        std::vector<size_t> rows;  // indices into destLinks, in row order
        bool operator==(const Lane&) const = default;
    };

    FlowLayout(const Device& device, const PresetIndex& index, bool includeUnused);

    const Device& device() const { return device_; }
    // The centre device as a double-click names it.
    const FlowDevice& centre() const { return centre_; }
    // What the centre box says under the name: the maker and model, with the
    // device's place where another shares its name and model.
    const std::string& centreMakerModel() const { return centreMakerModel_; }
    const std::vector<FlowLink>& sourceLinks() const { return sourceLinks_; }
    const std::vector<FlowGroup>& sourceGroups() const { return sourceGroups_; }
    const std::vector<FlowSlot>& sourceSlots() const { return sourceSlots_; }
    const std::set<size_t>& sourceInline() const { return sourceInline_; }
    const std::vector<FlowLink>& destLinks() const { return destLinks_; }
    const std::vector<FlowGroup>& destGroups() const { return destGroups_; }
    const std::vector<FlowSlot>& destSlots() const { return destSlots_; }
    const std::set<size_t>& destInline() const { return destInline_; }
    const std::vector<Lane>& lanes() const { return lanes_; }

    bool isEmpty() const { return sourceLinks_.empty() && destLinks_.empty(); }

    static double slotHeight(const FlowSlot& slot, const FlowMetrics& metrics);
    // The height of a stretch of slots; a spacer standing first counts nothing.
    static double height(std::span<const FlowSlot> stretch, const FlowMetrics& metrics);

    // The diagram cut into pieces for pages whose usable height is
    // `firstAvailable` for the first piece and `pageAvailable` after it. Never
    // empty; source and destination pages advance together.
    std::vector<FlowChunk> chunks(const FlowMetrics& metrics, double firstAvailable, double pageAvailable) const;
    // The whole diagram as one piece.
    FlowChunk singleChunk(const FlowMetrics& metrics) const;

    // "Core 1 → Edge B" gives "Core › Edge": each switch cut to its first word,
    // which is shown through the label step.
    static std::string shortPath(std::string_view path);
    // The rows of the groups that hold exactly one row and no caption.
    static std::set<size_t> inlineRows(const std::vector<FlowGroup>& groups);

private:
    // `record` is the index's own device, which its lookups know by place.
    void addSourceRows(const Device& record, const PresetIndex& index, bool includeUnused);
    void addDestinationRows(const Device& record, const PresetIndex& index, bool includeUnused);
    static std::vector<FlowGroup> group(const std::vector<FlowLink>& links, const PresetIndex& index);
    static std::vector<FlowSlot> slots(const std::vector<FlowGroup>& groups);
    static std::vector<FlowRange> cut(const std::vector<FlowSlot>& slots, double firstAvailable, double pageAvailable,
                                      const FlowMetrics& metrics);

    Device device_;
    FlowDevice centre_;
    std::string centreMakerModel_;
    std::vector<FlowLink> sourceLinks_;
    std::vector<FlowGroup> sourceGroups_;
    std::vector<FlowSlot> sourceSlots_;
    std::set<size_t> sourceInline_;
    std::vector<FlowLink> destLinks_;
    std::vector<FlowGroup> destGroups_;
    std::vector<FlowSlot> destSlots_;
    std::set<size_t> destInline_;
    std::vector<Lane> lanes_;
};

}  // namespace rigmere
