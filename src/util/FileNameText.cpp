#include "util/FileNameText.h"

#include "util/QuotedText.h"
#include "util/Utf8.h"

namespace rigmere::text {

std::string shownFileName(std::string_view name, size_t maxCharacters) {
    const std::string whole = quotedFileText(name, std::string_view::npos);
    const size_t count = utf8::graphemeCount(whole);
    if (count <= maxCharacters || maxCharacters == 0) return shownFileText(whole);
    // Cut between graphemes; of an odd number kept, the start keeps one more.
    const size_t kept = maxCharacters - 1;
    const size_t tail = kept / 2;
    const std::string_view head = utf8::graphemePrefix(whole, kept - tail);
    const std::string_view rest = std::string_view(whole).substr(utf8::graphemePrefix(whole, count - tail).size());
    return shownFileText(std::string(head) + "\u2026" + std::string(rest));
}

}  // namespace rigmere::text
