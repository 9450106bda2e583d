#include "windows/switches/model/EngageDrawingChunks.h"

#include <expat.h>

#include <cstring>
#include <limits>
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

std::string idOf(const char** attributes) {
    for (size_t i = 0; attributes[i]; i += 2)
        if (std::strcmp(attributes[i], "id") == 0) return attributes[i + 1];
    return {};
}

// Whether the handler was told to stop; stops its parser then.
template <typename Handler>
bool stopping(Handler& handler) {
    if (!handler.stop || !handler.stop->load(std::memory_order_relaxed)) return false;
    handler.refused = true;
    XML_StopParser(handler.parser, XML_FALSE);
    return true;
}

template <typename Handler>
bool parse(std::string_view svg, Handler& handler) {
    if (svg.size() > size_t(std::numeric_limits<int>::max())) return false;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return false;
    handler.parser = parser;
    XML_SetUserData(parser, &handler);
    XML_SetElementHandler(parser, &Handler::onStart, &Handler::onEnd);
    if constexpr (requires { &Handler::onText; }) XML_SetCharacterDataHandler(parser, &Handler::onText);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const XML_Status status = XML_Parse(parser, svg.data(), int(svg.size()), XML_TRUE);
    XML_ParserFree(parser);
    return status == XML_STATUS_OK && !handler.refused;
}

// First pass: which element has the most children, the elements around it,
// and whether anything is drawn by reference.
struct Survey {
    struct Open {
        size_t ordinal;
        size_t children = 0;
        std::string id;
        bool definitions;  // this element or one around it only defines
    };
    XML_Parser parser = nullptr;
    bool refused = false;
    const std::atomic<bool>* stop = nullptr;
    size_t ordinals = 0;
    std::vector<Open> open;
    size_t busiest = 0;
    size_t busiestChildren = 0;
    std::string busiestId;
    bool busiestDefines = false;
    std::vector<size_t> around;  // the busiest element's ancestors

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto& s = *static_cast<Survey*>(self);
        if (stopping(s)) return;
        if (EngageDrawingSvg::localName(name) == "use") {
            s.refused = true;
            XML_StopParser(s.parser, XML_FALSE);
            return;
        }
        const bool inDefinitions = !s.open.empty() && s.open.back().definitions;
        if (!s.open.empty()) ++s.open.back().children;
        s.open.push_back(
            {s.ordinals++, 0, idOf(attributes), inDefinitions || definesOnly(EngageDrawingSvg::localName(name))});
    }

    static void XMLCALL onEnd(void* self, const XML_Char*) {
        auto& s = *static_cast<Survey*>(self);
        Open closing = std::move(s.open.back());
        s.open.pop_back();
        if (closing.children <= s.busiestChildren) return;
        s.busiest = closing.ordinal;
        s.busiestChildren = closing.children;
        s.busiestId = std::move(closing.id);
        s.busiestDefines = closing.definitions;
        s.around.clear();
        for (const Open& o : s.open) s.around.push_back(o.ordinal);
    }
};

// Second pass: every element and text written to the documents it belongs in.
struct Cutter {
    static constexpr int everyDocument = -1;
    struct Open {
        size_t ordinal;
        int target;
        bool definitions;
    };
    XML_Parser parser = nullptr;
    bool refused = false;
    const std::atomic<bool>* stop = nullptr;
    const Survey& survey;
    std::unordered_set<size_t> around;
    size_t perDocument;
    std::vector<std::string> documents;
    std::vector<Open> open;
    size_t ordinals = 0;
    size_t children = 0;  // of the busiest element, so far
    bool busiestPassed = false;

    Cutter(const Survey& s, size_t per)
        : survey(s), around(s.around.begin(), s.around.end()), perDocument(per),
          documents((s.busiestChildren + per - 1) / per) {}

    int targetOf(size_t ordinal, std::string_view name, bool& definitions) {
        definitions = false;
        if (open.empty()) return everyDocument;
        const Open& parent = open.back();
        if (parent.target != everyDocument || parent.definitions) {
            definitions = parent.definitions;
            return parent.target;
        }
        if (ordinal == survey.busiest || around.count(ordinal)) return everyDocument;
        if (definesOnly(name)) {
            definitions = true;
            return everyDocument;
        }
        if (parent.ordinal == survey.busiest) return int(children++ / perDocument);
        return busiestPassed ? int(documents.size()) - 1 : 0;
    }

    void write(int target, std::string_view bytes) {
        if (target != everyDocument) {
            documents[size_t(target)] += bytes;
            return;
        }
        for (std::string& document : documents) document += bytes;
    }

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto& c = *static_cast<Cutter*>(self);
        if (stopping(c)) return;
        const size_t ordinal = c.ordinals++;
        bool definitions = false;
        const int target = c.targetOf(ordinal, EngageDrawingSvg::localName(name), definitions);
        std::string tag = "<";
        tag += name;
        for (size_t i = 0; attributes[i]; i += 2) {
            tag += ' ';
            tag += attributes[i];
            tag += "=\"";
            EngageDrawingSvg::appendEscaped(tag, attributes[i + 1], std::strlen(attributes[i + 1]), true);
            tag += '"';
        }
        if (ordinal == c.survey.busiest && c.survey.busiestId.empty())
            tag += std::string(" id=\"") + chunkGroupId + '"';
        tag += '>';
        c.write(target, tag);
        c.open.push_back({ordinal, target, definitions});
    }

    static void XMLCALL onEnd(void* self, const XML_Char* name) {
        auto& c = *static_cast<Cutter*>(self);
        const Open closing = c.open.back();
        c.open.pop_back();
        c.write(closing.target, std::string("</") + name + '>');
        if (closing.ordinal == c.survey.busiest) c.busiestPassed = true;
    }

    static void XMLCALL onText(void* self, const XML_Char* data, int length) {
        auto& c = *static_cast<Cutter*>(self);
        if (c.open.empty()) return;
        std::string text;
        EngageDrawingSvg::appendEscaped(text, data, size_t(length), false);
        c.write(c.open.back().target, text);
    }
};

}  // namespace

Chunks split(std::string_view svg, size_t childrenPerDocument, const std::atomic<bool>* stop) {
    auto whole = [svg] { return Chunks{{std::string(svg)}, {}}; };
    if (childrenPerDocument == 0) return whole();
    Survey survey;
    survey.stop = stop;
    // Definitions cut apart could lose what a drawn element refers to.
    if (!parse(svg, survey) || survey.busiestChildren <= childrenPerDocument || survey.busiestDefines) return whole();
    Cutter cutter(survey, childrenPerDocument);
    cutter.stop = stop;
    for (std::string& document : cutter.documents) document.reserve(svg.size() / cutter.documents.size() + 4096);
    if (!parse(svg, cutter)) return whole();
    return {std::move(cutter.documents), survey.busiestId.empty() ? chunkGroupId : survey.busiestId};
}

}  // namespace rigmere::EngageDrawingChunks
