#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere {

// A byte range in a text.
struct TextRange {
    size_t begin = 0;
    size_t end = 0;
    bool operator==(const TextRange&) const = default;
};

// Text folded for case- and diacritic-insensitive search, remembering for
// every folded byte where it came from so a match can be highlighted in the
// original text.
class FoldedText {
public:
    explicit FoldedText(std::string_view original);

    const std::string& folded() const { return folded_; }

    // The original byte range of the first occurrence of an already folded
    // needle, if any. An empty needle matches nothing.
    std::optional<TextRange> find(std::string_view foldedNeedle) const;

private:
    std::string folded_;
    std::vector<uint32_t> originBegin_;
    std::vector<uint32_t> originEnd_;
};

// Text folded for search: case-folded, with diacritics, bidirectional
// controls and the name step's marks stripped (é gives e, Straße gives
// strasse, an isolated name gives the name), and each character a label
// shows as U+FFFD (a control character, a separator, an ill-formed byte)
// as U+FFFD, so a name copied out of a window finds the name it shows.
std::string fold(std::string_view text);

// The same for the natural order of names: case-folded, with diacritics and
// bidirectional controls stripped, every other character as itself.
std::string foldedForOrder(std::string_view text);

// True when `haystack` contains `needle` ignoring case and diacritics.
bool containsFolded(std::string_view haystack, std::string_view needle);

}  // namespace rigmere
