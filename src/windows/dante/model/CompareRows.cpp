/*
 * Prepares a comparison's changes for a table: the device text of each change, the page it opens,
 * and the orders it can be sorted in. `of` fills vectors that run parallel to the change list,
 * then ranks the device names and sorts once into the starting order. Rows are handled as places
 * in the change list, so one number reaches the change, its device text, its page and its rank
 * alike.
 */
#include "windows/dante/model/CompareRows.h"

#include <algorithm>

#include "preset/DeviceTitle.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/NaturalRanks.h"

namespace rigmere {

const std::vector<Change>& CompareRows::changes() const {
    // Returned by reference, so the empty list needs static storage.
    static const std::vector<Change> none;
    return *diff ? (*diff)->changes : none;
}

std::vector<CompareRows::SortKey> CompareRows::startingOrder() {
    return {{Key::device, true}, {Key::category, true}, {Key::channelId, true}};
}

std::shared_ptr<const CompareRows> CompareRows::of(const PresetIndex& self, const PresetIndex* other, bool otherIsOlder,
                                                   std::shared_ptr<const std::optional<PresetDiff>> diff) {
    auto rows = std::make_shared<CompareRows>();
    // A null `diff` leaves the default in place, a pointer to an empty optional, which `changes()`
    // can dereference without a check.
    if (diff) rows->diff = std::move(diff);
    const std::vector<Change>& changes = rows->changes();
    // A row's device is named as this window's own save names it (its
    // sidebar, titles and Show items), whichever way the picker points; a
    // device only the other save holds, as that save does, and a place it
    // counts says so.
    const std::vector<Device>& held = self.preset().devices;
    const std::vector<TwinTitle> ownTitles = DeviceTitle::allTitles(held);
    const std::vector<TwinTitle> otherTitles = other ? DeviceTitle::allTitles(other->preset().devices)
                                                     : std::vector<TwinTitle>();
    rows->deviceTexts.reserve(changes.size());
    rows->opens.reserve(changes.size());
    // Views into the changes that `rows->diff` keeps alive, so no name is copied for the ranking.
    std::vector<std::string_view> devices;
    devices.reserve(changes.size());
    for (const Change& change : changes) {
        // With the other save as the older one, this window's save is the newer side, so its place
        // is `newerPlace`; turned round, the two swap.
        const std::optional<size_t>& own = otherIsOlder ? change.newerPlace : change.olderPlace;
        const std::optional<size_t>& there = otherIsOlder ? change.olderPlace : change.newerPlace;
        rows->deviceTexts.push_back(TwinTitle::inRow(TwinTitle::at(ownTitles, own), TwinTitle::at(otherTitles, there),
                                                     TwinWords::inOtherSave, ShownText::name(change.device)));
        if (own && *own < held.size()) {
            const Device& device = held[*own];
            rows->opens.push_back(
                Opens{DanteWindowModel::itemOf(self, device), DanteWindowModel::shownDeviceTitle(self, device)});
        } else {
            // An empty entry still goes in, because a skipped one would shift every later change
            // onto the wrong device.
            rows->opens.emplace_back();
        }
        devices.push_back(change.device);
    }
    // The ranks come before the sort: the starting order begins with the device key, which
    // `compare` reads from `deviceRank`.
    rows->deviceRank = naturalRanks(devices);
    rows->startingRows = rows->sorted(startingOrder());
    return rows;
}

int CompareRows::compare(uint32_t a, uint32_t b, Key key) const {
    const Change& x = changes()[a];
    const Change& y = changes()[b];
    auto three = [](const auto& l, const auto& r) { return l < r ? -1 : (r < l ? 1 : 0); };
    switch (key) {
        case Key::category: return three(x.category, y.category);
        case Key::kind: return three(x.kind, y.kind);
        case Key::device: return three(deviceRank[a], deviceRank[b]);
        case Key::channel: return x.channel.compare(y.channel);
        case Key::channelId: return three(x.channelId, y.channelId);  // none before every number
        case Key::field: return x.field.compare(y.field);
        case Key::before: return x.before.compare(y.before);
        case Key::after: return x.after.compare(y.after);
    }
    return 0;
}

std::vector<uint32_t> CompareRows::sorted(const std::vector<SortKey>& order) const {
    std::vector<uint32_t> rows(changes().size());
    for (uint32_t i = 0; i < rows.size(); ++i) rows[i] = i;
    // The last test on the places makes the order total, so the result is the same each time
    // although `std::sort` is not stable. A descending key turns round only itself: categories
    // comparing as -1 put `b` first, while full ties still run upwards.
    std::sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) {
        for (const SortKey& key : order) {
            const int c = compare(a, b, key.key);
            if (c != 0) return key.ascending ? c < 0 : c > 0;
        }
        return a < b;  // equal under every key: the comparison's own order
    });
    return rows;
}

}  // namespace rigmere
