// Switch-wide lines of a managed switch's command text.
#include "switches/SwitchConfigReader.h"
#include "util/Numbers.h"
#include "util/Text.h"

namespace rigmere::SwitchConfigParser {

namespace {


// Matches a command of one exact length: the keywords lead, and count also covers the values after
// them. With count 5 and four keywords, w[4] is the value, and the length check makes that index
// valid.
bool isExactly(const Words& w, size_t count, std::initializer_list<std::string_view> keywords) {
    return w.size() == count && is(w, keywords);
}

}  // namespace

// Files one switch-wide line under the first branch that matches, so the order of the tests
// matters: narrow forms stand before the catch-all of their family. IGMP lines naming VLANs go to
// readVLANIGMP first; otherwise the general "set igmp" branch would store them as plain text. The
// line needs at least one word, since w[0] is read without a check.
void Reader::readGlobal(const Words& w, std::string_view line) {
    if (readVLANIGMP(w)) return;

    const std::string q = quoted(line);
    const std::string lower = text::lower(line);
    // Prefix tests run on the lower-cased line, while comparisons with line itself take its
    // letters as they were passed in.
    auto begins = [&lower](std::string_view prefix) { return std::string_view(lower).starts_with(prefix); };
    auto integer = [](std::string_view word) { return numbers::parseInt(word); };

    if (w[0] == "hostname") {
        // A quoted name wins; without quotes, the words after the keyword are the name.
        c.hostname = q.empty() ? rest(w, 1) : q;
    } else if (begins("snmp-server sysname")) {
        c.sysname = q;
    } else if (begins("snmp-server location")) {
        c.location = q;
    } else if (begins("snmp-server contact")) {
        c.contact = q;
    } else if (begins("snmp-server user")) {
        // The line itself is not stored here, only the quoted name and the fourth word, so its
        // secrets are counted separately.
        countSecrets(line);
        c.snmpUsers.push_back({q, w.size() >= 4 ? std::string(w[3]) : std::string()});
    } else if (begins("snmp-server community")) {
        // The community itself is the secret; it is stored nowhere.
        c.secretsMasked += 1;
        // Each community line adds one entry, holding just the access word when the line ends in
        // "ro" or "rw", and an empty string otherwise.
        c.snmpCommunities.push_back(w.back() == "ro" || w.back() == "rw" ? std::string(w.back()) : std::string());
    } else if (w[0] == "username") {
        countSecrets(line);
        std::string level;
        for (size_t i = 0; i < w.size(); ++i)
            if (w[i] == "level") {
                // The word after the first "level" is taken; without one the user is stored with
                // an empty level.
                if (i + 1 < w.size()) level = std::string(w[i + 1]);
                break;
            }
        c.users.push_back({q, level});
    } else if (begins("spanning-tree mst priority") && w.size() == 5) {
        // "spanning-tree mst priority 2 4096" sets stpPriority[2] to 4096. If either number cannot
        // be read, the line is kept as text instead.
        auto instance = integer(w[3]);
        auto priority = integer(w[4]);
        if (instance && priority)
            c.stpPriority[*instance] = *priority;
        else
            c.stpLines.push_back(keep(line));
    } else if (begins("spanning-tree priority") && w.size() == 3) {
        // The form without an instance shares key 0 with MST instance 0, so the later of two such
        // lines wins.
        if (auto priority = integer(w[2]))
            c.stpPriority[0] = *priority;
        else
            c.stpLines.push_back(keep(line));
    } else if (w[0] == "spanning-tree" || is(w, {"no", "spanning-tree"})) {
        c.stpLines.push_back(keep(line));
    } else if (line == "set igmp") {
        c.igmpOn = true;
    } else if (isExactly(w, 5, {"set", "igmp", "querier", "query-interval"})) {
        // Must come before the general "set igmp" branch below, which would otherwise take this
        // line as text.
        c.querierInterval = integer(w[4]);
    } else if (begins("set igmp") || begins("no set igmp") || begins("ipv6 mld") || begins("set mld") ||
               begins("no set mld")) {
        c.igmpLines.push_back(keep(line));
    } else if (isExactly(w, 3, {"classofservice", "trust"})) {
        c.trust = std::string(w[2]);
    } else if (isExactly(w, 4, {"classofservice", "dot1p-mapping"}) ||
               isExactly(w, 4, {"classofservice", "ip-dscp-mapping"})) {
        auto from = integer(w[2]);
        auto to = integer(w[3]);
        // "classofservice dot1p-mapping 5 4" stores 4 under 5 in c.dot1p; the other keyword fills
        // c.dscp the same way.
        if (from && to) (w[1] == "dot1p-mapping" ? c.dot1p : c.dscp)[*from] = *to;
    } else if (w.size() >= 3 && is(w, {"cos-queue", "strict"})) {
        // Clearing first makes a later line replace the earlier queues rather than add to them.
        c.cosQueueStrict.clear();
        for (size_t i = 2; i < w.size(); ++i)
            if (auto queue = integer(w[i])) c.cosQueueStrict.push_back(*queue);
    } else if (line == "ptp clock e2e-transparent") {
        c.ptpTransparent = true;
    } else if (w.size() >= 4 && is(w, {"port-channel", "name", "lag"})) {
        if (auto lag = integer(w[3])) c.lagNames[*lag] = withoutQuotes(rest(w, 4));
    } else if (w.size() >= 4 && is(w, {"ip", "management", "vlan"})) {
        c.managementVLAN = integer(w[3]);
        // The address is optional on this line, and one read earlier stays when it is absent.
        if (w.size() >= 5) c.managementAddress = rest(w, 4);
    } else if (w.size() >= 4 && is(w, {"ip", "management", "source-interface"})) {
        c.managementSource = rest(w, 3);
    } else if (w.size() >= 3 && is(w, {"serviceport", "ip"})) {
        c.servicePort = rest(w, 2);
    } else if (w.size() >= 3 && is(w, {"network", "parms"})) {
        c.networkParms = rest(w, 2);
    } else if (w.size() >= 3 && is(w, {"network", "mgmt_vlan"})) {
        // Writes the same field as "ip management vlan", so whichever line comes last decides.
        c.managementVLAN = integer(w[2]);
    } else if (w.size() >= 3 && is(w, {"ip", "default-gateway"})) {
        c.defaultGateway = rest(w, 2);
    } else if (w.size() >= 3 && is(w, {"ip", "route"})) {
        c.routes.push_back(rest(w, 2));
    } else if (isExactly(w, 4, {"ip", "http", "port"})) {
        c.httpPort = std::string(w[3]);
    } else if (isExactly(w, 4, {"ip", "http", "secure-port"})) {
        c.httpsPort = std::string(w[3]);
    } else if (w.size() >= 3 && is(w, {"ntp", "server"})) {
        c.ntpServers.push_back(keep(rest(w, 2)));
    } else if (w.size() >= 4 && is(w, {"no", "ntp", "server"})) {
        c.ntpRemoved.push_back(keep(rest(w, 3)));
    } else if (line == "ntp broadcast client") {
        c.ntpBroadcastClient = true;
    } else if (w[0] == "sntp" || is(w, {"no", "sntp"})) {
        c.sntpLines.push_back(keep(line));
    } else if (w[0] == "logging" || is(w, {"no", "logging"})) {
        c.logging.push_back(keep(line));
    } else if (line == "service dhcp") {
        c.dhcpServer = true;
    } else if (w.size() >= 4 && is(w, {"ip", "dhcp", "excluded-address"})) {
        c.dhcpExcluded.push_back(rest(w, 3));
    } else if (is(w, {"clock", "timezone"})) {
        // The first time zone wins, including one from the AV UI block.
        if (c.timezone.empty()) c.timezone = rest(w, 2);
    } else if (is(w, {"clock", "summer-time"})) {
        // Unlike the time zone above, a later summer-time line replaces an earlier one.
        c.summerTime = rest(w, 2);
    } else if (w.size() == 4 && w[0] == "switch" && w[2] == "priority") {
        // "switch 1 priority 15" is stored as "unit 1 priority 15".
        c.stackMembers.push_back("unit " + std::string(w[1]) + " priority " + std::string(w[3]));
    } else {
        // Commands that no branch above recognises are kept as text, so they still show up in the
        // configuration.
        c.other.push_back(keep(line));
    }
}

// Applies the IGMP commands that name VLANs and returns true only when one took effect. On false,
// readGlobal goes on to its own branches, so a line whose VLAN number or list cannot be read can
// still be kept as text there.
bool Reader::readVLANIGMP(const Words& w) {
    auto integer = [](std::string_view word) { return numbers::parseInt(word); };
    // Sets one property on every VLAN of a list. If the list cannot be read, apply is never
    // called. Each VLAN is looked up by index anew, so no reference into c.vlans is held from one
    // id to the next.
    auto forEachListed = [this](std::string_view text, auto apply) {
        auto ids = list(text, ListUse::createsVLANs);
        if (!ids) return false;
        for (int64_t id : *ids) apply(c.vlans[vlanIndex(id)]);
        return true;
    };
    auto onVLAN = [this, &integer](std::string_view word, auto apply) {
        auto id = integer(word);
        if (!id) return false;
        apply(c.vlans[vlanIndex(*id)]);
        return true;
    };

    // Choosing by word count first keeps every index below in range, and separates forms that
    // begin alike, such as "set igmp 10" and "set igmp querier 10".
    switch (w.size()) {
    case 3:
        return is(w, {"set", "igmp"}) && forEachListed(w[2], [](SwitchVLAN& v) { v.igmpSnooping = true; });
    case 4:
        if (is(w, {"set", "igmp", "querier"}) && forEachListed(w[3], [](SwitchVLAN& v) { v.querier = true; }))
            return true;
        return is(w, {"set", "igmp", "fast-leave"}) &&
               forEachListed(w[3], [](SwitchVLAN& v) { v.fastLeave = true; });
    case 5:
        // The "no" form clears the flag, so the last line read for a VLAN decides.
        if (is(w, {"no", "set", "igmp", "querier"}) && onVLAN(w[4], [](SwitchVLAN& v) { v.querier = false; }))
            return true;
        if (is(w, {"set", "igmp"}) && (w[2] == "groupmembership-interval" || w[2] == "maxresponse" ||
                                       w[2] == "mcrtrexpiretime")) {
            // The VLAN stands between the name and the value: "set igmp maxresponse 10 12" adds
            // "maxresponse 12" to VLAN 10.
            std::string timer = std::string(w[2]) + " " + std::string(w[4]);
            return onVLAN(w[3], [&timer](SwitchVLAN& v) { v.igmpTimers.push_back(timer); });
        }
        return false;
    case 6:
        // The VLAN is the fourth word here but the sixth in the election form below, so the fifth
        // word tells the two apart.
        if (is(w, {"set", "igmp", "querier"}) && w[4] == "address") {
            std::string address(w[5]);
            if (onVLAN(w[3], [&address](SwitchVLAN& v) { v.querierAddress = address; })) return true;
        }
        return is(w, {"set", "igmp", "querier", "election", "participate"}) &&
               onVLAN(w[5], [](SwitchVLAN& v) { v.querierElection = true; });
    case 7:
        return is(w, {"no", "set", "igmp", "querier", "election", "participate"}) &&
               onVLAN(w[6], [](SwitchVLAN& v) { v.querierElection = false; });
    default:
        return false;
    }
}

}  // namespace rigmere::SwitchConfigParser
