#include "windows/dante/model/SearchHits.h"

#include "util/QuotedText.h"

namespace rigmere {

std::string SearchHits::TxHit::id() const { return PresetIndex::key(device, std::to_string(tx->id)); }
std::string SearchHits::RxHit::id() const { return PresetIndex::key(device, "rx" + std::to_string(rx->id)); }

namespace {

bool deviceMatches(const Device& device, const Query& query) {
    if (query.matches(device.name) || query.matches(device.makerAndModel()) || query.matches(device.deviceId) ||
        query.matches(device.deviceTypeString))
        return true;
    for (const IPv4Config& interface : device.interfaces)
        if (query.matches(interface.address)) return true;
    return false;
}

}  // namespace

SearchHits SearchHits::find(const PresetIndex& index, const Query& query) {
    SearchHits hits;
    if (query.isEmpty()) return hits;
    // One letter can match most channels of a large rig: room for them all
    // at once rather than moving a hundred thousand hits as the lists grow.
    size_t tx = 0, rx = 0;
    for (const Device& device : index.devices()) {
        tx += device.txChannels.size();
        rx += device.rxChannels.size();
    }
    hits.txHits.reserve(tx);
    hits.rxHits.reserve(rx);
    for (const Device& device : index.devices()) {
        if (deviceMatches(device, query)) hits.devices.push_back({&device});
        for (const TxChannel& tx : device.txChannels)
            if (query.matches(tx.label)) hits.txHits.push_back({device.name, &tx, &index.feeds(device.name, tx.label)});
        for (const RxChannel& rx : device.rxChannels)
            if (query.matches(rx.name) || (rx.isSubscribed() && query.matches(rx.subscribedChannel)))
                hits.rxHits.push_back({device.name, &rx, index.subscription(device.name, rx.id)});
    }
    return hits;
}

std::string SearchHits::noMatch(const Query& query) {
    return "Nothing in this save matches \u201c" + query.raw() + "\u201d.";
}

std::string SearchHits::sectionTitle(const char* title, size_t count) {
    return std::string(title) + " · " + std::to_string(count);
}

std::string SearchHits::deviceDetail(const PresetIndex& index, const Device& device) {
    const DeviceStats stats = index.stats(device.name);
    return text::isolated(device.makerAndModel()) + " · " + std::to_string(stats.subscriptionsIn) + " in · " +
           std::to_string(stats.feedsOut) + " out";
}

std::string SearchHits::txPlace(const TxHit& hit) {
    return "@ " + text::isolated(hit.device) + " · tx " + std::to_string(hit.tx->id);
}

std::string SearchHits::destinations(const TxHit& hit) {
    std::string text = "→ ";
    bool first = true;
    for (const Subscription& feed : *hit.feeds) {
        if (!first) text += " · ";
        first = false;
        text += text::isolated(feed.rxDevice) + " " +
                (feed.rxName.empty() ? std::to_string(feed.rxChannelId) : text::isolated(feed.rxName));
    }
    return text;
}

std::string SearchHits::destinationCount(const TxHit& hit) {
    const size_t n = hit.feeds->size();
    return std::to_string(n) + " destination" + (n == 1 ? "" : "s");
}

std::string SearchHits::rxTitle(const RxHit& hit) { return hit.rx->name.empty() ? std::string("—") : hit.rx->name; }

std::string SearchHits::rxPlace(const RxHit& hit) {
    return "@ " + text::isolated(hit.device) + " · rx " + std::to_string(hit.rx->id);
}

std::string SearchHits::rxSource(const RxHit& hit) {
    return "← " + text::isolated(hit.rx->subscribedChannel) + " @ " + text::isolated(hit.rx->subscribedDevice);
}

std::string SearchHits::rxProblem(const RxHit& hit) {
    if (!hit.sub || !isProblem(hit.sub->status)) return {};
    return hit.sub->statusLabel();
}

std::optional<Navigator::Focus> SearchHits::focus(const TxHit& hit) {
    return Navigator::Focus{hit.device, DeviceMode::transmit, hit.tx->id};
}

std::optional<Navigator::Focus> SearchHits::focus(const RxHit& hit) {
    return Navigator::Focus{hit.device, DeviceMode::receive, std::nullopt};
}

}  // namespace rigmere
