#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rigmere {

// The heading row of every switch page: a title, one sentence that says what
// the page shows, and a short line of facts (empty: none shown).
struct SwitchHeading {
    std::string title;
    std::string subtitle;
    std::string facts;

    // "1 switch", "0 switches", "2 communities", "2 VLANs": the plural by
    // the noun's ending, tested case-sensitively ("ch" takes "es", "y"
    // becomes "ies", anything else takes "s"); only exactly 1 is singular.
    static std::string count(int64_t n, std::string_view noun);

    bool operator==(const SwitchHeading&) const = default;
};

}  // namespace rigmere
