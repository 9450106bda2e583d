/*
 * Reads an SVG drawing in one expat pass into switches, labels and cables whose positions are in
 * the drawing's own coordinates. run() sets up the parser, Handlers turns expat's callbacks into
 * calls of start(), characters() and end(), and those three share the offsets stack, the open node
 * and the open label. start() pushes one offset for each element it is given and end() pops one,
 * so the top of the stack is the summed translation of the open groups. Nodes and labels are
 * opened in start() and stored by end(); a cable is stored at once.
 */
#include "switches/EngageWalk.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "util/Regex.h"
#include "util/Text.h"

namespace rigmere::EngageReader {

namespace {

// Handles packed path data as well as spaced numbers: "10-5.5" gives 10 and -5.5, and "1.5.5"
// gives 1.5 and .5. A plus sign is matched only inside an exponent.
const Regex& numberPattern() {
    static const Regex pattern(R"(-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)");
    return pattern;
}

// A decimal number in the C locale's syntax, whole, finite; none otherwise.
std::optional<double> finiteNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // from_chars takes a "-" but no "+"; read generally it takes no
    // hexadecimal, and "inf" or "nan" fail the finiteness test below.
    size_t sign = s[0] == '+' ? 1 : 0;
    // Without this test "+-5" would pass, because from_chars would be handed the "-5" behind the
    // skipped plus.
    if (sign && s.size() > 1 && s[1] == '-') return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(s.data() + sign, s.data() + s.size(), value);
    // The end pointer must reach the end of the text, so "800px" is no number here, and a value
    // too large for a double comes back as an error.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The views own no text, so whatever outlives the expat callback, such as a serial, must be copied
// into a string.
std::vector<std::string_view> classesOf(std::optional<std::string_view> attribute) {
    std::vector<std::string_view> out;
    if (!attribute) return out;
    for (auto piece : text::split(*attribute, ' '))
        if (!piece.empty()) out.push_back(piece);
    return out;
}

bool has(const std::vector<std::string_view>& classes, std::string_view name) {
    return std::find(classes.begin(), classes.end(), name) != classes.end();
}

}  // namespace

// The attributes of one element start, looked up by exact name.
struct Walk::Attributes {
    // expat's own array: name, value, name, value, then a null pointer. It is valid only during
    // the start callback.
    const XML_Char** pairs;
    std::optional<std::string_view> operator[](std::string_view name) const {
        for (size_t i = 0; pairs[i] != nullptr; i += 2)
            if (name == pairs[i]) return std::string_view(pairs[i + 1]);
        return std::nullopt;
    }
};

// For "M0 0 L10 0 L10 5" this gives (0,0) and (10,5); the bend between them is left out.
std::optional<std::pair<EngagePoint, EngagePoint>> Walk::Cable::ends() const {
    if (!followable || points.size() < 2) return std::nullopt;
    return std::pair{points.front(), points.back()};
}

std::vector<double> Walk::numbers(std::string_view text) {
    std::vector<double> out;
    size_t start = 0;
    const Regex& pattern = numberPattern();
    while (start <= text.size()) {
        auto match = pattern.find(text, start);
        if (!match) break;
        if (auto value = finiteNumber(match->groups[0].in(text))) out.push_back(*value);
        // The pattern never matches an empty text, so this always moves on.
        start = std::max(match->end(), match->begin() + 1);
    }
    return out;
}

std::optional<EngagePoint> Walk::translation(std::optional<std::string_view> transform) {
    if (!transform) return EngagePoint{};
    std::string_view t = text::trimWhitespaceAndNewlines(*transform);
    if (t.empty()) return EngagePoint{};
    if (t.starts_with("rotate(")) {
        auto n = numbers(t);
        if (n.empty()) return std::nullopt;
        // A rotation by zero moves nothing whatever its centre, so "rotate(0 5 5)" is no shift
        // while "rotate(90)" cannot be followed.
        if (n[0] == 0) return EngagePoint{};
        return std::nullopt;
    }
    if (t.starts_with("translate(") && t.ends_with(")")) {
        // A second bracket after the ten characters of "translate(" means a list such as
        // "translate(1,2) scale(2)", which ends in ")" too and must be turned down.
        if (t.substr(10).find('(') != std::string_view::npos) return std::nullopt;
        auto n = numbers(t);
        // SVG lets the second value be missing, and it then counts as 0: "translate(5)" is (5, 0).
        if (n.size() == 1) return EngagePoint{n[0], 0};
        if (n.size() == 2) return EngagePoint{n[0], n[1]};
        return std::nullopt;
    }
    return std::nullopt;
}

double Walk::number(std::optional<std::string_view> attribute) {
    if (!attribute) return 0;
    return finiteNumber(*attribute).value_or(0);
}

// The offsets are already summed from the root down, so one addition of the top entry is enough.
EngagePoint Walk::at(EngagePoint p) const {
    const EngagePoint& offset = offsets.back();
    return {p.x + offset.x, p.y + offset.y};
}

void Walk::start(std::string_view name, const Attributes& attributes) {
    const auto classes = classesOf(attributes["class"]);
    const EngagePoint current = offsets.back();

    if (name == "svg") {
        canvas = {number(attributes["width"]), number(attributes["height"])};
        std::vector<double> box;
        if (auto v = attributes["viewBox"]) box = numbers(*v);
        // A view box with no area ("0 0 0 0") is read as none at all: the
        // drawing then stands in its own units over its width and height.
        viewBox = box.size() == 4 && box[2] > 0 && box[3] > 0 ? EngageRect{box[0], box[1], box[2], box[3]}
                                                              : EngageRect{0, 0, canvas.width, canvas.height};
    } else if (name == "g") {
        // at() must run before the push, while the parent's offset is still on top:
        // translate(10,20) inside (100,50) pushes (110,70). A transform that cannot be followed
        // counts as no shift.
        offsets.push_back(at(translation(attributes["transform"]).value_or(EngagePoint{})));
        if (std::any_of(classes.begin(), classes.end(), [](auto c) { return c.starts_with("topology-node"); })) {
            node = EngageSwitch{};
            // Taken after the push, so it equals the stack size that end() sees before it pops
            // this same group.
            nodeDepth = offsets.size();
        }
        return;
    } else if (name == "image") {
        // The first image that yields a serial settles it. With the classes "node-switch-grey
        // node-AB12" the serial is "AB12" and the node is greyed; the grey class is looked up in
        // the whole list, so the order of the classes does not matter.
        if (node && node->serial.empty()) {
            for (auto c : classes) {
                if (c.starts_with("node-") && !c.starts_with("node-switch")) {
                    node->serial = std::string(c.substr(5));
                    node->greyed = has(classes, "node-switch-grey");
                    break;
                }
            }
        }
    } else if (name == "rect") {
        if (node) {
            // A later rect in the same node replaces the box, while one whose transform cannot be
            // followed leaves it as it was.
            if (auto t = translation(attributes["transform"])) {
                EngagePoint origin = at(*t);
                node->box = {origin.x, origin.y, number(attributes["width"]), number(attributes["height"])};
            }
        }
    } else if (name == "text") {
        // Three states: a switch's name, a link's label, or none for text that is not collected.
        std::optional<bool> isNode;
        if (has(classes, "node-label"))
            isNode = true;
        else if (has(classes, "topology-link-label"))
            isNode = false;
        if (isNode) {
            if (auto t = translation(attributes["transform"])) {
                // The group offset, the x and y attributes and the element's own translation add
                // up: (100,50), x=5 y=12 and translate(1,2) give (106,64).
                text = OpenLabel{*isNode, at({number(attributes["x"]) + t->x, number(attributes["y"]) + t->y})};
                chars.clear();
            }
        }
    } else if (name == "path") {
        std::optional<Cable::Kind> kind;
        if (has(classes, "topology-intersection-link-1"))
            kind = Cable::Kind::first;
        else if (has(classes, "topology-intersection-link-2"))
            kind = Cable::Kind::second;
        else if (has(classes, "topology-link"))
            kind = Cable::Kind::single;
        auto d = attributes["d"];
        if (kind && d) {
            auto t = translation(attributes["transform"]);
            EngagePoint shift = t.value_or(EngagePoint{});
            // The numbers are paired without regard to the command letters, which is right only
            // for commands that take whole x,y pairs; the test for followable below makes sure of
            // that.
            std::vector<double> n = numbers(*d);
            Cable cable;
            cable.kind = *kind;
            cable.points.reserve(n.size() / 2);
            for (size_t i = 0; i + 1 < n.size(); i += 2)
                cable.points.push_back({shift.x + n[i] + current.x, shift.y + n[i + 1] + current.y});
            cable.stroke = std::string(attributes["stroke"].value_or(""));
            // Relative commands, and those in the list that do not take plain pairs or that close
            // the path, rule a cable out. M, L and C remain: a curve's control points land among
            // the points, but the last pair is still its end. An "e" is not in the list, so
            // exponents do no harm.
            cable.followable = t.has_value() && d->find_first_of("mlhvcsqtazHVSQTAZ") == std::string_view::npos &&
                               n.size() % 2 == 0;
            cables.push_back(std::move(cable));
        }
    }
    // Elements other than groups push their parent's offset again, which keeps the stack in step
    // with the pop in end().
    offsets.push_back(current);
}

void Walk::characters(std::string_view run) {
    // expat may hand over one text in several runs, so they are joined. Text in child elements
    // such as tspan joins in as well, since the label stays open until the text element ends.
    if (text) chars.append(run);
}

void Walk::end(std::string_view name) {
    if (name == "text" && text) {
        std::string s(text::trimWhitespaceAndNewlines(chars));
        if (text->isNode) {
            if (node) node->name = std::move(s);
        } else {
            labels.push_back({text->at, std::move(s)});
        }
        text.reset();
    }
    // Groups nested inside the node end at a larger stack size, so only the group that opened the
    // node closes it. A node without a name or a box of positive width is dropped.
    if (name == "g" && node && offsets.size() == nodeDepth) {
        if (!node->name.empty() && node->box.spanX() > 0) nodes.push_back(std::move(*node));
        node.reset();
        nodeDepth = 0;
    }
    // The bottom entry has to stay, because start() and at() read the top without checking.
    if (offsets.size() > 1) offsets.pop_back();
}

// expat's callbacks. Character data inside CDATA sections is not handed on:
// the drawing's own text never comes in them, and the walk takes only text.
struct Handlers {
    Walk& walk;
    XML_Parser parser;
    size_t depth = 0;
    bool inCdata = false;
    bool refused = false;

    // Stopping with XML_FALSE cannot be resumed and makes XML_Parse report an error. expat may
    // still deliver a callback or two afterwards, which is why the handlers test the flag first.
    void refuse() {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto& h = *static_cast<Handlers*>(self);
        if (h.refused) return;
        // Counted before the test, so 512 open elements pass and the 513th is refused.
        if (++h.depth > Walk::maxDepth) return h.refuse();
        h.walk.start(name, Walk::Attributes{attributes});
    }
    static void XMLCALL onEnd(void* self, const XML_Char* name) {
        auto& h = *static_cast<Handlers*>(self);
        // expat ends an empty element in the same step as its start, even one
        // that was refused.
        if (h.refused) return;
        --h.depth;
        h.walk.end(name);
    }
    static void XMLCALL onText(void* self, const XML_Char* data, int length) {
        auto& h = *static_cast<Handlers*>(self);
        if (h.refused || h.inCdata) return;
        // The run is not null-terminated, so its length has to come along.
        h.walk.characters(std::string_view(data, static_cast<size_t>(length)));
    }
    static void XMLCALL onCdataStart(void* self) { static_cast<Handlers*>(self)->inCdata = true; }
    static void XMLCALL onCdataEnd(void* self) { static_cast<Handlers*>(self)->inCdata = false; }
    // An entity can make a short file expand without bound; a declared
    // attribute default is copied into every element that omits it.
    static void XMLCALL onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                            const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Handlers*>(self)->refuse();
    }
    static void XMLCALL onAttributeDeclaration(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                               const XML_Char* defaultValue, int) {
        // The default is null for #IMPLIED and #REQUIRED attributes, so such declarations are let
        // through.
        if (defaultValue) static_cast<Handlers*>(self)->refuse();
    }
};

// Results are appended as the parse goes, so a failed run may leave some behind, and a second run
// on the same Walk would add to those of the first.
bool Walk::run(std::string_view svg) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) throw std::bad_alloc();
    struct Free {
        XML_Parser p;
        ~Free() { XML_ParserFree(p); }
    } freeParser{parser};

    Handlers handlers{*this, parser};
    XML_SetUserData(parser, &handlers);
    XML_SetElementHandler(parser, Handlers::onStart, Handlers::onEnd);
    XML_SetCharacterDataHandler(parser, Handlers::onText);
    XML_SetCdataSectionHandler(parser, Handlers::onCdataStart, Handlers::onCdataEnd);
    XML_SetEntityDeclHandler(parser, Handlers::onEntityDeclaration);
    XML_SetAttlistDeclHandler(parser, Handlers::onAttributeDeclaration);
    // No external entity or DTD is ever read.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    // expat takes an int length, so larger inputs go in pieces.
    constexpr size_t piece = INT_MAX / 2;
    size_t offset = 0;
    // The body runs once even for empty input, so that expat gets its final call and reports the
    // lack of a root element.
    do {
        size_t length = std::min(piece, svg.size() - offset);
        bool last = offset + length == svg.size();
        if (XML_Parse(parser, svg.data() + offset, static_cast<int>(length), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK)
            return false;
        offset += length;
    } while (offset < svg.size());
    return !handlers.refused;
}

}  // namespace rigmere::EngageReader
