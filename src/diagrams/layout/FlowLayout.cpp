/*
 * Lays out the connections of one device: source rows for its receive channels and destination
 * rows for the receivers its transmit channels feed. The constructor runs the chain once: rows,
 * then groups of neighbouring rows with the same other device, then slots of captions, rows and
 * spacers. Groups, slots and lanes refer to rows by index, so the row lists must keep their order
 * afterwards. chunks() cuts both slot lists into pages for given metrics.
 */
#include "diagrams/layout/FlowLayout.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "preset/PresetIndex.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"

namespace rigmere {

// The values are given by position, so they have to follow the member order of FlowMetrics.
const FlowMetrics FlowMetrics::screen{20, 26, 8, 250, 320, 84, 34, 0, 9, 3.2, 12, 10.5, 1.2};
const FlowMetrics FlowMetrics::print{12, 15, 4, 142, 172, 36, 19, 0, 5, 1.8, 7.2, 6.3, 0.6};

namespace {

// Parts the fields of a row id, so that device A1 with channel 2 differs from device A with
// channel 12.
constexpr char unitSeparator = '\x1F';

// "channel@device" in a tooltip, each name kept to itself.
std::string at(std::string_view channel, std::string_view device) {
    return text::isolated(channel) + "@" + text::isolated(device);
}

// Adds the network path of a subscription to a row, when the preset carries
// a network match and the two ends sit on different switches.
void addNetworkPath(FlowLink& link, const Subscription& subscription, const PresetIndex& index) {
    if (!index.network()) return;
    // The row gets the shortened path and its tooltip the full one. An empty path leaves the row
    // as it was.
    const std::string full = index.network()->pathText(index, subscription);
    if (full.empty()) return;
    link.path = FlowLayout::shortPath(full);
    link.tooltip += "\nacross the network: " + text::isolated(full);
}

// A subscription a transmit channel feeds, with its receiver's place among
// the devices of its name.
struct Feed {
    const Subscription* subscription;  // one of the index's, so its receiver is known
    size_t ordinal = 0;
};

// Feeds in file-browser order of the receiver, same-named receivers in file
// order and each by channel number. Names that differ only in case compare
// equal and keep their order; within them each exact name's feeds are put in
// that order in the places that name holds, which keeps the order well
// defined.
void sortFeeds(std::vector<Feed>& feeds) {
    // Orders by receiver name alone. Ordinals cannot join this comparison: amp with ordinal 1 and
    // amp with ordinal 0 would both equal Amp yet differ from each other, which is no valid
    // ordering for a sort.
    std::stable_sort(feeds.begin(), feeds.end(), [](const Feed& a, const Feed& b) {
        return naturalLess(a.subscription->rxDevice, b.subscription->rxDevice);
    });
    for (size_t start = 0; start < feeds.size();) {
        size_t end = start + 1;
        while (end < feeds.size() &&
               naturalCompare(feeds[start].subscription->rxDevice, feeds[end].subscription->rxDevice) == 0)
            ++end;
        // The keys view names inside the subscriptions, which stay put while the feeds move.
        std::unordered_map<std::string_view, std::vector<size_t>> places;
        for (size_t i = start; i < end; ++i) places[feeds[i].subscription->rxDevice].push_back(i);
        // A copy, since feeds is overwritten below. For amp 1, Amp 0, amp 0 the name amp holds
        // places 0 and 2, and the result is amp 0, Amp 0, amp 1.
        std::vector<Feed> run(feeds.begin() + std::ptrdiff_t(start), feeds.begin() + std::ptrdiff_t(end));
        for (auto& [name, at] : places) {
            std::vector<Feed> same;
            same.reserve(at.size());
            for (size_t i : at) same.push_back(run[i - start]);
            std::stable_sort(same.begin(), same.end(), [](const Feed& a, const Feed& b) {
                if (a.ordinal != b.ordinal) return a.ordinal < b.ordinal;
                return a.subscription->rxChannelId < b.subscription->rxChannelId;
            });
            for (size_t k = 0; k < at.size(); ++k) feeds[at[k]] = std::move(same[k]);
        }
        start = end;
    }
}

}  // namespace

FlowLayout::FlowLayout(const Device& device, const PresetIndex& index, bool includeUnused)
    : device_(device), centre_{device.name, index.ordinal(device)}, centreMakerModel_(DeviceTitle::makerAndPlace(index, device)) {
    addSourceRows(device, index, includeUnused);
    addDestinationRows(device, index, includeUnused);
    sourceGroups_ = group(sourceLinks_, index);
    destGroups_ = group(destLinks_, index);
    sourceSlots_ = slots(sourceGroups_);
    destSlots_ = slots(destGroups_);
    sourceInline_ = inlineRows(sourceGroups_);
    destInline_ = inlineRows(destGroups_);
}

// Rows follow the order of the receive channels and are not sorted by device, so one transmitter
// may end up in several groups.
void FlowLayout::addSourceRows(const Device& record, const PresetIndex& index, bool includeUnused) {
    sourceLinks_.reserve(device_.rxChannels.size());
    for (const RxChannel& channel : device_.rxChannels) {
        const bool subscribed = channel.isSubscribed();
        if (!subscribed && !includeUnused) continue;
        FlowLink link;
        link.id = std::string("s") + unitSeparator + std::to_string(channel.id);
        link.side = FlowSide::source;
        link.myChannelId = channel.id;
        link.myChannel = channel.name;
        if (!subscribed) {
            link.tooltip = at(Fmt::rxName(channel), device_.name) + " \u2014 not subscribed in this save";
            link.unused = true;
            sourceLinks_.push_back(std::move(link));
            continue;
        }
        const Subscription* subscription = index.subscription(record, channel.id);
        // A subscribed channel for which the index has no subscription counts as ok.
        link.status = subscription ? subscription->status : SubscriptionStatus::ok;
        link.otherDevice = channel.subscribedDevice;
        link.otherChannel = channel.subscribedChannel;
        // If the transmitter or its channel is not found, the row still shows the subscribed names
        // but gets no channel id for the other end.
        const Device* transmitter = index.device(channel.subscribedDevice);
        link.otherInFile = transmitter != nullptr;
        if (transmitter) link.otherTelling = DeviceTitle::telling(index, *transmitter);
        if (transmitter) {
            if (auto tx = transmitter->txChannel(channel.subscribedChannel)) link.otherChannelId = tx->id;
        }
        link.tooltip = at(channel.subscribedChannel, channel.subscribedDevice) + " \u2192 " +
                       at(Fmt::rxName(channel), device_.name);
        if (link.status == SubscriptionStatus::deviceMissing)
            link.tooltip += " \u2014 transmitter absent when this preset was saved; the subscription connects when it "
                            "appears";
        else if (link.status == SubscriptionStatus::channelMissing)
            link.tooltip += " \u2014 no such transmit channel";
        if (subscription) addNetworkPath(link, *subscription, index);
        sourceLinks_.push_back(std::move(link));
    }
}

// Makes one lane for each transmit channel shown, listing indexes into destLinks_. A channel that
// feeds three receivers gets three consecutive rows; one that feeds nothing is skipped unless
// includeUnused is set.
void FlowLayout::addDestinationRows(const Device& record, const PresetIndex& index, bool includeUnused) {
    for (const TxChannel& channel : device_.txChannels) {
        const auto& fed = index.feeds(record, channel.label);
        std::vector<Feed> feeds;
        feeds.reserve(fed.size());
        // The ordinal tells receivers of the same name apart, for the sort, the row id and the
        // grouping.
        for (const Subscription& s : fed) feeds.push_back({&s, index.ordinal(index.receiver(s))});
        if (feeds.empty()) {
            if (!includeUnused) continue;
            // The size before the push is the index the row below is about to get.
            lanes_.push_back({channel.id, channel.label, {destLinks_.size()}});
            FlowLink link;
            link.id = std::string("d") + unitSeparator + "unused" + unitSeparator + std::to_string(channel.id);
            link.side = FlowSide::destination;
            link.myChannelId = channel.id;
            link.myChannel = channel.label;
            link.tooltip = at(Fmt::txLabel(channel), device_.name) + " \u2014 feeds nothing in this save";
            link.unused = true;
            destLinks_.push_back(std::move(link));
            continue;
        }
        sortFeeds(feeds);
        Lane lane{channel.id, channel.label, {}};
        lane.rows.reserve(feeds.size());
        for (const auto& [subscription, ordinal] : feeds) {
            const Subscription& feed = *subscription;
            lane.rows.push_back(destLinks_.size());
            FlowLink link;
            link.id = std::string("d") + unitSeparator + feed.rxDevice + unitSeparator + std::to_string(feed.rxChannelId);
            // A second receiver of one name keeps rows of its own.
            if (ordinal > 0) link.id += unitSeparator + std::to_string(ordinal);
            link.otherOrdinal = ordinal;
            link.side = FlowSide::destination;
            link.otherDevice = feed.rxDevice;
            link.otherTelling = DeviceTitle::telling(index, index.receiver(feed));
            link.otherChannel = feed.rxName;
            link.otherChannelId = feed.rxChannelId;
            link.myChannelId = channel.id;
            link.myChannel = channel.label;
            // A receive channel without a name is shown by its number.
            link.tooltip = at(Fmt::txLabel(channel), device_.name) + " \u2192 " +
                           at(feed.rxName.empty() ? std::to_string(feed.rxChannelId) : feed.rxName, feed.rxDevice);
            addNetworkPath(link, feed, index);
            destLinks_.push_back(std::move(link));
        }
        lanes_.push_back(std::move(lane));
    }
}

// Joins neighbours only: rows for A, A, B, A give three groups, 0 to 2, 2 to 3 and 3 to 4. Unused
// rows have no other device, so adjacent ones form one nameless group.
std::vector<FlowGroup> FlowLayout::group(const std::vector<FlowLink>& links, const PresetIndex& index) {
    std::vector<FlowGroup> groups;
    for (size_t start = 0; start < links.size();) {
        size_t end = start + 1;
        while (end < links.size() && links[end].otherDevice == links[start].otherDevice &&
               links[end].otherOrdinal == links[start].otherOrdinal)
            ++end;
        FlowGroup g;
        g.device = links[start].otherDevice;
        g.inFile = links[start].otherInFile;
        g.ordinal = links[start].otherOrdinal;
        // A device that is not found leaves the group without a maker text. `shared` marks a name
        // borne by two or more devices, which gets a caption in slots() even for a single row.
        if (const Device* d = index.device(g.device, g.ordinal)) {
            g.makerModel = DeviceTitle::makerAndPlace(index, *d);
            g.shared = index.countNamed(d->name) >= 2;
        }
        g.rows = {start, end};
        groups.push_back(std::move(g));
        start = end;
    }
    return groups;
}

// Two rows of A and one of B, neither name shared, give caption, row, row, spacer, row. A nameless
// group gets no caption, and no spacer on either side.
std::vector<FlowSlot> FlowLayout::slots(const std::vector<FlowGroup>& groups) {
    std::vector<FlowSlot> out;
    for (size_t i = 0; i < groups.size(); ++i) {
        const FlowGroup& g = groups[i];
        if (i > 0 && !g.device.empty() && !groups[i - 1].device.empty()) out.push_back(FlowSlot::spacer());
        if ((g.rows.size() >= 2 || g.shared) && !g.device.empty()) out.push_back(FlowSlot::header(i));
        for (size_t r = g.rows.begin; r < g.rows.end; ++r) out.push_back(FlowSlot::row(r));
    }
    return out;
}

// Picks the rows that are alone in their group and get no caption. The condition mirrors the
// caption test in slots(), so the two have to change together. A lone unused row is included.
std::set<size_t> FlowLayout::inlineRows(const std::vector<FlowGroup>& groups) {
    std::set<size_t> rows;
    for (const FlowGroup& g : groups)
        if (g.rows.size() == 1 && !g.shared) rows.insert(g.rows.begin);
    return rows;
}

double FlowLayout::slotHeight(const FlowSlot& slot, const FlowMetrics& metrics) {
    switch (slot.kind) {
        case FlowSlot::Kind::header: return metrics.headerH;
        case FlowSlot::Kind::row: return metrics.rowH;
        case FlowSlot::Kind::spacer: return metrics.spacerH;
    }
    return 0;
}

// A leading spacer takes no height. cut() counts the same way, and the two must agree or a page
// would be measured differently from how it was filled.
double FlowLayout::height(std::span<const FlowSlot> stretch, const FlowMetrics& metrics) {
    double h = 0;
    for (size_t i = 0; i < stretch.size(); ++i) {
        if (i == 0 && stretch[i].kind == FlowSlot::Kind::spacer) continue;
        h += slotHeight(stretch[i], metrics);
    }
    return h;
}

// Fills each page with as many slots as fit. The pieces follow one another without gaps and cover
// the whole list; an empty list gives no pieces.
std::vector<FlowRange> FlowLayout::cut(const std::vector<FlowSlot>& slots, double firstAvailable,
                                       double pageAvailable, const FlowMetrics& metrics) {
    std::vector<FlowRange> pieces;
    const size_t n = slots.size();
    // A page always takes at least a caption and two rows.
    const double least = metrics.headerH + 2 * metrics.rowH;
    for (size_t start = 0; start < n;) {
        // The floor holds even when the room given is smaller or negative, and the piece may then
        // exceed that room.
        const double limit = std::max(pieces.empty() ? firstAvailable : pageAvailable, least);
        double used = slots[start].kind == FlowSlot::Kind::spacer ? 0 : slotHeight(slots[start], metrics);
        size_t end = start + 1;
        while (end < n && used + slotHeight(slots[end], metrics) <= limit) used += slotHeight(slots[end++], metrics);
        if (end < n) {
            // A caption never ends a page, and a page ends on no spacer.
            if (end - start > 1 && slots[end - 1].kind == FlowSlot::Kind::header) --end;
            // Comes second because giving up a caption exposes the spacer before it: a page ending
            // in row, spacer, caption is cut back to the row. The next page then starts with the
            // spacer, which costs nothing. At least one slot stays, so the loop moves on.
            if (end - start > 1 && slots[end - 1].kind == FlowSlot::Kind::spacer) --end;
        }
        pieces.push_back({start, end});
        start = end;
    }
    return pieces;
}

std::vector<FlowChunk> FlowLayout::chunks(const FlowMetrics& metrics, double firstAvailable,
                                          double pageAvailable) const {
    // Every chunk carries this band besides its rows, so it is taken off the room for both sides
    // and added again to the chunk's height.
    const double band = metrics.centerHeaderH + metrics.pad;
    const auto source = cut(sourceSlots_, firstAvailable - band, pageAvailable - band, metrics);
    const auto dest = cut(destSlots_, firstAvailable - band, pageAvailable - band, metrics);
    // At least one, so that a device without rows still gets a chunk.
    const size_t count = std::max<size_t>({source.size(), dest.size(), 1});
    std::vector<FlowChunk> out;
    out.reserve(count);
    const std::span<const FlowSlot> sourceSpan(sourceSlots_), destSpan(destSlots_);
    for (size_t k = 0; k < count; ++k) {
        FlowChunk chunk;
        chunk.index = k;
        // Once the pieces of the shorter side are used up, its range stays at the default.
        if (k < source.size()) chunk.source = source[k];
        if (k < dest.size()) chunk.dest = dest[k];
        const double s = height(sourceSpan.subspan(chunk.source.begin, chunk.source.size()), metrics);
        const double d = height(destSpan.subspan(chunk.dest.begin, chunk.dest.size()), metrics);
        // The taller side sets the height, with one row as the minimum.
        chunk.height = band + std::max({metrics.rowH, s, d});
        out.push_back(chunk);
    }
    return out;
}

FlowChunk FlowLayout::singleChunk(const FlowMetrics& metrics) const {
    // With practically unlimited room neither side is cut, so the first chunk holds the whole
    // layout.
    const double all = std::numeric_limits<double>::max();
    return chunks(metrics, all, all).front();
}

// Keeps the first word of each hop: "core 1/1 → edge 2/4" becomes "core › edge".
std::string FlowLayout::shortPath(std::string_view path) {
    static constexpr std::string_view arrow = " \u2192 ";
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t at = path.find(arrow, from);
        std::string_view piece = path.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        const size_t first = piece.find_first_not_of(' ');
        // A hop of nothing but spaces is kept as it is, so the number of hops stays the same.
        if (first != std::string_view::npos) {
            const size_t last = piece.find(' ', first);
            piece = piece.substr(first, last == std::string_view::npos ? std::string_view::npos : last - first);
        }
        if (from > 0) out += " \u203A ";
        out += text::shownFileText(piece);
        if (at == std::string_view::npos) break;
        from = at + arrow.size();
    }
    return out;
}

}  // namespace rigmere
