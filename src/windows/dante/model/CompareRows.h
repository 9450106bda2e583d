#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "preset/PresetDiff.h"
#include "preset/PresetIndex.h"
#include "util/ShownText.h"
#include "windows/dante/model/DanteItem.h"

namespace rigmere {

// What the compare page shows of one comparison, per change: its device
// as the Device column names it, the device of the window's own save it
// opens, and the ranks and order it starts in. Made with the comparison,
// away from the window, so a comparison of tens of thousands of changes
// shows without laying them out on the window's thread; only read then.
struct CompareRows {
    // The keys rows sort by: a column's, or the channel number, which the
    // starting order uses (a change without a channel before every number).
    enum class Key { category, kind, device, channel, channelId, field, before, after };
    struct SortKey {
        Key key = Key::device;
        bool ascending = true;
        bool operator==(const SortKey&) const = default;
    };
    struct Opens {
        SidebarItem item;
        std::string title;
    };

    std::shared_ptr<const std::optional<PresetDiff>> diff = std::make_shared<const std::optional<PresetDiff>>();
    std::vector<ShownText> deviceTexts;
    std::vector<std::optional<Opens>> opens;
    std::vector<uint32_t> deviceRank;
    // The changes in the starting order.
    std::vector<uint32_t> startingRows;

    const std::vector<Change>& changes() const;

    // Device in natural order, category, channel number.
    static std::vector<SortKey> startingOrder();
    // The comparison of `self` with `other` (none: no comparison) whose
    // changes are `diff`, `self` taken as the newer unless `otherIsOlder`
    // is false.
    static std::shared_ptr<const CompareRows> of(const PresetIndex& self, const PresetIndex* other, bool otherIsOlder,
                                                 std::shared_ptr<const std::optional<PresetDiff>> diff);
    // The changes' places sorted by `order`; equal under every key, in the
    // comparison's own order.
    std::vector<uint32_t> sorted(const std::vector<SortKey>& order) const;

private:
    int compare(uint32_t a, uint32_t b, Key key) const;
};

}  // namespace rigmere
