/*
 * Supplies the geometry and text helpers of the drawing's data types: rectangle union and margin,
 * a link's port lists and its id built from them, lookup by name and colour words.
 */
#include "switches/EngageTopology.h"

#include <algorithm>

#include "util/Text.h"

namespace rigmere {

EngageRect EngageRect::united(const EngageRect& other) const {
    double left = std::min(minX(), other.minX());
    double top = std::min(minY(), other.minY());
    double right = std::max(maxX(), other.maxX());
    double bottom = std::max(maxY(), other.maxY());
    // Sides given as negative come out positive: x 10 with width -4 covers 6 to 10, and united
    // with a point at 12 gives x 6, width 6.
    return {left, top, right - left, bottom - top};
}

EngageRect EngageRect::outset(double by) const {
    return {minX() - by, minY() - by, spanX() + 2 * by, spanY() + 2 * by};
}

std::vector<int64_t> EngageLink::aPorts() const {
    std::vector<int64_t> out;
    out.reserve(cables.size());
    for (const auto& cable : cables) out.push_back(cable.a);
    return out;
}

std::vector<int64_t> EngageLink::bPorts() const {
    std::vector<int64_t> out;
    out.reserve(cables.size());
    for (const auto& cable : cables) out.push_back(cable.b);
    return out;
}

// Ports appear in the order of `cables`, so the same cables in another order give a different id.
std::string EngageLink::id() const {
    auto joined = [](const std::vector<int64_t>& ports) {
        std::string out;
        for (size_t i = 0; i < ports.size(); ++i) {
            if (i) out += ',';
            out += std::to_string(ports[i]);
        }
        return out;
    };
    return a + ":" + joined(aPorts()) + " - " + b + ":" + joined(bPorts());
}

// The pointer leads into `switches` and holds only while that vector is unchanged.
const EngageSwitch* EngageTopology::drawnSwitch(std::string_view name) const {
    for (const auto& s : switches)
        if (s.name == name) return &s;
    return nullptr;
}

std::string EngageTopology::colourWord(std::string_view stroke) {
    // Upper case serves the comparison only; an unmatched stroke is returned in its original case.
    std::string up = text::upper(stroke);
    if (up == "#9443C4") return "purple";
    if (up == "#C2C0C2") return "grey";
    return std::string(stroke);
}

}  // namespace rigmere
