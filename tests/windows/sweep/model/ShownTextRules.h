#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Utf8.h"

// The rules every text a page shows keeps, however hostile the names in the
// file: no control character or separator reaches the screen raw, and no
// bidirectional control of a name reorders anything beyond the name.
namespace rigmere::test::ShownTextRules {

enum class Fault {
    control,         // a C0 control (but a line feed or a tab), DEL or a C1 control
    separator,       // U+2028 LINE SEPARATOR or U+2029 PARAGRAPH SEPARATOR
    outsideIsolate,  // an embedding or override opened where no isolate holds it
    openIsolate,     // an isolate (or what it holds) still open where its line ends
    overrideDropped, // a name shown without its own override, so it reads otherwise than it does elsewhere
};

struct Finding {
    Fault fault;
    size_t at;  // the offending code point's place, counted in code points
};

inline const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::control: return "raw control character";
        case Fault::separator: return "raw line or paragraph separator";
        case Fault::outsideIsolate: return "embedding or override outside any isolate";
        case Fault::openIsolate: return "isolate left open";
        case Fault::overrideDropped: return "a name's override dropped";
    }
    return "?";
}

// The first fault of a whole text (a title, a label, a cell, a tip), or none.
// A line feed ends a line as a paragraph ends: what it opened must be closed
// before it. Bidirectional controls are matched as the Unicode algorithm
// matches them: a PDF closes only an embedding or override opened inside the
// innermost open isolate, a PDI closes the innermost open isolate and all it
// holds, and either is ignored with nothing to close.
inline std::optional<Finding> firstFault(std::string_view utf8Text) {
    enum class Opened { isolate, embedding };
    std::vector<Opened> open;
    const auto isolateOpen = [&] {
        for (Opened o : open)
            if (o == Opened::isolate) return true;
        return false;
    };
    size_t index = 0;
    for (size_t pos = 0; pos < utf8Text.size(); ++index) {
        const char32_t cp = utf8::next(utf8Text, pos);
        if (cp == '\n') {
            if (isolateOpen()) return Finding{Fault::openIsolate, index};
            open.clear();
            continue;
        }
        if (cp == '\t') continue;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return Finding{Fault::control, index};
        if (cp == 0x2028 || cp == 0x2029) return Finding{Fault::separator, index};
        switch (cp) {
            case 0x202A: case 0x202B: case 0x202D: case 0x202E:  // LRE RLE LRO RLO
                if (!isolateOpen()) return Finding{Fault::outsideIsolate, index};
                open.push_back(Opened::embedding);
                break;
            case 0x202C:  // PDF
                if (!open.empty() && open.back() == Opened::embedding) open.pop_back();
                break;
            case 0x2066: case 0x2067: case 0x2068:  // LRI RLI FSI
                open.push_back(Opened::isolate);
                break;
            case 0x2069:  // PDI
                if (isolateOpen()) {
                    while (open.back() != Opened::isolate) open.pop_back();
                    open.pop_back();
                }
                break;
            default:
                break;
        }
    }
    if (isolateOpen()) return Finding{Fault::openIsolate, index};
    return std::nullopt;
}

namespace detail {

inline std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// What stands for `backward` wherever a name holding it is shown, cut or
// not: its first letters.
inline std::string backwardStart(std::string_view backward) {
    return asciiLower(std::string(backward.substr(0, std::min<size_t>(3, backward.size()))));
}

}  // namespace detail

// Where a whole text shows `backward`, the one text of the file meant to run
// right to left, without the override of its name just before it: a step
// dropped the override (as a guard drops one it finds outside an isolate),
// so the name reads otherwise there than on every page that shows it
// through the name step. None when it is not shown, or is shown turned.
inline std::optional<Finding> droppedOverride(std::string_view utf8Text, std::string_view backward) {
    const std::u32string points = utf8::decode(utf8Text);
    const std::string start = detail::backwardStart(backward);
    std::string lower;
    for (char32_t cp : points) lower += cp < 0x80 ? char(cp) : '\x01';
    lower = detail::asciiLower(lower);
    for (size_t at = lower.find(start); !start.empty() && at != std::string::npos; at = lower.find(start, at + 1)) {
        // A tip's markup may break its line just after the override.
        size_t before = at;
        while (before >= 4 && lower.compare(before - 4, 4, "<br>") == 0) before -= 4;
        if (before == 0 || points[before - 1] != 0x202E) return Finding{Fault::overrideDropped, at};
    }
    return std::nullopt;
}

// The rule for one text item a painter drew: text items are pieces of a
// line, so the isolates of the line cannot be matched in them; what is
// checked is that no raw control character or separator is drawn (the line
// break a painter puts at a piece's end aside), and that a piece drawn right
// to left is nothing but part of `backward`, the one text of the file meant
// to run right to left (bidirectional controls, the cut mark "…" and letter
// case aside).
// A piece of our own words drawn backwards is an override that escaped; the
// start of `backward` drawn left to right is a name whose override a step
// dropped.
inline std::optional<Fault> pieceFault(std::string_view utf8Piece, bool rightToLeft, std::string_view backward) {
    std::string kept;
    std::u32string points = utf8::decode(utf8Piece);
    for (size_t i = 0; i < points.size(); ++i) {
        const char32_t cp = points[i];
        if (cp == '\t' || cp == '\n') continue;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return Fault::control;
        if ((cp == 0x2028 || cp == 0x2029) && i + 1 < points.size()) return Fault::separator;
        const bool bidiControl = (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E ||
                                 cp == 0x200F || cp == 0x061C;
        if (!bidiControl && cp != 0x2026 && cp != 0x2028 && cp != 0x2029) utf8::append(kept, cp);
    }
    // A heading may print the text in capitals.
    const std::string lower = detail::asciiLower(kept);
    if (rightToLeft && !kept.empty() && detail::asciiLower(std::string(backward)).find(lower) == std::string::npos)
        return Fault::outsideIsolate;
    if (!rightToLeft && lower.find(detail::backwardStart(backward)) != std::string::npos) return Fault::overrideDropped;
    return std::nullopt;
}

}  // namespace rigmere::test::ShownTextRules
