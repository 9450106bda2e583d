#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "windows/common/model/RenderCue.h"
#include "windows/dante/model/DanteItem.h"

namespace rigmere {

// One transmit channel listed as a source, with the subscriptions it feeds.
// The receivers point into the index, which outlives the row.
struct SourceRow {
    // Device U+001F channel number, and for the second and later devices of
    // one name U+001F and its place among them.
    std::string id;
    std::string device;
    size_t ordinal = 0;  // the device's place among the devices of its name
    std::string title;   // the device as the table names it: with its model where two devices share the name
    ShownText shownTitle;  // the same as a view shows it
    int64_t txId = 0;
    std::string label;
    int64_t feeds = 0;
    std::vector<const Subscription*> receivers;
    std::vector<size_t> receiverOrdinals;  // each receiver's place among the devices of its name
    std::vector<std::string> receiverTitles;  // each receiver as the tables name it
    std::vector<ShownText> shownReceiverTitles;  // the same as a view shows them
    std::string to;  // every receiver's "name@device", joined by ", ", each device named as in its title
    ShownText shownTo;  // the same as a view shows it

    // The id of the row of a device's transmit channel.
    static std::string idOf(const std::string& device, size_t ordinal, int64_t txId);
    // `receivers` are the index's own subscriptions the channel feeds.
    SourceRow(const PresetIndex& index, const Device& device, const TxChannel& channel,
              const RefList<Subscription>& receivers);
    bool operator==(const SourceRow&) const = default;
};

// One receive channel a source feeds.
struct DestRow {
    // The subscription's, and for the second and later receivers of one name
    // U+001F and the receiver's place among them.
    std::string id;
    std::string rxDevice;
    size_t rxOrdinal = 0;
    std::string rxTitle;  // the receiver as the table names it
    ShownText rxShownTitle;  // the same as a view shows it
    int64_t rxId = 0;
    std::string rxName;
    std::string note;
    ShownText path;

    DestRow(const Subscription& subscription, size_t rxOrdinal, std::string rxTitle, ShownText rxShownTitle,
            ShownText path);
    bool operator==(const DestRow&) const = default;
};

// A table's sort order: columns by position, the first deciding, each
// further one breaking the ties of those before.
struct SortKey {
    int column = 0;
    bool ascending = true;
    bool operator==(const SortKey&) const = default;
};
using SortOrder = std::vector<SortKey>;
// A click on a column heading: that column leads, ascending; a second click
// on the leading column turns it round. The earlier keys stay behind it.
SortOrder clickedHeading(SortOrder order, int column);

// The pair of tables "where does this transmit channel go": the sources and,
// below, the destinations of the one selected. The Sources page lists every
// device's channels; a device page lists its own, without the transmitter.
class SourceFlowModel {
public:
    enum SourceColumn { transmitter, txNumber, channel, destinations, to };
    enum DestColumn { receiver, rxNumber, receiveChannel, note, path };
    using PathOf = std::function<ShownText(const Subscription&)>;

    SourceFlowModel(std::vector<SourceRow> rows, bool showDevice, PathOf pathOf = {},
                    std::optional<std::string> initialSelected = std::nullopt);

    bool showDevice() const { return showDevice_; }
    // The columns shown, by SourceColumn: without the transmitter on a device page.
    std::vector<SourceColumn> sourceColumns() const;

    // New rows (search text, filter or index changed): the sort orders stay,
    // and the selection stays only while its id is still listed.
    void setRows(std::vector<SourceRow> rows);
    const std::vector<SourceRow>& rows() const { return rows_; }
    // The rows in the current source sort order.
    size_t count() const { return order_.size(); }
    const SourceRow& sortedRow(size_t position) const { return rows_[order_[position]]; }
    // The position of a row in sort order, by id.
    std::optional<size_t> positionOf(const std::string& id) const;

    const SortOrder& sourceSort() const { return sourceSort_; }
    const SortOrder& destSort() const { return destSort_; }
    void sortSourcesBy(int column);
    void sortDestinationsBy(int column);

    const std::optional<std::string>& selected() const { return selected_; }
    void select(std::optional<std::string> id);
    const SourceRow* current() const;
    // The destinations of the current source in the destination sort order.
    std::vector<DestRow> dests() const;

    // The render mode's transmit shot: with nothing selected, the first
    // source (in sort order) feeding two or more, else the first source.
    void applyRenderCue(const RenderCue& cue);

    // Whom a right-click or double-click opens: the transmitter of a source
    // (only where the transmitter is shown), the receiver of a destination.
    std::optional<SidebarItem> sourceToOpen(const std::string& id) const;
    std::optional<SidebarItem> destinationToOpen(const std::string& id) const;

    // The destinations header: "Out 1 @ Amp" ("Tx 3 @ Amp" unlabelled) and
    // "3 destinations", "1 destination" or "feeds nothing in this save".
    static constexpr char noSource[] = "Select a source above to see every destination it feeds";
    static ShownText sourceName(const SourceRow& row);
    static ShownText feedText(const SourceRow& row);

    static const char* sourceHeading(SourceColumn column);
    static const char* destHeading(DestColumn column);

private:
    void resort();

    std::vector<SourceRow> rows_;
    std::vector<size_t> order_;  // positions in rows_, sorted
    bool showDevice_ = true;
    PathOf pathOf_;
    std::optional<std::string> selected_;
    SortOrder sourceSort_;
    SortOrder destSort_;
};

}  // namespace rigmere
