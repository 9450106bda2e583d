/*
 * Groups subscriptions that need attention by receiving device and then by transmitter name, and
 * turns each group into ready-made texts and tones. `build` first sorts the subscriptions into
 * nested maps, then walks them once to fill groups and rows. What the network showed comes from
 * each subscription's own live status in a snapshot, otherwise from the label set `liveLabels`
 * finds for the transmitter. Where neither is known, the connection counts and row states are left
 * out rather than shown as zero.
 */
#include "windows/dante/model/AttentionListModel.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "live/LiveModel.h"
#include "preset/Fmt.h"
#include "util/NaturalOrder.h"
#include "windows/dante/model/DanteWindowModel.h"

namespace rigmere {

namespace {

// Natural order; names it holds equal (case variants) stay apart groups.
bool nameLess(std::string_view a, std::string_view b) {
    // The byte comparison settles ties: if "AMP" and "amp" compare equal naturally, "AMP" still
    // sorts first. Without it a map using this order would merge the two names into one group.
    const int order = naturalCompare(a, b);
    return order != 0 ? order < 0 : a < b;
}

// The noun brings its own leading blank: 1 and " channel" give "1 channel", while 0 gives "0
// channels".
std::string plural(int64_t n, const char* noun) { return std::to_string(n) + noun + (n == 1 ? "" : "s"); }

ShownText pluralShown(int64_t n, const char* noun) { return ShownText::worded(plural(n, noun)); }

std::optional<std::set<std::string>> labelsOf(const NetworkInfo& info) {
    // No live channels means unknown, not that every label is gone; an empty set would make
    // `build` report each subscription as missing.
    if (info.liveTx.empty()) return std::nullopt;
    std::set<std::string> labels;
    for (const auto& channel : info.liveTx) labels.insert(channel.label);
    return labels;
}

ShownText channelText(const Subscription& sub) {
    char number[32];
    // Pads to three places so that numbers line up: 7 becomes two blanks and "7"; 1000 simply runs
    // wider. The buffer holds any 64-bit value.
    std::snprintf(number, sizeof number, "%3lld", static_cast<long long>(sub.rxChannelId));
    return ShownText::worded(number) + " " + (sub.rxName.empty() ? ShownText("—") : ShownText::name(sub.rxName));
}

}  // namespace

std::optional<std::set<std::string>> AttentionListModel::liveLabels(const PresetIndex& index, const std::string& tx) {
    if (!index.network()) return std::nullopt;
    const NetworkMatch& match = *index.network();
    const Device* device = index.device(tx);
    // A transmitter the preset lacks can still have a network record, which is then looked up by
    // name alone.
    if (!device) {
        auto record = match.absentDevice(tx);
        if (!record) return std::nullopt;
        return labelsOf(*record);
    }
    auto record = match.info(index, *device);
    // A record with more live channels than the preset's device has is not used, so the result is
    // unknown instead of a comparison against it.
    if (!record || record->liveTx.size() > device->txChannels.size()) return std::nullopt;
    return labelsOf(*record);
}

std::string AttentionListModel::captureNoteOf(const PresetIndex& index) {
    // Live data in the index takes precedence over a joined network; with neither the note is
    // empty.
    if (index.live())
        return "Connected / unresolved: as Dante Controller reported at capture, " +
               Fmt::date(index.live()->capturedAt) + ".";
    if (index.network()) {
        const auto& source = index.network()->source;
        // Both the source and its date may be absent; the sentence then says "its last capture" in
        // place of a date.
        const std::optional<Instant> created = source ? source->createdAt : std::optional<Instant>();
        return "Connected / missing: as Portolan found the transmitter at " +
               (created ? Fmt::date(created) : std::string("its last capture")) + " — the save is older.";
    }
    return {};
}

AttentionListModel AttentionListModel::build(const RefList<Subscription>& problems, const PresetIndex& index) {
    AttentionListModel model;
    // By receiving device: by its name, devices of one name in file order.
    using Receiver = std::pair<std::string_view, const Device*>;
    // The device pointer keeps two receivers of one name apart. `std::less` gives pointers a total
    // order, which a plain `<` does not promise for unrelated objects.
    const auto receiverLess = [](const Receiver& a, const Receiver& b) {
        if (a.first != b.first) return nameLess(a.first, b.first);
        return std::less<const Device*>{}(a.second, b.second);
    };
    // The inner map's comparator is a function pointer, so a default-constructed inner map would
    // hold a null one and fail on its first comparison.
    std::map<Receiver, std::map<std::string, std::vector<Subscription>, bool (*)(std::string_view, std::string_view)>,
             decltype(receiverLess)>
        byRx(receiverLess);
    // `try_emplace` hands `nameLess` to a new inner map and leaves an existing one alone;
    // `byRx[...]` could not do that. The key only views the receiver's name, so the subscription
    // has to outlive the map.
    for (const Subscription& sub : problems)
        byRx.try_emplace(Receiver{sub.rxDevice, &index.receiver(sub)}, nameLess).first->second[sub.txDevice].push_back(sub);

    const bool snapshot = index.isSnapshot();
    for (auto& [receiver, byTx] : byRx) {
        const std::string rx(receiver.first);
        // A receiver name the index does not know gets an item made from the name alone, and the
        // key's device is not consulted.
        const SidebarItem item = index.device(rx) ? DanteWindowModel::itemOf(index, *receiver.second) : SidebarItem::device(rx);
        const ShownText title = DanteWindowModel::shownTitle(index, item);
        RxGroup group{rx, title, item, "Open " + title + " on its Receive tab", 0, {}};
        for (auto& [tx, subs] : byTx) {
            // Rows follow the receive channel number; subscriptions with the same number keep the
            // order they had in `problems`.
            std::stable_sort(subs.begin(), subs.end(),
                             [](const Subscription& a, const Subscription& b) { return a.rxChannelId < b.rxChannelId; });
            TxGroup txGroup;
            txGroup.tx = tx;
            txGroup.title = DanteWindowModel::shownTitleOf(index, tx);
            txGroup.absent = index.device(tx) == nullptr;
            txGroup.tooltip = txGroup.absent ? txGroup.title + " was absent when this preset was saved"
                                             : "Open " + txGroup.title;
            txGroup.count = pluralShown(int64_t(subs.size()), " channel");
            // Distinct statuses decide where the status is written: one shared by all goes on the
            // group, two or more go on the rows, so it never appears in both places.
            std::set<std::string> labels;
            for (const Subscription& sub : subs) labels.insert(sub.statusLabel());
            const auto live = liveLabels(index, tx);

            // Empty means nothing is known, which differs from a known zero: only the latter
            // yields "0 of n connected at capture".
            std::optional<int64_t> connected;
            if (snapshot) {
                connected = std::count_if(subs.begin(), subs.end(),
                                          [](const Subscription& s) { return LiveDevice::healthy(s.liveStatus); });
            } else if (live) {
                // A subscription counts as connected when its transmit channel's name is among the
                // live labels, compared exactly, case included.
                connected = std::count_if(subs.begin(), subs.end(),
                                          [&](const Subscription& s) { return live->count(s.txChannel) > 0; });
            }
            // Taken before `subs` is moved away below, since the receiver's total still needs it.
            const auto n = int64_t(subs.size());
            if (connected) {
                txGroup.state = "· " + ShownText::number(*connected) + " of " + ShownText::number(n) +
                                " connected at capture";
                // With three channels, 3 connected gives ok, 0 gives the faint ink and 1 or 2 give
                // the warning tone.
                txGroup.stateTone = *connected == n ? Tone::ok : *connected == 0 ? Tone::inkFaint : Tone::warn;
            } else if (txGroup.absent && index.network()) {
                // The placement names its switch through the name step.
                if (auto record = index.network()->absentDevice(tx))
                    txGroup.state = "· " + ShownText::worded(record->placement());
            }
            if (labels.size() == 1) txGroup.status = ShownText::worded(*labels.begin());

            for (const Subscription& sub : subs) {
                Row row;
                row.channel = channelText(sub);
                row.txChannel = ShownText::name(sub.txChannel);
                // Uses the same test as the group's count, so the rows marked "connected" add up
                // to the number in the group's state. With no live knowledge the state stays
                // empty.
                if (snapshot) {
                    const bool ok = LiveDevice::healthy(sub.liveStatus);
                    row.state = ok ? ShownText("connected") : ShownText("unresolved at capture");
                    row.stateTone = ok ? Tone::ok : Tone::warn;
                } else if (live) {
                    const bool ok = live->count(sub.txChannel) > 0;
                    row.state = ok ? ShownText("connected") : ShownText("missing at capture");
                    row.stateTone = ok ? Tone::ok : Tone::warn;
                }
                if (labels.size() >= 2) row.status = ShownText::worded(sub.statusLabel());
                txGroup.rows.push_back(std::move(row));
            }
            group.count += n;
            // Moved only after the rows are built, because the row loop still reads the
            // subscriptions.
            txGroup.subs = std::move(subs);
            group.txGroups.push_back(std::move(txGroup));
        }
        model.groups.push_back(std::move(group));
    }
    // Devices are counted as groups, so two receivers sharing a name count as two.
    model.header = pluralShown(int64_t(problems.size()), " subscription") + " need attention · " +
                   pluralShown(int64_t(model.groups.size()), " device");
    model.showsCaptureNote = index.network().has_value() || snapshot;
    // The date is of our wording; no name is in it.
    model.captureNote = ShownText::worded(captureNoteOf(index));
    return model;
}

}  // namespace rigmere
