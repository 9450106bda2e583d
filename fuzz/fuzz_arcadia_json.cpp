// Feeds bytes to the intercom readers' JSON reader and holds it to a strict
// general-purpose reader: the same texts taken (nesting beyond the limit
// aside), the same values read, and the compact text written back taken
// again as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "intercom/ArcadiaJson.h"

using namespace rigmere;

namespace {

// Nesting depth outside strings, as a reader that takes the text would see it.
int depthOf(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto ours = ArcadiaJson::parse(text);
    nlohmann::json theirs = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (ours.has_value() != !theirs.is_discarded()) {
        if (!ours && depthOf(text) > ArcadiaJson::maxDepth) return 0;
        std::abort();
    }
    if (!ours) return 0;
    for (bool escapeSlash : {false, true}) {
        const std::string written = ArcadiaJson::compact(ours->root(), escapeSlash);
        if (nlohmann::json::parse(written, nullptr, false) != theirs) std::abort();
        auto again = ArcadiaJson::parse(written);
        if (!again || ArcadiaJson::compact(again->root(), escapeSlash) != written) std::abort();
    }
    return 0;
}
