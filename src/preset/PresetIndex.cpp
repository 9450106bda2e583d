/*
 * Takes a preset and works out once, in the constructor, what later lookups need: sorted devices,
 * subscriptions with their status, who feeds whom, per-device and overall figures, and the
 * matching live records. The tables are indexed by a device's place in the preset or keyed by
 * name, and many hold pointers into the stored preset, which must therefore stay unchanged. The
 * query methods first turn a device reference into its place and then read a table. Names may
 * repeat: lookups by name alone give the first such device, while places keep the others apart.
 */
#include "preset/PresetIndex.h"

#include "util/QuotedText.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <unordered_set>

#include "util/NaturalOrder.h"

namespace rigmere {

namespace {

// Lookups return lists by reference, so "nothing found" needs a list that outlives the call. This
// one is shared by all of them.
const RefList<Subscription>& noSubscriptions() {
    static const RefList<Subscription> empty;
    return empty;
}

// A device name and a channel text, both views into the model; a set of them
// needs no key built per channel.
struct ChannelName {
    // Neither view owns its text. The sets built from them live only inside the constructor, while
    // the preset they look into stays put.
    std::string_view device;
    std::string_view channel;
    bool operator==(const ChannelName&) const = default;
};

struct ChannelNameHash {
    size_t operator()(const ChannelName& c) const noexcept {
        size_t h = std::hash<std::string_view>{}(c.device);
        // The device hash is mixed in unevenly, so swapping device and channel generally gives
        // another hash, which a plain xor of the two would not.
        return h ^ (std::hash<std::string_view>{}(c.channel) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

using ChannelNameSet = std::unordered_set<ChannelName, ChannelNameHash>;

// The tests run from the outside in: the device, then its channel, then the live state. The first
// that fails names the status, so a missing device is never reported as a missing channel.
SubscriptionStatus decideStatus(const RxChannel& rx, const TextMap<const Device*>& deviceByName, const ChannelNameSet& txChannels) {
    if (!deviceByName.contains(rx.subscribedDevice)) return SubscriptionStatus::deviceMissing;
    // An unlabelled transmit channel cannot be subscribed to by label, so a
    // subscription that names no channel resolves to none of them.
    if (rx.subscribedChannel.empty()) return SubscriptionStatus::channelMissing;
    if (!txChannels.contains(ChannelName{rx.subscribedDevice, rx.subscribedChannel})) return SubscriptionStatus::channelMissing;
    // An empty live status means there is nothing to contradict the preset, so a subscription that
    // resolves counts as ok. Only a status that is present and not healthy makes it not connected.
    if (rx.liveStatus.empty() || LiveDevice::healthy(rx.liveStatus.str())) return SubscriptionStatus::ok;
    return SubscriptionStatus::notConnected;
}

}  // namespace

// The separator keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would share
// one key. Storing and looking up must both go through here.
std::string PresetIndex::key(std::string_view device, std::string_view channel) {
    std::string out;
    out.reserve(device.size() + 1 + channel.size());
    out += device;
    out += '\x1F';
    out += channel;
    return out;
}

// The steps build on one another: names are resolved before statuses are decided, and the
// subscription list is complete before anything points into it. The preset is moved in first, so
// that all pointers lead to the stored copy.
PresetIndex::PresetIndex(Preset preset) : preset_(std::move(preset)) {
    std::vector<const Device*> sorted;
    sorted.reserve(preset_.devices.size());
    for (const Device& d : preset_.devices) sorted.push_back(&d);
    // Stability matters: devices of one name stay in file order, which the lookup by name and
    // ordinal relies on.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Device* a, const Device* b) { return naturalLess(a->name, b->name); });
    devices_ = RefList<Device>(std::move(sorted));

    // A name resolves to the first device of that name in the file.
    deviceByName_.reserve(devices_.size());
    for (const Device& d : preset_.devices) deviceByName_.try_emplace(d.name, &d);
    size_t txTotal = 0, rxTotal = 0, flowTotal = 0;
    for (const Device& d : devices_) {
        txTotal += d.txChannels.size();
        rxTotal += d.rxChannels.size();
        flowTotal += d.txFlows.size();
    }

    // Every (device, label) a subscription can resolve to; only the device a
    // name resolves to counts, as only it can be looked up. Devices nothing
    // subscribes to are left out: in most patches a few transmitters feed
    // many receivers.
    std::unordered_set<const Device*> transmitters;
    // A first pass over the subscriptions only finds which devices are named as transmitters, so
    // that the label set below stays small.
    for (const Device& d : devices_)
        for (const RxChannel& rx : d.rxChannels) {
            if (!rx.isSubscribed()) continue;
            if (auto it = deviceByName_.find(rx.subscribedDevice); it != deviceByName_.end()) transmitters.insert(it->second);
        }
    ChannelNameSet txChannels;
    size_t transmitterChannels = 0;
    for (const Device* device : transmitters) transmitterChannels += device->txChannels.size();
    txChannels.reserve(transmitterChannels);
    // Empty labels get in as well, but decideStatus turns away a subscription without a channel
    // before it asks this set.
    for (const Device* device : transmitters)
        for (const TxChannel& tx : device->txChannels) txChannels.insert(ChannelName{device->name, tx.label});

    size_t subscribed = 0;
    for (const Device& d : devices_) subscribed += static_cast<size_t>(d.subscribedRxCount());
    subscriptions_.reserve(subscribed);
    receiverOf_.reserve(subscribed);
    for (const Device& d : devices_) {
        // The loop runs in sorted order while the tables are indexed by file order. The list
        // refers to the original devices, so the address gives the place in the file.
        const size_t place = static_cast<size_t>(&d - preset_.devices.data());
        for (const RxChannel& rx : d.rxChannels) {
            if (!rx.isSubscribed()) continue;
            subscriptions_.push_back(Subscription{d.name, rx.id, rx.name, rx.subscribedDevice, rx.subscribedChannel,
                                                  decideStatus(rx, deviceByName_, txChannels), rx.liveStatus});
            // Grows in step with subscriptions_: entry i is the place of the device that receives
            // subscription i. Skipping a channel must skip both.
            receiverOf_.push_back(place);
        }
    }

    // The lists below point into subscriptions_, which no longer grows.
    byRx_.resize(preset_.devices.size());
    statsByDevice_.resize(preset_.devices.size());
    for (size_t i = 0; i < subscriptions_.size(); ++i) {
        const Subscription& s = subscriptions_[i];
        const size_t receiver = receiverOf_[i];
        byRx_[receiver].push_back(s);
        // An empty label feeds nobody: every unlabelled channel of the
        // transmitter would otherwise list it.
        if (!s.txChannel.empty()) feedsByTx_[key(s.txDevice, s.txChannel)].push_back(s);
        if (s.status != SubscriptionStatus::ok) {
            problems_.push_back(s);
            ++statsByDevice_[receiver].problems;
        }
    }
    // Counts subscriptions whether or not they work; the problems counted above are a part of
    // them.
    for (size_t i = 0; i < preset_.devices.size(); ++i)
        statsByDevice_[i].subscriptionsIn = preset_.devices[i].subscribedRxCount();

    // What each transmitter feeds, counting only subscriptions that work.
    TextMap<int64_t> feedsByTxDevice;
    // Three receivers taking "Mic" from one device add three to its feeds but only one to its
    // labels in use, as the insert succeeds just the first time.
    ChannelNameSet labelsInUse;
    TextMap<int64_t> labelsByTxDevice;
    for (const Subscription& s : subscriptions_) {
        if (s.status != SubscriptionStatus::ok) continue;
        ++feedsByTxDevice[s.txDevice];
        if (labelsInUse.insert(ChannelName{s.txDevice, s.txChannel}).second) ++labelsByTxDevice[s.txDevice];
    }
    for (const auto& [name, feeds] : feedsByTxDevice) {
        const Device* transmitter = device(name);
        if (!transmitter) continue;
        // A subscription knows its transmitter only by name, so the figures go to the first device
        // of that name. Others with the name keep their defaults.
        DeviceStats& stats = statsByDevice_[static_cast<size_t>(transmitter - preset_.devices.data())];
        stats.feedsOut = feeds;
        stats.txChannelsInUse = labelsByTxDevice[name];
    }

    ordinalByPlace_.reserve(preset_.devices.size());
    countByName_.reserve(preset_.devices.size());
    // The count before the increment is the device's ordinal, and what remains at the end is the
    // total: three devices named "Rack" get 0, 1 and 2, and the count for "Rack" ends at 3.
    for (const Device& d : preset_.devices) ordinalByPlace_.push_back(countByName_[d.name]++);

    // A live record belongs to the device at its own place among the devices
    // of its name: the export lists both in one order.
    if (preset_.live) {
        TextMap<std::vector<const LiveDevice*>> liveByName;
        for (const LiveDevice& live : preset_.live->devices) liveByName[live.name].push_back(&live);
        TextMap<size_t> taken;
        // Sized only when there is live data. liveDevice takes an empty table as a sign that there
        // is none.
        liveByDevice_.resize(preset_.devices.size(), nullptr);
        deviceByLive_.resize(preset_.live->devices.size(), nullptr);
        for (size_t i = 0; i < preset_.devices.size(); ++i) {
            auto it = liveByName.find(preset_.devices[i].name);
            if (it == liveByName.end()) continue;
            // A reference to the counter of this name, which starts at zero, so that the increment
            // below is remembered for the next device of the name.
            size_t& next = taken[preset_.devices[i].name];
            // More devices than records of a name: the later ones keep null. With two devices and
            // one record, the first device gets it.
            if (next >= it->second.size()) continue;
            const LiveDevice* record = it->second[next++];
            // Both directions are set together, so that liveDevice and deviceOf agree with each
            // other.
            liveByDevice_[i] = record;
            deviceByLive_[static_cast<size_t>(record - preset_.live->devices.data())] = &preset_.devices[i];
        }
    }

    stats_.devices = static_cast<int64_t>(devices_.size());
    stats_.txChannels = static_cast<int64_t>(txTotal);
    stats_.rxChannels = static_cast<int64_t>(rxTotal);
    stats_.subscriptions = static_cast<int64_t>(subscriptions_.size());
    stats_.problems = static_cast<int64_t>(problems_.size());
    // Counts distinct pairs of device name and label that at least one working subscription uses,
    // not the subscriptions themselves.
    stats_.sourcesInUse = static_cast<int64_t>(labelsInUse.size());
    std::vector<std::string> rates, latencies;
    rates.reserve(devices_.size());
    latencies.reserve(devices_.size());
    for (const Device& d : devices_) {
        rates.push_back(d.sampleRate);
        latencies.push_back(d.unicastLatency);
        if (d.isPreferredLeader()) stats_.preferredLeaders.push_back(d.name);
    }
    stats_.sampleRates = tally(rates);
    stats_.latencies = tally(latencies);
    // Many receivers can name the same absent device; the set lets each name into the list once.
    // Problems come in receiver order, hence the sort afterwards.
    TextSet missing;
    for (const Subscription& s : problems_)
        if (s.status == SubscriptionStatus::deviceMissing && missing.insert(s.txDevice).second) stats_.missingDevices.push_back(s.txDevice);
    std::stable_sort(stats_.missingDevices.begin(), stats_.missingDevices.end(),
                     [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
    stats_.multicastFlows = static_cast<int64_t>(flowTotal);
}

// Counts equal texts, the most frequent first: a, b, b gives b with 2, then a with 1. The map
// holds each text's index in the result, so the counting does not search the list.
std::vector<std::pair<std::string, int64_t>> PresetIndex::tally(const std::vector<std::string>& texts) {
    TextMap<size_t> slot;
    std::vector<std::pair<std::string, int64_t>> counts;
    for (const std::string& t : texts) {
        auto [it, inserted] = slot.try_emplace(t, counts.size());
        if (inserted) counts.emplace_back(t, 0);
        ++counts[it->second].second;
    }
    // Texts are distinct by now, so count and text together settle the order of any two entries
    // and no stable sort is needed.
    std::sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return a.first < b.first;  // UTF-8 bytes order as code points do
    });
    return counts;
}

const Device* PresetIndex::device(std::string_view name) const {
    auto it = deviceByName_.find(name);
    return it == deviceByName_.end() ? nullptr : it->second;
}

// Finds the place by address first, which is the only way to tell devices of one name apart. A
// device from elsewhere, such as a copy, falls back to its name and so gets the place of the first
// device so named. None if the name is unknown too.
std::optional<size_t> PresetIndex::placeOf(const Device& d) const {
    const Device* first = preset_.devices.data();
    const Device* end = first + preset_.devices.size();
    // std::less orders pointers that do not belong to the same array, where the built-in
    // comparison promises nothing. The subtraction is done only once the address is known to lie
    // inside.
    const std::less<const Device*> before;
    if (!before(&d, first) && before(&d, end)) return static_cast<size_t>(&d - first);
    if (const Device* named = device(d.name)) return static_cast<size_t>(named - first);
    return std::nullopt;
}

const Device* PresetIndex::device(std::string_view name, size_t ordinal) const {
    if (ordinal == 0) return device(name);
    // The sorted list keeps the devices of one name together in file order,
    // with the names that sort as it does (case variants) among them.
    auto [it, end] = std::equal_range(devices_.begin(), devices_.end(), name, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Device>) return naturalLess(a.name, b);
        else return naturalLess(a, b.name);
    });
    // Counts exact matches only; names that merely sort alike are stepped over without using up an
    // ordinal. Null if there are fewer devices of the name than asked for.
    size_t seen = 0;
    for (; it != end; ++it)
        if (it->name == name && seen++ == ordinal) return &*it;
    return nullptr;
}

// Zero is both the ordinal of the first device of a name and the answer for a device the index
// does not know.
size_t PresetIndex::ordinal(const Device& device) const {
    auto place = placeOf(device);
    return place ? ordinalByPlace_[*place] : 0;
}

size_t PresetIndex::countNamed(std::string_view name) const {
    auto it = countByName_.find(name);
    return it == countByName_.end() ? 0 : it->second;
}

// A subscription that lies in the index's own list is traced by its address to the exact receiver,
// even where names repeat.
const Device& PresetIndex::receiver(const Subscription& s) const {
    const Subscription* first = subscriptions_.data();
    const std::less<const Subscription*> before;
    if (!before(&s, first) && before(&s, first + subscriptions_.size()))
        return preset_.devices[receiverOf_[static_cast<size_t>(&s - first)]];
    // A copy made outside the index: its receiver by name.
    static const Device none;
    // With repeated names this is the first device so named. An unknown name gives a shared empty
    // device, so the returned reference stays valid.
    const Device* named = device(s.rxDevice);
    return named ? *named : none;
}

// Subscriptions name their transmitter, and a name stands for its first device. A later device of
// the same name therefore feeds nothing, and the check keeps it from showing the first one's
// receivers.
const RefList<Subscription>& PresetIndex::feeds(const Device& d, std::string_view label) const {
    auto place = placeOf(d);
    if (!place || device(d.name) != &preset_.devices[*place]) return noSubscriptions();
    return feeds(std::string_view(d.name), label);
}

// Includes subscriptions that do not work, as the table is filled whatever their status. An empty
// label finds nothing, since none is stored under it.
const RefList<Subscription>& PresetIndex::feeds(std::string_view device, std::string_view label) const {
    auto it = feedsByTx_.find(key(device, label));
    return it == feedsByTx_.end() ? noSubscriptions() : it->second;
}

// Returned by value; a device the index cannot place gets default figures.
DeviceStats PresetIndex::stats(const Device& device) const {
    auto place = placeOf(device);
    return place ? statsByDevice_[*place] : DeviceStats{};
}

const RefList<Subscription>& PresetIndex::subscriptions(const Device& intoDevice) const {
    auto place = placeOf(intoDevice);
    return place ? byRx_[*place] : noSubscriptions();
}

// Null when the channel is not subscribed, as only subscribed channels have an entry. If a number
// repeats within the device, the first entry is taken.
const Subscription* PresetIndex::subscription(const Device& device, int64_t rx) const {
    for (const Subscription& s : subscriptions(device))
        if (s.rxChannelId == rx) return &s;
    return nullptr;
}

// Names each slot by the first channel with that number, or by "#" and the number when that
// channel is missing or unlabelled: "Mic, #7".
std::string PresetIndex::flowChannels(const Device& device, const TxFlow& flow, bool shown) {
    std::string out;
    for (size_t i = 0; i < flow.slots.size(); ++i) {
        if (i) out += ", ";
        int64_t slot = flow.slots[i];
        auto tx = std::find_if(device.txChannels.begin(), device.txChannels.end(), [slot](const TxChannel& c) { return c.id == slot; });
        if (tx != device.txChannels.end() && !tx->label.empty()) {
            out += shown ? text::shownFileText(tx->label) : tx->label;
        } else {
            out += '#';
            out += std::to_string(slot);
        }
    }
    return out;
}

// True as soon as one text matches, going from the device's own texts to addresses and then
// channels. An empty query matches every device, so an empty search hides nothing.
bool PresetIndex::matches(const Device& device, const Query& query) {
    if (query.isEmpty()) return true;
    for (const std::string* text : {&device.name, &device.manufacturerName, &device.modelName, &device.deviceTypeString,
                                    &device.defaultName, &device.deviceId})
        if (query.matches(*text)) return true;
    for (const IPv4Config& i : device.interfaces)
        if (query.matches(i.address)) return true;
    for (const TxChannel& tx : device.txChannels)
        if (query.matches(tx.label)) return true;
    for (const RxChannel& rx : device.rxChannels)
        if (query.matches(rx.name) || query.matches(rx.subscribedDevice) || query.matches(rx.subscribedChannel)) return true;
    return false;
}

bool PresetIndex::matches(const Subscription& s, const Query& query) {
    if (query.isEmpty()) return true;
    // The channel number is matched as text and the status by its label, so both can be searched
    // for like any name.
    return query.matches(s.rxDevice) || query.matches(s.rxName) || query.matches(std::to_string(s.rxChannelId)) ||
           query.matches(s.txDevice) || query.matches(s.txChannel) || query.matches(label(s.status));
}

// Counts channels and not matching texts: a receive channel whose name and source both match adds
// one. An empty query gives 0, although matches accepts it, because it points out no channel.
int64_t PresetIndex::channelHits(const Device& device, const Query& query) {
    if (query.isEmpty()) return 0;
    int64_t hits = 0;
    for (const TxChannel& tx : device.txChannels)
        if (query.matches(tx.label)) ++hits;
    for (const RxChannel& rx : device.rxChannels)
        if (query.matches(rx.name) || query.matches(rx.subscribedDevice) || query.matches(rx.subscribedChannel)) ++hits;
    return hits;
}

const LiveDevice* PresetIndex::liveDevice(const Device& device) const {
    // Must come before the indexing below: without live data the table has no entries, even for a
    // device with a valid place.
    if (liveByDevice_.empty()) return nullptr;
    auto place = placeOf(device);
    return place ? liveByDevice_[*place] : nullptr;
}

// Works by address only, so a copy of a record gives null; there is no fallback by name as there
// is for devices. Null also for a record that no device was matched with.
const Device* PresetIndex::deviceOf(const LiveDevice& record) const {
    if (!preset_.live) return nullptr;
    const LiveDevice* first = preset_.live->devices.data();
    const std::less<const LiveDevice*> before;
    // The table was sized to the number of live records, so its size also marks the end of that
    // list.
    if (before(&record, first) || !before(&record, first + deviceByLive_.size())) return nullptr;
    return deviceByLive_[static_cast<size_t>(&record - first)];
}

}  // namespace rigmere
