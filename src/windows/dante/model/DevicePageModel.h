#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "windows/common/model/RenderCue.h"
#include "windows/dante/model/DanteItem.h"
#include "windows/dante/model/Navigator.h"
#include "windows/dante/model/RowRecords.h"
#include "windows/dante/model/SourceFlowModel.h"

namespace rigmere {

// One caption-over-value line of the device page's header.
struct Fact {
    ShownText label;
    ShownText value;
    Query query;  // the header's facts are never highlighted
    bool operator==(const Fact&) const = default;
};

// One transmit flow of a device, as the Multicast view lists it.
struct FlowRow {
    int64_t id = 0;
    ShownText kind;
    ShownText channels;
    ShownText destination;  // "—" without an address
    bool operator==(const FlowRow&) const = default;
};

// The page of one device: its header of facts, the mode bar and the rows of
// the receive, transmit and multicast views, from the read index, the
// window's query and the page's own state. The state starts afresh with
// every page made.
class DevicePageModel {
public:
    enum RxColumn { rxNumber, receiveChannel, fromDevice, fromChannel, note };

    DevicePageModel(const PresetIndex& index, const Device& device, Query query);

    const PresetIndex& index() const { return index_; }
    const Device& device() const { return device_; }
    const Query& query() const { return query_; }
    void setQuery(Query query) { query_ = std::move(query); }

    // The title line's two texts, the device's name and its maker and model,
    // as the sidebar shows the name.
    ShownText titleName() const;
    ShownText titleMakerModel() const;

    // Page state.
    DeviceMode mode = DeviceMode::flow;
    bool patchedOnly = true;
    SortOrder rxSort = {{rxNumber, true}};
    std::optional<int64_t> focusTx;
    bool showProblems = false;

    // When the page is shown: a focus left for this device, then the render cue.
    void appear(Navigator& nav, const RenderCue& cue);
    // A focus for this device, taken and cleared; another device's stays.
    // Also while the page is shown, when a link on it names its own device.
    bool takeFocus(Navigator& nav);

    // Header.
    int64_t problemCount() const;
    ShownText problemsText() const;  // "2 need attention"
    static constexpr char problemsTooltip[] = "List them, and go to the device on either end";
    RefList<Subscription> problems() const;
    bool showsPreferredLeader() const { return device_.isPreferredLeader(); }
    static constexpr char preferredLeader[] = "Preferred leader";
    // The live clock's label and " at capture" when the capture saw it unwell.
    std::optional<ShownText> clockWarning() const;
    std::vector<Fact> facts() const;

    // Mode bar.
    static constexpr char patchedOnlyTitle[] = "Patched only";
    static constexpr char patchedOnlyTooltip[] =
        "Hide channels that are not subscribed to anything and transmit channels nobody listens to";
    bool patchedOnlyEnabled() const { return mode != DeviceMode::flows && mode != DeviceMode::details; }
    ShownText countText() const;

    // The receive view: filtered by the box and the query, sorted by rxSort.
    std::vector<RxRow> rxRows() const;
    static const char* rxHeading(RxColumn column);
    void sortReceiveBy(int column) { rxSort = clickedHeading(std::move(rxSort), column); }
    // The device a receive row's menu item and double-click open.
    std::optional<std::string> rxToOpen(int64_t id) const;

    // The transmit view's sources, in channel order, and the one to select.
    std::vector<SourceRow> txRows() const;
    std::optional<std::string> initialSelectedTx() const;
    SourceFlowModel::PathOf pathOf() const;

    // The multicast view; the query does not filter it.
    std::vector<FlowRow> flowRows() const;
    static constexpr char noFlowsTitle[] = "No multicast flows";
    static constexpr char noFlowsText[] = "This device transmits unicast only in this save.";

private:
    const PresetIndex& index_;
    const Device& device_;
    Query query_;
};

}  // namespace rigmere
