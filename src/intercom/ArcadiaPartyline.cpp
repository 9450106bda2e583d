// The partyline side of a save: channels, device ports and their channel
// memberships, registered units and wireless transceivers.
#include <algorithm>
#include <unordered_map>

#include "intercom/ArcadiaParse.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"

namespace rigmere::arcadia {
namespace {

// The unit types read as another's device kind (the unit keeps its own text).
std::string_view aliased(std::string_view type) { return type == "HXII-BP" ? std::string_view("HBP-2X") : type; }

// Transceivers share a document kind with the units. readUnits skips this type and
// readTransceivers takes nothing else, so a document lands in one of the two lists.
constexpr std::string_view transceiverType = "FSII-Antenna";

// A hexadecimal integer with an optional sign, within range.
std::optional<int64_t> hexInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        // Up to 2^59, the step below gives at most 2^63 + 15, which still fits 64 unsigned bits;
        // anything larger could wrap on a later digit. "1F" goes 1, then 1 * 16 + 15 = 31.
        if (value > (uint64_t{1} << 59)) return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    // Values from 2^63 up are refused whatever their sign, so the negation below cannot overflow;
    // the lowest int64 is therefore none as well.
    if (value > uint64_t{INT64_MAX}) return std::nullopt;
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

// Splits at dots and drops empty pieces: "3.06..1" gives "3", "06" and "1". The pieces are views
// into id and last only as long as its text.
std::vector<std::string_view> dottedParts(std::string_view id) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // After the last piece, start becomes size + 1, which ends the loop.
    while (start <= id.size()) {
        size_t dot = id.find('.', start);
        if (dot == std::string_view::npos) dot = id.size();
        if (dot > start) parts.push_back(id.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

// Turns an index of 0 into position 1. INT64_MAX has no successor and gives none.
std::optional<int64_t> plusOne(std::optional<int64_t> n) {
    if (!n || *n == INT64_MAX) return std::nullopt;
    return *n + 1;
}

}  // namespace

// Fills two maps: number to label, for naming, and document id to number, by which readPartyline
// resolves a membership's destination. Channels without a number are left out; when two share one,
// the later label stays and both ids lead to that number.
void readChannels(Parse& parse) {
    for (const auto& doc : parse.store.kind("3.20.")) {
        ArcadiaRecord data = ArcadiaRecord(doc.body).data();
        auto n = data.number("id");
        if (!n) continue;
        parse.channelNames[*n] = data.words("label");
        parse.channelNumbers[*doc.id] = *n;
    }
}

void readDevicePorts(Parse& parse) {
    // Kept for readPartyline, which goes through the ports again to find the stray ones.
    parse.portDocs = parse.store.kind("3.06.");
    for (const auto& doc : parse.portDocs) {
        ArcadiaRecord data = ArcadiaRecord(doc.body).data();
        std::string desc = data.words("desc");
        std::string label = data.words("label");
        // A label that is empty or repeats the description adds nothing. "Port A" labelled "FOH"
        // becomes Port A “FOH”.
        std::string name = label.empty() || label == desc ? desc : desc + " \u201C" + label + "\u201D";
        // Description and label go through shownFileText separately, before the quotes are put
        // around the label. Names without a label get no entry, and shownNamed converts those
        // whole.
        if (name != desc)
            parse.system.shownPortNames.try_emplace(
                name, text::shownFileText(desc) + " \u201C" + text::shownFileText(label) + "\u201D");
        parse.portNames[*doc.id] = std::move(name);
        auto parts = dottedParts(*doc.id);
        // The last two of five parts are hexadecimal: an id ending in ".0A.1F" is stored under
        // {10, 31}. Parse::portId finds it again by the bytes of a resource path. Ids of another
        // shape still get a name, but no path leads to them.
        if (parts.size() == 5) {
            auto device = hexInteger(parts[3]);
            auto port = hexInteger(parts[4]);
            if (device && port) parse.portIds[{*device, *port}] = *doc.id;
        }
    }
}

void readUnits(Parse& parse) {
    std::map<std::string, int64_t> typeCounts;
    // Holds one decoded document at a time, so whatever is kept must be copied out before the next
    // call.
    OneAtATime decode;
    for (const auto& doc : parse.store.kind(unitKind)) {
        ArcadiaRecord body = decode(doc);
        std::string type = body.words("type");
        if (type == transceiverType) continue;
        ++typeCounts[type];
        ArcadiaRecord data = body.data();
        ArcadiaRecord association = body.settings().record("default_association");
        std::string group = association.words("gid");
        // The group is the document id of a role set; readRoles looks its units up by that id.
        if (!group.empty()) parse.unitsByRole[group].push_back(data.words("label"));
        IntercomUnit unit;
        unit.id = *doc.id;
        unit.number = data.number("id").value_or(0);
        unit.name = data.words("label");
        // Has to come before the next line, which moves the type away.
        unit.device = IntercomDevice(aliased(type));
        unit.type = std::move(type);
        unit.serial = data.words("hwid");
        unit.software = data.words("versionSW");
        if (!group.empty()) unit.roleSet = association.number("dpId");
        parse.system.units.push_back(std::move(unit));
    }

    std::vector<IntercomDeviceCount> registered;
    std::unordered_map<IntercomDevice, size_t> position;
    for (const auto& [type, count] : typeCounts) {
        IntercomDevice device(aliased(type));
        // Different type texts can mean one device: three "HXII-BP" and two "HBP-2X" become a
        // single entry of five. The map remembers where each device sits in the list.
        auto [it, fresh] = position.try_emplace(device, registered.size());
        if (fresh) registered.push_back({device, 0});
        registered[it->second].count += count;
    }
    std::stable_sort(registered.begin(), registered.end(), [](const auto& a, const auto& b) {
        if (a.device.order() != b.device.order()) return a.device.order() < b.device.order();
        return a.device.title() < b.device.title();
    });
    parse.system.registered = std::move(registered);
}

// Each membership document ties its owner, a port, to its destination, a channel, both by document
// id. Needs readChannels and readDevicePorts to have run; memberships naming an unknown port or
// channel are skipped.
void readPartyline(Parse& parse) {
    for (const auto& doc : parse.store.kind("4.44.")) {
        ArcadiaRecord body(doc.body);
        ArcadiaRecord data = body.data();
        if (data.words("type") != "partyline.port") continue;
        auto channel = parse.channelNumbers.find(data.words("destination"));
        if (channel == parse.channelNumbers.end()) continue;
        std::string owner = body.words("owner");
        auto port = parse.portNames.find(owner);
        if (port == parse.portNames.end()) continue;
        parse.channelUses[channel->second].push_back({port->second, data.words("joinMode")});
        // A port with several memberships is listed under each channel, but here the last one
        // replaces the others; the loop over stray ports below only asks whether there is one.
        parse.portChannels[owner] = channel->second;
    }

    for (const auto& [number, name] : parse.channelNames) {
        IntercomChannel channel;
        channel.id = number;
        channel.name = name;
        auto uses = parse.channelUses.find(number);
        if (uses != parse.channelUses.end()) {
            // Moves the ports out, so channelUses has no usable lists after this. A channel
            // without members is still added, with no ports.
            channel.ports = std::move(uses->second);
            std::stable_sort(channel.ports.begin(), channel.ports.end(),
                             [](const auto& a, const auto& b) { return naturalCompare(a.port, b.port) < 0; });
        }
        parse.system.channels.push_back(std::move(channel));
    }

    for (const auto& doc : parse.portDocs) {
        ArcadiaRecord body(doc.body);
        ArcadiaRecord data = body.data();
        std::string label = data.words("label");
        // A stray port has a label of its own but no membership. The test relies on portChannels
        // being complete, so this loop must follow the first.
        if (parse.portChannels.count(*doc.id) || label.empty() || label == data.words("desc") ||
            body.words("type") == "HelixNet")
            continue;
        parse.system.strayPorts.push_back(parse.portNames[*doc.id]);
    }
}

void readTransceivers(Parse& parse) {
    OneAtATime decode;
    for (const auto& doc : parse.store.kind(unitKind)) {
        ArcadiaRecord body = decode(doc);
        if (body.words("type") != transceiverType) continue;
        ArcadiaRecord data = body.data();
        ArcadiaRecord s = body.settings();
        IntercomTransceiver t;
        t.id = *doc.id;
        t.number = data.number("id").value_or(0);
        t.name = data.words("label");
        t.transport = s.words("transport");
        t.serial = data.words("hwid");
        t.host = s.words("mdnsHostname");
        t.address = s.record("network").words("ip");
        t.software = data.words("versionSW");
        t.powerLevel = s.number("powerLevel");
        // The E1 fields are read for this transport alone. Stored line and position indexes are
        // raised by one, so 0 is given as 1.
        if (t.transport == "E1") {
            t.e1Line = plusOne(s.number("e1Index"));
            t.e1Position = plusOne(s.number("e1TcvrIndex"));
            t.syncOffset = s.number("syncOffset");
        }
        parse.system.transceivers.push_back(std::move(t));
    }
}

}  // namespace rigmere::arcadia
