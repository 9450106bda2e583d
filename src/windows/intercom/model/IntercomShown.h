#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "intercom/IntercomIndex.h"
#include "util/ShownText.h"

namespace rigmere {

// The save's names listed in one cell or line, each through the name step on
// its own so that one holding a direction override cannot reorder the others.
// "1 port", "0 ports": a count and our noun, plural but for one.
inline ShownText shownCount(size_t n, const ShownText& noun) {
    return ShownText::number(static_cast<long long>(n)) + " " + noun + (n == 1 ? ShownText() : ShownText("s"));
}

inline ShownText shownNames(const std::vector<std::string>& names, const ShownText& separator) {
    std::vector<ShownText> shown;
    shown.reserve(names.size());
    for (const std::string& name : names) shown.push_back(ShownText::name(name));
    return ShownText::joined(shown, separator);
}

// A name of the save as its index shows it: a port's name joins its
// description and its label, each of which the index has put through the
// name step, so the joined text is worded as it stands.
inline ShownText intercomShownName(const IntercomIndex& index, std::string_view name) {
    return ShownText::worded(index.shownName(name));
}

}  // namespace rigmere
