#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "switches/SwitchConfig.h"

namespace rigmere {

// Text helpers shared by the switch readers and everything that shows a
// switch: VLAN lists in NETGEAR's short form, VLAN names, secret masking.
namespace SwitchWords {

// Four U+2022 bullets: what a masked secret reads.
inline constexpr std::string_view kMask = "\u2022\u2022\u2022\u2022";

// A range may span at most this many numbers.
inline constexpr int64_t kMaxRangeSpan = 4096;
// VLAN ids are twelve bits wide, so a list naming more distinct numbers than
// this is no VLAN list; the cap keeps a short hostile line from expanding
// into millions of numbers.
inline constexpr size_t kMaxListNumbers = 4096;

// "1-3,5" gives 1, 2, 3, 5: ascending, without repeats; none when the text
// is no list.
std::optional<std::vector<int64_t>> list(std::string_view text);

// Numbers back to the short form: "1-3, 5, 7, 8".
std::string ranges(std::vector<int64_t> ids);

// The id, or the id, a space and the VLAN's name.
std::string vlan(int64_t id, const SwitchConfig& config);

struct Masked {
    std::string line;
    int64_t count = 0;
};
// The line with every secret replaced by kMask, and how many were replaced.
Masked masked(std::string_view line);

}  // namespace SwitchWords
}  // namespace rigmere
