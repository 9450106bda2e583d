// A smart switch's saved configuration: a comment header, then commands
// whose block lines are indented under the command that opens them.
#include <algorithm>
#include <unordered_set>

#include "switches/SwitchConfigReader.h"
#include "util/Numbers.h"
#include "util/Text.h"

namespace rigmere::SwitchConfigParser {

namespace {


std::vector<int64_t> sortedUnique(std::vector<int64_t> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// `from` without the numbers of `drop`, keeping its order.
std::vector<int64_t> without(const std::vector<int64_t>& from, const std::vector<int64_t>& drop) {
    std::unordered_set<int64_t> dropped(drop.begin(), drop.end());
    std::vector<int64_t> kept;
    kept.reserve(from.size());
    for (int64_t n : from)
        if (!dropped.count(n)) kept.push_back(n);
    return kept;
}

// Plain concatenation: repeats stay in until the caller runs the result through sortedUnique.
std::vector<int64_t> joined(std::vector<int64_t> a, const std::vector<int64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The block that indented lines belong to. With none, such lines are kept among the switch's other
// lines.
enum class SmartBlock { none, vlan, interface, mst };

}  // namespace

// Takes one line indented under an interface command. Each form it can read returns early; a line
// of another form, or with numbers that do not parse, falls through to the end and is kept in
// port.other.
void Reader::readSmartPort(size_t index, std::string_view line, const Words& w) {
    SwitchPort& port = c.ports[index];
    // A port entering hybrid mode starts with VLAN 1 untagged. The mode test stops later lines
    // from resetting what has been built up: a pvid line followed by "add 10 untagged" leaves 1,
    // 10. Callers parse their numbers first, so an unreadable line does not switch the mode.
    auto hybrid = [&port] {
        if (port.mode == "hybrid") return;
        port.mode = "hybrid";
        port.hybridUntagged = {1};
    };

    if (w.size() == 4 && is(w, {"switchport", "hybrid", "pvid"})) {
        if (auto pvid = numbers::parseInt(w[3])) {
            hybrid();
            port.pvid = *pvid;
            return;
        }
    }
    if (w.size() >= 6 && is(w, {"switchport", "hybrid", "allowed", "vlan"})) {
        // Firmware writes the VLAN list before its verb ("10 add tagged")
        // or, in later releases, after it ("add 10 tagged").
        bool verbFirst = w[4] == "add" || w[4] == "remove";
        std::string_view vlans = verbFirst ? w[5] : w[4];
        std::string_view verb = verbFirst ? w[4] : w[5];
        // The tagging word comes last in either order, so an add has seven words, while a remove
        // has six and names no tagging.
        bool addUntagged = w.size() == 7 && verb == "add" && w[6] == "untagged";
        bool addTagged = w.size() == 7 && verb == "add" && w[6] == "tagged";
        bool remove = w.size() == 6 && verb == "remove";
        if (addUntagged || addTagged || remove) {
            if (auto ids = list(vlans, ListUse::numbers)) {
                hybrid();
                // Adding a VLAN on one side takes it off the other, so it is not left in both
                // lists. From untagged 1, 10 and tagged 20, "add 10 tagged" gives untagged 1 and
                // tagged 10, 20.
                if (addUntagged) {
                    port.hybridUntagged = sortedUnique(joined(port.hybridUntagged, *ids));
                    port.hybridTagged = sortedUnique(without(port.hybridTagged, *ids));
                } else if (addTagged) {
                    port.hybridTagged = sortedUnique(joined(port.hybridTagged, *ids));
                    port.hybridUntagged = sortedUnique(without(port.hybridUntagged, *ids));
                } else {
                    // The command does not say how the VLAN was carried, so it is taken out of
                    // both lists.
                    port.hybridUntagged = without(port.hybridUntagged, *ids);
                    port.hybridTagged = without(port.hybridTagged, *ids);
                }
                return;
            }
        }
    }
    if (w[0] == "description") {
        port.description = quoted(line);
        return;
    }
    port.other.push_back(keep(line));
}

// Goes through the file once with two pieces of state: whether the commands have begun, which ends
// the header, and which block is open, with blockIndex naming its VLAN or port.
void Reader::readSmart(std::string_view text) {
    c.smart = true;
    bool commands = false;
    SmartBlock block = SmartBlock::none;
    size_t blockIndex = 0;

    for (std::string_view raw : splitLines(text, CrLf::twoBreaks)) {
        // raw is kept beside the trimmed line because its indentation decides below whether the
        // line belongs to a block.
        std::string_view line = text::trimWhitespace(raw);
        if (line.empty() || line.starts_with("SYSTEM CONFIG FILE")) continue;

        if (line.front() == '!') {
            // Header fields are read only before the first command; a later line starting with "!"
            // cannot overwrite them.
            if (commands) continue;
            // The first colon ends the key, so a value may hold colons itself, as in "! System Up
            // Time: 1 days 2:03:04".
            size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            std::string_view key = text::trimWhitespace(line.substr(1, colon - 1));
            std::string value(text::trimWhitespace(line.substr(colon + 1)));
            // Firmware is cut at its first space, or kept whole if it has none. The header's
            // System Name fills only an empty sysname, while a "system name" command further down
            // replaces it.
            if (key == "Model") c.model = value;
            else if (key == "System Description") c.modelWords = value;
            else if (key == "Firmware Version") c.firmware = value.substr(0, value.find(' '));
            else if (key == "Loader Version") c.bootcode = value;
            else if (key == "System Name") { if (c.sysname.empty()) c.sysname = value; }
            else if (key == "MAC Address") c.mac = value;
            else if (key == "Serial Number") c.serial = value;
            else if (key == "System Up Time") c.upTime = value;
            continue;
        }

        // Done once, at the first command, when the header has been read in full: the model may
        // come after the description it is cut from.
        if (!commands && !c.model.empty()) {
            // The description repeats the maker and the model around the words.
            std::string& words = c.modelWords;
            if (words.starts_with("NETGEAR ")) words.erase(0, 8);
            if (words.starts_with(c.model + " ")) words.erase(0, c.model.size() + 1);
            // The 3 covers the space and two brackets. For model X1, "X1 8-port switch (X1)" loses
            // its first three characters and its last five, leaving "8-port switch".
            if (words.ends_with(" (" + c.model + ")")) words.erase(words.size() - (c.model.size() + 3));
        }
        commands = true;

        Words w = splitWords(line);
        bool indented = raw.front() == ' ' || raw.front() == '\t';
        if (indented) {
            switch (block) {
            case SmartBlock::none:
                c.other.push_back(keep(line));
                break;
            case SmartBlock::vlan:
                if (w[0] == "name") {
                    c.vlans[blockIndex].name = quoted(line);
                } else {
                    // The list is flat, so the VLAN id is written in front; otherwise the line
                    // would no longer show which block it came from.
                    c.other.push_back(keep("vlan " + std::to_string(c.vlans[blockIndex].id) + ": " + std::string(line)));
                }
                break;
            case SmartBlock::mst:
                c.stpLines.push_back(keep("mst configuration " + std::string(line)));
                break;
            case SmartBlock::interface:
                readSmartPort(blockIndex, line, w);
                break;
            }
            continue;
        }

        // An unindented command closes the open block. Only the vlan, interface and mst branches
        // open another, and a vlan line whose id does not parse opens none.
        block = SmartBlock::none;
        auto integer = [](std::string_view word) { return numbers::parseInt(word); };
        if (w.size() == 2 && w[0] == "vlan") {
            if (auto id = integer(w[1])) {
                block = SmartBlock::vlan;
                // An index rather than a pointer, so it still names the same entry if the list
                // grows.
                blockIndex = vlanIndex(*id);
            } else {
                c.other.push_back(keep(line));
            }
        } else if (w.size() >= 2 && w[0] == "interface") {
            block = SmartBlock::interface;
            blockIndex = portIndex(rest(w, 1));
        } else if (line == "spanning-tree mst configuration") {
            block = SmartBlock::mst;
        } else if (line.starts_with("system name ")) {
            c.sysname = quotedOrRest(line, "system name");
        } else if (line.starts_with("system location ")) {
            c.location = quotedOrRest(line, "system location");
        } else if (line.starts_with("system contact ")) {
            c.contact = quotedOrRest(line, "system contact");
        } else if (w.size() == 5 && w[0] == "ip" && w[1] == "address" && w[3] == "mask") {
            // Address and mask are stored with one space between them; SwitchRig::checks() relies
            // on the address being the first word.
            c.managementAddress = std::string(w[2]) + " " + std::string(w[4]);
        } else if (w.size() == 3 && w[0] == "ip" && w[1] == "default-gateway") {
            c.defaultGateway = std::string(w[2]);
        } else if (w[0] == "username") {
            c.users.push_back({quoted(line), ""});
            countSecrets(line);
        } else if (w.size() >= 4 && w[0] == "snmp" && w[1] == "user") {
            // Splitting at the quotes puts quoted texts at odd places: in snmp user "ann" "ops",
            // piece 1 is ann and piece 3 is ops. A missing one is left empty.
            std::vector<std::string_view> pieces = text::split(line, '"');
            std::string name = pieces.size() > 1 ? std::string(pieces[1]) : std::string();
            std::string group = pieces.size() > 3 ? std::string(pieces[3]) : std::string();
            // An entry already in smartSnmpUsers_ is not listed again, but its line still goes to
            // countSecrets.
            if (smartSnmpUsers_.emplace(name, group).second) c.snmpUsers.push_back({name, group});
            countSecrets(line);
        } else if (w.size() >= 3 && w[0] == "snmp" && w[1] == "community") {
            // The community itself is the secret; it is stored nowhere.
            c.snmpCommunities.push_back(w.back() == "ro" || w.back() == "rw" ? std::string(w.back()) : std::string());
            c.secretsMasked += 1;
        } else if (w.size() >= 4 && w[0] == "sntp" && w[2] == "host") {
            c.ntpServers.push_back(std::string(w[3]));
        } else if (w[0] == "clock" || w[0] == "sntp") {
            // Takes the sntp lines left over by the host branch above, which has to be tested
            // first or ntpServers would stay empty.
            c.sntpLines.push_back(keep(line));
        } else if (w.size() == 5 && w[0] == "spanning-tree" && w[1] == "mst" && w[3] == "priority" && integer(w[2]) &&
                   integer(w[4])) {
            c.stpPriority[*integer(w[2])] = *integer(w[4]);
        } else if (w.size() == 3 && w[0] == "spanning-tree" && w[1] == "priority" && integer(w[2])) {
            // The plain form is filed under instance 0, the same key as "spanning-tree mst 0
            // priority", so the later of the two lines wins.
            c.stpPriority[0] = *integer(w[2]);
        } else if (w[0] == "spanning-tree") {
            // Priority lines whose numbers do not parse also end here, as the tests above include
            // the parsing.
            c.stpLines.push_back(keep(line));
        } else if (w.size() >= 2 && w[0] == "ip" && w[1] == "igmp") {
            // SwitchRig::checks() takes an empty igmpLines to mean that the file sets no IGMP
            // snooping.
            c.igmpLines.push_back(keep(line));
        } else {
            c.other.push_back(keep(line));
        }
    }
}

}  // namespace rigmere::SwitchConfigParser
