/*
 * Compares the switches of a rig with one another and words what it finds as checks. Each block
 * gathers one subject across the switches and adds a finding where values disagree, a setting is
 * missing or a risk stands out. The findings come out in block order: spanning tree, VLAN names
 * and IGMP, links, firmware, addresses, then QoS. The names list built at the start runs parallel
 * to switches_, and lookups by index and by pointer both depend on that. Text from the files
 * passes through sh before it enters a sentence.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "switches/SwitchRig.h"
#include "switches/SwitchTitles.h"
#include "switches/SwitchWords.h"
#include "util/Text.h"
#include "util/WorkProgress.h"

namespace rigmere {

namespace {

using Kind = SwitchRig::Check::Kind;

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    return text::join(parts, separator);
}

// Leading spaces produce empty pieces, which are skipped, and blank text gives nullopt. Used on
// address fields, it cuts off whatever follows the address, such as a mask.
std::optional<std::string> firstWord(std::string_view text) {
    for (auto piece : text::split(text, ' '))
        if (!piece.empty()) return std::string(piece);
    return std::nullopt;
}

// Groups keyed by exact text, in code-point order, each keeping the names
// in visiting order; "value on A, B; other on C".
std::string groupedEntries(const std::map<std::string, std::vector<std::string>>& groups,
                           const std::function<std::string(std::string_view)>& sh, std::string_view emptyWord = {}) {
    // An empty value would leave nothing in front of " on ", so a caller can pass a word to stand
    // there. The names are expected ready to show and do not go through sh here.
    std::vector<std::string> entries;
    for (const auto& [value, names] : groups)
        entries.push_back((value.empty() && !emptyWord.empty() ? std::string(emptyWord) : sh(value)) + " on " +
                          joined(names, ", "));
    return joined(entries, "; ");
}

}  // namespace

std::vector<SwitchRig::Check> SwitchRig::checks(const std::function<std::string(std::string_view)>& shown) const {
    // Calling an empty std::function throws, so without one the file's own bytes are used.
    const auto sh = [&shown](std::string_view fileText) { return shown ? shown(fileText) : std::string(fileText); };
    std::vector<Check> out;
    // Each switch as the rig titles it: host names repeat, and a finding
    // about one of two switches of a name says which it is about.
    const SwitchTitles titles(*this);
    std::vector<std::string> names;
    names.reserve(switches_.size());
    for (const auto& s : switches_) names.push_back(titles.of(s, sh));
    // Finds the index by pointer distance, so the pointer must point into switches_ itself; one to
    // a copy would give a meaningless index.
    auto nameOf = [&](const SwitchConfig* s) { return names[static_cast<size_t>(s - switches_.data())]; };
    // Takes the switch's place rather than its name, because two switches may share a host name.
    auto atPort = [&](size_t at, std::string_view port) {
        return SwitchTitles::withPort(names[at], sh(port), titles.tells(switches_[at]));
    };

    // Spanning-tree root.
    {
        // Only switches that set a priority take part; an unset one is not replaced by a default.
        std::optional<int64_t> lowest;
        for (const auto& s : switches_)
            if (auto p = s.stpBridgePriority(); p && (!lowest || *p < *lowest)) lowest = *p;
        if (!lowest) {
            out.push_back({Kind::worth, "Spanning tree",
                           "No switch in these files sets a spanning-tree bridge priority. The root bridge is then "
                           "whichever bridge on the whole network has the lowest address, which can be a switch "
                           "that is not in these files."});
        } else {
            std::vector<std::string> roots;
            // Here lowest holds a value, so a switch without a priority cannot compare equal to
            // it. Priorities 4096, 4096 and 8192 give two roots, and one that is unset gives none.
            for (size_t i = 0; i < switches_.size(); ++i)
                if (switches_[i].stpBridgePriority() == lowest) roots.push_back(names[i]);
            if (roots.size() == 1)
                out.push_back({Kind::notice, "Spanning tree",
                               roots[0] + " sets the lowest bridge priority, " + std::to_string(*lowest) +
                                   ", so it is the root unless another bridge on the network is set lower."});
            else
                out.push_back({Kind::worth, "Spanning tree",
                               joined(roots, " and ") + " share the lowest bridge priority, " +
                                   std::to_string(*lowest) + ": the lower address of the two becomes the root."});
        }
    }

    // Spanning tree switched off.
    for (size_t i = 0; i < switches_.size(); ++i) {
        // Collected per switch, so one with several such ports gets a single finding that lists
        // them.
        std::vector<std::string> off;
        for (const auto& p : switches_[i].ports)
            if (p.stpOff) off.push_back(sh(p.id));
        if (off.empty()) continue;
        out.push_back({Kind::worth, "Spanning tree",
                       names[i] + " has spanning tree switched off on " + joined(off, ", ") + ": a loop through " +
                           (off.size() == 1 ? "that port" : "those ports") + " is not stopped."});
    }

    // Per VLAN. A rig of hundreds of switches carrying every VLAN takes a
    // while here: an export that makes the list stops between switches and
    // between VLANs.
    // One pass files every switch under each of its VLAN ids (its first VLAN
    // of that id), so no switch's VLAN list is searched per id.
    std::map<int64_t, std::vector<std::pair<const SwitchConfig*, const SwitchVLAN*>>> byVLAN;
    for (const auto& s : switches_) {
        WorkProgress::checkCurrent();
        for (const auto& vlan : s.vlans) {
            auto& holders = byVLAN[vlan.id];
            // One switch's VLANs are visited together, so if it already has an entry under this
            // id, that entry is the last one. Checking the back is therefore enough to keep the
            // first VLAN and skip repeats.
            if (holders.empty() || holders.back().first != &s) holders.emplace_back(&s, &vlan);
        }
    }
    // The map is ordered by id, so findings come out in ascending VLAN order.
    for (const auto& [v, holders] : byVLAN) {
        WorkProgress::checkCurrent();
        const std::string vText = std::to_string(v);
        std::vector<const SwitchConfig*> w;
        std::unordered_map<const SwitchConfig*, const SwitchVLAN*> vlanOf;
        for (const auto& [s, vlan] : holders) {
            w.push_back(s);
            vlanOf.emplace(s, vlan);
        }
        // at() finds an entry for each switch in w, because w and vlanOf were filled from the same
        // holders.
        auto theVLAN = [&](const SwitchConfig* s) { return vlanOf.at(s); };

        // Unnamed VLANs do not count as a name of their own but still appear in the list. "CORE"
        // on one switch and no name on another is no finding; "CORE", "VOICE" and no name are
        // reported as 2 names with three entries.
        std::set<std::string> distinct;
        std::map<std::string, std::vector<std::string>> byName;
        for (const SwitchConfig* s : w) {
            const std::string& name = theVLAN(s)->name;
            if (!name.empty()) distinct.insert(name);
            byName[name].push_back(nameOf(s));
        }
        if (distinct.size() >= 2) {
            // Copied out of the map, which cannot be reordered, so that the most widely used name
            // comes first.
            std::vector<std::pair<std::string, std::vector<std::string>>> groups(byName.begin(), byName.end());
            // byName is already in text order; a stable sort by size keeps it among equals.
            std::stable_sort(groups.begin(), groups.end(),
                             [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
            std::vector<std::string> entries;
            // Up to three switches are listed by title and larger groups as a count, which keeps
            // the sentence readable on a big rig.
            for (const auto& [name, members] : groups)
                entries.push_back("\"" + sh(name) + "\" on " +
                                  (members.size() < 4 ? joined(members, ", ")
                                                      : std::to_string(members.size()) + " switches"));
            out.push_back({Kind::differs, "VLANs",
                           "VLAN " + vText + " has " + std::to_string(distinct.size()) + " names: " +
                               joined(entries, "; ") + "."});
        }

        // Smart switches are left out of both sides, so the counts speak only of the others. With
        // three of those holding the VLAN and one with IGMP-Plus on, the text reads 1 of the 3.
        std::vector<const SwitchConfig*> full, plus;
        std::vector<std::string> offNames;
        for (const SwitchConfig* s : w) {
            if (s->smart) continue;
            full.push_back(s);
            if (theVLAN(s)->igmpPlus)
                plus.push_back(s);
            else
                offNames.push_back(nameOf(s));
        }
        // Ends the work on this VLAN. The mismatch, smart-switch and querier findings below all
        // presuppose at least one switch with IGMP-Plus on.
        if (plus.empty()) continue;
        if (plus.size() != full.size())
            out.push_back({Kind::differs, "IGMP",
                           "IGMP-Plus is on for VLAN " + vText + " on " + std::to_string(plus.size()) + " of the " +
                               std::to_string(full.size()) + " switches that have it; it is off on " +
                               joined(offNames, ", ") + "."});

        // Defining the VLAN is not enough for this finding: one of the switch's carriers() must
        // have it untagged or tagged. A smart switch with any igmpLines at all is passed over.
        for (const SwitchConfig* s : w) {
            if (!s->smart || !s->igmpLines.empty()) continue;
            bool carries = false;
            for (const SwitchPort* c : s->carriers()) {
                auto m = s->membership(*c);
                if (std::find(m.untagged.begin(), m.untagged.end(), v) != m.untagged.end() ||
                    std::find(m.tagged.begin(), m.tagged.end(), v) != m.tagged.end()) {
                    carries = true;
                    break;
                }
            }
            if (!carries) continue;
            out.push_back({Kind::worth, "IGMP",
                           nameOf(s) + ", a smart switch (" + sh(s->model) + "), carries VLAN " + vText +
                               ", which has IGMP-Plus on " +
                               (plus.size() == 1 ? nameOf(plus[0]) : std::to_string(plus.size()) + " other switches") +
                               "; its file sets no IGMP snooping."});
        }

        // One querier setting of any of the three kinds, on any switch holding the VLAN, smart
        // ones included, is enough to hold this finding back.
        bool anyQuerier = std::any_of(w.begin(), w.end(), [&](const SwitchConfig* s) {
            const SwitchVLAN* vlan = theVLAN(s);
            return vlan->querier || !vlan->querierAddress.empty() || vlan->querierElection.has_value();
        });
        if (!anyQuerier)
            out.push_back({Kind::worth, "IGMP",
                           "IGMP-Plus is on for VLAN " + vText +
                               " and no switch in these files has any querier setting for it. Whether a querier "
                               "answers on it is not in these files."});
    }

    // Links.
    auto allLinks = links();
    // agrees() is false only when toVLANs is set, and links() sets toPort together with it, so
    // both have a value when dereferenced below.
    for (const auto& link : allLinks) {
        if (link.agrees()) continue;
        out.push_back({Kind::differs, "Links",
                       atPort(link.fromAt, link.fromPort) + " and " + atPort(link.toAt, *link.toPort) +
                           " name each other but carry different VLANs: " + SwitchWords::ranges(link.fromVLANs) +
                           " on one end, " + SwitchWords::ranges(*link.toVLANs) + " on the other."});
    }
    // A second pass over the same links, so that VLAN differences stand ahead of the one-sided
    // links.
    for (const auto& link : allLinks) {
        if (link.toPort) continue;
        out.push_back({Kind::notice, "Links",
                       atPort(link.fromAt, link.fromPort) + " is named for " + names[link.toAt] + ", and " +
                           names[link.toAt] +
                           " names no port or LAG back, so the far end cannot be checked."});
    }

    // Firmware: models in text order so the output is the same on every run.
    {
        // For each model, the number of switches and their titles grouped by firmware. Three
        // switches of one model on 1.0, 1.0 and 2.0 give a count of 3 and two groups, which is
        // reported; one group alone is not.
        std::map<std::string, std::pair<size_t, std::map<std::string, std::vector<std::string>>>> byModel;
        for (size_t i = 0; i < switches_.size(); ++i) {
            const auto& s = switches_[i];
            // Switches without a model are left out, since they would otherwise be compared as if
            // they were one model.
            if (s.model.empty()) continue;
            auto& group = byModel[s.model];
            ++group.first;
            group.second[s.firmware].push_back(names[i]);
        }
        for (const auto& [model, group] : byModel) {
            if (group.second.size() < 2) continue;
            out.push_back({Kind::differs, "Firmware",
                           "The " + std::to_string(group.first) + " " + sh(model) + " switches run " +
                               std::to_string(group.second.size()) +
                               " firmware versions: " + groupedEntries(group.second, sh) + "."});
        }
    }

    // Addresses.
    {
        // Sets, so an address that one switch repeats in several fields counts once. Only a second
        // host name makes it a finding.
        std::map<std::string, std::set<std::string>> byAddress;
        for (size_t i = 0; i < switches_.size(); ++i) {
            const auto& s = switches_[i];
            // Files of one host name may be one switch saved twice: an
            // address they share is no clash, so this finding goes by name.
            const std::string name = sh(s.name());
            if (auto a = firstWord(s.managementAddress)) byAddress[*a].insert(name);
            // The word DHCP can stand where an address would; counted as one, it would make the
            // switches using it look like a clash.
            for (const auto& vlan : s.vlans)
                if (auto a = firstWord(vlan.routingAddress); a && *a != "DHCP") byAddress[*a].insert(name);
            if (auto a = firstWord(s.networkParms)) byAddress[*a].insert(name);
        }
        for (const auto& [address, holders] : byAddress) {
            if (holders.size() < 2) continue;
            out.push_back({Kind::worth, "Addresses",
                           sh(address) + " is set on " + std::to_string(holders.size()) + " switches: " +
                               joined(std::vector<std::string>(holders.begin(), holders.end()), ", ") +
                               ". Two devices answering one address do not both work."});
        }
    }

    // QoS trust.
    {
        std::map<std::string, std::vector<std::string>> byTrust;
        // A switch that states no trust is left out rather than counted as different.
        for (size_t i = 0; i < switches_.size(); ++i)
            if (!switches_[i].trust.empty()) byTrust[switches_[i].trust].push_back(names[i]);
        if (byTrust.size() >= 2)
            out.push_back({Kind::differs, "QoS",
                           "Switches trust different markings: " + groupedEntries(byTrust, sh) + "."});
    }

    // QoS DSCP-to-queue map.
    {
        // Unlike trust, a switch with no mapping takes part here, under the empty key. If A maps
        // 46 to 5 and B maps nothing, the text reads "none set on B; 46→5 on A", since the empty
        // key sorts first.
        std::map<std::string, std::vector<std::string>> byMap;
        for (size_t i = 0; i < switches_.size(); ++i) {
            std::vector<std::string> entries;
            for (const auto& [dscp, queue] : switches_[i].dscp)
                entries.push_back(std::to_string(dscp) + "\u2192" + std::to_string(queue));
            byMap[joined(entries, " ")].push_back(names[i]);
        }
        bool anySet = std::any_of(byMap.begin(), byMap.end(), [](const auto& g) { return !g.first.empty(); });
        if (byMap.size() >= 2 && anySet)
            out.push_back({Kind::differs, "QoS",
                           "The DSCP-to-queue mapping differs: " + groupedEntries(byMap, sh, "none set") + "."});
    }
    return out;
}

}  // namespace rigmere
