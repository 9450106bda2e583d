#include "windows/switches/model/EngageDrawingChunks.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "windows/switches/model/EngageDrawingRecord.h"

namespace rigmere::EngageDrawingChunks {
namespace {

using EngageDrawingRecord::appendCleaned;
using EngageDrawingRecord::Record;
using Offset = EngageDrawingRecord::Offset;
using Element = EngageDrawingRecord::Element;

constexpr const char* unitIdPrefix = "rigmere-run-element-";

// The texts that begin from `from` to `to`, to measure their ink.
void appendTexts(std::vector<Measured>& out, const Record& r, size_t from, size_t to) {
    auto it = std::lower_bound(r.texts.begin(), r.texts.end(), from,
                               [](const auto& text, size_t at) { return text.first < at; });
    for (; it != r.texts.end() && it->first < to; ++it)
        out.push_back({EngageDrawingRecord::textId(r, size_t(it - r.texts.begin())), false, true});
}

}  // namespace

std::optional<Chunks> split(std::string_view svg, size_t elementsPerRun, const std::atomic<bool>* stop) {
    const auto record = EngageDrawingRecord::read(svg, stop);
    if (!record) return std::nullopt;
    const Record& r = *record;

    const auto& elements = r.elements;
    const Element& root = elements.front();
    auto whole = [&] {
        std::string document;
        document.reserve(root.end - root.begin);
        appendCleaned(document, r, root.begin, root.end);
        std::vector<Measured> measured;
        appendTexts(measured, r, root.begin, root.end);
        return Chunks{{std::move(document)}, {0}, {std::move(measured)}};
    };
    // Definitions cut apart could lose what a drawn element refers to, and
    // so could a run drawing another's element by reference.
    if (elementsPerRun == 0 || r.refers || root.definitions) return whole();

    // The groups opened in every document: the root, and each group inside
    // an opened one that holds more than a run. What an opened group holds
    // directly is opened too, defines, or is dealt out to a run whole.
    constexpr size_t closed = std::numeric_limits<size_t>::max();
    std::vector<size_t> openedAs(elements.size(), closed);
    std::vector<size_t> opened;
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        const bool inOpened = e.parent == EngageDrawingRecord::none || openedAs[e.parent] != closed;
        if (!inOpened || e.definitions) continue;
        if (i == 0 || (e.group && e.descendants > elementsPerRun)) {
            openedAs[i] = opened.size();
            opened.push_back(i);
        }
    }
    std::vector<std::vector<size_t>> childrenOf(opened.size());
    for (size_t i = 1; i < elements.size(); ++i)
        if (const size_t at = openedAs[elements[i].parent]; at != closed) childrenOf[at].push_back(i);

    // Runs: sibling elements in a row, broken by whatever is opened or
    // defines between them, at most `elementsPerRun` long.
    struct Run {
        size_t parent = 0;    // the opened group that holds it
        size_t size = 0;
        size_t inParent = 0;  // its place among the runs of its group
    };
    std::vector<Run> runs;
    std::vector<size_t> runsOf(opened.size(), 0);
    std::vector<size_t> runOf(elements.size(), closed);
    auto deal = [&](auto& self, size_t at) -> void {
        bool broken = true;
        for (size_t child : childrenOf[at]) {
            const Element& e = elements[child];
            if (openedAs[child] != closed) {
                self(self, openedAs[child]);
                broken = true;
            } else if (e.definesOnly) {
                broken = true;
            } else {
                if (broken || runs.back().size == elementsPerRun)
                    runs.push_back(Run{at, 0, runsOf[at]++});
                broken = false;
                ++runs.back().size;
                runOf[child] = runs.size() - 1;
            }
        }
    };
    deal(deal, 0);
    if (runs.size() <= 1) return whole();

    const size_t count = runs.size();
    std::vector<std::string> documents(count);
    for (std::string& document : documents) document.reserve(svg.size() / count + 4096);
    std::vector<std::vector<Measured>> measured(count);
    auto toEvery = [&](size_t from, size_t to) {
        for (std::string& document : documents) appendCleaned(document, r, from, to);
    };
    auto write = [&](auto& self, size_t at) -> void {
        const Element& group = elements[opened[at]];
        toEvery(group.begin, group.startEnd);
        for (size_t child : childrenOf[at]) {
            const Element& e = elements[child];
            if (openedAs[child] != closed) {
                self(self, openedAs[child]);
            } else if (e.definesOnly) {
                toEvery(e.begin, e.end);
            } else {
                // Each element of a run has an id to measure it by: a
                // group's bounds are not to be trusted when it holds texts
                // that are translated themselves.
                std::string& into = documents[runOf[child]];
                std::vector<Measured>& measures = measured[runOf[child]];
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

    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    // The k-th of n runs of a group lies k/n of the way through it.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return runs[a].inParent * runsOf[runs[b].parent] < runs[b].inParent * runsOf[runs[a].parent];
    });
    std::vector<size_t> shared;
    for (size_t at = 0; at < opened.size(); ++at)
        for (size_t child : childrenOf[at])
            if (openedAs[child] == closed && elements[child].definesOnly) shared.push_back(child);
    std::sort(shared.begin(), shared.end());
    return Chunks{std::move(documents), std::move(order), std::move(measured),
                  EngageTextProbes::build(r, shared, elementsPerRun)};
}

}  // namespace rigmere::EngageDrawingChunks
