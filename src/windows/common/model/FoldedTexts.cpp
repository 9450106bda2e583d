#include "windows/common/model/FoldedTexts.h"

#include "util/Fold.h"

namespace rigmere {

void FoldedTexts::add(std::string_view text) {
    bool printable = true;
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            printable = false;
            break;
        }
    // Folding printable ASCII only lowers its letters; most labels are such,
    // and folding them a code point at a time would cost the table most of
    // its making.
    if (printable) {
        const size_t at = folded_.size();
        folded_ += text;
        for (size_t i = at; i < folded_.size(); ++i)
            if (folded_[i] >= 'A' && folded_[i] <= 'Z') folded_[i] = static_cast<char>(folded_[i] - 'A' + 'a');
    } else {
        folded_ += fold(text);
    }
    ends_.push_back(uint32_t(folded_.size()));
}

std::string_view FoldedTexts::folded(size_t slot) const {
    const size_t begin = slot == 0 ? 0 : ends_[slot - 1];
    return std::string_view(folded_).substr(begin, ends_[slot] - begin);
}

void FoldedTexts::reserve(size_t texts, size_t bytes) {
    ends_.reserve(texts);
    folded_.reserve(bytes);
}

}  // namespace rigmere
