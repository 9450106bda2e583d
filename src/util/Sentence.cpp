/*
 * Builds each Sentence as two strings side by side, one to show and one to copy, from the same
 * input. Names are cut here and then handed to the text helpers, while whole sentences go through
 * cut and guarded, which rebuilds the text code point by code point with a stack of the
 * directional controls still open. The copy of a worded sentence is taken from its guarded form.
 */
#include "util/Sentence.h"

#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "util/Utf8.h"

namespace rigmere {

namespace {

constexpr char ellipsis[] = "\u2026";

// The text's first `most` graphemes and "…" when there are more.
std::string cut(std::string_view text, std::size_t most) {
    if (text.size() <= most) return std::string(text);  // bytes bound graphemes
    const std::string_view kept = utf8::graphemePrefix(text, most);
    if (kept.size() == text.size()) return std::string(text);
    return std::string(kept) + ellipsis;
}

bool isIsolateOpener(char32_t cp) { return cp >= 0x2066 && cp <= 0x2068; }
bool isEmbeddingOpener(char32_t cp) { return (cp >= 0x202A && cp <= 0x202B) || (cp >= 0x202D && cp <= 0x202E); }

// The guard of worded(): the rules every shown text keeps, made to hold.
std::string guarded(std::string_view text) {
    enum class Opened { isolate, embedding };
    std::vector<Opened> open;
    // Counts the isolate entries in `open`. While it is above zero, the search for an isolate on
    // the stack is sure to end before the stack is empty.
    std::size_t isolates = 0;
    std::string out;
    out.reserve(text.size() + 8);
    const auto closeLine = [&] {
        for (; isolates > 0; --isolates) out += "\u2069";
        // Embeddings need no closer of their own: they are kept only inside an isolate, and the
        // closers just written end them too.
        open.clear();
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = utf8::next(text, pos);
        if (cp == '\n') {
            closeLine();
            out += '\n';
            continue;
        }
        if (cp == '\t') {
            out += '\t';
            continue;
        }
        if (text::isControl(cp) || cp == 0x2028 || cp == 0x2029) {
            utf8::append(out, 0xFFFD);
            continue;
        }
        if (isIsolateOpener(cp)) {
            open.push_back(Opened::isolate);
            ++isolates;
        } else if (cp == 0x2069) {
            if (isolates == 0) continue;
            while (open.back() != Opened::isolate) open.pop_back();
            // The closer also ends embeddings begun inside its isolate. For U+2067, U+202E, U+2069
            // the stack holds isolate and embedding; both go, and the count falls from 1 to 0.
            open.pop_back();
            --isolates;
        } else if (isEmbeddingOpener(cp)) {
            if (isolates == 0) continue;
            open.push_back(Opened::embedding);
        } else if (cp == 0x202C) {
            // A U+202C that would reach past the innermost isolate, or that has nothing to close,
            // is dropped.
            if (open.empty() || open.back() != Opened::embedding) continue;
            open.pop_back();
        }
        utf8::append(out, cp);
    }
    closeLine();
    return out;
}

}  // namespace

Sentence Sentence::name(std::string_view name, std::size_t mostCharacters) {
    const std::string kept = cut(name, mostCharacters);
    return {Made{}, text::shownFileText(kept), text::copiedFileText(kept)};
}

Sentence Sentence::fileName(std::string_view name, std::size_t mostCharacters) {
    return {Made{}, text::shownFileName(name, mostCharacters), text::copiedFileName(name, mostCharacters)};
}

Sentence Sentence::number(long long value) {
    std::string digits = std::to_string(value);
    return {Made{}, digits, digits};
}

// Cutting comes before guarding, so an isolate whose closer was cut away is closed again at the
// end of its line.
Sentence Sentence::worded(std::string_view sentence, std::size_t mostCharacters) {
    // Worded elsewhere, its names are in it only as shown: a copy gives it
    // without the isolates the name step wraps around names.
    std::string shown = guarded(cut(sentence, mostCharacters));
    std::string copy = text::unisolated(shown);
    return {Made{}, std::move(shown), std::move(copy)};
}

Sentence Sentence::of(const std::exception& error) { return worded(error.what()); }

Sentence Sentence::joined(const std::vector<Sentence>& parts, const Sentence& separator) {
    Sentence out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace rigmere
