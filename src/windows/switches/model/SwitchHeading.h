#pragma once
#include <cstdint>
#include <string_view>

#include "util/ShownText.h"

namespace rigmere {

// The heading row of every switch page: a title, one sentence that says what
// the page shows, and a short line of facts (empty: none shown).
struct SwitchHeading {
    ShownText title;
    ShownText subtitle;
    ShownText facts;

    // "1 switch", "0 switches", "2 communities", "2 VLANs": the plural by
    // the noun's ending, tested case-sensitively ("ch" takes "es", "y"
    // becomes "ies", anything else takes "s"); only exactly 1 is singular.
    // The noun is one of our own words.
    static ShownText count(int64_t n, std::string_view noun);

    bool operator==(const SwitchHeading&) const = default;
};

}  // namespace rigmere
