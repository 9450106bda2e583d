/*
 * Answers how a session is wired and puts ids, inserts, cues and macro commands into words. The
 * constructor walks the session once and fills lookup maps from ids to ports, strips, devices,
 * uses, sources and outputs; the queries then only read them. The label functions turn an id into
 * text, the uses, sources and destinations texts join such labels, and the matches functions
 * search the same texts. Strips and sockets share one number space, with the family in the bits
 * above the low eight.
 */
#include "console/ConsoleIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <fmt/format.h>

#include "console/CFormat.h"
#include "console/DigicoParser.h"
#include "util/Fold.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere {

namespace {

const std::string dot = " \u00B7 ";

std::string displayName(const DigicoStrip& strip) { return strip.isUnnamed() ? "(no name)" : strip.name; }

// An empty query matches nothing here; the matches functions let an empty query through before
// they get this far.
bool queryMatches(std::string_view query, std::string_view text) {
    return !query.empty() && !text.empty() && containsFolded(text, query);
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    return text::join(parts, separator);
}

}  // namespace

// Writes the high half of each byte first, in lower case: 0x4F gives "4f". No bytes give an empty
// string.
std::string hexBytes(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

// Pads to four upper-case hex digits, so 2561 gives "port 0A01". It is the last resort for ids the
// session does not name.
std::string portWords(int64_t id) { return fmt::format("port {:04X}", id); }

namespace ConsoleWords {

// An empty prefix and no prefix differ: family 1 is labelled by its bare number, while a family
// without a prefix gets no number at all. Callers must test the optional, not the string.
std::optional<std::string> prefix(int64_t family) {
    switch (family) {
        case 1: return "";
        case 5: return "A";
        case 6: return "G";
        case 9: return "To";
        case 10: return "CG";
        case 12: return "Ti";
        case 15: return "Mi";
        case 16: return "M";
        default: return std::nullopt;
    }
}

std::string role(ConsoleSessionLoad::Role role) {
    switch (role) {
        case ConsoleSessionLoad::Role::master: return "audio master";
        case ConsoleSessionLoad::Role::standby: return "not the audio master";
        case ConsoleSessionLoad::Role::powerUp: return "power-up: both engines claim it until the switcher settles";
    }
    return "";
}

}  // namespace ConsoleWords

// The steps depend on their order. Ports and strips are entered first, then the right halves of
// stereo busses, because the feeds are resolved through both; the outputs are sorted last, once
// all of them are in.
ConsoleIndex::ConsoleIndex(DigicoSession session) : session_(std::move(session)) {
    const auto& devices = session_.devices;
    for (size_t i = 0; i < devices.size(); ++i) {
        for (const auto& port : devices[i].inputs) portByID_[port.id] = port;
        for (const auto& port : devices[i].outputs) portByID_[port.id] = port;
        // A device can have one family for its inputs and another for its outputs; both lead to
        // the same place in the device list.
        if (devices[i].inputFamily) deviceByFamily_[*devices[i].inputFamily] = i;
        if (devices[i].outputFamily) deviceByFamily_[*devices[i].outputFamily] = i;
    }
    for (const auto& section : session_.sections) {
        sectionName_[section.family] = section.name;
        for (const auto& strip : section.strips) {
            stripByID_[strip.id] = strip;
            // Each strip is also entered as a port under its own id, so port() finds strips too. A
            // port alone therefore does not prove that an id is a socket.
            portByID_[strip.id] = DigicoPort{strip.id, strip.number, strip.name, strip.stereo, 0};
        }
    }

    // Right halves of stereo busses, stored as bus strips named after their partner.
    std::unordered_map<std::string, int64_t> firstStereoByName;
    // Maps the expected name of the right half to its partner: a stereo strip "Mon" is entered as
    // "Mon R", so a bus strip of that name becomes its right half. With duplicate names the first
    // strip is kept.
    for (const auto& section : session_.sections)
        for (const auto& strip : section.strips)
            if (strip.stereo) firstStereoByName.try_emplace(strip.name + " R", strip.id);
    if (const DigicoSection* busses = section(ConsoleWords::busses))
        for (const auto& bus : busses->strips)
            if (auto it = firstStereoByName.find(bus.name); it != firstStereoByName.end())
                parentOfBus_[bus.id] = it->second;

    for (const auto& section : session_.sections)
        for (const auto& strip : section.strips) {
            record(strip.main, strip, "input");
            record(strip.alt, strip, "alt input");
            record(strip.insertA.ret, strip, "insert A return");
            record(strip.insertB.ret, strip, "insert B return");
        }

    for (const DigicoFeed& feed : session_.feeds) {
        std::optional<int64_t> fromStrip, fromPort;
        bool busHalf = false;
        // This test must come before the strip lookup: a right half is a strip as well and would
        // otherwise be listed as a source of its own, not as the right side of its partner.
        if (auto parent = parentOfBus_.find(feed.source); parent != parentOfBus_.end()) {
            fromStrip = parent->second;
            busHalf = true;
        } else if (stripByID_.count(feed.source)) {
            fromStrip = feed.source;
        } else {
            fromPort = feed.source;
        }
        // Only the low byte is the tap point: a tap of 0x107 gives 7.
        int64_t tapPoint = feed.tap & 0xFF;
        std::string what;
        if (tapPoint == 0) {
            what = busHalf || feed.isRightSide() ? "right" : "";
        } else if (tapPoint >= 7 && tapPoint <= 9) {
            // Looks up the feed's own source and not the partner found above, then tells insert A
            // from B by the send socket. If neither send is this socket, the text stays at the
            // plain "insert send".
            const DigicoStrip* own = strip(feed.source);
            if (own && own->insertA.send && *own->insertA.send == feed.socket)
                what = "insert A send";
            else if (own && own->insertB.send && *own->insertB.send == feed.socket)
                what = "insert B send";
            else
                what = "insert send";
            if (feed.isRightSide()) what += ", right";
        } else {
            what = feed.isRightSide() ? "right" : "";
        }
        sources_[feed.socket].push_back({fromStrip, fromPort, what});
        // Every feed is listed as a source of its socket, but only tap point 0 with a known strip
        // counts as an output of that strip. Insert sends thus stay out of destinationsText() and
        // inUse().
        if (tapPoint == 0 && fromStrip)
            outputsOf_[*fromStrip].push_back({feed.socket, busHalf || feed.isRightSide()});
    }

    // A copy has no strip, so its target is stored negated to mark it: a copy to 40 is kept as
    // -40, and usesText() tells the two apart by sign. The word "copy" is a marker too, which
    // sourcesText() compares, so both places must change together.
    for (const DigicoCopy& copy : session_.copies) {
        uses_[copy.from].push_back({-copy.to, "copied"});
        sources_[copy.to].push_back({std::nullopt, copy.from, "copy"});
    }

    // Puts left sides before right ones and orders each group by socket; equal entries keep the
    // order of the feeds.
    for (auto& [strip, outputs] : outputsOf_)
        std::stable_sort(outputs.begin(), outputs.end(), [](const Output& a, const Output& b) {
            if (a.right != b.right) return !a.right;
            return a.socket < b.socket;
        });
}

// A stereo strip takes the next socket as well: with its main input at 40, it is recorded at 40 as
// "input" and at 41 as "input, right".
void ConsoleIndex::record(std::optional<int64_t> socket, const DigicoStrip& strip, const std::string& what) {
    if (!socket) return;
    uses_[*socket].push_back({strip.id, what});
    if (strip.stereo) uses_[*socket + 1].push_back({strip.id, what + ", right"});
}

// The pointer leads into the index's own map, so it must not outlive the index. The same holds for
// strip().
const DigicoPort* ConsoleIndex::port(int64_t id) const {
    auto it = portByID_.find(id);
    return it == portByID_.end() ? nullptr : &it->second;
}

const DigicoStrip* ConsoleIndex::strip(int64_t id) const {
    auto it = stripByID_.find(id);
    return it == stripByID_.end() ? nullptr : &it->second;
}

// The bits above the low eight choose the device: id 0x2003 belongs to family 0x20. Null means no
// device has that family.
const DigicoDevice* ConsoleIndex::device(int64_t id) const {
    auto it = deviceByFamily_.find(id >> 8);
    return it == deviceByFamily_.end() ? nullptr : &session_.devices[it->second];
}

const DigicoSection* ConsoleIndex::section(int64_t family) const {
    for (const auto& s : session_.sections)
        if (s.family == family) return &s;
    return nullptr;
}

// Strip families lie below stripLimit; an id whose family reaches it is a socket.
bool ConsoleIndex::isSocket(int64_t id) { return (id >> 8) >= DigicoParser::stripLimit; }

namespace {

std::string named(const std::string& name, ConsoleIndex::Names names) {
    return names == ConsoleIndex::Names::isolated ? text::isolated(name) : name;
}

}  // namespace

// Needs both a device and a port before it writes a socket label, because strips are found as
// ports too but belong to no device family. Then it tries the strip, and last the hex form. No id
// gives an empty string.
std::string ConsoleIndex::label(std::optional<int64_t> id, Names names) const {
    if (!id) return "";
    const DigicoDevice* dev = device(*id);
    const DigicoPort* p = port(*id);
    if (dev && p) return named(dev->name, names) + dot + named(p->name, names);
    if (const DigicoStrip* s = strip(*id)) return stripLabel(*s, names);
    return portWords(*id);
}

// A family with a prefix gives prefix, number and name: number 3 of family 5 named "Vox" is "A3
// Vox". A right half without a prefix borrows its partner's label and adds " right"; anything else
// shows its name alone.
std::string ConsoleIndex::stripLabel(const DigicoStrip& s, Names names) const {
    if (auto prefix = ConsoleWords::prefix(s.family()))
        return *prefix + std::to_string(s.number) + " " + named(displayName(s), names);
    if (auto parent = parentOfBus_.find(s.id); parent != parentOfBus_.end())
        if (const DigicoStrip* p = strip(parent->second)) return stripLabel(*p, names) + " right";
    return named(displayName(s), names);
}

// Names the device once and then both sockets, as in "Rack · In 1 + In 2". A second socket the
// session does not list appears in hex. Strips and unknown ids fall back to the single label.
std::string ConsoleIndex::label(std::optional<int64_t> id, bool stereo, Names names) const {
    if (stereo && id && isSocket(*id)) {
        const DigicoDevice* dev = device(*id);
        const DigicoPort* p = port(*id);
        if (dev && p) {
            const DigicoPort* next = port(*id + 1);
            return named(dev->name, names) + dot + named(p->name, names) + " + " +
                   (next ? named(next->name, names) : portWords(*id + 1));
        }
    }
    return label(id, names);
}

std::string ConsoleIndex::shortLabel(const DigicoStrip& s) const {
    auto prefix = ConsoleWords::prefix(s.family());
    return prefix ? *prefix + std::to_string(s.number) : "";
}

std::string ConsoleIndex::nameText(const DigicoStrip& s, Names names) const {
    return named(displayName(s), names) + (s.stereo ? " (stereo)" : "");
}

// Send and return have ids of their own, so they are compared by device name and port name. When
// both agree, one label stands for the pair; otherwise each is written with its direction.
std::string ConsoleIndex::insertLabel(const DigicoInsert& insert, bool stereo, Names names) const {
    if (insert.isEmpty()) return "";
    if (insert.send && insert.ret) {
        const DigicoDevice* sendDevice = device(*insert.send);
        const DigicoDevice* retDevice = device(*insert.ret);
        const DigicoPort* sendPort = port(*insert.send);
        const DigicoPort* retPort = port(*insert.ret);
        // Two ports that are both unknown count as the same, and the single label then shows the
        // send.
        bool samePorts = (!sendPort && !retPort) || (sendPort && retPort && sendPort->name == retPort->name);
        if (sendDevice && retDevice && sendDevice->name == retDevice->name && samePorts)
            return label(insert.send, stereo, names);
    }
    std::vector<std::string> parts;
    if (insert.send) parts.push_back("send " + label(insert.send, stereo, names));
    if (insert.ret) parts.push_back("return " + label(insert.ret, stereo, names));
    return joined(parts, dot);
}

std::string ConsoleIndex::insertLabel(const DigicoStrip& s, int which, Names names) const {
    return insertLabel(which == 0 ? s.insertA : s.insertB, s.stereo, names);
}

// No value means there is nothing to show: the insert is unpatched, the session holds no flags, or
// the index is outside them. That is different from false, a patched insert that is switched out.
std::optional<bool> ConsoleIndex::insertIn(const DigicoStrip& s, int which) const {
    if ((which == 0 ? s.insertA : s.insertB).isEmpty()) return std::nullopt;
    if (!s.insertIn || which < 0 || size_t(which) >= s.insertIn->size()) return std::nullopt;
    return (*s.insertIn)[size_t(which)];
}

// Items follow the order in which the constructor recorded them: strips by section first, then
// copies.
std::string ConsoleIndex::usesText(int64_t socket, Names names) const {
    auto it = uses_.find(socket);
    if (it == uses_.end()) return "";
    std::vector<std::string> items;
    for (const Use& use : it->second) {
        if (use.strip >= 0) {
            const DigicoStrip* s = strip(use.strip);
            items.push_back((s ? stripLabel(*s, names) : label(use.strip, names)) + " " + use.what);
        } else {
            items.push_back("copied to " + label(-use.strip, names));
        }
    }
    return joined(items, dot);
}

std::string ConsoleIndex::sourcesText(int64_t socket, Names names) const {
    auto it = sources_.find(socket);
    if (it == sources_.end()) return "";
    std::vector<std::string> items;
    for (const Source& source : it->second) {
        // Checked first, since a copy carries a port and its wording puts the marker in front of
        // the label, not after it.
        if (source.what == "copy") {
            items.push_back("copy of " + label(source.port, names));
            continue;
        }
        std::string base;
        const DigicoStrip* s = source.strip ? strip(*source.strip) : nullptr;
        if (s)
            base = stripLabel(*s, names);
        else if (source.port)
            base = label(source.port, names);
        items.push_back(source.what.empty() ? base : base + " " + source.what);
    }
    return joined(items, dot);
}

// The direct output goes last, and only if no feed has already listed its socket, so the same
// socket is not named twice.
std::string ConsoleIndex::destinationsText(const DigicoStrip& s, Names names) const {
    std::vector<std::string> items;
    bool directListed = false;
    if (auto it = outputsOf_.find(s.id); it != outputsOf_.end())
        for (const Output& out : it->second) {
            items.push_back(label(out.socket, names) + (out.right ? " (right)" : ""));
            directListed |= s.direct && *s.direct == out.socket;
        }
    if (s.direct && !directListed) items.push_back(label(s.direct, names));
    return joined(items, dot);
}

// A name, an input, an output or a direct is enough. Inserts alone do not count.
bool ConsoleIndex::inUse(const DigicoStrip& s) const {
    auto it = outputsOf_.find(s.id);
    return !s.isUnnamed() || s.main || s.alt || (it != outputsOf_.end() && !it->second.empty()) || s.direct;
}

// An input counts when a strip or a copy uses it, an output when something feeds it, so the two
// lists are looked up in different maps.
std::pair<int64_t, int64_t> ConsoleIndex::socketsInUse(const DigicoDevice& d) const {
    int64_t in = 0, out = 0;
    for (const auto& p : d.inputs)
        if (auto it = uses_.find(p.id); it != uses_.end() && !it->second.empty()) ++in;
    for (const auto& p : d.outputs)
        if (auto it = sources_.find(p.id); it != sources_.end() && !it->second.empty()) ++out;
    return {in, out};
}

// Gives a short tag and a full sentence, or nothing when no parameter is safed. Parameters 0xC00
// to 0xCFF are the Channel Safes, so safes of 0xC02 and 0x101 count as one Channel Safe and two
// recall safes in all.
std::optional<std::pair<std::string, std::string>> ConsoleIndex::safety(const DigicoStrip& s) const {
    if (s.safes.empty()) return std::nullopt;
    auto channelSafes = [](const std::vector<int64_t>& list) {
        return std::count_if(list.begin(), list.end(), [](int64_t p) { return p >= 0xC00 && p <= 0xCFF; });
    };
    return std::make_pair(std::string("Safe"),
                          fmt::format("Safed from snapshot recall: {} of its {} Channel Safes, {} of its {} recall "
                                      "safes in all",
                                      channelSafes(s.safes), channelSafes(s.safeParams), s.safes.size(),
                                      s.safeParams.size()));
}

bool ConsoleIndex::matches(const DigicoStrip& s, std::string_view query) const {
    if (query.empty()) return true;
    if (auto safe = safety(s); safe && queryMatches(query, safe->first)) return true;
    // The braced list builds all seven texts before the first is compared, so a hit on the name
    // does not save the cost of the labels.
    for (const std::string& text : {s.name, shortLabel(s), label(s.main, s.stereo), label(s.alt, s.stereo),
                                    insertLabel(s.insertA, s.stereo), insertLabel(s.insertB, s.stereo),
                                    destinationsText(s)})
        if (queryMatches(query, text)) return true;
    return false;
}

bool ConsoleIndex::matches(const DigicoPort& socket, bool input, std::string_view query) const {
    if (query.empty()) return true;
    return queryMatches(query, socket.name) ||
           queryMatches(query, input ? usesText(socket.id) : sourcesText(socket.id));
}

bool ConsoleIndex::matches(const DigicoCue& cue, std::string_view query) const {
    if (query.empty()) return true;
    for (const std::string& text : {cue.name, cue.numberText(), cue.note, groupName(cue), midiText(cue)})
        if (queryMatches(query, text)) return true;
    return false;
}

// Searches the decoded wording of the commands, not their bytes, so "Mute on" finds a macro that
// mutes.
bool ConsoleIndex::matches(const DigicoMacro& macro, std::string_view query) const {
    if (query.empty()) return true;
    if (queryMatches(query, macro.name)) return true;
    for (const Bytes& command : macro.commands)
        if (queryMatches(query, commandText(command))) return true;
    return false;
}

// Group numbers start at 1. Zero, or a number past the list, gives no name.
std::string ConsoleIndex::groupName(const DigicoCue& cue) const {
    if (cue.group >= 1 && cue.group <= int64_t(session_.groups.size())) return session_.groups[size_t(cue.group - 1)];
    return "";
}

// Expects 0x41 and then one MIDI message, so a three-byte message has size 4 and a program change
// size 3. The low half of the status is the channel counted from 0: 41 B0 07 64 gives "CC7=100
// ch1". Other shapes are written in hex.
std::string ConsoleIndex::midiText(const Bytes& m) {
    if (m.size() >= 3 && m[0] == 0x41) {
        int status = m[1], channel = (status & 0x0F) + 1, nibble = status >> 4;
        if (nibble == 0x9 && m.size() == 4) return fmt::format("note {} on ch{}", m[2], channel);
        if (nibble == 0x8 && m.size() == 4) return fmt::format("note {} off ch{}", m[2], channel);
        if (nibble == 0xB && m.size() == 4) return fmt::format("CC{}={} ch{}", m[2], m[3], channel);
        if (nibble == 0xC && m.size() == 3) return fmt::format("PC {} ch{}", m[2], channel);
    }
    return hexBytes(m);
}

std::string ConsoleIndex::midiText(const DigicoCue& cue) const {
    std::vector<std::string> items;
    for (const Bytes& m : cue.midi) items.push_back(midiText(m));
    return joined(items, dot);
}

std::string ConsoleIndex::commandText(const Bytes& c) const {
    size_t n = c.size();
    // Family and parameter take up bytes 2 to 5, so anything shorter can only be shown in hex.
    if (n < 6) return hexBytes(c);
    // Both numbers are stored low byte first: 02 08 at offsets 4 and 5 is 0x0802, the 2050 of the
    // insert case below.
    int64_t family = c[2] | c[3] << 8;
    int64_t parameter = c[4] | c[5] << 8;
    if (n >= 18) {
        if (const DigicoSection* sec = section(family)) {
            // The value is a 32-bit float in bytes 14 to 17, hence the minimum size of 18.
            // Building it by shifts makes the result independent of the host's byte order, and
            // memcpy moves the bits without breaking aliasing rules.
            uint32_t bits = uint32_t(c[14]) | uint32_t(c[15]) << 8 | uint32_t(c[16]) << 16 | uint32_t(c[17]) << 24;
            float v;
            std::memcpy(&v, &bits, sizeof v);
            bool on = v >= 0.5f;
            std::string strips = ": " + stripsText(*sec, c[7], c[9]);
            switch (parameter) {
                // Here the last two bytes are a socket id and not part of a float: 01 0A gives
                // 0x0A01.
                case 256: return "Input from " + label(int64_t(c[16] | c[17] << 8)) + strips;
                case 270: return (on ? "Alt input" : "Main input") + strips;
                case 2050: return std::string("Insert ") + (c[6] ? "B" : "A") + " " + (on ? "in" : "out") + strips;
                case 3074: return (on ? "Mute on" : "Mute off") + strips;
                default: {
                    double value = v;
                    // Whole numbers print without a fraction, so 3.0 gives "3" and 2.5 stays
                    // "2.5". The finite test and the limit of two to the 63rd keep the cast inside
                    // int64_t, where an overflow would be undefined.
                    std::string valueText = std::isfinite(value) && std::round(value) == value &&
                                                    std::fabs(value) < 9.223372036854775808e18
                                                ? std::to_string(int64_t(value))
                                                : console::cformat("%g", value);
                    return fmt::format("Control {:04X}", parameter) + (c[6] ? "." + std::to_string(c[6]) : "") +
                           " = " + valueText + strips;
                }
            }
        }
    }
    // Byte 14 holds the text length and the text starts at 15, so a length of 5 needs at least 20
    // bytes. Testing the size first keeps both reads inside the command.
    if (family == 209 && n >= 15 && n >= 15 + size_t(c[14]))
        return "OSC " + latin1(ByteView(c).subspan(15, c[14]));
    // Needs 17 bytes because the controller number is read from offset 16, while its value is at
    // 14.
    if (family == 205 && n >= 17) {
        int channel = c[9] + 1, status = c[4] & 0xF0;
        if (status == 0xB0) return fmt::format("MIDI CC{}={} ch{}", c[16], c[14], channel);
        if (status == 0xC0) return fmt::format("MIDI PC {} ch{}", c[14], channel);
        return "MIDI " + hexBytes(Bytes(c.begin() + 4, c.end()));
    }
    // The first two bytes are not looked at, so a row counts as empty even if they are set.
    if (family == 0 && std::all_of(c.begin() + 2, c.end(), [](uint8_t b) { return b == 0; })) return "(an empty row)";
    return fmt::format("Command {:04X} \u00B7 {:02X}", family, c[4]) + (n >= 15 ? " = " + std::to_string(c[14]) : "");
}

// The ends may come in either order. Up to three strips are listed one by one; more become a range
// with the first and last named strips, such as "1–5 (Kick … Vox)", or the bare range if none has
// a name. A range that covers no strip falls back to the section name and its numbers.
std::string ConsoleIndex::stripsText(const DigicoSection& sec, int64_t from, int64_t to) const {
    int64_t lo = std::min(from, to), hi = std::max(from, to);
    std::string p = ConsoleWords::prefix(sec.family).value_or("");
    std::vector<const DigicoStrip*> covered;
    for (const auto& s : sec.strips)
        if (s.number >= lo && s.number <= hi) covered.push_back(&s);
    // The section's list need not be in number order, and the first and last named strips below
    // rely on it.
    std::stable_sort(covered.begin(), covered.end(), [](auto* a, auto* b) { return a->number < b->number; });
    std::string range = p + std::to_string(lo) + "\u2013" + p + std::to_string(hi);
    if (covered.empty()) return sec.name + " " + p + std::to_string(lo) + (from != to ? "\u2013" + p + std::to_string(hi) : "");
    if (covered.size() <= 3) {
        std::vector<std::string> labels;
        for (auto* s : covered) labels.push_back(stripLabel(*s));
        return joined(labels, ", ");
    }
    const DigicoStrip *firstNamed = nullptr, *lastNamed = nullptr;
    for (auto* s : covered)
        if (!s->isUnnamed()) {
            if (!firstNamed) firstNamed = s;
            lastNamed = s;
        }
    if (firstNamed) range += " (" + firstNamed->name + " \u2026 " + lastNamed->name + ")";
    return range;
}

// Groups the macros by key, with mark 3 going to the on list and other marks to the off list. The
// map returns the keys in rising order, and macros on one key keep their session order.
std::vector<ConsoleIndex::MacroKey> ConsoleIndex::macroKeys() const {
    std::map<int64_t, MacroKey> keys;
    for (const auto& macro : session_.macros) {
        if (!macro.onKey()) continue;
        MacroKey& key = keys[macro.key];
        key.key = macro.key;
        (macro.mark == 3 ? key.on : key.off).push_back(macro);
    }
    std::vector<MacroKey> out;
    for (auto& [k, key] : keys) out.push_back(std::move(key));
    return out;
}

// The complement of macroKeys(): a macro shows up in one of the two results, never in both.
std::vector<DigicoMacro> ConsoleIndex::macrosOnNoKey() const {
    std::vector<DigicoMacro> out;
    for (const auto& macro : session_.macros)
        if (!macro.onKey()) out.push_back(macro);
    return out;
}

}  // namespace rigmere
