/*
 * Builds a whole session out of the tables and blocks that the lower-level readers find in the
 * bytes. Blocks carry names but no port ids, so align() first ties them to ports by comparing runs
 * of names; strips, safes, feeds and copies are then read through those line-ups. A line-up holds
 * pointers into the block list it was made from, so that list must stay alive and unchanged while
 * parse() works. A failed line-up does not stop the parse: the fields that depend on it stay
 * unset.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "console/DeviceNames.h"
#include "console/DigicoParser.h"

namespace rigmere::DigicoParser {

namespace {

using LineUp = std::optional<std::map<int64_t, const Block*>>;

// First value of each (parameter, index) of a block, for blocks read many times.
class Values {
public:
    explicit Values(const Block& block) {
        map_.reserve(block.params.size());
        // try_emplace keeps the first record of a repeated key, the same one Block::value would
        // return.
        for (const Param& p : block.params) map_.try_emplace(key(p.param, p.index), std::make_pair(p.lo, p.hi));
    }
    std::pair<int64_t, int64_t> operator()(int64_t param, int64_t index) const {
        auto it = map_.find(key(param, index));
        // A missing record reads as (0, 0), just like a record stored with two zeros.
        return it == map_.end() ? std::make_pair(int64_t(0), int64_t(0)) : it->second;
    }
    float number(int64_t param, int64_t index) const {
        auto [lo, hi] = (*this)(param, index);
        return DigicoParser::number(lo, hi);
    }

private:
    // The index fills the low 16 bits and the parameter the bits above, so 0x405 with index 2
    // gives 0x4050002. Indexes that differ only above 16 bits would share a key.
    static uint64_t key(int64_t param, int64_t index) { return uint64_t(param) << 16 | uint64_t(index & 0xFFFF); }
    std::unordered_map<uint64_t, std::pair<int64_t, int64_t>> map_;
};

// NaN compares false and so counts as off.
bool isOn(float value) { return value >= 0.5f; }

// An id of zero means that nothing is patched.
std::optional<int64_t> idFrom(int64_t hi) { return hi == 0 ? std::nullopt : std::optional<int64_t>(hi); }

// The shape code is a float in the file; a value that is not finite or does
// not fit an integer is treated as no known shape.
int64_t shapeCode(float value) {
    float rounded = std::floor(value + 0.5f);
    // The limit lies just below 2^63 (about 9.22e18); converting a float beyond the integer's
    // range would be undefined. NaN and infinity fail the first test.
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18f) return 0;
    return int64_t(rounded);
}

// Null covers both a type that could not be lined up and an id without a block, so callers need
// only one test.
const Block* blockFor(const LineUp& lineUp, int64_t id) {
    if (!lineUp) return nullptr;
    auto it = lineUp->find(id);
    return it == lineUp->end() ? nullptr : it->second;
}

// Takes a copy, so the table keeps its own order; ports with equal ids stay in table order.
std::vector<DigicoPort> byID(std::vector<DigicoPort> ports) {
    std::stable_sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return ports;
}

}  // namespace

// Greedy and all or nothing: from the current block on, the first pending family whose port names
// all equal the next block names takes that run. With blocks Kick, Snare, Vox and families 1 (Vox)
// and 2 (Kick, Snare), family 2 takes the first two blocks and family 1 the third. Families may be
// left over, but one unclaimed block fails the pass. The pointers returned point into the blocks
// argument.
std::optional<std::map<int64_t, const Block*>> align(const std::vector<Block>& blocks, int64_t type,
                                                     const TableMap& tables, const std::vector<int64_t>& families) {
    std::vector<const Block*> candidates;
    for (const Block& block : blocks)
        if (block.type == type) candidates.push_back(&block);
    if (candidates.empty()) return std::nullopt;
    std::set<int64_t> taking(families.begin(), families.end());
    // The first pass expects each family's blocks in id order, the second in the order of the
    // ports' positions.
    for (int pass = 1; pass <= 2; ++pass) {
        std::map<int64_t, std::vector<DigicoPort>> pending;
        for (int64_t family : taking) {
            auto table = tables.find(family);
            // An empty port list would match anywhere without consuming a block.
            if (table == tables.end() || table->second.ports.empty()) continue;
            auto ports = table->second.ports;
            if (pass == 1)
                ports = byID(std::move(ports));
            else
                std::stable_sort(ports.begin(), ports.end(),
                                 [](const auto& a, const auto& b) { return a.position < b.position; });
            pending.emplace(family, std::move(ports));
        }
        std::map<int64_t, const Block*> result;
        size_t offset = 0;
        while (offset < candidates.size()) {
            auto match = std::find_if(pending.begin(), pending.end(), [&](const auto& entry) {
                const auto& ports = entry.second;
                if (offset + ports.size() > candidates.size()) return false;
                for (size_t i = 0; i < ports.size(); ++i)
                    if (ports[i].name != candidates[offset + i]->name) return false;
                return true;
            });
            if (match == pending.end()) break;
            for (const DigicoPort& port : match->second) result[port.id] = candidates[offset++];
            // Each family can claim only one run, so two families with equal names take theirs in
            // turn, lowest family first.
            pending.erase(match);
        }
        if (offset == candidates.size()) return result;
    }
    return std::nullopt;
}

// Parameter numbers start at the type times 256: type 4 reads its switch from 0x402 and its bands
// from 0x404 to 0x407. A band exists where a base + 5 (frequency) record does, and the set yields
// bands in ascending index order, each once.
std::optional<DigicoEQ> chain(const Block* block, int64_t type) {
    if (!block) return std::nullopt;
    int64_t base = type * 256;
    Values values(*block);
    DigicoEQ eq;
    eq.isIn = isOn(values.number(base + 2, 0));
    std::set<int64_t> indexes;
    for (const Param& p : block->params)
        if (p.param == base + 5) indexes.insert(p.index);
    for (int64_t i : indexes)
        eq.bands.push_back({i, shapeCode(values.number(base + 4, i)), values.number(base + 5, i),
                            values.number(base + 6, i), values.number(base + 7, i)});
    return eq;
}

// Index 0 is the low-pass filter and index 1 the high-pass; for type 7 the switches are at 0x703
// and the frequencies at 0x705.
std::optional<DigicoFilters> filterPair(const Block* block, int64_t type) {
    if (!block) return std::nullopt;
    int64_t base = type * 256;
    Values values(*block);
    return DigicoFilters{isOn(values.number(base + 3, 0)), values.number(base + 5, 0),
                         isOn(values.number(base + 3, 1)), values.number(base + 5, 1)};
}

DigicoSession parse(ByteView data) {
    if (!looksLikeSession(data)) throw DigicoError::notASession();
    DigicoSession session;
    std::tie(session.console, session.format) = header(data);
    TableMap tables = portTable(data);
    if (tables.empty()) throw DigicoError::noPortTable();
    std::vector<Block> all = blocks(data);
    std::vector<Block> live = liveRun(all);
    // The live run holds its own copies, so the full block list can be released before the rest of
    // the work.
    all.clear();
    all.shrink_to_fit();

    std::vector<int64_t> stripFamilies, inputFamilies, outputFamilies;
    // Families below 27 are strips, 27 to 76 input sockets, and 77 and up output sockets.
    for (const auto& [family, table] : tables) {
        if (family < stripLimit)
            stripFamilies.push_back(family);
        else if (family < outputFamily)
            inputFamilies.push_back(family);
        else
            outputFamilies.push_back(family);
    }
    TableMap merged = tables;
    // emplace leaves a family already in the port table untouched. Orphan families only help the
    // line-ups: without them their blocks would stay unclaimed and fail the whole type. They get
    // no section of their own.
    for (auto& [family, table] : orphans(data, tables)) merged.emplace(family, std::move(table));
    std::vector<int64_t> liningUp;
    for (const auto& [family, table] : merged)
        if (family < stripLimit) liningUp.push_back(family);

    LineUp inputs = align(live, 1, merged, liningUp);
    LineUp inserts = align(live, 8, merged, liningUp);
    LineUp directs = align(live, 14, merged, liningUp);
    LineUp sdEQ = align(live, 4, merged, liningUp);
    LineUp sdFilters = align(live, 7, merged, liningUp);
    LineUp mustardEQ = align(live, 28, merged, liningUp);
    LineUp mustardFilters = align(live, 27, merged, liningUp);

    std::map<int64_t, std::set<int64_t>> safesSet, safesPresent;
    std::set<int64_t> types;
    for (const Block& block : live) types.insert(block.type);
    // Safes can sit in a block of any type, so every type present is tried against the strips, and
    // those that do not line up are skipped. Results for one strip add up across types.
    for (int64_t type : types) {
        LineUp lineUp = align(live, type, merged, liningUp);
        if (!lineUp) continue;
        for (const auto& [id, block] : *lineUp)
            for (const Param& p : block->params) {
                int64_t low = p.param & 0xFF;
                // Only low bytes 0xF0 to 0xFA count: 0x8F1 is taken, while 0x8FE, the insert send,
                // is not.
                if (low < 0xF0 || low > 0xFA) continue;
                safesPresent[id].insert(p.param);
                if (p.lo != 0 || p.hi != 0) safesSet[id].insert(p.param);
            }
    }

    // Sockets line up against the port table alone, without the orphans.
    LineUp inputSockets = align(live, 17, tables, inputFamilies);
    LineUp outputSockets = align(live, 18, tables, outputFamilies);

    for (int64_t family : stripFamilies) {
        const Table& table = tables.at(family);
        DigicoSection section{family, table.name, {}};
        for (const DigicoPort& port : byID(table.ports)) {
            DigicoStrip strip;
            strip.id = port.id;
            strip.number = port.number;
            strip.name = port.name;
            strip.stereo = port.stereo;
            if (const Block* b = blockFor(inputs, port.id)) {
                Values v(*b);
                // Set even when both ids are empty, which tells an unpatched strip from one whose
                // block was not found.
                strip.hasInputModule = true;
                strip.main = idFrom(v(0x100, 0).second);
                strip.alt = idFrom(v(0x100, 1).second);
            }
            if (const Block* b = blockFor(inserts, port.id)) {
                Values v(*b);
                strip.hasInserts = true;
                strip.insertA = {idFrom(v(0x8FE, 0).second), idFrom(v(0x800, 0).second)};
                strip.insertB = {idFrom(v(0x8FE, 1).second), idFrom(v(0x800, 1).second)};
                strip.insertIn = std::vector<bool>{isOn(v.number(0x802, 0)), isOn(v.number(0x802, 1))};
            }
            if (const Block* b = blockFor(directs, port.id)) {
                strip.hasDirect = true;
                strip.direct = idFrom(Values(*b)(0xEFE, 0).second);
            }
            if (auto it = safesSet.find(port.id); it != safesSet.end())
                strip.safes.assign(it->second.begin(), it->second.end());
            if (auto it = safesPresent.find(port.id); it != safesPresent.end())
                strip.safeParams.assign(it->second.begin(), it->second.end());
            strip.eq.sd = chain(blockFor(sdEQ, port.id), 4);
            strip.eq.filters = filterPair(blockFor(sdFilters, port.id), 7);
            strip.eq.mustard = chain(blockFor(mustardEQ, port.id), 28);
            strip.eq.mustardFilters = filterPair(blockFor(mustardFilters, port.id), 27);
            section.strips.push_back(std::move(strip));
        }
        session.sections.push_back(std::move(section));
    }

    std::set<int64_t> used;
    // The map runs in ascending order, so an input family is met before the output family 50 above
    // it: 27 takes in 77 as one device under the input table's name, and 77 is then skipped. An
    // output family without such a partner becomes a device of its own.
    for (const auto& [family, table] : tables) {
        if (family < stripLimit || used.count(family)) continue;
        DigicoDevice device;
        device.name = table.name;
        if (family < outputFamily) {
            device.inputFamily = family;
            device.inputs = byID(table.ports);
            if (auto partner = tables.find(family + 50); partner != tables.end()) {
                device.outputFamily = family + 50;
                device.outputs = byID(partner->second.ports);
            }
            used.insert(family + 50);
        } else {
            device.outputFamily = family;
            device.outputs = byID(table.ports);
        }
        session.devices.push_back(std::move(device));
    }
    std::vector<std::string> names;
    names.reserve(session.devices.size());
    for (const auto& device : session.devices) names.push_back(device.name);
    // Numbering needs the full device list, as a count depends on all the other names.
    names = DeviceNames::numbered(names);
    for (size_t i = 0; i < names.size(); ++i) session.devices[i].name = std::move(names[i]);

    if (outputSockets)
        for (const auto& [socket, block] : *outputSockets) {
            // The high half is the id of the source and the low half the tap; a socket without a
            // source yields no feed.
            auto [lo, hi] = block->value(0x1200, 0);
            if (hi != 0) session.feeds.push_back({socket, hi, lo});
        }
    if (inputSockets)
        for (const auto& [socket, block] : *inputSockets) {
            auto [lo, hi] = block->value(0x11FE, 0);
            if (hi != 0) session.copies.push_back({socket, hi});
        }

    // A kind is listed both when the session has no blocks of that type and when their names did
    // not line up. Equalisers and filters are not reported here.
    if (!inputs) session.unread.push_back("inputs");
    if (!inserts) session.unread.push_back("inserts");
    if (!directs) session.unread.push_back("direct outputs");
    if (!inputSockets) session.unread.push_back("input sockets");
    if (!outputSockets) session.unread.push_back("output sockets");

    // Cues are sought ahead of the live blocks and macros after them; without live blocks both
    // searches cover all the data. Groups are sought ahead of the first cue found, so a session
    // without cues gets none.
    size_t before = live.empty() ? data.size() : size_t(live.front().at);
    auto found = cues(data, before);
    if (!found.empty()) session.groups = groups(data, found.front().second);
    session.cues.reserve(found.size());
    for (auto& [cue, offset] : found) session.cues.push_back(std::move(cue));
    session.macros = macros(data, live.empty() ? 0 : size_t(live.back().end));
    return session;
}

}  // namespace rigmere::DigicoParser
