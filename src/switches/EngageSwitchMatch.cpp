/*
 * Works out which configuration each drawn switch stands for. The constructor does all the work:
 * it groups configurations, drawn switches and cable ends by name, then calls match once for each
 * name that a configuration holds. match pairs by serial number first and hands out what is left
 * in the order preferred returns, which ranks configurations by the count from agreeing. The
 * results land in partnerOfDrawn_ and configOfName_, which the lookups then only read.
 */
#include "switches/EngageSwitchMatch.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "switches/EngageComparison.h"
#include "util/Numbers.h"
#include "util/TwinPairing.h"

namespace rigmere {

EngageSwitchMatch::EngageSwitchMatch(const EngageTopology& topology, const SwitchRig& rig)
    : topology_(topology), rig_(rig), partnerOfDrawn_(topology.switches.size()) {
    const auto& switches = rig.switches();
    TextMap<std::vector<size_t>> configsByName;
    for (size_t i = 0; i < switches.size(); ++i) configsByName[switches[i].name()].push_back(i);
    // Drawn switches whose name no configuration holds are left out here, so their entry in
    // partnerOfDrawn_ stays empty.
    TextMap<std::vector<size_t>> drawnByName;
    for (size_t i = 0; i < topology.switches.size(); ++i)
        if (configsByName.contains(topology.switches[i].name)) drawnByName[topology.switches[i].name].push_back(i);
    // The cables drawn at each name that more than one configuration holds:
    // only there do the cables choose.
    TextMap<std::vector<CableEnd>> endsByName;
    const auto shared = [&](const std::string& name) {
        auto found = configsByName.find(name);
        return found != configsByName.end() && found->second.size() > 1;
    };
    // Each end is stored with the tag of the name at the opposite end, because that is what a
    // port's label is compared with later. Tags are made once per link, not once per cable.
    for (const EngageLink& link : topology.links) {
        const bool atA = shared(link.a), atB = shared(link.b);
        if (!atA && !atB) continue;
        const std::string tagA = SwitchRig::tag(link.a), tagB = SwitchRig::tag(link.b);
        for (const EngageCable& cable : link.cables) {
            if (atA) endsByName[link.a].push_back({cable.a, tagB});
            if (atB) endsByName[link.b].push_back({cable.b, tagA});
        }
    }
    static const std::vector<size_t> noDrawn;
    static const std::vector<CableEnd> noEnds;
    // No drawn switch or configuration belongs to two names, so the order in which this map is
    // walked cannot change the result.
    for (const auto& [name, configs] : configsByName) {
        auto drawn = drawnByName.find(name);
        auto ends = endsByName.find(name);
        match(drawn == drawnByName.end() ? noDrawn : drawn->second, configs,
              ends == endsByName.end() ? noEnds : ends->second, name);
    }
}

std::optional<size_t> EngageSwitchMatch::configOfName(std::string_view name) const {
    auto found = configOfName_.find(name);
    if (found == configOfName_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> EngageSwitchMatch::serialOf(const SwitchConfig& config) {
    if (!config.serial.empty()) return config.serial;
    return EngageComparison::serial(config.fileName);
}

// `configs` must not be empty, which holds because a name enters configsByName only together with
// a configuration. `drawn` may be empty; the name still gets its entry in configOfName_.
void EngageSwitchMatch::match(const std::vector<size_t>& drawn, const std::vector<size_t>& configs,
                              const std::vector<CableEnd>& ends, const std::string& name) {
    // `taken` and the orders below count among `configs`.
    std::vector<bool> taken(configs.size(), false);
    // `d` is a place in the drawing and `k` a position within `configs`; the rig's own index is
    // stored.
    const auto pair = [&](size_t d, size_t k) {
        partnerOfDrawn_[d] = configs[k];
        taken[k] = true;
    };
    if (!drawn.empty()) {
        // Each serial's configurations in rig order, handed out first-not-taken.
        struct Bucket {
            std::vector<size_t> configs;
            size_t next = 0;
        };
        TextMap<Bucket> bySerial;
        for (size_t k = 0; k < configs.size(); ++k)
            if (auto serial = serialOf(rig_.switches()[configs[k]])) bySerial[*serial].configs.push_back(k);
        // Drawn switches that repeat a serial take its configurations in turn. With two
        // configurations and three drawn switches of one serial, the third finds the bucket used
        // up and waits for the pass below.
        for (size_t d : drawn) {
            const std::string& serial = topology_.switches[d].serial;
            if (serial.empty()) continue;
            auto found = bySerial.find(serial);
            if (found == bySerial.end() || found->second.next == found->second.configs.size()) continue;
            pair(d, found->second.configs[found->second.next++]);
        }
    }
    const std::vector<size_t> order = preferred(configs, ends);
    size_t next = 0;
    // `next` only moves forward, past whatever the serial pass took. With order 2, 0, 1 and
    // position 2 already taken, the first unpaired switch gets 0 and the next gets 1.
    for (size_t d : drawn) {
        if (partnerOfDrawn_[d]) continue;
        while (next < order.size() && taken[order[next]]) ++next;
        if (next == order.size()) break;
        pair(d, order[next++]);
    }
    // The first drawn switch can be left without a partner when serials gave every configuration
    // to later ones; the front of the order then answers for the name.
    const std::optional<size_t> first = drawn.empty() ? std::nullopt : partnerOfDrawn_[drawn.front()];
    configOfName_.emplace(name, first ? *first : configs[order.front()]);
}

// Returns positions within `configs`, best first, not places in the rig.
std::vector<size_t> EngageSwitchMatch::preferred(const std::vector<size_t>& configs,
                                                 const std::vector<CableEnd>& ends) const {
    std::vector<size_t> order(configs.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Scoring sets each configuration of a name beside every cable drawn at
    // it; past a few configurations of one name (a hostile file) the rig's
    // order decides alone, so the work stays linear.
    if (configs.size() < 2 || ends.empty() || configs.size() > TwinPairing::mostScored) return order;
    std::vector<size_t> score(configs.size());
    for (size_t k = 0; k < configs.size(); ++k) score[k] = agreeing(rig_.switches()[configs[k]], ends);
    // The sort must be stable so that equal scores keep the rig's order: scores 1, 3, 3 give the
    // order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return score[x] > score[y]; });
    return order;
}

size_t EngageSwitchMatch::agreeing(const SwitchConfig& config, const std::vector<CableEnd>& ends) const {
    // A drawn port number stands for the one physical port whose id ends in
    // it, as the link check turns numbers into ports.
    std::unordered_map<int64_t, const SwitchPort*> byNumber;
    std::unordered_set<int64_t> repeated;
    std::unordered_map<int64_t, const std::string*> lagDescriptions;
    for (const SwitchPort& port : config.ports) {
        if (port.isLAG()) {
            if (auto n = numbers::parseInt(std::string_view(port.id).substr(4))) lagDescriptions.emplace(*n, &port.description);
            continue;
        }
        // When two ports end in the same number, the first stays in the map, but the number is
        // marked as repeated and its cables count for neither port.
        if (auto n = EngageComparison::trailingNumber(port.id))
            if (!byNumber.emplace(*n, &port).second) repeated.insert(*n);
    }
    // What a port is named: its description, else its LAG's name.
    const auto labelOf = [&](const SwitchPort& port) -> const std::string* {
        // A port with neither description nor LAG yields its empty description, which the count
        // below passes over.
        if (!port.description.empty() || !port.lag) return &port.description;
        if (auto name = config.lagNames.find(*port.lag); name != config.lagNames.end()) return &name->second;
        auto described = lagDescriptions.find(*port.lag);
        return described == lagDescriptions.end() ? nullptr : described->second;
    };
    size_t agree = 0;
    // Each cable end counts by itself, so two parallel cables to the same switch can add two.
    for (const CableEnd& end : ends) {
        if (repeated.contains(end.port)) continue;
        auto port = byNumber.find(end.port);
        if (port == byNumber.end()) continue;
        const std::string* label = labelOf(*port->second);
        if (label && !label->empty() && SwitchRig::tag(*label) == end.otherTag) ++agree;
    }
    return agree;
}

}  // namespace rigmere
