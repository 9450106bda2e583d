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

constexpr const char* chunkGroupId = "rigmere-drawing-run";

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
        Offset children = 0;
        bool definesOnly = false;  // by its own name
        bool definitions = false;  // it or an element around it only defines
    };
    static constexpr int maxDepth = 512;

    XML_Parser parser = nullptr;
    const std::atomic<bool>* stop = nullptr;
    bool refused = false;
    bool refers = false;  // a <use> draws by reference
    int depth = 0;
    int skipping = 0;  // depth of the dropped image being skipped; 0: none
    std::vector<Element> elements;
    std::vector<Offset> open;
    std::vector<std::pair<size_t, size_t>> dropped;  // byte ranges of the images taken out
    Offset busiest = none;
    size_t busiestChildren = 0;
    std::unordered_map<size_t, std::string> ids;  // of the elements that have one

    void refuse() {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }
    Offset here() const { return Offset(XML_GetCurrentByteIndex(parser)); }
    Offset length() const { return Offset(XML_GetCurrentByteCount(parser)); }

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
            r.dropped.emplace_back(r.here(), size_t(r.here()) + r.length());
            return;
        }
        if (local == "use") r.refers = true;
        Element e;
        e.begin = r.here();
        e.startEnd = e.begin + r.length();
        e.definesOnly = definesOnly(local);
        if (!r.open.empty()) {
            Element& parent = r.elements[r.open.back()];
            ++parent.children;
            e.parent = r.open.back();
            e.definitions = parent.definitions;
        }
        e.definitions = e.definitions || e.definesOnly;
        for (size_t i = 0; attributes[i]; i += 2)
            if (std::strcmp(attributes[i], "id") == 0) r.ids.emplace(r.elements.size(), attributes[i + 1]);
        r.open.push_back(Offset(r.elements.size()));
        r.elements.push_back(e);
    }

    static void XMLCALL onEnd(void* self, const XML_Char*) {
        auto& r = *static_cast<Recorder*>(self);
        const int depth = r.depth--;
        if (r.skipping) {
            if (r.skipping == depth) {
                r.skipping = 0;
                r.dropped.back().second = std::max(r.dropped.back().second, size_t(r.here()) + r.length());
            }
            return;
        }
        const Offset index = r.open.back();
        r.open.pop_back();
        Element& e = r.elements[index];
        e.close = std::max(r.here(), e.startEnd);
        e.end = std::max(Offset(r.here() + r.length()), e.startEnd);
        if (e.children > r.busiestChildren) {
            r.busiest = index;
            r.busiestChildren = e.children;
        }
    }

    static void XMLCALL onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                            const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Recorder*>(self)->refuse();
    }
};

// The bytes from `from` to `to`, less the images taken out.
void appendCleaned(std::string& out, std::string_view svg, const std::vector<std::pair<size_t, size_t>>& dropped,
                   size_t from, size_t to) {
    auto it = std::lower_bound(dropped.begin(), dropped.end(), std::make_pair(from, size_t(0)));
    for (; it != dropped.end() && it->first < to; ++it) {
        out.append(svg.substr(from, it->first - from));
        from = it->second;
    }
    if (from < to) out.append(svg.substr(from, to - from));
}

}  // namespace

std::optional<Chunks> split(std::string_view svg, size_t childrenPerDocument, const std::atomic<bool>* stop) {
    if (svg.size() > size_t(std::numeric_limits<int>::max())) return std::nullopt;
    Recorder r;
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
    const size_t busiest = r.busiest;
    // Definitions cut apart could lose what a drawn element refers to, and
    // so could a run drawing another's element by reference.
    if (childrenPerDocument == 0 || r.refers || busiest == Recorder::none ||
        r.busiestChildren <= childrenPerDocument || elements[busiest].definitions) {
        std::string whole;
        whole.reserve(root.end - root.begin);
        appendCleaned(whole, svg, r.dropped, root.begin, root.end);
        return Chunks{{std::move(whole)}, {}};
    }

    // The elements from the root down to the busiest group, and the
    // children of each.
    std::vector<size_t> chain;
    for (Recorder::Offset e = busiest; e != Recorder::none; e = elements[e].parent) chain.push_back(e);
    std::reverse(chain.begin(), chain.end());
    std::vector<int> levelOf(elements.size(), -1);
    for (size_t level = 0; level < chain.size(); ++level) levelOf[chain[level]] = int(level);
    std::vector<std::vector<size_t>> childrenOf(chain.size());
    for (size_t i = 1; i < elements.size(); ++i)
        if (const int level = levelOf[elements[i].parent]; level >= 0) childrenOf[size_t(level)].push_back(i);

    const size_t count = (r.busiestChildren + childrenPerDocument - 1) / childrenPerDocument;
    std::vector<std::string> documents(count);
    for (std::string& document : documents) document.reserve(svg.size() / count + 4096);
    auto toEvery = [&](size_t from, size_t to) {
        for (std::string& document : documents) appendCleaned(document, svg, r.dropped, from, to);
    };
    const auto id = r.ids.find(busiest);
    size_t runChildren = 0;
    auto write = [&](auto& self, size_t level) -> void {
        const Recorder::Element& at = elements[chain[level]];
        const bool inner = level + 1 == chain.size();
        if (inner && id == r.ids.end()) {
            // Its start tag ends in '>': the id goes just before.
            const std::string tag = std::string(svg.substr(at.begin, at.startEnd - 1 - at.begin)) + " id=\"" +
                                    chunkGroupId + "\">";
            for (std::string& document : documents) document += tag;
        } else {
            toEvery(at.begin, at.startEnd);
        }
        bool passed = false;
        for (size_t child : childrenOf[level]) {
            const Recorder::Element& e = elements[child];
            if (!inner && child == chain[level + 1]) {
                self(self, level + 1);
                passed = true;
            } else if (e.definesOnly) {
                toEvery(e.begin, e.end);
            } else {
                // Other drawn elements before the busiest group go first, after it last.
                std::string& into = inner ? documents[runChildren++ / childrenPerDocument]
                                          : documents[passed ? count - 1 : 0];
                appendCleaned(into, svg, r.dropped, e.begin, e.end);
            }
        }
        toEvery(at.close, at.end);
    };
    write(write, 0);
    return Chunks{std::move(documents), id == r.ids.end() ? chunkGroupId : id->second};
}

}  // namespace rigmere::EngageDrawingChunks
