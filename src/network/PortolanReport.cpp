// Reads a Portolan system report: switches with every port row, the devices
// the monitor saw, and the Dante devices it observed live. Never fails: a
// missing or ill-typed value takes its reading's empty value.
#include <algorithm>
#include <cmath>
#include <map>

#include "network/NetworkText.h"
#include "network/PortolanReaders.h"
#include "util/Numbers.h"
#include "util/Text.h"

namespace rigmere::Portolan {

namespace {

using nlohmann::json;

// Returns a shared null for a missing key or a non-object, so callers can go straight to their
// type check without an exception. Otherwise the reference points into `object` and lives no
// longer than it does.
const json& member(const json& object, const char* key) {
    static const json absent;
    if (!object.is_object()) return absent;
    auto it = object.find(key);
    return it == object.end() ? absent : *it;
}

// A plain cast would turn values above INT64_MAX negative.
int64_t saturated(uint64_t value) { return value > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(value); }

std::optional<int64_t> whole(const json& value) {
    // Must come first: in nlohmann::json is_number_integer is true for unsigned numbers as well,
    // and reading a large one as int64_t would bypass the saturation.
    if (value.is_number_unsigned()) return saturated(value.get<uint64_t>());
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        // A float counts when it has no fraction: 4.0 gives 4, 4.5 gives none, and 1e30 saturates.
        if (std::isfinite(d) && std::trunc(d) == d) return NetworkText::truncated(d);
    }
    return std::nullopt;
}

// Numbers are accepted as text, so a VLAN may be given as 12, 12.0 or "12" and reads the same.
// Booleans, null, arrays and objects give the empty text.
std::string str(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) {
        if (auto w = whole(value)) return std::to_string(*w);
        return numbers::shortest(value.get<double>());
    }
    return {};
}

std::string str(const json& object, const char* key) { return str(member(object, key)); }
// 0 stands for a missing value, a fraction and a number written as text alike.
int64_t wholeNumber(const json& object, const char* key) { return whole(member(object, key)).value_or(0); }
// Only a JSON true counts; 1 or "true" gives false.
bool flag(const json& object, const char* key) {
    const json& value = member(object, key);
    return value.is_boolean() && value.get<bool>();
}

// All or nothing: one element that is not an object makes the whole list read as empty. The result
// refers to the array inside the report, which is what allows DanteGroup to keep pointers to its
// entries.
const std::vector<json>& objects(const json& object, const char* key) {
    static const std::vector<json> none;
    const json& value = member(object, key);
    if (!value.is_array()) return none;
    for (const json& element : value)
        if (!element.is_object()) return none;
    return value.get_ref<const json::array_t&>();
}

// The same all-or-nothing rule for strings: ["L", 2] gives an empty list, not ["L"].
std::vector<std::string> texts(const json& object, const char* key) {
    const json& value = member(object, key);
    if (!value.is_array()) return {};
    std::vector<std::string> result;
    result.reserve(value.size());
    for (const json& element : value) {
        if (!element.is_string()) return {};
        result.push_back(element.get<std::string>());
    }
    return result;
}

std::optional<Instant> date(const json& object, const char* key) {
    const json& value = member(object, key);
    if (!value.is_string()) return std::nullopt;
    return NetworkText::internetDate(value.get_ref<const std::string&>());
}

std::string lower(const std::string& s) { return text::lower(s); }

// Entries for one Dante device. `rows` points into the parsed report, which must outlive the
// group; labels, channels and latency are taken from the first row, ports and remark from all of
// them.
struct DanteGroup {
    std::vector<const json*> rows;
    std::vector<PortInfo> ports;
    std::string remark;
    std::vector<std::string> labels;
    std::vector<LiveChannel> live;
    int64_t latencyUs = 0;
};

// Fills the caller's source in place, step by step, with later steps reading what earlier ones
// stored there. Both the source and the report are held by reference and must outlive the reader.
class ReportReader {
public:
    ReportReader(NetworkSource& source, const json& top) : source_(source), top_(top) {}

    void read(const std::string& schema) {
        source_.schema = schema;
        const json& system = member(top_, "system");
        // A missing, empty or ill-typed name leaves the systemName already in the source.
        if (system.is_string() && !system.get_ref<const std::string&>().empty()) source_.systemName = system.get<std::string>();
        source_.createdAt = date(top_, "savedAt");
        // The order is fixed. Switch addresses are needed for every port, switch MACs decide which
        // ports may place addresses, placed ports back up the device and Dante rows, and sharing
        // needs the finished Dante records.
        readSwitches();
        findSwitchMACs();
        placeLearnedAddresses();
        readDevices();
        readDanteGroups();
        shareDantePorts();
    }

private:
    std::string ipOf(std::string_view switchName) const {
        auto found = switchAddress_.find(NetworkText::nameKey(switchName));
        return found == switchAddress_.end() ? std::string() : found->second;
    }

    // The returned function holds `this`, so it must not be used after the reader is gone.
    NetworkText::IpOf ipOfFunction() const {
        return [this](std::string_view s) { return ipOf(s); };
    }

    void readSwitches() {
        static const Regex modelWord("\\b((?:M4|GS|XS|MS)[0-9]{3}[A-Za-z0-9+-]*)");
        static const Regex trailingDigits("([0-9]+)$");
        for (const json& entry : objects(top_, "switches")) {
            std::string name = str(entry, "sysName");
            std::string host = str(entry, "host");
            if (name.empty() && host.empty()) continue;
            std::string descr = str(entry, "sysDescr");
            std::string model = descr;
            // The first word that fits the pattern becomes the model; otherwise the whole
            // description stays as the model.
            if (auto m = modelWord.find(descr)) model = std::string(m->groups[1].in(descr));
            // The name falls back to the host before the id is chosen, so name and id are both
            // filled from here on.
            if (name.empty()) name = host;
            std::string id = host.empty() ? name : host;
            std::string vendor = descr.starts_with("NETGEAR") ? "NETGEAR" : "";
            source_.switches.push_back(SwitchInfo{id, name, host, model, vendor});
            // The host may be empty, in which case ipOf gives the same answer as for an unknown
            // switch.
            switchAddress_[NetworkText::nameKey(name)] = host;

            std::vector<SwitchPortRecord> records;
            for (const json& row : objects(entry, "ports")) {
                std::string pname = str(row, "name");
                if (pname.empty()) pname = str(row, "label");
                // The port number is the run of digits at the end: "1/0/7" gives 7 and "port 12"
                // gives 12. A name that ends otherwise drops the row.
                auto m = trailingDigits.find(pname);
                if (!m) continue;
                auto port = numbers::parseInt(m->groups[1].in(pname));
                if (!port) continue;
                std::vector<std::string> addresses = texts(row, "addresses");
                // Lower case is what makes these comparable with the switch MACs and the device
                // MACs.
                for (std::string& a : addresses) a = lower(a);
                records.push_back(SwitchPortRecord{name, pname, *port, wholeNumber(row, "speedMb"), str(row, "vlan"),
                                                   flag(row, "isUp"), std::move(addresses), wholeNumber(row, "inErrors"),
                                                   wholeNumber(row, "outErrors")});
            }
            // If two entries have the same name, the later one's ports replace the earlier ones.
            source_.switchPorts[name] = std::move(records);
        }
        // Sorted before findSwitchMACs runs, because that step keeps pointers to the elements of
        // this vector.
        sortInSwitchOrder(source_.switches);
    }

    // The first device entry that matches a switch, by address or by host
    // name, gives the switch its MAC address.
    void findSwitchMACs() {
        TextMap<const SwitchInfo*> byIP, byNameKey;
        for (const SwitchInfo& s : source_.switches) {
            // Switches without an address are left out, so a device entry with no IP cannot match
            // one of them. On duplicates the first switch in sorted order is kept.
            if (!s.ip.empty()) byIP.try_emplace(s.ip, &s);
            byNameKey.try_emplace(NetworkText::nameKey(s.name), &s);
        }
        for (const json& entry : objects(top_, "devices")) {
            std::string mac = lower(str(entry, "mac"));
            if (mac.empty()) continue;
            const SwitchInfo* found = nullptr;
            // The IP decides first; the host name is tried only when the IP finds no switch.
            if (auto it = byIP.find(str(entry, "ip")); it != byIP.end()) found = it->second;
            std::string hostname = str(entry, "hostname");
            if (!found && !hostname.empty()) {
                if (auto it = byNameKey.find(NetworkText::nameKey(hostname)); it != byNameKey.end()) found = it->second;
            }
            if (found) source_.switchMACs.try_emplace(found->name, mac);
        }
    }

    // Each address learned on a quiet port (under five addresses, no switch
    // among them) is placed on the port that learned the fewest; switches are
    // visited by ascending name so equal counts resolve the same way every time.
    void placeLearnedAddresses() {
        TextSet switchMACs;
        for (const auto& [name, mac] : source_.switchMACs) switchMACs.insert(mac);
        // Pointers into switchPorts, which must not change while this map is in use.
        std::map<std::string, const std::vector<SwitchPortRecord>*> ordered;
        TextMap<size_t> firstRecordCount;  // switch name, U+001F, port → that record's address count
        for (const auto& [name, records] : source_.switchPorts) {
            ordered.emplace(name, &records);
            // Different port names can end in the same number: "1/0/7" and "2/0/7" both give 7.
            // The first such record supplies the count used for comparison below.
            for (const SwitchPortRecord& r : records)
                firstRecordCount.try_emplace(name + '\x1F' + std::to_string(r.port), r.addresses.size());
        }
        for (const auto& [name, records] : ordered) {
            std::string ip = ipOf(name);
            for (const SwitchPortRecord& r : *records) {
                // The count is of addresses as listed, repeats included.
                if (r.addresses.size() >= 5) continue;
                // One switch address rules out the whole port, including the other addresses
                // learned on it.
                if (std::any_of(r.addresses.begin(), r.addresses.end(), [&](const std::string& a) { return switchMACs.contains(a); }))
                    continue;
                for (const std::string& a : r.addresses) {
                    PortInfo placed{name, ip, r.port, r.speedMb, r.vlan, false, false, ""};
                    auto held = source_.portByMAC.find(a);
                    if (held == source_.portByMAC.end()) {
                        source_.portByMAC.emplace(a, std::move(placed));
                        continue;
                    }
                    auto count = firstRecordCount.find(held->second.switchName + '\x1F' + std::to_string(held->second.port));
                    // Strictly fewer is needed to take an address over: 2 here against 3 on the
                    // holder moves it, 2 against 2 leaves it with the switch visited first.
                    if (count != firstRecordCount.end() && r.addresses.size() < count->second) held->second = std::move(placed);
                }
            }
        }
    }

    void readDevices() {
        for (const json& entry : objects(top_, "devices")) {
            std::string mac = lower(str(entry, "mac"));
            if (mac.empty()) continue;
            auto cell = NetworkText::parsePortCell(str(entry, "switchPort"), str(entry, "linkSpeed"), str(entry, "vlan"),
                                                   ipOfFunction());
            // A port stated in the entry goes before one derived from learned addresses. The
            // remark from the cell is kept either way.
            if (!cell.port) {
                if (auto held = source_.portByMAC.find(mac); held != source_.portByMAC.end()) cell.port = held->second;
            }
            std::string name = str(entry, "name");
            std::string hostName = str(entry, "hostname");
            std::string group = str(entry, "group");
            // Either sign is enough: the word in the kind, in any case, or a group named exactly
            // "Dante".
            bool dante = text::upper(str(entry, "kind")).find("DANTE") != std::string::npos || group == "Dante";

            NetworkInfo info;
            info.mac = mac;
            info.ip = str(entry, "ip");
            // The host name falls back to the display name, while customName keeps the display
            // name as given, even if empty.
            info.hostname = hostName.empty() ? name : hostName;
            info.customName = name;
            info.group = group;
            info.vendor = str(entry, "modelReadable");
            if (info.vendor.empty()) info.vendor = str(entry, "vendor");
            info.firstSeen = date(entry, "firstSeen");
            info.lastSeen = date(entry, "lastSeen");
            if (dante) info.danteName = name;
            if (cell.port) info.ports = {*cell.port};
            info.net = str(entry, "net");
            info.state = str(entry, "state");
            info.locatedNote = cell.remark;

            // The record is copied under host name and display name, and a later entry with the
            // same key replaces an earlier one. The move into byMAC comes last because it empties
            // `info`.
            if (!hostName.empty()) source_.byHostname[lower(hostName)] = info;
            if (!name.empty()) {
                source_.byHostname[lower(name)] = info;
                if (dante) source_.byDanteName[lower(name)] = info;
            }
            source_.byMAC[mac] = std::move(info);
        }
    }

    void apply(NetworkInfo& record, const DanteGroup& group) const {
        // Values come from the first row. Groups are created together with their first row, so
        // front() is valid.
        const json& first = *group.rows.front();
        // An empty port list does not wipe the ports the device already has, and an existing note
        // is kept.
        if (!group.ports.empty()) record.ports = group.ports;
        if (record.locatedNote.empty()) record.locatedNote = group.remark;
        record.danteName = str(first, "name");
        record.danteVersion = str(first, "version");
        record.maker = str(first, "maker");
        record.model = str(first, "modelReadable");
        if (record.model.empty()) record.model = str(first, "model");
        const json& rate = member(first, "sampleRate");
        // The rate may be a number or text such as "48000"; what does not read either way gives 0.
        if (auto w = whole(rate)) record.liveSampleRate = *w;
        else record.liveSampleRate = numbers::parseInt(str(rate)).value_or(0);
        record.liveBits = wholeNumber(first, "encoding");
        record.liveLatencyUs = group.latencyUs;
        // The channel count is the number of labels, so a missing or ill-typed channel list gives
        // 0.
        record.liveChannels = static_cast<int64_t>(group.labels.size());
        // Channels already on the record stay, unlike the fields above, which are overwritten.
        if (record.liveTx.empty()) record.liveTx = group.live;
    }

    // The host map holds copies, so a changed record has to be stored again under both of its
    // names.
    void storeByHost(const NetworkInfo& record) {
        if (!record.hostname.empty()) source_.byHostname[lower(record.hostname)] = record;
        if (!record.customName.empty()) source_.byHostname[lower(record.customName)] = record;
    }

    void readDanteGroups() {
        // Keeps the order in which groups first appear in the report, independent of how TextMap
        // iterates.
        std::vector<std::string> order;
        TextMap<DanteGroup> groups;
        for (const json& entry : objects(top_, "dante")) {
            std::string key = lower(str(entry, "deviceId"));
            // Entries without a device id are grouped by name. The prefix marks such keys so that
            // they are kept out of byDeviceId below.
            if (key.empty()) key = "name:" + lower(str(entry, "name"));
            auto [it, fresh] = groups.try_emplace(key);
            if (fresh) order.push_back(key);
            it->second.rows.push_back(&entry);
        }
        for (const std::string& key : order) {
            DanteGroup& group = groups[key];
            const json& first = *group.rows.front();
            std::vector<PortInfo> found;
            for (const json* row : group.rows) {
                auto cell = NetworkText::parsePortCell(str(*row, "switchPort"), str(*row, "linkSpeed"), str(*row, "vlan"),
                                                       ipOfFunction());
                // A row adds at most one port: the one in its cell or, failing that, the one
                // learned for its MAC.
                if (cell.port) found.push_back(*cell.port);
                else if (auto held = source_.portByMAC.find(lower(str(*row, "mac"))); held != source_.portByMAC.end())
                    found.push_back(held->second);
                // With several remarks the last row's remains.
                if (!cell.remark.empty()) group.remark = cell.remark;
            }
            group.ports = distinctInPortOrder(found);
            group.labels = texts(first, "channels");
            group.live.reserve(group.labels.size());
            // Channels are numbered from 1 in label order: "L", "R" become 1 and 2.
            for (size_t i = 0; i < group.labels.size(); ++i)
                group.live.push_back(LiveChannel{static_cast<int64_t>(i + 1), group.labels[i]});
            std::string latency = lower(str(first, "latency"));
            // "1 ms" gives 1000 and "250 us" gives 250; an unreadable text leaves 0.
            if (auto x = NetworkText::digitsAndPoints(latency))
                group.latencyUs = NetworkText::saturatingTimes(*x, latency.find("ms") != std::string::npos ? 1000 : 1);

            std::optional<NetworkInfo> device;
            for (const json* row : group.rows) {
                std::string mac = lower(str(*row, "mac"));
                // A row without a MAC finds nothing here, because records with an empty MAC are
                // not stored in byMAC.
                auto held = source_.byMAC.find(mac);
                if (held == source_.byMAC.end()) continue;
                apply(held->second, group);
                storeByHost(held->second);
                // A copy taken after apply, so the Dante maps below receive the updated record of
                // the first matching row.
                if (!device) device = held->second;
            }
            // No row belongs to a known device, so a record is made from the first one. The
            // report's saved time stands in for the time last seen.
            if (!device) {
                NetworkInfo made;
                made.mac = lower(str(first, "mac"));
                made.ip = str(first, "ip");
                made.hostname = str(first, "name");
                made.customName = made.hostname;
                made.group = "Dante";
                made.vendor = str(first, "maker");
                made.lastSeen = source_.createdAt;
                made.danteName = made.hostname;
                made.danteVersion = str(first, "version");
                made.liveTx = group.live;
                made.ports = group.ports;
                apply(made, group);
                // Without this test, all devices that lack a MAC would share one empty key.
                if (!made.mac.empty()) source_.byMAC[made.mac] = made;
                device = std::move(made);
            }
            // Groups with the same name share this entry, and the last one processed remains.
            source_.byDanteName[lower(str(first, "name"))] = *device;
            if (!key.starts_with("name:")) source_.byDeviceId[key] = *device;
        }
    }

    // All records of one Dante device carry the ports of the device id's
    // record; device ids are taken in ascending order.
    void shareDantePorts() {
        // Names are compared in lower case, and one name may cover several MACs.
        TextMap<std::vector<std::string>> macsByDante;
        for (const auto& [mac, info] : source_.byMAC)
            if (!info.danteName.empty()) macsByDante[lower(info.danteName)].push_back(mac);
        // Sorting makes the outcome repeatable: if two ids share a Dante name, the higher id is
        // applied last and its ports stand.
        std::map<std::string, const NetworkInfo*> ordered;
        for (const auto& [id, info] : source_.byDeviceId) ordered.emplace(id, &info);
        for (const auto& [id, device] : ordered) {
            if (device->danteName.empty()) continue;
            auto macs = macsByDante.find(lower(device->danteName));
            if (macs == macsByDante.end()) continue;
            for (const std::string& mac : macs->second) source_.byMAC[mac].ports = device->ports;
        }
    }

    NetworkSource& source_;
    const json& top_;
    // Name key to host, filled by readSwitches and read through ipOf.
    TextMap<std::string> switchAddress_;
};

}  // namespace

// The reader lives for this call alone; the results are already in `source` when it returns.
void parseJSONReport(NetworkSource& source, const nlohmann::json& top, const std::string& schema) {
    ReportReader(source, top).read(schema);
}

}  // namespace rigmere::Portolan
