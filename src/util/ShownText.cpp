/*
 * Makes the shown and the copied form of each text from the same input through paired text
 * helpers. Numbers and worded text are made as a Sentence and converted, so both classes follow
 * the same rules for them.
 */
#include "util/ShownText.h"

#include <ostream>

#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere {

ShownText ShownText::name(std::string_view name) {
    return {Made{}, text::shownFileText(name), text::copiedFileText(name)};
}

ShownText ShownText::fileName(std::string_view name, std::size_t mostCharacters) {
    return {Made{}, text::shownFileName(name, mostCharacters), text::copiedFileName(name, mostCharacters)};
}

ShownText ShownText::lines(std::string_view text) {
    // A copy's lines as the text shows them: joined by LF.
    std::string copy;
    copy.reserve(text.size());
    // Runs once more after a final line break, with an empty rest, so "a\r\n" copies as "a\n" and
    // an empty text as nothing.
    for (size_t start = 0;;) {
        const size_t end = text.find_first_of("\r\n", start);
        copy += text::copiedFileText(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        copy += '\n';
        // CR LF counts as one break and a lone CR or LF as one each. At the last character compare
        // sees a single byte, so the step stays within the text.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return {Made{}, text::shownFileLines(text), std::move(copy)};
}

ShownText ShownText::logLine(std::string_view line) {
    return {Made{}, text::shownLogLine(line), text::copiedFileText(line, true)};
}

ShownText ShownText::number(long long value) { return Sentence::number(value); }

ShownText ShownText::worded(std::string_view text) { return Sentence::worded(text); }

ShownText ShownText::joined(const std::vector<ShownText>& parts, const ShownText& separator) {
    ShownText out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const ShownText& shown) { return out << shown.text(); }

}  // namespace rigmere
