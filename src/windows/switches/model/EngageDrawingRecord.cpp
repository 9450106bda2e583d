/*
 * Parses a drawing once with expat and keeps byte offsets instead of a tree, so that pieces can
 * later be copied straight out of the original bytes. read() runs the callbacks, which fill one
 * Record through a shared Recorder: the start callback adds an element, the end callback completes
 * its offsets and counts. appendCleaned() then replays the recorded edits over the range it is
 * given. The Record only views the bytes, so they must outlive it.
 */
#include "windows/switches/model/EngageDrawingRecord.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "windows/switches/model/EngageDrawingSvg.h"

namespace rigmere::EngageDrawingRecord {
namespace {

// textId() and appendCleaned() both build an id from this prefix and the text's number; if they
// differed, a text would be looked up by an id its document does not hold.
constexpr const char* textIdPrefix = "rigmere-text-";
constexpr int maxDepth = 512;

// Elements that draw nothing where they stand; every document keeps them so
// that whatever a run refers to is there.
bool definesOnly(std::string_view name) {
    static const std::unordered_set<std::string_view> names = {
        "defs",   "style",  "symbol", "linearGradient", "radialGradient", "clipPath", "mask",
        "pattern", "marker", "filter", "font",          "font-face",      "title",    "desc",
        "metadata", "script"};
    return names.count(name) > 0;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Recorder {
    XML_Parser parser = nullptr;
    const std::atomic<bool>* stop = nullptr;
    bool refused = false;
    int depth = 0;
    int skipping = 0;  // depth of the dropped image being skipped; 0: none
    // Indexes into r.elements of the elements still open, outermost first; indexes rather than
    // pointers, since the vector may move its elements as it grows.
    std::vector<Offset> open;
    Record r;

    void refuse() {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }
    Offset here() const { return Offset(XML_GetCurrentByteIndex(parser)); }
    Offset length() const { return Offset(XML_GetCurrentByteCount(parser)); }

    // Runs before `e` is pushed, so elements.size() is the index it is about to get. onStart
    // stores the id under that same index and must do so before calling this.
    void noteText(const Element& e) {
        const auto own = r.ids.find(r.elements.size());
        if (own != r.ids.end()) {
            r.texts.emplace_back(e.begin, own->second);
            return;
        }
        const Offset number = Offset(r.texts.size());
        r.texts.emplace_back(e.begin, std::nullopt);
        // An empty range, so nothing is dropped. For `<text x="1">` at byte 100, startEnd is 112
        // and the id goes in at 111, just before the '>'.
        r.edits.push_back({r.idPlace(e), r.idPlace(e), number});
    }

    static bool keeps(const char** attributes) {
        for (size_t i = 0; attributes[i]; i += 2)
            if (EngageDrawingSvg::localName(attributes[i]) == "href" &&
                EngageDrawingSvg::isDataReference(attributes[i + 1]))
                return true;
        return false;
    }

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto& rec = *static_cast<Recorder*>(self);
        Record& r = rec.r;
        // Depth is counted before the skipping test, so the limit holds inside a dropped image too
        // and onEnd can tell the image's own end tag by its depth.
        if (++rec.depth > maxDepth || (rec.stop && rec.stop->load(std::memory_order_relaxed))) return rec.refuse();
        if (rec.skipping) return;
        const std::string_view local = EngageDrawingSvg::localName(name);
        if (local == "image" && !keeps(attributes)) {
            rec.skipping = rec.depth;
            // Covers the start tag only; onEnd stretches it to the end of the image. No edit is
            // added while skipping, so this one is still the last by then.
            r.edits.push_back({rec.here(), size_t(rec.here()) + rec.length()});
            return;
        }
        if (local == "use") r.refers = true;
        Element e;
        e.begin = rec.here();
        e.startEnd = e.begin + rec.length();
        e.definesOnly = definesOnly(local);
        e.group = local == "g";
        if (!rec.open.empty()) {
            const Element& parent = r.elements[rec.open.back()];
            e.parent = rec.open.back();
            e.definitions = parent.definitions;
        }
        e.definitions = e.definitions || e.definesOnly;
        for (size_t i = 0; attributes[i]; i += 2) {
            if (std::strcmp(attributes[i], "id") == 0) r.ids.emplace(r.elements.size(), attributes[i + 1]);
            // Looks for the bare word, so "text-transform" sets the flag as well. That errs
            // towards caution: EngageTextProbes then takes no translations off.
            if (std::strcmp(attributes[i], "style") == 0 && std::strstr(attributes[i + 1], "transform"))
                r.styledTransform = true;
            if (std::strcmp(attributes[i], "transform") == 0) e.transformed = true;
        }
        if (local == "text" && !e.definitions) {
            e.text = true;
            rec.noteText(e);
        }
        rec.open.push_back(Offset(r.elements.size()));
        r.elements.push_back(e);
    }

    static void XMLCALL onEnd(void* self, const XML_Char*) {
        auto& rec = *static_cast<Recorder*>(self);
        Record& r = rec.r;
        const int depth = rec.depth--;
        if (rec.skipping) {
            if (rec.skipping == depth) {
                rec.skipping = 0;
                r.edits.back().to = std::max(r.edits.back().to, size_t(rec.here()) + rec.length());
            }
            return;
        }
        const Offset index = rec.open.back();
        rec.open.pop_back();
        Element& e = r.elements[index];
        // An empty tag starts and ends in one piece of markup; the max keeps both offsets from
        // falling before startEnd.
        e.close = std::max(rec.here(), e.startEnd);
        e.end = std::max(Offset(rec.here() + rec.length()), e.startEnd);
        // Children end before their parent, so their own counts are final here. A group of two
        // texts holding one tspan each gets (1 + 1) + (1 + 1) = 4.
        if (e.parent != none) r.elements[e.parent].descendants += 1 + e.descendants;
    }

    static void XMLCALL onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                            const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Recorder*>(self)->refuse();
    }
};

// A plain decimal number at the front of `t`, taken off it.
std::optional<double> takeNumber(std::string_view& t) {
    if (t.empty() || t.front() == '+') return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars also reads "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    t.remove_prefix(size_t(ptr - t.data()));
    return value;
}

void skipBlanks(std::string_view& t) {
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
}

}  // namespace

std::optional<Record> read(std::string_view svg, const std::atomic<bool>* stop) {
    // expat takes the length as an int, and this limit is also what lets every offset fit in an
    // Offset.
    if (svg.size() > size_t(std::numeric_limits<int>::max())) return std::nullopt;
    Recorder rec;
    rec.r.svg = svg;
    rec.stop = stop;
    // A guess of one element per 64 bytes, to save regrowing; a denser drawing still fits.
    rec.r.elements.reserve(svg.size() / 64);
    rec.parser = XML_ParserCreate("UTF-8");
    if (!rec.parser) return std::nullopt;
    XML_SetUserData(rec.parser, &rec);
    XML_SetElementHandler(rec.parser, &Recorder::onStart, &Recorder::onEnd);
    XML_SetEntityDeclHandler(rec.parser, &Recorder::onEntityDeclaration);
    // Nothing outside the bytes is ever read.
    XML_SetParamEntityParsing(rec.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const XML_Status status = XML_Parse(rec.parser, svg.data(), int(svg.size()), XML_TRUE);
    XML_ParserFree(rec.parser);
    // A root that is itself a dropped image parses well but records no element. It is refused
    // here, as users of the record take elements.front() to be the root.
    if (status != XML_STATUS_OK || rec.refused || rec.r.elements.empty()) return std::nullopt;
    return std::move(rec.r);
}

std::string textId(const Record& record, size_t text) {
    const auto& own = record.texts[text].second;
    return own ? *own : textIdPrefix + std::to_string(text);
}

void appendCleaned(std::string& out, const Record& record, size_t from, size_t to, bool withIds) {
    const std::string_view svg = record.svg;
    // The binary search needs the edits sorted by `from`. They are, as the parser reports tags in
    // byte order and an id's place lies within its own text's start tag.
    const auto& edits = record.edits;
    auto it = std::lower_bound(edits.begin(), edits.end(), from,
                               [](const Edit& edit, size_t at) { return edit.from < at; });
    // Copies up to the edit, then carries on past it: for bytes 0 to 100 with an image at 40 to
    // 60, that gives 0 to 40 and 60 to 100. An edit starting exactly at `to` is left to the next
    // range.
    for (; it != edits.end() && it->from < to; ++it) {
        out.append(svg.substr(from, it->from - from));
        if (it->text != none && withIds) {
            out += " id=\"";
            out += textIdPrefix + std::to_string(it->text);
            out += '"';
        }
        from = it->to;
    }
    // An image reaching past `to` leaves `from` beyond it, and then nothing remains to copy.
    if (from < to) out.append(svg.substr(from, to - from));
}

std::optional<std::pair<double, double>> translation(std::string_view t) {
    skipBlanks(t);
    if (!t.starts_with("translate")) return std::nullopt;
    t.remove_prefix(9);
    skipBlanks(t);
    if (t.empty() || t.front() != '(') return std::nullopt;
    t.remove_prefix(1);
    skipBlanks(t);
    const auto x = takeNumber(t);
    if (!x) return std::nullopt;
    skipBlanks(t);
    double y = 0;
    // The second number may follow a comma, blanks or neither: "translate(10, -4)" and
    // "translate(10-4)" both give 10 and -4, while "translate(10)" gives 10 and 0.
    if (!t.empty() && t.front() != ')') {
        if (t.front() == ',') {
            t.remove_prefix(1);
            skipBlanks(t);
        }
        const auto second = takeNumber(t);
        if (!second) return std::nullopt;
        y = *second;
        skipBlanks(t);
    }
    if (t.empty() || t.front() != ')') return std::nullopt;
    t.remove_prefix(1);
    skipBlanks(t);
    // Anything after the bracket, such as a second transform, means the whole is more than a
    // translation.
    if (!t.empty()) return std::nullopt;
    return std::pair{*x, y};
}

}  // namespace rigmere::EngageDrawingRecord
