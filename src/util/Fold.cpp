#include "util/Fold.h"

#include <utf8proc.h>

#include "util/QuotedText.h"
#include "util/Utf8.h"

namespace rigmere {

namespace {

// How a character no label shows as it is folds: as itself, for the natural
// order, or as the U+FFFD a label shows for it, for a search.
enum class Unshown { asItself, asShown };

// Whether a label shows the code point as U+FFFD (util/QuotedText.h): a
// control character, a line or paragraph separator; an ill-formed byte
// decodes as U+FFFD already.
bool shownAsReplacement(char32_t cp) { return text::isControl(cp) || cp == 0x2028 || cp == 0x2029; }

// Folds one code point into `out`. A bidirectional control folds to
// nothing: it orders letters on screen and is no letter of the text, and the
// isolates a window wraps around names may come along when a name is
// pasted into a search (from a window's title, another program's copy).
// For a search the name step's marks fold to nothing too, and a character a
// label shows as U+FFFD folds to U+FFFD: what a window shows for a name,
// and a copy gives, finds the name.
void foldCodePoint(char32_t cp, std::string& out, Unshown unshown = Unshown::asShown) {
    if (text::isBidiControl(cp)) return;
    if (unshown == Unshown::asShown) {
        if (shownAsReplacement(cp)) cp = 0xFFFD;
    }
    utf8proc_int32_t buffer[16];
    int last = 0;
    utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(cp), buffer, 16,
                                                 static_cast<utf8proc_option_t>(UTF8PROC_CASEFOLD | UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK),
                                                 &last);
    if (n < 0 || n > 16) {
        utf8::append(out, cp);
        return;
    }
    for (utf8proc_ssize_t i = 0; i < n; ++i) utf8::append(out, static_cast<char32_t>(buffer[i]));
}

}  // namespace

FoldedText::FoldedText(std::string_view original) {
    folded_.reserve(original.size());
    originBegin_.reserve(original.size());
    originEnd_.reserve(original.size());
    size_t pos = 0;
    while (pos < original.size()) {
        size_t start = pos;
        char32_t cp = utf8::next(original, pos);
        size_t before = folded_.size();
        foldCodePoint(cp, folded_);
        size_t produced = folded_.size() - before;
        if (produced == 0) {
            if (text::isBidiControl(cp)) continue;
            // A stripped mark belongs to the letter before it.
            for (size_t i = before; i > 0 && originEnd_[i - 1] == start; --i) originEnd_[i - 1] = static_cast<uint32_t>(pos);
            continue;
        }
        originBegin_.insert(originBegin_.end(), produced, static_cast<uint32_t>(start));
        originEnd_.insert(originEnd_.end(), produced, static_cast<uint32_t>(pos));
    }
}

std::optional<TextRange> FoldedText::find(std::string_view needle) const {
    if (needle.empty()) return std::nullopt;
    size_t at = folded_.find(needle);
    if (at == std::string::npos) return std::nullopt;
    return TextRange{originBegin_[at], originEnd_[at + needle.size() - 1]};
}

std::string fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) foldCodePoint(utf8::next(text, pos), out);
    return out;
}

std::string foldedForOrder(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) foldCodePoint(utf8::next(text, pos), out, Unshown::asItself);
    return out;
}

bool containsFolded(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    return fold(haystack).find(fold(needle)) != std::string::npos;
}

}  // namespace rigmere
