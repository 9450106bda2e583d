/*
 * Compares two presets and returns the differences as sorted rows with a summary. Devices are
 * paired first, by id and then by name, with a likeness built from the same texts the rows use to
 * settle repeated keys. Unpaired devices become added or removed rows, and each pair is walked
 * setting by setting, then by interface, channel and flow. All rows go through one writer, which
 * stamps them with the current device places, so those must be set before a row is added. Sorting
 * and counting run last, on the finished rows.
 */
#include "preset/PresetDiff.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "preset/Fmt.h"
#include "util/Hash.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/TwinPairing.h"

namespace rigmere {

namespace {

// The separator goes in only when something has already been written, so empty parts leave no
// doubled or dangling separator: "A", "" and "C" joined with "-" give "A-C".
std::string joinNonEmpty(std::initializer_list<std::string> parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

// `shown`: each text of the file in it through the label step.
std::string describe(const Device& device, bool shown = false) {
    std::string counts = std::to_string(device.txChannels.size()) + " tx / " +
                         std::to_string(device.rxChannels.size()) + " rx";
    int64_t subscribed = device.subscribedRxCount();
    // With no subscribed channel this stays empty and the join drops it, so the text never reads
    // "0 subscribed".
    std::string subscribedText = subscribed >= 1 ? std::to_string(subscribed) + " subscribed" : std::string();
    std::optional<IPv4Config> primary = device.primary();
    std::string address = primary ? primary->address : std::string();
    // Only the maker, model and address come from the file. The counts are our own words and need
    // no label step.
    if (shown) return joinNonEmpty({device.shownMakerAndModel(), counts, subscribedText, text::shownFileText(address)}, " \u00B7 ");
    return joinNonEmpty({device.makerAndModel(), counts, subscribedText, address}, " \u00B7 ");
}

// First transmit channel of each number, as a flow's slots name them.
using TxById = std::unordered_map<int64_t, const TxChannel*>;

// Builds the text both the comparison and the row use. A slot whose channel exists and has a label
// shows the label, any other slot shows its number: slots 1 and 7, with 1 labelled "Mic" and 7
// unlabelled, give "Mic, #7". Slot order is kept, so the same slots in another order read as a
// change. No slots, no destination and a kind other than AES67 give an empty text.
std::string describe(const TxFlow& flow, const TxById& txById, bool shown = false) {
    std::string text;
    for (size_t i = 0; i < flow.slots.size(); ++i) {
        if (i) text += ", ";
        int64_t slot = flow.slots[i];
        // The number is looked up among the channels of the flow's own save, so callers must pass
        // the map built from the same device as the flow.
        auto it = txById.find(slot);
        if (it != txById.end() && !it->second->label.empty())
            text += shown ? text::shownFileText(it->second->label) : it->second->label;
        else
            text += "#" + std::to_string(slot);
    }
    std::string destination = flow.destination();
    if (!destination.empty()) text += " \u2192 " + (shown ? text::shownFileText(destination) : destination);
    if (flow.kind() == "AES67") text += " (AES67)";
    return text;
}

// An absent value and an empty one come out the same, so a change between the two adds no row.
std::string optionalText(const std::optional<std::string>& value) { return value.value_or(std::string()); }

std::string yesNoText(const std::string& flag) { return Fmt::yesNo(std::optional<std::string>(flag)); }

// A row's field name and the function that words its value. The functions are plain pointers, so
// the lambdas in the table cannot capture anything. The same table feeds the likeness of a device,
// so an entry added there affects pairing as well as rows.
struct SettingText {
    const char* field;
    std::string (*text)(const Device&);
};

// The device settings a comparison looks at, in row-creation order.
const SettingText kSettings[] = {
    {"Manufacturer", [](const Device& d) { return d.manufacturerName; }},
    {"Model", [](const Device& d) { return d.modelName; }},
    {"Model version", [](const Device& d) { return d.modelVersionString.empty() ? d.modelVersion : d.modelVersionString; }},
    {"Device type", [](const Device& d) { return d.deviceTypeString; }},
    {"Device id", [](const Device& d) { return d.deviceId; }},
    {"Sample rate", [](const Device& d) { return Fmt::sampleRate(d.sampleRate); }},
    {"Encoding", [](const Device& d) { return Fmt::encoding(d.encoding); }},
    {"Latency", [](const Device& d) { return Fmt::latency(d.unicastLatency); }},
    {"Redundancy", [](const Device& d) { return Fmt::yesNo(d.redundancy); }},
    {"Switch VLAN", [](const Device& d) { return Fmt::dash(optionalText(d.switchVLAN)); }},
    {"Preferred leader", [](const Device& d) { return Fmt::yesNo(d.preferredMaster); }},
    {"Clock preferred", [](const Device& d) { return yesNoText(d.clockPriority.preferred); }},
    {"Follower only", [](const Device& d) { return yesNoText(d.clockPriority.followerOnly); }},
    {"Clock subdomain", [](const Device& d) { return Fmt::dash(d.clock.subdomain); }},
    {"PTP v1", [](const Device& d) { return yesNoText(d.clock.v1Enabled); }},
    {"PTP v2", [](const Device& d) { return yesNoText(d.clock.v2Enabled); }},
    {"v1 unicast delay requests", [](const Device& d) { return yesNoText(d.clock.v1UnicastDelayRequests); }},
    {"v2 unicast delay requests", [](const Device& d) { return yesNoText(d.clock.v2UnicastDelayRequests); }},
    {"PTP v2 domain", [](const Device& d) { return Fmt::dash(d.clock.v2DomainNumber); }},
    {"Clock pull-up", [](const Device& d) { return Fmt::dash(optionalText(d.clockPullup)); }},
    {"External word clock", [](const Device& d) { return Fmt::yesNo(d.externalWordClock); }},
    {"AES67 mode", [](const Device& d) { return Fmt::dash(d.rtp.interopMode); }},
    {"AES67 multicast prefix", [](const Device& d) { return Fmt::dash(d.rtp.aes67MulticastPrefix); }},
    {"Transmit channels", [](const Device& d) { return std::to_string(d.txChannels.size()); }},
    {"Receive channels", [](const Device& d) { return std::to_string(d.rxChannels.size()); }},
};

// A device's channels and flows keyed by number; the first of a repeated
// number stands for it.
template <typename T>
std::unordered_map<int64_t, const T*> byId(const std::vector<T>& items) {
    // The map points into the vector it was given, so that vector must outlive it and must not be
    // resized meanwhile.
    std::unordered_map<int64_t, const T*> map;
    map.reserve(items.size());
    // emplace leaves an existing entry alone, which is what makes the first item of a repeated
    // number win.
    for (const T& item : items) map.emplace(item.id, &item);
    return map;
}

// Each number held by either map, once, in ascending order. Keys {1, 3} and {2, 3} are gathered as
// 1, 3, 2 in some order and come out as 1, 2, 3.
template <typename T>
std::vector<int64_t> unionOfIds(const std::unordered_map<int64_t, const T*>& a,
                                const std::unordered_map<int64_t, const T*>& b) {
    std::vector<int64_t> ids;
    ids.reserve(a.size() + b.size());
    for (const auto& [id, item] : a) ids.push_back(id);
    for (const auto& [id, item] : b)
        if (!a.count(id)) ids.push_back(id);
    // The maps iterate in no defined order. Without the sort, row ids would depend on hashing.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Null stands for "not in this save", which callers use to tell a missing item from one whose text
// is empty.
template <typename T>
const T* lookup(const std::unordered_map<int64_t, const T*>& map, int64_t id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

// "channel@device", each name through the label step; empty when unsubscribed.
std::string shownSource(const RxChannel* channel) {
    // Null is a channel number the save does not hold. It gives the same empty text as an
    // unsubscribed channel, matching how the comparison treats the two.
    if (!channel || !channel->isSubscribed()) return {};
    return text::shownFileText(channel->subscribedChannel) + "@" + text::shownFileText(channel->subscribedDevice);
}

// Judges by text and not by presence: a receive channel that exists in both saves but was
// subscribed only in the newer one counts as added. Callers skip equal texts first, so the two are
// never both empty here.
ChangeKind kindOf(const std::string& before, const std::string& after) {
    if (before.empty()) return ChangeKind::added;
    if (after.empty()) return ChangeKind::removed;
    return ChangeKind::changed;
}

// Collects the rows of one comparison. It remembers which devices the next rows concern, so the
// code that adds a row need not pass their places each time. The devices given to it must be
// elements of the two presets it was built with.
class RowWriter {
public:
    std::vector<Change> rows;

    RowWriter(const Preset& older, const Preset& newer) : older_(older), newer_(newer) {}

    // The device the rows added next are about, in the older and the newer
    // save; null for the save that does not hold it.
    void about(const Device* older, const Device* newer) {
        // Both places are overwritten on each call, so nothing of the previous device carries over
        // to the next one's rows.
        olderPlace_ = placeIn(older_, older);
        newerPlace_ = placeIn(newer_, newer);
    }

    // A row's texts as shown, where its field, before or after join names
    // with our words; without it each text is shown whole.
    struct Shown {
        std::string field, before, after;
    };

    // Appends one row. The id is the number of rows so far, so before sorting a row's id is also
    // its index. Callers pass their own shown texts when a field or value mixes names with fixed
    // words.
    void add(ChangeCategory category, ChangeKind kind, const std::string& device, std::optional<int64_t> channelId,
             std::string channel, std::string field, std::string before, std::string after,
             std::optional<Shown> shown = std::nullopt) {
        // This has to run before the row is built, because the plain texts it reads are moved away
        // there.
        if (!shown) shown = Shown{text::shownFileText(field), text::shownFileText(before), text::shownFileText(after)};
        rows.push_back(Change{static_cast<int64_t>(rows.size()), category, kind, device, channelId,
                              std::move(channel), std::move(field), std::move(before), std::move(after),
                              olderPlace_, newerPlace_, std::move(shown->field), std::move(shown->before),
                              std::move(shown->after)});
    }

    void comparePair(const Device& older, const Device& newer);

private:
    // The place is the distance from the first element, so the pointer must lead into this
    // preset's own vector. A pointer to a copy of the device would give a meaningless number.
    static std::optional<size_t> placeIn(const Preset& preset, const Device* device) {
        if (!device) return std::nullopt;
        return static_cast<size_t>(device - preset.devices.data());
    }

    // Held by reference: both presets must outlive the writer, and their device vectors must stay
    // put while it is used.
    const Preset& older_;
    const Preset& newer_;
    std::optional<size_t> olderPlace_;
    std::optional<size_t> newerPlace_;

    void compareInterfaces(const Device& older, const Device& newer);
    void compareChannels(const Device& older, const Device& newer);
};

// Adds the rows of one matched pair. Each row carries the newer name, even for things only the
// older save holds, so that the rows of a renamed device stay under one name when sorted.
void RowWriter::comparePair(const Device& older, const Device& newer) {
    about(&older, &newer);
    const std::string& name = newer.name;
    if (older.name != newer.name)
        add(ChangeCategory::device, ChangeKind::renamed, name, std::nullopt, "", "Name", older.name, newer.name);
    for (const SettingText& setting : kSettings) {
        // The worded values are compared, not the raw ones. Two raw values that are worded alike
        // give no row, so a row never shows the same text on both sides.
        std::string before = setting.text(older);
        std::string after = setting.text(newer);
        if (before != after)
            add(ChangeCategory::setting, ChangeKind::changed, name, std::nullopt, "", setting.field, std::move(before),
                std::move(after));
    }
    compareInterfaces(older, newer);
    compareChannels(older, newer);
}

// Matches interfaces by network number, not by their position in the list, so a reordered list
// alone gives no rows. Where a number repeats, the first interface stands for it.
void RowWriter::compareInterfaces(const Device& older, const Device& newer) {
    std::unordered_map<int64_t, const IPv4Config*> olderByNetwork, newerByNetwork;
    for (const auto& interface : older.interfaces) olderByNetwork.emplace(interface.network, &interface);
    for (const auto& interface : newer.interfaces) newerByNetwork.emplace(interface.network, &interface);
    std::vector<int64_t> networks;
    for (const auto& [network, interface] : olderByNetwork) networks.push_back(network);
    for (const auto& [network, interface] : newerByNetwork)
        if (!olderByNetwork.count(network)) networks.push_back(network);
    // Sorted for the same reason as channel numbers: the order of the hash maps must not decide
    // the order of the rows.
    std::sort(networks.begin(), networks.end());

    for (int64_t network : networks) {
        const IPv4Config* before = lookup(olderByNetwork, network);
        const IPv4Config* after = lookup(newerByNetwork, network);
        std::string beforeText = before ? before->detail() : std::string();
        std::string afterText = after ? after->detail() : std::string();
        // Equal texts end it here even when one side is missing, so an interface with an empty
        // detail that exists in only one save adds no row.
        if (beforeText == afterText) continue;
        // Presence decides the kind here, not the text as in kindOf: an interface in both saves
        // whose detail became empty is changed, not removed.
        ChangeKind kind = !before ? ChangeKind::added : !after ? ChangeKind::removed : ChangeKind::changed;
        // Each number came from one of the two maps, so when the older side is null the newer one
        // is not. The older role name is used if both exist.
        std::string role = before ? before->roleName() : after->roleName();
        add(ChangeCategory::network, kind, newer.name, std::nullopt, "", std::move(role), std::move(beforeText),
            std::move(afterText));
    }
}

// Adds the channel and flow rows in four passes: transmit labels, receive names, subscriptions,
// flows. The transmit maps of the first pass are needed again by the last one to name the slots.
void RowWriter::compareChannels(const Device& older, const Device& newer) {
    const std::string& name = newer.name;
    auto olderTx = byId(older.txChannels), newerTx = byId(newer.txChannels);
    for (int64_t id : unionOfIds(olderTx, newerTx)) {
        const TxChannel* before = lookup(olderTx, id);
        const TxChannel* after = lookup(newerTx, id);
        // Both must exist for this to skip. An unlabelled channel present in only one save still
        // gets its row, with both texts empty and the kind telling what happened.
        if (before && after && before->label == after->label) continue;
        ChangeKind kind = !before ? ChangeKind::added : !after ? ChangeKind::removed : ChangeKind::changed;
        add(ChangeCategory::txLabel, kind, name, id, "Tx " + std::to_string(id), "Transmit label",
            before ? before->label : "", after ? after->label : "");
    }

    auto olderRx = byId(older.rxChannels), newerRx = byId(newer.rxChannels);
    // Kept in a variable because two passes use it: one for the names and one for the
    // subscriptions.
    std::vector<int64_t> rxIds = unionOfIds(olderRx, newerRx);
    for (int64_t id : rxIds) {
        const RxChannel* before = lookup(olderRx, id);
        const RxChannel* after = lookup(newerRx, id);
        if (before && after && before->name == after->name) continue;
        ChangeKind kind = !before ? ChangeKind::added : !after ? ChangeKind::removed : ChangeKind::changed;
        add(ChangeCategory::rxName, kind, name, id, "Rx " + std::to_string(id), "Receive name",
            before ? before->name : "", after ? after->name : "");
    }
    for (int64_t id : rxIds) {
        const RxChannel* before = lookup(olderRx, id);
        const RxChannel* after = lookup(newerRx, id);
        std::string beforeText = before ? before->sourceText() : std::string();
        std::string afterText = after ? after->sourceText() : std::string();
        // A channel that is missing on one side and unsubscribed on the other reads as empty twice
        // and adds no row here. Its coming or going is already told by the receive name row.
        if (beforeText == afterText) continue;
        // The number is from the union of both saves, so when the newer channel is null the older
        // one is not.
        const std::string& channelName = after ? after->name : before->name;
        std::string field = channelName.empty() ? "Subscription" : "Subscription \u00B7 " + channelName;
        // Built before the field is moved into the row. Only the channel name goes through the
        // label step, so our own word in front of it stays as written.
        Shown shown{channelName.empty() ? field : "Subscription \u00B7 " + text::shownFileText(channelName),
                    shownSource(before), shownSource(after)};
        ChangeKind kind = kindOf(beforeText, afterText);
        add(ChangeCategory::subscription, kind, name, id, "Rx " + std::to_string(id), std::move(field),
            std::move(beforeText), std::move(afterText), std::move(shown));
    }

    auto olderFlows = byId(older.txFlows), newerFlows = byId(newer.txFlows);
    for (int64_t id : unionOfIds(olderFlows, newerFlows)) {
        const TxFlow* before = lookup(olderFlows, id);
        const TxFlow* after = lookup(newerFlows, id);
        // Each side is described with the labels of its own save. Relabelling a channel from "Mic"
        // to "Lead" therefore gives a transmit label row and also a flow row for each described
        // flow that carries the channel.
        std::string beforeText = before ? describe(*before, olderTx) : std::string();
        std::string afterText = after ? describe(*after, newerTx) : std::string();
        if (beforeText == afterText) continue;
        // The shown texts are described afresh with each label passed through the label step
        // separately. Running that step over the finished text would treat several names and our
        // separators as one.
        Shown shown{"Transmit flow", before ? describe(*before, olderTx, true) : std::string(),
                    after ? describe(*after, newerTx, true) : std::string()};
        ChangeKind kind = kindOf(beforeText, afterText);
        add(ChangeCategory::flow, kind, name, id, "Flow " + std::to_string(id), "Transmit flow",
            std::move(beforeText), std::move(afterText), std::move(shown));
    }
}

// What the comparison reads of a device, fact by fact: its name, the
// settings, the first interface of each network and the first channel and
// flow of each number, as their rows word them.
Likeness likeness(const Device& device) {
    // These facts must follow what comparePair looks at. A difference that gives rows but is
    // missing here could not help to choose between devices of one id or name.
    Likeness facts;
    facts.add("Name", device.name);
    for (const SettingText& setting : kSettings) facts.add(setting.field, setting.text(device));
    std::unordered_map<int64_t, const IPv4Config*> byNetwork;
    // The emplace succeeds only for the first interface of a network, so repeated ones add no
    // fact, just as they get no row.
    for (const auto& interface : device.interfaces)
        if (byNetwork.emplace(interface.network, &interface).second)
            facts.add("Network", interface.network, interface.detail());
    // Kept for the flows below, which name their slots by these labels.
    const auto tx = byId(device.txChannels);
    for (const auto& [id, channel] : tx) facts.add("Tx", id, channel->label);
    for (const auto& [id, channel] : byId(device.rxChannels)) {
        facts.add("Rx", id, channel->name);
        // An unsubscribed channel reads as a missing one, as a flow with
        // nothing to describe does.
        if (std::string source = channel->sourceText(); !source.empty()) facts.add("Subscription", id, source);
    }
    for (const auto& [id, flow] : byId(device.txFlows))
        if (std::string text = describe(*flow, tx); !text.empty()) facts.add("Flow", id, text);
    return facts;
}

// Rows sort by device name in natural order; two names that differ but
// compare the same keep their rows in creation order (no later key is asked).
// Each distinct name gets a rank once, so the sort compares integers.
void sortRows(std::vector<Change>& rows) {
    // Keys are views into the rows' own device strings, so no row may be moved or changed until
    // the last lookup in this map is done.
    std::unordered_map<std::string_view, size_t> nameIndex;
    std::vector<std::string_view> names;
    // Numbers the distinct names in order of appearance. The size passed in is the index the name
    // gets if it turns out to be new.
    for (const Change& row : rows)
        if (nameIndex.emplace(row.device, names.size()).second) names.push_back(row.device);

    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return naturalLess(names[a], names[b]); });
    std::vector<size_t> rank(names.size());
    // Names that compare the same share the rank of the first of them, otherwise the rank is the
    // position. Four names of which the second and third compare the same get ranks 0, 1, 1 and 3;
    // the gap is harmless, as only the order of ranks counts.
    for (size_t i = 0; i < order.size(); ++i) {
        bool sameAsPrevious = i > 0 && naturalCompare(names[order[i - 1]], names[order[i]]) == 0;
        rank[order[i]] = sameAsPrevious ? rank[order[i - 1]] : i;
    }

    struct Keyed {
        size_t nameId;
        size_t rank;
        const Change* row;
        size_t position;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        size_t id = nameIndex.at(rows[i].device);
        keyed.push_back({id, rank[id], &rows[i], i});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.nameId != b.nameId) return a.rank < b.rank;
        if (a.row->category != b.row->category) return a.row->category < b.row->category;
        // Rows without a number count as -1 and so come before channel 0 within their category.
        int64_t channelA = a.row->channelId.value_or(-1), channelB = b.row->channelId.value_or(-1);
        if (channelA != channelB) return channelA < channelB;
        return a.row->field < b.row->field;
    });

    std::vector<Change> sorted;
    sorted.reserve(rows.size());
    // Moving the rows out empties the strings that the views and pointers above refer to. That is
    // fine only because the sort is finished and nothing reads them again.
    for (const Keyed& k : keyed) sorted.push_back(std::move(rows[k.position]));
    rows = std::move(sorted);
}

// Each row adds one to exactly one counter, since device rows are only ever added, removed or
// renamed. The total of the summary therefore equals the number of rows.
DiffSummary summarise(const std::vector<Change>& rows) {
    DiffSummary summary;
    for (const Change& row : rows) {
        switch (row.category) {
            case ChangeCategory::device:
                if (row.kind == ChangeKind::added) ++summary.devicesAdded;
                else if (row.kind == ChangeKind::removed) ++summary.devicesRemoved;
                else if (row.kind == ChangeKind::renamed) ++summary.devicesRenamed;
                break;
            case ChangeCategory::subscription:
                if (row.kind == ChangeKind::added) ++summary.subsAdded;
                else if (row.kind == ChangeKind::removed) ++summary.subsRemoved;
                else ++summary.subsChanged;
                break;
            // Transmit labels and receive names share one counter, whatever their kind.
            case ChangeCategory::txLabel:
            case ChangeCategory::rxName: ++summary.labelsChanged; break;
            case ChangeCategory::setting: ++summary.settingsChanged; break;
            case ChangeCategory::network: ++summary.networkChanged; break;
            case ChangeCategory::flow: ++summary.flowsChanged; break;
        }
    }
    return summary;
}

}  // namespace

// Runs in a fixed order: pair the devices, write the rows, sort them, count them. Rows are created
// for added devices first, then removed ones, then pairs, and their ids keep that order after
// sorting.
PresetDiff PresetDiff::compare(const Preset& older, const Preset& newer) {
    // Devices pair by id, then by name. Ids and names repeat in real rigs
    // (a rack and its spare): devices of one id or name pair equal ones
    // first, then the most alike, then in order, so a preset compared with
    // a copy of itself in any order pairs every device with itself.
    const auto ids = [](const Preset& preset) {
        // One key per device, at the device's own place, so a position in the list is also a
        // position in the preset.
        std::vector<TwinPairing::Key> keys;
        keys.reserve(preset.devices.size());
        // A device without an id gets no key instead of an empty one, so that lacking an id is not
        // taken for sharing one. It is left to be paired by name.
        for (const Device& device : preset.devices)
            keys.push_back(device.deviceId.empty() ? std::nullopt : std::optional(device.deviceId));
        return keys;
    };
    const auto names = [](const Preset& preset) {
        std::vector<TwinPairing::Key> keys;
        keys.reserve(preset.devices.size());
        for (const Device& device : preset.devices) keys.emplace_back(device.name);
        return keys;
    };
    TwinPairing pairing(
        older.devices.size(), newer.devices.size(), [&](size_t i) { return likeness(older.devices[i]); },
        [&](size_t i) { return likeness(newer.devices[i]); });
    // The id goes first so that a renamed device is still recognised and gets a renamed row, not a
    // removed and an added one.
    pairing.pairBy(ids(older), ids(newer));
    pairing.pairBy(names(older), names(newer));

    std::vector<std::pair<const Device*, const Device*>> pairs;
    std::vector<const Device*> added;
    for (size_t i = 0; i < newer.devices.size(); ++i) {
        // Partners are asked for by the newer place and come back as the older place, while
        // isPaired further down takes an older place. Swapping the two would match the wrong
        // devices.
        if (std::optional<size_t> partner = pairing.partnerOf(i))
            pairs.emplace_back(&older.devices[*partner], &newer.devices[i]);
        else
            added.push_back(&newer.devices[i]);
    }

    RowWriter writer(older, newer);
    for (const Device* device : added) {
        // The places must be set before the row is added, with null for the save that lacks the
        // device.
        writer.about(nullptr, device);
        writer.add(ChangeCategory::device, ChangeKind::added, device->name, std::nullopt, "", "Device", "",
                   describe(*device), RowWriter::Shown{"Device", "", describe(*device, true)});
    }
    for (size_t i = 0; i < older.devices.size(); ++i)
        if (!pairing.isPaired(i)) {
            writer.about(&older.devices[i], nullptr);
            writer.add(ChangeCategory::device, ChangeKind::removed, older.devices[i].name, std::nullopt, "", "Device",
                       describe(older.devices[i]), "", RowWriter::Shown{"Device", describe(older.devices[i], true), ""});
        }
    // No call to about is needed here, as comparePair makes it itself.
    for (const auto& [before, after] : pairs) writer.comparePair(*before, *after);

    sortRows(writer.rows);
    // Counted before the rows are moved into the result, since afterwards the writer's list can no
    // longer be relied on.
    DiffSummary summary = summarise(writer.rows);
    // The result holds its own copies of both presets. The rows refer to devices by index and not
    // by pointer, so their places are right in the copies too.
    return PresetDiff{older, newer, std::move(writer.rows), summary};
}

}  // namespace rigmere

// The shown texts are left out. Every field fed here also takes part in ==, so equal rows still
// hash alike, and rows differing only in a shown text merely share a hash.
size_t std::hash<rigmere::Change>::operator()(const rigmere::Change& change) const noexcept {
    rigmere::Hasher hasher;
    hasher.feed(change.id);
    hasher.feed(static_cast<int64_t>(change.category));
    hasher.feed(static_cast<int64_t>(change.kind));
    hasher.feed(change.device);
    hasher.feed(change.channelId);
    hasher.feed(change.channel);
    hasher.feed(change.field);
    hasher.feed(change.before);
    hasher.feed(change.after);
    hasher.feed(change.olderPlace);
    hasher.feed(change.newerPlace);
    return hasher.finish();
}
