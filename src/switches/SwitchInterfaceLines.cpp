// Lines inside an interface block of a managed switch's command text.
#include "switches/SwitchConfigReader.h"
#include "util/Numbers.h"

namespace rigmere::SwitchConfigParser {

namespace {


// Adds at the end and keeps repeats, so several lines for one port build up a single list.
void append(std::vector<int64_t>& to, const std::vector<int64_t>& numbers) {
    to.insert(to.end(), numbers.begin(), numbers.end());
}

}  // namespace

// Reads one line of an interface block into the port at index, which must exist in c.ports. A
// branch returns only once it has stored its value; when a number or list cannot be read, control
// runs on to the end and the line is kept in port.other.
void Reader::readPort(size_t index, const Words& w, std::string_view line) {
    SwitchPort& port = c.ports[index];
    auto integer = [](std::string_view word) { return numbers::parseInt(word); };

    if (w[0] == "description") {
        port.description = quotedOrRest(line, "description");
        return;
    }
    if (w.size() == 3 && is(w, {"addport", "lag"})) {
        if (auto lag = integer(w[2])) {
            // Only the number is stored. SwitchLookup and SwitchMembership later use it to find
            // the port whose id is "lag " plus that number.
            port.lag = *lag;
            return;
        }
    }
    if (line == "port-channel static") {
        port.lagStatic = true;
        return;
    }
    if (w.size() == 4 && is(w, {"vlan", "participation"})) {
        // Picks the list that the third word names. Any other word leaves a null target, and the
        // line ends up in port.other.
        std::vector<int64_t>* target = w[2] == "include"   ? &port.include
                                       : w[2] == "exclude" ? &port.exclude
                                       : w[2] == "auto"    ? &port.autoVLANs
                                                           : nullptr;
        if (target) {
            if (auto ids = list(w[3], ListUse::numbers)) {
                // Participation lines add up: "include 10" followed by "include 20" leaves both
                // VLANs in port.include.
                append(*target, *ids);
                return;
            }
        }
    }
    if (w.size() == 3 && is(w, {"vlan", "tagging"})) {
        if (auto ids = list(w[2], ListUse::numbers)) {
            append(port.tagging, *ids);
            return;
        }
    }
    if (w.size() == 3 && is(w, {"vlan", "pvid"})) {
        if (auto pvid = integer(w[2])) {
            port.pvid = *pvid;
            return;
        }
    }
    if (line == "vlan ingressfilter") {
        port.ingressFilter = true;
        return;
    }
    if (w.size() == 3 && is(w, {"switchport", "mode"})) {
        port.mode = std::string(w[2]);
        return;
    }
    if (w.size() == 4 && is(w, {"switchport", "access", "vlan"})) {
        if (auto vlan = integer(w[3])) {
            port.accessVLAN = *vlan;
            return;
        }
    }
    if (w.size() == 5 && is(w, {"switchport", "trunk", "native", "vlan"})) {
        if (auto vlan = integer(w[4])) {
            port.nativeVLAN = *vlan;
            return;
        }
    }
    if (w.size() == 5 && is(w, {"switchport", "trunk", "allowed", "vlan"})) {
        if (auto ids = list(w[4], ListUse::numbers)) {
            // Replaces the list, unlike participation and tagging. A trunk for which no such line
            // was read keeps allowed unset, which SwitchMembership takes as every VLAN.
            port.allowed = std::move(*ids);
            return;
        }
    }
    if (line == "ptp clock e2e-transparent") {
        port.ptpTransparent = true;
        return;
    }
    if (w.size() >= 3 && w[0] == "service-policy") {
        port.servicePolicy = rest(w, 1);
        return;
    }
    if (w.size() >= 3 && is(w, {"cos-queue", "strict"})) {
        // A later line replaces the port's earlier queues.
        port.cosQueueStrict.clear();
        for (size_t i = 2; i < w.size(); ++i)
            if (auto queue = integer(w[i])) port.cosQueueStrict.push_back(*queue);
        return;
    }
    if (line == "no storm-control broadcast") {
        port.stormBroadcastOff = true;
        return;
    }
    if (line == "no spanning-tree port mode") {
        port.stpOff = true;
        return;
    }
    if (line == "spanning-tree edgeport") {
        port.stpEdge = true;
        return;
    }
    if (w[0] == "speed" || w[0] == "auto-negotiate" || line == "no auto-negotiate") {
        // Speed and negotiation lines share this field, so the last one read is the one kept.
        port.speed = std::string(line);
        return;
    }
    if (line.starts_with("set igmp")) {
        // Eight is the length of "set igmp". "set igmp fast-leave" stores "fast-leave", and the
        // bare command, which leaves nothing after it, stores "snooping".
        std::string_view setting = trimSpacesAndTabs(line.substr(8));
        port.igmp.push_back(setting.empty() ? std::string("snooping") : std::string(setting));
        return;
    }
    // Returns without storing, so this line does not appear in port.other.
    if (w.size() >= 2 && is(w, {"ipv6", "mtu"})) return;

    // Masking only counts on the switch; the port reference stays valid.
    port.other.push_back(keep(line));
}

}  // namespace rigmere::SwitchConfigParser
