#include "windows/dante/model/SearchHits.h"

#include "preset/DeviceTitle.h"
#include "util/Fold.h"
#include "util/QuotedText.h"
#include "util/Sentence.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/SearchTable.h"
#include "windows/dante/model/ShownDevice.h"

namespace rigmere {

std::string SearchHits::TxHit::id() const { return PresetIndex::key(device, std::to_string(tx->id)); }
std::string SearchHits::RxHit::id() const { return PresetIndex::key(device, "rx" + std::to_string(rx->id)); }

SearchHits SearchHits::find(const SearchTable& table, const Query& query) {
    SearchHits hits;
    if (query.isEmpty()) return hits;
    // Folded as Query folds it, once for every text of the table.
    const std::string needle = fold(query.sought());
    // A query of combining marks alone folds to nothing: it holds no letter
    // to look for, and an empty needle would list every channel.
    if (needle.empty()) return hits;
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

ShownText SearchHits::sectionTitle(const ShownText& title, size_t count) {
    return title + " · " + ShownText::number((long long)count);
}

ShownText SearchHits::deviceTitle(const Device& device) { return ShownText::name(device.name); }

ShownText SearchHits::deviceDetail(const PresetIndex& index, const Device& device) {
    const DeviceStats stats = index.stats(device);
    // The maker and model, and which of the devices of its name and model it
    // is where another shares both.
    return shownMakerAndPlace(index, device) + " · " + ShownText::number(stats.subscriptionsIn) + " in · " +
           ShownText::number(stats.feedsOut) + " out";
}

ShownText SearchHits::txTitle(const TxHit& hit) { return ShownText::name(hit.tx->label); }

namespace {

// A hit's device as the window shows it: its name and model each through
// the name step, so the name's override ends before the words after it.
template <typename Hit>
ShownText shownTitleOf(const Hit& hit) {
    if (!hit.index || !hit.record) return ShownText::name(hit.device);
    return DeviceTitle::shownText(*hit.index, *hit.record);
}

}  // namespace

ShownText SearchHits::txPlace(const TxHit& hit) {
    return "@ " + shownTitleOf(hit) + " · tx " + ShownText::number(hit.tx->id);
}

ShownText SearchHits::destinations(const TxHit& hit) {
    // A device title holds " · " where two devices share a name, so the
    // destinations are parted by a mark no title uses.
    std::vector<ShownText> parts;
    parts.reserve(hit.feeds.size());
    for (const Subscription* feed : hit.feeds) {
        const ShownText receiver = hit.index ? DeviceTitle::shownText(*hit.index, hit.index->receiver(*feed))
                                             : ShownText::name(feed->rxDevice);
        parts.push_back(receiver + " " +
                        (feed->rxName.empty() ? ShownText::number(feed->rxChannelId) : ShownText::name(feed->rxName)));
    }
    return "→ " + ShownText::joined(parts, "; ");
}

ShownText SearchHits::destinationCount(const TxHit& hit) {
    const size_t n = hit.feeds.size();
    return ShownText::number((long long)n) + " destination" + (n == 1 ? ShownText() : ShownText("s"));
}

ShownText SearchHits::rxTitle(const RxHit& hit) {
    return hit.rx->name.empty() ? ShownText("—") : ShownText::name(hit.rx->name);
}

ShownText SearchHits::rxPlace(const RxHit& hit) {
    return "@ " + shownTitleOf(hit) + " · rx " + ShownText::number(hit.rx->id);
}

ShownText SearchHits::rxSource(const RxHit& hit) {
    const std::string& name = hit.rx->subscribedDevice;
    const ShownText transmitter = hit.index ? DanteWindowModel::shownTitleOf(*hit.index, name) : ShownText::name(name);
    return "← " + ShownText::name(hit.rx->subscribedChannel) + " @ " + transmitter;
}

ShownText SearchHits::rxProblem(const RxHit& hit) {
    if (!hit.sub || !isProblem(hit.sub->status)) return {};
    return ShownText::name(hit.sub->statusLabel());
}

std::optional<Navigator::Focus> SearchHits::focus(const TxHit& hit) {
    return Navigator::Focus{std::string(hit.device), DeviceMode::transmit, hit.tx->id};
}

std::optional<Navigator::Focus> SearchHits::focus(const RxHit& hit) {
    return Navigator::Focus{std::string(hit.device), DeviceMode::receive, std::nullopt};
}

}  // namespace rigmere
