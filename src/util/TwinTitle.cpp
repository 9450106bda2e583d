/*
 * Picks titles by optional position and settles which of two a comparison row shows.
 */
#include "util/TwinTitle.h"

namespace rigmere {

// Prints `at` as given, so counting starts at one in the caller: place(2, 3) gives "2 of 3".
ShownText TwinTitle::place(std::size_t at, std::size_t count) {
    return ShownText::number(static_cast<long long>(at)) + " of " + ShownText::number(static_cast<long long>(count));
}

std::optional<TwinTitle> TwinTitle::at(const std::vector<TwinTitle>& titles, const std::optional<std::size_t>& place) {
    if (!place || *place >= titles.size()) return std::nullopt;
    return titles[*place];
}

ShownText TwinTitle::inRow(const std::optional<TwinTitle>& counted, const std::optional<TwinTitle>& other,
                           const ShownText& elsewhere, const ShownText& fallback) {
    if (counted) return counted->text;
    if (!other) return fallback;
    // A title without a place was not counted, so it takes no suffix.
    return other->placed ? other->text + elsewhere : other->text;
}

}  // namespace rigmere
