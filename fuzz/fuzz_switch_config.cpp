// Feeds arbitrary bytes to the switch configuration reader, as they are and
// behind each of the three opening markers: parsing may throw
// SwitchConfigError (unclaimed data) and nothing else, and no count of
// masked secrets is ever negative.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "switches/SwitchConfigParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::string_view marker : {"", "!Current Configuration\n", "!AVUI Configuration\n<vlan>\n",
                                    "SYSTEM CONFIG FILE ::= BEGIN\n"}) {
        std::string input(marker);
        input += bytes;
        try {
            rigmere::SwitchConfig c = rigmere::SwitchConfigParser::parse(input, "fuzz.cfg", std::nullopt);
            if (c.secretsMasked < 0) __builtin_trap();
        } catch (const rigmere::SwitchConfigError&) {
            if (!marker.empty()) __builtin_trap();  // a marked text is always claimed
        }
    }
    return 0;
}
