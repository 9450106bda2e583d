#include "util/Sentence.h"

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

// The guard of worded(): the rules every shown text keeps, made to hold. It
// marks what it changes in isolates as the name step marks it, so a copy of
// the sentence gives its own isolates back and only those.
std::string guarded(std::string_view text) {
    // An isolate open at this point, and whether it is the text's own (a
    // copy keeps it) rather than a wrap of the name step.
    enum class Opened { ownIsolate, wrap, embedding };
    std::vector<Opened> open;
    std::size_t isolates = 0;
    std::string out;
    out.reserve(text.size() + 8);
    const auto closeLine = [&] {
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (*it == Opened::embedding) continue;
            out += "\u2069";
            if (*it == Opened::ownIsolate) utf8::append(out, text::turnedIsolateMark);
        }
        isolates = 0;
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
            // A first-strong isolate is a wrap of the name step unless its
            // mark, which follows it, says otherwise.
            std::size_t after = pos;
            const bool marked = after < text.size() && utf8::next(text, after) == text::turnedIsolateMark;
            open.push_back(cp == 0x2068 && !marked ? Opened::wrap : Opened::ownIsolate);
            ++isolates;
        } else if (cp == 0x2069) {
            if (isolates == 0) {
                utf8::append(out, text::strayCloserMark);
                continue;
            }
            while (open.back() == Opened::embedding) open.pop_back();
            open.pop_back();
            --isolates;
        } else if (isEmbeddingOpener(cp)) {
            if (isolates == 0) continue;
            open.push_back(Opened::embedding);
        } else if (cp == 0x202C) {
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
    return {Made{}, text::shownFileText(cut(name, mostCharacters))};
}

Sentence Sentence::fileName(std::string_view name, std::size_t mostCharacters) {
    return {Made{}, text::shownFileName(name, mostCharacters)};
}

Sentence Sentence::number(long long value) { return {Made{}, std::to_string(value)}; }

Sentence Sentence::worded(std::string_view sentence, std::size_t mostCharacters) {
    return {Made{}, guarded(cut(sentence, mostCharacters))};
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
