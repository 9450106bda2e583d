// Feeds arbitrary bytes to the Engage topology reader, as they are and inside
// an "svg" element: reading may throw SwitchConfigError (not readable SVG)
// and nothing else, and what it returns keeps the topology's promises:
// named switches with a width, links between two differently named switches
// in code-point order, one or two cables each, colours distinct and sorted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "switches/EngageReader.h"
#include "switches/SwitchConfig.h"

namespace {

void check(const rigmere::EngageTopology& t) {
    for (const auto& s : t.switches)
        if (s.name.empty() || !(s.box.spanX() > 0)) __builtin_trap();
    for (const auto& link : t.links) {
        if (!(link.a < link.b)) __builtin_trap();
        if (link.cables.empty() || link.cables.size() > 2) __builtin_trap();
        if (link.colours.empty() || !std::is_sorted(link.colours.begin(), link.colours.end()) ||
            std::adjacent_find(link.colours.begin(), link.colours.end()) != link.colours.end())
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool wrap : {false, true}) {
        std::string input = wrap ? "<svg>" + std::string(bytes) + "</svg>" : std::string(bytes);
        try {
            check(rigmere::EngageReader::read(input));
        } catch (const rigmere::SwitchConfigError&) {
        }
    }
    return 0;
}
