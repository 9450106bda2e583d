// Links between switches, found from the addresses each switch port learned
// and the switches' own MAC addresses (only a system report gives both).
#include <algorithm>
#include <map>

#include "network/NetworkModel.h"
#include "network/NetworkText.h"
#include "util/Numbers.h"

namespace rigmere {

namespace {

constexpr char kUnitSeparator = '\x1F';

// The separator keeps pairs apart that would otherwise run together: "ab" with "c" and "a" with
// "bc" give different keys as long as the parts do not contain it.
std::string joinKey(std::string_view a, std::string_view b) {
    std::string key;
    key.reserve(a.size() + b.size() + 1);
    key.append(a);
    key.push_back(kUnitSeparator);
    key.append(b);
    return key;
}

// The tables `nearest` reads, built once per uplinks() call.
class LinkFinder {
public:
    // The finder keeps a reference to the source and pointers to its port records, so the source
    // must outlive it and stay unchanged meanwhile.
    explicit LinkFinder(const NetworkSource& source) : source_(source) {
        // Ascending names decide which switch keeps a MAC two switches share.
        std::map<std::string, std::string> ordered(source.switchMACs.begin(), source.switchMACs.end());
        for (const auto& [name, mac] : ordered) switchByMAC_.try_emplace(mac, name);
        // Per switch and switch MAC: the record that learned that MAC with the
        // fewest addresses, the earlier record on a tie.
        for (const auto& [name, records] : source.switchPorts) {
            for (const SwitchPortRecord& r : records) {
                for (const std::string& a : r.addresses) {
                    if (!switchByMAC_.contains(a)) continue;
                    auto [it, fresh] = towards_.try_emplace(joinKey(name, a), &r);
                    // The strict comparison is what keeps the earlier record on a tie: after a
                    // record with 3 addresses, another with 3 changes nothing, but one with 2
                    // replaces it.
                    if (!fresh && r.addresses.size() < it->second->addresses.size()) it->second = &r;
                }
            }
        }
    }

    // farPort is null when the far switch is known but none of its ports learned this switch's
    // MAC.
    struct Answer {
        std::string farSwitch;
        const SwitchPortRecord* farPort = nullptr;
    };

    // Which switch the port `record` of switch `name` faces, and that switch's port back.
    std::optional<Answer> nearest(const std::string& name, const SwitchPortRecord& record) const {
        // Without its own MAC there is nothing to look for in the other switches' port tables.
        auto ownMAC = source_.switchMACs.find(name);
        if (ownMAC == source_.switchMACs.end()) return std::nullopt;
        std::vector<std::string> candidates;
        TextSet seen;
        for (const std::string& a : record.addresses) {
            auto sw = switchByMAC_.find(a);
            if (sw == switchByMAC_.end() || sw->second == name) continue;
            // Each switch is listed once, since the size of this list later tells a sole candidate
            // from several.
            if (seen.insert(sw->second).second) candidates.push_back(sw->second);
        }
        if (candidates.empty()) return std::nullopt;

        const SwitchPortRecord* best = nullptr;
        const std::string* bestSwitch = nullptr;
        bool tied = false;
        // In a chain A–B–C, A's port sees both B and C. B's port back may have learned just A,
        // while C's has learned A and B, so the count of 1 beats 2 and B is the neighbour.
        for (const std::string& candidate : candidates) {
            auto port = towards_.find(joinKey(candidate, ownMAC->second));
            if (port == towards_.end()) continue;
            size_t count = port->second->addresses.size();
            if (!best || count < best->addresses.size()) {
                best = port->second;
                bestSwitch = &candidate;
                // A smaller count cancels an earlier tie: 5, 5, 2 has a clear winner, while 5, 2,
                // 2 has none.
                tied = false;
            } else if (count == best->addresses.size()) {
                tied = true;
            }
        }
        if (best) {
            if (tied) return std::nullopt;
            return Answer{*bestSwitch, best};
        }
        // No candidate has a port back. A single one can still be named without its port, but
        // several cannot be told apart.
        if (candidates.size() == 1) return Answer{candidates.front(), nullptr};
        return std::nullopt;
    }

private:
    const NetworkSource& source_;
    TextMap<std::string> switchByMAC_;
    TextMap<const SwitchPortRecord*> towards_;
};

}  // namespace

// Finds the first record with this port number, or null when the switch or port is unknown. The
// pointer refers into switchPorts and lasts no longer than that record.
const SwitchPortRecord* NetworkSource::portRecord(const PortInfo& port) const {
    auto records = switchPorts.find(port.switchName);
    if (records == switchPorts.end()) return nullptr;
    for (const SwitchPortRecord& r : records->second)
        if (r.port == port.port) return &r;
    return nullptr;
}

std::vector<NetworkSource::Uplink> NetworkSource::uplinks() const {
    LinkFinder finder(*this);
    // Going by name fixes which end becomes `a`: a link found from both ends is reported from the
    // switch whose name sorts first.
    std::map<std::string, const std::vector<SwitchPortRecord>*> ordered;
    for (const auto& [name, records] : switchPorts)
        if (!records.empty()) ordered.emplace(name, &records);

    std::vector<Uplink> links;
    TextSet seen;
    for (const auto& [a, records] : ordered) {
        for (const SwitchPortRecord& r : *records) {
            auto answer = finder.nearest(a, r);
            if (!answer) continue;
            const SwitchPortRecord* p = answer->farPort;
            if (p) {
                auto back = finder.nearest(answer->farSwitch, *p);
                // Both ends must agree. If port 1 of A points to port 2 of B, then port 2 of B
                // must lead back to port 1 of A, or the link is dropped. With no far port there is
                // nothing to check.
                if (!back || back->farSwitch != a || !back->farPort || back->farPort->port != r.port) continue;
            }
            std::string near = joinKey(a, std::to_string(r.port));
            std::string far = joinKey(answer->farSwitch, std::to_string(p ? p->port : 0));
            // Ordering the two ends gives one key for both directions, so A/1 to B/2 and B/2 to
            // A/1 count as the same link. An unknown far port enters the key as 0.
            if (far < near) std::swap(near, far);
            if (!seen.insert(joinKey(near, far)).second) continue;
            links.push_back(Uplink{a, r.port, r.name, answer->farSwitch, p ? p->port : 0, p ? p->name : std::string(),
                                   p ? std::max(r.speedMb, p->speedMb) : r.speedMb, r.vlan});
        }
    }
    std::stable_sort(links.begin(), links.end(), [](const Uplink& x, const Uplink& y) {
        if (x.a != y.a) return x.a < y.a;
        return x.aPort < y.aPort;
    });
    return links;
}

// Lists ports that are up at 10000 Mb or more but learned no address. Such a port gives `nearest`
// no candidate and never enters its tables, so uplinks() cannot place it.
std::vector<SwitchPortRecord> NetworkSource::unresolvedUplinkPorts(std::string_view switchName) const {
    std::vector<SwitchPortRecord> open;
    auto records = switchPorts.find(switchName);
    if (records == switchPorts.end()) return open;
    for (const SwitchPortRecord& r : records->second)
        if (r.isUp && r.speedMb >= 10000 && r.addresses.empty()) open.push_back(r);
    return open;
}

int64_t NetworkSource::otherMACs(std::string_view switchName, const TextSet& excluding) const {
    auto records = switchPorts.find(switchName);
    if (records == switchPorts.end()) return 0;
    TextSet switchAddresses;
    for (const auto& [name, mac] : switchMACs) switchAddresses.insert(mac);
    TextSet others;
    for (const SwitchPortRecord& r : records->second) {
        // A port with 5 or more addresses is left out entirely, not cut to its first 4.
        if (r.addresses.empty() || r.addresses.size() > 4) continue;
        for (const std::string& a : r.addresses)
            if (!excluding.contains(a) && !switchAddresses.contains(a)) others.insert(a);
    }
    // The set counts an address once even when several ports learned it.
    return static_cast<int64_t>(others.size());
}

std::optional<int64_t> NetworkSource::leadingNumber(std::string_view text) {
    // The boundary must follow the digits directly: "12 Stage" gives 12, while "12a" and "1234"
    // give nothing, because no run of one to three digits there ends at a word boundary.
    static const Regex pattern("^([0-9]{1,3})(?:\\b|$)");
    auto m = pattern.find(text);
    if (!m || !m->groups[1].matched || m->groups[1].begin == m->groups[1].end) return std::nullopt;
    return numbers::parseInt(m->groups[1].in(text));
}

}  // namespace rigmere
