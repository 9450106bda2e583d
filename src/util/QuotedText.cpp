#include "util/QuotedText.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "util/Utf8.h"

namespace rigmere::text {
namespace {

bool printableAscii(char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F; }

struct Block {
    char32_t first, last;
};

// Blocks whose letters are strong right-to-left. Blocks are enough here: a
// wrap around text that also holds a mark or a number of these scripts costs
// nothing. U+FEFF (the byte order mark) is left out of the last form block.
constexpr Block rightToLeftBlocks[] = {
    {0x0590, 0x08FF},    // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic, Arabic extensions
    {0xFB1D, 0xFDFF},    // Hebrew and Arabic presentation forms A
    {0xFE70, 0xFEFE},    // Arabic presentation forms B
    {0x10800, 0x10FFF},  // Cypriot to Elymaic and the other historic right-to-left scripts
    {0x1E800, 0x1EFFF},  // Mende Kikakui, Adlam, Arabic mathematical letters
};

// Characters a one-line label cannot show as they are.
bool replacedInLabels(char32_t cp) { return isControl(cp) || cp == 0x2028 || cp == 0x2029 || cp == 0xFFFD; }

}  // namespace

bool isBidiControl(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool isRightToLeftLetter(char32_t cp) {
    if (cp < rightToLeftBlocks[0].first) return false;
    return std::any_of(std::begin(rightToLeftBlocks), std::end(rightToLeftBlocks),
                       [cp](const Block& b) { return cp >= b.first && cp <= b.last; });
}

std::string quotedFileText(std::string_view text, size_t maxCharacters) {
    std::string shown;
    shown.reserve(std::min(text.size(), maxCharacters * 4) + 3);
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = utf8::next(text, pos);
        if (isBidiControl(cp)) continue;
        if (count == maxCharacters) {
            shown += "\u2026";
            break;
        }
        if (replacedInLabels(cp)) cp = 0xFFFD;
        utf8::append(shown, cp);
        ++count;
    }
    return shown;
}

namespace {

constexpr char32_t firstStrongIsolate = 0x2068;
constexpr char32_t popDirectionalIsolate = 0x2069;

bool opensIsolate(char32_t cp) { return cp >= 0x2066 && cp <= 0x2068; }

// The label step; `keepTabs`: a tab is left as it is.
std::string shown(std::string_view text, bool keepTabs) {
    const auto replaced = [keepTabs](char32_t cp) { return replacedInLabels(cp) && !(keepTabs && cp == '\t'); };
    bool replace = false, isolate = false;
    for (size_t pos = 0; pos < text.size() && !(replace && isolate);) {
        // Printable ASCII, most of every label, needs no decoding.
        if (printableAscii(text[pos])) {
            ++pos;
            continue;
        }
        // An ill-formed byte decodes as U+FFFD, so it counts as replaced.
        const char32_t cp = utf8::next(text, pos);
        replace = replace || replaced(cp);
        isolate = isolate || isBidiControl(cp) || isRightToLeftLetter(cp);
    }
    if (!replace && !isolate) return std::string(text);

    std::string out;
    out.reserve(text.size() + 8);
    if (isolate) utf8::append(out, firstStrongIsolate);
    // The text's own isolates stay within its wrap: a closer with none of
    // its openers left to close would end the wrap early and free what
    // follows it (an override with it), so it is left out; and each opener
    // left open is closed, or the wrap's closer would close it rather than
    // the wrap.
    size_t openIsolates = 0;
    for (size_t pos = 0; pos < text.size();) {
        if (printableAscii(text[pos])) {
            out += text[pos];
            ++pos;
            continue;
        }
        const char32_t cp = utf8::next(text, pos);
        if (opensIsolate(cp)) {
            ++openIsolates;
        } else if (cp == popDirectionalIsolate) {
            if (openIsolates == 0) continue;
            --openIsolates;
        }
        utf8::append(out, replaced(cp) ? char32_t(0xFFFD) : cp);
    }
    for (; openIsolates > 0; --openIsolates) utf8::append(out, popDirectionalIsolate);
    if (isolate) utf8::append(out, popDirectionalIsolate);
    return out;
}

}  // namespace

namespace {

// The names holding isolates of their own that the label step showed, each
// by what it showed: a text composed of shown names as plain text (a label
// an index worded) cannot tell a name's own isolates from what the step
// changed in them, and a copy of it gives back each such name from here.
// Names without an isolate of their own come back exactly without it.
class OwnIsolates {
public:
    void note(std::string shownText, std::string copy) {
        const std::lock_guard<std::mutex> locked(lock_);
        // Bounded: a file of hostile names cannot grow it without end.
        if (copies_.size() < 100000) copies_.emplace(std::move(shownText), std::move(copy));
    }
    std::optional<std::string> copyOf(std::string_view shownText) const {
        const std::lock_guard<std::mutex> locked(lock_);
        if (copies_.empty()) return std::nullopt;
        const auto found = copies_.find(std::string(shownText));
        if (found == copies_.end()) return std::nullopt;
        return found->second;
    }

private:
    mutable std::mutex lock_;
    std::unordered_map<std::string, std::string> copies_;
};

OwnIsolates& ownIsolates() {
    static OwnIsolates kept;
    return kept;
}

bool holdsIsolate(std::string_view text) {
    for (const char* isolate : {"\u2066", "\u2067", "\u2068", "\u2069"})
        if (text.find(isolate) != std::string_view::npos) return true;
    return false;
}

}  // namespace

std::string shownFileText(std::string_view text) {
    std::string out = shown(text, false);
    if (holdsIsolate(text)) ownIsolates().note(out, copiedFileText(text));
    return out;
}

namespace {

// Whether the label step would leave the text as it is, or only wrap parts
// that the text already keeps to themselves.
bool throughTheStep(std::string_view text) {
    size_t depth = 0;
    for (size_t pos = 0; pos < text.size();) {
        if (printableAscii(text[pos])) {
            ++pos;
            continue;
        }
        const size_t at = pos;
        const char32_t cp = utf8::next(text, pos);
        // A replacement character the text holds is what the step writes; an
        // ill-formed byte decodes as one too, and must take the step.
        if (cp == 0xFFFD && text.substr(at, pos - at) != "�") return false;
        if (cp != 0xFFFD && replacedInLabels(cp)) return false;
        if (cp >= 0x2066 && cp <= 0x2068) {
            ++depth;
        } else if (cp == 0x2069) {
            if (depth == 0) return false;
            --depth;
        } else if (depth == 0 && (isBidiControl(cp) || isRightToLeftLetter(cp))) {
            return false;
        }
    }
    return depth == 0;
}

}  // namespace

std::string copiedFileText(std::string_view text, bool keepTabs) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        if (printableAscii(text[pos])) {
            out += text[pos];
            ++pos;
            continue;
        }
        const size_t at = pos;
        const char32_t cp = utf8::next(text, pos);
        // An ill-formed byte decodes as U+FFFD, which is what a label shows.
        if (replacedInLabels(cp) && !(keepTabs && cp == '\t')) utf8::append(out, char32_t(0xFFFD));
        else out.append(text.substr(at, pos - at));
    }
    return out;
}

namespace {

// Where the isolate opened just before `pos` ends, past its closer; npos
// when it is not closed.
size_t wrapEnd(std::string_view text, size_t pos) {
    size_t depth = 1;
    while (pos < text.size()) {
        if (printableAscii(text[pos])) {
            ++pos;
            continue;
        }
        const char32_t cp = utf8::next(text, pos);
        if (opensIsolate(cp)) ++depth;
        else if (cp == popDirectionalIsolate && --depth == 0) return pos;
    }
    return std::string_view::npos;
}

}  // namespace

std::string unisolated(std::string_view shown) {
    std::string out;
    out.reserve(shown.size());
    // For each isolate open at this point: whether it is the text's own (it
    // stays), not a wrap of the step.
    std::vector<bool> open;
    for (size_t pos = 0; pos < shown.size();) {
        if (printableAscii(shown[pos])) {
            out += shown[pos];
            ++pos;
            continue;
        }
        const size_t at = pos;
        const char32_t cp = utf8::next(shown, pos);
        if (cp == firstStrongIsolate) {
            // A name with isolates of its own, shown by the step: as read.
            if (const size_t end = wrapEnd(shown, pos); end != std::string_view::npos)
                if (std::optional<std::string> copy = ownIsolates().copyOf(shown.substr(at, end - at))) {
                    out += *copy;
                    pos = end;
                    continue;
                }
        }
        if (opensIsolate(cp)) {
            const bool own = cp != firstStrongIsolate;
            open.push_back(own);
            if (own) utf8::append(out, cp);
        } else if (cp == popDirectionalIsolate) {
            if (open.empty()) continue;
            if (open.back()) utf8::append(out, cp);
            open.pop_back();
        } else {
            out.append(shown.substr(at, pos - at));
        }
    }
    return out;
}

std::string shownOnce(std::string_view text) { return throughTheStep(text) ? std::string(text) : shownFileText(text); }

std::string shownLogLine(std::string_view text) { return shown(text, true); }

std::string shownFileLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of("\r\n", start);
        out += shownFileText(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}

}  // namespace rigmere::text
