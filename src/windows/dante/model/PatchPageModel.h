#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "preset/PresetIndex.h"
#include "windows/dante/model/DanteItem.h"
#include "windows/dante/model/RowRecords.h"

namespace rigmere {

// The patch list of the Dante window: one row per subscription, read from
// the receiving side, narrowed by the two-way switch and the search, sorted
// by any column. A large rig holds tens of thousands of rows, so the rows are
// made once, sorted once per sort change, and only filtered per keystroke.
class PatchPageModel {
public:
    enum class Filter { all, problems };
    static constexpr std::array<Filter, 2> allFilters{Filter::all, Filter::problems};
    static std::string_view rawValue(Filter filter);
    static std::optional<Filter> filterFromRawValue(std::string_view raw);

    enum class Column { receiver, rxId, rxName, transmitter, txChannel, note, path };
    static constexpr std::array<Column, 7> allColumns{Column::receiver,    Column::rxId, Column::rxName,
                                                      Column::transmitter, Column::txChannel, Column::note,
                                                      Column::path};
    static std::string_view title(Column column);

    struct SortKey {
        Column column = Column::receiver;
        bool ascending = true;
        bool operator==(const SortKey&) const = default;
    };
    // Receiver in natural order, then receive channel number.
    static std::vector<SortKey> startingOrder();

    // A menu item of a row: "Show " and a device, and the device it opens.
    struct MenuItem {
        std::string title;
        std::string device;
        // Its place among the devices of its name: the row's own receiver,
        // and for a transmitter the first of the name, which its name resolves to.
        size_t ordinal = 0;
        bool operator==(const MenuItem&) const = default;
    };

    // The index must outlive the model. The network match is read here, once:
    // a window that attaches another one makes its pages again.
    explicit PatchPageModel(const PresetIndex& index);

    Filter filter() const { return filter_; }
    void setFilter(Filter filter);
    const Query& query() const { return query_; }
    void setQuery(const Query& query);
    const std::vector<SortKey>& sortOrder() const { return sortOrder_; }
    void setSortOrder(std::vector<SortKey> order);
    // A header click: that column decides first, the order before it breaks
    // its ties.
    void sortBy(Column column, bool ascending);

    // The rows shown, in their order.
    size_t rowCount() const { return shown_.size(); }
    // Worded when asked (only the rows in view are), so a rig of tens of
    // thousands of subscriptions is not copied into rows up front.
    PatchRow row(size_t at) const;
    std::vector<PatchRow> rows() const;
    // The subscriptions shown, by their place in the index, in their order.
    const std::vector<uint32_t>& shownSubscriptions() const { return shown_; }
    // The row of the subscription at `subscription` in the index, shown or not.
    PatchRow rowOf(uint32_t subscription) const;
    // "12 of 340 subscriptions": the rows shown of all the preset holds.
    ShownText countText() const;

    // The context menu and double-click of the row shown at a place; nothing
    // for a place past the rows. Rows are taken by place, not by id: two
    // devices of one name give rows of one id.
    std::vector<MenuItem> menu(size_t at) const;
    std::optional<SidebarItem> activate(size_t at) const;

    // How many times the rows were sorted; the cache at work, for tests.
    int sorts() const { return sorts_; }

private:
    // A row's device as the table names it.
    ShownText titleOf(const Device* device, std::string_view name) const;
    ShownText rxTitle(const Subscription& subscription) const;
    ShownText txTitle(const Subscription& subscription) const;
    int compare(uint32_t a, uint32_t b, const SortKey& key) const;
    void sort();
    void refilter();

    const PresetIndex& index_;
    // By subscription, in the index's order: what sorting and the switch
    // read besides the subscription itself.
    std::vector<std::string> notes_;
    std::vector<ShownText> paths_;  // empty without a network match
    std::vector<uint8_t> problem_;
    std::vector<uint32_t> rxRank_, txRank_;  // natural places of the device names
    std::vector<uint32_t> rxOrdinal_;        // the receiver's place among the devices of its name
    std::unordered_map<const Device*, ShownText> sharedTitles_;  // of the devices that share a name
    Filter filter_ = Filter::all;
    Query query_;
    std::vector<SortKey> sortOrder_ = startingOrder();
    std::vector<uint32_t> sorted_;  // every row, in sort order
    std::vector<uint32_t> shown_;   // the sorted rows the switch and search keep
    int sorts_ = 0;
};

}  // namespace rigmere
