#pragma once
#include <string>
#include <vector>

#include "util/ShownText.h"

namespace rigmere {

// Texts of a switch's file that share a cell (routes, servers, lines the
// reader keeps), joined by `separator`, each through the name step on its
// own, so none reaches into the others or the separators.
inline ShownText shownNames(const std::vector<std::string>& texts, const ShownText& separator) {
    std::vector<ShownText> shown;
    shown.reserve(texts.size());
    for (const auto& text : texts) shown.push_back(ShownText::name(text));
    return ShownText::joined(shown, separator);
}

}  // namespace rigmere
