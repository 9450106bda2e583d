/*
 * Joins a link's colours, each worded by EngageTopology::colourWord, into one comma-separated
 * string; no colours give an empty string.
 */
#include "switches/SwitchLinksWords.h"

#include "switches/EngageTopology.h"

namespace rigmere::SwitchLinksView {

std::string drawn(const std::vector<std::string>& colours) {
    std::string out;
    for (const auto& colour : colours) {
        if (!out.empty()) out += ", ";
        out += EngageTopology::colourWord(colour);
    }
    return out;
}

}  // namespace rigmere::SwitchLinksView
