#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere {

// Texts folded for search once and found again by their slot, so a
// keystroke compares bytes without folding or allocating per text.
class FoldedTexts {
public:
    // The text's slot is the number of texts added before it.
    void add(std::string_view text);
    // Room for `texts` texts of `bytes` bytes in all, most of them ASCII.
    void reserve(size_t texts, size_t bytes);
    size_t size() const { return ends_.size(); }
    std::string_view folded(size_t slot) const;
    // Whether the text in `slot` contains the folded query (fold() of what
    // it seeks), as Query::matches decides: never for an empty one.
    bool matches(size_t slot, std::string_view foldedQuery) const {
        return !foldedQuery.empty() && folded(slot).find(foldedQuery) != std::string_view::npos;
    }

private:
    std::string folded_;
    std::vector<uint32_t> ends_;
};

}  // namespace rigmere
