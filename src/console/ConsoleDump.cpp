/*
 * Turns a parsed console file into JSON text. json() builds a root object with the keys "session"
 * and "log", fills each from session() or log() or writes null, and passes the tree to the
 * canonical writer. The small helpers in the unnamed namespace map each absent optional to null,
 * so a key stays in place when its data is missing and a reader can rely on the shape. No state is
 * kept between calls.
 */
#include "console/ConsoleDump.h"

#include <cmath>

#include "console/ConsoleIndex.h"
#include "util/CanonicalJson.h"

namespace rigmere::ConsoleDump {

namespace {

using Json = nlohmann::json;

// Tests whether a value is present, not what it is: an id of 0 is written as 0, and only an absent
// one becomes null.
Json opt(const std::optional<int64_t>& value) { return value ? Json(*value) : Json(nullptr); }

// A value the file stored as a 32-bit float; one that is not finite has no
// JSON form and is written null.
Json number(float value) { return std::isfinite(value) ? Json(double(value)) : Json(nullptr); }

// Null means the session has no such stage. A stage that is present but switched out still gives
// an object, with "in" false and its bands kept.
Json eq(const std::optional<DigicoEQ>& stage) {
    if (!stage) return nullptr;
    Json bands = Json::array();
    // A band is written by position: shape, frequency, q, gain. Readers find the values by index,
    // so the order is part of the format.
    for (const auto& b : stage->bands) bands.push_back(Json::array({b.shape, number(b.frequency), number(b.q), number(b.gain)}));
    return Json{{"in", stage->isIn}, {"bands", bands}};
}

Json filters(const std::optional<DigicoFilters>& pair) {
    if (!pair) return nullptr;
    return Json{{"lpf", Json::array({pair->lpfIn, number(pair->lpf)})},
                {"hpf", Json::array({pair->hpfIn, number(pair->hpf)})}};
}

// Starts from an explicit array so that an empty list is written as [] and not as null, which a
// default-built Json would give.
Json ports(const std::vector<DigicoPort>& list) {
    Json out = Json::array();
    for (const auto& p : list) out.push_back({{"id", p.id}, {"number", p.number}, {"name", p.name}});
    return out;
}

// A null "input" or "inserts" means the strip lacks that module. A module with nothing patched
// gives the array with nulls inside, such as [null, null] for an input. "direct" has one level
// only, so both cases give null there.
Json strip(const DigicoStrip& s) {
    Json out;
    out["id"] = s.id;
    out["number"] = s.number;
    out["name"] = s.name;
    out["stereo"] = s.stereo;
    out["input"] = s.hasInputModule ? Json::array({opt(s.main), opt(s.alt)}) : Json(nullptr);
    out["inserts"] = s.hasInserts ? Json::array({Json::array({opt(s.insertA.send), opt(s.insertA.ret)}),
                                                 Json::array({opt(s.insertB.send), opt(s.insertB.ret)})})
                                  : Json(nullptr);
    out["direct"] = s.hasDirect ? opt(s.direct) : Json(nullptr);
    // The flags keep their stored order, index 0 being insert A as in ConsoleIndex::insertIn. Null
    // means the session stores none, which differs from all false.
    if (s.insertIn) {
        Json flags = Json::array();
        for (bool flag : *s.insertIn) flags.push_back(flag);
        out["insert_in"] = flags;
    } else {
        out["insert_in"] = nullptr;
    }
    out["safes"] = s.safes;
    out["safe_params"] = s.safeParams;
    out["eq"] = {{"sd", eq(s.eq.sd)},
                 {"filters", filters(s.eq.filters)},
                 {"mustard", eq(s.eq.mustard)},
                 {"mustard_filters", filters(s.eq.mustardFilters)}};
    return out;
}

// Raw bytes need not be valid UTF-8 and so cannot go into a JSON string as they are; each entry
// becomes one string of hex digits.
Json hexList(const std::vector<Bytes>& list) {
    Json out = Json::array();
    for (const auto& bytes : list) out.push_back(hex(bytes));
    return out;
}

Json optText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

std::string hex(const Bytes& bytes) { return hexBytes(bytes); }

// Ids are written as the raw numbers the session uses, without the labels ConsoleIndex makes, so
// feeds and copies can be matched to strips and ports by number.
Json session(const DigicoSession& s) {
    Json devices = Json::array(), sections = Json::array(), feeds = Json::array(), copies = Json::array(),
         cues = Json::array(), macros = Json::array();
    for (const auto& d : s.devices)
        devices.push_back({{"name", d.name}, {"inputs", ports(d.inputs)}, {"outputs", ports(d.outputs)}});
    for (const auto& sec : s.sections) {
        Json strips = Json::array();
        for (const auto& st : sec.strips) strips.push_back(strip(st));
        sections.push_back({{"family", sec.family}, {"name", sec.name}, {"strips", strips}});
    }
    // The tap goes out whole; ConsoleIndex takes just its low byte as the tap point.
    for (const auto& f : s.feeds) feeds.push_back({{"socket", f.socket}, {"source", f.source}, {"tap", f.tap}});
    for (const auto& c : s.copies) copies.push_back({{"from", c.from}, {"to", c.to}});
    for (const auto& c : s.cues)
        cues.push_back({{"number", c.number}, {"name", c.name}, {"stored", c.stored}, {"group", c.group},
                        {"note", c.note}, {"midi", hexList(c.midi)}});
    for (const auto& m : s.macros)
        macros.push_back({{"id", m.id}, {"name", m.name}, {"mark", m.mark}, {"key", m.key}, {"colour", hex(m.colour)},
                          {"commands", hexList(m.commands)}, {"more", opt(m.more)}});
    // nlohmann::json reads a braced list of pairs that each start with a string as an object. Its
    // default object type sorts by key, so the order written here has no effect.
    return {{"console", s.console}, {"format", s.format},          {"devices", devices}, {"sections", sections},
            {"feeds", feeds},       {"copies", copies},            {"unread", s.unread}, {"cues", cues},
            {"groups", s.groups},   {"macros", macros}};
}

Json log(const ConsoleLog& l) {
    Json kinds = Json::object(), loads = Json::array(), flagged = Json::array();
    for (const auto& [kind, count] : l.counts) kinds[ConsoleLogKinds::rawValue(kind)] = count;
    for (const auto& load : l.loads)
        loads.push_back({{"time", load.stamp},
                         {"file", load.file},
                         {"started", optText(load.started)},
                         {"role", ConsoleSessionLoad::rawValue(load.role)},
                         {"from_partner", load.fromPartner},
                         {"saved_as", optText(load.savedAs)}});
    // Only alerts and errors are written out in full; the other kinds appear just as totals in
    // "kinds", which keeps the dump of a long log small.
    for (const auto& line : l.lines)
        if (line.kind == ConsoleLogKind::alert || line.kind == ConsoleLogKind::error)
            flagged.push_back({{"time", line.stamp()}, {"text", line.text}});
    Json untimed = Json::array();
    for (const auto& u : l.untimed) untimed.push_back(u);
    return {{"lines", int64_t(l.lines.size())}, {"untimed", untimed},     {"kinds", kinds},
            {"first", optText(l.first())},      {"last", optText(l.last())}, {"boots", l.boots},
            {"loads", loads},                   {"flagged", flagged}};
}

// A report can fill both keys, a loose session or log only its own. A successful dump has at least
// the two keys, so an empty string means the writer failed.
std::string json(const ConsoleFile& file) {
    nlohmann::json root = nlohmann::json::object();
    root["session"] = file.session() ? session(*file.session()) : nlohmann::json(nullptr);
    root["log"] = file.log() ? log(*file.log()) : nlohmann::json(nullptr);
    // Only the writing is guarded: an exception thrown while the tree is being built goes on to
    // the caller.
    try {
        return CanonicalJson::write(root);
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace rigmere::ConsoleDump
