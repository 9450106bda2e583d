/*
 * Places the devices of a preset in a recorded network and answers questions about the outcome.
 * bestMatch tries the stored sources and keeps the match that places the most devices; match fills
 * lists of records and ports that run parallel to preset.devices. The queries turn a device into
 * its place through a PresetIndex and read those lists, so the index has to cover the same devices
 * in the same order. Switch reports rest on the first port of a device's record, drift reports on
 * its live values compared with the saved ones.
 */
#include "network/NetworkMatch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "preset/PresetIndex.h"
#include "util/NaturalOrder.h"
#include "util/Numbers.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere {

// ---- Building the match ----

namespace {

// The record lookups of a device, strongest first: its own id, MAC address
// and host name, then its name alone.
enum class LookupStep { deviceId, mac, defaultName, danteName, hostname };
// Both lookup and match walk this array from the front, so its order decides which record wins
// when several keys of a device lead to different ones.
constexpr LookupStep kLookupSteps[] = {LookupStep::deviceId, LookupStep::mac, LookupStep::defaultName,
                                       LookupStep::danteName, LookupStep::hostname};

// The id and the names are lowered before the search, while the MAC address is used just as
// macAddress spells it, so byMAC must be keyed in that spelling. The defaultName and hostname
// steps search the same table, first with the device's default name and then with its Dante name.
const NetworkInfo* lookupStep(const NetworkSource& source, const Device& device, LookupStep step) {
    auto in = [](const TextMap<NetworkInfo>& table, const std::string& key) -> const NetworkInfo* {
        auto found = table.find(key);
        return found == table.end() ? nullptr : &found->second;
    };
    switch (step) {
        case LookupStep::deviceId:
            return device.deviceId.empty() ? nullptr : in(source.byDeviceId, text::lower(device.deviceId));
        case LookupStep::mac: {
            auto mac = device.macAddress();
            return mac ? in(source.byMAC, *mac) : nullptr;
        }
        case LookupStep::defaultName:
            return device.defaultName.empty() ? nullptr : in(source.byHostname, text::lower(device.defaultName));
        case LookupStep::danteName: return in(source.byDanteName, text::lower(device.name));
        case LookupStep::hostname: return in(source.byHostname, text::lower(device.name));
    }
    return nullptr;
}

// The device a subscription comes into; null when the index holds none of
// its name.
const Device* receiverOf(const PresetIndex& index, const Subscription& subscription) {
    // The index hands back a reference, which cannot say "not found"; comparing the name tells a
    // real hit from any other device.
    const Device& receiver = index.receiver(subscription);
    return receiver.name == subscription.rxDevice ? &receiver : nullptr;
}

// What tells one monitored interface from another. The readers file a copy
// of a record under each of its keys, so the copies are told apart by the
// MAC address they were seen with, or by their names where none was; a
// record with neither stands for itself alone.
std::string recordIdentity(const NetworkInfo& info) {
    // The prefixes keep a Dante name and an equal host name from passing as one interface. An
    // address identifies only the very object passed in, so a copy of such a record gets another
    // identity; PortPool is not affected, because it skips interfaces without a Dante name.
    if (!info.mac.empty()) return "mac:" + info.mac;
    if (!info.danteName.empty()) return "dante:" + text::lower(info.danteName);
    if (!info.hostname.empty()) return "host:" + text::lower(info.hostname);
    return "at:" + std::to_string(reinterpret_cast<std::uintptr_t>(&info));
}

// A monitor pools the ports of every interface that carries one Dante name
// (one device's two interfaces both carry it) into the records it files by
// name, while a record filed by MAC address keeps its own. Two devices of a
// save can carry one name too, so each device found takes the ports of its
// own interface, and each interface of its name that no device was found by
// goes to one device of that name only: the one whose interface sits one
// MAC address below it (its secondary), else the first found in the save.
class PortPool {
public:
    // The records are read only here and no reference to them is kept, so match may overwrite
    // their ports while it uses the pool. The source is different: spare_ points into its byMAC
    // table, so it must outlive the pool.
    PortPool(const NetworkSource& source, const std::vector<std::optional<NetworkInfo>>& records) : source_(source) {
        TextMap<size_t> takers;  // each record found, to its device's place
        TextMap<std::vector<size_t>> placesByName;
        for (size_t place = 0; place < records.size(); ++place) {
            if (!records[place]) continue;
            takers.emplace(recordIdentity(*records[place]), place);
            if (!records[place]->danteName.empty())
                placesByName[text::lower(records[place]->danteName)].push_back(place);
        }
        for (const auto& [mac, info] : source.byMAC) {
            // An interface that some device was found by stays with that device; handing it out
            // again as a spare would show its ports on two devices.
            if (info.danteName.empty() || takers.contains(recordIdentity(info))) continue;
            auto places = placesByName.find(text::lower(info.danteName));
            if (places == placesByName.end()) continue;
            // With two devices "amp" at places 0 and 3, whose MAC addresses end in :10 and :20, a
            // spare "amp" interface ending in :21 goes to place 3 and one ending in :30 falls back
            // to place 0. A record whose address nextMAC cannot read gives no value, which equals
            // no address, so it gets a spare only as the first of its name.
            size_t owner = places->second.front();
            for (size_t place : places->second)
                if (NetworkSource::nextMAC(records[place]->mac) == info.mac) owner = place;
            spare_[owner].push_back(&info);
        }
    }

    // The ports of the record found for the device at `place`. `byName`: a
    // name or host name found it, so it may be a copy that holds the pool of
    // its name, and its own ports are those filed under its MAC address.
    std::vector<PortInfo> portsOf(const NetworkInfo& record, bool byName, size_t place) const {
        // When the MAC table has no entry for a record found by name, the record's own ports are
        // used as they are.
        const NetworkInfo* own = &record;
        if (byName && !record.mac.empty())
            if (auto filed = source_.byMAC.find(record.mac); filed != source_.byMAC.end()) own = &filed->second;
        auto spare = spare_.find(place);
        if (spare == spare_.end()) return own->ports;
        std::vector<PortInfo> pooled = own->ports;
        for (const NetworkInfo* other : spare->second) pooled.insert(pooled.end(), other->ports.begin(), other->ports.end());
        // The list is sorted and rid of duplicates only if a spare really added ports. Otherwise
        // the own ports keep their order, which matters because firstPort takes the front one to
        // stand for the device.
        return pooled.size() > own->ports.size() ? distinctInPortOrder(pooled) : own->ports;
    }

private:
    const NetworkSource& source_;
    std::unordered_map<size_t, std::vector<const NetworkInfo*>> spare_;  // by the owner's place
};

}  // namespace

// Unlike match, this ignores whether another device already holds the record, so two devices can
// get the same one. The pointer leads into this source's tables and lives no longer than they do.
const NetworkInfo* NetworkSource::lookup(const Device& device) const {
    for (LookupStep step : kLookupSteps)
        if (const NetworkInfo* found = lookupStep(*this, device, step)) return found;
    return nullptr;
}

const NetworkInfo* NetworkSource::lookup(std::string_view name) const {
    std::string key = text::lower(name);
    // A name present in both tables yields the record filed by Dante name.
    if (auto found = byDanteName.find(key); found != byDanteName.end()) return &found->second;
    if (auto found = byHostname.find(key); found != byHostname.end()) return &found->second;
    return nullptr;
}

// Adds one to a MAC address and writes it as six lower-case pairs: "0:1D:C1:0A:FF:FF" becomes
// "00:1d:c1:0b:00:00". Pieces that are empty, not hexadecimal or above ff are dropped, and unless
// exactly six remain there is no result.
std::optional<std::string> NetworkSource::nextMAC(std::string_view mac) {
    std::vector<int> bytes;
    const std::string lowered = text::asciiLower(mac);
    for (std::string_view piece : text::split(lowered, ':')) {
        if (piece.empty()) continue;
        int value = 0;
        bool ok = !piece.empty();
        for (char c : piece) {
            int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (digit < 0) {
                ok = false;
                break;
            }
            value = value * 16 + digit;
            // Checked after each digit, so a long piece stops early and cannot overflow the int;
            // it also keeps each byte within the two digits that the four-character buffer below
            // has room for.
            if (value > 255) {
                ok = false;
                break;
            }
        }
        if (ok) bytes.push_back(value);
    }
    if (bytes.size() != 6) return std::nullopt;
    // Carries from the last byte forward: a byte of 255 turns to 0 and passes the one on, and the
    // first smaller byte takes it and ends the loop. Six bytes of ff wrap round to all zeros.
    for (int i = 5; i >= 0; --i) {
        if (bytes[static_cast<size_t>(i)] < 255) {
            ++bytes[static_cast<size_t>(i)];
            break;
        }
        bytes[static_cast<size_t>(i)] = 0;
    }
    std::string out;
    for (size_t i = 0; i < 6; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        if (i) out += ':';
        out += pair;
    }
    return out;
}

std::optional<PortInfo> NetworkSource::secondaryPort(std::string_view primaryMAC) const {
    auto next = nextMAC(primaryMAC);
    if (!next) return std::nullopt;
    auto found = portByMAC.find(*next);
    if (found == portByMAC.end()) return std::nullopt;
    auto own = portByMAC.find(primaryMAC);
    // Two neighbouring addresses seen at one port of one switch do not count as a second
    // connection. If the primary address was not seen at all, there is nothing to compare and the
    // neighbour's port is returned.
    if (own != portByMAC.end() && own->second.switchName == found->second.switchName && own->second.port == found->second.port)
        return std::nullopt;
    return found->second;
}

// Works in three stages whose order matters: hand out the records, then share out the ports, then
// look up ports by MAC address. The pool has to know every record handed out before it can tell
// which interfaces are spare. The result keeps copies of the records and a share in the source,
// which must not be null.
NetworkMatch NetworkSource::match(const std::shared_ptr<const NetworkSource>& source, const Preset& preset) {
    const size_t count = preset.devices.size();
    NetworkMatch result;
    result.source = source;
    result.records.resize(count);
    result.primaryPorts.resize(count);
    result.secondaryPorts.resize(count);

    // Each record goes to one device. The lookups run step by step over all
    // the devices, so a record that a device's own id, MAC address or host
    // name finds is never given to another device by its name alone; where
    // only a name tells, the first device of it takes the record. A name
    // alone does not give a device another interface's record of a Dante
    // device already placed either.
    TextSet given;
    TextSet placedDanteNames;
    std::vector<bool> foundByName(count, false);
    for (LookupStep step : kLookupSteps) {
        const bool byNameAlone = step == LookupStep::danteName || step == LookupStep::hostname;
        // Suppose two devices are called "amp" and only the second one's MAC address is on file.
        // The mac step places the second, and the danteName step then finds that name taken and
        // leaves the first without a record. With the loops swapped, the first device would have
        // taken the record by name before the second was looked at.
        for (size_t place = 0; place < count; ++place) {
            if (result.records[place]) continue;
            const NetworkInfo* info = lookupStep(*source, preset.devices[place], step);
            if (!info || given.contains(recordIdentity(*info))) continue;
            const std::string danteName = text::lower(info->danteName);
            if (byNameAlone && !danteName.empty() && placedDanteNames.contains(danteName)) continue;
            given.insert(recordIdentity(*info));
            if (!danteName.empty()) placedDanteNames.insert(danteName);
            result.records[place] = *info;
            // Wider than byNameAlone, since defaultName counts here too: a record out of either
            // name table may hold pooled ports, and portsOf then turns to the MAC table for the
            // interface's own.
            foundByName[place] = step != LookupStep::deviceId && step != LookupStep::mac;
        }
    }
    const PortPool pool(*source, result.records);
    for (size_t place = 0; place < count; ++place) {
        std::optional<NetworkInfo>& record = result.records[place];
        if (record && !record->danteName.empty()) record->ports = pool.portsOf(*record, foundByName[place], place);
    }

    for (size_t place = 0; place < count; ++place) {
        const Device& device = preset.devices[place];
        // Each device ends up either with a record or in this list, which lets summary add the two
        // counts to get the total.
        if (!result.records[place]) result.unmatched.push_back(device.name);
        auto mac = device.macAddress();
        if (!mac) continue;
        // Looked up whether or not the device has a record, so a device listed as unmatched can
        // still have a primary or secondary port.
        if (auto port = source->portByMAC.find(*mac); port != source->portByMAC.end())
            result.primaryPorts[place] = port->second;
        result.secondaryPorts[place] = source->secondaryPort(*mac);
    }
    return result;
}

std::optional<NetworkMatch> NetworkSource::bestMatch(const Preset& preset) {
    std::optional<NetworkMatch> best;
    for (const std::string& path : discover()) {
        std::shared_ptr<const NetworkSource> source;
        try {
            source = open(path);
        } catch (const std::exception&) {
            continue;  // a stored file that cannot be read is passed over
        }
        NetworkMatch candidate = match(source, preset);
        // The strict comparison keeps the earlier source on a tie and never accepts one that
        // places no device.
        if (candidate.matched() > (best ? best->matched() : 0)) best = std::move(candidate);
    }
    // At least a third of the devices must be placed. Multiplying avoids the rounding of a
    // division: of 10 devices, 3 give 9 and are refused, 4 give 12 and pass, whereas 10 / 3 would
    // have let 3 through.
    if (!best || preset.devices.empty() || best->matched() * 3 < preset.devices.size()) return std::nullopt;
    return best;
}

// ---- Queries ----

size_t NetworkMatch::matched() const {
    return static_cast<size_t>(
        std::count_if(records.begin(), records.end(), [](const std::optional<NetworkInfo>& r) { return r.has_value(); }));
}

std::vector<std::string> NetworkMatch::unplacedTitles(const PresetIndex& index) const {
    std::vector<std::string> titles;
    const std::vector<Device>& held = index.preset().devices;
    for (size_t place = 0; place < held.size(); ++place)
        if (!record(place)) titles.push_back(DeviceTitle::shown(index, held[place]));
    return titles;
}

// Lists devices that have a record but no port from any of the three lists. Those without a record
// are left to unplacedTitles, so no device appears in both.
std::vector<std::string> NetworkMatch::portlessTitles(const PresetIndex& index) const {
    std::vector<std::string> titles;
    const std::vector<Device>& held = index.preset().devices;
    auto seen = [](const std::vector<std::optional<PortInfo>>& ports, size_t place) {
        return place < ports.size() && ports[place].has_value();
    };
    for (size_t place = 0; place < held.size(); ++place) {
        const NetworkInfo* info = record(place);
        if (info && info->ports.empty() && !seen(primaryPorts, place) && !seen(secondaryPorts, place))
            titles.push_back(DeviceTitle::shown(index, held[place]));
    }
    return titles;
}

const NetworkInfo* NetworkMatch::record(size_t place) const {
    // The bounds check makes a match with empty lists answer null for any place. The pointer leads
    // into records and is valid only while that list is unchanged.
    return place < records.size() && records[place] ? &*records[place] : nullptr;
}

const NetworkInfo* NetworkMatch::record(const PresetIndex& index, const Device& device) const {
    auto place = index.placeOf(device);
    return place ? record(*place) : nullptr;
}

const PortInfo* NetworkMatch::firstPort(const PresetIndex& index, const Device* device) const {
    // A null device, a missing record and a record without ports all end in null, so callers can
    // pass on the result of an index search unchecked.
    const NetworkInfo* info = device ? record(index, *device) : nullptr;
    return info && !info->ports.empty() ? &info->ports.front() : nullptr;
}

std::optional<NetworkInfo> NetworkMatch::info(const PresetIndex& index, const Device& device) const {
    const NetworkInfo* info = record(index, device);
    if (!info) return std::nullopt;
    return *info;
}

std::optional<PortInfo> NetworkMatch::primaryPort(const PresetIndex& index, const Device& device) const {
    auto place = index.placeOf(device);
    // The port seen for the device's own MAC address comes before the first port of its record,
    // which may stem from a lookup by name. The secondary port has no such fallback.
    if (place && *place < primaryPorts.size() && primaryPorts[*place]) return primaryPorts[*place];
    return port(index, device);
}

std::optional<PortInfo> NetworkMatch::secondaryPort(const PresetIndex& index, const Device& device) const {
    auto place = index.placeOf(device);
    if (place && *place < secondaryPorts.size()) return secondaryPorts[*place];
    return std::nullopt;
}

std::optional<PortInfo> NetworkMatch::port(const PresetIndex& index, const Device& device) const {
    const PortInfo* first = firstPort(index, &device);
    if (!first) return std::nullopt;
    return *first;
}

std::optional<std::string> NetworkMatch::switchName(const PresetIndex& index, const Device& device) const {
    const PortInfo* first = firstPort(index, &device);
    if (!first) return std::nullopt;
    return first->switchName;
}

std::optional<NetworkInfo> NetworkMatch::absentDevice(std::string_view name) const {
    if (!source) return std::nullopt;
    // Asks the source rather than the records, so it also answers for a name that no device of the
    // preset carries.
    const NetworkInfo* info = source->lookup(name);
    if (!info) return std::nullopt;
    return *info;
}

std::string NetworkMatch::pathText(const PresetIndex& index, const Subscription& subscription) const {
    const PortInfo* tx = firstPort(index, index.device(subscription.txDevice));
    const PortInfo* rx = firstPort(index, receiverOf(index, subscription));
    // An empty text stands both for an end without a known port and for two ends on one switch;
    // callers cannot tell these apart.
    if (!tx || !rx || tx->switchName == rx->switchName) return "";
    return tx->switchName + " \u2192 " + rx->switchName;
}

std::string NetworkMatch::shownPathText(const PresetIndex& index, const Subscription& subscription) const {
    const PortInfo* tx = firstPort(index, index.device(subscription.txDevice));
    const PortInfo* rx = firstPort(index, receiverOf(index, subscription));
    // The raw names are compared and only the output is made presentable, so this is empty in
    // exactly the same cases as pathText.
    if (!tx || !rx || tx->switchName == rx->switchName) return "";
    return text::shownFileText(tx->switchName) + " \u2192 " + text::shownFileText(rx->switchName);
}

// ---- Switch loads, crossings and port checks ----

std::vector<NetworkMatch::SwitchLoad> NetworkMatch::switchLoads(const PresetIndex& index) const {
    // All three containers are filled together from each device's first port, and names remembers
    // each switch once. A device counts with its full totals on that one switch, even if its other
    // ports sit elsewhere; a device without a port counts nowhere.
    TextMap<std::vector<std::pair<std::string, std::string>>> groups;
    TextMap<DeviceStats> channels;
    std::vector<std::string> names;
    for (const Device& d : index.devices()) {
        const PortInfo* first = firstPort(index, &d);
        if (!first) continue;
        auto [it, fresh] = groups.try_emplace(first->switchName);
        if (fresh) names.push_back(first->switchName);
        it->second.emplace_back(DeviceTitle::of(index, d), DeviceTitle::shown(index, d));
        const DeviceStats stats = index.stats(d);
        DeviceStats& sum = channels[first->switchName];
        sum.subscriptionsIn += stats.subscriptionsIn;
        sum.feedsOut += stats.feedsOut;
    }
    std::stable_sort(names.begin(), names.end(), naturalLess);
    TextMap<const SwitchInfo*> listed;
    if (source)
        for (const SwitchInfo& s : source->switches) listed.try_emplace(s.name, &s);
    std::vector<SwitchLoad> loads;
    loads.reserve(names.size());
    for (const std::string& name : names) {
        SwitchLoad load;
        load.name = name;
        if (auto s = listed.find(name); s != listed.end()) {
            load.ip = s->second->ip;
            load.model = s->second->model;
        }
        auto& devices = groups[name];
        // Title and shown title travel as a pair, so sorting by the first keeps the two output
        // lists in step.
        std::stable_sort(devices.begin(), devices.end(),
                         [](const auto& a, const auto& b) { return naturalLess(a.first, b.first); });
        for (auto& [title, shown] : devices) {
            load.devices.push_back(std::move(title));
            load.shownDevices.push_back(std::move(shown));
        }
        load.channelsIn = channels[name].subscriptionsIn;
        load.channelsOut = channels[name].feedsOut;
        loads.push_back(std::move(load));
    }
    return loads;
}

std::vector<NetworkMatch::Crossing> NetworkMatch::interSwitch(const PresetIndex& index) const {
    TextMap<size_t> positions;
    std::vector<Crossing> crossings;
    for (const Subscription& s : index.subscriptions()) {
        if (s.status != SubscriptionStatus::ok) continue;
        const PortInfo* tx = firstPort(index, index.device(s.txDevice));
        const PortInfo* rx = firstPort(index, receiverOf(index, s));
        if (!tx || !rx || tx->switchName == rx->switchName) continue;
        // The separator keeps "ab" to "c" apart from "a" to "bc", and each direction gets an entry
        // of its own. The stored value is the position the next crossing will take, so the list
        // may be sorted only after the loop.
        auto [it, fresh] = positions.try_emplace(tx->switchName + '\x1F' + rx->switchName, crossings.size());
        if (fresh) crossings.push_back(Crossing{tx->switchName, rx->switchName, 0});
        ++crossings[it->second].channels;
    }
    std::stable_sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
        if (a.channels != b.channels) return a.channels > b.channels;
        if (a.from != b.from) return a.from < b.from;
        return a.to < b.to;
    });
    return crossings;
}

std::vector<NetworkMatch::SlowPort> NetworkMatch::slowPorts(const PresetIndex& index) const {
    std::vector<SlowPort> slow;
    for (const Device& d : index.devices()) {
        const PortInfo* first = firstPort(index, &d);
        // Speeds from 1 to 999 pass: a port at 100 is reported, one at 0 or 1000 is not.
        if (!first || first->speedMb < 1 || first->speedMb > 999) continue;
        DeviceStats stats = index.stats(d);
        int64_t channels = stats.subscriptionsIn + stats.feedsOut;
        if (channels > 0) slow.push_back(SlowPort{DeviceTitle::of(index, d), *first, channels, DeviceTitle::shown(index, d)});
    }
    return slow;
}

std::vector<NetworkMatch::SameSwitchPair> NetworkMatch::sameSwitchPairs(const PresetIndex& index) const {
    std::vector<SameSwitchPair> pairs;
    for (const Device& d : index.devices()) {
        const NetworkInfo* info = record(index, d);
        if (!info) continue;
        std::vector<PortInfo> direct;
        for (const PortInfo& p : info->ports)
            if (p.isEdge()) direct.push_back(p);
        // Needs two or more edge ports, all on one switch: ports on A and A are reported, ports on
        // A, A and B are not.
        if (direct.size() < 2) continue;
        bool oneSwitch = std::all_of(direct.begin(), direct.end(),
                                     [&](const PortInfo& p) { return p.switchName == direct.front().switchName; });
        if (oneSwitch) pairs.push_back(SameSwitchPair{DeviceTitle::of(index, d), std::move(direct), DeviceTitle::shown(index, d)});
    }
    return pairs;
}

// ---- Live drift and summary ----

std::vector<NetworkMatch::UnreliableLabels> NetworkMatch::unreliableLiveLabels(const PresetIndex& index) const {
    std::vector<UnreliableLabels> list;
    for (const Device& d : index.devices()) {
        const NetworkInfo* info = record(index, d);
        if (!info) continue;
        auto entries = static_cast<int64_t>(info->liveTx.size());
        auto channels = static_cast<int64_t>(d.txChannels.size());
        // The exact counterpart of the check in labelDrift, which returns nothing for these
        // devices: with 8 live entries and 4 saved channels, the device is reported here instead
        // of having its labels compared.
        if (entries > 0 && channels < entries)
            list.push_back(UnreliableLabels{DeviceTitle::of(index, d), entries, channels, DeviceTitle::shown(index, d)});
    }
    return list;
}

std::vector<NetworkMatch::LabelDrift> NetworkMatch::labelDrift(const PresetIndex& index) const {
    std::vector<LabelDrift> drift;
    for (const Device& d : index.devices()) {
        std::vector<LabelDrift> own = labelDrift(index, d);
        drift.insert(drift.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    }
    return drift;
}

std::vector<NetworkMatch::LabelDrift> NetworkMatch::labelDrift(const PresetIndex& index, const Device& d) const {
    std::vector<LabelDrift> drift;
    const NetworkInfo* info = record(index, d);
    if (!info || info->liveTx.empty() || d.txChannels.size() < info->liveTx.size()) return drift;
    // With 8 saved and 8 live channels, each live entry's own number is used. With 64 saved and 8
    // live, the number is read from the label instead, and labels that yield none are left out.
    bool sameCount = d.txChannels.size() == info->liveTx.size();
    std::unordered_map<int64_t, std::vector<const std::string*>> filed;
    for (const LiveChannel& live : info->liveTx) {
        if (sameCount) {
            filed[live.number].push_back(&live.label);
        } else if (auto number = NetworkSource::leadingNumber(live.label)) {
            filed[*number].push_back(&live.label);
        }
    }
    for (const TxChannel& tx : d.txChannels) {
        auto labels = filed.find(tx.id);
        if (labels == filed.end() || labels->second.empty()) continue;
        // Several live labels can be filed under one number, and a single exact match is enough to
        // count the channel as unchanged.
        bool equal = std::any_of(labels->second.begin(), labels->second.end(),
                                 [&](const std::string* l) { return *l == tx.label; });
        if (equal) continue;
        // Of several differing labels the longest is reported, measured in visible characters
        // rather than bytes; on a tie the first one stays.
        const std::string* longest = labels->second.front();
        size_t longestLength = utf8::graphemeCount(*longest);
        for (const std::string* l : labels->second) {
            size_t length = utf8::graphemeCount(*l);
            if (length > longestLength) {
                longest = l;
                longestLength = length;
            }
        }
        drift.push_back(LabelDrift{DeviceTitle::of(index, d), tx.id, tx.label, *longest, DeviceTitle::shown(index, d)});
    }
    return drift;
}

std::vector<NetworkMatch::SettingDrift> NetworkMatch::settingsDrift(const PresetIndex& index) const {
    std::vector<SettingDrift> drift;
    for (const Device& d : index.devices()) {
        const NetworkInfo* info = record(index, d);
        if (!info) continue;
        auto check = [&](const char* field, int64_t live, const std::string& saved, std::string (*format)(std::string_view)) {
            // A live value of zero or less, or an empty saved one, counts as unknown and not as
            // drift. The comparison is between numbers, and both sides then go through the same
            // formatter so that they read alike.
            if (live <= 0 || saved.empty()) return;
            auto savedNumber = numbers::parseInt(saved);
            if (!savedNumber || *savedNumber == live) return;
            drift.push_back(SettingDrift{DeviceTitle::of(index, d), field, format(saved), format(std::to_string(live)),
                                           DeviceTitle::shown(index, d)});
        };
        check("Sample rate", info->liveSampleRate, d.sampleRate, Fmt::sampleRate);
        check("Latency", info->liveLatencyUs, d.unicastLatency, Fmt::latency);
        check("Encoding", info->liveBits, d.encoding, Fmt::encoding);
    }
    return drift;
}

std::string NetworkMatch::summary() const {
    TextSet switches;
    // Counts distinct switches by first port only, so a device connected to two switches adds just
    // one.
    for (const auto& info : records)
        if (info && !info->ports.empty()) switches.insert(info->ports.front().switchName);
    return "Portolan system " + (source ? text::shownFileName(source->systemName) : std::string()) + " \u00B7 " + std::to_string(matched()) +
           " of " + std::to_string(matched() + unmatched.size()) + " devices placed \u00B7 " + std::to_string(switches.size()) +
           " switches";
}

}  // namespace rigmere
