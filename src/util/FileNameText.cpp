#include "util/FileNameText.h"

#include "util/QuotedText.h"
#include "util/Utf8.h"

#include <utility>

namespace rigmere::text {

namespace {

// The name as a sentence quotes it, cut in its middle past `maxCharacters`;
// whether it was cut.
std::pair<std::string, bool> quotedAndCut(std::string_view name, size_t maxCharacters) {
    std::string whole = quotedFileText(name, std::string_view::npos);
    const size_t count = utf8::graphemeCount(whole);
    if (count <= maxCharacters || maxCharacters == 0) return {std::move(whole), false};
    // Cut between graphemes; of an odd number kept, the start keeps one more.
    const size_t kept = maxCharacters - 1;
    const size_t tail = kept / 2;
    const std::string_view head = utf8::graphemePrefix(whole, kept - tail);
    const std::string_view rest = std::string_view(whole).substr(utf8::graphemePrefix(whole, count - tail).size());
    return {std::string(head) + "\u2026" + std::string(rest), true};
}

}  // namespace

std::string shownFileName(std::string_view name, size_t maxCharacters) {
    return shownFileText(quotedAndCut(name, maxCharacters).first);
}

std::string copiedFileName(std::string_view name, size_t maxCharacters) {
    auto [quoted, cut] = quotedAndCut(name, maxCharacters);
    return cut ? std::move(quoted) : copiedFileText(name);
}

}  // namespace rigmere::text
