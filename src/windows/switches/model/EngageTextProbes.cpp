#include "windows/switches/model/EngageTextProbes.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "windows/switches/model/EngageDrawingSvg.h"

namespace rigmere::EngageTextProbes {
namespace {

using EngageDrawingRecord::Element;
using EngageDrawingRecord::Record;

constexpr const char* probeIdPrefix = "rigmere-ink-";
constexpr uint32_t unresolved = UINT32_MAX;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view qualifiedName(const Record& r, const Element& e) {
    const std::string_view tag = r.svg.substr(e.begin + 1, e.startEnd - e.begin - 1);
    size_t n = 0;
    while (n < tag.size() && !blank(tag[n]) && tag[n] != '>' && tag[n] != '/') ++n;
    return tag.substr(0, n);
}

// Where the "transform" attribute lies in a start tag (from the blank
// before its name to just past its value), and its value as written; none
// without one (a well-formed tag, as the reading proved).
struct Attribute {
    size_t from = 0, to = 0;
    std::string_view value;
};
std::optional<Attribute> transformIn(std::string_view tag) {
    size_t at = 1;
    while (at < tag.size() && !blank(tag[at]) && tag[at] != '>' && tag[at] != '/') ++at;
    while (at < tag.size()) {
        const size_t from = at;
        while (at < tag.size() && blank(tag[at])) ++at;
        if (at >= tag.size() || tag[at] == '>' || tag[at] == '/') break;
        const size_t name = at;
        while (at < tag.size() && tag[at] != '=' && !blank(tag[at])) ++at;
        const std::string_view attribute = tag.substr(name, at - name);
        while (at < tag.size() && tag[at] != '\'' && tag[at] != '"') ++at;
        if (at >= tag.size()) break;
        const size_t value = tag.find(tag[at], at + 1);
        if (value == std::string_view::npos) break;
        const std::string_view written = tag.substr(at + 1, value - at - 1);
        at = value + 1;
        if (attribute == "transform") return Attribute{from, at, written};
    }
    return std::nullopt;
}

// The translation an element's "transform" makes, when that is all it
// makes; a value written with references is left as it is.
std::optional<std::pair<double, double>> translationOf(std::string_view tag) {
    const auto transform = transformIn(tag);
    if (!transform || transform->value.find('&') != std::string_view::npos) return std::nullopt;
    return EngageDrawingRecord::translation(transform->value);
}

// The tags around the texts: each distinct chain of enclosing start tags
// (translations in front taken off) is one context, opened and closed as a
// whole around the probes that sit in it.
struct Contexts {
    struct Context {
        std::string open, close;
    };
    const Record& r;
    std::vector<Context> list{Context{}};  // 0: directly in the root
    std::unordered_map<std::string, uint32_t> known;
    // Per element: the context its children sit in; whether it and every
    // element around it are at most translated, so that the translations
    // are taken off; the translations taken off up to it.
    std::vector<uint32_t> inside;
    std::vector<char> plain;
    std::vector<std::pair<double, double>> shift;

    explicit Contexts(const Record& record)
        : r(record), inside(record.elements.size(), unresolved), plain(record.elements.size(), 0),
          shift(record.elements.size()) {
        const Element& root = r.elements.front();
        inside[0] = 0;
        // A translation is taken off only where no transform can come from
        // anything but the attribute itself.
        plain[0] = !root.transformed && !r.styledTransform;
    }

    std::string_view rawTag(size_t i) const {
        const Element& e = r.elements[i];
        return r.svg.substr(e.begin, e.startEnd - e.begin);
    }

    // The start tag of `i` as its probe or context holds it: without the
    // translation taken off.
    std::string tag(size_t i) const {
        const std::string_view raw = rawTag(i);
        if (!plain[i] || !r.elements[i].transformed) return std::string(raw);
        const auto transform = transformIn(raw);
        return std::string(raw.substr(0, transform->from)) + std::string(raw.substr(transform->to));
    }

    // Whether `i` is plain, and the translations taken off up to it, once
    // its parent is resolved.
    void place(size_t i) {
        const Element& e = r.elements[i];
        shift[i] = shift[e.parent];
        plain[i] = plain[e.parent] && (e.group || e.text);
        if (!plain[i] || !e.transformed) return;
        const auto moved = translationOf(rawTag(i));
        plain[i] = moved.has_value();
        if (!moved) return;
        shift[i].first += moved->first;
        shift[i].second += moved->second;
    }

    // The context the children of `i` sit in.
    void resolve(size_t i) {
        if (inside[i] != unresolved) return;
        const Element& e = r.elements[i];
        resolve(e.parent);
        place(i);
        std::string opening = tag(i);
        std::string key = std::to_string(inside[e.parent]) + '\x1f' + opening;
        const auto [it, added] = known.emplace(std::move(key), uint32_t(list.size()));
        if (added) {
            const Context& around = list[inside[e.parent]];
            list.push_back({around.open + opening, "</" + std::string(qualifiedName(r, e)) + ">" + around.close});
        }
        inside[i] = it->second;
    }
};

// Whether styles and fonts reach the probes as they reach the texts: each
// is defined in every run, before the first text.
bool styledAlike(const Record& r, const std::vector<size_t>& shared) {
    const size_t firstText = r.texts.empty() ? r.svg.size() : r.texts.front().first;
    std::unordered_set<size_t> everywhere(shared.begin(), shared.end());
    for (size_t i = 0; i < r.elements.size(); ++i) {
        const Element& e = r.elements[i];
        if (!e.definesOnly) continue;
        const std::string name(qualifiedName(r, e));
        const std::string_view local = EngageDrawingSvg::localName(name.c_str());
        const bool styles = local == "style" || local == "font" || local == "font-face";
        if (!styles) continue;
        bool inEvery = false;
        for (size_t at = i; at != EngageDrawingRecord::none && !inEvery; at = r.elements[at].parent)
            inEvery = everywhere.count(at) > 0;
        if (e.begin > firstText || !inEvery) return false;
        // A style sheet may set transforms the probes could not take off.
        if (local == "style" && r.svg.substr(e.startEnd, e.close - e.startEnd).find("transform") != std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace

std::optional<Probes> build(const Record& r, const std::vector<size_t>& shared, size_t perDocument) {
    if (!styledAlike(r, shared)) return std::nullopt;
    Contexts contexts(r);
    struct Text {
        uint32_t context = 0;
        std::string bytes;  // the probe's, without its id
        std::string id;     // its own, if any
        size_t idPlace = 0;  // where ours goes into `bytes`
        Probe probe;
    };
    std::vector<Text> texts;
    std::unordered_map<std::string, size_t> byKey;
    std::unordered_set<std::string> ownIds;
    size_t element = 0;
    for (size_t t = 0; t < r.texts.size(); ++t) {
        while (r.elements[element].begin != r.texts[t].first || !r.elements[element].text) ++element;
        const Element& e = r.elements[element];
        contexts.resolve(e.parent);
        contexts.place(element);
        const uint32_t context = contexts.inside[e.parent];
        Text text;
        text.context = context;
        text.bytes = contexts.tag(element);
        text.idPlace = text.bytes.size() - (text.bytes.ends_with("/>") ? 2 : 1);
        EngageDrawingRecord::appendCleaned(text.bytes, r, e.startEnd, e.end, false);
        const auto [dx, dy] = contexts.shift[element];
        const std::string key = std::to_string(context) + '\x1f' + text.bytes;
        if (const auto same = byKey.find(key); same != byKey.end()) {
            Probe& probe = texts[same->second].probe;
            probe.minDx = std::min(probe.minDx, dx);
            probe.maxDx = std::max(probe.maxDx, dx);
            probe.minDy = std::min(probe.minDy, dy);
            probe.maxDy = std::max(probe.maxDy, dy);
            continue;
        }
        if (const auto& own = r.texts[t].second) {
            if (!ownIds.insert(*own).second) return std::nullopt;
            text.id = *own;
        }
        text.probe = Probe{text.id, dx, dy, dx, dy};
        byKey.emplace(key, texts.size());
        texts.push_back(std::move(text));
    }

    // Each document opens every context it holds once.
    std::stable_sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) { return a.context < b.context; });
    const Element& root = r.elements.front();
    std::string opening;
    EngageDrawingRecord::appendCleaned(opening, r, root.begin, root.startEnd);
    for (size_t i : shared) EngageDrawingRecord::appendCleaned(opening, r, r.elements[i].begin, r.elements[i].end);
    const std::string closing(r.svg.substr(root.close, root.end - root.close));
    Probes out;
    const size_t per = std::max<size_t>(perDocument, 1);
    for (size_t first = 0; first < texts.size(); first += per) {
        std::string document = opening;
        std::vector<Probe> probes;
        uint32_t open = 0;
        for (size_t i = first; i < std::min(first + per, texts.size()); ++i) {
            Text& text = texts[i];
            if (text.context != open) {
                document += contexts.list[open].close;
                open = text.context;
                document += contexts.list[open].open;
            }
            if (text.id.empty()) {
                text.probe.id = probeIdPrefix + std::to_string(i);
                document.append(text.bytes, 0, text.idPlace);
                document += " id=\"" + text.probe.id + '"';
                document.append(text.bytes, text.idPlace);
            } else {
                document += text.bytes;
            }
            probes.push_back(std::move(text.probe));
        }
        document += contexts.list[open].close;
        document += closing;
        out.documents.push_back(std::move(document));
        out.probes.push_back(std::move(probes));
    }
    return out;
}

}  // namespace rigmere::EngageTextProbes
