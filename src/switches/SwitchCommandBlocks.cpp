// The walk over a managed switch's command text: which block each line
// belongs to, and the lines of the blocks no other reader owns.
#include <variant>

#include "switches/SwitchConfigReader.h"
#include "util/Numbers.h"
#include "util/Text.h"

namespace rigmere::SwitchConfigParser {

namespace {

// U+203A between a kept block's header and its line.
constexpr std::string_view kBlockSeparator = " \u203A ";

struct Top {};
struct VLANDatabase {};
// Blocks hold an index because the lists they point into grow as further blocks open, which could
// leave a pointer or reference to an element dangling.
struct PortBlock { size_t index; };
struct ClassMapBlock { size_t index; };
struct PolicyMapBlock { size_t index; };
// The index is the policy's, not the class's; the open class is the last one in that policy's
// list.
struct PolicyClassBlock { size_t index; };
struct PoolBlock { size_t index; };
struct OtherBlock {
    // Put in front of every line kept from the block, except in a VLAN interface, which builds its
    // prefix from the number.
    std::string header;
    std::optional<int64_t> vlan;  // set for a VLAN interface ("vlan " and a number)
};
using Block = std::variant<Top, VLANDatabase, PortBlock, ClassMapBlock, PolicyMapBlock, PolicyClassBlock, PoolBlock,
                           OtherBlock>;

bool isOneOf(std::string_view word, std::initializer_list<std::string_view> choices) {
    for (std::string_view choice : choices)
        if (word == choice) return true;
    return false;
}

}  // namespace

// One pass with a single piece of state, the open block. A header changes the block, "exit" steps
// out of it, and any other line goes to the reader for the block that is open.
void Reader::readCommands(std::string_view text) {
    Block block = Top{};

    // Top-level lines that open a block; anything else is a switch-wide line.
    auto openOrRead = [this](const Words& w, std::string_view line) -> Block {
        if (line == "vlan database") return VLANDatabase{};
        if (line == "configure") return Top{};
        if (w.size() >= 2 && w[0] == "interface") {
            if (w.size() == 3 && w[1] == "vlan") {
                // When the third word is no number, the line falls through and opens a port block
                // instead.
                if (auto n = numbers::parseInt(w[2])) {
                    vlanIndex(*n);
                    return OtherBlock{"vlan " + std::to_string(*n), *n};
                }
            }
            return PortBlock{portIndex(rest(w, 1))};
        }
        if (w.size() == 2 && w[0] == "policy-map") {
            // A header adds a new entry even when the name was seen before; nothing is merged.
            // This form has no direction, so it stays empty, whereas "policy-map QOS in" below
            // gives the name QOS and the direction "in".
            c.policies.push_back(SwitchPolicy{std::string(w[1]), "", {}});
            return PolicyMapBlock{c.policies.size() - 1};
        }
        if (w.size() >= 3 && w[0] == "class-map") {
            // The name is the last word, after the match type: "class-map match-all VOICE" gives
            // VOICE.
            c.classes.push_back(SwitchClass{std::string(w.back()), {}});
            return ClassMapBlock{c.classes.size() - 1};
        }
        if (w.size() >= 3 && w[0] == "policy-map") {
            c.policies.push_back(SwitchPolicy{std::string(w[1]), std::string(w[2]), {}});
            return PolicyMapBlock{c.policies.size() - 1};
        }
        if (w.size() >= 4 && w[0] == "ip" && w[1] == "dhcp" && w[2] == "pool") {
            // A quoted name may hold spaces and so span several words; the fourth word serves only
            // when the line has no quoted name.
            std::string name = quoted(line);
            if (name.empty()) name = std::string(w[3]);
            c.dhcpPools.push_back(SwitchDHCPPool{name, "", "", "", ""});
            return PoolBlock{c.dhcpPools.size() - 1};
        }
        if (line == "stack") return OtherBlock{"stack", std::nullopt};
        if (w[0] == "line") return OtherBlock{std::string(line), std::nullopt};
        if (w.size() == 2 && w[0] == "router") return OtherBlock{std::string(line), std::nullopt};
        if (w.size() >= 2 && w[0] == "ipv6" && w[1] == "router") return OtherBlock{std::string(line), std::nullopt};
        if (w.size() >= 2 && isOneOf(w[0], {"ip", "ipv6", "mac"}) && w[1] == "access-list")
            return OtherBlock{std::string(line), std::nullopt};
        // No header matched, so the line is read on the spot and the walk stays at the top level.
        readGlobal(w, line);
        return Top{};
    };

    auto readVLANDatabase = [this](const Words& w, std::string_view line) {
        if (w.size() == 2 && w[0] == "vlan") {
            // When the list cannot be read, the line is not lost: it falls through the tests below
            // and ends among the kept lines, unless readVLANIGMP takes it.
            if (auto ids = list(w[1], ListUse::createsVLANs)) {
                for (int64_t id : *ids) vlanIndex(id);
                return;
            }
        }
        if (w.size() >= 4 && w[0] == "vlan" && w[1] == "name") {
            if (auto id = numbers::parseInt(w[2])) {
                // The name is read from the whole line, as splitting into words would break up one
                // with spaces.
                c.vlans[vlanIndex(*id)].name = quoted(line);
                return;
            }
        }
        // Recognised but dropped on purpose, so that it does not show up among the kept lines.
        if (w.size() >= 3 && w[0] == "vlan" && w[1] == "routing") return;
        if (w.size() == 3 && w[0] == "set" && (w[1] == "igmp-plus" || w[1] == "mld-plus")) {
            if (auto ids = list(w[2], ListUse::createsVLANs)) {
                bool igmp = w[1] == "igmp-plus";
                for (int64_t id : *ids) (igmp ? c.vlans[vlanIndex(id)].igmpPlus : c.vlans[vlanIndex(id)].mldPlus) = true;
                return;
            }
        }
        if (!readVLANIGMP(w)) c.other.push_back(keep(line));
    };

    auto readOther = [this](const OtherBlock& block, const Words& w, std::string_view line) {
        if (block.vlan) {
            // The block remembers the VLAN's number, and the index is looked up afresh for each
            // line.
            SwitchVLAN& vlan = c.vlans[vlanIndex(*block.vlan)];
            if (w[0] == "routing") return;
            if (w.size() >= 3 && w[0] == "ip" && w[1] == "address") {
                // "ip address dhcp" is stored as "DHCP"; otherwise the text from the third word on
                // is stored.
                vlan.routingAddress = w[2] == "dhcp" ? std::string("DHCP") : rest(w, 2);
                return;
            }
            if (w[0] == "description") {
                vlan.routingDescription = quotedOrRest(line, "description");
                return;
            }
            if (w.size() >= 2 && w[0] == "ipv6" && w[1] == "mtu") return;
            // The kept line names its block again, as in "interface vlan 20 › shutdown", since it
            // would mean little without it.
            std::string kept = "interface vlan " + std::to_string(*block.vlan);
            kept += kBlockSeparator;
            kept += line;
            c.other.push_back(keep(kept));
            return;
        }
        if (block.header == "stack" && w[0] == "member") {
            c.stackMembers.push_back(rest(w, 1));
            return;
        }
        std::string kept = block.header;
        kept += kBlockSeparator;
        kept += line;
        c.other.push_back(keep(kept));
    };

    for (std::string_view raw : splitLines(text, CrLf::oneBreak)) {
        // Indentation is trimmed away, so it plays no part in deciding which block a line belongs
        // to.
        std::string_view line = text::trimWhitespace(raw);
        // Blank lines and those starting with "!" are skipped before the block is looked at, so
        // they do not close one.
        if (line.empty() || line.front() == '!') continue;
        if (line == "exit") {
            // A class sits inside a policy, so its "exit" leads back to the policy, and a second
            // one to the top level. The index is read before the assignment destroys the block
            // that policyClass points into.
            if (auto* policyClass = std::get_if<PolicyClassBlock>(&block))
                block = PolicyMapBlock{policyClass->index};
            else
                block = Top{};
            continue;
        }
        Words w = splitWords(line);
        if (w.empty()) continue;  // a line of other white space only

        // Headers are recognised only at the top level. Inside an open port block even an
        // "interface" line goes to readPort, so a block must be closed by "exit" before the next
        // one can open.
        if (std::holds_alternative<Top>(block)) {
            block = openOrRead(w, line);
        } else if (std::holds_alternative<VLANDatabase>(block)) {
            readVLANDatabase(w, line);
        } else if (auto* port = std::get_if<PortBlock>(&block)) {
            readPort(port->index, w, line);
        } else if (auto* classMap = std::get_if<ClassMapBlock>(&block)) {
            auto& matches = c.classes[classMap->index].matches;
            // A match line loses its first word; any other line is kept whole.
            matches.push_back(w[0] == "match" ? rest(w, 1) : keep(line));
        } else if (auto* policyMap = std::get_if<PolicyMapBlock>(&block)) {
            if (w.size() == 2 && w[0] == "class") {
                c.policies[policyMap->index].classes.push_back(SwitchPolicy::Class{std::string(w[1]), {}});
                // This replaces the variant's content and leaves policyMap dangling, so nothing
                // may use it afterwards.
                block = PolicyClassBlock{policyMap->index};
            } else {
                c.other.push_back(keep(line));
            }
        } else if (auto* policyClass = std::get_if<PolicyClassBlock>(&block)) {
            auto& classes = c.policies[policyClass->index].classes;
            // The block is opened right after its class is added, so back() is the class these
            // actions belong to.
            if (!classes.empty()) classes.back().actions.push_back(keep(line));
        } else if (auto* pool = std::get_if<PoolBlock>(&block)) {
            SwitchDHCPPool& p = c.dhcpPools[pool->index];
            // A repeated setting overwrites the earlier one. Lines that start with another word
            // are dropped and do not join the kept lines.
            if (w[0] == "network") p.network = rest(w, 1);
            else if (w[0] == "default-router") p.router = rest(w, 1);
            else if (w[0] == "lease") p.lease = rest(w, 1);
            else if (w[0] == "dns-server") p.dns = rest(w, 1);
        } else if (auto* other = std::get_if<OtherBlock>(&block)) {
            readOther(*other, w, line);
        }
    }
}

}  // namespace rigmere::SwitchConfigParser
