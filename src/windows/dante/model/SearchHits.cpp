#include "windows/dante/model/SearchHits.h"

#include "preset/DeviceTitle.h"
#include "util/Fold.h"
#include "util/QuotedText.h"
#include "util/Sentence.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/SearchTable.h"

namespace rigmere {

std::string SearchHits::TxHit::id() const { return PresetIndex::key(device, std::to_string(tx->id)); }
std::string SearchHits::RxHit::id() const { return PresetIndex::key(device, "rx" + std::to_string(rx->id)); }

SearchHits SearchHits::find(const SearchTable& table, const Query& query) {
    SearchHits hits;
    if (query.isEmpty()) return hits;
    // Folded as Query folds it, once for every text of the table.
    const std::string needle = fold(query.raw());
    const RefList<Device>& devices = table.index_.devices();
    size_t begin = 0;
    for (size_t d = 0; d < devices.size(); ++d) {
        const size_t end = table.deviceEnds_[d];
        for (size_t slot = begin; slot < end; ++slot)
            if (table.deviceTexts_.matches(slot, needle)) {
                hits.devices.push_back({&devices[d]});
                break;
            }
        begin = end;
    }
    // Room for every channel at once: moving a hundred thousand hits as the
    // lists grow would cost more than the pages the room leaves untouched.
    hits.txHits.table_ = &table;
    hits.txHits.make_ = [](const SearchTable& t, uint32_t channel) { return t.txHit(channel); };
    hits.txHits.channels_.reserve(table.txCount());
    for (uint32_t i = 0; i < table.txCount(); ++i)
        if (table.txLabels_.matches(i, needle)) hits.txHits.channels_.push_back(i);
    hits.rxHits.table_ = &table;
    hits.rxHits.make_ = [](const SearchTable& t, uint32_t channel) { return t.rxHit(channel); };
    hits.rxHits.channels_.reserve(table.rxCount());
    for (uint32_t i = 0; i < table.rxCount(); ++i)
        if (table.rxNames_.matches(i, needle) || table.rxSources_.matches(i, needle)) hits.rxHits.channels_.push_back(i);
    return hits;
}

ShownText SearchHits::noMatch(const Query& query) {
    // What was typed, quoted as a sentence quotes a name.
    return "Nothing in this save matches \u201c" + Sentence::name(query.raw()) + "\u201d.";
}

std::string SearchHits::sectionTitle(const char* title, size_t count) {
    return std::string(title) + " · " + std::to_string(count);
}

std::string SearchHits::deviceTitle(const Device& device) { return text::shownFileText(device.name); }

std::string SearchHits::deviceDetail(const PresetIndex& index, const Device& device) {
    const DeviceStats stats = index.stats(device);
    // The maker and model, and which of the devices of its name and model it
    // is where another shares both.
    return DeviceTitle::makerAndPlace(index, device) + " · " + std::to_string(stats.subscriptionsIn) + " in · " +
           std::to_string(stats.feedsOut) + " out";
}

std::string SearchHits::txTitle(const TxHit& hit) { return text::shownFileText(hit.tx->label); }

namespace {

// A hit's device as the window shows it: its name and model each through
// the label step, so the name's override ends before the words after it.
template <typename Hit>
std::string shownTitleOf(const Hit& hit) {
    if (!hit.index || !hit.record) return text::shownFileText(hit.device);
    return DanteWindowModel::shownDeviceTitle(*hit.index, *hit.record);
}

}  // namespace

std::string SearchHits::txPlace(const TxHit& hit) {
    return "@ " + shownTitleOf(hit) + " · tx " + std::to_string(hit.tx->id);
}

std::string SearchHits::destinations(const TxHit& hit) {
    // A device title holds " · " where two devices share a name, so the
    // destinations are parted by a mark no title uses.
    std::string text = "→ ";
    bool first = true;
    for (const Subscription* feed : hit.feeds) {
        if (!first) text += "; ";
        first = false;
        const std::string receiver = hit.index ? DanteWindowModel::shownDeviceTitle(*hit.index, hit.index->receiver(*feed))
                                               : text::shownFileText(feed->rxDevice);
        text += receiver + " " +
                (feed->rxName.empty() ? std::to_string(feed->rxChannelId) : text::isolated(feed->rxName));
    }
    return text;
}

std::string SearchHits::destinationCount(const TxHit& hit) {
    const size_t n = hit.feeds.size();
    return std::to_string(n) + " destination" + (n == 1 ? "" : "s");
}

std::string SearchHits::rxTitle(const RxHit& hit) {
    return hit.rx->name.empty() ? std::string("—") : text::shownFileText(hit.rx->name);
}

std::string SearchHits::rxPlace(const RxHit& hit) {
    return "@ " + shownTitleOf(hit) + " · rx " + std::to_string(hit.rx->id);
}

std::string SearchHits::rxSource(const RxHit& hit) {
    const std::string& name = hit.rx->subscribedDevice;
    const std::string transmitter =
        hit.index ? DanteWindowModel::shownTitleOfName(*hit.index, name) : text::shownFileText(name);
    return "← " + text::isolated(hit.rx->subscribedChannel) + " @ " + transmitter;
}

std::string SearchHits::rxProblem(const RxHit& hit) {
    if (!hit.sub || !isProblem(hit.sub->status)) return {};
    return hit.sub->statusLabel();
}

std::optional<Navigator::Focus> SearchHits::focus(const TxHit& hit) {
    return Navigator::Focus{std::string(hit.device), DeviceMode::transmit, hit.tx->id};
}

std::optional<Navigator::Focus> SearchHits::focus(const RxHit& hit) {
    return Navigator::Focus{std::string(hit.device), DeviceMode::receive, std::nullopt};
}

}  // namespace rigmere
