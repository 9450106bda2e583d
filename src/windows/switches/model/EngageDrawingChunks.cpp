#include "windows/switches/model/EngageDrawingChunks.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "windows/switches/model/EngageDrawingRecord.h"

namespace rigmere::EngageDrawingChunks {
namespace {

using EngageDrawingRecord::appendCleaned;
using EngageDrawingRecord::Record;
using Offset = EngageDrawingRecord::Offset;
using Element = EngageDrawingRecord::Element;

constexpr const char* unitIdPrefix = "rigmere-run-element-";
// Room for the id given to an element (a run's element, or a text): at most
// ` id="rigmere-run-element-`, twenty digits and `"`.
constexpr size_t idRoom = 48;
constexpr size_t closed = std::numeric_limits<size_t>::max();

// The texts that begin from `from` to `to`, to measure their ink.
void appendTexts(std::vector<Measured>& out, const Record& r, size_t from, size_t to) {
    auto it = std::lower_bound(r.texts.begin(), r.texts.end(), from,
                               [](const auto& text, size_t at) { return text.first < at; });
    for (; it != r.texts.end() && it->first < to; ++it)
        out.push_back({EngageDrawingRecord::textId(r, size_t(it - r.texts.begin())), false, true});
}

// How many drawn texts begin from `from` to `to`.
size_t textsWithin(const Record& r, size_t from, size_t to) {
    auto at = [&](size_t offset) {
        return std::lower_bound(r.texts.begin(), r.texts.end(), offset,
                                [](const auto& text, size_t where) { return text.first < where; });
    };
    return size_t(at(to) - at(from));
}

}  // namespace

// The drawing read, and each of its elements given its place: opened in
// every document, defining in every document, or dealt out to a run.
struct Cutting::State {
    Record r;
    size_t elementsPerRun = 0;
    bool whole = false;  // left whole: one document
    std::vector<size_t> openedAs;  // per element: its place among the opened groups, or closed
    std::vector<size_t> opened;
    std::vector<std::vector<size_t>> childrenOf;  // per opened group
    // Runs: sibling elements in a row, broken by whatever is opened or
    // defines between them, at most `elementsPerRun` long.
    struct Run {
        size_t parent = 0;    // the opened group that holds it
        size_t size = 0;
        size_t bytes = 0;     // of its elements, and the ids given to them
        size_t kind = 0;      // the name its elements most often have, by number
    };
    std::vector<Run> runs;
    std::vector<size_t> runOf;   // per element dealt out
    size_t common = 0;           // the bytes every document holds
};

Cutting::Cutting(std::unique_ptr<State> state) : state_(std::move(state)) {}
Cutting::Cutting(Cutting&&) noexcept = default;
Cutting& Cutting::operator=(Cutting&&) noexcept = default;
Cutting::~Cutting() = default;

size_t Cutting::runCount() const { return state_->whole ? 1 : state_->runs.size(); }

std::optional<Cutting> Cutting::read(std::string_view svg, size_t elementsPerRun, const std::atomic<bool>* stop) {
    auto record = EngageDrawingRecord::read(svg, stop);
    if (!record) return std::nullopt;
    auto state = std::make_unique<State>();
    State& c = *state;
    c.r = std::move(*record);
    c.elementsPerRun = elementsPerRun;
    const Record& r = c.r;
    const auto& elements = r.elements;
    // Definitions cut apart could lose what a drawn element refers to, and
    // so could a run drawing another's element by reference.
    if (elementsPerRun == 0 || r.refers || elements.front().definitions) {
        c.whole = true;
        return Cutting(std::move(state));
    }

    // The groups opened in every document: the root, and each group inside
    // an opened one that holds more than a run. What an opened group holds
    // directly is opened too, defines, or is dealt out to a run whole.
    c.openedAs.assign(elements.size(), closed);
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        const bool inOpened = e.parent == EngageDrawingRecord::none || c.openedAs[e.parent] != closed;
        if (!inOpened || e.definitions) continue;
        if (i == 0 || (e.group && e.descendants > elementsPerRun)) {
            c.openedAs[i] = c.opened.size();
            c.opened.push_back(i);
        }
    }
    c.childrenOf.resize(c.opened.size());
    for (size_t i = 1; i < elements.size(); ++i)
        if (const size_t at = c.openedAs[elements[i].parent]; at != closed) c.childrenOf[at].push_back(i);

    c.runOf.assign(elements.size(), closed);
    // Each element's name, by number, tallied for the run it is dealt to.
    std::unordered_map<std::string_view, size_t> names;
    std::vector<size_t> tally;
    std::vector<size_t> tallied;  // the names counted in the run being dealt
    auto nameOf = [&](const Element& e) {
        std::string_view name = r.svg.substr(e.begin + 1, e.startEnd - e.begin - 1);
        name = name.substr(0, name.find_first_of(" \t\r\n/>"));
        if (const size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        const size_t number = names.try_emplace(name, names.size()).first->second;
        if (number >= tally.size()) tally.resize(number + 1, 0);
        return number;
    };
    auto close = [&] {
        if (c.runs.empty()) return;
        size_t most = 0;
        for (size_t name : tallied)
            if (tally[name] > most) {
                most = tally[name];
                c.runs.back().kind = name;
            }
        for (size_t name : tallied) tally[name] = 0;
        tallied.clear();
    };
    auto deal = [&](auto& self, size_t at) -> void {
        const Element& group = elements[c.opened[at]];
        c.common += (group.startEnd - group.begin) + (group.end - group.close);
        bool broken = true;
        for (size_t child : c.childrenOf[at]) {
            const Element& e = elements[child];
            if (c.openedAs[child] != closed) {
                self(self, c.openedAs[child]);
                broken = true;
            } else if (e.definesOnly) {
                c.common += e.end - e.begin;
                broken = true;
            } else {
                if (broken || c.runs.back().size == elementsPerRun) {
                    close();
                    c.runs.push_back(State::Run{at});
                }
                broken = false;
                State::Run& run = c.runs.back();
                ++run.size;
                if (const size_t name = nameOf(e); tally[name]++ == 0) tallied.push_back(name);
                run.bytes += (e.end - e.begin) + idRoom * (1 + textsWithin(r, e.begin, e.end));
                c.runOf[child] = c.runs.size() - 1;
            }
        }
    };
    deal(deal, 0);
    close();
    c.whole = c.runs.size() <= 1;
    return Cutting(std::move(state));
}

Chunks Cutting::documents() const {
    const State& c = *state_;
    const Record& r = c.r;
    const auto& elements = r.elements;
    if (c.whole) {
        const Element& root = elements.front();
        std::string document;
        document.reserve(root.end - root.begin);
        appendCleaned(document, r, root.begin, root.end);
        std::vector<Measured> measured;
        appendTexts(measured, r, root.begin, root.end);
        return Chunks{{std::move(document)}, {0}, {std::move(measured)}, std::nullopt};
    }

    const size_t count = c.runs.size();
    std::vector<std::string> documents(count);
    // Each document is written into room of its own size: grown as it is
    // written, it would be copied at each step, into memory the process
    // touches for the first time.
    for (size_t i = 0; i < count; ++i) documents[i].reserve(c.common + c.runs[i].bytes);
    std::vector<std::vector<Measured>> measured(count);
    auto toEvery = [&](size_t from, size_t to) {
        for (std::string& document : documents) appendCleaned(document, r, from, to);
    };
    auto write = [&](auto& self, size_t at) -> void {
        const Element& group = elements[c.opened[at]];
        toEvery(group.begin, group.startEnd);
        for (size_t child : c.childrenOf[at]) {
            const Element& e = elements[child];
            if (c.openedAs[child] != closed) {
                self(self, c.openedAs[child]);
            } else if (e.definesOnly) {
                toEvery(e.begin, e.end);
            } else {
                // Each element of a run has an id to measure it by: a
                // group's bounds are not to be trusted when it holds texts
                // that are translated themselves.
                std::string& into = documents[c.runOf[child]];
                std::vector<Measured>& measures = measured[c.runOf[child]];
                if (e.text) {
                    appendCleaned(into, r, e.begin, e.end);
                    const size_t itself = measures.size();
                    appendTexts(measures, r, e.begin, e.end);
                    if (measures.size() > itself) measures[itself].unit = true;
                } else {
                    Measured unit{{}, true, false};
                    const size_t place = r.idPlace(e);
                    if (const auto own = r.ids.find(child); own != r.ids.end()) {
                        unit.id = own->second;
                        appendCleaned(into, r, e.begin, e.end);
                    } else {
                        unit.id = unitIdPrefix + std::to_string(child);
                        appendCleaned(into, r, e.begin, place);
                        into += " id=\"" + unit.id + '"';
                        appendCleaned(into, r, place, e.end);
                    }
                    measures.push_back(std::move(unit));
                    appendTexts(measures, r, e.begin, e.end);
                }
            }
        }
        toEvery(group.close, group.end);
    };
    write(write, 0);

    // A layer: the runs of one group in a row whose elements are mostly of
    // one name (a group of cables, then one of switches; or the switches,
    // then the cables, in one group).
    std::vector<size_t> layerOf(count), place(count), layerSize;
    {
        // Per group: the layer its last run is in, and that layer's name.
        std::vector<size_t> layerOfGroup(c.opened.size(), closed), kindOfGroup(c.opened.size(), 0);
        for (size_t i = 0; i < count; ++i) {
            const State::Run& run = c.runs[i];
            size_t& layer = layerOfGroup[run.parent];
            if (layer == closed || kindOfGroup[run.parent] != run.kind) {
                layer = layerSize.size();
                layerSize.push_back(0);
                kindOfGroup[run.parent] = run.kind;
            }
            layerOf[i] = layer;
            place[i] = layerSize[layer]++;
        }
    }
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    // The k-th of n runs of a layer lies k/n of the way through it.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return place[a] * layerSize[layerOf[b]] < place[b] * layerSize[layerOf[a]];
    });
    return Chunks{std::move(documents), std::move(order), std::move(measured), std::nullopt};
}

std::optional<EngageTextProbes::Probes> Cutting::probes() const {
    const State& c = *state_;
    if (c.whole) return std::nullopt;
    std::vector<size_t> shared;
    for (size_t at = 0; at < c.opened.size(); ++at)
        for (size_t child : c.childrenOf[at])
            if (c.openedAs[child] == closed && c.r.elements[child].definesOnly) shared.push_back(child);
    std::sort(shared.begin(), shared.end());
    return EngageTextProbes::build(c.r, shared, c.elementsPerRun);
}

std::optional<Chunks> split(std::string_view svg, size_t elementsPerRun, const std::atomic<bool>* stop) {
    auto cutting = Cutting::read(svg, elementsPerRun, stop);
    if (!cutting) return std::nullopt;
    Chunks chunks = cutting->documents();
    chunks.ink = cutting->probes();
    return chunks;
}

}  // namespace rigmere::EngageDrawingChunks
