#include "util/ShownText.h"

#include <ostream>

#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere {

ShownText ShownText::name(std::string_view name) { return {Made{}, text::shownFileText(name)}; }

ShownText ShownText::fileName(std::string_view name, std::size_t mostCharacters) {
    return {Made{}, text::shownFileName(name, mostCharacters)};
}

ShownText ShownText::lines(std::string_view text) { return {Made{}, text::shownFileLines(text)}; }

ShownText ShownText::logLine(std::string_view line) { return {Made{}, text::shownLogLine(line)}; }

ShownText ShownText::number(long long value) { return {Made{}, std::to_string(value)}; }

ShownText ShownText::worded(std::string_view text) {
    return {Made{}, Sentence::worded(text).text()};
}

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
