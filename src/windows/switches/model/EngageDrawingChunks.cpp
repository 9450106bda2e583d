#include "windows/switches/model/EngageDrawingChunks.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "windows/switches/model/EngageDrawingSvg.h"

namespace rigmere::EngageDrawingChunks {
namespace {

constexpr const char* unitIdPrefix = "rigmere-run-element-";
constexpr const char* textIdPrefix = "rigmere-text-";

// Elements that draw nothing where they stand; every document keeps them so
// that whatever a run refers to is there.
bool definesOnly(std::string_view name) {
    static const std::unordered_set<std::string_view> names = {
        "defs",   "style",  "symbol", "linearGradient", "radialGradient", "clipPath", "mask",
        "pattern", "marker", "filter", "font",          "font-face",      "title",    "desc",
        "metadata", "script"};
    return names.count(name) > 0;
}

// Cleaning and cutting in one reading: every element's place in the bytes is
// noted, then each document is put together from copies of those bytes.
struct Recorder {
    // Offsets and counts fit 32 bits (the bytes are at most INT_MAX long);
    // a large drawing has hundreds of thousands of elements.
    using Offset = uint32_t;
    static constexpr Offset none = std::numeric_limits<Offset>::max();
    struct Element {
        Offset begin = 0;     // the '<' of its start tag
        Offset startEnd = 0;  // just past its start tag
        Offset close = 0;     // its end tag's '<' (startEnd for an empty tag)
        Offset end = 0;       // just past its end tag
        Offset parent = none;
        Offset descendants = 0;
        bool group = false;        // a <g>, which may be opened in every document
        bool text = false;         // a drawn <text>, noted in `texts`
        bool definesOnly = false;  // by its own name
        bool definitions = false;  // it or an element around it only defines
    };
    static constexpr int maxDepth = 512;

    XML_Parser parser = nullptr;
    std::string_view svg;
    const std::atomic<bool>* stop = nullptr;
    bool refused = false;
    bool refers = false;  // a <use> draws by reference
    int depth = 0;
    int skipping = 0;  // depth of the dropped image being skipped; 0: none
    std::vector<Element> elements;
    std::vector<Offset> open;
    // What the copies change, in the order of the bytes: the images taken
    // out (a range dropped), and an id given to each drawn text that has
    // none (inserted at a point), so that its ink can be measured.
    struct Edit {
        size_t from = 0;
        size_t to = 0;
        Offset text = none;  // the text whose id goes in
    };
    std::vector<Edit> edits;
    // The drawn texts, in the order of the bytes: where each begins, and its
    // id (its own, or none: ours, by its number).
    std::vector<std::pair<Offset, std::optional<std::string>>> texts;
    std::unordered_map<size_t, std::string> ids;  // of the elements that have one

    void refuse() {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }
    Offset here() const { return Offset(XML_GetCurrentByteIndex(parser)); }
    Offset length() const { return Offset(XML_GetCurrentByteCount(parser)); }

    // Where an id goes into an element's start tag: before its '>' or '/>'.
    size_t idPlace(const Element& e) const {
        return e.startEnd >= 2 && svg[e.startEnd - 2] == '/' ? e.startEnd - 2 : e.startEnd - 1;
    }

    void noteText(const Element& e) {
        const auto own = ids.find(elements.size());
        if (own != ids.end()) {
            texts.emplace_back(e.begin, own->second);
            return;
        }
        const Offset number = Offset(texts.size());
        texts.emplace_back(e.begin, std::nullopt);
        edits.push_back({idPlace(e), idPlace(e), number});
    }

    static bool keeps(const char** attributes) {
        for (size_t i = 0; attributes[i]; i += 2)
            if (EngageDrawingSvg::localName(attributes[i]) == "href" &&
                EngageDrawingSvg::isDataReference(attributes[i + 1]))
                return true;
        return false;
    }

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto& r = *static_cast<Recorder*>(self);
        if (++r.depth > maxDepth || (r.stop && r.stop->load(std::memory_order_relaxed))) return r.refuse();
        if (r.skipping) return;
        const std::string_view local = EngageDrawingSvg::localName(name);
        if (local == "image" && !keeps(attributes)) {
            r.skipping = r.depth;
            r.edits.push_back({r.here(), size_t(r.here()) + r.length()});
            return;
        }
        if (local == "use") r.refers = true;
        Element e;
        e.begin = r.here();
        e.startEnd = e.begin + r.length();
        e.definesOnly = definesOnly(local);
        e.group = local == "g";
        if (!r.open.empty()) {
            const Element& parent = r.elements[r.open.back()];
            e.parent = r.open.back();
            e.definitions = parent.definitions;
        }
        e.definitions = e.definitions || e.definesOnly;
        for (size_t i = 0; attributes[i]; i += 2)
            if (std::strcmp(attributes[i], "id") == 0) r.ids.emplace(r.elements.size(), attributes[i + 1]);
        if (local == "text" && !e.definitions) {
            e.text = true;
            r.noteText(e);
        }
        r.open.push_back(Offset(r.elements.size()));
        r.elements.push_back(e);
    }

    static void XMLCALL onEnd(void* self, const XML_Char*) {
        auto& r = *static_cast<Recorder*>(self);
        const int depth = r.depth--;
        if (r.skipping) {
            if (r.skipping == depth) {
                r.skipping = 0;
                r.edits.back().to = std::max(r.edits.back().to, size_t(r.here()) + r.length());
            }
            return;
        }
        const Offset index = r.open.back();
        r.open.pop_back();
        Element& e = r.elements[index];
        e.close = std::max(r.here(), e.startEnd);
        e.end = std::max(Offset(r.here() + r.length()), e.startEnd);
        if (e.parent != none) r.elements[e.parent].descendants += 1 + e.descendants;
    }

    static void XMLCALL onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                            const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Recorder*>(self)->refuse();
    }
};

void appendTextId(std::string& out, std::optional<std::string> own, Recorder::Offset number) {
    out += own ? *own : textIdPrefix + std::to_string(number);
}

// The bytes from `from` to `to`, less the images taken out, with the ids
// given to texts.
void appendCleaned(std::string& out, std::string_view svg, const std::vector<Recorder::Edit>& edits, size_t from,
                   size_t to) {
    auto it = std::lower_bound(edits.begin(), edits.end(), from,
                               [](const Recorder::Edit& edit, size_t at) { return edit.from < at; });
    for (; it != edits.end() && it->from < to; ++it) {
        out.append(svg.substr(from, it->from - from));
        if (it->text != Recorder::none) {
            out += " id=\"";
            appendTextId(out, std::nullopt, it->text);
            out += '"';
        }
        from = it->to;
    }
    if (from < to) out.append(svg.substr(from, to - from));
}

// The texts that begin from `from` to `to`, to measure their ink.
void appendTexts(std::vector<Measured>& out, const Recorder& r, size_t from, size_t to) {
    auto it = std::lower_bound(r.texts.begin(), r.texts.end(), from,
                               [](const auto& text, size_t at) { return text.first < at; });
    for (; it != r.texts.end() && it->first < to; ++it) {
        out.push_back({{}, false, true});
        appendTextId(out.back().id, it->second, Recorder::Offset(it - r.texts.begin()));
    }
}

}  // namespace

std::optional<Chunks> split(std::string_view svg, size_t elementsPerRun, const std::atomic<bool>* stop) {
    if (svg.size() > size_t(std::numeric_limits<int>::max())) return std::nullopt;
    Recorder r;
    r.svg = svg;
    r.stop = stop;
    r.elements.reserve(svg.size() / 64);
    r.parser = XML_ParserCreate("UTF-8");
    if (!r.parser) return std::nullopt;
    XML_SetUserData(r.parser, &r);
    XML_SetElementHandler(r.parser, &Recorder::onStart, &Recorder::onEnd);
    XML_SetEntityDeclHandler(r.parser, &Recorder::onEntityDeclaration);
    // Nothing outside the bytes is ever read.
    XML_SetParamEntityParsing(r.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const XML_Status status = XML_Parse(r.parser, svg.data(), int(svg.size()), XML_TRUE);
    XML_ParserFree(r.parser);
    if (status != XML_STATUS_OK || r.refused || r.elements.empty()) return std::nullopt;

    const auto& elements = r.elements;
    const Recorder::Element& root = elements.front();
    auto whole = [&] {
        std::string document;
        document.reserve(root.end - root.begin);
        appendCleaned(document, svg, r.edits, root.begin, root.end);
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
        const Recorder::Element& e = elements[i];
        const bool inOpened = e.parent == Recorder::none || openedAs[e.parent] != closed;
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
            const Recorder::Element& e = elements[child];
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
        for (std::string& document : documents) appendCleaned(document, svg, r.edits, from, to);
    };
    auto write = [&](auto& self, size_t at) -> void {
        const Recorder::Element& group = elements[opened[at]];
        toEvery(group.begin, group.startEnd);
        for (size_t child : childrenOf[at]) {
            const Recorder::Element& e = elements[child];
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
                    appendCleaned(into, svg, r.edits, e.begin, e.end);
                    const size_t itself = measures.size();
                    appendTexts(measures, r, e.begin, e.end);
                    if (measures.size() > itself) measures[itself].unit = true;
                } else {
                    Measured unit{{}, true, false};
                    const size_t place = r.idPlace(e);
                    if (const auto own = r.ids.find(child); own != r.ids.end()) {
                        unit.id = own->second;
                        appendCleaned(into, svg, r.edits, e.begin, e.end);
                    } else {
                        unit.id = unitIdPrefix + std::to_string(child);
                        appendCleaned(into, svg, r.edits, e.begin, place);
                        into += " id=\"" + unit.id + '"';
                        appendCleaned(into, svg, r.edits, place, e.end);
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
    return Chunks{std::move(documents), std::move(order), std::move(measured)};
}

}  // namespace rigmere::EngageDrawingChunks
