#pragma once
#include <string_view>

namespace rigmere {

// The system's "localized standard" order: runs of digits compare by value,
// letters compare case-insensitively (case variants are equal, so stable
// sorts keep their order), a letter with a diacritic sorts right after the
// plain letter. Returns <0, 0 or >0.
int naturalCompare(std::string_view a, std::string_view b);

inline bool naturalLess(std::string_view a, std::string_view b) { return naturalCompare(a, b) < 0; }

}  // namespace rigmere
