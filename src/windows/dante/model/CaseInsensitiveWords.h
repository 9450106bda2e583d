#pragma once
#include <string>
#include <string_view>

namespace rigmere {

// A page's own filter words, matched ignoring letter case only: unlike the
// window's search (Query), "e" does not find "é". Canonically equal spellings
// (a precomposed "é" and "e" with a combining accent) still match.
class CaseInsensitiveWords {
public:
    explicit CaseInsensitiveWords(std::string_view words);

    bool isEmpty() const { return folded_.empty(); }
    // Whether `text` contains the words; false when they are empty.
    bool isIn(std::string_view text) const;

private:
    std::string folded_;
    bool ascii_ = true;
};

}  // namespace rigmere
